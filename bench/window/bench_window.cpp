// Frames per second of the renderer at 1280×720 for the sample room: every camera pass,
// the image effects, the HUD text, and the buffer swap. "items_per_second" is the frame rate.
#include "app/window/font_atlas.h"
#include "app/window/gl_renderer.h"
#include "app/window/sample_scene.h"
#include "app/window/window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_RenderSampleRoom(benchmark::State& state) {
    std::string problem = dusk::window::Window::displayProblem();
    if (!problem.empty()) {
        state.SkipWithError(("no display: " + problem).c_str());
        return;
    }
    dusk::window::Window win({"bench", 1280, 720, false, true, false});
    auto fontFile = dusk::gfx::findHudFont();
    std::unique_ptr<dusk::gfx::FontAtlas> font;
    if (!fontFile.empty()) font = std::make_unique<dusk::gfx::FontAtlas>(fontFile);
    dusk::gfx::GlRenderer renderer(font.get());
    const glm::ivec2 size = win.drawableSize();
    dusk::gfx::Frame frame = dusk::gfx::sampleRoom(size);
    frame.effects.blur = state.range(0) ? 3.0f : 0.0f;
    for (auto _ : state) {
        renderer.render(frame, size);
        win.swap();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.SetLabel(std::to_string(size.x) + "x" + std::to_string(size.y) + " " + win.glRenderer());
}
BENCHMARK(BM_RenderSampleRoom)->Arg(0)->Arg(1)->ArgName("blur")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
