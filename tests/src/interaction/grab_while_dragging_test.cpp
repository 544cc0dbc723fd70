// The grab and the drag on one look object: while the drag carries a box, a fitting under the
// crosshair is not taken in hand.
#include "src/interaction/dynamic_object_manager.h"

#include "tests/src/interaction/drag_scene.h"

#include <gtest/gtest.h>

namespace {

using drag_test::DragScene;

TEST(DynamicObjectManager, NoGrabStartsWhileTheDragComponentCarriesABox) {
    for (bool carrying : {false, true}) {
        DragScene s;
        auto* hand = s.look->addComponent<DynamicObjectManager>();
        hand->DynamicObjectTag = "Fitting";
        s.box("Box", 2.5f);  // carried at 1.75 m
        if (carrying) s.takeUp();
        ASSERT_EQ(s.drag->isObjectHeld, carrying);
        // A small drawer front nearer than the carried box, so the box never reaches it.
        auto& o = s.engine.createObject("Drawer");
        o.transform().setPosition(s.eye() + s.ahead() * 0.8f);
        o.setLayer(dusk::Layers::nameToLayer("Interact"));
        o.setTag("Fitting");
        o.addComponent<dusk::BoxCollider>()->size = glm::vec3(0.1f, 0.1f, 0.05f);
        auto* drawer = o.addComponent<DynamicObject>();
        drawer->dynamicType = DynamicObject::dynamic::Drawer;
        drawer->MinMove = -5.0f;
        drawer->MaxMove = 5.0f;
        s.step(2);
        ASSERT_EQ(hand->objectRaycast.get(), &o);
        EXPECT_EQ(hand->UseKey, dusk::KeyCode::E) << "the Use binding";
        const glm::vec3 at = o.transform().position();
        s.hold(dusk::KeyCode::E);
        s.axis("Mouse Y", 1.0f);
        s.step(5);
        EXPECT_EQ(hand->otherHeld, carrying);
        EXPECT_EQ(hand->isHeld, !carrying);
        EXPECT_EQ(o.transform().position() == at, carrying) << "moved only when not carrying";
        EXPECT_EQ(s.drag->isObjectHeld, carrying);
    }
}

}  // namespace
