/*
 * Checks that a lamp keeps its light, click, glow and flicker in step with its state, and that a
 * lightoff trigger shows an object for a visitor tagged Player and hides it on exit.
 * LampScene::addLamp wires a lamp completely and runs one step, so that its start is over before
 * the test acts. Switching changes the light at once, whereas the glow on the shade or base is
 * read after another step.
 */
#include "src/world/lamp.h"
#include "src/world/lightoff.h"
#include "tests/src/world/world_scene.h"

#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

using world_test::dark;
using world_test::lit;
using world_test::WorldScene;
using Type = Lamp::m_lampType;

namespace {

struct LampScene : WorldScene {
    Lamp* lamp = nullptr;
    dusk::Light* light = nullptr;
    dusk::Animation* flicker = nullptr;

    Lamp& addLamp(Type type, bool on, bool localEmission = false) {
        // Begins in the opposite state, so a lamp that left its light alone at start would fail.
        light = &addLight("LampShade", !on);  // the lamp itself decides at start
        auto& base = engine.createObject("DeskLamp");
        // Inactive until every field is set, so the lamp starts with its type, light and animation
        // in place.
        base.setActive(false);
        base.transform().setPosition({-2, 0.8f, 5});
        base.addComponent<dusk::MeshRenderer>();
        lamp = base.addComponent<Lamp>();
        lamp->LampType = type;
        lamp->isOn = on;
        lamp->LocalEmission = localEmission;
        lamp->switchLight = light;
        lamp->SwitchOn = world_test::tone("lamp_on");
        lamp->SwitchOff = world_test::tone("lamp_off");
        flicker = light->gameObject().addComponent<dusk::Animation>();
        flicker->playAutomatically = false;
        auto clip = std::make_shared<dusk::AnimationClip>();
        clip->length = 1.0f;
        flicker->addClip(clip, "Buzz");
        lamp->animationObject = flicker;
        base.setActive(true);
        step();
        return *lamp;
    }
    // The light's parent is the surface that glows, unless LocalEmission picks the lamp's own
    // base.
    dusk::GameObject* shade() { return light->gameObject().parent(); }
};

}  // namespace

TEST(Lamp, StartsLitExactlyWhenOn) {
    for (bool on : {false, true}) {
        LampScene s;
        s.addLamp(Type::Normal, on);
        EXPECT_EQ(s.light->enabled(), on);
        EXPECT_EQ(lit(s.shade()), on);
    }
}

TEST(Lamp, UseTogglesTheLampWithItsClick) {
    LampScene s;
    auto& lamp = s.addLamp(Type::Normal, false);
    lamp.UseObject();
    EXPECT_TRUE(lamp.isOn && s.light->enabled());
    // The click comes from the lamp's base at (-2, 0.8, 5), not from the listener as a keypad's
    // does.
    EXPECT_EQ(s.lastSoundAt(), glm::vec3(-2, 0.8f, 5));
    EXPECT_FLOAT_EQ(s.lastSoundGain(), 0.75f);
    s.step();
    EXPECT_TRUE(lit(s.shade()));
    lamp.UseObject();
    EXPECT_FALSE(lamp.isOn || s.light->enabled());
    s.step();
    EXPECT_TRUE(dark(s.shade()));

    lamp.SwitchOn = {};
    size_t before = s.sounds();
    lamp.SwitchLamp(true);
    EXPECT_EQ(s.sounds(), before) << "a lamp without a click switches silently";
    EXPECT_TRUE(s.light->enabled());
}

TEST(Lamp, EmissionFollowsTheLightUnlessStatic) {
    struct Case {
        Type type;
        bool local;
        bool followsOnShade, followsOnBase;
    };
    // Type and LocalEmission together pick the surface: the shade by default, the base with
    // LocalEmission, neither for Static.
    for (const Case& c : {Case{Type::Normal, false, true, false}, Case{Type::Normal, true, false, true},
                          Case{Type::Flickering, false, true, false}, Case{Type::Static, false, false, false}}) {
        LampScene s;
        s.addLamp(c.type, false, c.local);
        dusk::GameObject* base = &s.lamp->gameObject();
        // Blue does not count as lit, so a surface the lamp leaves alone cannot pass for one it
        // switched on.
        world_test::setEmissionColor(s.shade(), dusk::Color::blue());
        world_test::setEmissionColor(base, dusk::Color::blue());
        s.light->setEnabled(true);  // switched by something else
        s.step();
        EXPECT_EQ(lit(s.shade()), c.followsOnShade) << static_cast<int>(c.type) << c.local;
        EXPECT_EQ(lit(base), c.followsOnBase) << static_cast<int>(c.type) << c.local;
    }
}

TEST(Lamp, FlickeringLampLoopsOnlyWhileOn) {
    LampScene s;
    auto& lamp = s.addLamp(Type::Flickering, true);
    EXPECT_TRUE(s.flicker->isPlaying());
    // The clip lasts 1 s, so a single play would have ended well before 2.5 s.
    s.wait(2.5);
    EXPECT_TRUE(s.flicker->isPlaying()) << "the flicker loops";
    lamp.SwitchLamp(false);
    EXPECT_FALSE(s.flicker->isPlaying());
    lamp.isOn = true;  // as saved state would set it
    // OnLoad brings the flicker in line with an isOn that was set without SwitchLamp.
    lamp.OnLoad();
    EXPECT_TRUE(s.flicker->isPlaying());

    LampScene normal;
    normal.addLamp(Type::Normal, true);
    EXPECT_FALSE(normal.flicker->isPlaying()) << "only flickering lamps animate";
}

TEST(Lightoff, LightsTheAreaWhileThePlayerIsInside) {
    struct Case {
        const char* tag;
        bool shown;
    };
    for (const Case& c : {Case{"Player", true}, Case{"Untagged", false}, Case{"Grab", false}}) {
        WorldScene s;
        auto& area = s.engine.createObject("CellarLight");
        area.setActive(false);
        auto& volume = s.engine.createObject("CellarVolume");
        auto* trigger = volume.addComponent<lightoff>();
        trigger->light = &area;
        auto& visitor = s.engine.createObject("Visitor");
        visitor.setTag(c.tag);
        auto* body = visitor.addComponent<dusk::BoxCollider>();
        s.step();
        // Calls the handlers directly, so the outcome hangs on the visitor's tag and not on a
        // physics overlap.
        trigger->onTriggerEnter(*body);
        EXPECT_EQ(area.activeSelf(), c.shown) << c.tag;
        trigger->onTriggerExit(*body);
        // For the other tags the area was never shown, so here it just has to stay off.
        EXPECT_FALSE(area.activeSelf()) << c.tag;
    }
}
