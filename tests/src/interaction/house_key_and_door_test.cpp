// The worked example in the house, headless: the key on the hall table is taken with "E",
// the living room door then offers "Unlock", a second "E" spends the key and a second later
// the door is Normal; the next "E" swings it open. And the first-aid kit heals a hurt player.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using spine_test::Json;

const std::string kLook = "Player/CameraHolder/LookPivot:InteractManager";
const std::string kDoor = "House/Hall/Props/LivingRoomDoorHinge/LivingRoomDoor:DynamicObject";
const std::string kHinge = "House/Hall/Props/LivingRoomDoorHinge";
const std::string kRow = "HUD/InGameHUD/InteractSprite:Text";

using HouseRun = spine_test::HeadlessRun;

HouseRun run(const std::string& replay, int frames, const std::vector<std::string>& dumps,
             const std::vector<std::string>& calls = {}) {
    return spine_test::runLevel("house", frames, replay, dumps, calls);
}

TEST(HouseKeyAndDoor, TheHallKeyUnlocksTheLivingRoomDoorAndIsSpent) {
    const std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_key_door.replay");
    ASSERT_FALSE(replay.empty());
    HouseRun r = run(replay, 220,
                {kLook + "@8", kRow + "@8", "GAMEMANAGER:Inventory@8", "GAMEMANAGER:Inventory@14", kLook + "@50",
                 kRow + "@50", kDoor + "@50", kDoor + "@57", "GAMEMANAGER:Inventory@57", kDoor + "@150",
                 "GAMEMANAGER:Inventory@150", kDoor + "@220", kHinge + "@220"});
    ASSERT_EQ(r.at.size(), 13u) << r.log;
    // 1. The ray finds the key on the table; the first row reads "Use".
    EXPECT_EQ(r(kLook, 8)["fields"]["RaycastObject"], "House/Hall/Props/HallKey");
    EXPECT_EQ(r(kRow, 8)["fields"]["text"], "Use");
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 8)["fields"]["items"], Json::array());
    // 2. "E" takes it: the inventory holds item 0, the hall key.
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 14)["fields"]["items"], Json::array({0}));
    // 3. At the door, with the key held, the row reads "Unlock".
    EXPECT_EQ(r(kLook, 50)["fields"]["RaycastObject"], "House/Hall/Props/LivingRoomDoorHinge/LivingRoomDoor");
    EXPECT_EQ(r(kRow, 50)["fields"]["text"], "Unlock");
    EXPECT_EQ(r(kDoor, 50)["fields"]["useType"], "Locked");
    // 4. "E" spends the key at once; the door turns Normal after the unlock's length.
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 57)["fields"]["items"], Json::array());
    EXPECT_EQ(r(kDoor, 57)["fields"]["useType"], "Locked");
    EXPECT_TRUE(r(kDoor, 57)["fields"]["onceUnlock"].get<bool>());
    EXPECT_EQ(r(kDoor, 150)["fields"]["useType"], "Normal");
    EXPECT_TRUE(r(kDoor, 150)["fields"]["isUnlocked"].get<bool>());
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 150)["fields"]["items"], Json::array());
    // 5. The next "E" swings the door open on its hinge.
    EXPECT_TRUE(r(kDoor, 220)["fields"]["isOpen"].get<bool>());
    const float yaw = r(kHinge, 220)["transform"]["rotation"][1].get<float>();
    EXPECT_NEAR(yaw > 180.0f ? yaw - 360.0f : yaw, -100.0f, 0.5f);
}

TEST(HouseKeyAndDoor, WithoutTheKeyTheDoorOnlyOffersUse) {
    // Straight to the door, the key left on the table.
    HouseRun r = run("20 key down W\n40 key up W\n55 key down E\n56 key up E\n", 150, {kRow + "@50", kDoor + "@150"});
    EXPECT_EQ(r(kRow, 50)["fields"]["text"], "Use");
    EXPECT_EQ(r(kDoor, 150)["fields"]["useType"], "Locked");
    EXPECT_FALSE(r(kDoor, 150)["fields"]["onceUnlock"].get<bool>());
}

TEST(HouseKeyAndDoor, TheFirstAidKitHealsAHurtPlayerOnE) {
    // Hurt at frame 5; step left, turn round and down to the kit on its stand, press "E".
    const std::string replay = "1 key down A\n11 key up A\n31 axis Mouse X -1.1025\n31 axis Mouse Y -0.2467\n"
                               "35 axis Mouse X 0\n35 axis Mouse Y 0\n40 key down E\n41 key up E\n";
    const std::string kit = "House/Hall/Props/FirstAidKit";
    HouseRun r = run(replay, 60, {"Player:HealthManager@38", "Player:HealthManager@60", kLook + "@38"},
                     {"Player:HealthManager.ApplyDamage=30@5"});
    ASSERT_EQ(r.at.size(), 3u) << r.log;
    EXPECT_EQ(r(kLook, 38)["fields"]["RaycastObject"], kit);
    EXPECT_FLOAT_EQ(r("Player:HealthManager", 38)["fields"]["Health"].get<float>(), 70.0f);
    EXPECT_FLOAT_EQ(r("Player:HealthManager", 60)["fields"]["Health"].get<float>(), 100.0f);
}

// The kitchen counter: two boxes of bullets share one slot, the bandage takes a second, and a
// third box stays on the counter with the carry-limit hint, since twelve rounds are the most.
TEST(HouseKeyAndDoor, BulletsStackUpToTheirCarryLimit) {
    const std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_kitchen_counter.replay");
    ASSERT_FALSE(replay.empty());
    const std::string counter = "House/Kitchen/Props/";
    HouseRun r = run(replay, 200,
                     {kLook + "@148", kLook + "@163", "GAMEMANAGER:Inventory@168", kLook + "@178", kLook + "@193",
                      "GAMEMANAGER:Inventory@200", "HUD/InGameHUD/HintText:Text@200", counter + "BulletsOnCounter3@200"},
                     {"GAMEMANAGER:Inventory.GetItemAmount=3@150", "GAMEMANAGER:Inventory.GetItemAmount=3@168",
                      "GAMEMANAGER:Inventory.GetItemAmount=3@200"});
    ASSERT_EQ(r.at.size(), 11u) << r.log;
    const std::string amount = "GAMEMANAGER:Inventory.GetItemAmount";
    EXPECT_EQ(r(amount, 150)["value"], 6) << "one box";
    EXPECT_EQ(r(amount, 168)["value"], 12) << "both boxes in one slot";
    EXPECT_EQ(r(amount, 200)["value"], 12) << "the third box does not fit";
    EXPECT_EQ(r(kLook, 148)["fields"]["RaycastObject"], counter + "BulletsOnCounter");
    EXPECT_EQ(r(kLook, 163)["fields"]["RaycastObject"], counter + "BulletsOnCounter2");
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 168)["fields"]["items"], Json::array({3})) << "one slot for both boxes";
    EXPECT_EQ(r(kLook, 178)["fields"]["RaycastObject"], counter + "Bandage");
    EXPECT_EQ(r(kLook, 193)["fields"]["RaycastObject"], counter + "BulletsOnCounter3");
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 200)["fields"]["items"], Json::array({3, 4}));
    EXPECT_EQ(r("HUD/InGameHUD/HintText:Text", 200)["fields"]["text"], "You cannot carry more Revolver bullets");
    EXPECT_TRUE(r(counter + "BulletsOnCounter3", 200)["active"].get<bool>()) << "left on the counter";
}

// The bandage from the counter used from the inventory: open the tab panel, click its slot
// (the second row), then the Use button; it heals and is used up.
TEST(HouseKeyAndDoor, TheBandageIsUsedFromTheInventory) {
    std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_kitchen_counter.replay");
    ASSERT_FALSE(replay.empty());
    replay += "205 key down Tab\n206 key up Tab\n"
              "215 pointer down 0 640 522\n216 pointer up 0 640 522\n"   // the bandage's slot
              "225 pointer down 0 950 142\n226 pointer up 0 950 142\n";  // the Use button
    HouseRun r = run(replay, 240,
                     {"Player:HealthManager@204", "GAMEMANAGER:Inventory@220", "HUD/TabPanel/ItemLabel:Text@220",
                      "Player:HealthManager@240", "GAMEMANAGER:Inventory@240"},
                     {"Player:HealthManager.ApplyDamage=30@5"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_FLOAT_EQ(r("Player:HealthManager", 204)["fields"]["Health"].get<float>(), 70.0f);
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 220)["fields"]["selectedID"], 1);
    EXPECT_EQ(r("HUD/TabPanel/ItemLabel:Text", 220)["fields"]["text"], "Bandage");
    EXPECT_FLOAT_EQ(r("Player:HealthManager", 240)["fields"]["Health"].get<float>(), 95.0f);
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 240)["fields"]["items"], Json::array({3})) << "the bandage is used up";
}

// Through the unlocked door into the living room, turn to the backpack on the sofa and take it:
// the tab panel grows from four slots to eight and the hint says so.
TEST(HouseKeyAndDoor, TheBackpackOnTheSofaAddsFourSlots) {
    std::string replay = spine_test::sourceFile("tests/src/interaction/replays/house_key_door.replay");
    ASSERT_FALSE(replay.empty());
    replay += "225 key down W\n265 key up W\n"
              "270 axis Mouse X 0.5615\n270 axis Mouse Y -0.454\n272 axis Mouse X 0\n272 axis Mouse Y 0\n"
              "280 key down E\n281 key up E\n";
    const std::string backpack = "House/LivingRoom/Props/Backpack";
    HouseRun r = run(replay, 290,
                     {kLook + "@278", "GAMEMANAGER:Inventory@278", "GAMEMANAGER:Inventory@290",
                      "HUD/InGameHUD/HintText:Text@290"});
    ASSERT_EQ(r.at.size(), 4u) << r.log;
    EXPECT_EQ(r(kLook, 278)["fields"]["RaycastObject"], backpack);
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 278)["fields"]["slots"].size(), 4u);
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 290)["fields"]["slotAmout"], 8);
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 290)["fields"]["slots"].size(), 8u);
    EXPECT_EQ(r("HUD/InGameHUD/HintText:Text", 290)["fields"]["text"], "Backpack: four more slots");
}

// What "E" sends to the rest of the furniture: the kitchen drawer slides out with its batteries,
// the lever's event lifts the living room gate, the dresser drawer stays shut without its key
// and the jammed door stays jammed.
TEST(HouseKeyAndDoor, TheFurnitureAnswersUse) {
    const std::string drawer = "House/Kitchen/Props/DrawerTop", gate = "House/LivingRoom/Props/Gate";
    const std::string dresser = "House/Bedroom/Props/DresserDrawer:DynamicObject";
    const std::string jammed = "House/LivingRoom/Props/JammedDoor:DynamicObject";
    HouseRun r = run("", 60, {drawer + "@4", drawer + "@60", drawer + "/Batteries@60", gate + "@4", gate + "@60",
                              dresser + "@60", jammed + "@60"},
                     {drawer + ":DynamicObject.UseObject@5", "House/Kitchen/Props/GateLever:DynamicObject.UseObject@5",
                      dresser + ".UseObject@5", jammed + ".UseObject@5"});
    ASSERT_EQ(r.at.size(), 7u) << r.log;
    EXPECT_FLOAT_EQ(r(drawer, 4)["transform"]["position"][2].get<float>(), 2.55f);
    EXPECT_FLOAT_EQ(r(drawer, 60)["transform"]["position"][2].get<float>(), 2.15f);
    EXPECT_FLOAT_EQ(r(drawer + "/Batteries", 60)["transform"]["worldPosition"][2].get<float>(), 2.15f) << "carried out";
    EXPECT_TRUE(r(gate, 4)["active"].get<bool>());
    EXPECT_FALSE(r(gate, 60)["active"].get<bool>());
    EXPECT_EQ(r(dresser, 60)["fields"]["useType"], "Locked");
    EXPECT_FALSE(r(dresser, 60)["fields"]["isOpen"].get<bool>());
    EXPECT_EQ(r(jammed, 60)["fields"]["useType"], "Jammed");
    EXPECT_FALSE(r(jammed, 60)["fields"]["isOpen"].get<bool>());
}

// A tap of "E" on the level's very first frame takes what lies under the crosshair: that
// frame has no earlier ray to act on, so it casts its own before it reads the key.
TEST(HouseKeyAndDoor, APressOnTheFirstFrameTakesWhatIsAhead) {
    for (const char* replay : {"1 key down E\n2 key up E\n", "0 key down E\n2 key up E\n"}) {
        Json level = spine_test::levelToCopy("house.json");
        for (Json& o : level["objects"])
            if (o["name"] == "House")
                o["children"].push_back(
                    {{"name", "KeyAhead"}, {"layer", "Interact"},
                     {"transform", {{"position", {0, 1.98, 0}}, {"scale", {0.3, 0.3, 0.3}}}},
                     {"components", Json::array({{{"type", "BoxCollider"}},
                                                  {{"type", "ItemID"},
                                                   {"fields", {{"ItemType", "InventoryItem"}, {"InventoryID", 0},
                                                               {"Amount", 1}, {"DestroyOnPickup", true}}}}})}});
        spine_test::TempDataDir data;
        const std::string file = (data.root() / "house_copy.json").string();
        std::ofstream(file) << level.dump(1);
        HouseRun r = spine_test::runLevel(data, file, 4, replay, {"GAMEMANAGER:Inventory@3"});
        ASSERT_EQ(r.at.size(), 1u) << r.log;
        EXPECT_EQ(r("GAMEMANAGER:Inventory", 3)["fields"]["items"], Json::array({0})) << replay;
    }
}

}  // namespace
