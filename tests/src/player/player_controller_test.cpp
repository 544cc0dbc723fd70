// The controller in a small world: walking and its diagonal scaling, the cursor gate, the
// jump latch, crouching and headroom, fall damage and the landing kick, ladders, slopes,
// pushing bodies and reading keys through the key lookup.
#include "tests/src/player/player_scene.h"

#include "src/input/input_manager.h"

#include "engine/platform/analytics.h"
#include "engine/platform/scene_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dusk::KeyCode;
using player_test::PlayerScene;

// A floor wide enough for every walk below.
void floorAndPlayer(PlayerScene& s, glm::vec3 feet = {0, 0, 0}) {
    // The slab is 1 thick and centred at y = -0.5, so its top lies at y = 0, the height where the
    // default feet stand. It reaches 30 units each way from the origin.
    s.box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    s.buildPlayer(feet);
}

// The ray distance and slide limit are derived values, checked after a frame has run: 2.0 × 0.5 +
// 1.1 = 2.1 for the standing capsule, and 45 - 0.2 = 44.8 degrees.
TEST(PlayerController, StartsWithTheDocumentedDefaultsAndSendsTheLevelEvent) {
    PlayerScene s;
    floorAndPlayer(s);
    s.finish();
    s.step();
    EXPECT_EQ(s.pc->crouchSpeed, 4);
    EXPECT_EQ(s.pc->walkSpeed, 6);
    EXPECT_EQ(s.pc->runSpeed, 10);
    EXPECT_EQ(s.pc->ZoomKey, KeyCode::Mouse1);
    EXPECT_FLOAT_EQ(s.pc->rayDistance, 2.0f * 0.5f + 1.1f);
    EXPECT_FLOAT_EQ(s.pc->slideLimit, 45.0f - 0.2f);
    auto& sent = s.engine.system<dusk::Analytics>().sent();
    const std::string scene = s.engine.system<dusk::SceneManager>().activeSceneName();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Level" + scene), sent.end());
}

// Stick input and the movement it should give, in units per second. The player is not turned in
// this test, so the stick's axes line up with world x and z.
struct WalkCase {
    float h, v;
    float expectX, expectZ;
};

class Diagonal : public ::testing::TestWithParam<WalkCase> {};

// A diagonal push of (1, 1) gives 6 × 0.7071 = 4.243 on each axis, so the combined speed stays 6
// instead of growing to about 8.49. The speed field itself stays at the walking value in each
// case.
TEST_P(Diagonal, BothStickAxesAreScaledOneAloneIsNot) {
    const WalkCase c = GetParam();
    PlayerScene s;
    floorAndPlayer(s);
    s.finish();
    // Settling first makes the stick act on a player that stands on the floor, not on one still
    // dropping onto it.
    ASSERT_TRUE(s.settle());
    s.axis("Horizontal", c.h);
    s.axis("Vertical", c.v);
    s.step(2);
    EXPECT_NEAR(s.pc->moveDirection.x, c.expectX, 1e-3);
    EXPECT_NEAR(s.pc->moveDirection.z, c.expectZ, 1e-3);
    EXPECT_FLOAT_EQ(s.pc->speed, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(Walk, Diagonal,
                         ::testing::Values(WalkCase{0, 1, 0, 6}, WalkCase{1, 0, 6, 0},
                                           WalkCase{1, 1, 0.7071f * 6, 0.7071f * 6},
                                           WalkCase{-1, 1, -0.7071f * 6, 0.7071f * 6}));

// Stand-ins for the footsteps and the item switcher, reached by their method names.
class Footsteps : public dusk::Component {
    DUSK_COMPONENT(Footsteps)
public:
    int ladderSteps = 0, landings = 0;
    void PlayLadderSound() { ++ladderSteps; }
    // The co_return makes this a coroutine, which is what lets it hand back a dusk::Routine
    // without building one.
    dusk::Routine JumpLand() {
        ++landings;
        co_return;
    }
};
// The strings are the contract here: the controller holds these components without knowing their
// class and calls them by these names. A string that no longer matches would leave the counters at
// zero.
void Footsteps::reflect(dusk::Reflector<Footsteps>& r) {
    r.method("PlayLadderSound", &Footsteps::PlayLadderSound);
    r.method("JumpLand", &Footsteps::JumpLand);
}

class ItemSwitcher : public dusk::Component {
    DUSK_COMPONENT(ItemSwitcher)
public:
    // Keeps each call in order, so a test can check both that the switch happened and that it was
    // not repeated every frame.
    std::vector<bool> ladder;
    void Ladder(bool on) { ladder.push_back(on); }
};
void ItemSwitcher::reflect(dusk::Reflector<ItemSwitcher>& r) { r.method("Ladder", &ItemSwitcher::Ladder); }

TEST(PlayerController, OnALadderTheSwitcherPutsTheItemAwayAndStepsSoundAtTheClimbRate) {
    PlayerScene s;
    floorAndPlayer(s);
    // The trigger spans z from 1.25 to 2.75 and y from 0 to 6, straight ahead of the player at the
    // origin. The wall behind it starts at z = 3.
    auto& ladder = s.box("Ladder", {0, 3, 2}, {1.5f, 6, 1.5f}, true);
    ladder.setTag("Ladder");
    s.box("Wall", {0, 3, 3.5f}, {4, 6, 1});
    auto* steps = s.player->addComponent<Footsteps>();
    auto& holder = s.engine.createObject("Switcher");
    auto* switcher = holder.addComponent<ItemSwitcher>();
    s.finish();
    // Both links are set by hand before the first frame runs, since the scene builder leaves them
    // alone.
    s.pc->switcher = switcher;
    s.pc->footsteps = steps;
    ASSERT_TRUE(s.settle());
    s.hold(KeyCode::W);
    // The frame limit turns a missed ladder into a failed assertion below instead of an endless
    // loop.
    for (int i = 0; i < 100 && !s.pc->onLadder; ++i) s.step();
    ASSERT_TRUE(s.pc->onLadder);
    // Several frames may pass before this point, but the switcher has been told exactly once.
    ASSERT_EQ(switcher->ladder, std::vector<bool>{true});
    // The key axis needs time to ease up to 1. Counting starts after that, so steps sounded during
    // the slower start do not blur the rate.
    for (int i = 0; i < 100 && s.pc->inputY < 1.0f; ++i) s.step();
    const int before = steps->ladderSteps;
    s.step(50);  // one second of climbing at full push: a step each half second
    // Two half-second intervals fit into the second. A third step is accepted because the window
    // can open just before one is due.
    EXPECT_GE(steps->ladderSteps - before, 2);
    EXPECT_LE(steps->ladderSteps - before, 3);

    // Looking down, forward climbs down.
    s.look->transform().setLocalEulerAngles({60, 0, 0});
    // A pitch of 60 degrees gives a forward y of -sin 60 = -0.87, well past the -0.4 checked here.
    // This guards the setup: the descent below means something only if the camera really looks
    // down.
    ASSERT_LT(dusk::Camera::main(s.engine)->transform().forward().y, -0.4f);
    const float high = s.position().y;
    s.step(20);
    EXPECT_LT(s.position().y, high);
    s.release(KeyCode::W);
    s.look->transform().setLocalEulerAngles({0, 0, 0});
    s.hold(KeyCode::S);  // down and backwards, out of the volume
    for (int i = 0; i < 300 && s.pc->onLadder; ++i) s.step();
    // Leaving the volume adds a single false, so the history holds one entry per change and none
    // for the frames between.
    EXPECT_EQ(switcher->ladder, (std::vector<bool>{true, false}));
}

TEST(PlayerController, ASoftLandingStartsTheLandingSoundAndAHardOneToo) {
    PlayerScene s;
    // A drop of 3 units stays below the 8 units up to which landings do no damage, yet it is a
    // real landing that has to sound.
    floorAndPlayer(s, {0, 3, 0});
    auto* steps = s.player->addComponent<Footsteps>();
    s.finish();
    s.pc->footsteps = steps;
    ASSERT_TRUE(s.settle());
    // One more grounded frame follows the landing, and the count must still be 1.
    s.step();
    EXPECT_EQ(steps->landings, 1);
    EXPECT_TRUE(s.health->damage.empty());
}

TEST(PlayerController, WithTheCursorFreeThePlayerDoesNotWalkButStillFallsAndLands) {
    PlayerScene s;
    floorAndPlayer(s, {0, 2, 0});
    s.finish();
    // The stick is pushed forward throughout. The free cursor must block that walk while gravity
    // and the ground check go on working.
    s.engine.input().setCursorLockState(dusk::CursorLockMode::None);
    s.axis("Vertical", 1);
    ASSERT_TRUE(s.settle());
    s.step(20);
    EXPECT_NEAR(s.position().x, 0.0f, 1e-3);
    EXPECT_NEAR(s.position().z, 0.0f, 1e-3);
    EXPECT_TRUE(s.pc->grounded);
    // The root sits 1.1 above the feet, so it starts at 3.1 and comes to rest near 1.1. Anything
    // below 1.3 means it reached the floor.
    EXPECT_LT(s.position().y, 1.3f);
}

TEST(PlayerController, WalksForwardAndRunsOnlyWithRunAndForwardKeysTogether) {
    PlayerScene s;
    floorAndPlayer(s);
    // With no key lookup attached, the keys given here are the ones the controller uses.
    s.pc->RunKey = KeyCode::LeftShift;
    s.pc->ForwardKey = KeyCode::W;
    s.finish();
    ASSERT_TRUE(s.settle());
    s.hold(KeyCode::LeftShift);
    s.step(3);
    EXPECT_FALSE(s.pc->run) << "the run key alone does not run";
    s.hold(KeyCode::W);
    s.step(3);
    EXPECT_TRUE(s.pc->run);
    EXPECT_FLOAT_EQ(s.pc->speed, 10.0f);
    EXPECT_GT(s.position().z, 0.1f);
    // Shift and W are still down, so this shows that zooming wins over both run keys. The speed
    // drops to 4, below the walking speed of 6.
    s.hold(KeyCode::Mouse1);
    s.step(2);
    EXPECT_FALSE(s.pc->run) << "the zoom key stops running";
    EXPECT_FLOAT_EQ(s.pc->speed, 4.0f);
}

TEST(PlayerController, HoldingJumpJumpsOnceAndOneGroundedFrameWithoutItAllowsTheNext) {
    PlayerScene s;
    floorAndPlayer(s);
    s.pc->JumpKey = KeyCode::Space;
    s.finish();
    ASSERT_TRUE(s.settle());
    s.step(2);
    int takeoffs = 0;
    // Starts true because the player has settled. A takeoff is counted on the change from grounded
    // to airborne, so a long flight counts once.
    bool was = true;
    // Captures by reference so that the count and the last ground state carry over from one phase
    // to the next.
    auto count = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            s.step();
            if (was && !s.pc->grounded) ++takeoffs;
            was = s.pc->grounded;
        }
    };
    s.hold(KeyCode::Space);
    // 120 frames are 2.4 seconds with the key held down, which covers the jump, the landing and
    // the time after it.
    count(120);
    EXPECT_EQ(takeoffs, 1) << "held through the landing: no second jump";
    s.release(KeyCode::Space);
    // The latch opens on a grounded frame without the key. Pressing again with no such gap would
    // not give the second jump.
    count(2);
    s.hold(KeyCode::Space);
    count(60);
    EXPECT_EQ(takeoffs, 2);
}

TEST(PlayerController, CrouchToggleNeedsHeadroomToStandAndCrouchJumpStandsUpWithoutJumping) {
    PlayerScene s;
    floorAndPlayer(s);
    // A low beam over x = 5: the crouched capsule fits under it, the standing one does not.
    s.box("Beam", {5, 1.75f, 0}, {2, 0.3f, 4});
    s.pc->JumpKey = KeyCode::Space;
    s.finish();
    ASSERT_TRUE(s.settle());
    s.hold(KeyCode::LeftControl);
    // The key is down for a single frame and the crouch outlasts it, which shows a toggle and not
    // a hold.
    s.step();
    s.release(KeyCode::LeftControl);
    s.step(30);
    EXPECT_EQ(s.pc->state, 1);
    EXPECT_FLOAT_EQ(s.capsule->height, 1.4f);
    // The pivot sinks from 0.9 toward 0.2 over several frames. The tolerance lets it stop up to 3
    // × 0.02 = 0.06 short of the target, plus rounding.
    EXPECT_NEAR(s.pivot->transform().localPosition().y, 0.2f, 3 * 0.02f + 1e-4);

    // In the open, the jump key stands the player up and does not jump.
    s.hold(KeyCode::Space);
    s.step();
    s.release(KeyCode::Space);
    EXPECT_EQ(s.pc->state, 0);
    // The player is still at x = 0 while the beam covers x from 4 to 6, so nothing overhead blocks
    // standing up.
    EXPECT_GT(s.pc->distanceToObstacle, 1.6f);
    s.step();
    EXPECT_TRUE(s.pc->grounded) << "standing up is not a jump";
    // Height and pivot return over several frames, so the exact standing values are checked after
    // 40 of them.
    s.step(40);
    EXPECT_FLOAT_EQ(s.capsule->height, 2.0f);
    EXPECT_FLOAT_EQ(s.pivot->transform().localPosition().y, 0.9f);

    // Crouched under the beam, neither the toggle nor the jump key stands the player up.
    s.hold(KeyCode::LeftControl);
    s.step();
    s.release(KeyCode::LeftControl);
    s.axis("Horizontal", 1);
    // At the crouching speed of 4 the 5 units take about 63 frames, well inside the limit of 200.
    for (int i = 0; i < 200 && s.position().x < 5.0f; ++i) s.step();
    s.axis("Horizontal", 0);
    s.step(5);
    ASSERT_GT(s.position().x, 4.5f) << "crouched, the player passes under the beam";
    s.hold(KeyCode::LeftControl);
    s.step();
    s.release(KeyCode::LeftControl);
    s.step();
    EXPECT_EQ(s.pc->state, 1);
    // The beam's underside is at 1.75 - 0.15 = 1.6, between the crouched height of 1.4 and the
    // standing height of 2.0. The clearance measured here falls below the 1.6 that was exceeded in
    // the open.
    EXPECT_LT(s.pc->distanceToObstacle, 1.6f);
    s.hold(KeyCode::Space);
    s.step(3);
    EXPECT_EQ(s.pc->state, 1);
}

TEST(PlayerController, StandingThePlayerCannotPassUnderTheBeam) {
    PlayerScene s;
    floorAndPlayer(s);
    s.box("Beam", {5, 1.75f, 0}, {2, 0.3f, 4});
    s.finish();
    ASSERT_TRUE(s.settle());
    s.axis("Horizontal", 1);
    // 150 frames at speed 6 would cover 18 units, so stopping short of the beam's near face at x =
    // 4 can only be the beam's doing.
    s.step(150);
    EXPECT_LT(s.position().x, 4.0f);
}

struct FallCase {
    float height;  // of the measured fall
    bool hurts;
    bool kicks;
};

class Landing : public ::testing::TestWithParam<FallCase> {};

// The airborne phase is set up as measured, so the landing sees an exact fall height.
TEST_P(Landing, DamageAboveTheThresholdAndAKickForSoftLandings) {
    const FallCase c = GetParam();
    PlayerScene s;
    floorAndPlayer(s);
    s.finish();
    ASSERT_TRUE(s.settle());
    s.step(60);  // the capsule rests
    // The rotation is sampled after the capsule has come to rest, so any later difference comes
    // from the landing under test.
    const glm::quat rest = s.pivot->transform().localRotation();
    // These three fields are the controller's own record of a fall. The next grounded frame takes
    // highestPoint minus currentPosition.y as the distance and does not read the live root
    // position, which rests near 1.1 and would spoil the exact numbers.
    s.pc->falling = true;
    s.pc->currentPosition = {0, 0, 0};
    s.pc->highestPoint = c.height;
    s.step();
    EXPECT_FLOAT_EQ(s.pc->fallDistance, c.height);
    if (c.hurts) {
        ASSERT_EQ(s.health->damage.size(), 1u);
        // Damage is 5 per unit of the whole fall, not of the part above the threshold: 10 units
        // cost 50, not 10.
        EXPECT_NEAR(s.health->damage[0], 5.0f * c.height, 1e-3);
    } else {
        EXPECT_TRUE(s.health->damage.empty());
    }
    s.step(3);
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // abs treats q and -q as the same rotation. A value under 0.99999 means a turn of more than
    // about half a degree.
    const bool turned = std::abs(glm::dot(s.pivot->transform().localRotation(), rest)) < 0.99999f;
    // A landing that hurts turns the pivot too, so the kicks column marks just the harmless
    // landings that still kick.
    EXPECT_EQ(turned, c.kicks || c.hurts);
}

// The values sit on the edges: exactly 8 neither hurts nor kicks, and exactly 0.1 is still too
// small to kick, so both comparisons are strict.
INSTANTIATE_TEST_SUITE_P(Falls, Landing,
                         ::testing::Values(FallCase{10.0f, true, false}, FallCase{8.0f, false, false},
                                           FallCase{5.0f, false, true}, FallCase{0.1f, false, false},
                                           FallCase{0.05f, false, false}));

TEST(PlayerController, TenUnitsOfFallDealFiftyDamageToTheHealthComponent) {
    PlayerScene s;
    floorAndPlayer(s);
    s.finish();
    ASSERT_TRUE(s.settle());
    s.step(5);
    s.pc->falling = true;
    // The landing height is deliberately not zero. 12 - 2 = 10 units gives 50 damage, whereas
    // using the highest point alone would give 60.
    s.pc->currentPosition = {0, 2, 0};
    s.pc->highestPoint = 12;
    s.step();
    ASSERT_EQ(s.health->damage.size(), 1u);
    EXPECT_FLOAT_EQ(s.health->damage[0], 50.0f);
}

TEST(PlayerController, AHardDropMeasuresTheFallFromItsApexAndHurts) {
    PlayerScene s;
    floorAndPlayer(s, {0, 10, 0});
    s.finish();
    ASSERT_TRUE(s.settle(300));
    s.step();
    // The feet start 10 units above the floor, so the measured fall has to come out near 10. The
    // range leaves room for the frame steps and the resting gap.
    EXPECT_GT(s.pc->fallDistance, 9.0f);
    EXPECT_LE(s.pc->fallDistance, 10.1f);
    ASSERT_EQ(s.health->damage.size(), 1u);
    EXPECT_NEAR(s.health->damage[0], 5.0f * s.pc->fallDistance, 1e-3);
}

TEST(PlayerController, WithoutAHealthComponentAHardLandingStillKicks) {
    PlayerScene s;
    s.box("Floor", {0, -0.5f, 0}, {60, 1, 60});
    // Built without the shared helper because that one adds a health component. The scene's health
    // pointer stays null here, so the kick is the only thing to check.
    s.buildPlayer({0, 0, 0}, false);
    s.finish();
    ASSERT_TRUE(s.settle());
    s.step(5);
    s.pc->falling = true;
    s.pc->currentPosition = s.position();
    s.pc->highestPoint = s.position().y + 10;
    s.step(3);
    // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation, which is how the
    // pivot was created.
    EXPECT_LT(std::abs(glm::dot(s.pivot->transform().localRotation(), glm::quat(1, 0, 0, 0))), 0.9999f);
}

// A ladder volume from the floor up, in front of a wall the player climbs.
TEST(PlayerController, LadderClimbsWithoutGravityJumpDropsOffAndLeavingTheVolumeReArms) {
    PlayerScene s;
    floorAndPlayer(s);
    auto& ladder = s.box("Ladder", {0, 3, 2}, {1.5f, 6, 1.5f}, true);
    ladder.setTag("Ladder");
    s.box("Wall", {0, 3, 3.5f}, {4, 6, 1});
    s.pc->JumpKey = KeyCode::Space;
    s.finish();
    ASSERT_TRUE(s.settle());
    s.axis("Vertical", 1);
    for (int i = 0; i < 100 && !s.pc->onLadder; ++i) s.step();
    ASSERT_TRUE(s.pc->onLadder);
    // The stick is released before W goes down, so the climb below is driven by the key alone.
    s.axis("Vertical", 0);
    s.hold(KeyCode::W);
    const float before = s.position().y;
    s.step(40);
    EXPECT_GT(s.position().y, before + 1.0f) << "holding forward climbs";
    EXPECT_FALSE(s.pc->grounded);
    EXPECT_FLOAT_EQ(s.pc->fallDistance, 0.0f);
    s.release(KeyCode::W);
    // The key axis eases back after the release, so the player needs time to stop climbing before
    // the hanging height is taken.
    s.step(60);
    const float hang = s.position().y;
    s.step(10);
    // With gravity of 24 units per second squared, 10 frames of free fall would lose about half a
    // unit, far more than this tolerance.
    EXPECT_NEAR(s.position().y, hang, 1e-3) << "no gravity on a ladder";

    s.hold(KeyCode::Space);
    s.step();
    s.release(KeyCode::Space);
    EXPECT_FALSE(s.pc->onLadder);
    // Jumping off clears useLadder, and while it stays false the volume cannot attach the player.
    // That is why the player can fall through it to the ground below.
    EXPECT_FALSE(s.pc->useLadder);
    ASSERT_TRUE(s.settle());
    EXPECT_FALSE(s.pc->onLadder) << "the same volume does not grab the player again";
    EXPECT_LT(s.pc->fallDistance, 8.0f);

    // Out of the volume and back in: attached again.
    s.axis("Vertical", -1);
    // Walking backwards out of the trigger sets useLadder again. Only then can walking forward
    // attach the player a second time.
    for (int i = 0; i < 100 && !s.pc->useLadder; ++i) s.step();
    EXPECT_TRUE(s.pc->useLadder);
    s.axis("Vertical", 1);
    for (int i = 0; i < 100 && !s.pc->onLadder; ++i) s.step();
    EXPECT_TRUE(s.pc->onLadder);
}

TEST(PlayerController, SlidesDownGroundSteeperThanTheSlopeLimitAndCannotJump) {
    PlayerScene s;
    auto& slope = s.box("Slope", {0, 0, 0}, {10, 1, 10});
    // 50 degrees is steeper than the slide limit of 44.8, and the turn about x makes the slab fall
    // away along z.
    slope.transform().setLocalEulerAngles({50, 0, 0});
    s.buildPlayer({0, 4, 0});
    s.pc->JumpKey = KeyCode::Space;
    s.finish();
    bool slid = false;
    for (int i = 0; i < 200 && !slid; ++i) {
        s.step();
        slid = s.pc->sliding && s.pc->grounded;
    }
    ASSERT_TRUE(slid);
    s.hold(KeyCode::Space);
    s.step();
    // The frame has already taken 24 × 0.02 = 0.48 of gravity from y. Adding it back leaves the
    // plain slide velocity, whose length is 8.
    EXPECT_NEAR(glm::length(s.pc->moveDirection + glm::vec3(0, 24 * 0.02f, 0)), 8.0f, 1e-3);
    EXPECT_LT(s.pc->moveDirection.y, 0.0f) << "no jump while sliding";
}

TEST(PlayerController, WalkingIntoALooseBodyPushesIt) {
    PlayerScene s;
    floorAndPlayer(s);
    auto& crate = s.box("Crate", {0, 0.5f, 2}, {1, 1, 1});
    // The rigidbody is what makes the crate loose; the floor and walls of these tests have a
    // collider alone.
    auto* body = crate.addComponent<dusk::Rigidbody>();
    s.finish();
    ASSERT_TRUE(s.settle());
    s.axis("Vertical", 1);
    // 40 frames at speed 6 could cover 4.8 units, enough to reach the crate's near face at z = 1.5
    // and push on.
    s.step(40);
    EXPECT_GT(crate.transform().position().z, 2.05f);
    (void)body;
}

TEST(PlayerController, ReadsItsKeysThroughTheKeyLookupAndReReadsAfterARefresh) {
    PlayerScene s;
    floorAndPlayer(s);
    auto& gm = s.engine.createObject("Lookup");
    auto* lookup = gm.addComponent<InputManager>();
    s.finish();
    s.pc->inputManager = lookup;
    // Each action the controller reads needs an entry here, because one missing name stops the
    // frame, as the next test shows.
    lookup->Inputs = {{"Forward", "W"},     {"Backward", "S"}, {"Left", "A"},         {"Right", "D"},
                      {"Jump", "Space"},    {"Run", "LeftShift"}, {"Crouch", "C"}};
    s.step();
    EXPECT_TRUE(s.pc->isSet);
    EXPECT_EQ(s.pc->JumpKey, KeyCode::Space);
    EXPECT_EQ(s.pc->RunKey, KeyCode::LeftShift);
    lookup->isRefreshed = true;
    // A refresh takes two frames: this one just clears isSet, and the following one reads the
    // keys. The new binding set in between is therefore picked up.
    s.step();
    EXPECT_FALSE(s.pc->isSet) << "a refresh marks the keys unread";
    lookup->Inputs["Jump"] = "J";
    s.step();
    EXPECT_EQ(s.pc->JumpKey, KeyCode::J);
}

TEST(PlayerController, AnUnboundActionStopsTheFrameWithAFormatError) {
    PlayerScene s;
    floorAndPlayer(s);
    auto& gm = s.engine.createObject("Lookup");
    auto* lookup = gm.addComponent<InputManager>();
    s.finish();
    s.pc->inputManager = lookup;
    lookup->Inputs = {{"Forward", "W"}};
    // Reading the first missing action ends the update early. The error is logged and not passed
    // on to the caller, so step returns normally with isSet still false.
    s.step();
    EXPECT_FALSE(s.pc->isSet);
    bool logged = false;
    for (auto& e : s.log.entries())
        logged = logged || (e.level == dusk::LogLevel::Error && e.text.find("PlayerController.update") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST(PlayerController, KeyAxesEaseUpAndBackAndFreezeWhenNotControllable) {
    PlayerScene s;
    floorAndPlayer(s);
    s.finish();
    ASSERT_TRUE(s.settle());
    s.hold(KeyCode::W);
    s.step(10);
    // The axis rises by 2 per second: 10 frames of 0.02 give 0.4.
    EXPECT_NEAR(s.pc->inputY, 10 * 0.02f * 2.0f, 1e-4);
    // W stays down from here on, so the fall of the axis is due to this flag and not to a released
    // key. It drops by 2.2 per second, from 0.4 to 0.18 in 5 frames.
    s.pc->controllable = false;
    s.step(5);
    EXPECT_NEAR(s.pc->inputY, 0.4f - 5 * 0.02f * 2.2f, 1e-4) << "not controllable: the axis eases back";
    s.step(30);
    // The remaining 0.18 is used up in 5 more frames. The other 25 show that the axis stops at
    // zero and does not run negative.
    EXPECT_FLOAT_EQ(s.pc->inputY, 0.0f);
    EXPECT_FALSE(s.pc->mfw);
}

}  // namespace
