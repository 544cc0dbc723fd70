// Frame time of the window's renderer at 1280×720: a bare clear-and-swap frame (the floor
// no renderer can go below), the sample room, and the house at its start under each
// quality level. The house frame is gathered from the live scene every iteration, as the
// game does, so the gatherer's cost counts too.
#include "app/runner/game_types.h"
#include "bench/scratch_data_folder.h"
#include "app/window/font_atlas.h"
#include "app/window/gl_renderer.h"
#include "app/window/png_file.h"
#include "app/window/sample_scene.h"
#include "app/window/scene_frame.h"
#include "app/window/window.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/quality_settings.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>
#include <filesystem>
#include <memory>

namespace {

using dusk::window::Window;

bool noDisplay(benchmark::State& state) {
    std::string problem = Window::displayProblem();
    if (problem.empty()) return false;
    state.SkipWithError(("no display: " + problem).c_str());
    return true;
}


std::unique_ptr<Window> benchWindow() { return std::make_unique<Window>(dusk::window::WindowConfig{"bench", 1280, 720, false, true, false}); }

void label(benchmark::State& state, const Window& win) {
    const glm::ivec2 size = win.drawableSize();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " " + win.glRenderer());
}

// CPU time of the calling thread. With llvmpipe drawing in that thread (LP_NUM_THREADS=0)
// it is the frame's whole work, and its least value over the frames hardly moves with the
// machine's load, unlike wall time.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void reportWork(benchmark::State& state, std::vector<double> work) {
    if (work.empty()) return;
    std::sort(work.begin(), work.end());
    state.counters["work_min_ms"] = work.front();
    state.counters["work_median_ms"] = work[work.size() / 2];
}

void BM_ClearAndSwap(benchmark::State& state) {
    if (noDisplay(state)) return;
    auto win = benchWindow();
    std::vector<double> work;
    for (auto _ : state) {
        const double before = threadCpuMs();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        win->swap();
        work.push_back(threadCpuMs() - before);
    }
    glFinish();
    reportWork(state, work);
    label(state, *win);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderSampleRoom(benchmark::State& state) {
    if (noDisplay(state)) return;
    auto win = benchWindow();
    auto fontFile = dusk::gfx::findHudFont();
    std::unique_ptr<dusk::gfx::FontAtlas> font;
    if (!fontFile.empty()) font = std::make_unique<dusk::gfx::FontAtlas>(fontFile);
    dusk::gfx::GlRenderer renderer(font.get());
    const glm::ivec2 size = win->drawableSize();
    dusk::gfx::Frame frame = dusk::gfx::sampleRoom(size);
    frame.effects.blur = state.range(0) ? 3.0f : 0.0f;
    for (int i = 0; i < 3; ++i) renderer.render(frame, size);
    for (auto _ : state) {
        renderer.render(frame, size);
        win->swap();
    }
    glFinish();
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    label(state, *win);
}
BENCHMARK(BM_RenderSampleRoom)->Arg(0)->Arg(1)->ArgName("blur")->Unit(benchmark::kMillisecond)->UseRealTime();

// The house as the game loads it; a benchmark that cannot load it says so and skips.
bool loadHouse(dusk::Engine& engine, benchmark::State& state) {
    dusk::registerAllTypes();
    dusk::Log::instance().setConsole(false);
    const std::filesystem::path content = DUSK_CONTENT_DIR;
    auto& scenes = engine.system<dusk::SceneManager>();
    dusk::installLevelReader(scenes);
    if (!dusk::loadContentRegistry(content / "assets.json").empty() ||
        !scenes.loadNow((content / "levels" / "house.json").string())) {
        state.SkipWithError("the house does not load");
        return false;
    }
    return true;
}

// The house at its start, seen from the player's eyes, at quality level range(0).
void BM_RenderHouse(benchmark::State& state) {
    if (noDisplay(state)) return;
    dusk::Engine engine;
    if (!loadHouse(engine, state)) return;
    auto& quality = engine.system<dusk::QualitySettings>();
    quality.setQualityLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) engine.step(0.02);

    auto win = benchWindow();
    auto fontFile = dusk::gfx::findHudFont();
    std::unique_ptr<dusk::gfx::FontAtlas> font;
    if (!fontFile.empty()) font = std::make_unique<dusk::gfx::FontAtlas>(fontFile);
    dusk::gfx::GlRenderer renderer(font.get());
    dusk::window::SceneFrameBuilder build(font.get());
    const glm::ivec2 size = win->drawableSize();
    // The first frames make the programs and the shadow views; play is what counts.
    for (int i = 0; i < 5; ++i) {
        dusk::gfx::Frame frame;
        build(engine, size, frame);
        renderer.render(frame, size);
        win->swap();
    }
    std::vector<double> work, gather, draw;
    for (auto _ : state) {
        const double before = threadCpuMs();
        dusk::gfx::Frame frame;
        build(engine, size, frame);
        const double built = threadCpuMs();
        renderer.render(frame, size);
        const double drawn = threadCpuMs();
        win->swap();
        const double after = threadCpuMs();
        work.push_back(after - before);
        gather.push_back(built - before);
        draw.push_back(drawn - built);
    }
    glFinish();
    reportWork(state, work);
    std::sort(gather.begin(), gather.end());
    std::sort(draw.begin(), draw.end());
    state.counters["gather_median_ms"] = gather[gather.size() / 2];
    state.counters["render_median_ms"] = draw[draw.size() / 2];
    // To look at what was measured: DUSK_BENCH_PICTURES=DIR writes each level's last frame.
    if (const char* dir = std::getenv("DUSK_BENCH_PICTURES")) {
        dusk::gfx::Frame frame;
        build(engine, size, frame);
        renderer.render(frame, size);
        const std::string name = "house_" + quality.names()[static_cast<size_t>(state.range(0))] + ".png";
        dusk::gfx::writePng(std::filesystem::path(dir) / name, {size.x, size.y, renderer.readPixels(size)});
        win->swap();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["shadow_views"] = renderer.stats().shadowViews;
    state.counters["occluded"] = renderer.stats().occluded;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["effects_pass"] = renderer.stats().postPass ? 1 : 0;
    label(state, *win);
    state.SetLabel(quality.names()[static_cast<size_t>(state.range(0))] + " " + std::to_string(size.x) + "x" +
                   std::to_string(size.y));
}
BENCHMARK(BM_RenderHouse)->DenseRange(0, 2)->ArgName("quality")->Unit(benchmark::kMillisecond)->UseRealTime();

// The gatherer alone, for profiling: the house's frame made from the live scene, drawn by nobody.
void BM_GatherHouse(benchmark::State& state) {
    dusk::Engine engine;
    if (!loadHouse(engine, state)) return;
    engine.system<dusk::QualitySettings>().setQualityLevel(0);
    for (int i = 0; i < 3; ++i) engine.step(0.02);
    dusk::window::SceneFrameBuilder build(nullptr);
    for (auto _ : state) {
        dusk::gfx::Frame frame;
        build(engine, {1280, 720}, frame);
        benchmark::DoNotOptimize(frame.passes.data());
    }
}
BENCHMARK(BM_GatherHouse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
