// The heart animation's speed and the blood overlay's pass.
#include "src/player/camera_blood_effect.h"
#include "src/player/heart_beat.h"

#include "engine/anim/animation.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/register_types.h"

#include <gtest/gtest.h>

namespace {

// Checks two player effects through the engine objects they drive. HeartBeat starts a named clip
// on another object's Animation and copies its beatSpeed into that clip's state, so the tests read
// the result from the Animation. CameraBloodEffect fills its material in prepare(), which the
// tests call directly without drawing a frame. The clips made here have a name and nothing else,
// which is enough to play them and read their state.
std::shared_ptr<dusk::AnimationClip> clip(const std::string& name) {
    auto c = std::make_shared<dusk::AnimationClip>();
    c->name = name;
    return c;
}

TEST(HeartBeat, PlaysItsClipAndFollowsTheSpeed) {
    dusk::LogCapture log;
    dusk::Engine engine;
    auto& heart = engine.createObject("Heart");
    auto* clips = heart.addComponent<dusk::Animation>();
    // With automatic play off, "beat" can be playing only because HeartBeat started it.
    clips->playAutomatically = false;
    clips->addClip(clip("beat"), "beat");
    clips->addClip(clip("idle"), "idle");
    auto& hud = engine.createObject("HeartIcon");
    auto* beat = hud.addComponent<HeartBeat>();
    beat->m_animation = &heart;
    beat->heartAnimation = "beat";
    beat->beatSpeed = 2.5f;
    engine.step(0.02);
    EXPECT_TRUE(clips->isPlaying("beat"));
    EXPECT_FLOAT_EQ(clips->state("beat")->speed, 2.5f);
    // The speed is changed while the clip plays, so it must be copied in every frame and not just
    // at the start.
    beat->beatSpeed = 0.5f;
    engine.step(0.02);
    EXPECT_FLOAT_EQ(clips->state("beat")->speed, 0.5f);

    // Switching to another clip first makes the last check count. No frame is stepped afterwards,
    // so the clip is started by the enabling itself.
    clips->play("idle");
    beat->setEnabled(false);
    beat->setEnabled(true);
    EXPECT_TRUE(clips->isPlaying("beat")) << "enabling plays it again";
}

TEST(HeartBeat, WithoutAnAnimationNothingHappens) {
    dusk::LogCapture log;
    dusk::Engine engine;
    auto* beat = engine.createObject("HeartIcon").addComponent<HeartBeat>();
    beat->heartAnimation = "beat";
    engine.step(0.02);
    // First no object is linked at all, then one without an Animation component. Neither may log
    // an error.
    beat->m_animation = &engine.createObject("Empty");
    engine.step(0.02);
    EXPECT_TRUE(log.texts(dusk::LogLevel::Error).empty());
}

TEST(CameraBloodEffect, WithoutAShaderThePictureGoesThrough) {
    dusk::LogCapture log;
    dusk::Engine engine;
    auto* blood = engine.createObject("Camera").addComponent<CameraBloodEffect>();
    blood->bloodAmount = 0.7f;
    blood->prepare();
    EXPECT_TRUE(blood->material.shader.empty());
    // The amount was set, yet it does not reach the material: without a shader prepare() leaves
    // the properties alone.
    EXPECT_FALSE(blood->material.hasProperty("_BloodAmount"));
}

TEST(CameraBloodEffect, WithAShaderItsValuesReachTheMaterial) {
    // The shader below is linked by name only, so the built-in ones have to be registered before
    // it can be found.
    dusk::registerRenderTypes();  // the built-in shaders
    dusk::LogCapture log;
    dusk::Engine engine;
    auto* blood = engine.createObject("Camera").addComponent<CameraBloodEffect>();
    auto tex = dusk::Texture::solid("Blood", 2, 2, dusk::Color::red());
    auto bump = dusk::Texture::solid("BloodBump", 2, 2, dusk::Color::blue());
    blood->bloodShader = dusk::AssetRef<dusk::Shader>::named("BloodOverlay");
    blood->bloodTexture = dusk::AssetRef<dusk::Texture>("Blood", tex);
    blood->bloodNormalMap = dusk::AssetRef<dusk::Texture>("BloodBump", bump);
    blood->bloodAmount = 0.7f;
    blood->distortion = 0.3f;
    // The values are copied to the material here, so whatever is changed on the component later
    // needs another prepare() to take effect.
    blood->prepare();
    EXPECT_EQ(blood->material.shader, "BloodOverlay");
    EXPECT_FLOAT_EQ(blood->material.getFloat("_BloodAmount"), 0.7f);
    EXPECT_FLOAT_EQ(blood->material.getFloat("_Distortion"), 0.3f);
    EXPECT_EQ(blood->material.getTexture("_BloodTex"), tex);
    EXPECT_EQ(blood->material.getTexture("_BloodBump"), bump);
}

}  // namespace
