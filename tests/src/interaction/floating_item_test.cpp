// Floating item icons: the carrying level's player looks north; things to take stand on the
// floor ahead (or behind, or behind a wall), and the icons live under a HUD panel.
#include "src/interaction/floating_item_info.h"
#include "src/interaction/ui_floating_item.h"

#include "tests/src/interaction/examine_scene.h"

#include "engine/render/mesh_renderer.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace floating_test {
namespace {

// Checks which objects get an icon on the HUD, when that icon shows and when it is taken down. The
// template adds the icon component, its panel and its icon template to any base scene, so the same
// helpers serve the carrying level and the examining level. No frame runs after the component is
// added here, so a test can still fill CustomItemsList before the first one. A test places
// objects, steps the engine and then reads the outcome through iconOf() and shows().
template <class Scene>
struct Icons : Scene {
    UIFloatingItem* icons = nullptr;
    dusk::GameObject* panel = nullptr;
    dusk::GameObject* iconTemplate = nullptr;

    explicit Icons(std::vector<dusk::GameObject*> custom = {}, bool allGrab = true) {
        // The base class depends on the template parameter, so its members are found only through
        // `this->`, and member templates called on what they return need the `template` keyword.
        auto& e = this->engine;
        panel = &e.createObject("FloatingIcons", e.find("HUD"));
        iconTemplate = &e.createObject("FloatingIcon");
        auto* image = iconTemplate->addComponent<dusk::Image>();
        iconTemplate->addComponent<FloatingItemInfo>();
        // Off the screen until it has followed its object once.
        image->rectTransform().anchoredPosition = {-10000.0f, -10000.0f};
        iconTemplate->setActive(false);
        icons = e.find("GAMEMANAGER")->template addComponent<UIFloatingItem>();
        icons->addAllGrabItems = allGrab;
        for (auto* o : custom) icons->CustomItemsList.emplace_back(o);
        icons->FloatingIconTemplate = iconTemplate;
        icons->FloatingIconUI = panel;
    }

    // A small thing a little below the eye, `away` metres from the player root, to the north
    // (negative: south).
    dusk::GameObject& thing(const std::string& name, float away, float side = 0.0f, const char* tag = "Grab") {
        auto& o = this->engine.createObject(name);
        o.setTag(tag);
        const float up = 0.6f;
        // Solves for the northward part so that the straight distance from the root, not the
        // distance along the floor, equals `away`. With away 2 and side 0.5 it is sqrt(4 - 0.36 -
        // 0.25) = 1.84, and -2 gives -1.84. The max() keeps the root real when `away` is shorter
        // than the height and side offsets; the object then ends up farther off than asked.
        const float ahead = std::copysign(std::sqrt(std::max(away * away - up * up - side * side, 0.0f)), away);
        o.transform().setPosition(this->player->transform().position() + glm::vec3(side, up, ahead));
        o.template addComponent<dusk::BoxCollider>()->size = glm::vec3(0.3f);
        o.template addComponent<dusk::MeshRenderer>();
        return o;
    }
    // Null when the object has no icon, so a test must know the icon exists before it dereferences
    // the result.
    FloatingItemInfo* iconOf(const dusk::GameObject& o) {
        auto icon = icons->GetFloatingIcon(const_cast<dusk::GameObject*>(&o));
        return icon ? icon->getComponent<FloatingItemInfo>() : nullptr;
    }
    // An absent icon counts as not shown, so this can be asked of objects out of range. A disabled
    // image and an inactive parent both count as hidden.
    bool shows(const dusk::GameObject& o) {
        FloatingItemInfo* info = iconOf(o);
        return info && info->FloatingIcon && info->FloatingIcon->enabled() && info->gameObject().activeInHierarchy();
    }
};

using DragIcons = Icons<drag_test::DragScene>;

TEST(UIFloatingItem, ShowsIconsOnlyWithinRange) {
    struct Case {
        float ahead;
        bool icon;
    };
    // 3.9 and 4.0 close in on the range limit from both sides. Each case builds its own scene, so
    // no icon carries over from the one before.
    for (Case c : {Case{1.5f, true}, Case{3.9f, true}, Case{4.0f, false}, Case{6.0f, false}}) {
        DragIcons s;
        auto& box = s.thing("Box", c.ahead);
        s.step(4);
        EXPECT_EQ(s.icons->ContainsFloatingIcon(&box), c.icon) << c.ahead;
        EXPECT_EQ(s.shows(box), c.icon) << c.ahead;
        if (c.icon) {
            const glm::vec2 at = s.iconOf(box)->gameObject().getComponent<dusk::RectTransform>()->position();
            // The expected spot is projected afresh from the object's position, so the icon has to
            // follow the object and not merely exist.
            const glm::vec3 want = dusk::Camera::main(s.engine)->worldToScreenPoint(box.transform().position());
            EXPECT_NEAR(at.x, want.x, 0.5f);
            EXPECT_NEAR(at.y, want.y, 0.5f);
            EXPECT_EQ(s.iconOf(box)->gameObject().parent(), s.panel);
        }
    }
}

TEST(UIFloatingItem, WalkingAwayTakesTheIconDown) {
    DragIcons s;
    auto& box = s.thing("Box", 2.0f);
    s.step(4);
    ASSERT_TRUE(s.shows(box));
    // The box started 1.91 m north, so it is now 4.91 m north and about 4.9 m away in a straight
    // line, past the 4 m limit.
    box.transform().setPosition(box.transform().position() + glm::vec3(0, 0, 3));
    s.step(2);
    EXPECT_FALSE(s.icons->ContainsFloatingIcon(&box));
    EXPECT_TRUE(s.icons->ItemsInDistance.empty());
    // Forgetting the object is not enough: its icon must also leave the panel, or dead icons would
    // pile up there.
    EXPECT_TRUE(s.panel->children().empty());
}

TEST(UIFloatingItem, HiddenBehindAWallOrBehindThePlayer) {
    DragIcons s;
    auto& walled = s.thing("Walled", 3.0f, 1.0f);
    auto& wall = s.engine.createObject("Wall");
    // Walled stands 1 m to the side and 2.76 m north, so a line to it from the player's axis
    // passes x = 0.72 at the wall, which spans 0.5 to 1.5.
    wall.transform().setPosition(s.player->transform().position() + glm::vec3(1.0f, 0.6f, 2.0f));
    wall.addComponent<dusk::BoxCollider>()->size = glm::vec3(1.0f, 3.0f, 0.2f);
    auto& behind = s.thing("Behind", -2.0f);
    s.step(4);
    EXPECT_FALSE(s.icons->GetItemVisible(&walled));
    EXPECT_FALSE(s.shows(walled));
    // Visible here means only that nothing blocks the line; which way the player faces is told by
    // isObjectOverflowing.
    EXPECT_TRUE(s.icons->GetItemVisible(&behind)) << "nothing in between";
    ASSERT_NE(s.iconOf(behind), nullptr);
    EXPECT_TRUE(s.iconOf(behind)->isObjectOverflowing);
    EXPECT_FALSE(s.shows(behind)) << "never seen: its icon never came onto the screen";

    // Taking the wall away shows the first one.
    s.engine.destroy(wall);
    s.step(5);
    EXPECT_TRUE(s.shows(walled));
}

TEST(UIFloatingItem, AnIconKeepsItsLastSpotWhenItsObjectLeavesTheView) {
    DragIcons s;
    auto& box = s.thing("Box", 2.0f, 0.5f);
    s.step(4);
    ASSERT_TRUE(s.shows(box));
    auto* rect = s.iconOf(box)->gameObject().getComponent<dusk::RectTransform>();
    const glm::vec2 seen = rect->position();
    // Still about 2.1 m from the player, so the icon stays in being and only the view is lost.
    box.transform().setPosition(s.player->transform().position() + glm::vec3(0.5f, 0.6f, -2.0f));
    s.step(3);
    EXPECT_TRUE(s.iconOf(box)->isObjectOverflowing);
    // Exact equality holds only if the position is not written at all while the object is out of
    // view.
    EXPECT_EQ(rect->position(), seen);
    EXPECT_TRUE(s.shows(box)) << "the old spot is on the screen";
}

TEST(UIFloatingItem, SetItemVisibleHidesAllIconsUntilRestored) {
    DragIcons s;
    auto& a = s.thing("A", 2.0f, -0.5f);
    auto& b = s.thing("B", 2.5f, 0.5f);
    s.step(4);
    ASSERT_TRUE(s.shows(a) && s.shows(b));
    auto call = [&](dusk::Value arg) {
        // Goes through the reflected method, which takes a single Value, so object and flag have
        // to be packed into one list.
        s.icons->typeInfo().findMethod("SetItemVisible")->invoke(static_cast<void*>(s.icons), arg);
    };
    call(dusk::ValueList{dusk::Value(dusk::ObjectLink{&a}), dusk::Value(false)});
    // Both flags change within the call itself; the images follow only after the next frames,
    // hence the step before shows() is asked.
    EXPECT_FALSE(s.icons->isVisible);
    EXPECT_FALSE(s.iconOf(a)->isVisible);
    s.step(2);
    EXPECT_FALSE(s.shows(a));
    // The call named only A, but the component-wide flag hides B as well.
    EXPECT_FALSE(s.shows(b));
    call(dusk::ValueList{dusk::Value(dusk::ObjectLink{&a}), dusk::Value(true)});
    s.step(2);
    EXPECT_TRUE(s.shows(a));
    EXPECT_TRUE(s.shows(b));

    call(dusk::Value(true));  // not a pair: an error, nothing changes
    EXPECT_EQ(s.logged("UIFloatingItem.SetItemVisible takes [object, visible]"), 1);
    EXPECT_TRUE(s.icons->isVisible);
}

TEST(UIFloatingItem, DesignersListJoinsUnlessItsFirstEntryIsMissing) {
    DragIcons s;
    auto& lamp = s.thing("Lamp", 2.0f, 0.0f, "Untagged");
    // The lamp is not tagged "Grab", so this list is its only way to an icon.
    s.icons->CustomItemsList = {dusk::Ref<dusk::GameObject>(&lamp)};
    s.step(4);
    EXPECT_TRUE(s.shows(lamp));

    DragIcons t;
    auto& grab = t.thing("Box", 2.0f);
    auto& lamp2 = t.thing("Lamp", 2.0f, 1.0f, "Untagged");
    // A missing first entry discards the whole list, the valid second lamp included, while the
    // tagged box keeps its icon.
    t.icons->CustomItemsList = {dusk::Ref<dusk::GameObject>(), dusk::Ref<dusk::GameObject>(&lamp2)};
    t.step(4);
    EXPECT_EQ(t.logged("UIFloatingItem script in GAMEMANAGER have null elements in Custom Items List that need to "
                       "be removed!"),
              1);
    EXPECT_TRUE(t.icons->CustomItemsList.empty());
    EXPECT_FALSE(t.icons->ContainsFloatingIcon(&lamp2));
    EXPECT_TRUE(t.shows(grab));
}

TEST(UIFloatingItem, ATakenItemIsDroppedAndTheListsRebuilt) {
    DragIcons s;
    auto& a = s.thing("A", 2.0f, -0.5f);
    auto& b = s.thing("B", 2.5f, 0.5f);
    s.step(4);
    ASSERT_TRUE(s.shows(a) && s.shows(b));
    s.engine.destroy(a);
    s.step(2);
    EXPECT_EQ(s.logged("NULL"), 1);
    EXPECT_EQ(s.icons->AllItemsList.size(), 1u);
    // The list is already rebuilt by now; these frames let B's icon come back.
    s.step(3);
    EXPECT_TRUE(s.shows(b));
    EXPECT_EQ(s.panel->children().size(), 1u) << "one icon per object, the old ones gone";

    s.icons->RemoveFloatingObject(&b);
    s.step(2);
    EXPECT_TRUE(s.icons->AllItemsList.empty());
    EXPECT_TRUE(s.panel->children().empty());
    // Removing the floating object takes the object itself out of the scene's reach, not just its
    // icon.
    EXPECT_EQ(s.engine.find("B"), nullptr);
}

using ExamineIcons = Icons<examine_test::ExamineScene>;

TEST(UIFloatingItem, NoIconsWhileAnObjectIsExamined) {
    ExamineIcons s;
    auto& vase = s.item("Vase", 1.2f, 0.6f).gameObject();
    auto& other = s.thing("Other", 2.5f, 0.8f);
    // The vase is tagged "Examine", not "Grab", so it is listed by hand.
    s.icons->CustomItemsList = {dusk::Ref<dusk::GameObject>(&vase)};
    s.step(4);
    ASSERT_TRUE(s.shows(other));
    s.examineIt();
    s.step(2);
    // Examining clears the same component-wide flag that SetItemVisible does, so the uninvolved
    // object loses its icon too.
    EXPECT_FALSE(s.icons->isVisible);
    EXPECT_FALSE(s.shows(other));
    EXPECT_FALSE(s.shows(vase));
    s.putBack();
    s.step(3);
    EXPECT_TRUE(s.icons->isVisible);
    EXPECT_TRUE(s.shows(other));
}

}  // namespace
}  // namespace floating_test
