/*
 * Gives the build-time links, the table that binds each link to the control and mouse event that
 * open it, and a link's host for display.
 */
#include "links/link_table.h"

namespace soundboard {

std::string_view ShopLink() { return SOUNDBOARD_SHOP_LINK; }

std::string_view SiteLink() { return SOUNDBOARD_SITE_LINK; }

const std::array<VendorLink, 2>& VendorLinks() {
  static constexpr std::array<VendorLink, 2> links{{
      {"图片框1", LinkEvent::LeftButtonPressed, SOUNDBOARD_SHOP_LINK},
      {"透明标签2", LinkEvent::LeftButtonReleased, SOUNDBOARD_SITE_LINK},
  }};
  return links;
}

std::string LinkAddress(std::string_view link) {
  const size_t scheme = link.find("://");
  if (scheme != std::string_view::npos) link.remove_prefix(scheme + 3);
  // Only the text before the first "/" is kept; with no "/" left, find gives npos and the whole
  // rest stays.
  return std::string(link.substr(0, link.find('/')));
}

}  // namespace soundboard
