// The player's settings changed on the house's options panel and seen in play, headless:
// the replay (tests/src/menu/options/replays/house_settings.replay) pauses, changes the rows,
// applies and plays on; each setting's effect is read from the dumps, the file and the log.
// More settings add their rows to the replay's free frames and their checks here.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using spine_test::Json;

const std::string kCamera = "Player/CameraHolder/LookPivot/MainCamera:Camera";
const std::string kLook = "Player/CameraHolder/LookPivot:MouseLook";
const std::string kHand = "Player/CameraHolder/LookPivot:DynamicObjectManager";
const std::string kDoor = "House/Hall/Props/CupboardDoor";
const std::string kCaptions = "HUD/InGameHUD/Captions:SoundCaptions";
const std::string kBreath = "Monsters/Monster0/Breath:AudioSource.AudibleGain";
const std::string kHum = "House/Ambience:AudioSource.AudibleGain";
const std::string kHint = "HUD/InGameHUD/HintText:Text";

std::string stored(const std::string& file, const std::string& key) {
    const std::string start = "\n" + key + " \"";
    auto at = file.find(start);
    if (at == std::string::npos) return "<none>";
    at += start.size();
    return file.substr(at, file.find('"', at) - at);
}

float field(const Json& dump, const std::string& name) { return dump["fields"][name].get<float>(); }

TEST(HouseSettings, TheChangedSettingsAreStoredAndShowInPlay) {
    spine_test::TempDataDir data;
    const std::string replay = spine_test::sourceFile("tests/src/menu/options/replays/house_settings.replay");
    ASSERT_FALSE(replay.empty());
    auto r = spine_test::runLevel(data, "house", 200, replay,
                                  {kCamera + "@9", kCamera + "@78", kLook + "@90", kHand + "@78", kHand + "@102",
                                   kDoor + ":DynamicObject@99", kDoor + ":DynamicObject@199", kCamera + "@189",
                                   "engine@160", "engine@180", kCaptions + "@50", kCaptions + "@78", kCaptions + "@106",
                                   "HUD/InGameHUD/Captions/Line3:Text@106", kCaptions + "@180", "engine@9", kHint + "@72"},
                                  {"Player/CameraHolder:JumpscareEffects.Scare=1@170", kBreath + "@9", kBreath + "@78",
                                   kHum + "@9", kHum + "@78", "GAMEMANAGER.ShowHint=门卡住了.@70"});
    ASSERT_EQ(r.at.size(), 21u) << r.log;

    // Stored as the panel showed them.
    const std::string file = data.readConfig("GameConfig");
    EXPECT_EQ(stored(file, "FieldOfView"), "90") << file;
    EXPECT_EQ(stored(file, "HoldAndDrag"), "False");
    EXPECT_EQ(stored(file, "RumbleStrength"), "0.5");
    EXPECT_EQ(stored(file, "Language"), "English");

    // Field of view: the level's 60° before, the chosen 90° after Apply, and the look turns in
    // proportion: two frames of full look made the quarter turn that took three at 60°.
    EXPECT_FLOAT_EQ(field(r(kCamera, 9), "fieldOfView"), 60.0f);
    EXPECT_FLOAT_EQ(field(r(kCamera, 78), "fieldOfView"), 90.0f);
    EXPECT_FLOAT_EQ(field(r(kLook, 90), "rotationX"), -90.0f);
    // The zoom keeps its share of the view: 40° of 60° becomes 60° of 90°.
    EXPECT_NEAR(field(r(kCamera, 189), "fieldOfView"), 60.0f, 2.0f);
    EXPECT_GT(field(r(kCamera, 189), "fieldOfView"), 59.0f) << "and never narrower";

    // One press: the cupboard door swings to its open limit by itself, the look left alone.
    EXPECT_FALSE(r(kHand, 78)["fields"]["holdAndDrag"].get<bool>());
    EXPECT_EQ(r(kHand, 102)["fields"]["pressMoving"], kDoor + ":DynamicObject");
    EXPECT_FALSE(r(kHand, 102)["fields"]["isHeld"].get<bool>());
    EXPECT_FLOAT_EQ(field(r(kDoor + ":DynamicObject", 99), "angle"), 90.0f) << "closed before the press";
    const float open = field(r(kDoor + ":DynamicObject", 199), "angle");
    EXPECT_NEAR(open, 340.0f, 6.0f) << "yaw 90 less the hinge's 110";
    EXPECT_TRUE(r(kDoor + ":DynamicObject", 199)["fields"]["isOpen"].get<bool>());

    // Rumble: half strength reaches the controller layer; the scare shook at half.
    EXPECT_FLOAT_EQ(r("engine", 160)["rumble"]["strength"].get<float>(), 0.5f);
    EXPECT_EQ(r("engine", 160)["rumble"]["sent"], 0);
    const Json& felt = r("engine", 180)["rumble"]["recent"];
    ASSERT_EQ(felt.size(), 1u) << r("engine", 180).dump();
    EXPECT_EQ(felt[0]["cause"], "scare");
    EXPECT_FLOAT_EQ(felt[0]["low"].get<float>(), 0.5f);
    EXPECT_NE(r.log.find("Rumble 0.50 0.50 for 0.80 s: scare"), std::string::npos) << r.log;

    // Sound: the monster's group at 0.9 scales its breath and leaves the house's hum alone.
    EXPECT_EQ(stored(file, "MonsterVolume"), "0.9");
    EXPECT_EQ(stored(file, "EffectsVolume"), "1");
    EXPECT_EQ(stored(file, "Captions"), "True");
    EXPECT_EQ(r("engine", 160)["listener"]["groups"],
              Json::parse(R"({"Effects": 1, "Ambience": 1, "Monster": 0.9, "Interface": 1})"));
    EXPECT_NEAR(r(kBreath, 9)["value"].get<double>(), 0.7, 1e-5);
    EXPECT_NEAR(r(kBreath, 78)["value"].get<double>(), 0.7 * 0.9, 1e-5);
    EXPECT_NEAR(r(kHum, 9)["value"].get<double>(), 0.35, 1e-5);
    EXPECT_NEAR(r(kHum, 78)["value"].get<double>(), 0.35, 1e-5);

    // Captions: none before Apply though the breath is heard; then a line for it, placed as
    // the player faces, and one for the cupboard's creak that fades once the creak is over.
    EXPECT_FALSE(r(kCaptions, 50)["fields"]["captionsOn"].get<bool>());
    EXPECT_EQ(r(kCaptions, 50)["fields"]["shown"], Json::array());
    const Json& before = r(kCaptions, 78)["fields"]["shown"];
    ASSERT_EQ(before.size(), 1u) << before.dump();
    EXPECT_EQ(before[0]["caption"], "Ragged breathing");
    EXPECT_EQ(before[0]["direction"], "right") << "the bedroom lies to the right of the hall's start";
    EXPECT_EQ(before[0]["distance"], "far");
    const Json& creak = r(kCaptions, 106)["fields"]["shown"];
    ASSERT_EQ(creak.size(), 3u) << creak.dump();
    EXPECT_EQ(creak[0]["direction"], "behind") << "turned to the cupboard, the bedroom is behind";
    EXPECT_EQ(creak[2]["caption"], "Cupboard door creaks");
    EXPECT_EQ(creak[2]["direction"], "ahead");
    EXPECT_EQ(creak[2]["distance"], "near");
    EXPECT_EQ(r("HUD/InGameHUD/Captions/Line3:Text", 106)["fields"]["text"], "Cupboard door creaks (ahead, near)");
    const Json* fading = nullptr;
    for (const Json& line : r(kCaptions, 180)["fields"]["shown"])
        if (line["caption"] == "Cupboard door creaks") fading = &line;
    ASSERT_NE(fading, nullptr) << r(kCaptions, 180).dump();
    EXPECT_FALSE((*fading)["sounding"].get<bool>()) << "the creak is a second long";
    EXPECT_GT((*fading)["alpha"].get<double>(), 0.0);
    EXPECT_LT((*fading)["alpha"].get<double>(), 1.0);

    // Language: the designed texts before Apply; after it the HUD's hint shows in English
    // while its field keeps the text as designed.
    EXPECT_EQ(r("engine", 9)["language"], "Default");
    EXPECT_EQ(r("engine", 160)["language"], "English");
    EXPECT_EQ(r(kHint, 72)["fields"]["text"], "门卡住了.");
    EXPECT_EQ(r(kHint, 72)["state"]["shown"], "The door is jammed.");
}

// Apply with the Play rows untouched writes none of them: each level keeps its own camera's
// angle and the touch screen its one press. A damaged value shows its default on the panel.
TEST(HouseSettings, UntouchedRowsStayUnwrittenAndADamagedOneShowsItsDefault) {
    spine_test::TempDataDir data;
    data.writeConfig("GameConfig", "[Game]\nVolume \"1\"\nRumbleStrength \"loud\"\n");
    const std::string rumbleRow = "HUD/Options/OptionsPanel/Sections/Play/Rumble/Slider:Slider";
    auto r = spine_test::runLevel(data, "house", 20,
                                  "3 key down Escape\n4 key up Escape\n6 pointer down 0 640 360\n7 pointer up 0 640 360\n"
                                  "10 pointer down 0 340 70\n11 pointer up 0 340 70\n",
                                  {rumbleRow + "@9", "engine@15"});
    ASSERT_EQ(r.at.size(), 2u) << r.log;
    const std::string file = data.readConfig("GameConfig");
    EXPECT_EQ(stored(file, "FieldOfView"), "<none>") << file;
    EXPECT_EQ(stored(file, "HoldAndDrag"), "<none>");
    EXPECT_EQ(stored(file, "RumbleStrength"), "loud") << "kept as it was, not overwritten unasked";
    EXPECT_FLOAT_EQ(field(r(rumbleRow, 9), "value"), 1.0f);
    EXPECT_FLOAT_EQ(r("engine", 15)["rumble"]["strength"].get<float>(), 1.0f);
    EXPECT_NE(r.log.find("Config: \"Game\" \"RumbleStrength\" holds \"loud\", which is not a number; the default is used"),
              std::string::npos) << r.log;
}

// A file an older version wrote: bindings, the master volume and sensitivity, a key and a
// section this version does not know. It loads without a word in the log, each newer
// setting takes its default, and Apply adds the newer keys while keeping everything it found.
TEST(HouseSettings, AnOlderFileKeepsWorkingAndTheNewerSettingsTakeTheirDefaults) {
    spine_test::TempDataDir data;
    const std::string bindings =
        "[Input]\nForward \"W\"\nBackward \"S\"\nLeft \"A\"\nRight \"D\"\nJump \"Space\"\nRun \"LeftShift\"\n"
        "Crouch \"LeftControl\"\nLeanLeft \"Q\"\nLeanRight \"Z\"\nZoom \"Mouse1\"\nUse \"E\"\nPickup \"G\"\n"
        "Fire \"Mouse0\"\nExamine \"X\"\nThrow \"T\"\nInventory \"Tab\"\nFlashlight \"F\"\nReload \"R\"\n";
    data.writeConfig("GameConfig", bindings + "\n[Game]\nVolume \"0.5\"\nSensitivity \"20\"\nBrightness \"0.7\"\n"
                                              "\n[Future]\nThing \"1\"\n");
    auto r = spine_test::runLevel(data, "house", 20,
                                  "3 key down Escape\n4 key up Escape\n6 pointer down 0 640 360\n7 pointer up 0 640 360\n"
                                  "10 pointer down 0 340 70\n11 pointer up 0 340 70\n",
                                  {"engine@2", kCamera + "@2", kLook + "@2", kHand + "@2", kCaptions + "@2"});
    ASSERT_EQ(r.at.size(), 5u) << r.log;
    EXPECT_EQ(r.log.find("[warning]"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("[error]"), std::string::npos) << r.log;

    // The keys it had still act; the newer ones are at their defaults.
    const Json& engine = r("engine", 2);
    EXPECT_FLOAT_EQ(engine["listener"]["volume"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(field(r(kLook, 2), "sensitivityX"), 20.0f);
    EXPECT_EQ(engine["listener"]["groups"], Json::parse(R"({"Effects": 1, "Ambience": 1, "Monster": 1, "Interface": 1})"));
    EXPECT_FLOAT_EQ(engine["rumble"]["strength"].get<float>(), 1.0f);
    EXPECT_EQ(engine["language"], "Default");
    EXPECT_FLOAT_EQ(field(r(kCamera, 2), "fieldOfView"), 60.0f) << "the level's own camera";
    EXPECT_TRUE(r(kHand, 2)["fields"]["holdAndDrag"].get<bool>()) << "the desktop drags";
    EXPECT_FALSE(r(kCaptions, 2)["fields"]["captionsOn"].get<bool>());

    // Apply keeps what the older file held, the unknown key and section too.
    const std::string file = data.readConfig("GameConfig");
    EXPECT_NE(file.find(bindings), std::string::npos) << file;
    EXPECT_EQ(stored(file, "Volume"), "0.5");
    EXPECT_EQ(stored(file, "Sensitivity"), "20");
    EXPECT_EQ(stored(file, "Brightness"), "0.7");
    EXPECT_EQ(stored(file, "Thing"), "1");
    EXPECT_EQ(stored(file, "MonsterVolume"), "1");
    EXPECT_EQ(stored(file, "Captions"), "False");
    EXPECT_EQ(stored(file, "Language"), "Default");
}

// Headless --touch plays as a phone: without a stored choice one press is the default.
TEST(HouseSettings, OnATouchScreenOnePressIsTheDefault) {
    spine_test::TempDataDir data;
    dusk::RunOptions o;
    o.level = "house";
    o.frames = 12;
    o.touch = true;
    o.dumps = {kHand + "@10", "HUD/Options/OptionsPanel/Sections/Play/Holdanddrag/Toggle:Toggle@10"};
    o.dataDir = data.root().string();
    o.contentDir = std::string(DUSK_SOURCE_DIR) + "/content";
    std::ostringstream out;
    ASSERT_EQ(dusk::runHeadless(o, out), 0) << out.str();
    const std::string log = out.str();
    EXPECT_NE(log.find("\"holdAndDrag\": false"), std::string::npos) << log;
    EXPECT_NE(log.find("\"isOn\": false"), std::string::npos) << "the panel shows the same";
}

}  // namespace
