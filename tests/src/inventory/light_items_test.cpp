// The light items in hand: the flashlight's battery and indicator, its reloads from the
// inventory, its draw and hide, the candle burning down and blown out, the lantern's latch,
// the keys read from the key lookup and the saved values.
#include "tests/src/inventory/light_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using dusk::KeyCode;
using light_test::LightScene;
namespace ids = inventory_test;

namespace {

// Runs until `done` holds (at most `limit` frames); the frames it took.
template <class Done>
int stepUntil(LightScene& l, Done done, int limit = 400) {
    // The condition is tested before the first frame, so 0 means it held already. Reaching the
    // limit ends the loop without a failure, so callers check the condition again when it matters.
    int n = 0;
    while (!done() && n < limit) {
        l.step();
        ++n;
    }
    return n;
}

// Draws the flashlight through the switcher and waits for the draw clip to light it.
void drawFlashlight(LightScene& l) {
    l.s.switcher->selectItem(0);
    // Being lit is not enough, because the clip's event lights the beam while the clip may still
    // be playing. Waiting for both leaves the flashlight at rest for whatever the test does next.
    stepUntil(l, [&] { return l.lit() && !l.flashModel->getComponent<dusk::Animation>()->isPlaying(); });
}

TEST(Flashlight, TheIndicatorShowsOnceTheFlashlightWasPickedUp) {
    LightScene l;
    l.step();
    EXPECT_FALSE(l.indicator->gameObject().activeSelf());
    l.s.fill({{ids::Flashlight, 1}});
    EXPECT_TRUE(l.flashlight->PickedFlashlight);
    EXPECT_TRUE(l.indicator->gameObject().activeSelf());
    l.s.inv->RemoveItem(ids::Flashlight);
    l.step();
    EXPECT_TRUE(l.flashlight->PickedFlashlight) << "stays set";
}

TEST(Flashlight, TheBeamDrainsOverItsBatteryLife) {
    struct Case {
        float life;
        int seconds;
        float left;
    };
    for (Case c : {Case{300, 150, 50}, Case{10, 5, 50}, Case{10, 12, 0}}) {
        // Built without animations, so the beam comes on with the key and no draw clip shifts the
        // start of the drain.
        LightScene l(false);
        l.flashlight->batteryLifeInSec = c.life;
        l.s.fill({{ids::Flashlight, 1}});
        l.press(KeyCode::F);  // out of hand: the key brings it out, which switches it on
        ASSERT_TRUE(l.flashlight->on);
        // Fifty frames make a second, and the key press accounts for one of them, hence the - 1. A
        // life of 300 s loses 150 / 300 = 50 percent in 150 s; a life of 10 s is used up before 12
        // s and the charge stays at 0.
        l.step(c.seconds * 50 - 1);
        EXPECT_NEAR(l.flashlight->batteryPercentage, c.left, 0.05f) << c.life << " " << c.seconds;
        EXPECT_TRUE(l.lit());
    }
}

TEST(Flashlight, AnEmptyBatteryIgnoresTheKeyAndDimsTheBeam) {
    LightScene l(false);
    l.s.fill({{ids::Flashlight, 1}});
    l.press(KeyCode::F);
    // So little charge is left that it runs out within the next 100 frames, with time for the beam
    // to fade.
    l.flashlight->batteryPercentage = 0.5f;
    l.step(100);
    EXPECT_EQ(l.flashlight->batteryPercentage, 0.0f);
    EXPECT_EQ(l.shownSprite(), "Battery_0_red");
    EXPECT_LT(l.beam->intensity, 0.05f);
    l.press(KeyCode::F);
    // With charge left, the key would have switched the beam off, so on staying true shows that
    // the press was ignored.
    EXPECT_TRUE(l.flashlight->on);
}

TEST(Flashlight, TheIndicatorFollowsTheCharge) {
    struct Case {
        float charge;
        const char* sprite;
        const char* colour;  // "white", "red" or "" (kept from before)
    };
    // The charge is rounded up to the next step of five: 50.5 gives 55, 10.2 gives 15 and 95.01
    // gives 100, while an exact 50 stays 50. At 1 and below the red sprite takes over. The colour
    // changes only at the two ends, so 40 after 0 is still red, and the order of the rows matters.
    const Case cases[] = {
        {100, "Battery_100", "white"}, {95.01f, "Battery_100", "white"}, {95, "Battery_95", ""},
        {50.5f, "Battery_55", ""},     {50, "Battery_50", ""},            {10.2f, "Battery_15", ""},
        {5, "Battery_5", ""},          {1.5f, "Battery_5", ""},           {1, "Battery_0_red", "red"},
        {0, "Battery_0_red", "red"},   {40, "Battery_40", "red"},         {130, "Battery_100", "white"}};
    LightScene l;
    l.s.fill({{ids::Flashlight, 1}});
    bool wantRed = false;
    for (const Case& c : cases) {
        l.flashlight->batteryPercentage = c.charge;
        l.step();
        EXPECT_EQ(l.shownSprite(), c.sprite) << c.charge;
        // An empty colour keeps the expectation of the row before, just as the indicator keeps its
        // colour.
        if (!std::string(c.colour).empty()) wantRed = std::string(c.colour) == "red";
        EXPECT_EQ(l.indicator->color.g < 0.5f, wantRed) << c.charge;
    }
    // The last row wrote 130, so reading 100 shows that the frame wrote the limited value back.
    EXPECT_EQ(l.flashlight->batteryPercentage, 100.0f) << "held to 0..100";
}

TEST(Flashlight, TheBeamSettlesAtTheChargeStep) {
    LightScene l(false);
    l.s.fill({{ids::Flashlight, 1}});
    l.flashlight->batteryPercentage = 50;
    // The intensity moves towards its target over many frames, so 300 of them, six seconds, let it
    // settle. A charge of 50 gives a target of 0.5.
    l.step(300);
    EXPECT_EQ(l.shownSprite(), "Battery_50");
    EXPECT_NEAR(l.beam->intensity, 0.5f, 0.01f);
    EXPECT_TRUE(l.flashlight->canReload) << "50 percent may take a battery";
}

TEST(Flashlight, BatteriesMirrorTheInventoryUpToTheItemLimit) {
    LightScene l;
    l.s.fill({{ids::Flashlight, 1}});
    struct Step {
        int change;  // batteries added (+) or removed (-)
        int count;
        bool canPickup;
    };
    // Between empty and full, canPickup keeps what it was.
    for (Step st : {Step{0, 0, true}, Step{2, 2, true}, Step{1, 3, false}, Step{-1, 2, false}, Step{-2, 0, true}}) {
        if (st.change > 0) l.s.inv->AddItemToSlot(ids::Battery, st.change);
        // The amount to remove is passed as a positive number, so the sign is turned round.
        if (st.change < 0) l.s.inv->RemoveItemAmount(ids::Battery, -st.change);
        l.step();
        EXPECT_EQ(l.flashlight->Batteries, st.count) << st.change;
        EXPECT_EQ(l.flashlight->canPickup, st.canPickup) << st.change;
    }
    EXPECT_EQ(l.flashlight->MaxBatteries, 3);
}

TEST(Flashlight, ABatteryItemWithoutALimitCountsEveryBattery) {
    LightScene l;
    // A limit of 0 stands for no limit, so all seven batteries are counted. It is set before the
    // fill so that the flashlight takes its values from the changed item.
    l.s.db->Items[ids::Battery].MaxItemCount = 0;
    l.s.fill({{ids::Flashlight, 1}, {ids::Battery, 7}});
    EXPECT_EQ(l.flashlight->Batteries, 7);
    EXPECT_EQ(l.flashlight->MaxBatteries, 0);
}

TEST(Flashlight, CombiningABatteryReloadsOnlyAFlashlightInHandBelow90) {
    struct Case {
        bool inHand;
        float charge;
        bool reloads;
    };
    // The limit is strict: 89.9 reloads and 90 does not. The last row has the charge for a reload
    // but fails because the flashlight is not in hand.
    for (Case c : {Case{true, 50, true}, Case{true, 89.9f, true}, Case{true, 90, false}, Case{false, 50, false}}) {
        LightScene l;
        l.s.fill({{ids::Battery, 2}, {ids::Flashlight, 1}});
        if (c.inHand) drawFlashlight(l);
        l.flashlight->batteryPercentage = c.charge;
        l.flashlight->on = false;  // no drain while the combine is set up
        // This frame brings canReload in line with the charge just written. The flag follows the
        // charge alone, so it is true in the last row too, and the hand is checked separately.
        l.step();
        EXPECT_EQ(l.flashlight->canReload, c.charge < 90) << c.charge;
        l.s.tabPanel->setActive(true);
        l.s.slot(0)->Click();
        l.s.inv->CombineItem();
        const size_t before = l.s.soundsPlaying();
        // The batteries in slot 0 were selected as the first half, so clicking the flashlight in
        // slot 1 completes the pair. A reload fills the charge to 100 and spends one of the two
        // batteries.
        l.s.slot(1)->Click();
        EXPECT_EQ(l.flashlight->batteryPercentage, c.reloads ? 100.0f : c.charge) << c.inHand << c.charge;
        EXPECT_EQ(l.s.inv->GetItemAmount(ids::Battery), c.reloads ? 1 : 2) << c.inHand << c.charge;
        // The combine sound, and the reload sound when it reloads.
        EXPECT_EQ(l.s.soundsPlaying(), before + (c.reloads ? 2u : 1u)) << c.inHand << c.charge;
    }
}

TEST(Flashlight, DrawLightsUpAtTheClipEventAndTheKeyHidesIt) {
    LightScene l;
    l.s.fill({{ids::Flashlight, 1}});
    l.s.switcher->selectItem(0);
    EXPECT_TRUE(l.flashlight->playAnim);
    EXPECT_TRUE(l.flashModel->activeSelf());
    EXPECT_TRUE(l.flashModel->getComponent<dusk::Animation>()->isPlaying("Draw"));
    l.step();
    EXPECT_EQ(l.s.switcher->currentItem, 0) << "the physics step keeps the flashlight being drawn";
    EXPECT_FALSE(l.lit());
    stepUntil(l, [&] { return l.flashlight->eventOn; });
    // The clip's event sets eventOn, and the frame after it turns that into a lit beam.
    l.step();
    EXPECT_TRUE(l.flashlight->on);
    EXPECT_TRUE(l.lit());
    stepUntil(l, [&] { return !l.flashModel->getComponent<dusk::Animation>()->isPlaying(); });

    l.press(KeyCode::F);
    EXPECT_FALSE(l.flashlight->on);
    EXPECT_FALSE(l.flashlight->playAnim);
    EXPECT_TRUE(l.flashlight->hide);
    stepUntil(l, [&] { return !l.flashModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.flashModel->activeSelf());
    EXPECT_FALSE(l.lit());
    // The switcher finds the model hidden and empties the hand in this frame. The next press
    // depends on it, because with the flashlight in hand the key puts it away instead of bringing
    // it out.
    l.step();
    EXPECT_EQ(l.s.switcher->currentItem, -1);

    l.press(KeyCode::F);  // out of hand again: the key brings it out
    stepUntil(l, [&] { return l.lit(); }, 30);
    EXPECT_TRUE(l.lit());
    EXPECT_EQ(l.s.switcher->currentItem, 0);
}

TEST(Flashlight, DeselectHidesAndLoaderRestoresWithoutTheDraw) {
    LightScene l;
    l.s.fill({{ids::Flashlight, 1}});
    l.flashlight->Deselect();
    EXPECT_FALSE(l.flashlight->hide) << "nothing out, nothing to hide";
    drawFlashlight(l);
    l.s.switcher->DeselectItems();
    EXPECT_FALSE(l.flashlight->on);
    EXPECT_TRUE(l.flashlight->hide);
    stepUntil(l, [&] { return !l.flashModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.flashModel->activeSelf());

    // Restoring sets at once the four flags that a normal draw reaches along its clip, and starts
    // at Idle. The beam itself is checked after the next frame.
    l.s.switcher->SetItemSwitcher(0);
    EXPECT_TRUE(l.flashModel->activeSelf());
    EXPECT_TRUE(l.flashlight->on && l.flashlight->eventOn && l.flashlight->playAnim && l.flashlight->isPlayed);
    EXPECT_TRUE(l.flashModel->getComponent<dusk::Animation>()->isPlaying("Idle"));
    l.step();
    EXPECT_TRUE(l.lit());
    EXPECT_EQ(l.s.switcher->currentItem, 0);
}

TEST(Flashlight, WithoutAnimationSelectAndTheKeyOnlySwitchTheBeam) {
    LightScene l(false);
    l.s.fill({{ids::Flashlight, 1}});
    // Shown by hand, since without animations Select switches the beam and leaves the model as it
    // was.
    l.flashModel->setActive(true);
    l.flashlight->Select();
    l.step();
    EXPECT_TRUE(l.lit());
    // Select was called on the flashlight itself, so the switcher does not know of it. Without
    // this line the key would treat the flashlight as out of hand.
    l.s.switcher->currentItem = 0;
    l.press(KeyCode::F);
    EXPECT_FALSE(l.lit());
    l.flashlight->LoaderSetItemEnabled();
    l.step();
    EXPECT_TRUE(l.lit());
}

TEST(Flashlight, TheKeyBringsTheFlashlightOutInsteadOfTheCandle) {
    LightScene l;
    l.s.fill({{ids::Flashlight, 1}});
    l.s.switcher->selectItem(1);
    l.step(15);
    ASSERT_TRUE(l.candleModel->activeSelf());
    l.press(KeyCode::F);
    // The candle has to be put away first, so the beam is still dark right after the press. The 60
    // frames allowed below cover that hide and the flashlight's draw.
    EXPECT_FALSE(l.lit());
    stepUntil(l, [&] { return l.lit(); }, 60);
    EXPECT_TRUE(l.lit());
    EXPECT_FALSE(l.candleModel->activeSelf());
    EXPECT_EQ(l.s.switcher->currentItem, 0);
}

TEST(Flashlight, KeysComeFromTheLookupEveryFrame) {
    LightScene l;
    l.step();
    EXPECT_EQ(l.flashlight->FlashlightKey, KeyCode::F) << "no bindings: the level's key";
    for (const char* name : {"G", "H"}) {
        // Two names in turn show that the binding is read again and not kept from the first frame.
        // The single "Flashlight" entry sets the key of all three lights.
        l.lookup->Inputs = {{"Flashlight", name}};
        l.step();
        const KeyCode want = std::string(name) == "G" ? KeyCode::G : KeyCode::H;
        EXPECT_EQ(l.flashlight->FlashlightKey, want);
        EXPECT_EQ(l.candle->BlowOutKey, want);
        EXPECT_EQ(l.lantern->UseLantern, want);
    }
}

TEST(Flashlight, ABadBindingStopsOnlyThatStep) {
    LightScene l;
    // A name that matches no key logs an error and leaves F in place. The later step with "J"
    // shows that the component keeps running after the failure.
    l.lookup->Inputs = {{"Flashlight", "Banana"}};
    l.step();
    EXPECT_FALSE(l.s.log.texts(dusk::LogLevel::Error).empty());
    EXPECT_EQ(l.flashlight->FlashlightKey, KeyCode::F);
    l.lookup->Inputs = {{"Flashlight", "J"}};
    l.step();
    EXPECT_EQ(l.flashlight->FlashlightKey, KeyCode::J);
}

TEST(SavedValues, TheFlashlightCarriesItsChargeAndTheCandleItsHeight) {
    LightScene l;
    auto* flashRelay = l.flashlight->getComponent<SaveHelper>();
    auto* candleRelay = l.candle->getComponent<SaveHelper>();
    l.flashlight->batteryPercentage = 37.5f;
    // The three scale values differ so that the load further down can be seen to change y and
    // leave x and z alone.
    l.candleBody->transform().setLocalScale({2.0f, 0.75f, 3.0f});
    // The values are gathered by this call and then handed out as text by HandlerGetValues, so the
    // order of the two matters.
    flashRelay->CallScriptGetValues();
    candleRelay->CallScriptGetValues();
    EXPECT_EQ(flashRelay->HandlerGetValues(), std::vector<std::string>{"37.5"});
    EXPECT_EQ(candleRelay->HandlerGetValues(), std::vector<std::string>{"0.75"});

    l.flashlight->batteryPercentage = 80;
    flashRelay->LoadSavedValues({"37.5"});
    EXPECT_EQ(l.flashlight->batteryPercentage, 37.5f);
    EXPECT_TRUE(l.s.log.contains("Set Load Values: 37.5"));
    candleRelay->LoadSavedValues({"0.4"});
    EXPECT_EQ(l.candleBody->transform().localScale(), glm::vec3(2.0f, 0.4f, 3.0f));

    // Both bad loads, an empty list and a word instead of a number, must throw before anything is
    // written; the last two checks confirm that the earlier values remain.
    EXPECT_ANY_THROW(flashRelay->LoadSavedValues({}));
    EXPECT_ANY_THROW(candleRelay->LoadSavedValues({"tall"}));
    EXPECT_EQ(l.flashlight->batteryPercentage, 37.5f);
    EXPECT_FLOAT_EQ(l.candleBody->transform().localScale().y, 0.4f);
}

TEST(Candle, BurnsDownGoesOutAndIsPutAwayASecondLater) {
    LightScene l;
    l.candle->candleReduction = true;
    l.candle->reductionRate = 0.1f;
    l.candle->minScale = 0.85f;
    l.s.switcher->selectItem(1);
    EXPECT_TRUE(l.candleModel->activeSelf() && l.flame->activeSelf() && l.candleLight->activeSelf());
    l.step(50);
    // About a tenth of the remaining height each second.
    EXPECT_NEAR(l.candleBody->transform().localScale().y, std::exp(-0.1f), 0.005f);
    const int toOut = stepUntil(l, [&] { return !l.flame->activeSelf(); });
    EXPECT_LT(l.candleBody->transform().localScale().y, 0.85f);
    EXPECT_TRUE(l.candleModel->activeSelf());
    // ln(1 / 0.85) is about 0.1625, which at a rate of 0.1 takes 1.625 s, or about 81 frames.
    // Fifty had run before the count in toOut began.
    EXPECT_NEAR(50 + toOut, 81, 2) << "the height 0.85 is reached after ln(1 / 0.85) / 0.1 seconds";
    const int toAway = stepUntil(l, [&] { return !l.candleModel->activeSelf(); });
    // One second out, then the 0.2 s hide clip.
    EXPECT_NEAR(toAway, 60, 2);
    l.step();
    EXPECT_EQ(l.s.switcher->currentItem, -1);

    // The height reached is where the next burn starts: at once below the limit.
    const float height = l.candleBody->transform().localScale().y;
    l.s.switcher->selectItem(1);
    l.step();
    // An exact match shows that the height was neither reset to full nor burnt further by the new
    // draw.
    EXPECT_FLOAT_EQ(l.candleBody->transform().localScale().y, height);
    EXPECT_TRUE(l.candle->isSelected);
}

// Drawn by the switcher and told "Select" again in the same frame, a burning candle still
// loses height once per frame, its first frame in hand too.
TEST(Candle, BurnsOncePerFrameFromItsFirstFrameInHand) {
    // A frame of 0.02 s at a rate of 0.5 leaves 0.99 of the height. Ratios are compared because
    // the loss is a share of the current height, not a fixed amount.
    const float once = 1.0f - 0.02f * 0.5f;
    LightScene l;
    l.candle->candleReduction = true;
    l.candle->reductionRate = 0.5f;
    l.step();
    float before = l.candleBody->transform().localScale().y;
    l.s.switcher->selectItem(1);
    l.candle->Select();
    // No step has run since the candle was drawn, so its first loss belongs to the selection
    // itself. A second loss from the repeated Select would give 0.99 * 0.99 = 0.9801 and fail.
    float y = l.candleBody->transform().localScale().y;
    EXPECT_NEAR(y / before, once, 1e-5f) << "the first frame";
    for (int frame = 0; frame < 3; ++frame) {
        before = y;
        l.step();
        y = l.candleBody->transform().localScale().y;
        EXPECT_NEAR(y / before, once, 1e-5f);
    }
}

TEST(Candle, TheKeyBlowsItOutOnlyInHand) {
    LightScene l;
    l.s.switcher->selectItem(1);
    l.step(15);
    const glm::vec3 tip = l.candle->FlamePosition->transform().position();
    EXPECT_EQ(l.flame->transform().position(), tip);
    l.press(KeyCode::F);
    EXPECT_TRUE(l.candle->IsPressed);
    EXPECT_TRUE(l.candleModel->getComponent<dusk::Animation>()->isPlaying("BlowOut"));
    stepUntil(l, [&] { return !l.candleModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.candleModel->activeSelf());
    EXPECT_FALSE(l.flame->activeSelf());
    // The flag must be down again once the candle is away, or the next draw would start as already
    // blown out.
    EXPECT_FALSE(l.candle->IsPressed);

    // Put away, the key does nothing, and the next draw stays in hand.
    l.step(5);
    l.press(KeyCode::F);
    EXPECT_FALSE(l.candle->IsPressed);
    l.s.switcher->selectItem(1);
    l.step(30);
    EXPECT_TRUE(l.candleModel->activeSelf());
    EXPECT_TRUE(l.flame->activeSelf());
}

TEST(Candle, LoaderRestoresItAtIdleAndAStartedSelectedCandleIsDrawn) {
    LightScene l;
    l.s.switcher->SetItemSwitcher(1);
    EXPECT_TRUE(l.candleModel->getComponent<dusk::Animation>()->isPlaying("Idle"));
    EXPECT_TRUE(l.flame->activeSelf());

    for (bool selected : {false, true}) {
        // The second argument makes the candle start out selected, which must draw it without any
        // call to the switcher.
        LightScene fresh(true, selected);
        EXPECT_EQ(fresh.candleModel->activeSelf(), selected);
        EXPECT_EQ(fresh.flame->activeInHierarchy(), selected);
    }
}

TEST(Lantern, TheFirstPressArmsTheSecondDrawsTheThirdHides) {
    LightScene l;
    l.press(KeyCode::L);
    l.step();
    l.press(KeyCode::L);
    l.step();
    EXPECT_FALSE(l.lanternModel->activeSelf()) << "no lantern item, no lantern";

    l.s.fill({{light_test::kLanternItem, 1}});
    // The two presses made without the item have not armed the latch, so this one still counts as
    // the first.
    l.press(KeyCode::L);
    l.step();
    EXPECT_FALSE(l.lanternModel->activeSelf()) << "the first press only arms";
    l.press(KeyCode::L);
    EXPECT_TRUE(l.lanternModel->activeSelf());
    EXPECT_TRUE(l.lantern->isSelected);
    l.step(15);
    l.press(KeyCode::L);
    stepUntil(l, [&] { return !l.lanternModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.lanternModel->activeSelf());
    EXPECT_FALSE(l.lantern->isSelected);
}

TEST(BatteryCounter, ReloadKeyAndLimits) {
    LightScene l;
    drawFlashlight(l);
    l.counter->Batteries = 2;
    l.flashlight->batteryPercentage = 50;
    // With the beam off the charge stays where the test puts it, so 100 after the reload can be
    // compared exactly.
    l.flashlight->on = false;
    l.press(KeyCode::B);
    EXPECT_EQ(l.flashlight->batteryPercentage, 100.0f);
    EXPECT_EQ(l.counter->Batteries, 1);
    l.press(KeyCode::B);
    EXPECT_EQ(l.counter->Batteries, 1) << "full: no reload";

    struct Case {
        int count, kept;
        bool canPickup;
    };
    // Each frame holds the count to 0..5, so -1 becomes 0 and 7 becomes 5. Picking up is allowed
    // below 5 and refused at 5.
    for (Case c : {Case{-1, 0, true}, Case{0, 0, true}, Case{3, 3, true}, Case{5, 5, false}, Case{7, 5, false}}) {
        l.counter->Batteries = c.count;
        l.step();
        EXPECT_EQ(l.counter->Batteries, c.kept) << c.count;
        EXPECT_EQ(l.counter->canPickup, c.canPickup) << c.count;
    }
    // The last row left the count at 5, so this battery is refused with the warning.
    l.counter->AddBattery(1);
    EXPECT_EQ(l.s.warnings->shown, std::vector<std::string>{"You have Max Batteries"});
    l.counter->Batteries = 2;
    // The frame brings canPickup back in line with the lowered count before the next battery is
    // offered.
    l.step();
    l.counter->AddBattery(1);
    EXPECT_EQ(l.counter->Batteries, 3);
}

}  // namespace

namespace {

TEST(Switching, EachLightAnswersSelectAndDeselectAndASwitchWaitsForTheHide) {
    LightScene l;
    drawFlashlight(l);
    l.s.switcher->selectItem(2);  // the lantern, once the flashlight is away
    // Selecting the lantern only starts the flashlight's hide. Its model is still shown here, and
    // the lantern appears once that hide is over.
    EXPECT_TRUE(l.flashModel->activeSelf());
    EXPECT_FALSE(l.lanternModel->activeSelf());
    stepUntil(l, [&] { return l.lanternModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.flashModel->activeSelf());
    EXPECT_FALSE(l.lit());
    EXPECT_TRUE(l.lantern->isSelected);
    EXPECT_EQ(l.s.switcher->currentItem, 2);

    l.step(15);
    l.s.switcher->DeselectItems();
    stepUntil(l, [&] { return !l.lanternModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.lanternModel->activeSelf());
    EXPECT_FALSE(l.lantern->isSelected);

    // The lantern is fully away by now, so the candle is drawn at once, with no wait like the one
    // between flashlight and lantern.
    l.s.switcher->selectItem(1);
    EXPECT_TRUE(l.candleModel->activeSelf());
    l.step(15);
    l.s.switcher->DeselectItems();
    stepUntil(l, [&] { return !l.candleModel->activeSelf(); }, 30);
    EXPECT_FALSE(l.candleModel->activeSelf());
    EXPECT_TRUE(l.candle->isSelected) << "never cleared once set";
}

}  // namespace
