/*
 * Plays the examination of objects from take-up to return. A test places an item ahead of the
 * camera, takes it up with examineIt(), usually ends with putBack(), and checks the object, the
 * player and the HUD. Taking something up changes much shared state, such as the look, the lean,
 * the layers, the camera masks and the collision pairs, and these tests expect it back however the
 * examination ends. The other half is rivalry: carrying, the hand, the pause and the floating
 * icons use the same keys or locks and must give way properly.
 */
#include "tests/src/interaction/examine_scene.h"

#include "src/interaction/dynamic_object_manager.h"

#include "engine/render/mesh_renderer.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using dusk::KeyCode;
using examine_test::ExamineScene;

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so 0.9999 accepts up to about 1.6 degrees.
bool sameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.9999f; }

// The floating item icons as the examination sees them: a list of objects and the call that
// shows or hides one icon, named calls carrying [object, visible].
class UIFloatingItem : public dusk::Component {
    DUSK_COMPONENT(UIFloatingItem)
public:
    std::vector<dusk::Ref<dusk::GameObject>> AllItemsList;
    std::vector<std::pair<std::string, bool>> calls;
    void SetItemVisible(dusk::Value objectVisible) {
        const auto& a = objectVisible.asList();
        // The name is copied, so the record can be read even after the object is gone.
        calls.emplace_back(a[0].asObject()->name(), a[1].asBool());
    }
};
void UIFloatingItem::reflect(dusk::Reflector<UIFloatingItem>& r) {
    // ExamineManager cannot know this local type, so it reaches the list and the method through
    // these registered names; they have to keep their spelling.
    r.field("AllItemsList", &UIFloatingItem::AllItemsList);
    r.method("SetItemVisible", &UIFloatingItem::SetItemVisible);
}

TEST(ExamineManager, TakenUpItFloatsAtItsOwnDistanceWhileThePlayerIsLocked) {
    // Two distances prove that the value comes from the item and is not fixed in the manager.
    for (float examineDistance : {0.6f, 1.0f}) {
        ExamineScene s;
        ExamineItem& vase = s.item("Vase", 2.5f, examineDistance);
        dusk::GameObject& o = vase.gameObject();
        auto& petal = s.engine.createObject("Petal", &o);
        // Being drawn is what counts: this child must move to the examine layer with its parent,
        // or the camera set up for the examination would not show it.
        petal.addComponent<dusk::MeshRenderer>();
        auto& socket = s.engine.createObject("Socket", &o);  // not drawn: keeps its layer
        s.examineIt();
        ASSERT_TRUE(s.examine->isObjectHeld) << examineDistance;
        EXPECT_EQ(s.examine->objectHeld.get(), &o);
        EXPECT_FLOAT_EQ(s.examine->distance, examineDistance);
        EXPECT_EQ(s.examine->examineName, "Vase of the house");
        // The vase starts 2.5 m away and glides in; 1.2 s lets it settle before the distance is
        // measured.
        s.step(60);
        EXPECT_NEAR(s.distanceTo(o), examineDistance, 0.03f) << examineDistance;

        const int examineLayer = dusk::Layers::nameToLayer("Examine");
        EXPECT_EQ(o.layer(), examineLayer);
        EXPECT_EQ(petal.layer(), examineLayer);
        EXPECT_EQ(socket.layer(), 0);
        // As a trigger without gravity it can hang before the eye without pushing things or
        // falling.
        EXPECT_TRUE(o.getComponent<dusk::Collider>()->isTrigger);
        EXPECT_FALSE(drag_test::DragScene::body(o).useGravity);
        EXPECT_TRUE(s.locked());
        EXPECT_FALSE(s.armsBlur->enabled()) << "only the main camera blurs";
        EXPECT_FALSE(s.lean->enabled());
        EXPECT_FALSE(s.sway->isEnabled);
        EXPECT_FALSE(s.crosshair->enabled());
        EXPECT_TRUE(s.examineBar->activeSelf());
        EXPECT_TRUE(s.manager->isOverlapping);
        EXPECT_FALSE(s.scripts->SetScriptEnabledGlobal);
        EXPECT_EQ(s.camera->getComponent<dusk::Camera>()->cullingMask, examine_test::kExamineMainMask);
        EXPECT_EQ(s.arms->cullingMask, examine_test::kExamineArmsMask);
        // The pair with the player's capsule is switched off separately, and the put-back test
        // checks that it is switched on again.
        EXPECT_TRUE(s.engine.system<dusk::PhysicsWorld>().isIgnoringCollision(*o.getComponent<dusk::Collider>(),
                                                                                 *s.capsule));
    }
}

TEST(ExamineManager, PutBackItLiesExactlyWhereItWasAndThePlayerIsFree) {
    ExamineScene s;
    auto& shelf = s.engine.createObject("WallShelf");
    ExamineItem& frame = s.item("PhotoFrame", 2.5f, 0.8f);
    dusk::GameObject& o = frame.gameObject();
    // A parent and a turn of 30 degrees make the starting state distinct, so losing either on the
    // way back would be noticed.
    o.setParent(&shelf);
    o.transform().rotate({0.0f, 30.0f, 0.0f});
    // The frame has to come to rest first, or the rotation recorded next would not be the one it
    // is taken up with.
    s.step(5);
    const glm::quat turned = o.transform().rotation();
    s.examineIt();
    ASSERT_TRUE(s.examine->isObjectHeld);
    const glm::vec3 at = s.examine->objectPosition;  // where it lay at the take-up
    s.hold(KeyCode::Mouse0);
    s.axis("Mouse X", 1.0f);
    s.step(20);
    s.axis("Mouse X", 0.0f);
    s.release(KeyCode::Mouse0);
    // Without this check the test would also pass if nothing had turned and there was nothing to
    // restore.
    ASSERT_FALSE(sameRotation(o.transform().rotation(), turned)) << "turned while held";
    s.putBack();
    ASSERT_FALSE(s.examine->isObjectHeld);
    // Compared exactly, because a stored position is put back and not reached by movement.
    EXPECT_EQ(o.transform().position(), at);
    EXPECT_TRUE(sameRotation(o.transform().rotation(), turned));
    EXPECT_EQ(o.parent(), &shelf);
    EXPECT_EQ(o.layer(), dusk::Layers::nameToLayer("Interact"));
    EXPECT_FALSE(o.getComponent<dusk::Collider>()->isTrigger);
    EXPECT_TRUE(drag_test::DragScene::body(o).useGravity);
    EXPECT_FALSE(drag_test::DragScene::body(o).isKinematic);
    // Gravity and collisions are on again, so 0.6 s is enough to show an object that was put back
    // overlapping its shelf or above it.
    s.step(30);
    EXPECT_NEAR(glm::distance(o.transform().position(), at), 0.0f, 0.02f) << "stays on its shelf";

    EXPECT_TRUE(s.mouseLook->enabled());
    EXPECT_FALSE(s.ray->inUse);
    EXPECT_FALSE(s.mainBlur->enabled());
    EXPECT_TRUE(s.lean->enabled());
    EXPECT_TRUE(s.sway->isEnabled);
    EXPECT_TRUE(s.crosshair->enabled());
    EXPECT_FALSE(s.examineBar->activeSelf());
    EXPECT_FALSE(s.manager->isOverlapping);
    EXPECT_TRUE(s.scripts->SetScriptEnabledGlobal);
    // -1 has every bit set, so the main camera draws all layers again.
    EXPECT_EQ(s.camera->getComponent<dusk::Camera>()->cullingMask, -1);
    EXPECT_EQ(s.arms->cullingMask, examine_test::kDefaultArmsMask);
    EXPECT_FALSE(s.engine.system<dusk::PhysicsWorld>().isIgnoringCollision(*o.getComponent<dusk::Collider>(),
                                                                            *s.capsule));
}

TEST(ExamineManager, TheRotateKeyAndTheLookTurnIt) {
    struct Case {
        const char* axis;
        float value;
        bool rotateKey;
        glm::vec3 turnAxis;  // world axis the object turns about; zero: no turn
        float degreesPerFrame;
    };
    // A look of 0.5 turns the object 5 degrees a frame, 20 over the four frames. Horizontal
    // movement turns it the negative way about the up axis, vertical movement the positive way
    // about x. A look of 0.09 is too small to count, and without the key nothing turns.
    for (const Case& c : {Case{"Mouse X", 0.5f, true, {0, 1, 0}, -5.0f}, Case{"Mouse Y", 0.5f, true, {1, 0, 0}, 5.0f},
                          Case{"Mouse X", 0.09f, true, {0, 0, 0}, 0.0f}, Case{"Mouse X", 0.5f, false, {0, 0, 0}, 0.0f}}) {
        ExamineScene s;
        dusk::GameObject& o = s.item("Vase", 2.5f, 0.8f).gameObject();
        s.examineIt();
        ASSERT_TRUE(s.examine->isObjectHeld);
        const glm::quat before = o.transform().rotation();
        if (c.rotateKey) s.hold(KeyCode::Mouse0);
        s.axis(c.axis, c.value);
        s.step(4);
        // The turn is multiplied from the left, which makes it a turn about world axes and not the
        // object's own. A zero axis is replaced by the up axis because angleAxis needs a unit
        // vector; with 0 degrees the result is no turn.
        const glm::quat expected = glm::angleAxis(glm::radians(c.degreesPerFrame * 4), c.turnAxis == glm::vec3(0.0f)
                                                                                            ? glm::vec3(0, 1, 0)
                                                                                            : c.turnAxis) *
                                   before;
        EXPECT_TRUE(sameRotation(o.transform().rotation(), expected)) << c.axis << " " << c.value << " " << c.rotateKey;
    }
}

TEST(ExamineManager, TheExamineKeyShowsItsNameWhileHeld) {
    ExamineScene s;
    s.item("Vase", 2.5f, 0.8f);
    s.examineIt();
    s.step(2);
    // The hint is checked before the key goes down, so the text that follows can only come from
    // the key.
    EXPECT_EQ(s.hint->text, "") << "no name without the key";
    s.hold(KeyCode::X);
    s.step(2);
    EXPECT_EQ(s.hint->text, "Vase of the house");
    EXPECT_FALSE(s.paperPanel->activeSelf()) << "only notes open the panel";
}

TEST(ExamineManager, ANoteFacesTheEyeAndTheExamineKeyOpensAndClosesItsText) {
    ExamineScene s;
    ExamineItem& note = s.item("Note", 2.5f, 0.5f, "Paper");
    note.PaperReadTexts = "Don't go down to the cellar.";
    note.paperRotation = {90.0f, 0.0f, 0.0f};
    dusk::GameObject& o = note.gameObject();
    s.step(5);
    // Recorded after five frames of rest, since the note must later return to exactly this
    // rotation.
    const glm::quat lay = o.transform().rotation();
    s.examineIt();
    ASSERT_TRUE(s.examine->isPaper);
    const glm::vec3 at = s.examine->objectPosition;  // where it lay at the take-up
    ASSERT_TRUE(s.examine->rotSet);
    // The camera looks along +Z: facing it means looking along -Z, then the note's own offset.
    const glm::quat facing = dusk::eulerToQuat({0.0f, 180.0f, 0.0f}) * dusk::eulerToQuat({90.0f, 0.0f, 0.0f});
    EXPECT_TRUE(sameRotation(o.transform().rotation(), facing));

    struct Step {
        bool open;
    };
    // The key toggles, unlike the name hint, which needs it held. The sequence ends open so that
    // the put-back has a panel to close.
    for (const Step& st : {Step{true}, Step{false}, Step{true}}) {
        s.press(KeyCode::X);
        // A frame with the key up again, so that the next round is a fresh press.
        s.step();
        EXPECT_EQ(s.examine->isReaded, st.open);
        EXPECT_EQ(s.paperPanel->activeSelf(), st.open);
        if (st.open) {
            EXPECT_EQ(s.paperText->text, "Don't go down to the cellar.");
        }
    }
    s.putBack();
    EXPECT_FALSE(s.paperPanel->activeSelf()) << "putting it back closes the text";
    EXPECT_FALSE(s.examine->isReaded);
    EXPECT_EQ(o.transform().position(), at);
    EXPECT_TRUE(sameRotation(o.transform().rotation(), lay));
    // A note goes back fixed and without gravity, unlike the photo frame, which gets its free body
    // back.
    EXPECT_TRUE(drag_test::DragScene::body(o).isKinematic);
    EXPECT_FALSE(drag_test::DragScene::body(o).useGravity);
    EXPECT_FALSE(o.getComponent<dusk::Collider>()->isTrigger) << "the ray finds it again";
    // The ray is given time well past the put-back before it is asked for the note again.
    s.waitOutAntiSpam();
    s.step(2);
    EXPECT_EQ(s.examine->objectRaycast.get(), &o);
}

TEST(ExamineManager, TheGrabKeyIsIgnoredForHalfASecondAfterAPutBack) {
    struct Case {
        int waitFrames;
        bool takenUp;
    };
    // 5 frames are 0.1 s, inside the pause; 30 are 0.6 s, just past it.
    for (const Case& c : {Case{5, false}, Case{30, true}}) {
        ExamineScene s;
        s.item("Vase", 2.5f, 0.8f);
        s.examineIt();
        s.putBack();
        ASSERT_FALSE(s.examine->isObjectHeld);
        s.step(c.waitFrames);
        s.press(KeyCode::G);
        s.step();
        EXPECT_EQ(s.examine->isObjectHeld, c.takenUp) << c.waitFrames;
    }
}

TEST(ExamineManager, NothingIsTakenUpWhileTheDragCarries) {
    ExamineScene s;
    s.box("Box", 2.5f);  // carried at 1.75 m
    s.takeUp();
    ASSERT_TRUE(s.drag->isObjectHeld);
    // A small note nearer than the carried box.
    auto& o = s.engine.createObject("Receipt");
    // At 0.8 m the note is in front of the box carried at 1.75 m, so the examine ray meets it
    // first.
    o.transform().setPosition(s.eye() + s.ahead() * 0.8f);
    o.setLayer(dusk::Layers::nameToLayer("Interact"));
    o.setTag("Paper");
    o.addComponent<dusk::BoxCollider>()->size = glm::vec3(0.1f, 0.1f, 0.02f);
    o.addComponent<dusk::Rigidbody>()->isKinematic = true;
    o.addComponent<ExamineItem>()->examineDistance = 0.5f;
    s.waitOutAntiSpam();
    // The note really is the target, so what blocks the take-up is the carrying and not a missed
    // aim.
    ASSERT_EQ(s.examine->objectRaycast.get(), &o);
    EXPECT_TRUE(s.examine->otherHeld);
    // The press lets the box go; it takes nothing up.
    s.press(KeyCode::G);
    // Extra frames, so that a take-up begun late by the same press would still be caught.
    s.step(3);
    EXPECT_FALSE(s.drag->isObjectHeld);
    EXPECT_FALSE(s.examine->isExaminig);
    EXPECT_FALSE(s.examine->isObjectHeld);
    // With the hands free, the next press does.
    s.press(KeyCode::G);
    s.step();
    EXPECT_TRUE(s.examine->isObjectHeld);
}

TEST(ExamineManager, TheDragAndTheHandStandBackWhileAnObjectIsExamined) {
    ExamineScene s;
    auto* hand = s.look->addComponent<DynamicObjectManager>();
    // Nothing in this scene has the tag, so holding the use key grabs nothing and the test sees
    // the idle hand alone.
    hand->DynamicObjectTag = "Fitting";
    s.item("Vase", 1.2f, 0.6f);
    s.box("Box", 2.4f);  // behind the vase: the rays reach it once the vase is up
    s.examineIt();
    ASSERT_TRUE(s.examine->isObjectHeld);
    s.step(20);
    // The carrying has a valid target all this time, so the checks after the put-back mean
    // something: the box could be taken.
    EXPECT_EQ(s.drag->objectRaycast.get(), s.engine.find("Box")) << "the drag's ray passes the examined vase";
    // Pressing and releasing the use key runs the hand through both paths on which it might give
    // the look back.
    s.hold(KeyCode::E);
    s.step(10);
    EXPECT_TRUE(hand->otherHeld);
    EXPECT_FALSE(s.mouseLook->enabled()) << "the hand gives no look back while examining";
    s.release(KeyCode::E);
    s.step(2);
    EXPECT_FALSE(s.mouseLook->enabled());
    s.putBack();
    EXPECT_FALSE(s.examine->isObjectHeld);
    // Both components listen to the same key, and the box is within reach when it is pressed, so
    // the press has to be used up by the examination.
    EXPECT_FALSE(s.drag->GrabObject) << "the put-back press takes nothing up";
    EXPECT_FALSE(s.drag->isObjectHeld);
    EXPECT_TRUE(s.mouseLook->enabled());
}

TEST(ExamineManager, AFittingInHandIsLetGoWhenAnObjectIsTakenUp) {
    ExamineScene s;
    auto* hand = s.look->addComponent<DynamicObjectManager>();
    hand->DynamicObjectTag = "Fitting";
    s.item("Vase", 2.5f, 0.8f);
    auto& o = s.engine.createObject("Drawer");  // a small drawer front between the eye and the vase
    o.transform().setPosition(s.eye() + s.ahead() * 0.8f);
    o.setLayer(dusk::Layers::nameToLayer("Interact"));
    o.setTag("Fitting");
    o.addComponent<dusk::BoxCollider>()->size = glm::vec3(0.1f, 0.1f, 0.05f);
    auto* drawer = o.addComponent<DynamicObject>();
    drawer->dynamicType = DynamicObject::dynamic::Drawer;
    // The travel is wide enough for the drawer to be shifted 1 m aside below without meeting a
    // limit.
    drawer->MinMove = -5.0f;
    drawer->MaxMove = 5.0f;
    s.step(2);
    s.hold(KeyCode::E);
    s.step(3);
    ASSERT_TRUE(hand->isHeld);
    // The way to the vase must be clear, while the drawer stays in the hand because the use key is
    // still down.
    o.transform().setPosition(s.eye() + s.ahead() * 0.8f + glm::vec3(1.0f, 0.0f, 0.0f));  // slid out of the way
    s.step(2);
    ASSERT_TRUE(hand->isHeld) << "held fittings stay in hand off the crosshair";
    // Both keys are down in this frame. The examination wins and the hand lets go without waiting
    // for its own key.
    s.press(KeyCode::G);
    s.step();
    ASSERT_TRUE(s.examine->isObjectHeld);
    EXPECT_FALSE(hand->isHeld);
    EXPECT_FALSE(s.mouseLook->enabled()) << "letting go gives no look back while examining";
    // The late release finds nothing in the hand and must not unlock the look by itself.
    s.release(KeyCode::E);
    s.step(3);
    EXPECT_FALSE(s.mouseLook->enabled());
    s.putBack();
    EXPECT_TRUE(s.mouseLook->enabled());
}

TEST(ExamineManager, WithoutARigidBodyTheRequestEndsWithAnError) {
    ExamineScene s;
    s.item("Statue", 2.5f, 0.8f, "Examine", false);
    s.examineIt();
    // 0.8 s is longer than the pause after a press, and an error repeated on every frame would
    // raise the count above 1.
    s.step(40);
    EXPECT_EQ(s.logged("Statue need Rigidbody Component to pickup"), 1);
    // The request has to be withdrawn as a whole; if it stayed set, the player would be left
    // locked with nothing in hand.
    EXPECT_FALSE(s.examine->isExaminig);
    EXPECT_FALSE(s.examine->isObjectHeld);
    EXPECT_FALSE(s.examine->antiSpam) << "the pause is over; the key works again";
    EXPECT_TRUE(s.mouseLook->enabled());
    EXPECT_TRUE(s.lean->enabled());
}

TEST(ExamineManager, WhilePausedNothingChanges) {
    ExamineScene s;
    ExamineItem& note = s.item("Note", 2.5f, 0.5f, "Paper");
    note.PaperReadTexts = "text";
    s.step(2);
    // First the take-up is tried during a pause, later the reading and the put-back.
    s.manager->isPaused = true;
    s.press(KeyCode::G);
    s.step(3);
    EXPECT_FALSE(s.examine->isExaminig);
    s.manager->isPaused = false;
    s.examineIt();
    ASSERT_TRUE(s.examine->isObjectHeld);
    s.manager->isPaused = true;
    s.press(KeyCode::X);
    // Without this wait the next press could be ignored because of the short pause after the
    // take-up, and the test would prove nothing about the pause menu.
    s.waitOutAntiSpam();
    s.press(KeyCode::G);
    s.step();
    EXPECT_FALSE(s.examine->isReaded);
    EXPECT_TRUE(s.examine->isObjectHeld);
}

TEST(ExamineManager, DestroyedInTheHandsItGivesThePlayerBack) {
    ExamineScene s;
    dusk::GameObject& o = s.item("Vase", 2.5f, 0.8f).gameObject();
    s.examineIt();
    ASSERT_TRUE(s.examine->isObjectHeld);
    // No put-back takes place, so the manager has to see that its object is gone and release the
    // player itself.
    s.engine.destroy(o);
    s.step(3);
    EXPECT_FALSE(s.examine->isObjectHeld);
    EXPECT_FALSE(s.examine->isExaminig);
    EXPECT_TRUE(s.mouseLook->enabled());
    EXPECT_TRUE(s.crosshair->enabled());
}

TEST(ExamineManager, SwitchedOffWhileExaminingItPutsTheObjectBack) {
    ExamineScene s;
    dusk::GameObject& o = s.item("Vase", 2.5f, 0.8f).gameObject();
    s.examineIt();
    ASSERT_TRUE(s.examine->isObjectHeld);
    const glm::vec3 at = s.examine->objectPosition;
    s.examine->setEnabled(false);
    // No frame has run since the switch-off: the object must be back at once, because a disabled
    // component gets no further updates to finish the job.
    EXPECT_FALSE(s.examine->isObjectHeld);
    EXPECT_EQ(o.transform().position(), at);
    EXPECT_TRUE(s.mouseLook->enabled());
    EXPECT_TRUE(s.lean->enabled());
    s.examine->setEnabled(true);
    s.step(2);
    // Two frames are only 0.04 s, far inside the half-second pause, so the press works only if
    // switching off cleared it.
    s.press(KeyCode::G);
    EXPECT_TRUE(s.examine->isObjectHeld) << "no pause left over";
}

TEST(ExamineManager, ClosingThePauseMenuWhileExaminingLeavesThePlayerLocked) {
    ExamineScene s;
    s.item("Vase", 2.5f, 0.8f);
    s.examineIt();
    ASSERT_TRUE(s.examine->isObjectHeld);
    s.manager->Unpause();  // the resume button: gives the look and the lean back
    EXPECT_TRUE(s.mouseLook->enabled());
    // One frame must be enough. The lock therefore has to be renewed while an object is up;
    // setting it once at the take-up would lose to the menu.
    s.step();
    EXPECT_TRUE(s.locked());
    EXPECT_FALSE(s.lean->enabled());
}

// Listed or not, a take-up hides the icons and the release gives them back: an unlisted note
// has no icon of its own, but the rings of the things beside it must not cover it.
TEST(ExamineManager, FloatingIconsAreHiddenWhileAnyObjectIsUp) {
    for (bool listed : {true, false}) {
        ExamineScene s;
        // Placed on the manager's object, where the examination has to find it by itself, since no
        // field is set here.
        auto* icons = s.manager->gameObject().addComponent<UIFloatingItem>();
        dusk::GameObject& o = s.item("Vase", 2.5f, 0.8f).gameObject();
        if (listed) icons->AllItemsList.emplace_back(&o);
        s.examineIt();
        ASSERT_TRUE(s.examine->isObjectHeld);
        s.putBack();
        using Calls = std::vector<std::pair<std::string, bool>>;
        // The whole record is compared, so hiding twice, or showing before the release, fails as
        // well.
        const Calls expected{{"Vase", false}, {"Vase", true}};
        EXPECT_EQ(icons->calls, expected) << (listed ? "listed" : "not listed");
    }
}

TEST(ExamineManager, MissingPartnersAreReported) {
    ExamineScene s;
    auto& bare = s.engine.createObject("BareLook");
    bare.addComponent<ExamineManager>();
    // Checked before a frame runs: the report comes when the component is added, and once.
    EXPECT_EQ(s.logged("Missing one or more scripts in BareLook"), 1);
    s.step(3);  // and it runs on without them
}

}  // namespace
