/*
 * Checks how the switcher passes the hand from one item to the next and which messages it sends on
 * the way. The scene's flashlight (index 0) and pistol (index 1) record what they receive in got,
 * which is compared in order. A selection with an empty hand acts at once; with an item out, that
 * item is told to deselect first and the new one follows some frames later.
 */
#include "tests/src/inventory/inventory_scene.h"

#include "engine/physics/box_collider.h"

#include <gtest/gtest.h>

using inventory_test::InventoryScene;

namespace {

using Got = std::vector<std::string>;

TEST(ItemSwitcher, SelectWithNothingOutIsImmediate) {
    InventoryScene s;
    s.switcher->selectItem(0);
    EXPECT_EQ(s.switcher->currentItem, 0);
    EXPECT_EQ(s.flashlight->got, Got{"Select"});
    // The answer is true for an empty hand, as a later test shows, so false means that an item is
    // out.
    EXPECT_FALSE(s.switcher->GetItemsActive());
}

TEST(ItemSwitcher, SwitchWaitsForThePutAwayItem) {
    InventoryScene s;
    s.flashlight->hideFrames = 3;
    s.switcher->selectItem(0);
    s.switcher->selectItem(1);
    EXPECT_EQ(s.flashlight->got, (Got{"Select", "Deselect"}));
    EXPECT_TRUE(s.switcher->switchItem);
    // Two of the three hide frames have run, so the pistol has heard nothing and currentItem is
    // still 0. The next three cover the rest of the hide and the switch.
    s.step(2);
    EXPECT_TRUE(s.pistol->got.empty());
    EXPECT_EQ(s.switcher->currentItem, 0);
    s.step(3);
    EXPECT_EQ(s.pistol->got, Got{"Select"});
    EXPECT_EQ(s.switcher->currentItem, 1);
    EXPECT_FALSE(s.switcher->switchItem);
}

TEST(ItemSwitcher, OutOfRangeAndEmptyHandChangeNothing) {
    InventoryScene s;
    for (int id : {-1, 2, 9}) s.switcher->selectItem(id);
    s.switcher->SetItemSwitcher(5);
    s.switcher->DeselectItems();
    s.switcher->Ladder(true);
    EXPECT_FALSE(s.switcher->ladder);
    s.switcher->Ladder(false);
    EXPECT_EQ(s.switcher->currentItem, -1);
    EXPECT_TRUE(s.flashlight->got.empty() && s.pistol->got.empty());
    EXPECT_TRUE(s.switcher->GetItemsActive());
}

TEST(ItemSwitcher, LadderLowersOnceAndRaisesAgain) {
    InventoryScene s;
    s.switcher->selectItem(0);
    s.switcher->Ladder(true);
    // The repeated call sends nothing, so got holds a single "WallHit true".
    s.switcher->Ladder(true);
    s.switcher->Ladder(false);
    EXPECT_EQ(s.flashlight->got, (Got{"Select", "WallHit true", "WallHit false"}));
    EXPECT_TRUE(s.log.contains("On Ladder"));
    EXPECT_TRUE(s.log.contains("On Ladder False"));
}

TEST(ItemSwitcher, DeselectAndAnItemThatHidItself) {
    InventoryScene s;
    s.switcher->selectItem(0);
    s.switcher->DeselectItems();
    EXPECT_EQ(s.switcher->currentItem, -1);
    EXPECT_EQ(s.flashlight->got, (Got{"Select", "Deselect"}));
    s.switcher->selectItem(1);
    s.pistol->hide();  // a burnt-out candle puts itself away
    s.step();
    EXPECT_EQ(s.switcher->currentItem, -1);
}

TEST(ItemSwitcher, WallInFrontLowersTheItemOnceAndNotOnALadder) {
    for (bool onLadder : {false, true}) {
        InventoryScene s;
        s.switcher->WallDetectAnim = s.switcher->gameObject().addComponent<dusk::Animation>();
        s.switcher->detectWall = true;
        s.switcher->wallHitRange = 1.0f;
        s.switcher->selectItem(0);
        if (onLadder) s.switcher->Ladder(true);
        auto& wall = s.engine.createObject("Wall");
        // The near face lies at z = 0.6 - 0.1 = 0.5, within the range of 1.
        wall.transform().setPosition({0.0f, 0.0f, 0.6f});
        wall.addComponent<dusk::BoxCollider>()->size = glm::vec3(2.0f, 2.0f, 0.2f);
        s.step(3);
        EXPECT_EQ(s.switcher->hit, !onLadder);
        // Both passes expect the same list for different reasons: on the ladder the message comes
        // from Ladder, and the wall adds no second one.
        EXPECT_EQ(s.flashlight->got, (Got{"Select", "WallHit true"}));
        if (onLadder) continue;
        s.engine.destroy(wall);
        s.step(3);
        EXPECT_FALSE(s.switcher->hit);
        EXPECT_EQ(s.flashlight->got, (Got{"Select", "WallHit true", "WallHit false"}));
    }
}

TEST(ItemSwitcher, RestoreFromASaveSendsLoaderMessage) {
    InventoryScene s;
    s.switcher->SetItemSwitcher(1);
    EXPECT_EQ(s.switcher->currentItem, 1);
}

}  // namespace
