/*
 * Exercises the data behind rendering without looking at any pixels on a screen: materials, GUI
 * draw commands, image effects, visibility, meshes and sprites. Tests that step the engine read
 * what the frame left behind, such as recorded commands or a renderer's visibility. Tests that
 * need named assets first clear the process-wide Assets instance and register the built-in ones
 * again, then map their own temporary files to names.
 */
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gui_draw.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_types.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace dusk;

namespace {

TEST(Render, RenderersChangeTheirOwnCopyOfASharedMaterial) {
    LogCapture log;
    Engine engine;
    auto shared = std::make_shared<Material>();
    shared->name = "Bulb";
    shared->setColor("_EmissionColor", Color::black());
    auto* a = engine.createObject("LampA").addComponent<MeshRenderer>();
    auto* b = engine.createObject("LampB").addComponent<MeshRenderer>();
    a->setMaterial(shared);
    b->setMaterial(shared);
    // Asking for material() gives the renderer a copy of its own, so lighting lamp A must leave
    // lamp B and the shared original black.
    a->material().setColor("_EmissionColor", Color::white());
    EXPECT_EQ(a->material().getColor("_EmissionColor"), Color::white());
    EXPECT_EQ(b->material().getColor("_EmissionColor"), Color::black());
    EXPECT_EQ(shared->getColor("_EmissionColor"), Color::black());
    EXPECT_EQ(Codec<Color>::decode(Codec<Color>::encode(Color(0.9f, 0, 0, 1))), Color(0.9f, 0, 0, 1));
    // A single number in a list is not a colour, and decoding throws rather than filling in the
    // rest.
    EXPECT_THROW(Codec<Color>::decode(ValueList{Value(1.0)}), TypeError);
}

// Draws in two GUI passes and then stops: fade goes 2, 1, 0, and at 0 nothing is drawn. This lets
// the test tell a list renewed each frame from one that only grows.
class Painter : public Component {
    DUSK_COMPONENT(Painter)
public:
    std::shared_ptr<Texture> pain = Texture::solid("Pain", 2, 2, Color::red());
    float fade = 2.0f;
    void onGUI() override {
        if (fade > 0.0f) gui::drawTexture(Rect(0, 0, 1280, 720), pain, Color(1, 1, 1, fade));
        fade -= 1.0f;
    }
};
// No fields are offered for reflection, as the test sets none by name.
void Painter::reflect(Reflector<Painter>&) {}

TEST(Render, GuiPassRecordsTexturesForThisFrameOnly) {
    LogCapture log;
    Engine engine;
    engine.createObject("HUD").addComponent<Painter>();
    engine.step(0.1);
    auto& list = engine.system<GuiDrawList>();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].rect, Rect(0, 0, 1280, 720));
    // The tint is recorded as given; an alpha of 2 is not cut to 1 in the list.
    EXPECT_FLOAT_EQ(list.commands()[0].tint.a, 2.0f);
    engine.step(0.1);
    // The second frame also draws once. A count of 2 would mean that the first frame's command had
    // been kept.
    EXPECT_EQ(list.commands().size(), 1u);
    engine.step(0.1);
    EXPECT_TRUE(list.commands().empty());
}

TEST(Render, ImageEffectsAndVisibilityFollowTheCamera) {
    LogCapture log;
    // Assets is one instance for the whole process, so names left by an earlier test are dropped
    // before the render types are registered.
    Assets::instance().clear();
    registerRenderTypes();
    Engine engine;
    GameObject& camObj = engine.createObject("Camera");
    camObj.addComponent<Camera>();
    auto* blood = camObj.addComponent<BloodOverlayEffect>();
    // The reference carries the texture itself along with its name, so the test needs no file for
    // it.
    blood->bloodTexture = AssetRef<Texture>("Blood", Texture::solid("Blood", 4, 4, Color::red()));
    blood->bloodAmount = 0.4f;
    auto* blur = camObj.addComponent<BlurEffect>();
    // A disabled effect stays on the camera but must be left out of imageEffects() below.
    blur->setEnabled(false);
    GameObject& box = engine.createObject("Box");
    box.addComponent<MeshFilter>()->mesh = AssetRef<Mesh>::named("Cube");
    auto* renderer = box.addComponent<MeshRenderer>();
    // The camera was never moved or turned and looks along +Z, so z = 5 is in front of it.
    box.transform().setPosition({0, 0, 5});
    engine.step(0.1);
    EXPECT_TRUE(renderer->isVisible());
    // After the step the effect's material holds the values of its fields. _Distortion is not set
    // by the test, so 1 comes from the effect itself.
    EXPECT_EQ(blood->material.getTexture("_BloodTex"), blood->bloodTexture.asset);
    EXPECT_FLOAT_EQ(blood->material.getFloat("_BloodAmount"), 0.4f);
    EXPECT_FLOAT_EQ(blood->material.getFloat("_Distortion"), 1.0f);
    auto effects = camObj.getComponent<Camera>()->imageEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0], blood);
    box.transform().setPosition({0, 0, -5});  // behind the camera
    engine.step(0.1);
    EXPECT_FALSE(renderer->isVisible());
}

TEST(Render, PrimitivesAndObjFiles) {
    Assets::instance().clear();
    registerRenderAssets();
    struct Case {
        const char* name;
        glm::vec3 min, max;
    };
    // Expected corners of each built-in shape: the plane is flat and 10 by 10, and the cylinder
    // and capsule are 2 high but only 1 wide.
    const Case cases[] = {{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {"Plane", {-5, 0, -5}, {5, 0, 5}},
                          {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                          {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                          {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}}};
    for (const Case& c : cases) {
        auto m = Assets::instance().get<Mesh>(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_GT(m->triangleCount(), 0u) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->bounds.min[i], c.min[i], 1e-3) << c.name;
            EXPECT_NEAR(m->bounds.max[i], c.max[i], 1e-3) << c.name;
        }
    }
    // OBJ indices count from 1. The four-cornered face is split into two triangles, and its
    // corners share one texture coordinate and one normal, so four vertices are enough.
    std::istringstream quad("# a quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 -1\nf 1/1/1 2/1/1 3/1/1 4/1/1\n");
    auto m = Mesh::readObj(quad, "Quad");
    EXPECT_EQ(m->triangleCount(), 2u);
    EXPECT_EQ(m->vertices.size(), 4u);
    // In turn: a position with two numbers, a face naming vertices 2 and 3 when only one exists, a
    // face with two corners, and a file with no geometry at all.
    const char* broken[] = {"v 0 0\n", "v 0 0 0\nf 1 2 3\n", "v 0 0 0\nv 1 0 0\nf 1 2\n", "# nothing\n"};
    for (const char* text : broken) {
        std::istringstream in(text);
        EXPECT_THROW(Mesh::readObj(in, "Bad"), std::runtime_error) << text;
    }
}

TEST(Render, MaterialSlotsTakeNamesRecordsOrFiles) {
    namespace fs = std::filesystem;
    Assets::instance().clear();
    registerRenderAssets();
    fs::path dir = fs::temp_directory_path() / "dusk_render_test";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it.
    std::ofstream(dir / "bulb.json") << R"({"shader": "Standard", "colors": {"_EmissionColor": [0, 0, 0]}})";
    std::ofstream(dir / "bad.json") << R"({"colors": {"_EmissionColor": [0, 0]}})";
    Assets::instance().mapFile(Material::kAssetKind, "Bulb", dir / "bulb.json");
    Assets::instance().mapFile(Material::kAssetKind, "Bad", dir / "bad.json");

    LogCapture log;
    Engine engine;
    auto* r = engine.createObject("Lamp").addComponent<MeshRenderer>();
    ValueMap record{{"colors", ValueMap{{"_EmissionColor", ValueList{Value(1), Value(1), Value(1)}}}}};
    // A slot takes either a name, looked up among the assets, or a map that describes the material
    // in place.
    setField(*r, "materials", ValueList{Value("Bulb"), Value(record)});
    ASSERT_EQ(r->sharedMaterials.size(), 2u);
    EXPECT_EQ(r->sharedMaterials[0]->getColor("_EmissionColor"), Color::black());
    EXPECT_EQ(r->sharedMaterials[0]->name, "Bulb");
    EXPECT_EQ(r->sharedMaterials[1]->getColor("_EmissionColor"), Color::white());
    Value back = getField(*r, "materials");
    // Each slot is written back in the form it was given: the name stays a name and the record a
    // map.
    EXPECT_EQ(back.asList()[0], Value("Bulb"));
    EXPECT_TRUE(back.asList()[1].isMap());
    EXPECT_THROW(setField(*r, "materials", ValueList{Value("Nope")}), TypeError);
    // A name whose file cannot be read fails with TypeError just like an unknown name, so a caller
    // of setField has one kind of error to catch.
    EXPECT_THROW(setField(*r, "materials", ValueList{Value("Bad")}), TypeError);
    fs::remove_all(dir);
}

TEST(Render, SpritesByNameFromPicturesAndNinePatchFiles) {
    namespace fs = std::filesystem;
    Assets::instance().clear();
    registerRenderAssets();
    fs::path dir = fs::temp_directory_path() / "dusk_sprite_test";
    fs::create_directories(dir);
    // 8 by 4 pixels of 4 bytes, all 255: an opaque white picture.
    std::vector<std::uint8_t> rgba(8 * 4 * 4, 255);
    // libpng's simplified interface expects the structure to be zeroed, with the version set,
    // before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 8;
    image.height = 4;
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    ASSERT_TRUE(png_image_write_to_file(&image, (dir / "mouse0.png").c_str(), 0, rgba.data(), 0, nullptr));
    // The picture is named relative to the json file, not to the working directory.
    std::ofstream(dir / "keycap.json") << R"({"texture": "mouse0.png", "rect": [0, 0, 4, 4], "border": [1, 1, 1, 1]})";
    std::ofstream(dir / "bad.json") << R"({"texture": "mouse0.png", "border": [1, 1]})";
    std::ofstream(dir / "fake.png") << "not a picture";
    Assets& a = Assets::instance();
    a.mapFile(Sprite::kAssetKind, "Mouse0", dir / "mouse0.png");
    a.mapFile(Sprite::kAssetKind, "KeyCap", dir / "keycap.json");
    a.mapFile(Sprite::kAssetKind, "Bad", dir / "bad.json");
    a.mapFile(Sprite::kAssetKind, "Fake", dir / "fake.png");
    auto mouse = a.get<Sprite>("Mouse0");
    // A sprite made straight from a picture covers all of it, and pixel(7, 3) is its last one as
    // indices start at 0.
    EXPECT_EQ(mouse->rect, Rect(0, 0, 8, 4));
    EXPECT_EQ(mouse->texture->pixel(7, 3), Color::white());
    auto cap = a.get<Sprite>("KeyCap");
    EXPECT_EQ(cap->rect, Rect(0, 0, 4, 4));
    EXPECT_EQ(cap->border, glm::vec4(1, 1, 1, 1));
    EXPECT_THROW(a.get<Sprite>("Bad"), AssetError);
    // The ending .png alone is not enough; the content must decode as a picture.
    EXPECT_THROW(a.get<Sprite>("Fake"), AssetError);
    fs::remove_all(dir);
}

}  // namespace
