#include "links/link_table.h"

#include <gtest/gtest.h>

namespace soundboard {
namespace {

TEST(LinkTable, TheBannerPressOpensTheShopTheHintLabelReleaseTheSite) {
  const auto& links = VendorLinks();
  EXPECT_EQ(links[0].control, "图片框1");
  EXPECT_EQ(links[0].event, LinkEvent::LeftButtonPressed);
  EXPECT_EQ(links[0].link, ShopLink());
  EXPECT_EQ(links[1].control, "透明标签2");
  EXPECT_EQ(links[1].event, LinkEvent::LeftButtonReleased);
  EXPECT_EQ(links[1].link, SiteLink());
  EXPECT_NE(ShopLink(), SiteLink());
}

TEST(LinkTable, EachLinkIsHttpToAHostAndItsRoot) {
  for (std::string_view link : {ShopLink(), SiteLink()}) {
    SCOPED_TRACE(link);
    ASSERT_TRUE(link.starts_with("http://"));
    ASSERT_TRUE(link.ends_with("/"));
    // Rebuilding the link from its address shows LinkAddress drops exactly the scheme and the
    // closing slash for these two links.
    const std::string host = LinkAddress(link);
    EXPECT_FALSE(host.empty());
    EXPECT_EQ(link, "http://" + host + "/");
  }
}

TEST(LinkTable, AnAddressIsTheLinksHost) {
  struct Case {
    std::string_view link;
    std::string_view address;
  };
  // The address runs from after the scheme, or from the start without one, up to the next "/", and
  // keeps any port; the empty link gives the empty address.
  const Case cases[] = {
      {"http://example.com/", "example.com"},
      {"http://shop.example.com/", "shop.example.com"},
      {"http://example.com", "example.com"},
      {"http://example.com/a/b.html", "example.com"},
      {"https://www.example.org:8080/", "www.example.org:8080"},
      {"example.com/", "example.com"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkAddress(c.link), c.address) << c.link;
}

}  // namespace
}  // namespace soundboard
