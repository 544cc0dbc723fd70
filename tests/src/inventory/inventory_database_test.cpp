/*
 * Checks how the item database turns the entries set in the editor, each with its nested
 * properties, into the records the game looks up by id. An id is simply the position in the list,
 * whatever number was stored. Most tests go through a small scene that fills in the entries during
 * construction and steps one frame, after which the records can be read. The last test sets the
 * list by field name from generic values instead, the way level data arrives.
 */
#include "src/inventory/inventory_database.h"

#include <gtest/gtest.h>

namespace {

struct DatabaseScene {
    dusk::Engine engine;
    InventoryDatabase* db = nullptr;

    explicit DatabaseScene(std::vector<ItemMapper> entries) {
        engine.beginConstruction();
        db = engine.createObject("GAMEMANAGER").addComponent<InventoryDatabase>();
        // The entries have to be in place before construction ends, because the records are built
        // from them by the time the first step is over.
        db->ItemDatabase = std::move(entries);
        engine.endConstruction();
        engine.step(0.02);
    }
};

ItemMapper entry(std::string title, int storedId) {
    ItemMapper m;
    m.Title = std::move(title);
    m.ID = storedId;
    return m;
}

TEST(InventoryDatabase, IdsBecomePositionsInRecordsAndInTheEditorList) {
    // Stored ids of 7, 7 and 2 must come out as 0, 1 and 2, so neither a duplicate nor a gap
    // survives.
    DatabaseScene s({entry("Key", 7), entry("Pills", 7), entry("Battery", 2)});
    ASSERT_EQ(s.db->Items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.db->Items[i].ID, i);
        EXPECT_EQ(s.db->ItemDatabase[i].ID, i);
    }
    EXPECT_EQ(s.db->Items[1].Title, "Pills");
}

TEST(InventoryDatabase, FieldsAreCopiedFromTheEntryAndItsProperties) {
    ItemMapper m = entry("Medkit", 0);
    m.Description = "Heals";
    m.itemIdentifier = itemType::Heal;
    m.Stackable = m.isUsable = m.Combinable = m.GetItemCombine = m.CombineNoRemove = m.UseItemSwitcher = true;
    // The numbers all differ, so a property copied into the wrong field shows up as a wrong value.
    m.properties.MaxItemCount = 3;
    m.properties.CombineWithID = 4;
    m.properties.CombinedID = 5;
    m.properties.ItemSwitcherID = 6;
    m.properties.healAmount = 40;
    m.properties.weaponID = 2;
    DatabaseScene s({m});
    const Item& it = s.db->Items[0];
    EXPECT_EQ(it.Description, "Heals");
    EXPECT_EQ(it.ItemIdentifier, itemType::Heal);
    EXPECT_TRUE(it.Stackable && it.IsUsable && it.Combinable && it.GetItemCombine && it.CombineNoRemove &&
                it.UseItemSwitcher);
    EXPECT_EQ(it.MaxItemCount, 3);
    EXPECT_EQ(it.CombineWithID, 4);
    EXPECT_EQ(it.CombinedID, 5);
    EXPECT_EQ(it.ItemSwitcherID, 6);
    EXPECT_EQ(it.HealAmount, 40);
    EXPECT_EQ(it.WeaponID, 2);
}

TEST(InventoryDatabase, FreshEntryHasNoHeldItemAndZeroNumbers) {
    Properties p;
    // Zero cannot stand for "no held item", since it is the switcher's first position; hence -1.
    EXPECT_EQ(p.ItemSwitcherID, -1);
    EXPECT_EQ(p.MaxItemCount + p.CombineWithID + p.CombinedID + p.healAmount + p.weaponID, 0);
    ItemMapper m;
    EXPECT_EQ(m.properties.ItemSwitcherID, -1);
}

TEST(InventoryDatabase, UnknownIdsGiveNoItem) {
    DatabaseScene s({entry("A", 0), entry("B", 0)});
    // With two entries the valid ids are 0 and 1, so these are one below the range, the first one
    // past it and one far outside.
    for (int id : {-1, 2, 100}) EXPECT_EQ(s.db->GetItemByID(id), nullptr) << id;
    DatabaseScene empty({});
    EXPECT_TRUE(empty.db->Items.empty());
    EXPECT_EQ(empty.db->GetItemByID(0), nullptr);
}

TEST(InventoryDatabase, RecordsAreSharedNotCopied) {
    DatabaseScene s({entry("A", 0), entry("B", 0), entry("C", 0), entry("D", 0), entry("Gun", 0)});
    // The change is made through one lookup and read through another, which works only if both
    // reach the same record.
    s.db->GetItemByID(4)->WeaponID = 3;
    EXPECT_EQ(s.db->GetItemByID(4)->WeaponID, 3);
    EXPECT_EQ(s.db->GetItemByID(4), &s.db->Items[4]);
}

TEST(InventoryDatabase, EntriesReadFromLevelValues) {
    dusk::Engine engine;
    engine.beginConstruction();
    auto* db = engine.createObject("GAMEMANAGER").addComponent<InventoryDatabase>();
    // The enum is given by its name. Fields missing from the map keep their defaults, which the
    // ItemSwitcherID of -1 below confirms even though other properties were set.
    dusk::setField(*db, "ItemDatabase",
                   dusk::Value(dusk::ValueList{dusk::Value(dusk::ValueMap{
                       {"Title", dusk::Value(std::string("Key"))},
                       {"itemIdentifier", dusk::Value(std::string("Weapon"))},
                       {"properties", dusk::Value(dusk::ValueMap{{"MaxItemCount", dusk::Value(2)}})}})}));
    engine.endConstruction();
    engine.step(0.02);
    ASSERT_EQ(db->Items.size(), 1u);
    EXPECT_EQ(db->Items[0].ItemIdentifier, itemType::Weapon);
    EXPECT_EQ(db->Items[0].MaxItemCount, 2);
    EXPECT_EQ(db->Items[0].ItemSwitcherID, -1);
}

}  // namespace
