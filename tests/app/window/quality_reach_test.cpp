// Every graphics quality setting the options menu offers must change what the window draws
// (or how it shows it): each is changed alone on the engine's quality settings, the window's
// renderer draws a small scene made to show that setting, and the pictures must differ in
// the way the setting promises. Needs a display (CTest runs it inside a private Xvfb).
#include "app/window/gl_renderer.h"
#include "app/window/png_file.h"
#include "app/window/scene_frame.h"
#include "app/window/shapes.h"
#include "app/window/touch_controls.h"
#include "app/window/view_math.h"
#include "app/window/window.h"
#include "app/window/window_presenter.h"
#include "engine/core/engine.h"
#include "engine/platform/quality_settings.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace dusk;
using namespace dusk::gfx;

namespace {

constexpr glm::ivec2 kSize{320, 240};

double luma(const Picture& p, int x, int y) {
    const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
    return 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
}

// Mean luminance of a rectangle in fractions of the picture, y from the top.
double meanLuma(const Picture& p, glm::vec4 r) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y * p.height); y < static_cast<int>((r.y + r.w) * p.height); ++y)
        for (int x = static_cast<int>(r.x * p.width); x < static_cast<int>((r.x + r.z) * p.width); ++x) {
            sum += luma(p, x, y);
            ++n;
        }
    return n ? sum / n : 0.0;
}

// Spread of the luminance in a rectangle (fractions, y from the top): a fine checker read at
// full size is high, the same checker read from a smaller mip level is an even grey.
double contrast(const Picture& p, glm::vec4 r = {1 / 3.0f, 1 / 3.0f, 1 / 3.0f, 1 / 3.0f}) {
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y * p.height); y < static_cast<int>((r.y + r.w) * p.height); ++y)
        for (int x = static_cast<int>(r.x * p.width); x < static_cast<int>((r.x + r.z) * p.width); ++x) {
            const double l = luma(p, x, y);
            sum += l;
            sq += l * l;
            ++n;
        }
    const double mean = sum / n;
    return std::sqrt(std::max(sq / n - mean * mean, 0.0));
}

// Pixels neither background nor shape: only blended edges make them in a flat, unlit scene.
int edgePixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double l = luma(p, x, y);
            if (l > 12.0 && l < 180.0) ++n;
        }
    return n;
}

int brightPixels(const Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (luma(p, x, y) > 100.0) ++n;
    return n;
}

// A camera at `eye` looking down +z, no film grain or vignette, so that a picture depends
// on the scene and the quality only.
Frame still(glm::vec3 eye, float fieldOfView = 60.0f) {
    Frame f;
    f.look.grain = 0.0f;
    f.look.vignette = 0.0f;
    CameraPass pass;
    pass.position = eye;
    pass.view = viewMatrix(eye, glm::quat(1, 0, 0, 0));
    pass.fieldOfView = fieldOfView;
    pass.ambient = glm::vec3(0.02f);
    f.passes.push_back(pass);
    return f;
}

DrawItem unlitItem(std::shared_ptr<const MeshData> mesh, glm::mat4 model) {
    DrawItem d;
    d.mesh = std::move(mesh);
    d.model = model;
    d.unlit = true;
    return d;
}

glm::mat4 place(glm::vec3 at, glm::vec3 scale, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    return modelMatrix(at, turn, scale);
}

std::shared_ptr<Image> checker(int size) {
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    img->rgba.resize(static_cast<size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            auto* px = &img->rgba[static_cast<size_t>(y * size + x) * 4];
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    return img;
}

// A white box turned against the view: its edges are where multisampling shows.
Frame tiltedBox() {
    Frame f = still({0, 0, -3});
    DrawItem d = unlitItem(shapeMesh(Shape::Cube), place({0, 0, 0}, glm::vec3(1.2f), glm::angleAxis(0.5f, glm::normalize(glm::vec3(0.3f, 1, 0.2f)))));
    f.passes[0].items.push_back(d);
    return f;
}

// A one-texel checker filling the middle of the view at about a texel a pixel.
Frame fineChecker() {
    Frame f = still({0, 0, -1});
    DrawItem d = unlitItem(shapeMesh(Shape::Quad), place({0, 0, 0}, glm::vec3(1.0f)));
    d.texture = checker(256);
    f.passes[0].items.push_back(d);
    return f;
}

// The same checker on a floor running away from the eye: how far mip levels are blended
// (and, where the driver has it, anisotropic reads) changes the far rows.
Frame checkerFloor() {
    Frame f = still({0, 0.5f, -1});
    DrawItem d = unlitItem(shapeMesh(Shape::Quad), place({0, 0, 6}, glm::vec3(4.0f, 16.0f, 1.0f), glm::angleAxis(glm::half_pi<float>(), glm::vec3(1, 0, 0))));
    d.texture = checker(64);
    d.textureScale = glm::vec2(8.0f);
    f.passes[0].items.push_back(d);
    return f;
}

// A wall far ahead, a box before it and a spot lamp to the right casting the box's shadow
// onto the wall, left of the box; the eye stands back, so the lamp is some metres away.
Frame lampShadow() {
    Frame f = still({0, 0, -12}, 25.0f);
    DrawItem wall;
    wall.mesh = shapeMesh(Shape::Cube);
    wall.model = place({0, 0, 3}, {12, 8, 0.2f});
    wall.color = {0.8f, 0.8f, 0.8f, 1};
    DrawItem box = wall;
    box.model = place({0, 0, 0}, glm::vec3(0.8f));
    f.passes[0].items = {wall, box};
    LightItem lamp;
    lamp.kind = LightKind::Spot;
    lamp.position = {1.5f, 0, -2};
    lamp.direction = glm::normalize(glm::vec3(0, 0, 3) - lamp.position);
    lamp.spotAngle = 100.0f;
    lamp.range = 9.0f;
    lamp.intensity = 4.0f;
    lamp.shadows = LightItem::Shadows::Hard;
    lamp.id = 1;
    f.passes[0].lights.push_back(lamp);
    return f;
}

// Moonlight over a floor with a box on it.
Frame moonOverFloor() {
    Frame f = still({0, 1.5f, -4});
    DrawItem floor;
    floor.mesh = shapeMesh(Shape::Cube);
    floor.model = place({0, -0.6f, 4}, {20, 0.2f, 20});
    DrawItem box = floor;
    box.model = place({0, 0, 2}, glm::vec3(1.0f));
    f.passes[0].items = {floor, box};
    LightItem moon;
    moon.kind = LightKind::Directional;
    moon.direction = glm::normalize(glm::vec3(0.4f, -1, 0.3f));
    moon.shadows = LightItem::Shadows::Hard;
    moon.id = 2;
    f.passes[0].lights.push_back(moon);
    return f;
}

// A skinned square whose top corners follow a second bone by 40 %: with one influence a
// vertex the strongest bone (the first, which stays) takes them all, and the square keeps
// its size; with two or more the second bone lifts them.
Frame liftedSquare() {
    auto mesh = std::make_shared<MeshData>();
    mesh->twoSided = true;
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& c : corners) {
        mesh->vertices.insert(mesh->vertices.end(), {c[0], c[1], 0, 0, 0, -1, c[0] + 0.5f, 0.5f - c[1]});
        const bool top = c[1] > 0;
        mesh->skin.insert(mesh->skin.end(), {0, 1, 0, 0, top ? 0.6f : 1.0f, top ? 0.4f : 0.0f, 0, 0});
    }
    mesh->indices = {0, 1, 2, 0, 2, 3};
    Frame f = still({0, 0, -3});
    DrawItem d = unlitItem(mesh, glm::mat4(1.0f));
    d.bones = {glm::mat4(1.0f), glm::translate(glm::mat4(1.0f), glm::vec3(0, 1.5f, 0))};
    f.passes[0].items.push_back(d);
    return f;
}

struct Drawn {
    Picture picture;
    RenderStats stats;
};

class QualityReach : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!window::Window::displayProblem().empty()) return;
        try {
            win = std::make_unique<window::Window>(window::WindowConfig{"quality", kSize.x, kSize.y, false, true, false});
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    static void TearDownTestSuite() { win.reset(); }
    void SetUp() override {
        if (!win) GTEST_SKIP() << "no display for a GL window " << problem;
    }

    // The frame drawn by a fresh renderer with the quality the settings give: nothing is
    // kept from an earlier picture (shadow views, programs, textures).
    static Drawn draw(Frame f, const QualitySettings& settings) {
        f.quality = window::renderQuality(settings);
        GlRenderer renderer(nullptr);
        const glm::ivec2 size = win->drawableSize();
        renderer.render(f, size);
        Drawn d{{size.x, size.y, renderer.readPixels(size)}, renderer.stats()};
        win->swap();
        return d;
    }

    static inline std::unique_ptr<window::Window> win;
    static inline std::string problem;
};

struct Reach {
    std::string setting;
    std::function<Frame()> scene;
    std::function<void(QualitySettings&)> less, more;  // the setting's cheaper and richer values
    std::function<double(const Drawn&)> measure;
    std::string promise;  // what `more` must show over `less`
    bool grows = true;    // `more` measures higher; else only differently
};

TEST_F(QualityReach, EverySettingChangesWhatIsDrawn) {
    using D = Drawn;
    const std::vector<Reach> table = {
        {"anti-aliasing", tiltedBox, [](auto& q) { q.setAntiAliasing(0); }, [](auto& q) { q.setAntiAliasing(4); },
         [](const D& d) { return static_cast<double>(edgePixels(d.picture)); }, "blended edge pixels"},
        {"texture size", fineChecker, [](auto& q) { q.setMasterTextureLimit(2); }, [](auto& q) { q.setMasterTextureLimit(0); },
         [](const D& d) { return contrast(d.picture); }, "checker contrast"},
        {"anisotropic filtering", checkerFloor, [](auto& q) { q.setAnisotropicFiltering(AnisotropicFiltering::Disable); },
         [](auto& q) { q.setAnisotropicFiltering(AnisotropicFiltering::ForceEnable); },
         [](const D& d) { return contrast(d.picture, {0.3f, 0.58f, 0.4f, 0.14f}); }, "a different far floor", false},
        {"shadow distance", lampShadow, [](auto& q) { q.setShadowDistance(0.5f); }, [](auto& q) { q.setShadowDistance(40.0f); },
         [](const D& d) { return -meanLuma(d.picture, {0.17f, 0.45f, 0.14f, 0.1f}); }, "a darker shadow on the wall"},
        {"shadow resolution", lampShadow, [](auto& q) { q.setShadowResolution(ShadowResolution::Low); },
         [](auto& q) { q.setShadowResolution(ShadowResolution::High); },
         [](const D& d) { return static_cast<double>(d.stats.shadowMapSize); }, "a bigger shadow map"},
        {"shadow cascades", moonOverFloor, [](auto& q) { q.setShadowCascades(0); }, [](auto& q) { q.setShadowCascades(4); },
         [](const D& d) { return static_cast<double>(d.stats.shadowViews); }, "more shadow views of the moon"},
        {"blend weights", liftedSquare, [](auto& q) { q.setBlendWeights(BlendWeights::OneBone); }, [](auto& q) { q.setBlendWeights(BlendWeights::FourBones); },
         [](const D& d) { return static_cast<double>(brightPixels(d.picture)); }, "a taller square"},
    };
    for (const Reach& r : table) {
        Engine engine;
        auto& settings = engine.system<QualitySettings>();
        settings.setQualityLevel(1);
        r.less(settings);
        const Drawn cheap = draw(r.scene(), settings);
        const Drawn again = draw(r.scene(), settings);
        r.more(settings);
        const Drawn rich = draw(r.scene(), settings);
        EXPECT_EQ(rich.stats.glError, 0u) << r.setting;
        EXPECT_EQ(r.measure(cheap), r.measure(again)) << r.setting << ": the same settings draw the same picture";
        if (r.grows) EXPECT_GT(r.measure(rich), r.measure(cheap)) << r.setting << " does not reach the picture: expected " << r.promise;
        else EXPECT_NE(r.measure(rich), r.measure(cheap)) << r.setting << " does not reach the picture: expected " << r.promise;
    }
}

// The vertical sync count is the window's swap interval, asked for whenever the options
// change it (Xvfb's driver refuses every interval, so the request is what is checked).
TEST_F(QualityReach, VerticalSyncSetsTheSwapInterval) {
    GlRenderer renderer(nullptr);
    window::TouchControls touch;
    window::WindowPresenter presenter(*win, renderer, touch, [](Engine&, glm::ivec2, Frame& f) { f = still({0, 0, -3}); });
    Engine engine;
    auto& settings = engine.system<QualitySettings>();
    for (int count : {0, 1, 0}) {
        settings.setVSyncCount(count);
        presenter.renderFrame(engine);
        EXPECT_EQ(win->swapInterval(), count);
    }
}

}  // namespace

// The eye's view leaves out what a wall hid last frame, and draws it again once the wall
// is gone: one frame later, never lost for good.
TEST_F(QualityReach, AHiddenMeshIsLeftOutAndComesBackWhenNothingHidesIt) {
    auto scene = [](bool wall) {
        Frame f = still({0, 0, -4});
        DrawItem ball = unlitItem(shapeMesh(Shape::Sphere), place({0, 0, 2}, glm::vec3(1.5f)));
        f.passes[0].items.push_back(ball);
        if (wall) {
            DrawItem w = unlitItem(shapeMesh(Shape::Cube), place({0, 0, 0}, {6, 6, 0.2f}));
            w.color = {0.02f, 0.02f, 0.02f, 1};
            f.passes[0].items.push_back(w);
        }
        return f;
    };
    GlRenderer renderer(nullptr);
    const glm::ivec2 size = win->drawableSize();
    auto drawn = [&](bool wall) {
        renderer.render(scene(wall), size);
        Drawn d{{size.x, size.y, renderer.readPixels(size)}, renderer.stats()};
        win->swap();
        return d;
    };
    EXPECT_EQ(drawn(true).stats.occluded, 0) << "the first frame draws everything";
    EXPECT_EQ(drawn(true).stats.occluded, 1) << "the ball behind the wall is left out";
    EXPECT_EQ(drawn(true).stats.occluded, 1);
    drawn(false);  // the wall has gone: the ball's box shows, so it is drawn from the next frame
    const Drawn back = drawn(false);
    EXPECT_EQ(back.stats.occluded, 0);
    EXPECT_GT(meanLuma(back.picture, {0.45f, 0.45f, 0.1f, 0.1f}), 150.0) << "the ball is drawn again";
}

// Small meshes that share a surface and their lights are drawn together: the picture must
// be the one they make drawn one by one (mirrored, turned and texture-scaled ones too), and
// a member that moves must be drawn where it went, from that very frame.
TEST_F(QualityReach, SmallMeshesThatLookAlikeShareADrawAndLookTheSame) {
    auto scene = [](float shift, bool alike) {
        Frame f = still({0, 0, -6});
        LightItem lamp;
        lamp.position = {0, 2, -3};
        lamp.range = 12.0f;
        lamp.intensity = 3.0f;
        lamp.id = 1;
        f.passes[0].lights.push_back(lamp);
        auto tex = checker(8);
        for (int i = 0; i < 12; ++i) {
            DrawItem d;
            d.mesh = shapeMesh(Shape::Cube);
            const glm::vec3 at{static_cast<float>(i % 4) - 1.5f + (i == 5 ? shift : 0.0f), static_cast<float>(i / 4) - 1.0f, 0};
            glm::vec3 scale{0.6f};
            if (i == 2) scale.x = -0.6f;  // mirrored
            d.model = place(at, scale, glm::angleAxis(0.3f * static_cast<float>(i), glm::normalize(glm::vec3(1, 1, 0))));
            d.texture = tex;
            d.textureScale = glm::vec2(i == 7 ? 3.0f : 1.0f);
            d.textureOffset = glm::vec2(i == 9 ? 0.25f : 0.0f);
            d.color = {0.9f, 0.7f, 0.5f, 1};
            // A trace of emission no eye can see makes each surface its own.
            if (!alike) d.emission = glm::vec3(1e-6f * static_cast<float>(i + 1));
            f.passes[0].items.push_back(d);
        }
        return f;
    };
    GlRenderer renderer(nullptr);
    const glm::ivec2 size = win->drawableSize();
    auto drawn = [&](const Frame& f) {
        renderer.render(f, size);
        Drawn d{{size.x, size.y, renderer.readPixels(size)}, renderer.stats()};
        win->swap();
        return d;
    };
    auto largestDifference = [](const Picture& a, const Picture& b) {
        int most = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])));
        return most;
    };
    for (float shift : {0.0f, 0.4f, 0.0f}) {
        const Drawn apart = drawn(scene(shift, false));
        const Drawn together = drawn(scene(shift, true));
        EXPECT_LT(together.stats.drawCalls, apart.stats.drawCalls / 2) << "at shift " << shift;
        EXPECT_LE(largestDifference(together.picture, apart.picture), 2) << "at shift " << shift;
        EXPECT_GT(meanLuma(together.picture, {0.3f, 0.3f, 0.4f, 0.4f}), 20.0) << "the boxes are lit";
    }
}
