#pragma once
// Models from glTF 2.0 binary files (.glb): meshes with their materials and skins, and the
// animations that move the skins' bones. A level names a part of a file as "file.glb#Part".
//
// glTF is right-handed (+Y up, the model's front toward +Z, its right side toward -X);
// our world is left-handed with +X right. Reading mirrors X, so a model arrives upright,
// facing +Z, with its right side at +X.
#include "engine/render/mesh.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

// "models/monster.glb#walk" → ("models/monster.glb", "walk"); no '#' gives an empty part.
struct ModelPart {
    std::filesystem::path file;
    std::string part;
};
ModelPart splitModelPart(const std::filesystem::path& nameWithPart);

// The meshes of the file's default scene as one mesh, node transforms applied; with a
// part, only the mesh (or the node) of that name. A skinned mesh keeps its bones. Throws
// std::runtime_error with the reason.
std::shared_ptr<Mesh> readGlbMesh(const std::string& name, const std::filesystem::path& file, const std::string& part);

// One animation's keys, per bone: where the bone is (path below the model's root) and
// which of its local values the keys drive.
struct ModelTrack {
    std::string path;
    enum class Target { Position, Rotation, Scale } target = Target::Position;
    std::vector<float> times;
    std::vector<glm::vec4> values;  // xyz, or a quaternion as xyzw
};

struct ModelAnimation {
    std::string name;
    float length = 0.0f;
    std::vector<ModelTrack> tracks;
};

// The animation called `part`, or the first one when `part` is empty. Throws
// std::runtime_error naming the animations the file has when there is no such one.
ModelAnimation readGlbAnimation(const std::filesystem::path& file, const std::string& part);

}  // namespace dusk
