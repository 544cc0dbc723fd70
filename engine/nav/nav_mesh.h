#pragma once
// NavMesh: the walkable surface of the level and the crowd of agents walking it. The surface
// is baked from the static colliders (no Rigidbody, not triggers) when a scene has loaded,
// when bake() is called, or on first need by an agent. Agents move after the frame's update.
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_settings.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace dusk {

class NavMeshAgent;

class NavMesh : public EngineSystem {
public:
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    int order() const override { return 10; }
    void beginFrame() override;
    void afterUpdate() override;
    void sceneUnloading() override;

    // With the scene's NavMeshSettings (or the defaults). False, with an error logged, when
    // nothing walkable was found.
    bool bake();
    bool bake(const NavMeshBuildSettings& settings);
    bool isBaked() const;
    const NavMeshBuildSettings& settings() const;
    // How many polygons the surface has (0 before a bake).
    int polygonCount() const;
    // Bakes reuse the surface of an earlier bake whose colliders and settings were the same.
    // After forgetBakedSurfaces the next bake of any geometry runs in full, unless a file
    // holds it: keepBakedSurfacesIn names a folder where every bake is kept for the next
    // session too (the game's data folder; empty: none, the default).
    static void forgetBakedSurfaces();
    static void keepBakedSurfacesIn(std::filesystem::path folder);
    // A folder of surfaces baked when the game was built, looked in after the kept ones and
    // never written: a player's very first load of a level finds its surface there, as long
    // as the level is the one it was baked from (empty: none, the default).
    static void readShippedSurfacesFrom(std::filesystem::path folder);

    // The nearest point of the surface within `maxDistance`.
    std::optional<glm::vec3> samplePosition(const glm::vec3& point, float maxDistance) const;
    // Corners of the shortest walk from `from` to `to`; empty when there is none.
    std::vector<glm::vec3> findPath(const glm::vec3& from, const glm::vec3& to) const;

    // Used by NavMeshAgent.
    void add(NavMeshAgent& a);
    void remove(NavMeshAgent& a);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    void bakeForLoadedScene();
    std::unique_ptr<Impl> impl_;
};

}  // namespace dusk
