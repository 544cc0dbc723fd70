// The house's monster, headless, in copies of the house that put the player and the monster
// where each case needs them: what it notices, how a player hides from it in the kitchen,
// how it beats a player who stays, how the revolver ends it, and its route when left alone.
// Last, the whole house played through from the first frame to the way out.
#include "tests/src/support/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using spine_test::HeadlessRun;
using spine_test::Json;

const std::string kMonster = "Monsters/Monster0";
const std::string kBrain = kMonster + ":ZombieAI1";
const std::string kHealth = "Player:HealthManager";

Json* child(Json& objects, const std::string& name) {
    for (Json& o : objects)
        if (o["name"] == name) return &o;
    return nullptr;
}

// A copy of the house to change before a run.
struct HouseCopy {
    Json level = Json::parse(spine_test::sourceFile("content/levels/house.json"));
    spine_test::TempDataDir data;

    Json& object(const std::string& path) {
        Json* objects = &level["objects"];
        Json* o = nullptr;
        for (size_t from = 0;;) {
            const size_t slash = path.find('/', from);
            o = child(*objects, path.substr(from, slash - from));
            EXPECT_NE(o, nullptr) << path;
            if (slash == std::string::npos) return *o;
            objects = &(*o)["children"];
            from = slash + 1;
        }
    }
    void placePlayer(float x, float z) { object("Player")["transform"]["position"] = Json::array({x, 1.1, z}); }
    // The monster stands at its only waypoint, facing along `yaw`.
    void placeMonster(float x, float z, float yaw) {
        object(kMonster)["transform"] = {{"position", {x, 0, z}}, {"rotation", {0, yaw, 0}}};
        object("House/Waypoints")["children"] = Json::array({{{"name", "Spot"}, {"transform", {{"position", {x, 0, z}}}}}});
    }
    // Something to take, right under the crosshair of a player placed at (x, z) facing +z.
    void pickupAhead(float x, float z, float ahead, const std::string& name, int id, int amount) {
        Json item = {{"name", name}, {"layer", "Interact"},
                     {"transform", {{"position", {x, 1.98, z + ahead}}, {"scale", {0.3, 0.3, 0.3}}}},
                     {"components", Json::array({{{"type", "BoxCollider"}},
                                                  {{"type", "ItemID"},
                                                   {"fields", {{"ItemType", "InventoryItem"}, {"InventoryID", id},
                                                               {"Amount", amount}, {"DestroyOnPickup", true}}}}})}};
        object("House")["children"].push_back(item);
    }
    HeadlessRun run(int frames, const std::string& replay, const std::vector<std::string>& dumps,
                    const std::vector<std::string>& calls = {}) {
        Json copy = level;
        spine_test::placeTemplatesByFullPath(copy["objects"]);
        const std::string file = (data.root() / "house_copy.json").string();
        std::ofstream(file) << copy.dump(1);
        return spine_test::runLevel(data, file, frames, replay, dumps, calls);
    }
    // The copy run as the scene "house" itself, from a content folder that holds it in place of
    // the real one: what reloads the house (a death) reloads the copy.
    HeadlessRun runAsTheHouse(int frames, const std::string& replay, const std::vector<std::string>& dumps) {
        namespace fs = std::filesystem;
        const fs::path source = fs::path(DUSK_SOURCE_DIR) / "content";
        const fs::path content = data.root() / "content";
        fs::create_directories(content / "levels");
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), content / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(source / "levels"))
            if (entry.path().filename() != "house.json")
                fs::create_symlink(entry.path(), content / "levels" / entry.path().filename());
        std::ofstream(content / "levels" / "house.json") << level.dump(1);
        return spine_test::runLevel(data, "house", frames, replay, dumps, {}, "", content.string());
    }
};

std::vector<std::string> every(const std::string& dump, int from, int to, int step) {
    std::vector<std::string> v;
    for (int f = from; f <= to; f += step) v.push_back(dump + "@" + std::to_string(f));
    return v;
}

// Log lines that say exactly `text` (after the runner's frame prefix, if any).
size_t linesSaying(const std::string& log, const std::string& text) {
    size_t n = 0;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line == text || (line.size() > text.size() && line.ends_with("] " + text))) ++n;
    return n;
}

bool chased(const HeadlessRun& r, long frame) { return r(kBrain, frame)["fields"]["playerChased"].get<bool>(); }

// The monster faces west in the bedroom; the player stands behind it, beside it, or in front.
TEST(HouseMonsterSight, OnlyAPlayerInItsViewConeIsNoticed) {
    struct Case {
        const char* where;
        float x, z;
        bool noticed;
    };
    for (const Case& c : {Case{"behind", 8.7f, 6.4f, false}, Case{"beside", 6.5f, 8.4f, false},
                          Case{"in front", 4.0f, 6.4f, true}}) {
        HouseCopy h;
        h.placeMonster(6.5f, 6.4f, -90);
        h.placePlayer(c.x, c.z);
        std::vector<std::string> dumps = every(kBrain, 10, 150, 20);
        dumps.insert(dumps.end(), {kMonster + "@70", kMonster + ":Animator@10", kMonster + ":Animator@70"});
        HeadlessRun r = h.run(150, "", dumps);
        ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
        bool any = false;
        for (int f = 10; f <= 150; f += 20) any = any || chased(r, f);
        EXPECT_EQ(any, c.noticed) << c.where;
        // Noticed, it runs at the player and is on him within a second; unnoticed, it keeps
        // its ground.
        const Json& at = r(kMonster, 70)["transform"]["position"];
        const float toPlayer = std::hypot(at[0].get<float>() - c.x, at[2].get<float>() - c.z);
        const float fromSpot = std::hypot(at[0].get<float>() - 6.5f, at[2].get<float>() - 6.4f);
        if (c.noticed) {
            EXPECT_TRUE(chased(r, 10)) << "at once";
            EXPECT_EQ(r(kMonster + ":Animator", 10)["state"]["current"], "Run");
            EXPECT_LT(toPlayer, 1.6f) << "it closed in";
            EXPECT_EQ(r(kMonster + ":Animator", 70)["state"]["current"], "Attack");
        } else {
            EXPECT_LT(fromSpot, 0.5f) << c.where;
            EXPECT_NE(r(kMonster + ":Animator", 70)["state"]["current"], "Run") << c.where;
        }
    }
}

// Seen in the hall, the player crouches under the kitchen's low beam and steps out of the
// doorway's line. The monster cannot follow under the beam: it gives up the search, goes back
// to its spot and never lands a blow.
TEST(HouseMonsterChase, APlayerWhoHidesInTheKitchenIsLost) {
    HouseCopy h;
    h.placeMonster(-1.8f, 0.0f, 90);
    h.placePlayer(0.3f, 0.0f);
    std::vector<std::string> dumps = every(kBrain, 10, 700, 30);
    dumps.insert(dumps.end(), {kHealth + "@700", "Player@110", kMonster + "@700", kMonster + ":NavMeshAgent@20"});
    HeadlessRun r = h.run(700, "1 key down LeftControl\n2 key up LeftControl\n5 key down D\n60 key up D\n"
                               "61 key down W\n110 key up W\n",
                          dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    EXPECT_TRUE(chased(r, 10));
    EXPECT_FLOAT_EQ(r(kMonster + ":NavMeshAgent", 20)["fields"]["speed"].get<float>(), 3.0f) << "running";
    EXPECT_GT(r("Player", 110)["transform"]["position"][0].get<float>(), 3.5f) << "in the kitchen";
    EXPECT_FALSE(chased(r, 700));
    int lostAt = -1;
    for (int f = 10; f <= 700; f += 30)
        if (lostAt < 0 && !chased(r, f)) lostAt = f;
    EXPECT_GT(lostAt, 40) << "it gave chase for a while";
    const Json& at = r(kMonster, 700)["transform"]["position"];
    EXPECT_LT(std::hypot(at[0].get<float>() + 1.8f, at[2].get<float>()), 1.0f) << "back at its spot";
    EXPECT_FLOAT_EQ(r(kHealth, 700)["fields"]["Health"].get<float>(), 100.0f);
}

// The racing heart beside the health read-out shows and beats while the monster is within
// 4 m, and stays hidden while it is far off.
TEST(HouseMonsterSight, TheHeartRacesWhileItIsNear) {
    const std::string heart = "HUD/InGameHUD/Heart";
    for (const bool near : {true, false}) {
        HouseCopy h;
        h.placeMonster(6.5f, 6.4f, -90);
        h.placePlayer(near ? 8.7f : 0.0f, near ? 6.4f : -1.0f);  // behind it, unseen; or in the hall
        std::vector<std::string> dumps = every(heart + ":RectTransform", 20, 80, 3);
        dumps.insert(dumps.end(), {heart + "@80", kBrain + "@20", "engine@80"});
        HeadlessRun r = h.run(80, "", dumps);
        ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
        EXPECT_EQ(r(heart, 80)["active"].get<bool>(), near);
        if (!near) continue;
        // The pad beats with the heart, once a beat: the HUD's heart and the monster's own
        // heartbeat sound are two warnings of one monster, not two hearts.
        std::vector<long> beats;
        for (const Json& q : r("engine", 80)["rumble"]["recent"])
            if (q["cause"] == "heartbeat") beats.push_back(q["frame"].get<long>());
        EXPECT_GE(beats.size(), 2u);
        EXPECT_EQ(std::adjacent_find(beats.begin(), beats.end()), beats.end()) << "two beats in one frame";
        float smallest = 1000, largest = 0;
        for (int f = 20; f <= 80; f += 3) {
            const float side = r(heart + ":RectTransform", f)["fields"]["sizeDelta"][0].get<float>();
            smallest = std::min(smallest, side);
            largest = std::max(largest, side);
        }
        EXPECT_GT(largest - smallest, 5.0f) << "it beats";
        EXPECT_FALSE(chased(r, 20)) << "unseen behind it";
    }
}

// A player who stands his ground is struck at each swing's hit moment until he dies; the death
// is counted, the advert between lives is asked for, and the house starts over: full health,
// the player back where the level puts him, the monster back at its spot.
TEST(HouseMonsterAttack, APlayerWhoStaysIsBeatenToDeathAndTheHouseStartsOver) {
    HouseCopy h;
    h.placeMonster(6.5f, 6.4f, -90);
    h.placePlayer(4.0f, 6.4f);
    std::vector<std::string> dumps = every(kHealth, 10, 600, 10);
    const std::vector<std::string> where = every("Player", 10, 600, 10);
    const std::vector<std::string> monster = every(kMonster, 10, 600, 10);
    dumps.insert(dumps.end(), where.begin(), where.end());
    dumps.insert(dumps.end(), monster.begin(), monster.end());
    HeadlessRun r = h.runAsTheHouse(600, "", dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    auto health = [&](int f) { return r(kHealth, f)["fields"]["Health"].get<float>(); };
    int lowest = 10, restartAt = -1;
    for (int f = 20; f <= 600 && restartAt < 0; f += 10) {
        if (health(f) < health(lowest)) lowest = f;
        if (health(f) > health(f - 10)) restartAt = f;
    }
    ASSERT_GT(restartAt, 0) << "the house never started over:\n" << r.log;
    EXPECT_LT(health(lowest), 25.0f) << "blow after blow landed before the end";
    // Each blow is felt: the pain picture covers the screen for a second after it.
    bool pained = false;
    for (int f = 10; f < restartAt; f += 10) pained = pained || r(kHealth, f)["fields"]["FadeDamage"].get<float>() > 1.0f;
    EXPECT_TRUE(pained);
    EXPECT_EQ(r(kHealth, 10)["fields"]["PainTexture"], "blood");
    EXPECT_EQ(r(kHealth, 10)["fields"]["AudioDamage"], "player_hurt");
    EXPECT_GE(linesSaying(r.log, "Damage"), 5u);
    EXPECT_EQ(linesSaying(r.log, "Health <=0"), 1u);
    EXPECT_NE(r.log.find("Analytics: deathhouse"), std::string::npos);
    EXPECT_NE(r.log.find("Java call: ChaPing()"), std::string::npos) << "the advert between lives";
    EXPECT_FLOAT_EQ(health(restartAt), 100.0f);
    const Json& player = r("Player", restartAt)["transform"]["position"];
    EXPECT_NEAR(player[0].get<float>(), 4.0f, 0.05f) << "back at the start";
    EXPECT_NEAR(player[2].get<float>(), 6.4f, 0.05f);
    const Json& before = r(kMonster, restartAt - 10)["transform"]["position"];
    const Json& after = r(kMonster, restartAt)["transform"]["position"];
    EXPECT_GT(std::hypot(before[0].get<float>() - 6.5f, before[2].get<float>() - 6.4f), 0.5f) << "it had come at him";
    EXPECT_LT(std::hypot(after[0].get<float>() - 6.5f, after[2].get<float>() - 6.4f), 0.5f) << "and is back at its spot";
}

// The revolver from the floor, drawn and turned on the monster: three hits of 34 put it down
// for good; it goes limp, stops thinking and leaves its remains.
TEST(HouseMonsterAttack, TheRevolverKillsIt) {
    HouseCopy h;
    h.placeMonster(7.6f, 6.4f, -90);
    h.placePlayer(4.3f, 6.4f);
    h.pickupAhead(4.3f, 6.4f, 1.0f, "RevolverHere", 7, 1);
    const std::string holder = "Player/CameraHolder/LookPivot/MainCamera/WeaponHolder";
    std::vector<std::string> dumps = {kBrain + "@200", kMonster + ":NPCHealth@200", kMonster + "/Remains@200",
                                      kMonster + ":CapsuleCollider@200", kMonster + "/Hips:Rigidbody@200",
                                      holder + "/Revolver:WeaponController@200", kHealth + "@200",
                                      kMonster + ":Animator@200", kMonster + "/Hips/Spine/Chest/Neck/Cranium@200",
                                      kMonster + "/Hips/Spine/Chest@200", kMonster + "@200", "Player@200",
                                      "HUD/InGameHUD/Heart@30", "HUD/InGameHUD/Heart@200"};
    HeadlessRun r = h.run(200,
                          "1 cursor locked\n5 key down E\n6 key up E\n"
                          "8 axis Mouse X 3\n9 axis Mouse X 0\n35 key down Mouse0\n",
                          dumps, {holder + ":ItemSwitcher.selectItem=2@8"});
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    EXPECT_EQ(r(kMonster + ":NPCHealth", 200)["fields"]["Health"], 0);
    EXPECT_TRUE(r(kBrain, 200)["fields"]["isDead"].get<bool>());
    EXPECT_TRUE(r(kMonster + "/Remains", 200)["active"].get<bool>()) << "it leaves its remains";
    EXPECT_FALSE(r(kMonster + ":CapsuleCollider", 200)["fields"]["enabled"].get<bool>());
    EXPECT_FALSE(r(kMonster + "/Hips:Rigidbody", 200)["fields"]["isKinematic"].get<bool>()) << "limp";
    // The drawn body lies on the boards, face down: head and chest low, but not through them.
    for (const char* bone : {"/Hips/Spine/Chest/Neck/Cranium", "/Hips/Spine/Chest"}) {
        const float height = r(kMonster + bone, 200)["transform"]["worldPosition"][1].get<float>();
        EXPECT_GT(height, 0.0f) << bone;
        EXPECT_LT(height, 0.45f) << bone;
    }
    EXPECT_LE(r(holder + "/Revolver:WeaponController", 200)["fields"]["bulletsRemaining"].get<int>(), 3);
    EXPECT_GT(r(kHealth, 200)["fields"]["Health"].get<float>(), 0.0f);
    EXPECT_FALSE(r(kMonster + ":Animator", 200)["state"]["parameters"]["Hurt"].get<bool>()) << "no flinch for the killing hit";
    // The heart raced while it came on; beside the body it is calm again.
    const Json& body = r(kMonster, 200)["transform"]["position"];
    const Json& player = r("Player", 200)["transform"]["position"];
    ASSERT_LT(std::hypot(body[0].get<float>() - player[0].get<float>(), body[2].get<float>() - player[2].get<float>()), 4.0f);
    EXPECT_TRUE(r("HUD/InGameHUD/Heart", 30)["active"].get<bool>());
    EXPECT_FALSE(r("HUD/InGameHUD/Heart", 200)["active"].get<bool>());
}

// A shot that leaves it standing makes it flinch: the animator plays the hurt clip, and when
// the clip is over the monster goes back to the chase (running, or striking at close range).
TEST(HouseMonsterAttack, AShotMakesItFlinchAndComeOn) {
    HouseCopy h;
    h.placeMonster(7.6f, 6.4f, -90);
    h.placePlayer(4.3f, 6.4f);
    h.pickupAhead(4.3f, 6.4f, 1.0f, "RevolverHere", 7, 1);
    const std::string holder = "Player/CameraHolder/LookPivot/MainCamera/WeaponHolder";
    const std::string animator = kMonster + ":Animator";
    std::vector<std::string> dumps = every(animator, 30, 150, 2);
    const std::vector<std::string> health = every(kMonster + ":NPCHealth", 30, 150, 2);
    dumps.insert(dumps.end(), health.begin(), health.end());
    dumps.push_back(kBrain + "@150");
    // Fire held long enough for the second shot, the first that lands, and no third.
    HeadlessRun r = h.run(150,
                          "1 cursor locked\n5 key down E\n6 key up E\n"
                          "8 axis Mouse X 3\n9 axis Mouse X 0\n35 key down Mouse0\n62 key up Mouse0\n",
                          dumps, {holder + ":ItemSwitcher.selectItem=2@8"});
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    int hurtAt = -1, backAt = -1;
    for (int f = 30; f <= 150; f += 2) {
        const std::string state = r(animator, f)["state"]["current"];
        const int left = r(kMonster + ":NPCHealth", f)["fields"]["Health"];
        if (hurtAt < 0 && state == "Hurt") {
            hurtAt = f;
            EXPECT_GT(left, 0) << "frame " << f;
            EXPECT_LT(left, 100) << "frame " << f << ": the flinch comes with a hit";
        } else if (hurtAt >= 0 && backAt < 0 && state != "Hurt") {
            backAt = f;
            EXPECT_TRUE(state == "Run" || state == "Attack") << state;
        }
    }
    ASSERT_GT(hurtAt, 0) << "the hurt clip played";
    ASSERT_GT(backAt, 0) << "and ended";
    EXPECT_LE(backAt - hurtAt, 40) << "the flinch lasts the clip, not longer";
    EXPECT_FALSE(r(kBrain, 150)["fields"]["isDead"].get<bool>());
}

// Left alone behind its gate, the monster walks the bedroom, gives up the living room's
// waypoints at the closed gate, and once the valve lifts the gate it walks them too.
TEST(HouseMonsterRoute, TheGateHoldsItUntilTheValveOpensIt) {
    HouseCopy h;
    const int kFrames = 2400;
    std::vector<std::string> dumps = every(kMonster, 20, kFrames, 20);
    HeadlessRun r = h.run(kFrames, "", dumps, {"House/LivingRoom/Props/Gate.SetActive=false@1200",
                                               "House:NavMeshSettings.Rebake@1200"});
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    float westmostBefore = 100, westmostAfter = 100;
    for (int f = 20; f <= kFrames; f += 20) {
        const float x = r(kMonster, f)["transform"]["position"][0].get<float>();
        (f <= 1200 ? westmostBefore : westmostAfter) = std::min(f <= 1200 ? westmostBefore : westmostAfter, x);
    }
    EXPECT_GT(westmostBefore, 3.0f) << "held in the bedroom";
    EXPECT_LT(westmostAfter, 1.0f) << "out in the living room";
}

// The walkthrough of docs/player.md as one replay of the real house, the monster loose: every
// puzzle on the way, the monster shot as it comes through the gate, and out to the yard gate.
TEST(HouseWalkthrough, FromTheFirstFrameToTheWayOut) {
    const std::string replay = spine_test::sourceFile("tests/src/ai/replays/house_walkthrough.replay");
    ASSERT_FALSE(replay.empty());
    const std::string keypad = "House/Hall/Props/FrontDoorKeypad/Display:TextMesh";
    std::vector<std::string> dumps = {kMonster + "@10",
                                      kBrain + "@600",
                                      kMonster + ":NPCHealth@800",
                                      "GAMEMANAGER:Inventory@500",
                                      "GAMEMANAGER:Inventory@970",
                                      "House/LivingRoom/Props/Gate@600",
                                      "HUD/InGameHUD/PaperTextUI/PaperReadText:Text@1030",
                                      "GAMEMANAGER:Electricity@1390",
                                      keypad + "@1590",
                                      kHealth + "@1700"};
    const std::vector<std::string> atTheEnd = every("Player", 1700, 1778, 6);
    dumps.insert(dumps.end(), atTheEnd.begin(), atTheEnd.end());
    dumps.push_back("engine@1778");
    HeadlessRun r = spine_test::runLevel("house", 1778, replay, dumps);
    ASSERT_EQ(r.at.size(), dumps.size()) << r.log;
    EXPECT_TRUE(r(kMonster, 10)["active"].get<bool>()) << "the monster is loose from the start";
    EXPECT_EQ(r("GAMEMANAGER:Inventory", 500)["fields"]["items"], Json::array({5, 7})) << "flashlight and revolver";
    EXPECT_FALSE(r("House/LivingRoom/Props/Gate", 600)["active"].get<bool>()) << "the valve lifted the gate";
    EXPECT_TRUE(chased(r, 600)) << "and it came for the player";
    EXPECT_EQ(r(kMonster + ":NPCHealth", 800)["fields"]["Health"], 0);
    const Json& carried = r("GAMEMANAGER:Inventory", 970)["fields"]["items"];
    EXPECT_NE(std::find(carried.begin(), carried.end(), 8), carried.end()) << "the lantern by the dresser";
    EXPECT_EQ(r("HUD/InGameHUD/PaperTextUI/PaperReadText:Text", 1030)["fields"]["text"], "Front door: 2580. Burn this.");
    EXPECT_TRUE(r("GAMEMANAGER:Electricity", 1390)["fields"]["isPoweredOn"].get<bool>());
    EXPECT_EQ(r(keypad, 1590)["fields"]["text"], "GRANTED");
    EXPECT_GT(r(kHealth, 1700)["fields"]["Health"].get<float>(), 0.0f);
    // House/Exit's volume stands 4 x 2.2 x 1.2 m around (0, 1.1, -10.8), by the yard gate.
    // Walking in there raises the stored level and loads the yard.
    EXPECT_EQ(r("engine", 1778)["scene"]["name"], "yard") << "the player reaches the way out";
    EXPECT_EQ(r("engine", 1778)["prefs"]["level"], 1);
}

}  // namespace
