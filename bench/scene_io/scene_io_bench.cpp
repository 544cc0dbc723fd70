// Level loading at the scale of a large house, and the headless frame rate of the sandbox.
#include "app/runner/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace dusk;

namespace {

const std::string kContent = std::string(DUSK_SOURCE_DIR) + "/content";

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    Log::instance().setConsole(false);
    registerAllTypes();
    loadContentRegistry(kContent + "/assets.json");
}

// 50 rooms of 99 props each, plus the rooms: 5,000 objects with meshes, materials and a
// light in every room.
std::string bigLevel() {
    std::string s = "{\"objects\": [\n";
    for (int room = 0; room < 50; ++room) {
        s += room ? ",\n" : "";
        s += "{\"name\": \"Room" + std::to_string(room) + "\", \"transform\": {\"position\": [" + std::to_string(room * 12) +
             ", 0, 0]}, \"components\": [{\"type\": \"Light\", \"fields\": {\"type\": \"Point\", \"range\": 8}}], \"children\": [";
        for (int i = 0; i < 99; ++i) {
            s += i ? ",\n" : "\n";
            s += "{\"name\": \"Prop" + std::to_string(i) + "\", \"layer\": \"Interact\", \"transform\": {\"position\": [" +
                 std::to_string(i % 10) + ", 0.5, " + std::to_string(i / 10) + "], \"rotation\": [0, " +
                 std::to_string(i * 7 % 360) +
                 ", 0], \"scale\": [0.5, 0.5, 0.5]}, \"components\": [{\"type\": \"MeshFilter\", \"fields\": {\"mesh\": "
                 "\"Cube\"}}, {\"type\": \"MeshRenderer\", \"fields\": {\"materials\": [\"Box\"]}}]}";
        }
        s += "]}";
    }
    return s + "\n]}\n";
}

void BM_CheckLevel5000(benchmark::State& state) {
    setUp();
    std::string text = bigLevel();
    for (auto _ : state) {
        Level level = Level::parse(text, "big.json");
        benchmark::DoNotOptimize(level.objectCount());
    }
    state.counters["objects"] = 5000;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckLevel5000)->Unit(benchmark::kMillisecond);

void BM_LoadLevel5000(benchmark::State& state) {
    setUp();
    std::string text = bigLevel();
    for (auto _ : state) {
        Engine engine;
        Level::parse(text, "big.json").build(engine);
        benchmark::DoNotOptimize(engine.objectCount());
        state.PauseTiming();  // freeing the scene is not loading it
        engine.unloadScene();
        state.ResumeTiming();
    }
    state.counters["objects"] = 5000;
}
BENCHMARK(BM_LoadLevel5000)->Unit(benchmark::kMillisecond);

void BM_WriteLevel5000(benchmark::State& state) {
    setUp();
    Engine engine;
    Level::parse(bigLevel(), "big.json").build(engine);
    for (auto _ : state) benchmark::DoNotOptimize(writeLevel(engine));
}
BENCHMARK(BM_WriteLevel5000)->Unit(benchmark::kMillisecond);

void BM_SandboxHeadlessFrames(benchmark::State& state) {
    setUp();
    Engine engine;
    auto& scenes = engine.system<SceneManager>();
    installLevelReader(scenes);
    scenes.loadBuildList(kContent + "/scenes.json");
    if (!scenes.loadNow("sandbox")) {
        state.SkipWithError("the sandbox does not load");
        return;
    }
    for (auto _ : state) engine.step(0.02);
    state.SetItemsProcessed(state.iterations());  // items/s = frames per second
}
BENCHMARK(BM_SandboxHeadlessFrames);

// The house's files read and checked, nothing made: the first of the two loading phases.
void BM_HouseRead(benchmark::State& state) {
    setUp();
    for (auto _ : state) benchmark::DoNotOptimize(Level::read(kContent + "/levels/house.json").objectCount());
}
BENCHMARK(BM_HouseRead)->Unit(benchmark::kMillisecond);

// The walkable-surface bake the house asks for when it has loaded, alone: the house's
// static colliders through the whole bake ("again": the same geometry baked before, as on
// a reload or a door swung back).
void BM_HouseBake(benchmark::State& state) {
    setUp();
    const bool again = state.range(0) != 0;
    Engine engine;
    auto& scenes = engine.system<SceneManager>();
    installLevelReader(scenes);
    scenes.loadBuildList(kContent + "/scenes.json");
    if (!scenes.loadNow("house")) {
        state.SkipWithError("the house does not load");
        return;
    }
    auto& nav = engine.system<NavMesh>();
    for (auto _ : state) {
        if (!again) NavMesh::forgetBakedSurfaces();
        benchmark::DoNotOptimize(nav.bake());
    }
    state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_HouseBake)->ArgName("again")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
