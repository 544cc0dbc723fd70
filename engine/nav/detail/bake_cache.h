#pragma once
// Private to engine/nav: surfaces baked before, kept by their whole input, in memory and,
// when the game names a folder, on disk, so a level loaded again (after a death, from the
// menu, in the next session) and a door swung back to where it stood at an earlier bake
// skip the bake; and surfaces baked when the game was built, so a player's very first load
// of a level skips it too. A kept surface is used only for input equal to the byte, never on a hash
// alone, and a file is read only when it is whole.
#include "engine/nav/nav_mesh_settings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace dusk::nav {

// What a bake is made from: two bakes of equal input make the same surface.
struct BakeInput {
    NavMeshBuildSettings settings;
    std::vector<glm::vec3> soup;  // world-space triangles, three corners each
    std::uint64_t hash = 0;

    BakeInput(const NavMeshBuildSettings& s, std::vector<glm::vec3> triangles);
    bool operator==(const BakeInput& o) const;
};

struct BakedSurface {
    std::vector<unsigned char> tile;  // Detour's tile data
    int polygons = 0;
};

std::optional<BakedSurface> findBaked(const BakeInput& in);
void keepBaked(const BakeInput& in, const BakedSurface& surface);
void forgetBaked();  // in memory; files stay
void setBakeFolder(std::filesystem::path folder);
void setShippedFolder(std::filesystem::path folder);  // read, never written

}  // namespace dusk::nav
