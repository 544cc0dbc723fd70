// The firearm in the hand: fire modes and the switch, rounds and reloads against the
// inventory, marks and damage by surface, the kick, aiming and the scope.
#include "tests/src/weapons/weapon_scene.h"

#include "engine/platform/screen.h"
#include "engine/render/gui_draw.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace weapon_test {
namespace {

using K = dusk::KeyCode;
using Mode = WeaponController::fireMode;

// Follows one full round of the weapon's state: during the draw the model shows with draw set and
// selected clear, then the two flags swap. Putting it away clears selected within a frame, while
// the model stays until the 0.3 s Hide clip is over; the 20 frames give it 0.4 s.
TEST(WeaponDraw, SelectDrawsThenReadiesAndDeselectPutsTheModelAway) {
    WeaponScene w;
    w.s.fill({{ids::Gun, 1}});
    w.s.switcher->selectItem(1);
    w.step();
    EXPECT_TRUE(w.model->activeSelf());
    EXPECT_TRUE(w.gun->draw);
    EXPECT_FALSE(w.gun->selected);
    EXPECT_FALSE(w.fireButton->activeSelf());
    w.step(25);  // the 0.4 s draw
    EXPECT_TRUE(w.gun->selected);
    EXPECT_FALSE(w.gun->draw);

    w.s.switcher->DeselectItems();
    w.step();
    EXPECT_FALSE(w.gun->selected);
    EXPECT_TRUE(w.model->activeSelf()) << "the hide clip plays first";
    w.step(20);
    EXPECT_FALSE(w.model->activeSelf());
}

// The on-screen fire and reload buttons come with the weapon in hand on a touch screen, and
// never on a desktop.
TEST(WeaponDraw, TheFireAndReloadButtonsShowOnlyOnATouchScreenWhileItIsInHand) {
    // Each pass builds a new scene and reports the screen type before the draw, so the buttons'
    // first appearance already depends on it.
    for (const bool touch : {true, false}) {
        WeaponScene w;
        w.s.engine.system<dusk::Screen>().reportTouchScreen(touch);
        w.drawGun(5, 0);
        w.step();
        EXPECT_EQ(w.fireButton->activeSelf(), touch) << touch;
        EXPECT_EQ(w.reloadButton->activeSelf(), touch) << touch;
        w.s.switcher->DeselectItems();
        w.step();
        EXPECT_FALSE(w.fireButton->activeSelf());
        EXPECT_FALSE(w.reloadButton->activeSelf());
    }
}

// Another item asked for while the firearm is still coming out: the firearm finishes its draw,
// puts itself away, and the item asked for comes out; nothing is left waiting.
TEST(WeaponDraw, PutAwayWhileComingOutItHidesOnceDrawnAndTheNextItemComes) {
    WeaponScene w;
    w.s.fill({{ids::Gun, 1}});
    w.s.switcher->selectItem(1);
    // Five frames are 0.1 s, well inside the 0.4 s draw.
    w.step(5);
    ASSERT_TRUE(w.gun->draw);
    w.s.switcher->selectItem(0);
    // 60 frames are 1.2 s, enough for the 0.3 s left of the draw, the 0.3 s Hide clip and the next
    // item's selection.
    w.step(60);
    EXPECT_FALSE(w.model->activeSelf());
    EXPECT_FALSE(w.gun->selected);
    auto* other = w.s.switcher->ItemList[0]->getComponent<ids::HeldItemStandIn>();
    ASSERT_NE(other, nullptr);
    ASSERT_FALSE(other->got.empty());
    EXPECT_EQ(other->got.back(), "Select");
    EXPECT_EQ(w.s.switcher->currentItem, 0);
    // A request still pending would show here, even with the right item already out.
    EXPECT_FALSE(w.s.switcher->switchItem);
}

// "NO GUN" is the firearm's word for being out of hand while its model shows: it comes
// during the draw, and never once the weapon is ready.
TEST(WeaponDraw, NoGunIsSaidOnlyWhileTheDrawRuns) {
    WeaponScene w;
    w.s.fill({{ids::Gun, 1}});
    w.s.switcher->selectItem(1);
    w.step(25);
    ASSERT_TRUE(w.gun->selected);
    // The count is taken once the weapon is ready and compared again a second later, so a single
    // late message fails the test.
    const size_t duringTheDraw = w.s.log.count("NO GUN");
    EXPECT_GT(duringTheDraw, 0u);
    w.step(50);
    EXPECT_EQ(w.s.log.count("NO GUN"), duringTheDraw);
}

TEST(WeaponModes, SwitchKeyTogglesBetweenTheTwoModesUnlessTheSecondIsNone) {
    struct Case {
        Mode second;
        Mode afterOne, afterTwo;
        float rateAfterOne;
    };
    // With Burst as second mode the rate moves to 0.3 along with the mode. With None, two presses
    // leave Semi and its 0.1 rate as they were.
    for (const Case& c : {Case{Mode::Burst, Mode::Burst, Mode::Semi, 0.3f}, Case{Mode::None, Mode::Semi, Mode::Semi, 0.1f}}) {
        WeaponScene w;
        w.gun->secondMode = c.second;
        w.gun->fireRateSecondMode = 0.3f;
        w.drawGun(10, 0);
        w.press(K::M);
        if (c.second != Mode::None) {
            EXPECT_FALSE(w.gun->selected) << "switching takes the weapon out of use";
        }
        // 35 frames of 0.02 s outlast the 0.5 s SwitchAnim clip, after which the weapon must be
        // selected again.
        w.step(35);  // 0.6 s
        EXPECT_EQ(w.gun->currentMode, c.afterOne);
        EXPECT_FLOAT_EQ(w.gun->fireRate, c.rateAfterOne);
        EXPECT_TRUE(w.gun->selected);
        w.press(K::M);
        w.step(35);
        EXPECT_EQ(w.gun->currentMode, c.afterTwo);
    }
}

TEST(WeaponShots, SemiHeldFiresOneShotPerFireRateAndMarksTheWood) {
    WeaponScene w;
    w.useMode(Mode::Semi, 0.1f);
    w.drawGun(10, 0);
    w.hold(K::Mouse0);
    w.step(25);  // half a second of trigger
    w.release(K::Mouse0);
    w.step();
    const int fired = 10 - w.gun->bulletsRemaining;
    // 0.5 s at one shot per 0.1 s is about 5. The range allows one either way for where the frames
    // fall against the fire rate.
    EXPECT_GE(fired, 4);
    EXPECT_LE(fired, 6);
    EXPECT_EQ(w.copiesOf(w.woodMark), fired);
    ASSERT_EQ(w.target->children().size(), static_cast<size_t>(fired)) << "marks stick to what they hit";
    const glm::vec3 at = w.target->children()[0]->transform().position();
    // The target's centre is at z = 5 and its box is 0.5 deep, so the near face is at 4.75. The
    // mark sits 0.02 nearer the camera, at 4.73.
    EXPECT_NEAR(at.z, 4.75f - 0.02f, 1e-3f) << "on the target's face, a little in front of it";
    EXPECT_TRUE(w.hurt->hits.empty()) << "wood takes no damage";
}

// The tag is on the target but the damage counter is on its parent, so a recorded hit proves the
// damage travels up the hierarchy. Plaster has no entry in the scene's mark table and so gets the
// first one, the wood splinters.
TEST(WeaponShots, FleshTakesTheDamageUpwardsAndBleedsOtherTagsGetTheFirstMark) {
    struct Case {
        std::string tag;
        int hits, blood, splinters;
    };
    for (const Case& c : {Case{"Flesh", 1, 1, 0}, Case{"Wood", 0, 0, 1}, Case{"Plaster", 0, 0, 1}}) {
        WeaponScene w(c.tag);
        w.gun->damage = 35;
        w.drawGun(5, 0);
        w.press(K::Mouse0);
        EXPECT_EQ(w.gun->bulletsRemaining, 4) << c.tag;
        EXPECT_EQ(static_cast<int>(w.hurt->hits.size()), c.hits) << c.tag;
        // The list is empty for tags that take no damage, so its first element may be read only
        // when a hit is expected.
        if (c.hits) {
            EXPECT_EQ(w.hurt->hits[0], 35);
        }
        EXPECT_EQ(w.copiesOf(w.blood), c.blood) << c.tag;
        EXPECT_EQ(w.copiesOf(w.woodMark), c.splinters) << c.tag;
    }
}

// The left button is what Semi, Burst and Shotgun answer; Auto answers the "Fire" binding only,
// so an Auto weapon bound elsewhere ignores the button.
TEST(WeaponShots, AutoFiresOnTheFireBindingAndNotOnTheButton) {
    struct Case {
        K held;
        bool fires;
    };
    for (const Case& c : {Case{K::Mouse0, false}, Case{K::LeftShift, true}}) {
        WeaponScene w;
        w.useMode(Mode::Auto, 0.1f);
        // Moves the binding away from the left button, so that the two passes can tell the button
        // and the binding apart.
        w.gun->FireKey = K::LeftShift;  // the scene's key lookup is empty: the key stays as set
        w.drawGun(10, 0);
        w.hold(c.held);
        w.step(25);
        w.release(c.held);
        w.step();
        const int fired = 10 - w.gun->bulletsRemaining;
        if (c.fires) {
            EXPECT_GE(fired, 4);
            EXPECT_LE(fired, 6);
        } else {
            EXPECT_EQ(fired, 0);
        }
    }
}

// One press takes the magazine from 3 to 2 while the wall gets seven marks. The 1 s fire rate
// leaves no room for a second shot.
TEST(WeaponShots, ShotgunSpendsOneRoundOnAllItsPellets) {
    WeaponScene w;
    w.useMode(Mode::Shotgun, 1.0f);
    w.gun->pelletsPerShot = 7;
    w.drawGun(3, 0);
    w.press(K::Mouse0);
    EXPECT_EQ(w.gun->bulletsRemaining, 2);
    EXPECT_EQ(w.copiesOf(w.woodMark), 7);
    // The fire clip lasts 0.3 s, so its voice is still sounding when it is counted one frame after
    // the shot.
    EXPECT_EQ(w.voicesOf("fire"), 1u) << "one bang for all pellets";
}

// A burst is three shots, each followed by a 0.1 s wait, about 0.3 s in all. With two rounds the
// third shot is missing but its wait still runs, so bursting is still set after 14 frames (0.28 s)
// and clear after 19 (0.38 s) in both cases.
TEST(WeaponShots, BurstFiresItsCountAndTakesItsFullTimeWhenRoundsRunOut) {
    struct Case {
        int rounds, shots;
    };
    for (const Case& c : {Case{10, 3}, Case{2, 2}}) {
        WeaponScene w;
        // The 2 s rate is far longer than the 0.4 s the trigger is held, so no second burst can
        // blur the count.
        w.useMode(Mode::Burst, 2.0f);  // one burst only
        w.gun->burstTime = 0.1f;
        w.drawGun(c.rounds, 0);
        w.hold(K::Mouse0);
        w.step();
        EXPECT_TRUE(w.gun->bursting);
        w.step(13);  // 0.26 s: the third wait is still running
        EXPECT_TRUE(w.gun->bursting) << c.rounds << " rounds";
        w.step(5);
        EXPECT_FALSE(w.gun->bursting);
        w.release(K::Mouse0);
        w.step();
        EXPECT_EQ(c.rounds - w.gun->bulletsRemaining, c.shots) << c.rounds << " rounds";
    }
}

TEST(WeaponShots, EmptyMagazineClicksAtEveryAttemptAndNeverFires) {
    WeaponScene w;
    w.drawGun(0, 0);
    w.hold(K::Mouse0);
    w.step(3);
    EXPECT_EQ(w.gun->bulletsRemaining, 0);
    EXPECT_EQ(w.copiesOf(w.woodMark), 0);
    // One click for each of the three frames held. The empty clip lasts 0.1 s and the frames cover
    // 0.06 s, so all three voices still overlap when counted.
    EXPECT_EQ(w.voicesOf("empty"), 3u);
    EXPECT_EQ(w.voicesOf("fire"), 0u);
}

TEST(WeaponShots, AShotKicksTheViewAndFlashesForOneStepAndPushesLooseBodies) {
    WeaponScene w;
    auto* body = w.target->addComponent<dusk::Rigidbody>();
    // With gravity on, the body would fall while drawGun() waits 0.6 s and could be out of the
    // line of fire when the shot comes.
    body->useGravity = false;
    w.gun->kickUp = 2.0f;
    w.gun->kickSideways = 0.0f;
    w.drawGun(5, 0);
    w.press(K::Mouse0);
    // Kicking up by 2 degrees turns the pivot to -2 about x, which reads back as 358.
    EXPECT_NEAR(w.kick->transform().localEulerAngles().x, 358.0f, 1e-3f);
    EXPECT_TRUE(w.gun->muzzleShow);
    // The shot's own frame only raises muzzleShow. The renderer is checked one frame later, when
    // it must be on, and again after the next, when it must be off.
    w.step();
    EXPECT_TRUE(w.gun->muzzleFlash->enabled());
    w.step();
    EXPECT_FALSE(w.gun->muzzleFlash->enabled());
    EXPECT_GT(body->velocity().z, 0.0f) << "pushed along the shot";
}

// A reload moves the smaller of the free space and the spare rounds. 5 with 8 spare gives 13 and
// 0; 5 with 30 spare takes 15, giving 20 and 15. A full magazine or no spare rounds starts no
// reload at all, so the numbers stay put.
TEST(WeaponReload, FillsTheMagazineFromTheInventory) {
    struct Case {
        int left, spare;
        int magazine, spareAfter;
        bool clip;
    };
    for (const Case& c : {Case{5, 8, 13, 0, true}, Case{5, 30, 20, 15, true}, Case{20, 30, 20, 30, false},
                          Case{5, 0, 5, 0, false}}) {
        WeaponScene w;
        w.drawGun(c.left, c.spare);
        w.step();
        EXPECT_EQ(w.gun->bullets, c.spare);
        w.press(K::R);
        EXPECT_EQ(w.gun->reloading, c.clip) << c.left << "/" << c.spare;
        // Demands a blocked mode switch only in the cases that reload; with clip false the
        // expression is false whatever the flag says.
        EXPECT_FALSE(w.gun->canSwicthMode && c.clip);
        // 55 frames are 1.1 s, just past the end of the clip.
        w.step(55);  // the 1 s reload clip
        EXPECT_FALSE(w.gun->reloading);
        EXPECT_TRUE(w.gun->canSwicthMode);
        EXPECT_EQ(w.gun->bulletsRemaining, c.magazine) << c.left << "/" << c.spare;
        EXPECT_EQ(w.gun->bullets, c.spareAfter) << c.left << "/" << c.spare;
        EXPECT_EQ(std::max(w.s.inv->GetItemAmount(kRounds), 0), c.spareAfter) << "the inventory says -1 for none";
        EXPECT_EQ(w.s.inv->GetItemAmount(ids::Gun), c.magazine) << "the slot shows the rounds loaded";
    }
}

// The trigger is held for 0.2 s of the 1 s reload. A magazine still at 5 shows both that no round
// was fired and that the refill has not yet arrived.
TEST(WeaponReload, NoShotWhileReloading) {
    WeaponScene w;
    w.drawGun(5, 10);
    w.press(K::R);
    w.hold(K::Mouse0);
    w.step(10);
    EXPECT_EQ(w.gun->bulletsRemaining, 5);
}

// With both ids set, the slot follows the magazine from 5 to 4. If either id is -1, it keeps the
// single gun that drawGun() put there.
TEST(WeaponMirror, TheWeaponsInventoryAmountFollowsTheMagazineUnlessAnIdIsMinusOne) {
    struct Case {
        int weaponID, bulletsID;
        int amountAfterShot;
    };
    for (const Case& c : {Case{ids::Gun, kRounds, 4}, Case{-1, kRounds, 1}, Case{ids::Gun, -1, 1}}) {
        WeaponScene w;
        w.gun->weaponID = c.weaponID;
        w.gun->bulletsID = c.bulletsID;
        w.drawGun(5, 0);
        w.press(K::Mouse0);
        w.step();
        EXPECT_EQ(w.s.inv->GetItemAmount(ids::Gun), c.amountAfterShot) << c.weaponID << "," << c.bulletsID;
    }
}

// A level loaded with the weapon already out: no draw, ready at once, the lean held off.
TEST(WeaponDraw, RestoredByTheLoaderItIsReadyWithoutTheDraw) {
    WeaponScene w;
    w.s.fill({{ids::Gun, 1}});
    w.gun->bulletsRemaining = 3;
    // Reloading and the blocked switch are set beforehand as leftovers, to show that the loader's
    // call clears them. The checks come without a step between, so the state must be right as soon
    // as the call returns.
    w.gun->reloading = true;
    w.gun->canSwicthMode = false;
    w.gun->LoaderSetItemEnabled();
    EXPECT_TRUE(w.model->activeSelf());
    EXPECT_TRUE(w.gun->selected);
    EXPECT_FALSE(w.gun->draw);
    EXPECT_FALSE(w.gun->reloading);
    EXPECT_TRUE(w.gun->canSwicthMode);
    EXPECT_TRUE(w.model->getComponent<dusk::Animation>()->isPlaying("Idle"));
    w.press(K::Mouse0);
    EXPECT_EQ(w.gun->bulletsRemaining, 2) << "fires on the first press";
}

TEST(WeaponAim, AimingMovesTheModelInAimSpeedAndNarrowsTheView) {
    WeaponScene w;
    w.gun->aimSpeed = 0.2f;
    w.gun->zoomSpeed = 5.0f;
    w.drawGun(5, 0);
    EXPECT_FLOAT_EQ(w.gun->camFOV, 60.0f);
    w.hold(K::Mouse1);
    // Five frames are 0.1 s, half of aimSpeed, so the model must still be on its way. The next ten
    // bring it to 0.3 s, by which time it must have arrived.
    w.step(5);
    EXPECT_TRUE(w.gun->aiming);
    EXPECT_GT(glm::distance(w.model->transform().localPosition(), w.gun->aimPosition), 0.01f);
    w.step(10);
    EXPECT_LT(glm::distance(w.model->transform().localPosition(), w.gun->aimPosition), 1e-4f);
    // The view narrows more slowly than the model moves, so it gets 60 more frames and a tolerance
    // of one degree.
    w.step(60);
    EXPECT_NEAR(w.camera->fieldOfView, 40.0f, 1.0f);
    w.release(K::Mouse1);
    w.step(15);
    // This is the model's resting position as the scene sets it; the two must be changed together.
    EXPECT_LT(glm::distance(w.model->transform().localPosition(), glm::vec3(0.2f, -0.2f, 0.4f)), 1e-4f);
    w.step(100);
    EXPECT_NEAR(w.camera->fieldOfView, 60.0f, 1.0f);
}

// The scope replaces the model only once the 0.2 s aim is complete: not yet at 0.1 s, in place at
// 0.3 s. Letting go undoes it within one frame, but only the body's renderer comes back on,
// because the muzzle flash should show after a shot and not after a scope.
TEST(WeaponAim, SniperScopeHidesTheModelAndDrawsOverTheScreen) {
    WeaponScene w;
    w.gun->aimMode = WeaponController::Aim::Sniper;
    w.gun->aimSpeed = 0.2f;
    w.gun->scopeTexture = dusk::AssetRef<dusk::Texture>("scope", dusk::Texture::solid("scope", 2, 2, dusk::Color::white()));
    w.drawGun(5, 0);
    auto* body = w.model->getComponent<dusk::MeshRenderer>();
    w.hold(K::Mouse1);
    w.step(5);
    EXPECT_FALSE(w.gun->inScope) << "not before aimSpeed";
    EXPECT_TRUE(body->enabled());
    w.step(10);
    EXPECT_TRUE(w.gun->inScope);
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(w.gun->muzzleFlash->enabled());
    bool scopeDrawn = false;
    // The overlay is drawn as GUI commands rather than as a scene object, so the test looks for
    // its texture by name in the draw list.
    for (const auto& cmd : w.s.engine.system<dusk::GuiDrawList>().commands())
        if (cmd.texture && cmd.texture->name == "scope") scopeDrawn = true;
    EXPECT_TRUE(scopeDrawn);
    w.release(K::Mouse1);
    w.step();
    EXPECT_FALSE(w.gun->inScope);
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(w.gun->muzzleFlash->enabled()) << "the flash keeps its own timing";
}

TEST(WeaponInput, NothingWhileTheCursorIsFreeOrTheHandIsLoweredAtAWall) {
    for (int variant = 0; variant < 2; ++variant) {
        WeaponScene w;
        w.drawGun(5, 0);
        // Either obstacle is applied after the draw, when the weapon is ready and loaded, so the
        // obstacle alone accounts for the unspent rounds.
        if (variant == 0) w.s.engine.input().setCursorLockState(dusk::CursorLockMode::None);
        else w.gun->WallHit(true);
        w.press(K::Mouse0);
        w.step(3);
        EXPECT_EQ(w.gun->bulletsRemaining, 5) << variant;
    }
}

// The player's wider view: the aim narrows it by the same share, and letting go returns to it.
TEST(WeaponAim, TheAimKeepsItsShareOfTheChosenView) {
    WeaponScene w;
    w.gun->zoomSpeed = 5.0f;
    w.drawGun(5, 0);
    // Widening from 60 to 90 scales the aimed angle as well: 40 / 60 * 90 = 60. Letting go must
    // lead back to 90, not to the level's 60.
    w.view->SetFieldOfView(90.0f);
    EXPECT_FLOAT_EQ(w.gun->camFOV, 60.0f) << "the level's angle, not the widened one";
    w.hold(K::Mouse1);
    w.step(80);
    EXPECT_NEAR(w.camera->fieldOfView, 60.0f, 1.0f) << "40 of 60 is 60 of 90";
    w.release(K::Mouse1);
    w.step(150);
    EXPECT_NEAR(w.camera->fieldOfView, 90.0f, 1.0f);
}

}  // namespace
}  // namespace weapon_test
