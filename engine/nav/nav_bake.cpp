// Baking the walkable surface: the static colliders' triangles through Recast into one
// Detour tile, kept for the next bake of the same geometry (detail/bake_cache.h).
#include "engine/nav/detail/bake_cache.h"
#include "engine/nav/detail/detour_world.h"

#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/plane_collider.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace dusk {

namespace {
// Owns one Recast object and frees it with the function named in the type, so each early return in
// bakeSurface releases what was built so far. Copying is deleted because two owners would free the
// same object twice.
template <class T, void (*Free)(T*)>
struct RcPtr {
    T* p;
    explicit RcPtr(T* q) : p(q) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

// What the surface is made of: not the moving things, and not the agents' own bodies (a
// monster's capsule would cut a hole where it stands).
bool standsStill(const Collider& c) {
    // gather and hasSurfaceGeometry share this test, so the decision to bake and the bake itself
    // agree on what counts as ground.
    return c.isActiveAndEnabled() && !c.isTrigger && !dynamic_cast<const CharacterController*>(&c) &&
           !c.attachedRigidbody() && !c.gameObject().getComponentInParent<NavMeshAgent>();
}

// World-space triangle soup of every static collider. Infinite planes are cut to a square
// that covers the rest of the level with room to spare.
std::vector<glm::vec3> gather(Engine& engine) {
    std::vector<glm::vec3> tris;
    std::vector<const Collider*> planes;
    for (Collider* c : engine.findObjectsOfType<Collider>()) {
        if (!standsStill(*c)) continue;
        auto* plane = dynamic_cast<PlaneCollider*>(c);
        if (plane && plane->infinite) planes.push_back(c);
        else c->appendTriangles(tris);
    }
    glm::vec3 lo(-20.0f), hi(20.0f);
    for (size_t i = 0; i < tris.size(); ++i) {
        lo = i ? glm::min(lo, tris[i]) : tris[i];
        hi = i ? glm::max(hi, tris[i]) : tris[i];
    }
    // The reach is the distance to the farthest side of the level, plus 10. With geometry from -30
    // to 50 on x, less on z, and a plane at 0, it is 50 + 10 = 60; for a lone plane it stays 20.
    // The cap of 500 bounds how far one distant object can stretch the plane.
    for (const Collider* p : planes) {
        glm::vec3 o = p->transform().position();
        float reach = 20.0f;
        if (!tris.empty())
            reach = std::max({std::abs(lo.x - o.x), std::abs(hi.x - o.x), std::abs(lo.z - o.z), std::abs(hi.z - o.z)}) + 10.0f;
        p->appendTriangles(tris, std::min(reach, 500.0f));
    }
    return tris;
}

// Returns false so that a bool caller can log and leave in one statement.
bool fail(const std::string& why) {
    Log::instance().error("NavMesh: the walkable surface could not be baked: " + why);
    return false;
}

// A radius or height that is zero, negative or not finite gets its default: a radius of NaN
// becomes 0.5. A climb of 0 is kept, and a slope of 120 is clamped to 89.9. A cell size of 0 is
// the value that makes bakeSurface derive one from the radius.
NavMeshBuildSettings sane(const NavMeshBuildSettings& in) {
    NavMeshBuildSettings s = in;
    auto positive = [](float v, float lo, float fallback) { return std::isfinite(v) && v > lo ? v : fallback; };
    s.agentRadius = positive(s.agentRadius, 0.0f, 0.5f);
    s.agentHeight = positive(s.agentHeight, 0.0f, 2.0f);
    s.maxClimb = std::isfinite(s.maxClimb) && s.maxClimb >= 0 ? s.maxClimb : 0.4f;
    s.maxSlope = std::isfinite(s.maxSlope) ? std::clamp(s.maxSlope, 0.0f, 89.9f) : 45.0f;
    s.cellSize = s.cellSize > 0 && std::isfinite(s.cellSize) ? s.cellSize : 0.0f;
    return s;
}

// The whole bake, Recast to Detour tile. Nothing when it fails, the reason logged.
std::optional<nav::BakedSurface> bakeSurface(const nav::BakeInput& in) {
    const NavMeshBuildSettings& s = in.settings;
    std::vector<float> verts;
    verts.reserve(in.soup.size() * 3);
    for (auto& v : in.soup) verts.insert(verts.end(), {v.x, v.y, v.z});
    // The soup shares no corners between triangles, so each index is simply its own position.
    std::vector<int> tris(in.soup.size());
    for (size_t i = 0; i < tris.size(); ++i) tris[i] = static_cast<int>(i);
    const int nv = static_cast<int>(in.soup.size()), nt = nv / 3;

    rcConfig cfg{};
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    // Without a set cell size, a radius of 0.5 gives 0.2, and a radius of 1 gives 0.4, clamped to
    // 0.3.
    cfg.cs = s.cellSize > 0 ? s.cellSize : std::clamp(s.agentRadius / 2.5f, 0.05f, 0.3f);
    // Large levels get a coarser grid rather than a bake that runs out of memory.
    while ((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs > 1500 || (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs > 1500) cfg.cs *= 1.25f;
    // Taken after the loop so that the height cells coarsen with the grid. A level 600 long at 0.2
    // would need 3000 cells, so cs grows in four steps to about 0.488 (1229 cells) and ch becomes
    // about 0.244.
    cfg.ch = cfg.cs * 0.5f;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
    // errs towards less walkable ground. With cs 0.2 and ch 0.1, height 2 is 20 cells, climb 0.4
    // is 4, and radius 0.5 is 3, in effect 0.6.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells, so the area grows with the cell size: at cs 0.2, 64 cells are 2.56 square
    // units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts at most 6 vertices per polygon; with more, dtCreateNavMeshData fails.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    auto failed = [](const std::string& why) {
        fail(why);
        return std::nullopt;
    };
    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return failed("out of memory for the height field");
    // Zero is Recast's null area. The next call marks only triangles within the slope limit;
    // steeper ones stay 0 but are still rasterised, so they block.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return failed("the triangles could not be rasterised");
    // The filters change the solid spans, so they must run before the compact field is built from
    // them. This one makes low steps walkable first; the next two then take away ledges and places
    // without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("the compact height field failed");
    // Pulls the walkable area in by the radius, so that an agent's centre can follow its edge
    // without the body entering a wall. The distance field and regions must come after it, as they
    // are built from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return failed("eroding by the agent radius failed");
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the regions failed");
    RcPtr<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the contours failed");
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return failed("the polygons failed");
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return failed("the detail mesh failed");
    if (pmesh->npolys == 0) return failed("nothing is walkable for agents of this size");

    // Flag 1 is what both filters set up in build ask for; a polygon left at 0 is passed over by
    // them.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    // The mesh stores its vertices as cell offsets from its own bmin, so these bounds must go with
    // them.
    for (int i = 0; i < 3; ++i) {
        params.bmin[i] = pmesh->bmin[i];
        params.bmax[i] = pmesh->bmax[i];
    }
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return failed("the surface data could not be made");
    nav::BakedSurface out;
    out.tile.assign(data, data + size);
    out.polygons = pmesh->npolys;
    dtFree(data);
    return out;
}
}  // namespace

void NavMesh::forgetBakedSurfaces() { nav::forgetBaked(); }

void NavMesh::keepBakedSurfacesIn(std::filesystem::path folder) { nav::setBakeFolder(std::move(folder)); }

void NavMesh::readShippedSurfacesFrom(std::filesystem::path folder) { nav::setShippedFolder(std::move(folder)); }

// Stops at the first match and gathers no triangles.
bool NavMesh::Impl::hasSurfaceGeometry() const {
    for (Collider* c : engine.findObjectsOfType<Collider>())
        if (standsStill(*c)) return true;
    return false;
}

bool NavMesh::Impl::build(const NavMeshBuildSettings& in) {
    // The old surface goes first, so a failed bake leaves none rather than an outdated one.
    clear();
    // Set before anything can fail; otherwise afterUpdate would repeat a failing bake every frame.
    attempted = true;
    // Cleaned before the input is made, so that settings which clean up to the same values find
    // the same kept surface.
    settings = sane(in);

    std::vector<glm::vec3> soup = gather(engine);
    if (soup.empty()) return fail("the scene has no static colliders");
    nav::BakeInput input(settings, std::move(soup));
    std::optional<nav::BakedSurface> surface = nav::findBaked(input);
    if (!surface) {
        surface = bakeSurface(input);
        // The reason is already logged. A failure is not kept, so the same input is baked again
        // next time.
        if (!surface) return false;
        nav::keepBaked(input, *surface);
    }

    // Detour owns and frees the tile it is given, so it gets a copy of the kept one.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(surface->tile.size()), DT_ALLOC_PERM));
    if (!data) return fail("out of memory for the surface");
    std::copy(surface->tile.begin(), surface->tile.end(), data);
    mesh.reset(dtAllocNavMesh());
    // The mesh frees the tile only once init has succeeded; until then it has to be freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(surface->tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        mesh.reset();
        return fail("the surface could not be loaded");
    }
    query.reset(dtAllocNavMeshQuery());
    crowd.reset(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), 4096)) || !crowd ||
        !crowd->init(256, std::max(2.0f, settings.agentRadius * 2.0f), mesh.get())) {
        clear();
        return fail("the path queries could not be set up");
    }
    // Two separate filters: this one serves nearest and findPath, the crowd's own steers the
    // agents. They must agree, or agents and path queries would see different ground.
    filter.setIncludeFlags(1);
    crowd->getEditableFilter(0)->setIncludeFlags(1);
    polygons = surface->polygons;
    return true;
}

}  // namespace dusk
