// Drawing in a real GL context. Needs a display: CTest runs this inside a private Xvfb
// (Mesa's software renderer); with no display at all every test skips.
#include "app/window/font_atlas.h"
#include "app/window/gl_renderer.h"
#include "app/window/png_file.h"
#include "app/window/sample_scene.h"
#include "app/window/shapes.h"
#include "app/window/view_math.h"
#include "app/window/scene_frame.h"
#include "app/window/window.h"
#include "engine/core/engine.h"
#include "engine/platform/language.h"
#include "engine/platform/quality_settings.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

using namespace dusk;
using namespace dusk::gfx;

namespace {

// Pictures the tests write, to read back or to look at when a check fails, go to a folder of
// this run's own: other worktrees run the same tests at the same time. It goes when every
// test passed.
const std::filesystem::path& pictures() {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "dusk-render-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

class PictureFolder : public ::testing::Environment {
public:
    void TearDown() override {
        if (::testing::UnitTest::GetInstance()->Failed()) {
            std::printf("The render tests' pictures are in %s\n", pictures().c_str());
            return;
        }
        std::error_code ec;
        std::filesystem::remove_all(pictures(), ec);
    }
};
[[maybe_unused]] const auto* const kPictureFolder = ::testing::AddGlobalTestEnvironment(new PictureFolder);

constexpr glm::ivec2 kSize{320, 240};

// Mean luminance (0..255) of a rectangle given in fractions of the picture, y from the top.
double meanLuma(const Picture& p, glm::vec4 r) {
    double sum = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y * p.height); y < static_cast<int>((r.y + r.w) * p.height); ++y)
        for (int x = static_cast<int>(r.x * p.width); x < static_cast<int>((r.x + r.z) * p.width); ++x) {
            const auto* px = &p.rgba[static_cast<size_t>(y * p.width + x) * 4];
            sum += 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
            ++n;
        }
    return n ? sum / n : 0.0;
}

int inkPixels(const Picture& p, int threshold = 100) {
    int n = 0;
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i] > threshold) ++n;
    return n;
}

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!window::Window::displayProblem().empty()) return;
        try {
            // SDL unloads the GL driver with its last GL window; a driver unloaded before
            // the process ends hides where its own leftovers come from from the sanitizer's
            // suppressions. One small window is kept for the whole run.
            static window::Window* keeper = new window::Window(window::WindowConfig{"keeper", 64, 64, false, true, false});
            (void)keeper;
            win = std::make_unique<window::Window>(window::WindowConfig{"test", kSize.x, kSize.y, false, true, false});
            auto fontFile = findHudFont();
            if (!fontFile.empty()) font = std::make_unique<FontAtlas>(fontFile);
            renderer = std::make_unique<GlRenderer>(font.get());
        } catch (const std::exception& e) {
            problem = e.what();
            win.reset();
        }
    }
    static void TearDownTestSuite() {
        renderer.reset();
        font.reset();
        win.reset();
    }
    void SetUp() override {
        if (!win) GTEST_SKIP() << "no display for a GL window " << problem;
    }
    Picture draw(const Frame& f) {
        glm::ivec2 size = win->drawableSize();
        renderer->render(f, size);
        Picture p{size.x, size.y, renderer->readPixels(size)};
        win->swap();
        return p;
    }
    // One box in front of the camera, on black, with or without a light on it.
    static Frame boxScene(bool lit) {
        Frame f;
        CameraPass pass;
        pass.position = {0, 0, -3};
        pass.view = viewMatrix(pass.position, glm::quat(1, 0, 0, 0));
        pass.ambient = glm::vec3(0.05f);
        DrawItem d;
        d.mesh = shapeMesh(Shape::Cube);
        d.model = modelMatrix({0, 0, 0}, glm::angleAxis(0.6f, glm::vec3(0, 1, 0)), glm::vec3(1.2f));
        d.color = {0.8f, 0.8f, 0.8f, 1};
        pass.items.push_back(d);
        if (lit) {
            LightItem lamp;
            lamp.position = {0.5f, 1.0f, -2.0f};
            lamp.intensity = 1.5f;
            lamp.range = 8.0f;
            pass.lights.push_back(lamp);
        }
        f.passes.push_back(pass);
        return f;
    }

    static inline std::unique_ptr<window::Window> win;
    static inline std::unique_ptr<FontAtlas> font;
    static inline std::unique_ptr<GlRenderer> renderer;
    static inline std::string problem;
};

TEST_F(RenderTest, ContextIsCoreProfileAtLeast33) {
    std::string version = win->glVersion();
    ASSERT_FALSE(version.empty());
    EXPECT_GE(version[0], '3') << version;
}

TEST_F(RenderTest, SampleRoomScreenshotIsNotBlank) {
    Frame f = sampleRoom(win->drawableSize());
    Picture p = draw(f);
    auto file = pictures() / "dusk_sample_room.png";
    ASSERT_TRUE(writePng(file, p));
    auto back = readPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, p.width);
    std::set<int> shades;
    for (size_t i = 0; i < back->rgba.size(); i += 4) shades.insert(back->rgba[i] / 8 * 32 + back->rgba[i + 1] / 8);
    EXPECT_GT(shades.size(), 40u) << "the picture is nearly one colour";
    EXPECT_GT(meanLuma(*back, {0, 0, 1, 1}), 8.0);
    EXPECT_LT(meanLuma(*back, {0, 0, 1, 1}), 200.0);
}

TEST_F(RenderTest, LitBoxIsBrighterThanUnlitBox) {
    double unlit = meanLuma(draw(boxScene(false)), {0.4f, 0.4f, 0.2f, 0.2f});
    double lit = meanLuma(draw(boxScene(true)), {0.4f, 0.4f, 0.2f, 0.2f});
    EXPECT_GT(unlit, 1.0) << "the ambient light alone should show the box a little";
    EXPECT_GT(lit, unlit * 2.0);
}

TEST_F(RenderTest, DarkRoomIsLitByItsLampsAndTheFlashlight) {
    SampleOptions dark;
    dark.lamps = false;
    dark.hud = false;
    SampleOptions lamps = dark;
    lamps.lamps = true;
    double off = meanLuma(draw(sampleRoom(win->drawableSize(), dark)), {0, 0, 1, 1});
    double on = meanLuma(draw(sampleRoom(win->drawableSize(), lamps)), {0, 0, 1, 1});
    EXPECT_GT(on, off * 2.0);
}

TEST_F(RenderTest, ChineseHudTextDrawsInk) {
    if (!font) GTEST_SKIP() << "no Chinese font installed";
    Frame f;
    f.addText({"捡起", {20, 100}, 48.0f, {1, 1, 1, 1}, TextAlign::Left});
    Picture p = draw(f);
    int ink = inkPixels(p);
    EXPECT_GT(ink, 200) << "two 48-pixel CJK glyphs";
    Frame empty;
    EXPECT_EQ(inkPixels(draw(empty)), 0);
}

// The cheapest surfaces work the fog out per vertex: the one box is two triangles a side
// there, so a fault in what crosses them shows at once.
TEST_F(RenderTest, FogHidesFarObjectsInTheFogColour) {
    for (bool detail : {true, false}) {
        Frame f = boxScene(true);
        f.quality.surfaceDetail = detail;
        f.passes[0].fog = {true, {0.8f, 0.0f, 0.0f}, 0.5f, 2.0f};
        Picture p = draw(f);
        const auto* centre = &p.rgba[static_cast<size_t>((p.height / 2) * p.width + p.width / 2) * 4];
        EXPECT_GT(centre[0], 150) << "surface detail " << detail;
        EXPECT_LT(centre[1], 20) << "surface detail " << detail;
        f.passes[0].fog = {true, {0.8f, 0.0f, 0.0f}, 20.0f, 40.0f};
        Picture clear = draw(f);
        const auto* near = &clear.rgba[static_cast<size_t>((clear.height / 2) * clear.width + clear.width / 2) * 4];
        EXPECT_GT(near[1], 40) << "fog that starts past the box leaves it in its own grey; surface detail " << detail;
    }
}

struct EffectCase {
    const char* name;
    Effects effects;
    glm::vec4 region;  // where the effect must darken or tint the picture
};

TEST_F(RenderTest, ImageEffectsChangeThePicture) {
    Effects vignette;
    vignette.vignette = 1.0f;
    Effects blood;
    blood.bloodAmount = 1.0f;
    Effects blur;
    blur.blur = 6.0f;
    const EffectCase cases[] = {
        {"vignette darkens the corners", vignette, {0, 0, 0.1f, 0.1f}},
        {"blood covers the edges", blood, {0, 0, 0.1f, 0.1f}},
    };
    Frame white;
    CameraPass pass;
    pass.background = {1, 1, 1};
    white.passes.push_back(pass);
    double plain = meanLuma(draw(white), {0, 0, 0.1f, 0.1f});
    for (auto& c : cases) {
        Frame f = white;
        f.effects = c.effects;
        Picture p = draw(f);
        writePng(pictures() / (std::string(c.name) + ".png"), p);
        EXPECT_LT(meanLuma(p, c.region), plain * 0.8) << c.name;
    }
    // Blur spreads a sharp box edge: the pixel just outside the box gets light.
    Frame sharp = boxScene(true);
    sharp.passes[0].ambient = glm::vec3(1.0f);
    Picture a = draw(sharp);
    sharp.effects = blur;
    Picture b = draw(sharp);
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) differing += std::abs(a.rgba[i] - b.rgba[i]) > 10;
    EXPECT_GT(differing, 100);
}

// ---- light for fear: beams, shadows and the quality levels

// A wall 4 m ahead of an eye in the dark; things stand between.
Frame darkWall() {
    Frame f;
    CameraPass pass;
    pass.position = {0, 0, -2};
    pass.view = viewMatrix(pass.position, glm::quat(1, 0, 0, 0));
    pass.ambient = glm::vec3(0.01f);
    DrawItem wall;
    wall.mesh = shapeMesh(Shape::Cube);
    wall.model = modelMatrix({0, 0, 4}, glm::quat(1, 0, 0, 0), {14, 10, 0.2f});
    wall.color = {0.7f, 0.7f, 0.7f, 1};
    pass.items.push_back(wall);
    f.passes.push_back(pass);
    f.look.grain = 0.0f;
    f.look.vignette = 0.0f;
    return f;
}

// Both ways of lighting a surface: with its detail, and the cheapest, which carries the
// beam's and the shadow's positions from the vertices (the wall is one big box face, so a
// position that does not cross a triangle straight would miss the spot or the shadow).
TEST_F(RenderTest, TheFlashlightsSpotIsClearlyBrighterThanItsSurroundings) {
    for (bool detail : {true, false}) {
        Frame f = darkWall();
        f.quality.surfaceDetail = detail;
        LightItem torch;
        torch.kind = LightKind::Spot;
        torch.position = {0.1f, -0.1f, -2};
        torch.direction = {0, 0, 1};
        torch.intensity = 1.6f;
        torch.range = 14.0f;
        torch.spotAngle = 30.0f;
        torch.shadows = LightItem::Shadows::Soft;
        torch.cookie = std::make_shared<Image>(Image{64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255)});
        f.passes[0].lights.push_back(torch);
        Picture p = draw(f);
        double spot = meanLuma(p, {0.45f, 0.45f, 0.1f, 0.1f});
        double around = meanLuma(p, {0.0f, 0.0f, 0.15f, 1.0f});
        EXPECT_GT(spot, 60.0) << "surface detail " << detail;
        EXPECT_GT(spot, around * 4.0) << "surface detail " << detail << ": spot " << spot << ", around " << around;
    }
}

// A lamp to the left, a box near the wall: with shadows on, the wall behind the box
// (seen past it, to the right) goes dark; without, it stays lit. The moon (a directional
// light from the same side) too, and each with the surfaces' detail and without it.
TEST_F(RenderTest, AnObjectBetweenALampAndAWallCastsAShadow) {
    struct Case {
        const char* name;
        LightKind kind;
    };
    for (bool detail : {true, false})
        for (const Case& c : {Case{"point lamp", LightKind::Point}, Case{"spot lamp", LightKind::Spot}, Case{"moon", LightKind::Directional}}) {
            const std::string name = std::string(c.name) + (detail ? "" : ", cheapest surfaces");
            Frame f = darkWall();
            f.quality.surfaceDetail = detail;
            DrawItem box;
            box.mesh = shapeMesh(Shape::Cube);
            box.model = modelMatrix({0.6f, 0, 2}, glm::quat(1, 0, 0, 0), glm::vec3(0.6f));
            box.color = {0.5f, 0.5f, 0.5f, 1};
            f.passes[0].items.push_back(box);
            LightItem lamp;
            lamp.kind = c.kind;
            lamp.position = {-1.5f, 0, 0};
            lamp.direction = glm::normalize(glm::vec3(2.7f, 0, 4) - lamp.position);
            lamp.spotAngle = 70.0f;
            lamp.intensity = c.kind == LightKind::Directional ? 0.5f : 2.0f;
            lamp.range = 12.0f;
            f.passes[0].lights.push_back(lamp);
            // The wall behind the box as the lamp sees it: x 2.7 on the wall, right of centre.
            const glm::vec4 behind{0.76f, 0.45f, 0.06f, 0.1f};
            const glm::vec4 above{0.76f, 0.2f, 0.06f, 0.08f};
            double lit = meanLuma(draw(f), behind);
            f.passes[0].lights[0].shadows = LightItem::Shadows::Hard;
            Picture shadowed = draw(f);
            writePng(pictures() / ("shadow " + name + ".png"), shadowed);
            double dark = meanLuma(shadowed, behind);
            EXPECT_GT(lit, 30.0) << name;
            EXPECT_LT(dark, lit * 0.5) << name << ": lit " << lit << ", in the shadow " << dark;
            EXPECT_GT(meanLuma(shadowed, above), lit * 0.7) << name << ": the wall above the shadow stays lit";
            EXPECT_GT(renderer->stats().shadowViews + 1, 1) << name;
        }
}

// The cheapest surfaces build their programs from what each light needs per vertex and per
// pixel: every mix of light kinds, shadows, beams, cascades and fog the options can reach
// must still make a program that builds and lights the wall.
TEST_F(RenderTest, TheCheapestSurfacesBuildAProgramForEveryMixOfLights) {
    auto light = [](LightKind kind, LightItem::Shadows shadows, bool cookie) {
        LightItem l;
        l.kind = kind;
        l.position = {-1.0f, 0.5f, 0.0f};
        l.direction = glm::normalize(glm::vec3(1.0f, -0.2f, 4.0f) - l.position);
        l.spotAngle = 70.0f;
        l.intensity = kind == LightKind::Directional ? 0.4f : 1.5f;
        l.range = 12.0f;
        l.shadows = shadows;
        if (cookie) l.cookie = std::make_shared<Image>(Image{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)});
        return l;
    };
    using S = LightItem::Shadows;
    struct Case {
        const char* name;
        std::vector<LightItem> lights;
    };
    const Case cases[] = {
        {"moon, hard", {light(LightKind::Directional, S::Hard, false)}},
        {"moon, soft", {light(LightKind::Directional, S::Soft, false)}},
        {"lamp, hard", {light(LightKind::Point, S::Hard, false)}},
        {"beam, soft, with its picture", {light(LightKind::Spot, S::Soft, true)}},
        {"beam without a shadow", {light(LightKind::Spot, S::None, true)}},
        {"all at once", {light(LightKind::Directional, S::Hard, false), light(LightKind::Point, S::Hard, false), light(LightKind::Spot, S::Soft, true),
                         light(LightKind::Point, S::None, false), light(LightKind::Directional, S::None, false)}},
    };
    for (int cascades : {0, 2, 4})
        for (bool fog : {false, true})
            for (const Case& c : cases) {
                const std::string name = std::string(c.name) + ", cascades " + std::to_string(cascades) + (fog ? ", fog" : "");
                Frame f = darkWall();
                f.quality.surfaceDetail = false;
                f.quality.shadowCascades = cascades;
                f.passes[0].fog = {fog, {0.02f, 0.02f, 0.03f}, 3.0f, 16.0f};
                f.passes[0].lights = c.lights;
                Picture p;
                ASSERT_NO_THROW(p = draw(f)) << name;
                EXPECT_EQ(renderer->stats().glError, 0u) << name;
                EXPECT_GT(meanLuma(p, {0.3f, 0.3f, 0.4f, 0.4f}), 8.0) << name << ": the wall is lit";
            }
}

// The keypad's display: digits on the face of a box, read from whichever side the eye is.
TEST_F(RenderTest, TextMeshesDrawTheirDigitsOnTheFaceTowardTheEye) {
    if (!font) GTEST_SKIP() << "no font installed";
    auto greenInk = [](const Picture& p) {
        int n = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4) n += p.rgba[i + 1] > 120 && p.rgba[i] < 100;
        return n;
    };
    for (float side : {-1.0f, 1.0f}) {
        Frame f = darkWall();
        CameraPass& pass = f.passes[0];
        pass.position = {0, 0, side * 1.0f};
        pass.view = viewMatrix(pass.position, side < 0 ? glm::quat(1, 0, 0, 0) : glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        pass.items.clear();
        DrawItem screen;
        screen.mesh = shapeMesh(Shape::Cube);
        screen.model = modelMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0), {0.6f, 0.16f, 0.02f});
        screen.color = {0.03f, 0.03f, 0.03f, 1};
        pass.items.push_back(screen);
        Picture blank = draw(f);
        WorldText digits;
        digits.text = "2580";
        digits.model = screen.model;
        digits.color = {0.2f, 1.0f, 0.3f, 1};
        pass.texts.push_back(digits);
        Picture p = draw(f);
        EXPECT_EQ(greenInk(blank), 0);
        writePng(pictures() / (side < 0 ? "dusk_text_front.png" : "dusk_text_back.png"), p);
        EXPECT_GT(greenInk(p), 150) << (side < 0 ? "from the front" : "from behind");
    }
}

// A quality that draws the 3D picture smaller stretches it over the whole window, on every
// way the picture can leave the renderer (straight, multisampled, through the effects); the
// overlay is drawn at the window's own size, so its edges stay sharp.
TEST_F(RenderTest, ASmallerPictureFillsTheWindowUnderASharpOverlay) {
    struct Case {
        const char* name;
        int samples;
        float vignette;
    };
    const Case cases[] = {{"straight", 0, 0.0f}, {"multisampled", 2, 0.0f}, {"with effects", 0, 0.3f}, {"both", 2, 0.3f}};
    const glm::ivec2 size = win->drawableSize();
    // A white quad whose right edge falls in the middle of a stretched pixel.
    const glm::vec4 quad{11, 11, 40, 20};
    for (const Case& c : cases) {
        Frame f = boxScene(true);
        f.quality.msaaSamples = c.samples;
        f.effects.vignette = c.vignette;
        f.addQuad({quad, {0, 0, 1, 1}, {1, 1, 1, 1}, nullptr});
        const double full = meanLuma(draw(f), {0.4f, 0.4f, 0.2f, 0.2f});
        f.quality.renderScale = 0.5f;
        Picture p = draw(f);
        EXPECT_EQ(renderer->stats().glError, 0u) << c.name;
        // Unstretched, the box would sit in the picture's lower left quarter.
        EXPECT_NEAR(meanLuma(p, {0.4f, 0.4f, 0.2f, 0.2f}), full, full * 0.15 + 2.0) << c.name;
        auto at = [&](int x, int yFromBottom) { return p.rgba[static_cast<size_t>((size.y - 1 - yFromBottom) * size.x + x) * 4]; };
        EXPECT_EQ(at(50, 20), 255) << c.name;
        EXPECT_LT(at(51, 20), 100) << c.name << ": the overlay's edge is one window pixel wide";
    }
}

// Half the window's size stretches by a whole two: each picture pixel becomes an even 2x2
// square of window pixels, with no blend across the box's edges.
TEST_F(RenderTest, AHalfSizePictureBecomesEvenSquares) {
    const glm::ivec2 size = win->drawableSize();
    ASSERT_EQ(size.x % 2, 0);
    ASSERT_EQ(size.y % 2, 0);
    Frame f = boxScene(true);
    f.quality.renderScale = 0.5f;
    Picture p = draw(f);
    EXPECT_EQ(renderer->stats().glError, 0u);
    int uneven = 0;
    std::set<int> seen;
    for (int y = 0; y + 1 < size.y; y += 2)
        for (int x = 0; x + 1 < size.x; x += 2) {
            auto px = [&](int dx, int dy) { return static_cast<size_t>((y + dy) * size.x + x + dx) * 4; };
            for (int c = 0; c < 3; ++c) {
                const auto v = p.rgba[px(0, 0) + c];
                if (p.rgba[px(1, 0) + c] != v || p.rgba[px(0, 1) + c] != v || p.rgba[px(1, 1) + c] != v) ++uneven;
            }
            seen.insert(p.rgba[px(0, 0)]);
        }
    EXPECT_EQ(uneven, 0);
    EXPECT_GT(seen.size(), 8u) << "the box and its light must be in the picture";
}

// The roughness map rides in the normal map's alpha: it must still act exactly as the same
// roughness given to the material, and a rough surface must still lose the highlight.
TEST_F(RenderTest, ARoughnessMapActsLikeTheSameRoughnessGivenToTheMaterial) {
    auto plain = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto i = std::make_shared<Image>();
        i->width = i->height = 8;
        for (int k = 0; k < 64; ++k) i->rgba.insert(i->rgba.end(), {r, g, b, 255});
        return i;
    };
    auto wallWith = [&](std::shared_ptr<Image> roughnessMap, float roughness) {
        Frame f = darkWall();
        DrawItem& wall = f.passes[0].items[0];
        wall.normalMap = plain(128, 128, 255);
        wall.roughnessMap = std::move(roughnessMap);
        wall.roughness = roughness;
        LightItem lamp;
        lamp.position = {0, 0, -1.5f};
        lamp.intensity = 2.0f;
        lamp.range = 12.0f;
        f.passes[0].lights.push_back(lamp);
        return f;
    };
    const glm::vec4 centre{0.45f, 0.45f, 0.1f, 0.1f};
    const double mapped = meanLuma(draw(wallWith(plain(64, 64, 64), 1.0f)), centre);
    const double given = meanLuma(draw(wallWith(nullptr, 64.0f / 255.0f)), centre);
    const double rough = meanLuma(draw(wallWith(plain(255, 255, 255), 1.0f)), centre);
    EXPECT_NEAR(mapped, given, 3.0);
    EXPECT_GT(mapped, rough + 15.0) << "a smooth wall shows the lamp's highlight, a rough one does not";
}

TEST_F(RenderTest, EveryQualityLevelRendersWithoutAGlError) {
    Engine engine;
    auto& settings = engine.system<QualitySettings>();
    for (int level = 0; level < static_cast<int>(settings.levels().size()); ++level) {
        settings.setQualityLevel(level);
        SampleOptions o;
        Frame f = sampleRoom(win->drawableSize(), o);
        f.quality = window::renderQuality(settings);
        for (auto& l : f.passes[0].lights) l.shadows = LightItem::Shadows::Soft;
        f.passes[0].lights.push_back({});
        f.passes[0].lights.back().kind = LightKind::Directional;
        f.passes[0].lights.back().direction = glm::normalize(glm::vec3(0.3f, -1, 0.2f));
        f.passes[0].lights.back().intensity = 0.2f;
        f.passes[0].lights.back().shadows = LightItem::Shadows::Hard;
        Picture p = draw(f);
        const std::string name = settings.names()[static_cast<size_t>(level)];
        EXPECT_EQ(renderer->stats().glError, 0u) << name;
        EXPECT_GT(meanLuma(p, {0, 0, 1, 1}), 4.0) << name;
        // Without effects the picture goes straight to the window.
        f.effects = {};
        draw(f);
        EXPECT_FALSE(renderer->stats().postPass) << name;
        EXPECT_EQ(renderer->stats().glError, 0u) << name;
    }
}

}  // namespace

// ---- the game's own path: level objects → picture, and the binary's window mode

#include "app/runner/game_types.h"
#include "app/runner/replay.h"
#include "app/runner/runner.h"
#include "engine/core/level_event.h"
#include "engine/core/log.h"
#include "engine/platform/scene_manager.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"
#include "app/window/game_window.h"
#include "app/window/scene_frame.h"
#include "engine/anim/animation.h"
#include "engine/anim/register_types.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/assets.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"

#include <sstream>

namespace {

class SceneRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        registerRenderTypes();
        auto grey = std::make_shared<Material>();
        grey->setColor(Color{0.8f, 0.8f, 0.8f, 1});
        Assets::instance().add(Material::kAssetKind, "TestGrey", grey);
        GameObject& cam = engine.createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -3});
        cam.addComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        GameObject& box = engine.createObject("Box");
        box.transform().setEulerAngles({0, 35, 0});
        box.addComponent<MeshFilter>()->mesh = AssetRef<Mesh>::named("Cube");
        box.addComponent<MeshRenderer>()->sharedMaterials = {AssetRef<Material>::named("TestGrey")};
        GameObject& lamp = engine.createObject("Lamp");
        lamp.transform().setPosition({0.5f, 1.0f, -2.0f});
        light = lamp.addComponent<Light>();
        light->intensity = 1.5f;
    }
    Picture drawScene() {
        Frame f;
        builder(engine, win->drawableSize(), f);
        return draw(f);
    }
    Engine engine;
    window::SceneFrameBuilder builder;
    Light* light = nullptr;
};

TEST_F(SceneRenderTest, LitLevelBoxIsBrighterThanUnlit) {
    double lit = meanLuma(drawScene(), {0.4f, 0.4f, 0.2f, 0.2f});
    light->setEnabled(false);
    double unlit = meanLuma(drawScene(), {0.4f, 0.4f, 0.2f, 0.2f});
    EXPECT_GT(unlit, 1.0);
    EXPECT_GT(lit, unlit * 2.0);
}

TEST_F(SceneRenderTest, EmissionShowsALampLitWithoutAnyLight) {
    light->setEnabled(false);
    double dark = meanLuma(drawScene(), {0.45f, 0.45f, 0.1f, 0.1f});
    auto* r = engine.find("Box")->getComponent<MeshRenderer>();
    r->material().setColor("_EmissionColor", Color::white());
    EXPECT_GT(meanLuma(drawScene(), {0.45f, 0.45f, 0.1f, 0.1f}), dark + 100.0);
}

// A light lights the cameras that draw one of its layers: the one kept to the things in
// hand reaches the arms camera, never the eye's.
TEST_F(SceneRenderTest, ALightLightsOnlyCamerasDrawingOneOfItsLayers) {
    const int hand = 1 << 10;
    struct Case {
        int lightMask, cameraMask;
        bool lit;
    };
    const Case cases[] = {{-1, -1, true}, {hand, -1, true}, {hand, ~hand, false}, {~hand, ~hand, true}, {hand, hand | 1, true}};
    light->setEnabled(false);
    const double dark = meanLuma(drawScene(), {0.4f, 0.4f, 0.2f, 0.2f});
    light->setEnabled(true);
    for (const Case& c : cases) {
        light->cullingMask = c.lightMask;
        engine.find("Camera")->getComponent<Camera>()->cullingMask = c.cameraMask;
        const double seen = meanLuma(drawScene(), {0.4f, 0.4f, 0.2f, 0.2f});
        if (c.lit) EXPECT_GT(seen, dark * 2.0) << c.lightMask << " " << c.cameraMask;
        else EXPECT_NEAR(seen, dark, 1.0) << c.lightMask << " " << c.cameraMask;
    }
}

// The house as the player first sees it, with no light in hand and the power off (the
// ceiling lamps wait for the breaker). The same view under the old even lighting measured
// about 97 of 255; a mean below 50 means most of the picture is shadow, and above 1.5 that
// the moonlight and the ambient light still show the room.
// The house as the game loads it, with the game's own components.
bool loadHouse(Engine& engine) {
    registerAllTypes();
    const std::filesystem::path content = std::filesystem::path(DUSK_SOURCE_DIR) / "content";
    auto& scenes = engine.system<SceneManager>();
    installLevelReader(scenes);
    return loadContentRegistry(content / "assets.json").empty() &&
           scenes.loadNow((content / "levels" / "house.json").string());
}

TEST_F(RenderTest, TheHouseAtItsStartIsDark) {
    LogCapture quiet;
    Engine engine;
    ASSERT_TRUE(loadHouse(engine));
    for (int i = 0; i < 3; ++i) engine.step(0.02);
    window::SceneFrameBuilder build(font.get());
    Frame f;
    build(engine, win->drawableSize(), f);
    for (auto& pass : f.passes)
        for (auto& l : pass.lights) EXPECT_NE(l.kind, LightKind::Spot) << "a light in hand at the start";
    Picture p = draw(f);
    writePng(pictures() / "dusk_house_start.png", p);
    // Dark: the hall measures about 3.4 of 255 here, the moon through the windows and a far
    // lamp; the example room lit by its one lamp measures 16 in the game's window, the lit
    // sandbox 50. Not black: the walls still show against the dark.
    const double mean = meanLuma(p, {0, 0, 1, 1});
    EXPECT_LT(mean, 10.0) << mean;
    EXPECT_GT(mean, 1.5) << mean;
    EXPECT_EQ(renderer->stats().glError, 0u);
}

// The lantern in hand is the modelled one: what the arms camera adds to the picture is a
// sizeable shape low on the left, above its cap the bail, a ring the light shows through,
// which the old stack of three cylinders never had, and its glass lit amber between the
// metal parts (a model's surfaces each drawn in their own material).
TEST_F(RenderTest, TheLanternInHandIsDrawnAsItsModel) {
    LogCapture quiet;
    Engine engine;
    ASSERT_TRUE(loadHouse(engine));
    GameObject* holder = engine.find("Player/CameraHolder/LookPivot/MainCamera/WeaponHolder");
    ASSERT_NE(holder, nullptr);
    engine.step(0.02);
    invokeCall(*holder, "ItemSwitcher", "selectItem", Value(3));
    for (int i = 0; i < 40; ++i) engine.step(0.02);  // past the draw
    window::SceneFrameBuilder build(font.get());
    Frame f;
    build(engine, win->drawableSize(), f);
    ASSERT_GE(f.passes.size(), 2u) << "the arms camera draws over the eye's";
    Picture held = draw(f);
    writePng(pictures() / "dusk_lantern_in_hand.png", held);
    f.passes.back().items.clear();
    Picture empty = draw(f);
    const int w = held.width, h = held.height;
    std::vector<char> ink(static_cast<size_t>(w * h), 0);
    long count = 0, sumX = 0, sumY = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y * w + x);
            int diff = 0;
            for (size_t c = 0; c < 3; ++c)
                diff = std::max(diff, std::abs(int(held.rgba[at * 4 + c]) - int(empty.rgba[at * 4 + c])));
            if (diff > 24) {
                ink[at] = 1;
                ++count, sumX += x, sumY += y;
            }
        }
    ASSERT_GT(count, w * h / 50) << "the lantern covers a good part of the picture";
    EXPECT_LT(sumX / count, w / 2) << "held in the left hand";
    EXPECT_GT(sumY / count, h / 2) << "low in the view (rows counted from the top)";
    // Rows where the shape is two runs with a gap of the picture between them: the bail.
    int ringRows = 0;
    for (int y = 0; y < h; ++y) {
        int runs = 0, gap = 0, widestGap = 0;
        for (int x = 0; x < w; ++x) {
            if (ink[static_cast<size_t>(y * w + x)]) {
                if (x == 0 || !ink[static_cast<size_t>(y * w + x - 1)]) ++runs;
                if (runs > 1) widestGap = std::max(widestGap, gap);
                gap = 0;
            } else if (runs > 0) {
                ++gap;
            }
        }
        if (runs >= 2 && widestGap >= w / 40) ++ringRows;
    }
    EXPECT_GE(ringRows, h / 24) << "the bail's ring shows above the cap";
    // Each surface in its own material: the chimney glows amber inside the dark metal.
    long glowing = 0;
    for (size_t at = 0; at < ink.size(); ++at) {
        const auto* px = &held.rgba[at * 4];
        if (ink[at] && px[0] > 170 && px[1] > 90 && px[0] > px[2] + 60) ++glowing;
    }
    EXPECT_GT(glowing, count / 10) << "the lit chimney";
    EXPECT_EQ(renderer->stats().glError, 0u);
}

// Each thing the player can hold is drawn where a hand holds it and can be seen in the
// dark house: the arms camera adds a sizeable shape low in the view, on its hand's side,
// and the faint light kept to the things in hand shows it rather than a black cut-out.
// (Measured: the torch and the revolver showed a mean of about 3 of 255 over their shape
// before that light; the candle and the lantern light themselves.)
TEST_F(RenderTest, EveryThingInHandShowsLowInTheViewOnItsHandsSide) {
    struct Case {
        int slot;
        const char* name;
        bool rightHand;
    };
    const Case cases[] = {{0, "flashlight", true}, {1, "candle", false}, {2, "revolver", true}, {3, "lantern", false}};
    for (const Case& c : cases) {
        LogCapture quiet;
        Engine engine;
        ASSERT_TRUE(loadHouse(engine));
        GameObject* holder = engine.find("Player/CameraHolder/LookPivot/MainCamera/WeaponHolder");
        ASSERT_NE(holder, nullptr);
        engine.step(0.02);
        invokeCall(*holder, "ItemSwitcher", "selectItem", Value(c.slot));
        for (int i = 0; i < 40; ++i) engine.step(0.02);  // past the draw
        window::SceneFrameBuilder build(font.get());
        Frame f;
        build(engine, win->drawableSize(), f);
        ASSERT_GE(f.passes.size(), 2u) << c.name;
        Picture held = draw(f);
        writePng(pictures() / (std::string("dusk_in_hand_") + c.name + ".png"), held);
        f.passes.back().items.clear();
        Picture empty = draw(f);
        const int w = held.width, h = held.height;
        long count = 0, sumX = 0, sumY = 0;
        double luma = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* a = &held.rgba[static_cast<size_t>(y * w + x) * 4];
                const auto* b = &empty.rgba[static_cast<size_t>(y * w + x) * 4];
                if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
                ++count, sumX += x, sumY += y;
                luma += 0.2126 * a[0] + 0.7152 * a[1] + 0.0722 * a[2];
            }
        ASSERT_GT(count, w * h / 100) << c.name << " is in view";
        EXPECT_EQ(sumX / count > w / 2, c.rightHand) << c.name << " is on its hand's side";
        EXPECT_GT(sumY / count, h / 2) << c.name << " is low in the view (rows counted from the top)";
        EXPECT_GT(luma / static_cast<double>(count), 10.0) << c.name << " is lit, not a black shape";
        EXPECT_EQ(renderer->stats().glError, 0u) << c.name;
    }
}

// The monster's way of moving, with the test rig (tools/models/make_test_rig.py): a clip
// swings the upper bone and the drawn post bends with it.
TEST_F(SceneRenderTest, AClipBendsTheDrawnSkinnedMesh) {
    registerAnimTypes();
    const auto rig = std::filesystem::path(DUSK_SOURCE_DIR) / "tests/data/test_rig.glb";
    Assets::instance().mapFile("Mesh", "TestRig", rig);
    Assets::instance().mapFile("AnimationClip", "rig_walk", rig.string() + "#walk");
    engine.find("Box")->setActive(false);
    light->setEnabled(false);
    engine.find("Camera")->transform().setPosition({0, 1, -4});
    GameObject& monster = engine.createObject("Monster");
    monster.addComponent<MeshFilter>()->mesh = AssetRef<Mesh>::named("TestRig");
    auto glow = std::make_shared<Material>();
    glow->setColor("_EmissionColor", Color::white());
    monster.addComponent<MeshRenderer>()->setMaterial(glow);
    monster.addComponent<SkinnedMeshRenderer>();
    auto* anim = monster.addComponent<Animation>();
    anim->clips = {AssetRef<AnimationClip>::named("rig_walk")};
    anim->playAutomatically = false;
    engine.step(0.02);
    auto columns = [](const Picture& p) {
        std::vector<int> ink(static_cast<size_t>(p.width), 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) ink[static_cast<size_t>(x)] += p.rgba[static_cast<size_t>(y * p.width + x) * 4] > 128;
        return ink;
    };
    auto spread = [](const std::vector<int>& ink) {
        int first = -1, last = -1;
        for (int x = 0; x < static_cast<int>(ink.size()); ++x)
            if (ink[static_cast<size_t>(x)] > 0) {
                if (first < 0) first = x;
                last = x;
            }
        return first < 0 ? 0 : last - first + 1;
    };
    Picture still = drawScene();
    ASSERT_TRUE(anim->play("walk"));
    for (int i = 0; i < 25; ++i) engine.step(0.02);  // the swing's peak
    Picture bent = drawScene();
    writePng(pictures() / "dusk_rig_bent.png", bent);
    const int standing = spread(columns(still)), leaning = spread(columns(bent));
    EXPECT_GT(standing, 5) << "the post is drawn";
    EXPECT_GT(leaning, standing * 2) << "the upper half swings out to the side";
    EXPECT_EQ(renderer->stats().glError, 0u);
}

// The binary's path: the runner loads the sandbox, the window plays it, the screenshot
// and the replay are written.
TEST_F(RenderTest, GameWindowScreenshotsTheSandboxAndRecordsAReplay) {
    // The suite's window must not hold the GL context the game opens its own in.
    renderer.reset();
    font.reset();
    win.reset();
    window::installGameWindow();
    auto dir = pictures();
    dusk::RunOptions o;
    o.headless = false;
    o.level = "sandbox";
    o.dataDir = (dir / "data").string();
    o.screenshot = (dir / "dusk_sandbox.png").string() + "@3";
    o.quitAfter = true;
    o.noSound = true;
    o.size = "640x360";
    o.record = (dir / "dusk_sandbox.replay").string();
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, out), 0) << out.str();
    EXPECT_NE(out.str().find("Screenshot written to"), std::string::npos) << out.str();
    auto shot = readPng(dir / "dusk_sandbox.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 640);
    double mean = meanLuma(*shot, {0, 0, 1, 1});
    EXPECT_GT(mean, 8.0);
    EXPECT_NO_THROW(readReplay(dir / "dusk_sandbox.replay"));
    o.screenshot = "shot.png@soon";
    EXPECT_EQ(runHeadless(o, out), 2);
    SetUpTestSuite();  // the window for the tests that follow
}

}  // namespace

// ---- UI widgets

#include "app/window/ui_frame.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

class UiRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        engine.system<Screen>().setResolution(kSize.x, kSize.y, false);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    GameObject& widget(const char* name, glm::vec2 corner, glm::vec2 size) {
        GameObject& o = engine.createObject(name, canvas);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = corner;
        rt->sizeDelta = size;
        return o;
    }
    Picture drawUi() {
        Frame f;
        window::addUiWidgets(engine, font.get(), [](auto&) { return nullptr; }, f);
        return draw(f);
    }
    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(UiRenderTest, HudTextAndImagesDrawWhereTheirRectanglesAre) {
    if (!font) GTEST_SKIP() << "no Chinese font installed";
    GameObject& hint = widget("Hint", {20, 20}, {200, 60});
    auto* text = hint.addComponent<Text>();
    text->text = "捡起 KEY";
    text->fontSize = 32;
    text->alignment = TextAnchor::MiddleLeft;
    GameObject& bar = widget("Bar", {0, 200}, {100, 20});
    bar.addComponent<dusk::Image>()->color = Color::red();
    Picture p = drawUi();
    // Ink in the text's rectangle (rows counted from the top of the picture).
    Picture textArea{200, 60, {}};
    for (int y = p.height - 80; y < p.height - 20; ++y)
        textArea.rgba.insert(textArea.rgba.end(), p.rgba.begin() + (y * p.width + 20) * 4, p.rgba.begin() + (y * p.width + 220) * 4);
    EXPECT_GT(inkPixels(textArea), 100);
    const auto* red = &p.rgba[static_cast<size_t>((p.height - 210) * p.width + 50) * 4];
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 30);
    // A canvas group at alpha 0 hides its subtree.
    canvas->addComponent<CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(inkPixels(drawUi()), 0);
}

// The widest column of ink, counted from the left.
int inkRight(const Picture& p) {
    int right = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[static_cast<size_t>(y * p.width + x) * 4] > 100) right = std::max(right, x);
    return right;
}

// A switch of language shows in the very next frame drawn, on the same text object, and
// the default language draws the designed text as before.
TEST_F(UiRenderTest, TheLanguageSwitchRedrawsTheHudTextAtOnce) {
    if (!font) GTEST_SKIP() << "no Chinese font installed";
    GameObject& hint = widget("Hint", {10, 20}, {300, 60});
    auto* text = hint.addComponent<Text>();
    text->text = "门卡住了.";
    text->fontSize = 20;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->alignment = TextAnchor::MiddleLeft;
    const Picture designed = drawUi();
    auto& language = engine.system<Language>();
    language.useTable("English", TextTable::parse(R"({"texts": {"门卡住了.": "The door is jammed."}})", "t"));
    const Picture english = drawUi();
    EXPECT_GT(inkRight(english), inkRight(designed) + 100) << "the longer English line " << english.width;
    EXPECT_EQ(text->text, "门卡住了.");
    language.use(Language::kDefault);
    EXPECT_EQ(drawUi().rgba, designed.rgba);
}

// A HUD picture (an item's icon, a key cap) shows the colours it was painted in: laid over
// the finished picture, it is not darkened as if it were light to be encoded again.
TEST_F(UiRenderTest, PicturesShowTheColoursTheyWerePaintedIn) {
    auto gold = Texture::solid("Gold", 8, 8, Color{200 / 255.0f, 150 / 255.0f, 50 / 255.0f, 1});
    GameObject& icon = widget("Icon", {10, 10}, {40, 40});
    icon.addComponent<dusk::Image>()->sprite = AssetRef<Sprite>("Gold", Sprite::fromTexture("Gold", gold));
    Frame f;
    window::addUiWidgets(engine, font.get(), [](const std::shared_ptr<Texture>& t) {
        auto img = std::make_shared<gfx::Image>();
        img->width = t->width;
        img->height = t->height;
        img->rgba = t->pixels;
        return std::shared_ptr<const gfx::Image>(img);
    }, f);
    Picture p = draw(f);
    const auto* px = &p.rgba[static_cast<size_t>((p.height - 30) * p.width + 30) * 4];
    EXPECT_NEAR(px[0], 200, 4);
    EXPECT_NEAR(px[1], 150, 4);
    EXPECT_NEAR(px[2], 50, 4);
}

// A nine-patch on a canvas that shrinks with the screen (320 x 240 draws the layout at a
// quarter): its borders shrink with it, so a key cap keeps its look at any window size; and
// a rectangle smaller than its two borders shares it between them.
TEST_F(UiRenderTest, ASlicedPicturesBordersShrinkWithItsCanvas) {
    canvas->getComponent<Canvas>()->scaleWithScreen = true;
    auto sheet = std::make_shared<Sprite>(*Sprite::fromTexture("Cap", Texture::solid("Cap", 16, 16, Color::white())));
    sheet->border = {4, 4, 4, 4};
    struct Case {
        glm::vec2 layoutSize;
        float corner;  // screen pixels across the bottom-left patch
    } cases[] = {{{160, 80}, 1.0f}, {{24, 24}, 1.0f}, {{16, 4}, 0.5f}};
    for (const Case& c : cases) {
        GameObject& cap = widget("Cap", {0, 0}, {0, 0});
        auto* image = cap.addComponent<dusk::Image>();
        image->sprite = AssetRef<Sprite>("Cap", sheet);
        image->type = ImageType::Sliced;
        image->setSize(c.layoutSize.x, c.layoutSize.y);
        EXPECT_EQ(image->size(), c.layoutSize * 0.25f) << "a size set in code shrinks like the level's";
        Frame f;
        window::addUiWidgets(engine, nullptr, [](const std::shared_ptr<Texture>& t) {
            auto img = std::make_shared<gfx::Image>();
            img->width = t->width;
            img->height = t->height;
            img->rgba = t->pixels;
            return std::shared_ptr<const gfx::Image>(img);
        }, f);
        ASSERT_FALSE(f.overlay.empty());
        const glm::vec4 first = f.overlay.front().quad.rect;
        EXPECT_FLOAT_EQ(first.w, c.corner) << c.layoutSize.x << " x " << c.layoutSize.y;
        EXPECT_FLOAT_EQ(first.z, 1.0f) << c.layoutSize.x << " x " << c.layoutSize.y;
        float right = 0.0f, top = 0.0f;
        for (const auto& item : f.overlay) {
            right = std::max(right, item.quad.rect.x + item.quad.rect.z);
            top = std::max(top, item.quad.rect.y + item.quad.rect.w);
        }
        EXPECT_FLOAT_EQ(right, c.layoutSize.x * 0.25f) << "the patches cover the rectangle and no more";
        EXPECT_FLOAT_EQ(top, c.layoutSize.y * 0.25f);
        cap.setActive(false);
    }
}

TEST(RichText, ColourTagsMakeRunsAndOtherTagsAreDropped) {
    auto runs = window::richTextRuns("a<color=red>b<b>c</b></color>d<color=#00ff00>e", {1, 1, 1, 1});
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[1].text, "bc");
    EXPECT_EQ(runs[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[2].text, "d");
    EXPECT_EQ(runs[2].color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(runs[3].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(window::richTextRuns("1 < 2 <x>", {1, 1, 1, 1})[0].text, "1 < 2 <x>");
}

}  // namespace
