/*
 * Checks widget geometry, fading, change events and row layout against hand-worked numbers on the
 * fixture's 1280 x 720 screen, with the origin at the lower left. The geometry cases set anchors,
 * pivot, offset and size and read back the resulting screen rectangle, then repeat this under
 * safe-area insets and at other resolutions. The control cases drive a widget through its setter
 * and through pointer clicks, and collect what its change event reports. Each test starts from a
 * fresh engine and canvas, but steps within a test build on the state left by earlier ones.
 */
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace dusk;
using dusk::test::UiTest;

namespace {

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndParent) {
    struct Case {
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // The anchors span a box in the parent, the size is added to that box, and the pivot says
    // which point of the result the offset places. Fully stretched with size -20, the second case
    // is 1280 - 20 = 1260 wide and starts at 10. In the third, the top right corner sits 10 in
    // from the screen's, so x is 1280 - 10 - 34 = 1236.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {34, 34}, {1236, 676, 34, 34}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {0, 5, 1280, 40}},
    };
    for (const Case& c : cases) {
        GameObject& o = engine.createObject("Panel", canvas);
        auto* rt = o.addComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        EXPECT_EQ(rt->screenRect(), c.expected);
    }
    GameObject& panel = widget("Grid", {100, 100}, {200, 200});
    GameObject& slot = engine.createObject("Slot", &panel);
    auto* rt = slot.addComponent<RectTransform>();
    // Anchors and pivot are left at their defaults, which centre the slot: the parent's middle is
    // 100 + 100 = 200, less half of 25 gives 187.5.
    rt->sizeDelta = {25, 25};
    EXPECT_EQ(rt->screenRect(), Rect(187.5f, 187.5f, 25, 25));
    // The position is in screen pixels, not relative to the parent, which itself starts at (100,
    // 100).
    rt->setPosition({300, 400});
    EXPECT_EQ(rt->position(), glm::vec2(300, 400));
    auto* image = slot.addComponent<Image>();
    image->setSize(34, 34);
    EXPECT_EQ(image->size(), glm::vec2(34, 34));
}

TEST_F(UiTest, ReadOutsThatFitTheSafeAreaKeepClearOfItsInsets) {
    GameObject& health = widget("Health", {24, 24}, {220, 44});
    auto* rt = health.getComponent<RectTransform>();
    rt->fitSafeArea = true;
    GameObject& crosshair = widget("Crosshair", {637, 357}, {6, 6});
    auto& screen = engine.system<Screen>();
    // The insets run left, bottom, right, top: the lower-left read-out moves to 24 + 40 = 64 and
    // 24 + 270 = 294.
    screen.reportSafeInsets({40, 270, 30, 120});
    EXPECT_EQ(rt->screenRect(), Rect(64, 294, 220, 44));
    EXPECT_EQ(screenRectOf(crosshair), Rect(637, 357, 6, 6)) << "only the read-outs that ask move";
    // Anchored at the top right, the inset is taken from that side.
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-24, -24};
    EXPECT_EQ(rt->screenRect(), Rect(1280 - 30 - 24 - 220, 720 - 120 - 24 - 44, 220, 44));
    // Insets that leave no room keep the whole screen rather than hide the read-out.
    screen.reportSafeInsets({700, 0, 700, 0});
    // Side insets of 700 each would take 1400 of the 1280 pixels, so they are ignored and the
    // read-out sits at (1036, 652), just as it does below with no insets at all.
    EXPECT_EQ(rt->screenRect(), Rect(1280 - 24 - 220, 720 - 24 - 44, 220, 44));
    screen.reportSafeInsets({0, 0, 0, 0});
    EXPECT_EQ(rt->screenRect(), Rect(1280 - 24 - 220, 720 - 24 - 44, 220, 44));
}

// The HUD at other shapes of screen: on an ultrawide one the edge read-outs stay within a
// centred 21:9 band and keep their size; on a smaller one a canvas that scales with the
// screen draws everything smaller alike, so a row laid out for 1280 still fits.
TEST_F(UiTest, TheHudKeepsItsShapeAndStaysOnScreenAtEveryAspect) {
    canvas->getComponent<Canvas>()->scaleWithScreen = true;
    GameObject& health = widget("Health", {24, 24}, {220, 44});
    auto* corner = health.getComponent<RectTransform>();
    corner->fitSafeArea = true;
    GameObject& row = widget("GrabRow", {0, 50}, {960, 40});
    auto* bottom = row.getComponent<RectTransform>();
    bottom->anchorMin = bottom->anchorMax = {0.5f, 0};
    bottom->pivot = {0.5f, 0};
    bottom->anchoredPosition = {0, 50};
    auto& screen = engine.system<Screen>();
    struct Case {
        int width, height;
        float scale;     // layout pixels to screen pixels
        float bandLeft;  // where the read-outs' area starts
    };
    // The scale is the smaller of width / 1280 and height / 720, capped at 1: 800 x 600 gives
    // 0.625, not 0.833, and 2560 x 1080 stays at 1. A 21:9 band at height 1080 is 2520 wide, so it
    // starts at (2560 - 2520) / 2 = 20, or at 660 on the 3840 screen.
    for (const Case& c : {Case{1280, 720, 1.0f, 0.0f}, Case{2560, 1080, 1.0f, 20.0f}, Case{3840, 1080, 1.0f, 660.0f},
                          Case{800, 600, 0.625f, 0.0f}, Case{960, 540, 0.75f, 0.0f}}) {
        screen.setResolution(c.width, c.height, false);
        EXPECT_FLOAT_EQ(screen.uiScale(), c.scale) << c.width;
        const Rect h = corner->screenRect(), r = bottom->screenRect();
        EXPECT_FLOAT_EQ(h.x, c.bandLeft + 24 * c.scale) << c.width;
        EXPECT_FLOAT_EQ(h.width / h.height, 220.0f / 44.0f) << "never stretched, " << c.width;
        // At 800 x 600 the row shrinks to 600 and spans 100 to 700; at its full 960 it would run
        // off both sides.
        EXPECT_GE(r.x, 0.0f) << "the row is not cut off, " << c.width;
        EXPECT_LE(r.xMax(), static_cast<float>(c.width)) << c.width;
        EXPECT_FLOAT_EQ(r.center().x, c.width / 2.0f);
        EXPECT_FLOAT_EQ(r.width, 960 * c.scale);
    }
    // A canvas left in plain pixels keeps them.
    canvas->getComponent<Canvas>()->scaleWithScreen = false;
    // The screen is still the loop's last, 960 x 540, where scaling would have made the row 720
    // wide.
    EXPECT_FLOAT_EQ(bottom->screenRect().width, 960.0f);
    // A position set in screen pixels lands there at any scale.
    canvas->getComponent<Canvas>()->scaleWithScreen = true;
    corner->fitSafeArea = false;
    corner->setPosition({100, 100});
    EXPECT_FLOAT_EQ(corner->position().x, 100.0f);
    // The size is in screen pixels too: taken as layout pixels, 110 would show as 82.5 at this
    // scale of 0.75.
    corner->setSize({110, 22});
    EXPECT_FLOAT_EQ(corner->screenRect().width, 110.0f);
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesIntoChildren) {
    GameObject& panel = widget("Panel", {0, 0}, {100, 100});
    auto* outer = panel.addComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    GameObject& inner = widget("Inner", {0, 0}, {50, 50}, &panel);
    auto* innerGroup = inner.addComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    auto* text = widget("Label", {0, 0}, {50, 20}, &inner).addComponent<Text>();
    text->color = Color(1, 1, 1, 0.8f);
    // The colour's own alpha times both groups: 0.8 x 0.5 x 0.5 = 0.2.
    EXPECT_FLOAT_EQ(text->renderedAlpha(), 0.2f);
    // This alpha is a further factor beside the colour's 0.8 and does not replace it: 0.2 x 0.5 =
    // 0.1.
    text->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(text->renderedAlpha(), 0.1f);
    innerGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(text->renderedAlpha(), 0.2f);
    // A disabled group loses its own alpha and its hold on the parent's, so the outer 0.5 applies
    // again: 0.8 x 0.5 x 0.5 = 0.2.
    innerGroup->setEnabled(false);
    EXPECT_FLOAT_EQ(text->renderedAlpha(), 0.2f);  // only the outer group now

    text->setAlpha(1.0f);
    text->crossFadeAlpha(0.1f, 0.5f, false);
    engine.run(13, 0.02);  // 0.26 s: about half way
    // The fade runs from 1.0 to 0.1 in 0.5 s, so 0.26 s in it is at 1 - 0.9 x 0.52 = 0.532. One
    // frame moves it by 0.036, more than the tolerance, so a fade one frame early or late fails.
    EXPECT_NEAR(text->alpha(), 0.55f - 0.9f * 0.02f, 0.02f);
    engine.run(20, 0.02);
    EXPECT_FLOAT_EQ(text->alpha(), 0.1f);
}

TEST_F(UiTest, DropdownChangeFiresItsEventOnce) {
    GameObject& o = widget("Quality", {100, 600}, {200, 30});
    o.addComponent<Image>();
    auto* caption = widget("Label", {0, 0}, {200, 30}, &o).addComponent<Text>();
    auto* dd = o.addComponent<Dropdown>();
    dd->captionText = Ref<Text>(caption);
    dd->addOptions({"Low", "Medium", "High", "Custom"});
    std::vector<int> changes;
    dd->onValueChanged.addListener([&](const Value& v) { changes.push_back(static_cast<int>(v.asInt())); });

    dd->setValue(2);
    // Setting the value it already has must not fire the event again.
    dd->setValue(2);
    EXPECT_EQ(changes, std::vector<int>({2}));
    EXPECT_EQ(caption->text, "High");
    dd->setValue(10);  // clamped to the last option
    EXPECT_EQ(dd->value(), 3);
    EXPECT_EQ(changes, std::vector<int>({2, 3}));

    click({150, 610});  // opens the list
    EXPECT_TRUE(dd->isExpanded());
    Rect second = dd->optionRect(1);
    // The option's rectangle is in screen pixels, so its centre can serve as the pointer position.
    click(second.center());
    EXPECT_FALSE(dd->isExpanded());
    EXPECT_EQ(dd->value(), 1);
    EXPECT_EQ(caption->text, "Medium");
    EXPECT_EQ(changes, std::vector<int>({2, 3, 1}));
}

TEST_F(UiTest, SliderAndToggleNotifyOnlyOnChange) {
    auto* slider = widget("Shadow", {0, 0}, {200, 20}).addComponent<Slider>();
    slider->maxValue = 150.0f;
    slider->wholeNumbers = true;
    std::vector<double> values;
    slider->onValueChanged.addListener([&](const Value& v) { values.push_back(v.asNumber()); });
    const float sets[] = {40.4f, 40.0f, 500.0f, -3.0f};
    for (float v : sets) slider->setValue(v);
    // Four sets give three events: 40.4 rounds to 40, the second 40 changes nothing, 500 is
    // clamped to 150 and -3 to 0.
    EXPECT_EQ(values, std::vector<double>({40.0, 150.0, 0.0}));
    setField(*slider, "value", Value(75.0));  // a level setting it: no event
    EXPECT_FLOAT_EQ(slider->value(), 75.0f);
    EXPECT_EQ(values.size(), 3u);

    GameObject& t = widget("Fullscreen", {300, 0}, {20, 20});
    t.addComponent<Image>();
    auto* toggle = t.addComponent<Toggle>();
    int flips = 0;
    toggle->onValueChanged.addListener([&] { ++flips; });
    toggle->setIsOn(true);
    // The toggle starts on, so switching it on is no change; the click below is its first flip.
    EXPECT_EQ(flips, 0);
    click({310, 10});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(flips, 1);
}

TEST_F(UiTest, VerticalLayoutStacksRowsFromTheTop) {
    GameObject& panel = widget("Notifications", {100, 100}, {300, 400});
    auto* layout = panel.addComponent<VerticalLayoutGroup>();
    layout->spacing = 10.0f;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(widget("Row", {0, 0}, {50, 30}, &panel).getComponent<RectTransform>());
    rows[1]->gameObject().setActive(false);
    engine.step(0.02);
    // The panel's top is at 500, so the first row starts at 500 - 30 = 470 and is widened from 50
    // to the panel's 300. The inactive row takes neither height nor spacing, which puts the third
    // at 470 - 10 - 30 = 430 rather than 390.
    EXPECT_EQ(rows[0]->screenRect(), Rect(100, 470, 300, 30));
    EXPECT_EQ(rows[2]->screenRect(), Rect(100, 430, 300, 30));
}

}  // namespace
