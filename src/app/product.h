#pragma once
// Texts that name the product and its vendor.

namespace soundboard {

inline constexpr char kProductName[] = "舞台音效板";
// Shown before the site's address at the lower left (links/link_table.h).
inline constexpr char kVendorSiteName[] = "舞台音效板";
inline constexpr char kPromotionLine[] = "购买本店音频设备，免费赠送变声软件";

}  // namespace soundboard
