// The bridge as the phone build runs it: through JNI, against a JVM of this machine and the
// stand-in player class, whose activity records the calls it gets.
#include "src/platform/android_tool.h"

#include "engine/platform/jni/jni_java_bridge.h"

#include <gtest/gtest.h>

using namespace dusk;

TEST(AndroidToolOverJni, PauseAdvertAndVideoRequestReachTheActivity) {
    LogCapture log;
    auto jni = JniJavaBridge::startVm({std::string("-Djava.class.path=") + DUSK_JAVA_CLASSES, "-Xrs"});
    JniJavaBridge* raw = jni.get();
    setJavaBridge(std::move(jni));
    {
        Engine engine;
        AndroidTool& tool = AndroidTool::single(engine);
        tool.Ad2Func();
        tool.Ad1Func(1);
        JavaRef player = raw->findClass(tool.playerClass);
        EXPECT_EQ(raw->callStaticString(player, "record"), "ChaPing;GameVideo1(1);");
        EXPECT_TRUE(log.texts(LogLevel::Error).empty());
    }
    setJavaBridge(nullptr);
}
