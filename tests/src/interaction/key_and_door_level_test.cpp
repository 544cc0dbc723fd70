// The worked example in a small level, headless: look at the key, press "E", look on at the
// locked door, press "E" again, wait for the unlock; the key is spent and the door is Normal.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KeyAndDoorLevel, TheKeyUnlocksTheDoorAndIsSpent) {
    spine_test::TempDataDir data;
    data.writeConfig("GameConfig", "[Input]\nUse \"E\"\nPickup \"G\"\nFire \"Mouse0\"\nExamine \"X\"\nThrow \"T\"\n"
                                   "Inventory \"Tab\"\n");
    const std::string text =
        spine_test::runLevel(data, std::string(DUSK_SOURCE_DIR) + "/tests/src/interaction/levels/key_and_door.json", 90,
                             "10 key down E\n11 key up E\n20 key down E\n21 key up E\n",
                             {"GAMEMANAGER:Inventory@15", "CellarDoor:DynamicObject@15",
                              "Player/Body/MainCamera:InteractManager@18", "CellarDoor:DynamicObject@30",
                              "GAMEMANAGER:Inventory@90", "CellarDoor:DynamicObject@90"})
            .log;
    // After the first press the key is held and the ray has moved on to the door.
    EXPECT_TRUE(has(text, "\"items\": [0]")) << text;
    EXPECT_TRUE(has(text, "\"RaycastObject\": \"CellarDoor\"")) << text;
    // The key lookup filled in, so the prompts know their keys (the default "Pickup" key).
    EXPECT_TRUE(has(text, "\"PickupKey\": \"G\"")) << text;
    // The second press spends the key and starts the unlock; a second later the door is Normal.
    EXPECT_TRUE(has(text, "\"onceUnlock\": true")) << text;
    EXPECT_TRUE(has(text, "\"items\": []")) << text;
    EXPECT_TRUE(has(text, "\"useType\": \"Normal\"")) << text;
    EXPECT_TRUE(has(text, "\"isUnlocked\": true")) << text;
}

}  // namespace
