// Caption lines for the sounds that carry a caption: where each comes from as the listener
// stands and faces, the fade after the sound ends, and nothing at all while captions are off.
#include "src/game/sound_captions.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Places a listener and captioned sound sources in a scene and reads the text and opacity of the
// caption rows after each step. CaptionScene links two rows to the SoundCaptions component and
// runs one frame before any sound exists; source() then adds a playing sound, whose line is
// expected after the next step. The tests cover direction and distance words, fading, sounds that
// share a caption, and captions being switched off. All timing counts in steps of this length, so
// a clip's length and the fade time decide how many steps a test needs.
constexpr double kDt = 0.1;

// At a rate of 1000 a clip of 2 seconds needs 2000 samples, so the length in seconds converts with
// a plain factor.
std::shared_ptr<dusk::AudioClip> clipOf(float seconds) {
    return dusk::AudioClip::create("clip", static_cast<int>(seconds * 1000.0f), 1, 1000);
}

struct CaptionScene {
    dusk::LogCapture log;
    dusk::Engine engine;
    dusk::GameObject* ear = nullptr;
    SoundCaptions* captions = nullptr;
    std::vector<dusk::Text*> rows;

    CaptionScene() {
        engine.beginConstruction();
        ear = &engine.createObject("Ear");
        ear->addComponent<dusk::AudioListener>();
        auto& hud = engine.createObject("Captions");
        captions = hud.addComponent<SoundCaptions>();
        captions->captionsOn = true;
        // The order of the names is the order of the rows: the first caption goes to Line1 and a
        // second one would go to Line2.
        for (const char* name : {"Line1", "Line2"}) {
            rows.push_back(engine.createObject(name, &hud).addComponent<dusk::Text>());
            captions->lines.emplace_back(rows.back());
        }
        engine.endConstruction();
        engine.step(kDt);
    }
    // The sound is fully spatial and plays at once, but its line appears only when the engine is
    // stepped afterwards. A test may still change the returned source, as the one with the far
    // door does.
    dusk::AudioSource* source(const char* name, const glm::vec3& at, const std::string& caption, float seconds) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(at);
        auto* s = o.addComponent<dusk::AudioSource>();
        s->setClip(clipOf(seconds));
        s->spatialBlend = 1.0f;
        s->maxDistance = 30.0f;
        s->caption = caption;
        s->play();
        return s;
    }
};

TEST(SoundCaptions, SayWhereTheSoundIsFromTheListenersPose) {
    struct Case {
        glm::vec3 ear;
        float yaw;  // degrees the listener is turned to the right
        glm::vec3 sound;
        const char* line;
    };
    // Direction is relative to the way the listener faces: at yaw 90 it looks along +X, so a sound
    // at +Z is on its left. The larger horizontal part wins, so (3, 0, 1) is right and not ahead.
    // Sounds up to about 3.2 away are near here, and those from 6 on are far. A sound straight
    // overhead has no horizontal direction and counts as ahead.
    const Case cases[] = {
        {{0, 0, 0}, 0, {0, 0, 2}, "Heavy footsteps (ahead, near)"},
        {{0, 0, 0}, 0, {0, 0, -10}, "Heavy footsteps (behind, far)"},
        {{0, 0, 0}, 0, {3, 0, 1}, "Heavy footsteps (right, near)"},
        {{0, 0, 0}, 0, {-8, 0, 1}, "Heavy footsteps (left, far)"},
        {{0, 0, 0}, 90, {6, 0, 0}, "Heavy footsteps (ahead, far)"},  // turned to face +X
        {{0, 0, 0}, 90, {0, 0, 3}, "Heavy footsteps (left, near)"},
        {{0, 0, 0}, 180, {0, 0, 3}, "Heavy footsteps (behind, near)"},
        {{5, 0, 5}, -90, {5, 0, -3}, "Heavy footsteps (left, far)"},  // facing -X, the sound toward -Z
        {{0, 0, 0}, 0, {0, 3, 0}, "Heavy footsteps (ahead, near)"},   // overhead
    };
    for (const Case& k : cases) {
        // Each case gets a new scene, so no line from the case before can still be playing or
        // fading.
        CaptionScene s;
        s.ear->transform().setPosition(k.ear);
        s.ear->transform().setEulerAngles({0, k.yaw, 0});
        s.source("Monster", k.sound, "Heavy footsteps", 2.0f);
        s.engine.step(kDt);
        ASSERT_EQ(s.captions->shown.size(), 1u);
        EXPECT_EQ(s.rows[0]->text, k.line) << "ear yaw " << k.yaw << ", sound at " << k.sound.x << " " << k.sound.z;
        EXPECT_EQ(s.rows[1]->text, "");
    }
}

TEST(SoundCaptions, ALineFollowsItsSoundAndFadesWhenItEnds) {
    CaptionScene s;
    s.captions->fadeTime = 0.5f;
    s.source("Door", {2, 0, 1}, "Door creaks open", 0.45f);
    s.engine.step(kDt);
    ASSERT_EQ(s.captions->shown.size(), 1u);
    EXPECT_EQ(s.rows[0]->text, "Door creaks open (right, near)");
    // The first step and these three make 0.4 seconds, still inside the 0.45 second clip, so the
    // line must stay fully opaque.
    for (int i = 0; i < 3; ++i) {
        s.engine.step(kDt);
        EXPECT_FLOAT_EQ(s.rows[0]->color.a, 1.0f) << "still sounding";
    }
    float last = 1.0f;
    for (int i = 0; i < 4; ++i) {  // the sound ends; the line fades over half a second
        s.engine.step(kDt);
        ASSERT_EQ(s.captions->shown.size(), 1u) << i;
        EXPECT_FALSE(s.captions->shown[0].sounding);
        EXPECT_LT(s.rows[0]->color.a, last);
        last = s.rows[0]->color.a;
    }
    // Four fading steps take 0.4 of the 0.5 seconds. Two more pass the end with some room, so the
    // result does not hang on rounding.
    s.engine.step(kDt);
    s.engine.step(kDt);
    EXPECT_TRUE(s.captions->shown.empty());
    EXPECT_EQ(s.rows[0]->text, "");
}

TEST(SoundCaptions, SoundsOfOneCaptionShareALineAndOnlyHeardOnesShow) {
    CaptionScene s;
    s.source("StepLeft", {-9, 0, 0}, "Heavy footsteps", 2.0f);
    s.source("StepRight", {2, 0, 0}, "Heavy footsteps", 2.0f);  // louder: it places the line
    s.source("Buzz", {0, 0, 1}, "", 2.0f);                      // no caption
    // At 28 of a maximum of 30 the door is within range but too faint for a line.
    auto* far = s.source("FarDoor", {0, 0, -28}, "Door shuts", 2.0f);
    s.engine.step(kDt);
    ASSERT_EQ(s.captions->shown.size(), 1u) << "a door 28 m off is too faint to caption";
    EXPECT_EQ(s.rows[0]->text, "Heavy footsteps (right, near)");
    // Now the range is shorter than the distance, 20 against 28, and the raised volume must not
    // make up for that.
    far->maxDistance = 20.0f;
    far->volume = 5.0f;
    s.engine.step(kDt);
    EXPECT_EQ(s.captions->shown.size(), 1u) << "beyond its maxDistance it is not heard however loud";
}

TEST(SoundCaptions, OffShowsNoLine) {
    CaptionScene s;
    s.source("Monster", {0, 0, 2}, "Ragged breathing", 2.0f);
    s.engine.step(kDt);
    ASSERT_EQ(s.rows[0]->text, "Ragged breathing (ahead, near)");
    s.captions->SetCaptionsOn(false);
    // The sound lasts 2 seconds and is still playing here, so the line goes because of the switch
    // and not because the sound ended.
    s.engine.step(kDt);
    EXPECT_TRUE(s.captions->shown.empty());
    EXPECT_EQ(s.rows[0]->text, "");
    s.source("Door", {1, 0, 1}, "Door shuts", 2.0f);
    s.engine.step(kDt);
    EXPECT_EQ(s.rows[0]->text, "");
    EXPECT_EQ(s.rows[1]->text, "");
}

}  // namespace
