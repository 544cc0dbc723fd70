#pragma once
// A font face by file. Glyphs are rasterised by the window (FreeType); headless, a font is
// only its name and file.
#include <filesystem>
#include <string>

namespace dusk {

struct Font {
    static constexpr const char* kAssetKind = "Font";
    std::string name;
    std::filesystem::path file;  // empty: the system's default face (fontconfig)
};

}  // namespace dusk
