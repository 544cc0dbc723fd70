// Footsteps: the capsule is pushed at a set speed by a stand-in walker (the controller is
// switched off, so only its posture and speeds are read), and every sound the step source
// plays stays in the audio system's list long enough to be counted.
#include "src/player/footsteps.h"

#include "tests/src/player/player_scene.h"

#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// Moves the capsule at a fixed velocity in units per second, with a steady downward push. With
// push at 0 nothing pulls the capsule down, and it keeps its height.
class Walker : public dusk::Component {
    DUSK_COMPONENT(Walker)
public:
    glm::vec3 velocity{0.0f};
    float push = 0.5f;  // keeps the capsule pressed onto the floor
    void update() override {
        const float dt = engine().time().deltaTime();
        gameObject().getComponent<dusk::CharacterController>()->move((velocity - glm::vec3(0, push, 0)) * dt);
    }
};
void Walker::reflect(dusk::Reflector<Walker>& r) { r.field("velocity", &Walker::velocity); }

// One sound as run() first saw it: the clip's name, its gain and the game time at the end of that
// frame.
struct Played {
    std::string clip;
    float gain;
    double at;
};

// A player on a wide floor whose step sounds are recorded. Sounds are collected only inside run();
// one that started earlier, as in settle(), is picked up by the next run() with that later time.
struct StepScene : PlayerScene {
    Footsteps* steps = nullptr;
    Walker* walker = nullptr;
    dusk::AudioSource* source = nullptr;
    dusk::GameObject* floor = nullptr;
    std::vector<Played> played;
    // Ids of voices already recorded. A voice stays listed for many frames and would otherwise be
    // counted again in each.
    std::vector<dusk::VoiceId> seen;

    // `live`: the real controller moves the player, from `feet`.
    explicit StepScene(const char* floorTag = "Wood", bool live = false, glm::vec3 feet = {0, 0, 0}) {
        // The box is 1 high and centred at -0.5, so its top is at y = 0, where the feet start. It
        // reaches 100 units each way, far more than the 24 covered at speed 12 in 2 s.
        floor = &box("Floor", {0, -0.5f, 0}, {200, 1, 200});
        floor->setTag(floorTag);
        buildPlayer(feet);
        if (!live) {
            pc->setEnabled(false);
            walker = player->addComponent<Walker>();
        }
        source = player->addComponent<dusk::AudioSource>();
        source->playOnAwake = false;
        steps = player->addComponent<Footsteps>();
        steps->soundsGO = source;
        // The order matters: ladder rungs use the second entry, so Metal has to stay at index 1.
        steps->m_Footsteps = {surface("Wood", {"wood1", "wood2"}), surface("Metal", {"rung"}),
                              surface("Tile", {"tile"})};
        finish();
        pc->footsteps = steps;
        // A live scene is left unsettled so that its test can drop the player and hear the
        // landing.
        if (!live) settle();
    }

    static Footstep surface(const char* tag, std::vector<const char*> clips) {
        Footstep f;
        f.groundTag = tag;
        // Long clips: each stays among the playing voices for the whole test.
        for (const char* c : clips) f.footstep.emplace_back(c, dusk::AudioClip::create(c, 44100 * 30, 1, 44100));
        return f;
    }

    void run(int frames) {
        auto& audio = engine.system<dusk::AudioSystem>();
        for (int i = 0; i < frames; ++i) {
            step();
            for (const dusk::Voice& v : audio.voices()) {
                if (std::find(seen.begin(), seen.end(), v.id) != seen.end()) continue;
                seen.push_back(v.id);
                played.push_back({v.params.clip->name, v.params.gain, engine.time().time()});
            }
        }
    }
    // Sets the posture directly on the switched-off controller, with state 1 for crouching. It
    // needs the walker, so it cannot be used in a live scene.
    void walk(float speed, int state = 0, bool running = false) {
        pc->state = state;
        pc->run = running;
        walker->velocity = {0, 0, speed};
    }
};

// One row of the cadence table. Silent gaits expect 0 steps, and their gain and interval are then
// never compared.
struct Gait {
    const char* name;
    int state;
    bool running;
    float speed;
    int steps;      // in 2 s
    float gain;
    float interval;
};

// GoogleTest finds this by overload and prints the row's name in place of its raw bytes.
void PrintTo(const Gait& g, std::ostream* os) { *os << g.name; }

class FootstepGait : public ::testing::TestWithParam<Gait> {};

TEST_P(FootstepGait, StepsAtTheGaitsCadenceAndLoudness) {
    const Gait g = GetParam();
    StepScene s;
    s.walk(g.speed, g.state, g.running);
    // 100 frames are 2 s, so a frame lasts 0.02 s and each wait is rounded up to whole frames. A
    // walk's 0.45 s takes 23 frames, giving steps at frames 0, 23, 46, 69 and 92 from the first:
    // five. Running takes 13 frames a step and gives eight, crouching 38 and gives three.
    s.run(100);
    ASSERT_EQ(static_cast<int>(s.played.size()), g.steps) << g.name;
    for (size_t i = 0; i < s.played.size(); ++i) {
        EXPECT_FLOAT_EQ(s.played[i].gain, g.gain) << g.name;
        EXPECT_TRUE(s.played[i].clip == "wood1" || s.played[i].clip == "wood2") << s.played[i].clip;
        if (i > 0) {
            const double gap = s.played[i].at - s.played[i - 1].at;
            EXPECT_GE(gap, g.interval - 1e-6) << g.name;
            // The extra 0.05 s leaves room for that rounding, which is a little over two frames.
            EXPECT_LE(gap, g.interval + 0.05) << g.name;
        }
    }
}

// Speed and posture must agree. Walking sounds at 6 and 7 but not at 5, running at 8 and 10 but
// not at 6 or 12, crouching at 4 and 5 but not at 3 or 6.
INSTANTIATE_TEST_SUITE_P(Gaits, FootstepGait,
                         ::testing::Values(Gait{"walk", 0, false, 6.0f, 5, 0.2f, 0.45f},
                                           Gait{"walkFast", 0, false, 7.0f, 5, 0.2f, 0.45f},
                                           Gait{"run", 0, true, 8.0f, 8, 0.3f, 0.25f},
                                           Gait{"runAtTopSpeed", 0, true, 10.0f, 8, 0.3f, 0.25f},
                                           Gait{"crouch", 1, false, 4.0f, 3, 0.1f, 0.75f},
                                           Gait{"crouchBetween", 1, false, 5.0f, 3, 0.1f, 0.75f},
                                           Gait{"slowerThanWalking", 0, false, 5.0f, 0, 0, 0},
                                           Gait{"zoomedCreep", 0, false, 4.0f, 0, 0, 0},
                                           Gait{"fasterThanRunning", 0, true, 12.0f, 0, 0, 0},
                                           Gait{"runningAtWalkSpeed", 0, true, 6.0f, 0, 0, 0},
                                           Gait{"crouchTooSlow", 1, false, 3.0f, 0, 0, 0},
                                           Gait{"crouchAtWalkSpeed", 1, false, 6.0f, 0, 0, 0},
                                           Gait{"standingStill", 0, false, 0.0f, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Footsteps, TheFloorsTagChoosesTheSurface) {
    struct Case {
        const char* tag;
        const char* clip;  // null: silent
    };
    for (Case c : {Case{"Tile", "tile"}, Case{"Metal", "rung"}, Case{"Carpet", nullptr}, Case{"Untagged", nullptr}}) {
        StepScene s(c.tag);
        s.walk(6.5f);
        s.run(30);
        // The tag is taken over even when no surface matches it; silence comes from the missing
        // surface, not from a missing contact.
        EXPECT_EQ(s.steps->curMat, c.tag);
        if (!c.clip) {
            EXPECT_TRUE(s.played.empty()) << c.tag;
            continue;
        }
        ASSERT_FALSE(s.played.empty()) << c.tag;
        for (const Played& p : s.played) EXPECT_EQ(p.clip, c.clip);
    }
}

TEST(Footsteps, WallsAndAirMakeNoSteps) {
    // The floor matches no surface; the wall does, but it is never walked on.
    StepScene s("Untagged");
    auto& wall = s.engine.createObject("Wall");
    wall.setTag("Wood");
    // The wall is 1 deep and centred at z = 1.2, so its near face is at 0.7 and the walker is soon
    // pressed against it.
    wall.transform().setPosition({0, 1, 1.2f});
    wall.transform().setLocalScale({10, 4, 1});
    wall.addComponent<dusk::BoxCollider>();
    s.walk(7.0f);
    s.run(50);
    EXPECT_TRUE(s.played.empty());

    // Off the ground: the capsule floats past the wall's face without falling.
    s.player->transform().setPosition({0, 6, -3});
    s.walker->push = 0.0f;
    auto& high = s.engine.createObject("HighWall");
    high.setTag("Wood");
    // The near face is at z = -0.5, 2.5 units ahead of the player. At speed 7 the 50 frames, 1 s,
    // are enough to reach it.
    high.transform().setPosition({0, 6, 0});
    high.transform().setLocalScale({10, 4, 1});
    high.addComponent<dusk::BoxCollider>();
    s.run(50);
    EXPECT_FALSE(s.capsule->isGrounded());
    EXPECT_TRUE(s.played.empty());
}

TEST(Footsteps, LandingPlaysTwoSoundsOfTheSurface) {
    StepScene s("Tile");
    s.run(2);  // a contact names the surface
    dusk::Component& c = *s.steps;
    // The method is looked up by its reflected name and called on the component. The walker stands
    // still, so no ordinary step mixes with the two landing sounds.
    c.typeInfo().findMethod("JumpLand")->invoke(static_cast<void*>(&c), {});
    s.run(20);
    ASSERT_EQ(s.played.size(), 2u);
    EXPECT_EQ(s.played[0].clip, "tile");
    EXPECT_FLOAT_EQ(s.played[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(s.played[1].gain, 0.4f);
    // Times are noted once a frame, so a delay of 0.12 s may be seen one 0.02 s frame off; the
    // tolerance allows just that.
    EXPECT_NEAR(s.played[1].at - s.played[0].at, 0.12, 0.021);

    s.source->setEnabled(false);  // a switched-off source stays quiet
    c.typeInfo().findMethod("JumpLand")->invoke(static_cast<void*>(&c), {});
    s.run(20);
    EXPECT_EQ(s.played.size(), 2u);
}

TEST(Footsteps, LadderRungsSoundLikeTheSecondSurface) {
    StepScene s;
    // The player stands on Wood, so hearing "rung" shows that the ladder sound ignores the surface
    // underfoot.
    s.steps->PlayLadderSound();
    s.run(1);
    ASSERT_EQ(s.played.size(), 1u);
    EXPECT_EQ(s.played[0].clip, "rung");
    EXPECT_FLOAT_EQ(s.played[0].gain, 0.2f);

    s.steps->m_Footsteps.resize(1);  // no second surface: no rung sound, no fault
    s.steps->PlayLadderSound();
    s.run(1);
    EXPECT_EQ(s.played.size(), 1u);
}

TEST(Footsteps, TheControllersWalkAndLandingSound) {
    StepScene s("Tile", true, {0, 3, 0});
    ASSERT_TRUE(s.settle());
    s.run(10);
    std::vector<float> gains;
    for (const Played& p : s.played) {
        EXPECT_EQ(p.clip, "tile");
        // 0.35 separates the landing's 0.5 and 0.4 from the step gains, which go no higher than
        // 0.3.
        if (p.gain > 0.35f) gains.push_back(p.gain);
    }
    EXPECT_EQ(gains, (std::vector<float>{0.5f, 0.4f})) << "the landing";
    // Sounds from this index on belong to the walk below, so the landing is left out of its count
    // and gain checks.
    const size_t landed = s.played.size();

    s.hold(dusk::KeyCode::W);  // walking at exactly the walking speed steps too
    s.run(100);
    EXPECT_GE(s.played.size() - landed, 4u);
    for (size_t i = landed; i < s.played.size(); ++i) EXPECT_FLOAT_EQ(s.played[i].gain, 0.2f);
}

}  // namespace
}  // namespace player_test
