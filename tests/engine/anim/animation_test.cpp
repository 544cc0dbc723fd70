/*
 * Runs the Animation component inside a small engine, stepped by hand, and checks what its clips
 * do to transforms, component fields and material colours. Most tests build clips in code, put
 * them on an object between beginConstruction and endConstruction, then step the engine and read
 * the object back. The last test goes through Assets and the codec instead, to cover clips that
 * come from JSON files or from inline records. Since time moves only when a test steps it, poses,
 * events and stops can be checked against exact times.
 */
#include "engine/anim/animation.h"
#include "engine/anim/register_types.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace dusk;

namespace {

// Notes the game time of every "OnMark" it receives.
class MarkReceiver : public Component {
    // Clip events carry only a method's name, so OnMark has to be registered in reflect below to
    // be reachable by them.
    DUSK_COMPONENT(MarkReceiver)
public:
    std::vector<double> times;
    void OnMark() { times.push_back(engine().time().time()); }
};
void MarkReceiver::reflect(Reflector<MarkReceiver>& r) { r.method("OnMark", &MarkReceiver::OnMark); }

// One straight line on the object's own x, so a pose tells the clip's time: from 0 to 4 over 2 s,
// x is 2 after 1 s. With equal ends the curve is flat, which the tests further down use to
// recognise which clip or child is being driven.
AnimationClip ramp(const std::string& name, float length, float from, float to, WrapMode mode = WrapMode::Default) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = mode;
    c.curves.push_back({"", "localPosition.x", {{0.0f, from}, {length, to}}});
    return c;
}

// The times expected in the cases are multiples of this step, so marks and stops fall on a frame;
// one frame early or late is an error of 0.1, far beyond the 1e-6 allowed.
constexpr double kDt = 0.1;

struct ClipCase {
    float speed;
    WrapMode mode;
    std::vector<double> marks;  // seconds after play
    double stopsAfter;          // < 0: still playing at the end
};

class ClipTiming : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTiming, LengthSpeedAndEventsFollowGameTime) {
    const ClipCase& k = GetParam();
    LogCapture log;
    Engine engine;
    engine.beginConstruction();
    GameObject& door = engine.createObject("Door");
    auto* marks = door.addComponent<MarkReceiver>();
    auto* anim = door.addComponent<Animation>();
    AnimationClip clip = ramp("Open", 2.0f, 0.0f, 4.0f, k.mode);
    clip.events.push_back({1.0f, "OnMark", {}});
    anim->localClips.push_back(clip);
    anim->playAutomatically = false;
    engine.endConstruction();
    engine.step(kDt);

    ASSERT_TRUE(anim->play("Open"));
    // Set before the next step, so the whole playback runs at this speed. At speed 2 the event at
    // clip time 1 comes after 0.5 s and the 2 s clip ends after 1 s.
    anim->state("Open")->speed = k.speed;
    const double playedAt = engine.time().time() + kDt;  // time 0 of the clip is the next frame
    double stoppedAt = -1.0;
    // The first of the 45 frames is clip time 0, so the run covers 4.4 s: long enough for the
    // half-speed clip to stop at 4.0, and short of the fifth mark of the double-speed loop at 4.5.
    for (int i = 0; i < 45; ++i) {
        engine.step(kDt);
        // Only the first stop is noted. A clip that never stops leaves -1, which is what its case
        // expects in stopsAfter.
        if (stoppedAt < 0.0 && !anim->isPlaying("Open")) stoppedAt = engine.time().time() - playedAt;
    }
    // Must be an ASSERT: the loop below indexes both lists by the same i.
    ASSERT_EQ(marks->times.size(), k.marks.size());
    for (size_t i = 0; i < k.marks.size(); ++i) EXPECT_NEAR(marks->times[i] - playedAt, k.marks[i], 1e-6);
    EXPECT_NEAR(stoppedAt, k.stopsAfter, 1e-6);
    // A loop starts over at x = 0, so it has no last pose to compare.
    if (k.mode != WrapMode::Loop) {
        EXPECT_FLOAT_EQ(door.transform().localPosition().x, 4.0f);  // the last pose stays
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipTiming,
                         ::testing::Values(ClipCase{1.0f, WrapMode::Once, {1.0}, 2.0},
                                           ClipCase{2.0f, WrapMode::Once, {0.5}, 1.0},
                                           ClipCase{0.5f, WrapMode::Once, {2.0}, 4.0},
                                           ClipCase{2.0f, WrapMode::Loop, {0.5, 1.5, 2.5, 3.5}, -1.0},
                                           ClipCase{2.0f, WrapMode::ClampForever, {0.5}, -1.0}));

TEST(Animation, CrossFadeEndsOnTheNewClip) {
    LogCapture log;
    Engine engine;
    engine.beginConstruction();
    GameObject& arms = engine.createObject("Arms");
    auto* anim = arms.addComponent<Animation>();
    // Both clips are flat, at 0 and at 10, so x shows directly how far the blend has gone.
    anim->localClips.push_back(ramp("Breath", 1.0f, 0.0f, 0.0f, WrapMode::Loop));
    anim->localClips.push_back(ramp("BreathIdle", 1.0f, 10.0f, 10.0f, WrapMode::Loop));
    engine.endConstruction();
    engine.step(kDt);  // plays "Breath" by itself
    ASSERT_TRUE(anim->isPlaying("Breath"));

    anim->crossFade("BreathIdle", 0.5f);
    // At most 0.3 s of the 0.5 s fade, so both clips still have a share in x. The bounds only rule
    // out a jump to either end.
    engine.run(3, kDt);
    float x = arms.transform().localPosition().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 9.5f);
    EXPECT_TRUE(anim->isPlaying("Breath"));

    // Eight frames in all, 0.8 s, which is past the end of the fade: the old clip must have
    // stopped and the new one carry full weight.
    engine.run(5, kDt);
    EXPECT_FALSE(anim->isPlaying("Breath"));
    EXPECT_TRUE(anim->isPlaying("BreathIdle"));
    EXPECT_FLOAT_EQ(anim->state("BreathIdle")->weight, 1.0f);
    EXPECT_FLOAT_EQ(arms.transform().localPosition().x, 10.0f);
}

// A curve drives whatever child its path names at that frame: a bone renamed, replaced or
// moved under another parent is followed, not the object it named when play began.
TEST(Animation, CurvesFollowTheChildTheirPathNamesNow) {
    LogCapture log;
    Engine engine;
    engine.beginConstruction();
    GameObject& rig = engine.createObject("Rig");
    GameObject& arm = engine.createObject("Arm", &rig);
    auto* anim = rig.addComponent<Animation>();
    AnimationClip swing = ramp("Swing", 1.0f, 5.0f, 5.0f, WrapMode::Loop);
    swing.curves[0].path = "Arm";
    anim->localClips.push_back(swing);
    engine.endConstruction();
    engine.step(kDt);
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, 5.0f);

    arm.setName("OldArm");
    // Moved off 5 by hand, so that if the clip still drove the renamed bone, the next step would
    // put it back and be noticed.
    arm.transform().setLocalPosition({0, 0, 0});
    GameObject& spare = engine.createObject("Arm", &rig);
    engine.step(kDt);
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(spare.transform().localPosition().x, 5.0f);

    // The other way round: the spare keeps the name "Arm" but is no longer under the rig, so the
    // path must lead to the first arm again.
    spare.setParent(nullptr);
    spare.transform().setLocalPosition({0, 0, 0});
    arm.setName("Arm");
    engine.step(kDt);
    EXPECT_FLOAT_EQ(spare.transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(arm.transform().localPosition().x, 5.0f);

    engine.destroy(arm);
    engine.step(kDt);  // gone at the end of the frame; the next one finds no arm
    engine.step(kDt);
    EXPECT_TRUE(log.contains("Animation: cannot animate 'Arm:localPosition.x' on 'Rig': no child 'Arm'"));
}

TEST(Animation, PlayStopsTheOthersAndUnknownNamesChangeNothing) {
    LogCapture log;
    Engine engine;
    engine.beginConstruction();
    GameObject& o = engine.createObject("Flashlight");
    auto* anim = o.addComponent<Animation>();
    anim->localClips.push_back(ramp("Draw", 1.0f, 0.0f, 1.0f));
    anim->localClips.push_back(ramp("Hide", 1.0f, 1.0f, 0.0f));
    // Names the clip that the first step starts by itself; no play call comes before the first
    // check.
    anim->clip = "Draw";
    engine.endConstruction();
    engine.step(kDt);
    EXPECT_TRUE(anim->isPlaying("Draw"));
    EXPECT_FALSE(anim->play("Missing"));
    EXPECT_TRUE(anim->isPlaying("Draw"));
    EXPECT_TRUE(anim->play("Hide"));
    EXPECT_FALSE(anim->isPlaying("Draw"));
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST(Animation, CurvesDriveReflectedFieldsAndMaterialColours) {
    LogCapture log;
    Engine engine;
    engine.beginConstruction();
    GameObject& lamp = engine.createObject("Lamp");
    GameObject& bulb = engine.createObject("Bulb", &lamp);
    auto* light = bulb.addComponent<Light>();
    auto* renderer = lamp.addComponent<MeshRenderer>();
    auto* anim = lamp.addComponent<Animation>();
    AnimationClip flicker;
    flicker.name = "Flicker";
    flicker.length = 1.0f;
    // The path picks the child, and the property names a component type, a field and, for a
    // colour, one channel. The empty paths further down mean the lamp itself.
    flicker.curves.push_back({"Bulb", "Light.intensity", {{0.0f, 0.0f}, {1.0f, 2.0f}}});
    flicker.curves.push_back({"Bulb", "Light.color.g", {{0.0f, 0.5f}, {1.0f, 0.5f}}});
    flicker.curves.push_back({"", "MeshRenderer.material._EmissionColor.r", {{0.0f, 1.0f}, {1.0f, 0.0f}}});
    flicker.curves.push_back({"", "localEulerAngles.y", {{0.0f, 0.0f}, {1.0f, 90.0f}}});
    anim->localClips.push_back(flicker);
    engine.endConstruction();
    engine.step(kDt);
    // The step before brought the clip to time 0, so five more reach 0.5: intensity is 2 * 0.5 =
    // 1, red has fallen from 1 to 0.5 and the angle is 45 of 90 degrees.
    engine.run(5, kDt);  // half way
    EXPECT_NEAR(light->intensity, 1.0f, 1e-4);
    EXPECT_NEAR(light->color.g, 0.5f, 1e-6);
    EXPECT_NEAR(renderer->material().getColor("_EmissionColor").r, 0.5f, 1e-4);
    EXPECT_NEAR(lamp.transform().localEulerAngles().y, 45.0f, 1e-3);
    // A curve that finds no target logs a warning, so an empty list confirms that all four were
    // bound.
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());
}

TEST(Animation, ClipFilesAndInlineClipsReadThroughTheReflection) {
    namespace fs = std::filesystem;
    // The asset store is shared by the whole process; clearing it keeps entries of earlier tests
    // out of this one.
    Assets::instance().clear();
    registerAnimTypes();
    fs::path dir = fs::temp_directory_path() / "dusk_anim_test";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it.
    std::ofstream(dir / "shake.json") << R"({"length": 0.5, "wrapMode": "Loop",
        "curves": [{"property": "localPosition.y", "keys": [{"time": 0.5, "value": 0}, {"time": 0, "value": 1}]}],
        "events": [{"time": 0.25, "functionName": "OnMark"}]})";
    std::ofstream(dir / "broken.json") << R"({"wrapMode": "Sideways"})";
    Assets::instance().mapFile(AnimationClip::kAssetKind, "CameraShake", dir / "shake.json");
    Assets::instance().mapFile(AnimationClip::kAssetKind, "Broken", dir / "broken.json");
    auto shake = Assets::instance().get<AnimationClip>("CameraShake");
    // The file gives no name of its own, so the clip takes the one it was mapped under.
    EXPECT_EQ(shake->name, "CameraShake");
    EXPECT_EQ(shake->wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(shake->curves[0].evaluate(0.0f), 1.0f);  // keys sorted by time
    // Mapping the file raised no error; the unknown wrap mode comes to light only when the clip is
    // asked for.
    EXPECT_THROW(Assets::instance().get<AnimationClip>("Broken"), AssetError);

    ValueMap inlineClip{{"name", Value("Swing")}, {"length", Value(1.0)}};
    auto fromRecord = Codec<AssetRef<AnimationClip>>::decode(Value(inlineClip));
    ASSERT_TRUE(fromRecord);
    EXPECT_FLOAT_EQ(fromRecord->duration(), 1.0f);
    // A reference made by name is written back as that name alone, not as a record of the clip's
    // contents.
    EXPECT_EQ(Codec<AssetRef<AnimationClip>>::encode(AssetRef<AnimationClip>::named("CameraShake")), Value("CameraShake"));
    fs::remove_all(dir);
}

}  // namespace
