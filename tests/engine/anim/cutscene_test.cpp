/*
 * Plays a 40 s cutscene of two tracks, one for a camera and one for the player, and checks the
 * reported time and which object is active at chosen moments. The engine is stepped from mark to
 * mark without a restart, so the marks must stay in rising order.
 */
#include "engine/anim/cutscene_player.h"
#include "engine/core/engine.h"

#include <gtest/gtest.h>

using namespace dusk;

namespace {

TEST(Cutscene, ReportsItsTimeAndSwitchesObjectsAtItsMarks) {
    LogCapture log;
    Engine engine;
    engine.beginConstruction();
    GameObject& intro = engine.createObject("Intro");
    GameObject& camera = engine.createObject("TimelineCamera");
    GameObject& player = engine.createObject("Player");
    auto* director = intro.addComponent<CutscenePlayer>();
    director->playOnAwake = false;
    director->duration = 40.0f;
    CutsceneTrack cam;
    cam.target = Ref<GameObject>(&camera);
    // The end of a span is exclusive: at exactly 30 s the camera is off and the player, whose span
    // starts there, is on.
    cam.active = {{0.0f, 30.0f}};
    cam.keys = {{0.0f, {0, 0, 0}, {0, 0, 0}}, {10.0f, {0, 0, 10}, {0, 90, 0}}};
    CutsceneTrack hero;
    hero.target = Ref<GameObject>(&player);
    hero.active = {{30.0f, 40.0f}};
    director->tracks = {cam, hero};
    engine.endConstruction();
    engine.step(0.25);

    director->play();
    struct Mark {
        double at;
        bool cameraOn, playerOn;
    };
    const Mark marks[] = {{0.0, true, false}, {5.0, true, false}, {29.5, true, false}, {30.0, false, true},
                          {39.5, false, true}, {45.0, false, true}};
    engine.step(0.25);  // the frame of play: time 0
    double t = 0.0;
    for (const Mark& m : marks) {
        // Steps only the distance from the last mark: from 5.0 to 29.5 is 98 steps of 0.25.
        for (; t + 1e-9 < m.at; t += 0.25) engine.step(0.25);
        // Past the end the time stays at the duration, so the mark at 45 reads 40.
        EXPECT_NEAR(director->time(), std::min(m.at, 40.0), 1e-6) << m.at;
        EXPECT_EQ(camera.activeSelf(), m.cameraOn) << m.at;
        EXPECT_EQ(player.activeSelf(), m.playerOn) << m.at;
        if (m.at == 5.0) {
            // Half way between the keys at 0 s and 10 s, so z is half of 10.
            EXPECT_NEAR(camera.transform().localPosition().z, 5.0f, 1e-5);
        }
    }
    EXPECT_TRUE(director->isPlaying());  // Hold keeps the last moment
    director->stop();
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_FALSE(director->isPlaying());
}

}  // namespace
