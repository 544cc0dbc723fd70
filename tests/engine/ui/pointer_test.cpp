/*
 * Drives the UI with simulated pointer moves, presses and clicks and checks which widgets react
 * and in what order. Buttons report clicks to a list owned by the test, while Probe components
 * write the events they receive to a journal owned by the fixture. Probe also acts as a draggable
 * icon: it follows the pointer and switches its CanvasGroup's ray blocking off and on around the
 * drag, which changes what later events hit.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_fixture.h"

#include <string>

using namespace dusk;
using dusk::test::UiTest;

namespace {

// Probes reach the running test's journal through this pointer. It is set only between SetUp and
// TearDown, and note needs it set, so no Probe may receive events outside that span.
std::vector<std::string>* gJournal = nullptr;

// Writes every pointer event it receives into the journal.
class Probe : public Component,
              public PointerEnterHandler,
              public PointerExitHandler,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerClickHandler,
              public BeginDragHandler,
              public DragHandler,
              public EndDragHandler,
              public DropHandler {
    DUSK_COMPONENT(Probe)
public:
    void note(const char* what) { gJournal->push_back(gameObject().name() + "." + what); }
    void onPointerEnter(PointerEventData&) override { note("enter"); }
    void onPointerExit(PointerEventData&) override { note("exit"); }
    void onPointerDown(PointerEventData&) override { note("down"); }
    void onPointerUp(PointerEventData&) override { note("up"); }
    void onPointerClick(PointerEventData&) override { note("click"); }
    // A dragged object needs a CanvasGroup and a RectTransform beside its Probe, since the drag
    // handlers use both directly. The slots have no CanvasGroup and serve only as drop targets.
    void onBeginDrag(PointerEventData&) override {
        note("beginDrag");
        // The dragged icon lets rays through so the drop lands on what is beneath it.
        gameObject().getComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void onDrag(PointerEventData& e) override {
        note("drag");
        gameObject().getComponent<RectTransform>()->setPosition(e.position);
    }
    // Blocking rays again lets the next click hit the icon where it was dropped.
    void onEndDrag(PointerEventData&) override {
        note("endDrag");
        gameObject().getComponent<CanvasGroup>()->blocksRaycasts = true;
    }
    // The dragged object is still known while the drop is delivered, which the "dropped:Icon"
    // entry proves.
    void onDrop(PointerEventData& e) override {
        note("drop");
        gJournal->push_back("dropped:" + (e.pointerDrag ? e.pointerDrag->name() : std::string("none")));
    }
};
void Probe::reflect(Reflector<Probe>&) {}

struct PointerTest : UiTest {
    std::vector<std::string> journal;
    void SetUp() override {
        UiTest::SetUp();
        gJournal = &journal;
    }
    void TearDown() override { gJournal = nullptr; }
    // The listener keeps a reference to clicks, so that list must outlive any click on the button.
    // The name is kept as a bare pointer, which suits the string literals passed here.
    Button& button(const char* name, glm::vec2 corner, std::vector<std::string>& clicks) {
        GameObject& o = widget(name, corner, {100, 100});
        o.addComponent<Image>();
        auto* b = o.addComponent<Button>();
        b->onClick.addListener([&clicks, name] { clicks.push_back(name); });
        return *b;
    }
};

TEST_F(PointerTest, ClickReachesTheTopmostRayBlockingWidgetOnly) {
    struct Case {
        const char* setup;
        glm::vec2 at;
        std::vector<std::string> expected;
    };
    // Under spans 100 to 200 on both axes and Top 150 to 250, so (160, 160) lies in both and (110,
    // 110) in Under alone.
    const Case cases[] = {
        {"plain", {160, 160}, {"Top"}},           // both under the pointer: the later one is on top
        {"plain", {110, 110}, {"Under"}},         // only the lower one there
        {"coverNoRaycast", {160, 160}, {"Top"}},  // a picture that lets rays through changes nothing
        {"cover", {160, 160}, {}},                // a picture on top eats the click
        {"groupOff", {160, 160}, {"Under"}},      // a group that lets rays through
        {"notInteractable", {160, 160}, {}},      // the top button still blocks, but does nothing
    };
    GameObject* const base = canvas;
    for (const Case& c : cases) {
        std::vector<std::string> clicks;
        GameObject& root = widget("Root", {0, 0}, {1280, 720});
        // The button helper names no parent, so canvas points at this case's root while its
        // widgets are built, and destroying that root clears the case.
        canvas = &root;
        button("Under", {100, 100}, clicks);
        Button& top = button("Top", {150, 150}, clicks);
        std::string s = c.setup;
        // The cover spans 140 to 340 and is created last, so it lies above both buttons at (160,
        // 160); only raycastTarget decides whether it takes the click.
        if (s == "cover" || s == "coverNoRaycast") {
            auto* cover = widget("Cover", {140, 140}, {200, 200}, &root).addComponent<Image>();
            cover->raycastTarget = s == "cover";
        }
        if (s == "groupOff") top.gameObject().addComponent<CanvasGroup>()->blocksRaycasts = false;
        if (s == "notInteractable") top.interactable = false;
        click(c.at);
        EXPECT_EQ(clicks, c.expected) << s;
        engine.destroy(root);
        // The old buttons refer to this round's clicks list, so they have to be gone before the
        // next case clicks.
        engine.step(0.02);
        canvas = base;
    }
}

TEST_F(PointerTest, DragDeliversDropBeforeEndDragAndClickNeedsTheSameTarget) {
    GameObject& slotA = widget("SlotA", {100, 100}, {50, 50});
    slotA.addComponent<Image>();
    slotA.addComponent<Probe>();
    GameObject& slotB = widget("SlotB", {300, 100}, {50, 50});
    slotB.addComponent<Image>();
    slotB.addComponent<Probe>();
    GameObject& icon = widget("Icon", {105, 105}, {40, 40});
    icon.addComponent<Image>();
    icon.addComponent<CanvasGroup>();
    icon.addComponent<Probe>();

    moveTo({120, 120});
    press(true);
    // This move only begins the drag. The next one gives the single "Icon.drag" entry and carries
    // the icon to (320, 120), which is why the icon ends up on slot B.
    moveTo({200, 120});
    moveTo({320, 120});
    // On release, up goes to the pressed icon, then slot B gets the drop, and endDrag comes last.
    // There is no "Icon.click", because the pointer is over slot B and not over the widget that
    // was pressed.
    press(false);
    // The icon covers slot A; once it lets rays through while dragged, slot B is under the pointer.
    EXPECT_EQ(journal, (std::vector<std::string>{"Icon.enter", "Icon.down", "Icon.beginDrag", "Icon.exit", "Icon.drag",
                                                 "SlotB.enter", "Icon.up", "SlotB.drop", "dropped:Icon",
                                                 "Icon.endDrag"}));

    journal.clear();
    click({325, 125});  // the icon now sits on slot B
    EXPECT_EQ(journal, (std::vector<std::string>{"SlotB.exit", "Icon.enter", "Icon.down", "Icon.up", "Icon.click"}));
    // Neither the icon nor the slots carry a Button, and clicking them selects nothing.
    EXPECT_EQ(engine.system<EventSystem>().currentSelectedGameObject(), nullptr);
}

TEST_F(PointerTest, PressSelectsTheButtonUnderThePointer) {
    std::vector<std::string> clicks;
    Button& b = button("Apply", {500, 500}, clicks);
    click({550, 550});
    EXPECT_EQ(engine.system<EventSystem>().currentSelectedGameObject(), &b.gameObject());
    EXPECT_EQ(clicks, std::vector<std::string>{"Apply"});
    moveTo({550, 550});
    press(true);
    // The button spans 500 to 600, so (10, 10) is outside it and the count stays at the one click
    // made earlier.
    moveTo({10, 10});  // released elsewhere: no click
    press(false);
    EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
