// Per-frame costs of the physics and path-finding work the game does: the interaction and
// monster rays, a room full of loose objects, and a crowd of agents.
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace dusk;

namespace {

// Times a thousand rays, 200 stirred boxes and 50 path-finding agents, each in a scene built by
// one helper: a square floor, four walls and a chosen number of pillars on layer 8. Every
// generator has a fixed seed, and the one that places the pillars goes on to supply the rays,
// kicks or destinations, so an extra draw in the helper changes all that follow. Each benchmark
// steps the engine once before its timed loop.
void room(Engine& e, float half, int pillars, std::mt19937& rng) {
    GameObject& g = e.createObject("Floor");
    auto* plane = g.addComponent<PlaneCollider>();
    plane->infinite = false;
    plane->size = {half * 2, half * 2};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = e.createObject("Wall");
        // Walls 0 and 1 stand at x = -half and +half and run along z; walls 2 and 3 do the same
        // with the axes swapped.
        float s = (i & 1) ? 1.0f : -1.0f;
        bool alongX = i < 2;
        w.transform().setPosition(alongX ? glm::vec3(s * half, 1.5f, 0) : glm::vec3(0, 1.5f, s * half));
        w.addComponent<BoxCollider>()->size = alongX ? glm::vec3(0.5f, 3, half * 2) : glm::vec3(half * 2, 3, 0.5f);
    }
    // Pillar centres keep 3 units from the wall lines. The range is built even for zero pillars,
    // so half must be at least 3.
    std::uniform_real_distribution<float> at(-half + 3, half - 3);
    for (int i = 0; i < pillars; ++i) {
        GameObject& p = e.createObject("Pillar");
        p.setLayer(8);
        p.transform().setPosition({at(rng), 1.5f, at(rng)});
        p.addComponent<BoxCollider>()->size = {0.8f, 3, 0.8f};
    }
}

void BM_Raycasts1000PerFrame(benchmark::State& state) {
    LogCapture quiet;
    Engine e;
    std::mt19937 rng(7);
    room(e, 20, 200, rng);
    auto& physics = e.system<PhysicsWorld>();
    e.step(0.02);
    std::uniform_real_distribution<float> at(-18, 18), dir(-1, 1);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    // Drawn before timing starts. Scaling y by 0.3 keeps most rays fairly level.
    for (int i = 0; i < 1000; ++i) rays.push_back({{at(rng), 1.6f, at(rng)}, {dir(rng), dir(rng) * 0.3f, dir(rng)}});
    // Argument 1 limits the rays to the pillars' layer; 0 lets them meet the floor and walls too.
    const LayerMask mask = state.range(0) ? LayerMask::of(8) : LayerMask::all();
    int hits = 0;
    for (auto _ : state) {
        for (auto& [o, d] : rays)
            if (physics.raycast(o, d, 10.0f, mask)) ++hits;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays/s"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycasts1000PerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ActiveBodies200(benchmark::State& state) {
    LogCapture quiet;
    Engine e;
    std::mt19937 rng(11);
    room(e, 8, 0, rng);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 200; ++i) {
        GameObject& c = e.createObject("Crate");
        // Two layers of 10 by 10, one unit apart, so the 0.8 boxes start without touching. Box 123
        // lands at x -1.5, y 1.6, z -2.5.
        c.transform().setPosition({(i % 10) - 4.5f, 0.5f + (i / 100) * 1.1f, ((i / 10) % 10) - 4.5f});
        c.addComponent<BoxCollider>()->size = glm::vec3(0.8f);
        bodies.push_back(c.addComponent<Rigidbody>());
    }
    // With 3 added, the upward part of a kick lies between 1 and 5.
    std::uniform_real_distribution<float> kick(-2, 2);
    e.step(0.02);
    int frame = 0;
    for (auto _ : state) {
        // Keep everything awake and stirring, as objects being knocked about would be.
        if (frame++ % 25 == 0)
            for (auto* b : bodies) b->addForce({kick(rng), 3 + kick(rng), kick(rng)}, ForceMode::VelocityChange);
        // Done every frame, since a box could otherwise fall asleep in the 25 frames between
        // kicks.
        for (auto* b : bodies) b->wakeUp();
        e.step(0.02);
    }
    int awake = 0;
    for (auto* b : bodies) awake += b->isSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_ActiveBodies200)->Unit(benchmark::kMicrosecond);

void BM_Agents50(benchmark::State& state) {
    LogCapture quiet;
    Engine e;
    std::mt19937 rng(5);
    room(e, 20, 30, rng);
    std::uniform_real_distribution<float> at(-17, 17);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        GameObject& o = e.createObject("Monster");
        o.transform().setPosition({at(rng), 0, at(rng)});
        agents.push_back(o.addComponent<NavMeshAgent>());
    }
    e.step(0.02);
    for (auto* a : agents) a->setDestination({at(rng), 0, at(rng)});
    for (auto _ : state) {
        // An agent within 0.5 of its goal gets a new one, so the crowd keeps walking; that request
        // is part of the timed cost.
        for (auto* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 0.5f) a->setDestination({at(rng), 0, at(rng)});
        e.step(0.02);
    }
}
BENCHMARK(BM_Agents50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
