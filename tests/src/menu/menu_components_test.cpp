// The menu's choices and the level flow's components: countdowns and the unlock moment,
// monster choice and markers, the level button, the stored level that only grows, the
// menu's held activation and the level intro's one switch.
#include "tests/src/menu/menu_scene.h"

#include "engine/anim/cutscene_player.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/menu/enter.h"
#include "src/menu/level_flow.h"
#include "src/menu/level_loader.h"
#include "src/menu/manager.h"
#include "src/menu/menu_events.h"
#include "src/menu/menu_navigation.h"
#include "src/menu/scene_loader.h"
#include "src/menu/scene_manger.h"

using namespace dusk;
using menu_test::MenuScene;

namespace {

// Each row is the wait minus the elapsed seconds: 3725 - 0 is 1 * 3600 + 2 * 60 + 5, so
// \"01:02:05\", and 61 hours show as 61 % 60 = 1. The 90.5 row also pins the direction of a half:
// it goes up to 91, where rounding halves to even would give 90 and \"00:01:30\".
TEST(Countdown, ShowsHoursMinutesAndSecondsLeft) {
    struct Case {
        float unlock;
        int elapsed;
        const char* text;
    } cases[] = {
        {3600, 1, "00:59:59"},       {3725, 0, "01:02:05"},   {600, 0, "00:10:00"},   {600, 599, "00:00:01"},
        {600, 600, "00:00:00"},      {86400, 0, "24:00:00"},  // hours are taken modulo 60:
        {61 * 3600 + 5, 0, "01:00:05"}, {90.5f, 0, "00:01:31"},  // a fraction rounds to the nearest second
    };
    for (auto& c : cases) EXPECT_EQ(Manager::countdownText(c.unlock, c.elapsed), c.text) << c.unlock << " - " << c.elapsed;
}

// Wires a whole Manager but leaves its root inactive, so a test can store preferences or move the
// clock before open() lets the start run. There are four markers but three buttons and countdowns,
// because the first monster has no wait: buttons[i] and texts[i] belong to choice i + 1.
struct ManagerScene : MenuScene {
    Manager* m = nullptr;
    Button* buttons[3] = {};
    Text* texts[3] = {};
    GameObject* markers[4] = {};
    Button* level1 = nullptr;
    static constexpr double kFirstLaunch = 1'800'000'000.0;  // 2027-01-15, whole seconds

    void SetUp() override {
        GameObject& root = make("MENUMANAGER");
        m = root.addComponent<Manager>();
        m->spongtime = 600;
        m->sirentime = 3600;
        m->grandpatime = 86400;
        for (int i = 0; i < 4; ++i) markers[i] = &make("Marker" + std::to_string(i), &root);
        for (int i = 0; i < 3; ++i) {
            GameObject& b = make("Monster" + std::to_string(i + 1), &root);
            buttons[i] = b.addComponent<Button>();
            // Starts locked, so a button found usable later was opened by the Manager.
            buttons[i]->interactable = false;
            texts[i] = make("Countdown", &b).addComponent<Text>();
        }
        level1 = make("Level1", &root).addComponent<Button>();
        level1->interactable = false;
        m->piggyselected = markers[0];
        m->spongselected = markers[1];
        m->sirenselected = markers[2];
        m->grandpaselected = markers[3];
        // The fields pair up across their different names: rodav with timespong and spongtime (600
        // s), vevaz with timesiren and sirentime (3600 s), vidazuz with timegrandpa and
        // grandpatime (86400 s). Crossing a pair here would unlock the wrong button.
        m->rodav = buttons[0];
        m->vevaz = buttons[1];
        m->vidazuz = buttons[2];
        m->timespong = texts[0];
        m->timesiren = texts[1];
        m->timegrandpa = texts[2];
        m->level1 = level1;
        engine.system<Clock>().set(kFirstLaunch);
    }
    // Activates the root and runs the one frame in which the Manager starts and first updates.
    void open() {
        m->gameObject().setActive(true);
        frames(1);
    }
};

TEST_F(ManagerScene, FirstLaunchStoresTheMomentAndChoosesTheFirstMonster) {
    open();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().GetInt("chacater", -1), 0);
    // The moment of the first frame, to the tick.
    std::uint64_t ticks = (static_cast<std::uint64_t>(kFirstLaunch) + 62'135'596'800ULL) * Manager::kTicksPerSecond + 200'000;
    // Kept as text because the number is far too large for a 32-bit integer: the seconds alone
    // come to 63,935,596,800 before they are multiplied into ticks.
    EXPECT_EQ(prefs().GetString("time"), std::to_string(ticks));
    EXPECT_TRUE(markers[0]->activeSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(markers[i]->activeSelf());
    EXPECT_EQ(engine.system<Analytics>().sent(), std::vector<std::string>{"Vevoz"});
    EXPECT_EQ(texts[0]->text, "00:10:00");
    EXPECT_EQ(texts[1]->text, "01:00:00");
    EXPECT_EQ(texts[2]->text, "24:00:00");
    for (auto* b : buttons) EXPECT_FALSE(b->interactable);
}

// The first launch is stored one frame after kFirstLaunch, and each check also runs one frame
// after its set(), so that frame cancels out: 599 leaves one second and 600 leaves none.
TEST_F(ManagerScene, AMonsterUnlocksExactlyWhenItsWaitIsOverAndStaysUnlocked) {
    open();  // the first launch at kFirstLaunch
    m->gameObject().setActive(false);
    // A later launch: the countdown goes on from the stored moment, across restarts.
    engine.system<Clock>().set(kFirstLaunch + 599.0);
    m->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(texts[0]->text, "00:00:01");
    EXPECT_FALSE(buttons[0]->interactable);
    EXPECT_TRUE(texts[0]->enabled());
    engine.system<Clock>().set(kFirstLaunch + 600.0);
    frames(1);
    EXPECT_TRUE(buttons[0]->interactable);
    EXPECT_FALSE(texts[0]->enabled()) << "the countdown goes away";
    EXPECT_EQ(texts[0]->text, "00:00:00");
    EXPECT_FALSE(buttons[1]->interactable);
    // A clock set back does not lock it again.
    engine.system<Clock>().set(kFirstLaunch + 10.0);
    frames(1);
    EXPECT_TRUE(buttons[0]->interactable);
}

TEST_F(ManagerScene, ChoosingAMonsterStoresItMovesTheMarkerAndSendsItsName) {
    open();
    const char* events[] = {"Vevoz", "Rodav", "Vevaz", "Vidazuz"};
    // Counts down so that each call is a real change, since opening already chose 0. Ending on 0
    // also leaves marker 0 lit for the out-of-range choice below.
    for (int i = 3; i >= 0; --i) {
        m->SelectCharacter(i);
        EXPECT_EQ(prefs().GetInt("chacater"), i);
        EXPECT_EQ(m->characterselected, i);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(markers[k]->activeSelf(), k == i) << i << " " << k;
        EXPECT_EQ(engine.system<Analytics>().sent().back(), events[i]);
    }
    size_t sent = engine.system<Analytics>().sent().size();
    m->SelectCharacter(5);  // stored, but no marker moves and nothing is sent
    EXPECT_EQ(prefs().GetInt("chacater"), 5);
    EXPECT_TRUE(markers[0]->activeSelf());
    EXPECT_EQ(engine.system<Analytics>().sent().size(), sent);
}

// The button follows the stored level in both directions, read again while the menu runs: a level
// of 1 opens it, and clearing the preferences locks it in the next frame. This differs from the
// monsters, which stay unlocked.
TEST_F(ManagerScene, TheLevelButtonOpensOnceALevelIsPassed) {
    open();
    EXPECT_FALSE(level1->interactable);
    prefs().SetInt("level", 1);
    frames(1);
    EXPECT_TRUE(level1->interactable);
    EXPECT_EQ(m->level, 1);
    m->deletpref();
    frames(1);
    EXPECT_FALSE(level1->interactable);
}

TEST_F(ManagerScene, AFirstLaunchTimeThatIsNoNumberStopsTheStart) {
    // A stored choice of 2 makes the later check telling: had the start gone on past the bad time,
    // characterselected would be 2 instead of its initial 0.
    prefs().SetInt("chacater", 2);
    prefs().SetString("time", "yesterday");
    open();
    EXPECT_TRUE(logged("the first-launch time \"yesterday\" is not a whole number of ticks"));
    EXPECT_EQ(m->characterselected, 0) << "steps after the parse do not run";
    EXPECT_TRUE(engine.system<Analytics>().sent().empty());
}

// ---- the stored level

struct LevelScene : MenuScene {
    // The builders make nothing, because the test only asks which scene is active. The numbers are
    // what Enter::sceneValue refers to, so 2 leads to the yard.
    void SetUp() override {
        engine.system<SceneManager>().setBuildList({{0, "menu", {}}, {1, "house", {}}, {2, "yard", {}}});
        for (const char* n : {"menu", "house", "yard"}) engine.system<SceneManager>().registerBuilder(n, [](Engine&) {});
    }
};

// Both the exit and the loader carry a level value, and the result is the largest of those two and
// the stored one: stored 0, exit 2, loader 1 gives 2, while stored 3 with 1 and 1 stays 3.
TEST_F(LevelScene, TheStoredLevelOnlyGrows) {
    struct Case {
        int stored, exitValue, loaderValue, after;
    } cases[] = {{0, 1, 1, 1}, {0, 2, 1, 2}, {3, 1, 1, 3}, {1, 1, 0, 1}, {0, 0, 2, 2}, {2, 2, 2, 2}};
    for (auto& c : cases) {
        // All the cases share one engine, so the preferences are wiped here and the log at the end
        // of the loop; otherwise a level or an \"enter\" line would carry over into the next case.
        prefs().DeleteAll();
        // A stored value of 0 leaves the key out altogether, so those rows cover a player with no
        // saved level.
        if (c.stored) prefs().SetInt("level", c.stored);
        GameObject& root = make("Exit");
        LevelLoader* loader = make("Loader", &root).addComponent<LevelLoader>();
        loader->levelValue = c.loaderValue;
        Enter* exit = root.addComponent<Enter>();
        exit->levelValue = c.exitValue;
        exit->sceneValue = 2;
        root.setActive(true);
        frames(1);
        exit->Pass();
        exit->Pass();  // touching the volume again loads nothing more
        EXPECT_EQ(prefs().GetInt("level"), c.after) << c.stored << " " << c.exitValue << " " << c.loaderValue;
        // Enough frames for the load started by Pass() to finish before the active scene is read.
        frames(12);
        EXPECT_EQ(engine.system<SceneManager>().activeSceneName(), "yard");
        EXPECT_EQ(log.count("enter"), 1u);
        log.clear();
    }
    EXPECT_EQ(engine.system<Analytics>().sent().front(), "LevelWin");
}

// ---- the menu's loading screen

struct LoaderScene : MenuScene {
    SceneLoader* loader = nullptr;
    GameObject *menuUi = nullptr, *loadUi = nullptr;
    Image *wallpaper = nullptr, *bar = nullptr;
    Text *name = nullptr, *percent = nullptr;
    // Two separate objects, so comparing pointers shows which entry supplied the picture.
    std::shared_ptr<Sprite> houseA = std::make_shared<Sprite>(), houseB = std::make_shared<Sprite>();

    void SetUp() override {
        engine.system<SceneManager>().setBuildList({{0, "menu", {}}, {1, "house", {}}});
        engine.system<SceneManager>().registerBuilder("menu", [](Engine&) {});
        // HouseMade is the sign the tests wait for that the house has really come in.
        engine.system<SceneManager>().registerBuilder("house", [](Engine& e) { e.createObject("HouseMade"); });
        GameObject& root = make("MENU");
        loader = root.addComponent<SceneLoader>();
        menuUi = &make("MenuUI", &root);
        loadUi = &make("LoadUI", &root);
        // Hidden before the root is activated, so finding it shown later is the loader's doing.
        loadUi->setActive(false);
        wallpaper = make("Wallpaper", loadUi).addComponent<Image>();
        bar = make("Bar", loadUi).addComponent<Image>();
        name = make("Name", loadUi).addComponent<Text>();
        percent = make("Percent", loadUi).addComponent<Text>();
        loader->MenuUI = menuUi;
        loader->LoadUI = loadUi;
        loader->WallpaperImage = wallpaper;
        loader->sceneName = name;
        loader->progressBar = bar;
        loader->progressText = percent;
        // Two entries name the house, to settle which one wins, and the yard's entry has no
        // picture.
        loader->sceneWallapaper = {{AssetRef<Sprite>("HouseA", houseA), "house"}, {AssetRef<Sprite>(), "yard"}, {AssetRef<Sprite>("HouseB", houseB), "house"}};
        root.setActive(true);
        frames(1);
    }
};

TEST_F(LoaderScene, NewGameShowsTheLoadAndLetsTheSceneInOnlyAtNinetyPercent) {
    loader->NewGameAsync("house");
    EXPECT_FALSE(menuUi->activeSelf());
    EXPECT_TRUE(loadUi->activeSelf());
    EXPECT_EQ(name->text, "house");
    EXPECT_EQ(wallpaper->sprite.get(), houseB.get()) << "the last matching picture wins";
    EXPECT_EQ(prefs().GetInt("LoadGame", -1), 0);
    EXPECT_TRUE(log.contains("Set New Game"));
    EXPECT_TRUE(log.contains("Load Phase 2"));
    auto op = loader->operation();
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->allowSceneActivation) << "held until the load waits at 0.9";
    std::vector<std::string> readOuts;
    // A Ref tests false once its object is gone, while the raw `percent` pointer would be left
    // dangling when the menu is replaced.
    Ref<Text> readOut(percent);  // goes with the menu when the house comes in
    // The limit of 20 turns a load that never finishes into a failed assertion below instead of an
    // endless loop.
    for (int i = 0; i < 20 && !engine.findByPath("HouseMade"); ++i) {
        frames(1);
        if (readOut) readOuts.push_back(readOut->text);
        if (op->progress() < 0.9f) {
            EXPECT_FALSE(op->allowSceneActivation) << op->progress();
        }
    }
    ASSERT_NE(engine.findByPath("HouseMade"), nullptr);
    // Progress grows by 15 points a frame, giving six readings from 0 to 75. In the seventh frame
    // it reaches 90, the scene is let in and the text is already gone, so no \"90\" is collected.
    EXPECT_EQ(readOuts, (std::vector<std::string>{"0", "15", "30", "45", "60", "75"}))
        << "90 shows in the frame the house comes in";
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(engine.system<LevelFlow>().introPending) << "the level plays its opening";
}

TEST_F(LoaderScene, ContinueDiffersOnlyInTheStoredChoiceAndTheLogLine) {
    // With no entries nothing can match, so the image must still have the empty sprite it was made
    // with.
    loader->sceneWallapaper.clear();
    loader->LoadLevelAsync("house");
    EXPECT_EQ(prefs().GetInt("LoadGame", -1), 1);
    EXPECT_TRUE(log.contains("Set Load"));
    EXPECT_FALSE(log.contains("Set New Game"));
    EXPECT_EQ(wallpaper->sprite.get(), nullptr) << "no entry keeps the picture";
}

TEST_F(LoaderScene, ASceneThatIsNotThereLeavesTheMenuAsItWas) {
    loader->NewGameAsync("attic");
    frames(2);
    EXPECT_TRUE(logged("Scene 'attic' couldn't be loaded"));
    // This flag decides whether a level opens with its intro, so a failed load must not leave it
    // set for whichever level is opened next.
    EXPECT_FALSE(engine.system<LevelFlow>().introPending);
}

// ---- the level's opening

struct IntroScene : MenuScene {
    SceneManger* intro = nullptr;
    CutscenePlayer* director = nullptr;
    GameObject *player = nullptr, *hud = nullptr, *timeline = nullptr, *props = nullptr;
    GameObject* monsters[4] = {};

    // Builds the level as if entered from the menu (true) or opened directly (false). The flag is
    // set before the root is activated because the intro reads it when it starts; setting it
    // afterwards would be too late. The same goes for the monster choice, which the tests store
    // before calling this.
    void build(bool fromMenu) {
        engine.system<LevelFlow>().introPending = fromMenu;
        GameObject& root = make("LEVELINTRO");
        director = root.addComponent<CutscenePlayer>();
        director->duration = 40;  // goes on past the switch
        director->playOnAwake = false;
        intro = root.addComponent<SceneManger>();
        timeline = &make("Timeline", &root);
        timeline->setActive(false);
        player = &make("Player", &root);
        hud = &make("HUD", &root);
        props = &make("Props", &root);
        intro->playableDirector = director;
        intro->timelineobject = timeline;
        intro->Player = player;
        intro->ui = hud;
        intro->sceneobject = {props};
        for (int i = 0; i < 4; ++i) {
            monsters[i] = &make("Monster" + std::to_string(i), &root);
            // The position in this list is the stored choice: \"chacater\" 2 brings in
            // monsters[2].
            intro->enemy.push_back(monsters[i]);
        }
        root.setActive(true);
    }
    // Wants all three level parts on and the timeline off, so a switch that stopped halfway does
    // not count. Monsters are left out, since which one shows depends on the choice.
    bool playing() const { return player->activeSelf() && hud->activeSelf() && props->activeSelf() && !timeline->activeSelf(); }
};

TEST_F(IntroScene, TheLevelComesIntoPlayOnceAtThirtySecondsWithTheChosenMonster) {
    prefs().SetInt("chacater", 2);
    build(true);
    frames(1);
    EXPECT_TRUE(timeline->activeSelf());
    EXPECT_FALSE(player->activeSelf());
    for (auto* m : monsters) EXPECT_FALSE(m->activeSelf());
    frames(100);
    // Jumps the cut-scene close to the switch instead of running it. From 29.9 one frame does not
    // reach thirty seconds; from 29.99 two frames do.
    director->setTime(29.9);
    frames(1);
    EXPECT_FALSE(intro->start_);
    EXPECT_FALSE(player->activeSelf());
    director->setTime(29.99);
    frames(2);
    EXPECT_TRUE(intro->start_);
    EXPECT_TRUE(playing());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(monsters[i]->activeSelf(), i == 2);
    // Later frames of the cut-scene change nothing: a monster shown by the level stays.
    player->setActive(false);
    // The cut-scene lasts 40 seconds and is still past the thirty-second mark here, so a switch
    // made anew each frame would turn the player back on.
    frames(100);
    EXPECT_FALSE(player->activeSelf());
}

// No choice is stored, so the missing key counts as 0 and the first monster is the one expected.
TEST_F(IntroScene, TheSkipKeyJumpsToTheMomentPlayBegins) {
    build(true);
    frames(10);
    EXPECT_FALSE(intro->start_);
    tap(KeyCode::Space);
    EXPECT_TRUE(intro->start_);
    EXPECT_TRUE(playing());
    EXPECT_TRUE(monsters[0]->activeSelf());
}

TEST_F(IntroScene, OpenedDirectlyTheLevelStartsInPlay) {
    prefs().SetInt("chacater", 3);
    build(false);
    frames(1);
    EXPECT_TRUE(playing());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(monsters[i]->activeSelf(), i == 3);
}

// Index 5 lies past the four monsters. The player, the HUD and the props are switched on before
// the monster is looked up, so playing() still holds although no monster appears.
TEST_F(IntroScene, AChoiceWithNoMonsterStopsTheSwitchAfterThePlayerIsShown) {
    prefs().SetInt("chacater", 5);
    build(false);
    frames(3);
    EXPECT_TRUE(playing());
    for (auto* m : monsters) EXPECT_FALSE(m->activeSelf());
    EXPECT_EQ(loggedCount("no monster for the chosen index 5"), 1u) << "reported once, not every frame";
}

// ---- buttons

TEST_F(MenuScene, MenuButtonColoursFollowHoverPressAndHold) {
    GameObject& b = make("Button");
    Image* image = b.addComponent<Image>();
    image->color = Color(0.1f, 0.1f, 0.1f, 1);
    Text* label = make("Label", &b).addComponent<Text>();
    label->color = Color(0.8f, 0.8f, 0.8f, 1);
    MenuEvents* e = b.addComponent<MenuEvents>();
    EXPECT_EQ(e->HoverColor, Color::white()) << "the event colours start white";
    e->ButtonHover = Color(1, 0, 0, 1);
    e->HoverColor = Color(0, 1, 0, 1);
    e->ButtonHold = Color(0, 0, 1, 1);
    b.setActive(true);
    frames(1);
    // One hover event uses two colours: ButtonHover for the image and HoverColor for the label.
    e->ButtonHoverEvent();
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
    EXPECT_EQ(label->color, Color(0, 1, 0, 1));
    e->ButtonPressedEvent();
    // The pressed state outlasts the pointer leaving, so the image keeps the pressed colour, which
    // this test never set and which is therefore white.
    e->ButtonNormalEvent();  // pressed: stays
    EXPECT_EQ(image->color, Color::white());
    // Letting go of the hold brings back the colours the image and label had when the button was
    // activated, 0.1 and 0.8 grey, so those must be set before setActive().
    e->ButtonHoldEvent(false);
    EXPECT_EQ(image->color, Color(0.1f, 0.1f, 0.1f, 1));
    EXPECT_EQ(label->color, Color(0.8f, 0.8f, 0.8f, 1));
    e->ButtonHoldEvent(true);
    EXPECT_EQ(image->color, Color(0, 0, 1, 1));
    e->ChangeImageColor("#FF000080");
    // The last two digits are the alpha: hex 80 is 128, and 128 / 255 is about 0.502, hence the
    // tolerance.
    EXPECT_NEAR(image->color.a, 0.5f, 0.01f);
    // Text that is no colour gives a fully transparent image rather than leaving the old colour.
    e->ChangeImageColor("no colour");
    EXPECT_EQ(image->color, Color::clear());
}

// Follows the focus through one locked button: down from 0 skips 1 and lands on 2, down again
// wraps to 0, and up from 0 wraps back to 2.
TEST_F(MenuScene, KeysMoveTheFocusOverUsableButtonsAndPressIt) {
    GameObject& panel = make("Panel");
    MenuNavigation* nav = panel.addComponent<MenuNavigation>();
    Button* b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = make("B" + std::to_string(i), &panel).addComponent<Button>();
        nav->buttons.push_back(b[i]);
    }
    b[1]->interactable = false;  // a locked monster is passed over
    panel.setActive(true);
    tap(KeyCode::Return);
    EXPECT_EQ(nav->focus, 0) << "the first press only shows the focus";
    tap(KeyCode::DownArrow);
    EXPECT_EQ(nav->focus, 2);
    tap(KeyCode::DownArrow);
    EXPECT_EQ(nav->focus, 0) << "round to the top";
    tap(KeyCode::UpArrow);
    EXPECT_EQ(nav->focus, 2);
    GameObject& over = make("Over");
    over.setActive(true);
    // The panel above must be active to take the keys. Without it this Up would pass the locked
    // button and move the focus to 0, so staying on 2 shows that the key was ignored.
    nav->blockedBy = {&over};
    tap(KeyCode::UpArrow);
    EXPECT_EQ(nav->focus, 2) << "a panel over this one has the keys";
}

}  // namespace
