#pragma once
// Private to engine/nav: the Recast/Detour side of the walkable surface.
#include "engine/nav/nav_mesh.h"

#include "engine/nav/nav_mesh_agent.h"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace dusk {

struct AgentHandle {
    NavMeshAgent* agent = nullptr;
    NavMesh::Impl* world = nullptr;
    int index = -1;  // in the crowd
    bool wantsTarget = false;  // a destination was set
    bool asked = false;        // ... and handed to the crowd
    bool arrived = false;
    glm::vec3 requested{0.0f};
    glm::vec3 target{0.0f};  // on the surface
    glm::vec3 written{0.0f};
    bool placed = false;
    dtCrowdAgentParams applied{};
};

struct NavMesh::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    ~Impl();

    struct MeshFree { void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); } };
    struct QueryFree { void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); } };
    struct CrowdFree { void operator()(dtCrowd* c) const { dtFreeCrowd(c); } };

    Engine& engine;
    NavMeshBuildSettings settings;
    std::unique_ptr<dtNavMesh, MeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> query;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    dtQueryFilter filter;
    int polygons = 0;
    bool attempted = false;
    bool hooked = false;
    std::unordered_map<NavMeshAgent*, std::unique_ptr<AgentHandle>> agents;
    // The same agents in the order they came: the crowd's slots, and the order their paths are
    // asked for, must not depend on where the agents happen to sit in memory.
    std::vector<AgentHandle*> inOrder;

    bool build(const NavMeshBuildSettings& s);  // nav_bake.cpp
    bool hasSurfaceGeometry() const;             // nav_bake.cpp: any collider a bake would use
    void clear();
    dtPolyRef nearest(const glm::vec3& p, const float* halfExtents, glm::vec3& out) const;
    void place(AgentHandle& a);
    void unplace(AgentHandle& a);
    void ask(AgentHandle& a);
    dtCrowdAgentParams paramsOf(const NavMeshAgent& a) const;
    void update(float dt);
    void follow(AgentHandle& a, float dt);
};

}  // namespace dusk
