#pragma once

#include <span>
#include <string_view>

namespace morvane {

// The files of catalogue/assets, built into the generator so that it needs nothing beside itself.
struct EmbeddedAsset final {
    std::string_view name;
    std::span<const unsigned char> bytes;
    bool text; // text assets are written with CR LF line ends, like every page
};

std::span<const EmbeddedAsset> embeddedAssets();

} // namespace morvane
