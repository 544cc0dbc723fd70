// What a whole frame costs: a generated house of rooms (hinged doors, loose boxes, path
// agents that look for the player, a walking player) at 1x, 3x and 10x its size, the real
// house, and the house's level load against the bare JSON parse of its file.
//
// The growth lines printed at the end divide each scale's frame by the 1x frame: a frame that
// pays only for what moves grows no faster than the scene.
#include "app/runner/game_types.h"
#include "bench/scratch_data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

using namespace dusk;

namespace {

constexpr float kRoom = 6.0f;  // rooms are kRoom x kRoom, walls 3 m high
constexpr float kWall = 0.2f;
constexpr float kSight = 15.0f;  // how far an agent looks for the player

GameObject* gPlayer = nullptr;

// Swings its door open and shut with the hinge's motor, a new target every few seconds.
class DoorDriver : public Component {
    DUSK_COMPONENT(DoorDriver)
public:
    float period = 3.0f;
    float phase = 0.0f;
    void update() override {
        auto* hinge = getComponent<HingeJoint>();
        if (!hinge) return;
        const bool opening = std::fmod(engine().time().time() + phase, 2.0 * period) < period;
        const float target = opening ? 60.0f : -60.0f;
        if (hinge->motor.targetVelocity != target) hinge->motor.targetVelocity = target;
    }
};
void DoorDriver::reflect(Reflector<DoorDriver>& r) { r.field("period", &DoorDriver::period); }

// Wanders its room and casts a sight ray at the player every frame, as a monster does.
class Watcher : public Component {
    DUSK_COMPONENT(Watcher)
public:
    glm::vec3 roomCenter{0.0f};
    int sightings = 0;
    void update() override {
        auto* agent = getComponent<NavMeshAgent>();
        if (agent && !agent->pathPending() && agent->remainingDistance() < 0.5f) {
            auto& rng = engine().random();
            agent->setDestination(roomCenter + glm::vec3(rng.range(-2.0f, 2.0f), 0.0f, rng.range(-2.0f, 2.0f)));
        }
        if (!gPlayer) return;
        const glm::vec3 eye = transform().position() + glm::vec3(0, 1.6f, 0);
        const glm::vec3 to = gPlayer->transform().position() + glm::vec3(0, 0.5f, 0) - eye;
        const float d = glm::length(to);
        if (d < 1e-3f) return;
        // Always the full sight range, so an agent costs the same in a small house and a big one.
        auto hit = engine().system<PhysicsWorld>().raycast(eye, to / d, kSight);
        if (hit && &hit->collider->gameObject() == gPlayer) ++sightings;
    }
};
void Watcher::reflect(Reflector<Watcher>& r) { r.field("sightings", &Watcher::sightings); }

// Walks a circle in its room, looking ahead with an interaction ray.
class Walker : public Component {
    DUSK_COMPONENT(Walker)
public:
    float angle = 0.0f;
    int looks = 0;
    void update() override {
        const float dt = engine().time().deltaTime();
        angle += dt * 0.8f;
        const glm::vec3 dir(std::cos(angle), 0.0f, std::sin(angle));
        getComponent<CharacterController>()->move(dir * 1.5f * dt + glm::vec3(0, -9.81f * dt * dt, 0));
        auto& physics = engine().system<PhysicsWorld>();
        if (physics.raycast(transform().position() + glm::vec3(0, 0.6f, 0), dir, 3.0f)) ++looks;
    }
};
void Walker::reflect(Reflector<Walker>& r) { r.field("looks", &Walker::looks); }

GameObject& box(Engine& e, const char* name, GameObject* parent, glm::vec3 at, glm::vec3 size) {
    GameObject& o = e.createObject(name, parent);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>()->size = size;
    return o;
}

// One room at `o`: a floor, its west wall (and north and east ones on the edge of the
// house; inside, the next room's walls close it), and a doorway in the south wall with a
// hinged door.
void room(Engine& e, glm::vec3 o, bool driven, float phase, bool northEdge, bool eastEdge) {
    GameObject& r = e.createObject("Room");
    const float h = kRoom * 0.5f;
    box(e, "Floor", &r, o + glm::vec3(0, -0.1f, 0), {kRoom, 0.2f, kRoom});
    if (northEdge) box(e, "WallN", &r, o + glm::vec3(0, 1.5f, h), {kRoom, 3, kWall});
    if (eastEdge) box(e, "WallE", &r, o + glm::vec3(h, 1.5f, 0), {kWall, 3, kRoom});
    box(e, "WallW", &r, o + glm::vec3(-h, 1.5f, 0), {kWall, 3, kRoom});
    // The south wall: two pieces and a lintel around a 1.1 m doorway.
    const float side = (kRoom - 1.1f) * 0.5f;
    box(e, "WallS", &r, o + glm::vec3(-h + side * 0.5f, 1.5f, -h), {side, 3, kWall});
    box(e, "WallS", &r, o + glm::vec3(h - side * 0.5f, 1.5f, -h), {side, 3, kWall});
    box(e, "Lintel", &r, o + glm::vec3(0, 2.55f, -h), {1.1f, 0.9f, kWall});
    GameObject& door = box(e, "Door", &r, o + glm::vec3(0, 1.03f, -h), {1.0f, 2.0f, 0.06f});
    auto* rb = door.addComponent<Rigidbody>();
    rb->mass = 10.0f;
    rb->angularDrag = 1.0f;
    auto* hinge = door.addComponent<HingeJoint>();
    hinge->anchor = {-0.5f, 0, 0};
    hinge->axis = {0, 1, 0};
    hinge->useLimits = true;
    hinge->limits = {-90.0f, 0.0f};
    if (driven) {
        hinge->useMotor = true;
        hinge->motor = {-60.0f, 40.0f, false};
        door.addComponent<DoorDriver>()->phase = phase;
    }
}

struct Grid {
    std::unique_ptr<Engine> engine;
    std::vector<Watcher*> watchers;
    std::vector<Rigidbody*> crates;
    int settled = 0;  // frames until the crates slept
};

int awakeCrates(const Grid& g) {
    int n = 0;
    for (auto* b : g.crates) n += b->isSleeping() ? 0 : 1;
    return n;
}

// 16 rooms, 16 doors, 100 boxes and 8 agents per unit of scale, and one player.
Grid makeGrid(int scale, bool driven) {
    Grid g;
    g.engine = std::make_unique<Engine>(EngineOptions{7});
    Engine& e = *g.engine;
    const int rooms = 16 * scale, cols = 4;
    auto centerOf = [&](int i) { return glm::vec3((i % cols) * kRoom, 0.0f, (i / cols) * kRoom); };
    for (int i = 0; i < rooms; ++i)
        room(e, centerOf(i), driven, 0.37f * static_cast<float>(i), i / cols == rooms / cols - 1, i % cols == cols - 1);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> in(-2.2f, 2.2f);
    for (int i = 0; i < 100 * scale; ++i) {
        const glm::vec3 c = centerOf(i % rooms);
        GameObject& b = box(e, "Crate", nullptr, c + glm::vec3(in(rng), 0.3f + 0.55f * static_cast<float>(i / rooms % 3), in(rng)),
                            glm::vec3(0.5f));
        auto* rb = b.addComponent<Rigidbody>();
        rb->mass = 2.0f;
        g.crates.push_back(rb);
    }
    for (int i = 0; i < 8 * scale; ++i) {
        const glm::vec3 c = centerOf((i * 2 + 1) % rooms);
        GameObject& a = e.createObject("Agent");
        a.transform().setPosition(c + glm::vec3(1.0f, 0.0f, 1.0f));
        a.addComponent<NavMeshAgent>()->radius = 0.3f;
        auto* w = a.addComponent<Watcher>();
        w->roomCenter = c;
        g.watchers.push_back(w);
    }
    GameObject& p = e.createObject("Player");
    p.transform().setPosition(centerOf(1) + glm::vec3(1.5f, 1.0f, 0.0f));
    auto* cc = p.addComponent<CharacterController>();
    cc->radius = 0.3f;
    cc->height = 1.8f;
    p.addComponent<Walker>();
    gPlayer = &p;
    e.system<NavMesh>().bake();
    // Boxes land and go to sleep, agents get going; a big house has more piles still settling.
    for (g.settled = 0; g.settled < 1500; ++g.settled) {
        e.step(0.02);
        if (g.settled >= 150 && g.settled % 25 == 0 && awakeCrates(g) == 0) break;
    }
    return g;
}

// One measured frame, kept out of line so `valgrind --tool=callgrind
// --toggle-collect='*measuredFrame*'` counts the measured frames alone.
[[gnu::noinline]] void measuredFrame(Engine& e) { e.step(0.02); }

void BM_GridFrame(benchmark::State& state) {
    LogCapture quiet;
    const int scale = static_cast<int>(state.range(0));
    const bool driven = state.range(1) != 0;
    Grid g = makeGrid(scale, driven);
    // Under `valgrind --tool=callgrind --instr-atstart=no` only the measured frames are
    // instrumented: building and settling the house runs at the emulator's plain speed.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) measuredFrame(*g.engine);
    CALLGRIND_STOP_INSTRUMENTATION;
    int awake = 0;
    for (auto* b : g.engine->findObjectsOfType<Rigidbody>()) awake += b->isSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
    state.counters["settled"] = g.settled;
    state.counters["rooms"] = 16 * scale;
    state.SetLabel(driven ? "doors driven" : "doors at rest");
    gPlayer = nullptr;
}
BENCHMARK(BM_GridFrame)
    ->ArgsProduct({{1, 3, 10}, {0, 1}})
    ->ArgNames({"scale", "driven"})
    ->Unit(benchmark::kMicrosecond)
    ;

const std::string kContent = std::string(DUSK_SOURCE_DIR) + "/content";

void setUpGame() {
    static bool done = false;
    if (done) return;
    done = true;
    registerAllTypes();
    loadContentRegistry(kContent + "/assets.json");
}

std::unique_ptr<Engine> loadHouse() {
    auto e = std::make_unique<Engine>(EngineOptions{1});
    auto& scenes = e->system<SceneManager>();
    installLevelReader(scenes);
    scenes.loadBuildList(kContent + "/scenes.json");
    if (!scenes.loadNow("house")) return nullptr;
    return e;
}

void BM_HouseFrame(benchmark::State& state) {
    LogCapture quiet;
    setUpGame();
    auto e = loadHouse();
    if (!e) {
        state.SkipWithError("the house does not load");
        return;
    }
    for (int f = 0; f < 100; ++f) e->step(0.02);
    for (auto _ : state) measuredFrame(*e);
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file the level is read from: its own and, through "template" and "include", the
// shared ones it places objects from, each once.
void levelFiles(const std::filesystem::path& file, std::vector<std::filesystem::path>& out) {
    const auto canonical = std::filesystem::weakly_canonical(file);
    if (std::find(out.begin(), out.end(), canonical) != out.end()) return;
    out.push_back(canonical);
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto& [k, v] : j.items()) {
                if ((k == "template" || k == "include") && v.is_string())
                    levelFiles(canonical.parent_path() / v.get<std::string>(), out);
                else if (k == "include" && v.is_array())
                    for (auto& f : v)
                        if (f.is_string()) levelFiles(canonical.parent_path() / f.get<std::string>(), out);
                walk(v);
            }
        } else if (j.is_array()) {
            for (auto& v : j) walk(v);
        }
    };
    walk(nlohmann::json::parse(readFile(canonical.string())));
}

// The floor under level loading: the JSON parse alone of the files the house is read from.
void BM_HouseParseJson(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    levelFiles(kContent + "/levels/house.json", files);
    std::vector<std::string> texts;
    size_t bytes = 0;
    for (auto& f : files) bytes += texts.emplace_back(readFile(f.string())).size();
    for (auto _ : state)
        for (auto& t : texts) benchmark::DoNotOptimize(nlohmann::json::parse(t));
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HouseParseJson)->Unit(benchmark::kMillisecond);

void BM_HouseLoad(benchmark::State& state) {
    LogCapture quiet;
    setUpGame();
    for (auto _ : state) {
        auto e = loadHouse();
        benchmark::DoNotOptimize(e.get());
        state.PauseTiming();  // freeing the house is not loading it
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HouseLoad)->Unit(benchmark::kMillisecond);

// The load without the walkable-surface bake that the scene's activation runs: reading and
// checking the level files and making the objects.
void BM_HouseReadAndBuild(benchmark::State& state) {
    LogCapture quiet;
    setUpGame();
    for (auto _ : state) {
        auto e = std::make_unique<Engine>(EngineOptions{1});
        Level::read(kContent + "/levels/house.json").build(*e);
        benchmark::DoNotOptimize(e->objectCount());
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HouseReadAndBuild)->Unit(benchmark::kMillisecond);

// Prints, after the table, each scale's frame over the 1x frame of the same kind.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* kind : {"0", "1"}) {
            auto base = times_.find(std::string("BM_GridFrame/scale:1/driven:") + kind);
            if (base == times_.end()) continue;
            for (int s : {3, 10}) {
                auto it = times_.find("BM_GridFrame/scale:" + std::to_string(s) + "/driven:" + kind);
                if (it == times_.end()) continue;
                std::printf("growth %2dx / 1x, doors %s: %.2fx wall, %.2fx CPU\n", s, *kind == '1' ? "driven" : "at rest",
                            it->second.first / base->second.first, it->second.second / base->second.second);
            }
        }
        auto parse = times_.find("BM_HouseParseJson");
        for (const char* load : {"BM_HouseLoad", "BM_HouseReadAndBuild"}) {
            auto it = times_.find(load);
            if (parse != times_.end() && it != times_.end())
                std::printf("%s / BM_HouseParseJson: %.2fx\n", load, it->second.second / parse->second.second);
        }
    }

private:
    std::map<std::string, std::pair<double, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
