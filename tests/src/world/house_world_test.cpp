// The house's code lock and power, headless: the player turns round to the keypad by the
// front door, types 2580 and confirms; the door is unlocked and the next "E" opens it. The
// keypad is dead until the breaker in the kitchen brings the power back, which also lights
// the ceiling lamps and powers the living room's wall switch; the floor lamp needs no power.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using spine_test::HeadlessRun;
using spine_test::Json;

const std::string kKeypad = "House/Hall/Props/FrontDoorKeypad";
const std::string kPad = kKeypad + ":Keypad";
const std::string kDisplay = kKeypad + "/Display:TextMesh";
const std::string kDoor = "House/Hall/Props/FrontDoorHinge/FrontDoor:DynamicObject";
const std::string kLook = "Player/CameraHolder/LookPivot:InteractManager";
const std::string kHint = "HUD/InGameHUD/HintText:Text";
const std::string kSwitch = "House/LivingRoom/Props/LightSwitch:LightSwitch.UseObject";
const std::string kLeft = "House/LivingRoom/Props/WallLampLeft";
const std::string kRight = "House/LivingRoom/Props/WallLampRight";

std::string material(const HeadlessRun& r, const std::string& renderer, long frame) {
    const Json& m = r(renderer + ":MeshRenderer", frame)["fields"]["materials"][0];
    return m.is_string() ? m.get<std::string>() : m["name"].get<std::string>();
}
Json emission(const HeadlessRun& r, const std::string& renderer, long frame) {
    return r(renderer + ":MeshRenderer", frame)["fields"]["materials"][0]["colors"]["_EmissionColor"];
}
bool lightOn(const HeadlessRun& r, const std::string& lamp, long frame) {
    return r(lamp + "/Bulb:Light", frame)["fields"]["enabled"].get<bool>();
}
const Json kWhite = Json::array({1, 1, 1, 1});
// What the breaker's lever does once its clip is over, at frame 1, so the keypad answers.
const std::vector<std::string> kPowered = {"GAMEMANAGER:Electricity.SwitcherUp@1", kKeypad + ".SetActive=true@1"};
const Json kBlack = Json::array({0, 0, 0, 1});

TEST(HouseKeypad, TheCodeByTheFrontDoorUnlocksIt) {
    const std::string replay = spine_test::sourceFile("tests/src/world/replays/house_keypad.replay");
    ASSERT_FALSE(replay.empty());
    HeadlessRun r = spine_test::runLevel(
        "house", 130, replay,
        {kLook + "@4", kLook + "@64", kDisplay + "@30", kDisplay + "@60", kDoor + "@60", kDisplay + "@70",
         kPad + "@70", kKeypad + "/LedRed:MeshRenderer@70", kKeypad + "/LedGreen:MeshRenderer@70", kHint + "@70",
         kDoor + "@70", kDisplay + "@125", kDoor + "@130"},
        kPowered);
    ASSERT_EQ(r.at.size(), 13u) << r.log;
    EXPECT_EQ(r(kLook, 4)["fields"]["RaycastObject"], kKeypad + "/Key2");
    EXPECT_EQ(r(kDisplay, 30)["fields"]["text"], "25");
    EXPECT_EQ(r(kDisplay, 60)["fields"]["text"], "2580");
    EXPECT_EQ(r(kDoor, 60)["fields"]["useType"], "Locked");
    EXPECT_EQ(r(kLook, 64)["fields"]["RaycastObject"], kKeypad + "/KeyConfirm");
    // Confirmed: the lock opens for good and the door it guards is unlocked.
    EXPECT_EQ(r(kDisplay, 70)["fields"]["text"], "GRANTED");
    EXPECT_TRUE(r(kPad, 70)["fields"]["m_accessGranted"].get<bool>());
    EXPECT_EQ(material(r, kKeypad + "/LedRed", 70), "LedOff");
    EXPECT_EQ(material(r, kKeypad + "/LedGreen", 70), "LedGreenOn");
    EXPECT_EQ(r(kHint, 70)["fields"]["text"], "The front door's lock clicks open.");
    EXPECT_EQ(r(kDoor, 70)["fields"]["useType"], "Normal");
    EXPECT_EQ(r(kDisplay, 125)["fields"]["text"], "") << "a second later the display is blank";
    EXPECT_TRUE(r(kDoor, 130)["fields"]["isOpen"].get<bool>());
    EXPECT_NE(r.log.find("UnlockDoor"), std::string::npos);
}

TEST(HouseKeypad, AWrongCodeIsDeniedAndTheDoorStaysLocked) {
    auto press = [](const std::string& key, int frame) {
        return kKeypad + "/" + key + ":KeypadButton.UseObject@" + std::to_string(frame);
    };
    HeadlessRun r = spine_test::runLevel(
        "house", 90, "", {kDisplay + "@10", kPad + "@10", kDisplay + "@80", kPad + "@80", kDoor + "@90"},
        {kPowered[0], kPowered[1], press("Key1", 5), press("Key2", 6), press("KeyConfirm", 7)});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_EQ(r(kDisplay, 10)["fields"]["text"], "DENIED");
    EXPECT_FALSE(r(kPad, 10)["fields"]["enableInsert"].get<bool>());
    EXPECT_EQ(r(kDisplay, 80)["fields"]["text"], "");
    EXPECT_TRUE(r(kPad, 80)["fields"]["enableInsert"].get<bool>());
    EXPECT_EQ(r(kDoor, 90)["fields"]["useType"], "Locked");
}

TEST(HousePower, TheBreakerPowersTheLivingRoomSwitch) {
    std::vector<std::string> dumps = {kHint + "@6",          kLeft + "/Bulb:Light@6", "GAMEMANAGER:Electricity@40",
                                      "House/Hall/Lamp@6",   "House/Hall/Lamp@40",    kKeypad + "@6", kKeypad + "@40",
                                      kHint + "@40",         "House/Kitchen/Props/PowerIndicator/Glow:Light@40",
                                      kLeft + "/Bulb:Light@50", kRight + "/Bulb:Light@50",
                                      kLeft + ":MeshRenderer@50", kRight + "/Bulb:Light@70", kLeft + ":MeshRenderer@70"};
    for (int f = 51; f <= 65; ++f) dumps.push_back(kLeft + "/Bulb:Light@" + std::to_string(f));
    HeadlessRun r = spine_test::runLevel(
        "house", 70, "", dumps,
        {kSwitch + "@5", "House/Kitchen/Props/BreakerLever:DynamicObject.UseObject@10", kSwitch + "@45",
         kSwitch + "@66"});
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    // Without power the switch only explains itself.
    EXPECT_EQ(r(kHint, 6)["fields"]["text"], "It seems that the electricity is turned off, go outside and turn it on.");
    EXPECT_FALSE(lightOn(r, kLeft, 6));
    EXPECT_FALSE(r("House/Hall/Lamp", 6)["active"].get<bool>()) << "no ceiling lamp burns without power";
    EXPECT_FALSE(r(kKeypad, 6)["active"].get<bool>());
    // The breaker lever brings the power back, lights its indicator, the lamps and the keypad.
    EXPECT_TRUE(r("GAMEMANAGER:Electricity", 40)["fields"]["isPoweredOn"].get<bool>());
    EXPECT_TRUE(r("House/Kitchen/Props/PowerIndicator/Glow:Light", 40)["fields"]["enabled"].get<bool>());
    EXPECT_EQ(r(kHint, 40)["fields"]["text"], "The power hums back on. Somewhere by the front door a keypad beeps.");
    EXPECT_TRUE(r("House/Hall/Lamp", 40)["active"].get<bool>());
    EXPECT_TRUE(r(kKeypad, 40)["active"].get<bool>());
    // Now the switch lights both wall lamps; the left one flickers.
    EXPECT_TRUE(lightOn(r, kLeft, 50));
    EXPECT_TRUE(lightOn(r, kRight, 50));
    EXPECT_EQ(emission(r, kLeft, 50), kWhite);
    std::vector<float> intensity;
    for (int f = 51; f <= 65; ++f) intensity.push_back(r(kLeft + "/Bulb:Light", f)["fields"]["intensity"].get<float>());
    EXPECT_LT(*std::min_element(intensity.begin(), intensity.end()), 0.75f) << "the flicker dips";
    // And off again.
    EXPECT_FALSE(lightOn(r, kRight, 70));
    EXPECT_EQ(emission(r, kLeft, 70), kBlack);
}

TEST(HousePower, TheFloorLampNeedsNoPower) {
    const std::string lamp = "House/LivingRoom/Props/FloorLamp";
    HeadlessRun r = spine_test::runLevel("house", 12, "", {lamp + "/Bulb:Light@4", lamp + "/Bulb:Light@12",
                                                            lamp + ":MeshRenderer@4", lamp + ":MeshRenderer@12"},
                                         {lamp + ":Lamp.UseObject@8"});
    ASSERT_EQ(r.at.size(), 4u) << r.log;
    EXPECT_FALSE(lightOn(r, lamp, 4));
    EXPECT_EQ(emission(r, lamp, 4), kBlack);
    EXPECT_TRUE(lightOn(r, lamp, 12));
    EXPECT_EQ(emission(r, lamp, 12), kWhite);
}

}  // namespace

// A lintel over a doorway continues its wall: were it thicker, its edge would stand proud of
// the wall's face, and the strip of that edge turned from the lamps shows as a thin dark
// line at each seam.
TEST(HouseWalls, LintelsAreFlushWithTheWallsTheyContinue) {
    const Json level = Json::parse(spine_test::sourceFile("content/levels/house.json"));
    int lintels = 0;
    for (const Json& room : level["objects"]) {
        if (room["name"] != "House") continue;
        for (const Json& part : room["children"]) {
            // The thickness of this room's walls, and every lintel in it.
            std::vector<std::pair<std::string, double>> walls, tops;
            static const Json kNone = Json::array();
            auto children = [](const Json& o) -> const Json& { return o.contains("children") ? o["children"] : kNone; };
            // The walls are the room's own pieces; lintels stand among them or its props.
            std::vector<std::pair<const Json*, bool>> pieces;
            for (const Json& o : children(part)) {
                pieces.emplace_back(&o, true);
                if (o["name"] == "Props")
                    for (const Json& prop : children(o)) pieces.emplace_back(&prop, false);
            }
            for (auto [o, ownPiece] : pieces) {
                const std::string name = (*o)["name"];
                if (!o->contains("transform") || !(*o)["transform"].contains("scale")) continue;
                const Json& s = (*o)["transform"]["scale"];
                const double thin = std::min({s[0].get<double>(), s[1].get<double>(), s[2].get<double>()});
                const bool wall = ownPiece && name.rfind("Wall", 0) == 0;
                if (wall) walls.emplace_back(name, thin);
                if (name.size() > 6 && name.compare(name.size() - 6, 6, "Lintel") == 0) tops.emplace_back(name, thin);
            }
            for (auto& [name, thin] : tops) {
                ++lintels;
                ASSERT_FALSE(walls.empty()) << name;
                for (auto& [wall, wallThin] : walls) EXPECT_DOUBLE_EQ(thin, wallThin) << name << " against " << wall;
            }
        }
    }
    EXPECT_GE(lintels, 3);
}
