/*
 * Exercises the inventory through a scene fixture that holds the slots, panels, item database,
 * switcher and health. Tests put items in with fill, act through inventory calls or through clicks
 * and drops on slots, and then read back slots, texts, buttons and sounds. Amounts can be read
 * straight after a call, while an emptied slot or a changed count text is read after step has run
 * a frame, so the place of step matters. Items take the lowest free slots in the order fill names
 * them, which is why tests can address them by index.
 */
#include "tests/src/inventory/inventory_scene.h"

#include <gtest/gtest.h>

using inventory_test::InventoryScene;
namespace ids = inventory_test;

namespace {

TEST(Inventory, StartMakesTheSlotsAndClearsTheTexts) {
    InventoryScene s(3);
    ASSERT_EQ(s.inv->slots.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.slot(i)->id, i);
        EXPECT_EQ(s.inv->slots[i]->parent(), s.inv->SlotsPanel.get());
    }
    EXPECT_EQ(s.inv->selectedID, -1);
    EXPECT_EQ(s.label->text, "");
    EXPECT_FALSE(s.inv->CheckItemIDInventory(ids::Key));
}

TEST(Inventory, StackableItemsShareASlotOthersTakeAnother) {
    InventoryScene s(4);
    // The second Pills entry joins slot 0, giving 1 + 2 = 3, while the second Key takes slot 2
    // because keys do not stack. Slot 3 stays free, which even a growing stack depends on.
    s.fill({{ids::Pills, 1}, {ids::Key, 1}, {ids::Pills, 2}, {ids::Key, 1}});
    EXPECT_EQ(s.itemIn(0), ids::Pills);
    EXPECT_EQ(s.icon(0)->amount, 3);
    EXPECT_EQ(s.countText(0), "3");
    EXPECT_EQ(s.itemIn(1), ids::Key);
    EXPECT_EQ(s.itemIn(2), ids::Key);
    EXPECT_EQ(s.inv->itemIDs(), (std::vector<int>{ids::Pills, ids::Key, ids::Key}));
    EXPECT_EQ(s.icon(1)->gameObject().name(), "Key");
    // With two keys held, the one in the lower slot goes. The frame after it lets the removed icon
    // leave before the slot is read.
    s.inv->RemoveItem(ids::Key);
    s.step();
    EXPECT_EQ(s.itemIn(1), -1);
    EXPECT_EQ(s.itemIn(2), ids::Key);
    EXPECT_EQ(s.inv->itemIDs(), (std::vector<int>{ids::Pills, ids::Key}));
}

TEST(Inventory, StackingNeedsSomeEmptySlot) {
    // One slot left: a held stack still grows; none left: nothing is added.
    InventoryScene s(2);
    s.fill({{ids::Pills, 1}});
    s.inv->AddItemToSlot(ids::Pills, 1);
    EXPECT_EQ(s.icon(0)->amount, 2);
    s.fill({{ids::Key, 1}});
    EXPECT_FALSE(s.inv->CheckInventorySpace());
    // Both slots are taken now, so all three calls are refused: growing the held stack, adding a
    // new item, and adding to slot 0 by its index.
    s.inv->AddItemToSlot(ids::Pills, 1);
    s.inv->AddItemToSlot(ids::Gun, 1);
    s.inv->AddSlotItem(0, ids::Gun, 1);
    EXPECT_EQ(s.icon(0)->amount, 2);
    EXPECT_EQ(s.inv->itemIDs().size(), 2u);
}

TEST(Inventory, UnknownIdsChangeNothing) {
    InventoryScene s(2);
    s.fill({{ids::Pills, 2}});
    // These ids must have no entry in the scene's database; giving 8 to an item there would break
    // the test. The getters answer -1 and nullptr, and the changing calls leave the pills alone.
    for (int id : {-1, 8, 99}) {
        s.inv->AddItemToSlot(id, 1);
        s.inv->RemoveItem(id);
        s.inv->RemoveItemAmount(id, 1);
        s.inv->SetWeaponID(id, 3);
        EXPECT_EQ(s.inv->GetItemAmount(id), -1);
        EXPECT_EQ(s.inv->GetItem(id), nullptr);
    }
    s.inv->RemoveItem(ids::Key);  // known but not held
    s.step();
    EXPECT_EQ(s.icon(0)->amount, 2);
    EXPECT_EQ(s.itemIn(1), -1);
}

TEST(Inventory, RemovingOneUnitOfAStack) {
    // A stackable item shows no number at a single unit, so going from 2 to 1 leaves an empty
    // text. That differs from "<empty>", which stands for a slot without an icon.
    struct Case {
        int start;
        int amountAfter;  // -1: the icon is gone
        const char* text;
    };
    for (const Case& c : {Case{3, 2, "2"}, Case{2, 1, ""}, Case{1, -1, "<empty>"}}) {
        InventoryScene s(2);
        s.fill({{ids::Pills, c.start}});
        s.inv->RemoveItem(ids::Pills);
        // Read before the frame on purpose: the amount is right as soon as the call returns, and
        // only the slot's text waits for the step.
        EXPECT_EQ(s.inv->GetItemAmount(ids::Pills), c.amountAfter) << c.start;
        s.step();
        EXPECT_EQ(s.countText(0), c.text) << c.start;
        EXPECT_EQ(s.inv->CheckItemIDInventory(ids::Pills), c.amountAfter != -1);
    }
}

TEST(Inventory, RemovingAnAmountKeepsAnEmptyWeapon) {
    struct Case {
        int id, start, take;
        bool kept;
    };
    // Pills go once the take reaches what is held, so 2 - 2 and 2 - 3 both empty the slot and 4 -
    // 3 leaves one. A gun keeps its slot in either case, and its amount is the plain difference: 2
    // - 2 = 0 and 1 - 5 = -4.
    for (const Case& c : {Case{ids::Gun, 2, 2, true}, Case{ids::Gun, 1, 5, true}, Case{ids::Pills, 2, 2, false},
                          Case{ids::Pills, 2, 3, false}, Case{ids::Pills, 4, 3, true}}) {
        InventoryScene s(2);
        s.fill({{c.id, c.start}});
        s.inv->RemoveItemAmount(c.id, c.take);
        s.step();
        EXPECT_EQ(s.itemIn(0) == c.id, c.kept) << c.id << " " << c.start << " " << c.take;
        if (c.kept) {
            EXPECT_EQ(s.icon(0)->amount, c.start - c.take);
        }
    }
}

TEST(Inventory, AmountsAndWeaponIds) {
    InventoryScene s(3);
    s.fill({{ids::Gun, 1}, {ids::Gun, 1}});
    // Not held reads as -1, which keeps it apart from a held weapon whose amount is 0.
    EXPECT_EQ(s.inv->GetItemAmount(ids::Key), -1);
    // The amount is set by id and not by slot, so both guns drop to 0.
    s.inv->SetItemAmount(ids::Gun, 0);
    s.step();
    EXPECT_EQ(s.icon(0)->amount, 0);
    EXPECT_EQ(s.icon(1)->amount, 0);
    EXPECT_EQ(s.countText(0), "0");  // a weapon's count is always shown
    s.inv->SetWeaponID(ids::Gun, 1);
    EXPECT_EQ(s.icon(0)->item->WeaponID, 1);
    EXPECT_EQ(s.inv->GetItem(ids::Gun), s.db->GetItemByID(ids::Gun));
}

TEST(Inventory, BackpacksAddSlotsUpToTheMaximum) {
    struct Case {
        int start, add;
        int after;
        bool warned;
    };
    // Sixteen slots are accepted and 17 are not: 12 + 4 fits, while 12 + 5 is refused as a whole,
    // adding none of the five and showing the warning.
    for (const Case& c : {Case{12, 4, 16, false}, Case{12, 5, 12, true}, Case{4, 2, 6, false}}) {
        InventoryScene s(c.start);
        s.inv->ExpandSlots(c.add);
        s.step();
        EXPECT_EQ(s.inv->slotAmout, c.after);
        ASSERT_EQ(s.inv->slots.size(), static_cast<size_t>(c.after));
        // The last id shows that added slots carry on the numbering, for example 15 after growing
        // from 12 to 16.
        EXPECT_EQ(s.slot(c.after - 1)->id, c.after - 1);
        EXPECT_EQ(s.warnings->shown, c.warned ? std::vector<std::string>{"Cannot carry more backpacks"}
                                              : std::vector<std::string>{});
    }
}

TEST(Inventory, HealingIsSpentOnlyBelowFullHealth) {
    for (bool atMaximum : {false, true}) {
        InventoryScene s(2);
        s.fill({{ids::Pills, 2}});
        // The flag decides, not the number: health stands at 100 in both passes, and only the pass
        // with the flag down gains 30, spends a pill and plays a sound.
        s.health->isMaximum = atMaximum;
        s.slot(0)->Click();
        // Counted after the click, so that a sound from selecting the slot stays out of the
        // difference.
        size_t before = s.soundsPlaying();
        s.inv->UseItem();
        EXPECT_EQ(s.inv->GetItemAmount(ids::Pills), atMaximum ? 2 : 1);
        EXPECT_FLOAT_EQ(s.health->Health, atMaximum ? 100.0f : 130.0f);
        EXPECT_EQ(s.soundsPlaying(), before + (atMaximum ? 0 : 1));
        EXPECT_FALSE(s.useButton->activeSelf());
        EXPECT_EQ(s.inv->selectedID, 0);  // the selection stays
    }
}

TEST(Inventory, UsingAHeldItemSelectsItInTheSwitcher) {
    InventoryScene s(3);
    s.fill({{ids::Key, 1}, {ids::Gun, 1}});
    s.tabPanel->setActive(true);
    s.slot(1)->Click();
    EXPECT_TRUE(s.useButton->activeSelf());
    // The gun belongs to switcher index 1. With nothing in hand the switcher takes it within this
    // call, while selectedSwitcherID is read after a frame.
    s.inv->UseItem();
    EXPECT_EQ(s.switcher->currentItem, 1);
    EXPECT_EQ(s.pistol->got, std::vector<std::string>{"Select"});
    s.step();
    EXPECT_EQ(s.inv->selectedSwitcherID, 1);
    // In hand already: selecting it again offers no Use.
    s.slot(1)->Click();
    EXPECT_FALSE(s.useButton->activeSelf());
}

TEST(Inventory, SelectionShowsTitleDescriptionAndButtons) {
    InventoryScene s(3);
    s.fill({{ids::Battery, 1}, {ids::Key, 1}});
    s.tabPanel->setActive(true);
    s.slot(0)->Click();
    EXPECT_EQ(s.label->text, "Battery");
    EXPECT_EQ(s.description->text, "Battery description");
    EXPECT_FALSE(s.combineButton->activeSelf());  // its partner is not held
    s.fill({{ids::Flashlight, 1}});
    // The partner arrived after the first selection, so the slot is clicked again before the
    // button is checked.
    s.slot(0)->Click();
    EXPECT_TRUE(s.combineButton->activeSelf());
    EXPECT_TRUE(s.icon(0)->selected);
    s.slot(1)->Click();
    EXPECT_FALSE(s.icon(0)->selected);
    EXPECT_EQ(s.inv->selectedID, 1);
    // A removed selection deselects itself.
    s.inv->RemoveItem(ids::Key);
    s.step();
    EXPECT_EQ(s.inv->selectedID, -1);
    EXPECT_EQ(s.label->text, "");
}

// Starts a test already in combine mode, with the ropes selected in slot 0 and the hooks in slot
// 1. The panel has to be shown first, since combine mode ends when it is closed.
struct CombineScene : InventoryScene {
    CombineScene(int slotCount, int ropes, int hooks) : InventoryScene(slotCount) {
        fill({{ids::Rope, ropes}, {ids::Hook, hooks}});
        tabPanel->setActive(true);
        slot(0)->Click();
        inv->CombineItem();
    }
};

TEST(Inventory, CombineModeMarksOnlyThePartner) {
    CombineScene s(3, 1, 3);
    // Every slot enters the mode, even the empty slot 2, but only the hooks in slot 1 are marked
    // as a match for the rope.
    EXPECT_TRUE(s.slot(0)->isCombining && s.slot(1)->isCombining && s.slot(2)->isCombining);
    EXPECT_TRUE(s.slot(1)->isCombinable);
    EXPECT_FALSE(s.slot(0)->isCombinable);
    EXPECT_FALSE(s.slot(2)->isCombinable);
    // The selected slot itself is no partner; a tap on a non-partner only hides buttons.
    s.slot(0)->Click();
    s.inv->CombineWith(s.icon(0)->item, 0);
    EXPECT_TRUE(s.slot(1)->isCombining);
    EXPECT_EQ(s.inv->GetItemAmount(ids::Rope), 1);
    // Closing the panel ends combine mode.
    s.tabPanel->setActive(false);
    s.step();
    EXPECT_FALSE(s.slot(1)->isCombining);
}

TEST(Inventory, CombiningASingleWithAStackWaitsForTheFreedSlot) {
    // Two slots, both filled: the product can only go where the rope was.
    CombineScene s(2, 1, 3);
    // The single rope is used up and the hooks drop from 3 to 2, but the rope's icon still fills
    // slot 0 until a frame has passed. The product is therefore missing at first and appears there
    // within two frames.
    s.slot(1)->Click();
    EXPECT_FALSE(s.slot(0)->isCombining);
    EXPECT_FALSE(s.inv->CheckItemIDInventory(ids::Rope));
    EXPECT_EQ(s.inv->GetItemAmount(ids::Hook), 2);
    EXPECT_FALSE(s.inv->CheckItemIDInventory(ids::GrapplingHook));
    s.step(2);
    EXPECT_EQ(s.itemIn(0), ids::GrapplingHook);
    EXPECT_EQ(s.inv->GetItemAmount(ids::Hook), 2);
}

TEST(Inventory, CombiningTwoStacksAddsAtOnce) {
    CombineScene s(3, 2, 3);
    // Both stacks keep a unit, 2 to 1 and 3 to 2, so no slot has to be freed. The product goes
    // straight into empty slot 2, and the checks need no step.
    s.slot(1)->Click();
    EXPECT_EQ(s.inv->GetItemAmount(ids::Rope), 1);
    EXPECT_EQ(s.inv->GetItemAmount(ids::Hook), 2);
    EXPECT_EQ(s.inv->GetItemAmount(ids::GrapplingHook), 1);
    EXPECT_EQ(s.itemIn(2), ids::GrapplingHook);
}

TEST(Inventory, BatteryWithoutAReloadableFlashlightChangesNoItem) {
    InventoryScene s(3);
    s.fill({{ids::Battery, 1}, {ids::Flashlight, 1}});
    s.tabPanel->setActive(true);
    s.slot(0)->Click();
    s.inv->CombineItem();
    size_t before = s.soundsPlaying();
    s.slot(1)->Click();
    EXPECT_FALSE(s.slot(0)->isCombining);
    // The one extra sound shows that the attempt was carried out, although neither item is spent.
    EXPECT_EQ(s.soundsPlaying(), before + 1);
    EXPECT_EQ(s.inv->GetItemAmount(ids::Battery), 1);
    EXPECT_EQ(s.inv->GetItemAmount(ids::Flashlight), 1);
}

TEST(Inventory, BackgroundClickClearsSelectionOnlyWhilePanelShown) {
    InventoryScene s(2);
    s.fill({{ids::Key, 1}});
    s.slot(0)->Click();
    dusk::PointerEventData e;
    s.manager->TabButtonPanel = nullptr;  // counts as not shown
    // Set by hand so that the flag reveals whether the click got as far as ending combine mode.
    s.slot(1)->isCombining = true;
    s.inv->onPointerClick(e);
    EXPECT_EQ(s.inv->selectedID, 0);
    EXPECT_TRUE(s.slot(1)->isCombining);
    s.manager->TabButtonPanel = s.tabPanel;
    s.inv->onPointerClick(e);
    EXPECT_EQ(s.inv->selectedID, -1);
    EXPECT_FALSE(s.icon(0)->selected);
    EXPECT_FALSE(s.slot(1)->isCombining);
}

TEST(Inventory, ClosingThePanelClearsTheSelection) {
    InventoryScene s(2);
    s.fill({{ids::Key, 1}});
    s.slot(0)->Click();
    s.tabPanel->setActive(false);
    // Read without a step: the selection is cleared as the panel closes, not in a later frame.
    EXPECT_EQ(s.inv->selectedID, -1);
    EXPECT_EQ(s.label->text, "");
}

TEST(Inventory, DroppingAnIconMovesOrSwaps) {
    InventoryScene s(3);
    s.fill({{ids::Key, 1}, {ids::Gun, 1}});
    s.tabPanel->setActive(true);
    s.slot(0)->Click();
    dusk::PointerEventData e;
    e.pointerDrag = &s.icon(1)->gameObject();
    // Slot 0 is occupied, so the two icons trade places. The selection follows the key from 0 to 1
    // instead of staying with the slot.
    s.slot(0)->onDrop(e);  // onto the selected key: swap
    EXPECT_EQ(s.itemIn(0), ids::Gun);
    EXPECT_EQ(s.itemIn(1), ids::Key);
    EXPECT_EQ(s.inv->selectedID, 1);
    // After the swap, icon 0 is the gun. Its drop onto empty slot 2 comes before the end of the
    // drag, so it settles there and does not return to slot 0.
    e.pointerDrag = &s.icon(0)->gameObject();
    s.slot(2)->onDrop(e);
    s.icon(0)->onEndDrag(e);
    EXPECT_EQ(s.itemIn(2), ids::Gun);
    EXPECT_EQ(s.itemIn(0), -1);
}

TEST(Inventory, ReleasedOutsideTheGridAnIconGoesBack) {
    InventoryScene s(2);
    s.fill({{ids::Key, 1}});
    auto* icon = s.icon(0);
    dusk::PointerEventData e;
    e.pointerDrag = &icon->gameObject();
    icon->onBeginDrag(e);
    EXPECT_EQ(icon->gameObject().parent(), s.inv->SlotsPanel.get());
    // While dragged, the icon lets raycasts through so that the slot beneath can receive the drop.
    // The end of the drag must turn this back on, or the icon could not be picked up again.
    EXPECT_FALSE(icon->gameObject().getComponent<dusk::CanvasGroup>()->blocksRaycasts);
    icon->onEndDrag(e);
    EXPECT_EQ(s.itemIn(0), ids::Key);
    EXPECT_TRUE(icon->gameObject().getComponent<dusk::CanvasGroup>()->blocksRaycasts);
    // Combine mode locks dragging.
    s.fill({{ids::Rope, 1}});
    s.slot(0)->isCombining = true;
    s.step();
    EXPECT_TRUE(icon->isDisabled);
    icon->onBeginDrag(e);
    EXPECT_EQ(s.itemIn(0), ids::Key);
}

TEST(Inventory, CountTextByKind) {
    InventoryScene s(4);
    s.fill({{ids::Pills, 1}, {ids::Gun, 1}, {ids::Battery, 4}});
    EXPECT_EQ(s.countText(0), "");
    EXPECT_EQ(s.countText(1), "1");
    EXPECT_EQ(s.countText(2), "4");
}

}  // namespace
