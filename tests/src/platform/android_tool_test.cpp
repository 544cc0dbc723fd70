/*
 * Drives AndroidTool against a desktop bridge that records calls instead of reaching a phone.
 * Outgoing operations are checked by the text they log and the Java method and argument the bridge
 * receives. Incoming ad reports are given straight to AdSuccessCallBack, and once posted as a Java
 * message that is delivered on the next engine step. The Java bridge is shared by the whole
 * process, so every test installs its own before creating the engine and removes it after the
 * engine is gone.
 */
#include "src/platform/android_tool.h"

#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scene_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace dusk;

namespace {

struct AndroidToolTest : ::testing::Test {
    std::filesystem::path dir;
    // Not owned: setJavaBridge holds the object, and this pointer is valid until TearDown removes
    // it.
    DesktopJavaBridge* bridge = nullptr;
    LogCapture log;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/dusk-android-XXXXXX";
        dir = mkdtemp(tmpl);
        // The data path is set before the engine exists, so that preferences such as VersionNum go
        // to this test's own folder.
        Application::setPersistentDataPath(dir);
        auto b = std::make_unique<DesktopJavaBridge>();
        bridge = b.get();
        setJavaBridge(std::move(b));
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        // The engine goes first, while the bridge its components may call is still installed and
        // the folder still exists.
        engine.reset();
        setJavaBridge(nullptr);
        std::filesystem::remove_all(dir);
    }
    // Gives each recorded call as text, in order: a call with an argument reads "GameVideo1(1)",
    // one without reads "ChaPing".
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (auto& c : bridge->calls()) out.push_back(c.method + (c.arg ? "(" + *c.arg + ")" : ""));
        return out;
    }
};

TEST_F(AndroidToolTest, EachOperationLogsItsTextAndCallsItsMethod) {
    AndroidTool& t = AndroidTool::single(*engine);
    struct Case {
        void (AndroidTool::*op)();
        const char* text;
        const char* method;
    } cases[] = {{&AndroidTool::Ad2Func, "插屏广告", "ChaPing"},
                 {&AndroidTool::Yinsi, "隐私协议", "YinSiXieYi"},
                 {&AndroidTool::KeFu, "联系客服", "KeFu"},
                 {&AndroidTool::MoreGame, "更多精彩", "MoreGame"},
                 {&AndroidTool::Ad3Func, "按钮插屏广告", "BtnChaPing"},
                 {&AndroidTool::DelayAd, "延迟广告", "DelayChaPing"},
                 {&AndroidTool::AddTimerAd, "时间广告", "TimerChaPing"},
                 {&AndroidTool::TimerAD, "计时广告", "TimerAD"},
                 {&AndroidTool::DeleteAllAD, "删除广告", "DeleteAllAD"},
                 {&AndroidTool::ExitCallBack, "退出广告", "QvxToAndroidExit"},
                 {&AndroidTool::IniVersion, "选择版本", "Version"}};
    for (auto& c : cases) {
        // Cleared for each row so that front() is the text of this operation and not of the one
        // before.
        log.clear();
        size_t before = bridge->calls().size();
        (t.*c.op)();
        ASSERT_EQ(bridge->calls().size(), before + 1) << c.method;
        EXPECT_EQ(bridge->calls().back().method, c.method);
        EXPECT_FALSE(bridge->calls().back().arg.has_value());
        EXPECT_EQ(log.texts().front(), c.text);
    }
    log.clear();
    t.Ad1Func(1);
    t.Ad1Func(7);
    EXPECT_EQ(log.texts()[0], "视频广告VideoClick");
    // Id 1 is logged by its name and 7, which has none, by its number. The second text is at index
    // 2 because another line is logged between the two.
    EXPECT_EQ(log.texts()[2], "视频广告7");
    EXPECT_EQ(methods().back(), "GameVideo1(7)");
}

TEST_F(AndroidToolTest, OneBridgeAcrossScenesAndANewOneAfterItIsDestroyed) {
    auto& scenes = engine->system<SceneManager>();
    scenes.registerBuilder("a", [](Engine&) {});
    scenes.registerBuilder("b", [](Engine&) {});
    scenes.loadNow("a");
    AndroidTool* first = &AndroidTool::single(*engine);
    // Java messages find their target by object name, so this name is part of the contract; the
    // "banana" message further down is posted to it.
    EXPECT_EQ(first->gameObject().name(), "AndroidObj");
    scenes.loadNow("b");
    EXPECT_EQ(&AndroidTool::single(*engine), first);
    engine->destroy(first->gameObject());
    EXPECT_NE(&AndroidTool::single(*engine), first);  // a destroyed bridge counts as absent
}

TEST_F(AndroidToolTest, SuccessReportsRunTheRegisteredCallback) {
    AndroidTool& t = AndroidTool::single(*engine);
    int f = 0, g = 0;
    t.CallAdEvent(1, AdCallBack([&] { ++f; }));
    EXPECT_EQ(methods().back(), "GameVideo1(1)");
    t.AdSuccessCallBack("1");
    // A report does not use up the callback: the second one runs it again, which makes f 2.
    t.AdSuccessCallBack("1");
    EXPECT_EQ(f, 2);
    AdCallBack second([&] { ++g; });
    // Registering again for the same id replaces the earlier callback, so the next report raises g
    // to 1 and leaves f at 2.
    t.CallAdEvent(1, second);
    t.AdSuccessCallBack("1");
    EXPECT_EQ(f, 2);
    EXPECT_EQ(g, 1);
    t.RemoveEvent(1, AdCallBack([&] { ++f; }));  // another callback: nothing removed
    t.AdSuccessCallBack("1");
    EXPECT_EQ(g, 2);
    // Removal needs the same AdCallBack that was registered, which is why `second` is kept in a
    // variable.
    t.RemoveEvent(1, second);
    try {
        t.AdSuccessCallBack("1");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "此委托没有数据VideoClick");
    }
}

TEST_F(AndroidToolTest, BadReportsAreRefusedAndChangeNothing) {
    AndroidTool& t = AndroidTool::single(*engine);
    int f = 0;
    t.CallAdEvent(1, AdCallBack([&] { ++f; }));
    try {
        // Zero is a known id with no callback, so it fails as a missing delegate (runtime_error).
        // The values in the loop below are not accepted as ids at all and give invalid_argument.
        t.AdSuccessCallBack("0");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "此委托没有数据None");
    }
    // Covers empty text, a word, a fraction, trailing characters, unknown and negative ids, and a
    // number too large for an int. Spaces around a valid id are accepted, as " 1 " shows
    // afterwards.
    for (const char* bad : {"", "one", "1.5", "1x", "2", "-1", "99999999999"})
        EXPECT_THROW(t.AdSuccessCallBack(bad), std::invalid_argument) << bad;
    EXPECT_EQ(f, 0);
    EXPECT_EQ(t.actions().size(), 2u);
    t.AdSuccessCallBack(" 1 ");
    EXPECT_EQ(f, 1);

    // Through the message path, as the Java side sends it: the error is logged, nothing else.
    engine->system<JavaMessages>().post("AndroidObj", "AdSuccessCallBack", "banana");
    engine->step(0.02);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(f, 1);
}

TEST_F(AndroidToolTest, VersionDecidesWhichMenuButtonsShow) {
    AndroidTool& t = AndroidTool::single(*engine);
    auto& kefu = engine->createObject("KeFu");
    auto& more = engine->createObject("More");
    auto& priv = engine->createObject("Privacy");
    // One button starts hidden and one shown, so an unset version that forced either state would
    // be noticed.
    more.setActive(false);
    t.UpdateVersion(&kefu, &more, &priv);  // unset: unchanged
    EXPECT_TRUE(kefu.activeSelf());
    EXPECT_FALSE(more.activeSelf());
    EXPECT_TRUE(log.contains("zzz更新版本配置"));
    struct Case {
        const char* version;
        bool privacy, kefu, more;
    } cases[] = {{"Vivo", true, true, false},
                 {"Oppo", true, true, true},
                 {"HuaWei", true, true, false},
                 {"Other", false, false, false},
                 {"Nokia", false, false, false}};  // unknown: left as the last one set them
    // The rows share the same three objects, so their order matters: Nokia expects all hidden only
    // because Other ran just before it. Placed after Oppo it would have to expect all three shown.
    for (auto& c : cases) {
        t.SetVersion(c.version);
        EXPECT_EQ(t.GetVersion(), c.version);
        t.UpdateVersion(&kefu, &more, &priv);
        EXPECT_EQ(priv.activeSelf(), c.privacy) << c.version;
        EXPECT_EQ(kefu.activeSelf(), c.kefu) << c.version;
        EXPECT_EQ(more.activeSelf(), c.more) << c.version;
    }
    EXPECT_EQ(engine->system<PreferenceStore>().GetString("VersionNum"), "Nokia");
}

}  // namespace
