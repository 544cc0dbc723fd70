/*
 * Starts a Java VM through the JNI bridge and checks class lookup, calls with and without an
 * argument, and error reports against a player class that records what reaches it.
 */
#include "engine/core/log.h"
#include "engine/platform/jni/jni_java_bridge.h"

#include <gtest/gtest.h>

using namespace dusk;

namespace {

TEST(JniBridge, CallsReachTheActivityOfTheStandInPlayerClass) {
    LogCapture log;
    // -Xrs makes the VM use fewer operating system signals, leaving them to the test process.
    auto bridge = JniJavaBridge::startVm({std::string("-Djava.class.path=") + DUSK_JAVA_CLASSES, "-Xrs"});
    JavaRef player = bridge->findClass("com.duskhouse.player.DuskPlayer");
    ASSERT_TRUE(player);
    JavaRef activity = bridge->staticObjectField(player, "currentActivity");
    ASSERT_TRUE(activity);

    bridge->callVoid(activity, "ChaPing", std::nullopt);
    bridge->callVoid(activity, "GameVideo1", std::string("1"));
    bridge->callVoid(activity, "KeFu", std::nullopt);
    // The record keeps call order and shows an argument in brackets only where one was passed.
    EXPECT_EQ(bridge->callStaticString(player, "record"), "ChaPing;GameVideo1(1);KeFu;");
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());

    // A method the activity lacks is reported and changes nothing.
    bridge->callVoid(activity, "NoSuchMethod", std::nullopt);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_FALSE(bridge->findClass("com.duskhouse.player.Missing"));
    EXPECT_EQ(bridge->callStaticString(player, "record"), "ChaPing;GameVideo1(1);KeFu;");
}

}  // namespace
