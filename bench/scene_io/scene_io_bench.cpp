// Level loading at the scale of a large house, and the headless frame rate of the sandbox.
#include "app/runner/game_types.h"
#include "bench/scratch_data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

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

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The house's own file and every file it places or includes, each once.
void houseFiles(const std::filesystem::path& file, std::vector<std::filesystem::path>& out) {
    const auto path = std::filesystem::weakly_canonical(file);
    if (std::find(out.begin(), out.end(), path) != out.end()) return;
    out.push_back(path);
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto& [k, v] : j.items()) {
                if ((k == "template" || k == "include") && v.is_string()) houseFiles(path.parent_path() / v.get<std::string>(), out);
                if (k == "include" && v.is_array())
                    for (auto& f : v)
                        if (f.is_string()) houseFiles(path.parent_path() / f.get<std::string>(), out);
                walk(v);
            }
        } else if (j.is_array()) {
            for (auto& v : j) walk(v);
        }
    };
    walk(nlohmann::json::parse(readFile(path)));
}

// The floor under loading: nlohmann's parse alone of the files the house is read from.
void BM_HouseParse(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    houseFiles(kContent + "/levels/house.json", files);
    std::vector<std::string> texts;
    for (auto& f : files) texts.push_back(readFile(f));
    for (auto _ : state)
        for (auto& t : texts) benchmark::DoNotOptimize(nlohmann::json::parse(t));
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_HouseParse)->Unit(benchmark::kMillisecond);

// The scene manager's whole load of the house, the walkable surface as a load finds it:
// "bake" none anywhere (a level whose colliders changed since the build), "file" a later
// session's first load (the surface kept in the data folder), "memory" a load within the
// session, "shipped" a player's very first load (the surface baked with the build).
void BM_HouseLoad(benchmark::State& state) {
    setUp();
    const int surface = static_cast<int>(state.range(0));
    const bool onDisk = surface == 1 || surface == 3;
    std::string pattern = (std::filesystem::temp_directory_path() / "duskhouse-bench-XXXXXX").string();
    if (onDisk && !::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    NavMesh::readShippedSurfacesFrom({});
    NavMesh::keepBakedSurfacesIn(onDisk ? std::filesystem::path(pattern) : std::filesystem::path());
    {
        // Once untimed: the textures and sounds are read on the first load only, and the
        // file of "file" and "shipped" is written (by a bake: an earlier benchmark's surface
        // is forgotten first).
        NavMesh::forgetBakedSurfaces();
        Engine warm;
        auto& scenes = warm.system<SceneManager>();
        installLevelReader(scenes);
        scenes.loadBuildList(kContent + "/scenes.json");
        scenes.loadNow("house");
    }
    if (surface == 3) {
        NavMesh::keepBakedSurfacesIn({});
        NavMesh::readShippedSurfacesFrom(pattern);
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (surface != 2) NavMesh::forgetBakedSurfaces();
        auto engine = std::make_unique<Engine>();
        auto& scenes = engine->system<SceneManager>();
        installLevelReader(scenes);
        scenes.loadBuildList(kContent + "/scenes.json");
        state.ResumeTiming();
        if (!scenes.loadNow("house")) state.SkipWithError("the house does not load");
        state.PauseTiming();  // freeing the house is not loading it
        engine.reset();
        state.ResumeTiming();
    }
    NavMesh::keepBakedSurfacesIn({});
    NavMesh::readShippedSurfacesFrom({});
    if (onDisk) std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_HouseLoad)->ArgName("surface")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// After the table: each load of the house over the parse of its files (the medians when
// the runs are repeated, so one slow repetition does not make the ratio).
class LoadReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs) {
            if (r.error_occurred) continue;
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                cpu_[name] = r.GetAdjustedCPUTime();
                medians_.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
                cpu_[name] = r.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto parse = cpu_.find("BM_HouseParse");
        if (parse == cpu_.end()) return;
        for (auto& [name, t] : cpu_)
            if (name.rfind("BM_HouseLoad", 0) == 0 || name == "BM_HouseRead")
                std::printf("%s / BM_HouseParse: %.2fx\n", name.c_str(), t / parse->second);
    }

private:
    std::map<std::string, double> cpu_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    LoadReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
