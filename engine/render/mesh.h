#pragma once
// Triangle meshes: the primitives every level uses ("Cube", "Plane", "Cylinder", "Sphere",
// "Capsule", made in code with the usual sizes: a unit cube, a 10 x 10 plane, radius 0.5
// and height 2 for cylinder and capsule) and Wavefront OBJ files read by our own reader.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

struct Material;

// The bones a skinned mesh bends by, in the model's own hierarchy: each bone's path below
// the model's root object ("Hips/Spine/Head"), its rest pose in its parent's space, and
// the matrix that takes the mesh at rest into the bone's space.
struct Skeleton {
    std::vector<std::string> names;
    std::vector<std::string> paths;
    std::vector<int> parents;  // -1: a child of the model's root
    std::vector<glm::vec3> restPositions;
    std::vector<glm::quat> restRotations;
    std::vector<glm::vec3> restScales;
    std::vector<glm::mat4> inverseBindMatrices;
    size_t size() const { return names.size(); }
};

struct Mesh {
    static constexpr const char* kAssetKind = "Mesh";
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from the front
    Bounds bounds;
    std::uint32_t revision = 0;
    // Skinned meshes: up to four bones per vertex, strongest first, weights summing to 1.
    std::vector<glm::uvec4> boneIndices;
    std::vector<glm::vec4> boneWeights;
    std::shared_ptr<const Skeleton> skeleton;
    // What a model file says its surfaces look like; a renderer's own materials win.
    std::vector<std::shared_ptr<Material>> materials;
    // A model's surfaces, one a material slot, in the order a renderer's materials name
    // them: each a run of `indices`. Empty: the whole mesh is one surface.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::vector<SubMesh> subMeshes;

    bool skinned() const { return skeleton && !boneIndices.empty() && boneIndices.size() == vertices.size(); }

    void recalculateBounds();
    size_t triangleCount() const { return indices.size() / 3; }

    static std::shared_ptr<Mesh> cube();
    static std::shared_ptr<Mesh> plane();
    static std::shared_ptr<Mesh> cylinder(int segments = 24);
    static std::shared_ptr<Mesh> sphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> capsule(int segments = 24, int rings = 8);
    // Throws std::runtime_error naming the line of the first fault.
    static std::shared_ptr<Mesh> readObj(std::istream& in, const std::string& name);
    static std::shared_ptr<Mesh> loadObj(const std::string& name, const std::filesystem::path& file);
};

}  // namespace dusk
