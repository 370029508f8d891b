// The files every html report shares beside its pages: the style and the two scripts.
// They are written into the site's folder, so the pages need nothing from elsewhere.
#pragma once

#include <array>
#include <string_view>

namespace report {

struct SiteAsset {
    std::string_view name;  // relative to the site's folder
    std::string_view text;
};

extern const std::array<SiteAsset, 3> kSiteAssets;

}  // namespace report
