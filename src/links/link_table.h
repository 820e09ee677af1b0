#pragma once
// The vendor's links: the banner opens the shop page when the left button is
// pressed on it, the hint label 透明标签2 opens the web site when the left
// button is released over it. No other control opens a link.

#include <array>
#include <string>
#include <string_view>

namespace soundboard {

enum class LinkEvent { LeftButtonPressed, LeftButtonReleased };

struct VendorLink {
  std::string_view control;
  LinkEvent event;
  std::string_view link;
};

// Set when the program is built: "http://" + host + "/".
std::string_view ShopLink();
std::string_view SiteLink();

const std::array<VendorLink, 2>& VendorLinks();

// The address a link shows as: its host, without the scheme and the path
// ("http://example.com/" gives "example.com").
std::string LinkAddress(std::string_view link);

}  // namespace soundboard
