/*
 * Runs the light switch, the electricity and the wall lamps against a small scene that is stepped
 * by hand. PowerScene puts the power, one switch and the lights it drives into an engine and runs
 * a frame, so a test begins with components that are already wired. Tests then call UseObject,
 * SwitcherUp or SwitcherDown directly, step where a result needs a frame, and read back lights,
 * fittings, hint text, sounds or the log. Scenes are built inside each test, so no state carries
 * over.
 */
#include "src/world/electricity.h"
#include "src/world/light_switch.h"
#include "src/world/wall_lamp.h"
#include "tests/src/world/world_scene.h"

#include "src/world/flicker_clip.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <vector>

using world_test::dark;
using world_test::lit;
using world_test::WorldScene;

namespace {

const char* kNoPower = "It seems that the electricity is turned off, go outside and turn it on.";

struct PowerScene : WorldScene {
    Electricity* power = nullptr;
    LightSwitch* wallSwitch = nullptr;
    std::vector<dusk::Light*> lights;

    // `on` gives each driven light's starting state; `wired` whether the switch needs power.
    PowerScene(std::vector<bool> on, bool wired = true) {
        power = gameObject->addComponent<Electricity>();
        auto& sw = engine.createObject("HallSwitch");
        // The switch stays inactive while its fields are filled in. By the time it is activated
        // below, the power, both sounds and the whole light list are in place.
        sw.setActive(false);
        sw.transform().setPosition({3, 1, 2});
        wallSwitch = sw.addComponent<LightSwitch>();
        if (wired) wallSwitch->electricity = power;
        wallSwitch->SwitchOn = world_test::tone("switch_on");
        wallSwitch->SwitchOff = world_test::tone("switch_off");
        for (size_t i = 0; i < on.size(); ++i) {
            lights.push_back(&addLight("Fitting" + std::to_string(i), on[i]));
            wallSwitch->switchLight.emplace_back(lights.back());
        }
        sw.setActive(true);
        step();
    }
    // The Light sits on a child object. Its parent is the fitting, which is what lit() and dark()
    // are asked about.
    dusk::GameObject* fitting(size_t i) { return lights[i]->gameObject().parent(); }
    // Keeps the order of the constructor's `on` list, so a result can be compared directly with
    // the starting states.
    std::vector<bool> states() {
        std::vector<bool> out;
        for (auto* l : lights) out.push_back(l->enabled());
        return out;
    }
    // Turns fitting i's light into a wall lamp. isOn is copied from the light so that the two
    // agree, and both fields are set before the step, so the lamp's first frame already sees them.
    WallLamp& makeWallLamp(size_t i, bool flickering) {
        auto& o = lights[i]->gameObject();
        auto* w = o.addComponent<WallLamp>();
        w->isFilckering = flickering;
        w->isOn = lights[i]->enabled();
        step();
        return *w;
    }
};

}  // namespace

TEST(LightSwitch, WithoutPowerOnlyShowsTheHint) {
    // The mixed start matters: with all lights off, a switch that wrongly turned everything off
    // would still pass.
    for (auto start : {std::vector<bool>{false, false}, std::vector<bool>{true, false}}) {
        PowerScene s(start);
        size_t before = s.sounds();
        s.wallSwitch->UseObject();
        s.step();
        EXPECT_EQ(s.manager->HintText->text, kNoPower);
        EXPECT_EQ(s.states(), start);
        EXPECT_FALSE(s.wallSwitch->isOn);
        EXPECT_EQ(s.sounds(), before);
    }
}

TEST(LightSwitch, TogglesItsLightsAndTheirFittingsOncePowered) {
    // A wired switch with the power up and a switch with no Electricity at all must behave alike.
    for (bool wired : {true, false}) {
        PowerScene s({false, false}, wired);
        if (wired) s.power->SwitcherUp();
        s.step();
        EXPECT_TRUE(s.wallSwitch->canSwitchOn);
        s.wallSwitch->UseObject();
        EXPECT_EQ(s.states(), (std::vector<bool>{true, true}));
        EXPECT_TRUE(lit(s.fitting(0)) && lit(s.fitting(1)));
        EXPECT_TRUE(s.wallSwitch->isOn);
        // This is the position PowerScene gave the switch, so the click comes from the switch and
        // not from a light.
        EXPECT_EQ(s.lastSoundAt(), glm::vec3(3, 1, 2));
        EXPECT_FLOAT_EQ(s.lastSoundGain(), 0.6f);
        s.step();
        s.wallSwitch->UseObject();
        EXPECT_EQ(s.states(), (std::vector<bool>{false, false}));
        EXPECT_TRUE(dark(s.fitting(0)) && dark(s.fitting(1)));
        EXPECT_FALSE(s.wallSwitch->isOn);
        EXPECT_EQ(s.engine.system<dusk::AudioSystem>().voices().back().params.clip->name, "switch_off");
    }
}

// Losing power is not the same as switching off. The light and isOn keep their state after
// SwitcherDown, and the next use is refused with the hint instead of toggling.
TEST(LightSwitch, PowerCutKeepsTheLightsButBlocksTheSwitch) {
    PowerScene s({false});
    s.power->SwitcherUp();
    s.step();
    s.wallSwitch->UseObject();
    s.power->SwitcherDown();
    s.step();
    EXPECT_FALSE(s.wallSwitch->canSwitchOn);
    EXPECT_TRUE(s.lights[0]->enabled());
    EXPECT_TRUE(s.wallSwitch->isOn);
    s.wallSwitch->UseObject();
    EXPECT_TRUE(s.lights[0]->enabled());
    EXPECT_EQ(s.manager->HintText->text, kNoPower);
}

TEST(LightSwitch, PlaysItsSwitchClips) {
    PowerScene s({false}, false);
    auto& lever = s.engine.createObject("SwitchModel");
    auto* anim = lever.addComponent<dusk::Animation>();
    for (const char* name : {"flip_up", "flip_down"}) {
        auto clip = std::make_shared<dusk::AnimationClip>();
        clip->name = name;
        clip->length = 0.5f;
        anim->addClip(clip, name);
    }
    // These fields are set after the scene has already run a frame, so the test depends on the
    // switch reading them when it is used, not only at start-up.
    s.wallSwitch->SwitchAnim = &lever;
    s.wallSwitch->AnimSwitchOn = "flip_up";
    s.wallSwitch->AnimSwitchOff = "flip_down";
    s.wallSwitch->UseObject();
    EXPECT_TRUE(anim->isPlaying("flip_up"));
    s.step();
    s.wallSwitch->UseObject();
    EXPECT_TRUE(anim->isPlaying("flip_down"));
}

TEST(LightSwitch, MissingClickIsALevelErrorButTheSwitchStillWorks) {
    // Uses the plain WorldScene because PowerScene gives its switch both sounds.
    WorldScene s;
    auto& sw = s.engine.createObject("MuteSwitch");
    sw.setActive(false);
    auto* w = sw.addComponent<LightSwitch>();
    auto& light = s.addLight("Fitting", false);
    w->switchLight.emplace_back(&light);
    sw.setActive(true);
    s.step();
    EXPECT_TRUE(s.errorLogged("MuteSwitch: LightSwitch needs both SwitchOn and SwitchOff sounds"));
    w->UseObject();
    EXPECT_TRUE(light.enabled());
}

TEST(Electricity, IndicatorShowsThePower) {
    PowerScene s({});
    auto& indicator = s.addLight("Indicator", false);
    auto* box = indicator.gameObject().parent();
    s.power->LampIndicator = box;
    // No frame runs between the call and the checks, so the indicator has to change inside
    // SwitcherUp and SwitcherDown themselves.
    s.power->SwitcherUp();
    EXPECT_TRUE(s.power->isPoweredOn);
    EXPECT_TRUE(lit(box));
    EXPECT_TRUE(indicator.enabled());
    s.power->SwitcherDown();
    EXPECT_FALSE(s.power->isPoweredOn);
    EXPECT_TRUE(dark(box));
    EXPECT_FALSE(indicator.enabled());
    s.power->ElectricityOff("Find the fuse box.");
    EXPECT_EQ(s.manager->HintText->text, "Find the fuse box.");
}

TEST(WallLamp, FittingFollowsTheLightEveryFrame) {
    PowerScene s({true});
    s.makeWallLamp(0, false);
    EXPECT_TRUE(lit(s.fitting(0)));
    // The light is turned off behind the lamp's back, without the switch, so the fitting goes dark
    // only if the lamp looks at the light itself during the frame.
    s.lights[0]->setEnabled(false);
    s.step();
    EXPECT_TRUE(dark(s.fitting(0)));
}

TEST(WallLamp, SteadyLampSilencesItsClipPlayer) {
    PowerScene s({true});
    auto* anim = s.lights[0]->gameObject().addComponent<dusk::Animation>();
    anim->addClip(std::make_shared<dusk::AnimationClip>(), "buzz");
    // The clip is started before the lamp exists, so the checks below show that the lamp stopped
    // it. Disabling the player and clearing playAutomatically also keep it from starting again by
    // itself.
    anim->play();
    s.makeWallLamp(0, false);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(anim->playAutomatically);
}

TEST(WallLamp, FlickerStartsAndStopsWithTheSwitch) {
    PowerScene s({false}, false);
    auto& lamp = s.makeWallLamp(0, true);
    // The test adds no Animation, so the one found here was made by the flickering lamp. It must
    // stay idle while the light is off.
    auto* anim = lamp.gameObject().getComponent<dusk::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->isPlaying());
    s.wallSwitch->UseObject();
    EXPECT_TRUE(anim->isPlaying());
    float lowest = 1.0f;
    for (int i = 0; i < 100; ++i) {
        s.step();
        lowest = std::min(lowest, s.lights[0]->intensity);
    }
    EXPECT_LT(lowest, 0.9f) << "the light dips while it flickers";
    EXPECT_TRUE(anim->isPlaying()) << "the flicker loops";
    s.wallSwitch->UseObject();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(s.lights[0]->enabled());
}

TEST(WallLamp, FlickerRepeatsWithTheSeed) {
    auto run = [](std::uint64_t seed) {
        PowerScene s({true}, false);
        // Seeded after the scene is built and before the lamp is made, so the flicker is drawn
        // from a known generator state whatever the setup has used.
        s.engine.random().seed(seed);
        s.makeWallLamp(0, true);
        std::vector<float> seen;
        for (int i = 0; i < 100; ++i) {
            s.step();
            seen.push_back(s.lights[0]->intensity);
        }
        return seen;
    };
    // Compares all 100 intensities exactly: equal seeds must give the same series, not just a
    // similar one.
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(WallLamp, MadeUpFlickerStaysWithinTheClipAndTheLight) {
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        dusk::Random random(seed);
        // The second argument is the light's full intensity: no key may rise above 0.8, and the
        // first and last keys must equal it so that the loop has no jump at its seam.
        auto clip = makeFlickerClip(random, 0.8f);
        ASSERT_EQ(clip->curves.size(), 1u);
        const auto& keys = clip->curves[0].keys;
        EXPECT_EQ(clip->curves[0].property, "Light.intensity");
        EXPECT_EQ(clip->wrapMode, dusk::WrapMode::Loop);
        EXPECT_GT(keys.size(), 4u) << seed;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i > 0) {
                // Neighbouring keys may share a time, but time may not run backwards.
                EXPECT_LE(keys[i - 1].time, keys[i].time) << seed;
            }
            EXPECT_GE(keys[i].time, 0.0f);
            EXPECT_LE(keys[i].time, clip->length);
            EXPECT_GE(keys[i].value, 0.0f);
            EXPECT_LE(keys[i].value, 0.8f);
        }
        EXPECT_FLOAT_EQ(keys.front().value, 0.8f) << "a loop starts and ends at full light";
        EXPECT_FLOAT_EQ(keys.back().value, 0.8f);
    }
}
