// The house's scripted scares: volumes that fire once for the player only, the player's
// reaction to a jumpscare, ambience zones cross-fading, and the receivers clip events call.
#include "src/world/animated_tiled_texture.h"
#include "src/world/animation_event.h"
#include "src/world/animation_play_event.h"
#include "src/world/animation_sound_events.h"
#include "src/world/audio_zone_trigger.h"
#include "src/world/bullet_hole.h"
#include "src/world/destroy_after.h"
#include "src/world/distance.h"
#include "src/world/interact_animation.h"
#include "src/world/jumpscare.h"
#include "src/world/jumpscare_effects.h"
#include "src/world/trigger_animation.h"
#include "src/world/trigger_event.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/core.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/image_effect.h"
#include "engine/render/mesh_renderer.h"

#include "engine/platform/rumble.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name goes into both the reference and the generated clip, since some tests compare one and
// some the other.
dusk::AssetRef<dusk::AudioClip> tone(const std::string& name, float seconds = 0.5f) {
    return dusk::AssetRef<dusk::AudioClip>(name, dusk::AudioClip::tone(name, seconds, 220));
}

// normalize() comes last because it has to work on the final length and events. The clip gets its
// playing name later, from addClip.
std::shared_ptr<dusk::AnimationClip> clip(float length, std::vector<dusk::ClipEvent> events = {}) {
    auto c = std::make_shared<dusk::AnimationClip>();
    c->length = length;
    c->events = std::move(events);
    c->normalize();
    return c;
}

// Adds a clip to the object's Animation and creates that component only if it is missing, so
// repeated calls extend one player. Automatic play is turned off, so a clip found playing was
// started by the code under test.
dusk::Animation& clipPlayer(dusk::GameObject& o, const std::string& name, float length = 1.0f,
                            std::vector<dusk::ClipEvent> events = {}) {
    auto* anim = o.getComponent<dusk::Animation>();
    if (!anim) anim = o.addComponent<dusk::Animation>();
    anim->playAutomatically = false;
    anim->addClip(clip(length, std::move(events)), name);
    return *anim;
}

// The player's rig as the house builds it: Player / CameraHolder / LookPivot / MainCamera,
// with the breath on the second child of the player's second child.
struct ScareScene {
    // Declared before the engine, so it is constructed first and destroyed last and is there for
    // whatever the engine logs in between.
    dusk::LogCapture log;
    dusk::Engine engine;
    dusk::GameObject *player = nullptr, *holder = nullptr, *eye = nullptr;
    dusk::BoxCollider *body = nullptr, *crate = nullptr;
    JumpscareEffects* reaction = nullptr;
    dusk::VignetteEffect* vignette = nullptr;
    dusk::Animation* shake = nullptr;
    dusk::AudioSource* breath = nullptr;

    ScareScene() {
        // The rig is assembled between beginConstruction and endConstruction, so fields set after
        // addComponent are filled in by the time construction ends.
        engine.beginConstruction();
        player = &engine.createObject("Player");
        player->setTag("Player");
        body = player->addComponent<dusk::BoxCollider>();
        holder = &engine.createObject("CameraHolder", player);
        auto& look = engine.createObject("LookPivot", holder);
        eye = &engine.createObject("MainCamera", &look);
        eye->setTag("MainCamera");
        eye->transform().setPosition({0, 1.6f, 0});
        eye->addComponent<dusk::Camera>();
        eye->addComponent<dusk::AudioListener>();
        vignette = eye->addComponent<dusk::VignetteEffect>();
        shake = &clipPlayer(*holder, "CameraShake", 0.5f);
        // The reaction sits on the holder, two parents above the camera, and its CameraShake clip
        // is on the same object. Moving either changes what the Jumpscare tests expect to be
        // found.
        reaction = holder->addComponent<JumpscareEffects>();
        reaction->scareChromaticAberration = 1.0f;
        reaction->scareVignette = 0.5f;
        reaction->lerpScareSpeed = 0.5f;
        // Creation order matters here. Chest has to come after CameraHolder to be the player's
        // second child, and the otherwise unused Heart makes Mouth the second child of Chest.
        auto& chest = engine.createObject("Chest", player);
        engine.createObject("Heart", &chest);
        auto& mouth = engine.createObject("Mouth", &chest);
        breath = mouth.addComponent<dusk::AudioSource>();
        breath->clip = tone("breath", 60.0f);
        breath->loop = true;
        // Off, so that breathing heard in a test was started by the scare.
        breath->playOnAwake = false;
        breath->volume = 0.8f;
        auto& box = engine.createObject("Crate");
        // A collider with a tag other than Player, for checking that volumes and zones ignore
        // objects.
        box.setTag("Grab");
        crate = box.addComponent<dusk::BoxCollider>();
        engine.endConstruction();
    }

    dusk::GameObject& object(const std::string& name, glm::vec3 at = {}) {
        auto& o = engine.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    // A frame is a fixed 0.02 seconds, so 50 frames make one second. The timings in the tests
    // below are built on this.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.step(0.02);
    }
    // Rounds to the nearest whole frame. Without the added 0.5, a quotient landing just under a
    // whole number would be cut down and lose a frame; 3.9 seconds gives 195 frames.
    void wait(double seconds) { step(static_cast<int>(seconds / 0.02 + 0.5)); }
    const std::vector<dusk::Voice>& voices() { return engine.system<dusk::AudioSystem>().voices(); }
    // Counts voices that belong to no AudioSource, which leaves out the breath and the ambience.
    // It sees only what is in the list now, so tests compare the count before and after a call.
    size_t oneShots() {
        size_t n = 0;
        for (auto& v : voices()) n += v.source ? 0 : 1;
        return n;
    }
    // Searches from the back of the list, skipping voices owned by a source. The result refers
    // into the audio system's own list, so read it before stepping the engine again. With no
    // one-shot present the exception fails the test.
    const dusk::Voice& lastOneShot() {
        for (auto it = voices().rbegin(); it != voices().rend(); ++it)
            if (!it->source) return *it;
        throw std::logic_error("no one-shot playing");
    }
    // Matches part of the text and only at Error level, so a warning with the same words does not
    // count.
    bool errorLogged(const std::string& part) const {
        for (auto& e : log.entries())
            if (e.level == dusk::LogLevel::Error && e.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// ---- volumes that fire once --------------------------------------------------------------

// Each kind of volume, wired so that firing plays the figure's clip "Lunge".
struct VolumeKind {
    const char* name;
    // Adds the trigger to the volume and returns it. The figure must already carry its Animation
    // with the clip "Lunge", because some entries look the component up at once.
    std::function<dusk::Component*(ScareScene&, dusk::GameObject& volume, dusk::GameObject& figure)> make;
    // Reads isPlayed through a cast to the concrete type, as the common Component type is all the
    // test holds. It is valid only for the component made by the same entry.
    std::function<bool(dusk::Component&)> played;
};

const std::vector<VolumeKind> kVolumes = {
    {"TriggerEvent",
     [](ScareScene&, dusk::GameObject& v, dusk::GameObject& figure) {
         auto* t = v.addComponent<TriggerEvent>();
         dusk::EventCall call;
         call.target = &figure;
         // This kind has no animation field of its own. It reaches the clip by calling a method by
         // name on the figure, with the clip's name as the argument.
         call.method = "Play";
         call.argument = dusk::Value("Lunge");
         t->triggerEvent.calls.push_back(call);
         return t;
     },
     [](dusk::Component& c) { return static_cast<TriggerEvent&>(c).isPlayed; }},
    {"TriggerAnimation",
     [](ScareScene&, dusk::GameObject& v, dusk::GameObject& figure) {
         auto* t = v.addComponent<TriggerAnimation>();
         t->AnimationObject = &figure;
         t->AnimationSound = tone("creak");
         return t;
     },
     [](dusk::Component& c) { return static_cast<TriggerAnimation&>(c).isPlayed; }},
    {"Jumpscare",
     [](ScareScene&, dusk::GameObject& v, dusk::GameObject& figure) {
         auto* t = v.addComponent<Jumpscare>();
         // Takes the Animation component where TriggerAnimation takes the object, so a figure
         // without one would leave this null.
         t->AnimationObject = figure.getComponent<dusk::Animation>();
         t->AnimationSound = tone("sting");
         return t;
     },
     [](dusk::Component& c) { return static_cast<Jumpscare&>(c).isPlayed; }},
};

TEST(ScareVolumes, FireOnceAndOnlyForThePlayer) {
    for (const VolumeKind& kind : kVolumes) {
        SCOPED_TRACE(kind.name);
        ScareScene s;
        auto& figure = s.object("Figure", {4, 0, 2});
        // Two seconds long, far more than the few calls below need, so the clip cannot end by
        // itself and be mistaken for one that never started.
        dusk::Animation& lunge = clipPlayer(figure, "Lunge", 2.0f);
        auto& volume = s.object("Doorway");
        dusk::Component* trigger = kind.make(s, volume, figure);
        s.step();

        // Entry is delivered by calling the handler directly. No physics or movement is involved,
        // and the result is checked without another frame.
        trigger->onTriggerEnter(*s.crate);
        EXPECT_FALSE(lunge.isPlaying()) << "a thrown box does not spend the volume";
        EXPECT_FALSE(kind.played(*trigger));

        trigger->onTriggerEnter(*s.body);
        EXPECT_TRUE(lunge.isPlaying("Lunge"));
        EXPECT_TRUE(kind.played(*trigger));
        // Stopped by hand so that a restart on the second entry would show. The sound count is
        // taken just before that entry for the same reason.
        lunge.stop();
        trigger->onTriggerExit(*s.body);
        const size_t sounds = s.oneShots();
        trigger->onTriggerEnter(*s.body);
        EXPECT_FALSE(lunge.isPlaying()) << "a second entry does nothing";
        EXPECT_EQ(s.oneShots(), sounds);
    }
}

TEST(ScareVolumes, TriggerAnimationSoundsAtTheAnimatedObject) {
    ScareScene s;
    auto& figure = s.object("Painting", {4, 2, 2});
    clipPlayer(figure, "Fall");
    auto* t = s.object("Doorway").addComponent<TriggerAnimation>();
    t->AnimationObject = &figure;
    t->AnimationSound = tone("crash");
    s.step();
    t->onTriggerEnter(*s.body);
    // The figure's position, not that of the doorway, which stands at the origin.
    EXPECT_EQ(s.lastOneShot().params.position, glm::vec3(4, 2, 2));
    EXPECT_FLOAT_EQ(s.lastOneShot().params.gain, 0.5f);
}

// ---- the jumpscare and the player's reaction ------------------------------------------------

struct Scared : ScareScene {
    Jumpscare* scare = nullptr;
    // Hands over a scene in which the scare has just fired. The step comes before the entry so
    // that Jumpscare can find the player's reaction first, and no frame runs afterwards, so tests
    // count their seconds from the moment of the scare.
    Scared() {
        auto& figure = object("Figure", {4, 0, 2});
        clipPlayer(figure, "Lunge");
        scare = object("BedroomDoorway").addComponent<Jumpscare>();
        scare->AnimationObject = figure.getComponent<dusk::Animation>();
        scare->AnimationSound = tone("sting");
        step();
        scare->onTriggerEnter(*body);
    }
};

TEST(Jumpscare, FindsThePlayersReactionAndStartsIt) {
    Scared s;
    EXPECT_EQ(s.scare->effects.get(), s.reaction) << "on the camera holder, two up from the eye";
    EXPECT_EQ(s.reaction->vignette.get(), s.vignette);
    EXPECT_EQ(s.reaction->CameraShake.get(), s.holder);
    EXPECT_EQ(s.reaction->PlayerBreath.get(), s.breath);
    EXPECT_FLOAT_EQ(s.reaction->defaultVolume, 0.8f);
    // The sting at the player's ear, the camera shakes, the breathing starts.
    EXPECT_EQ(s.lastOneShot().params.position, glm::vec3(0, 1.6f, 0));
    EXPECT_FLOAT_EQ(s.lastOneShot().params.gain, 0.5f);
    EXPECT_TRUE(s.shake->isPlaying("CameraShake"));
    EXPECT_TRUE(s.breath->isPlaying());
    EXPECT_TRUE(s.reaction->Effects);
    EXPECT_FLOAT_EQ(s.reaction->ScareWaitSec, 33.0f);
}

TEST(Jumpscare, TheVignettePulsesUpForFiveSecondsThenRecovers) {
    Scared s;
    float fringe = s.vignette->chromaticAberration, corners = s.vignette->intensity;
    // Fifty frames are the first second. Both values may pause but must not drop from one frame to
    // the next, and both have reached their targets by the end.
    for (int f = 0; f < 50; ++f) {
        s.step();
        EXPECT_GE(s.vignette->chromaticAberration, fringe);
        EXPECT_GE(s.vignette->intensity, corners);
        fringe = s.vignette->chromaticAberration;
        corners = s.vignette->intensity;
    }
    EXPECT_NEAR(fringe, 1.0f, 1e-3f) << "risen to the scare's colour fringes";
    EXPECT_NEAR(corners, 0.5f, 1e-3f);
    EXPECT_LE(fringe, 1.0f);
    // One second has passed already, so this checks at 4.9 seconds and the next wait at 5.1, on
    // either side of the five-second limit.
    s.wait(3.9);
    EXPECT_TRUE(s.reaction->Effects);
    s.wait(0.2);
    EXPECT_FALSE(s.reaction->Effects) << "five seconds after the scare";
    s.step();
    EXPECT_LT(s.vignette->chromaticAberration, 1.0f);
    EXPECT_LT(s.vignette->intensity, 0.5f);
    s.wait(20);
    // Exact equality is meant: the recovery has to settle at zero, not merely come close to it.
    EXPECT_EQ(s.vignette->chromaticAberration, 0.0f);
    EXPECT_EQ(s.vignette->intensity, 0.0f);
}

TEST(Jumpscare, BreathingLastsThirtyThreeSecondsThenFadesOut) {
    Scared s;
    // The checks fall at 32.9 and 33.1 seconds, on either side of the 33 seconds in ScareWaitSec.
    // Until then the breath keeps its full volume.
    s.wait(32.9);
    EXPECT_FALSE(s.reaction->isFeelingBetter);
    EXPECT_FLOAT_EQ(s.breath->volume, 0.8f);
    s.wait(0.2);
    EXPECT_TRUE(s.reaction->isFeelingBetter);
    // A tenth of a second into the fade the breath is quieter but still running, so it is faded
    // and not cut off.
    s.step(5);
    EXPECT_LT(s.breath->volume, 0.8f);
    EXPECT_TRUE(s.breath->isPlaying());
    s.wait(10);
    EXPECT_FALSE(s.reaction->isFeelingBetter);
    EXPECT_FALSE(s.breath->isPlaying()) << "stopped once the breath is down to 0.01";
    EXPECT_LE(s.breath->volume, 0.01f);
    // Together with the line above, this fixes the final volume between 0.009 and 0.01: the fade
    // ends at its threshold, and the volume is neither zeroed nor put back to 0.8 at that point.
    EXPECT_GT(s.breath->volume, 0.009f);
}

TEST(Jumpscare, ALevelThatWiresTheReactionByHandKeepsIt) {
    ScareScene s;
    s.breath->gameObject().setParent(s.eye);  // not where the rig keeps it
    // This reaction is on an object outside the player's rig and the breath has left its usual
    // place, so only the reference set by hand can lead to it. The default volume must still be
    // read from that source.
    auto& lone = s.object("ScareRig");
    auto* reaction = lone.addComponent<JumpscareEffects>();
    reaction->PlayerBreath = s.breath;
    s.step();
    EXPECT_EQ(reaction->PlayerBreath.get(), s.breath);
    EXPECT_FLOAT_EQ(reaction->defaultVolume, 0.8f);

    auto* orphan = s.object("Nowhere").addComponent<Jumpscare>();
    s.eye->setTag("Untagged");  // no main camera: nothing to find, and the scare says so
    s.step();
    EXPECT_FALSE(orphan->effects);
    EXPECT_TRUE(s.errorLogged("finds no JumpscareEffects"));
    // A scare without effects, clip or sound must still accept the entry and count as played.
    orphan->onTriggerEnter(*s.body);
    EXPECT_TRUE(orphan->isPlayed);
}

// ---- ambience zones -------------------------------------------------------------------------

struct Zone : ScareScene {
    dusk::AudioSource* ambience = nullptr;
    AudioZoneTrigger* zone = nullptr;
    // Sets up a house drone at 0.6 and a kitchen zone that wants 0.3, then steps once so the zone
    // can record the drone as its default. With withClip false the zone has no clip to change to.
    explicit Zone(bool withClip = true) {
        ambience = object("Ambience").addComponent<dusk::AudioSource>();
        ambience->clip = tone("house_drone", 4.0f);
        ambience->loop = true;
        ambience->volume = 0.6f;
        zone = object("Kitchen").addComponent<AudioZoneTrigger>();
        zone->TransitionSpeed = 1.0f;
        zone->AmbienceSource = ambience;
        if (withClip) zone->TriggerAmbience = tone("kitchen_drip", 4.0f);
        zone->TriggerAmbienceVolume = 0.3f;
        step();
    }
    // Inside Zone this name hides the free clip() helper above. It gives the name of the clip now
    // on the ambience source, which changes when the zone swaps it.
    std::string clip() const { return ambience->clip.name; }
};

TEST(AmbienceZone, CrossFadesToTheZoneClipAndBack) {
    Zone z;
    EXPECT_FLOAT_EQ(z.zone->DefaultVolume, 0.6f);
    EXPECT_EQ(z.zone->DefaultClip.name, "house_drone");
    z.zone->onTriggerEnter(*z.body);
    // The zone fades the old clip out before it swaps, so at 0.3 seconds the drone is quieter but
    // still there. By 0.8 seconds the kitchen clip must be playing, and by 1.8 seconds it must be
    // at its own volume.
    z.wait(0.3);
    EXPECT_LT(z.ambience->volume, 0.6f) << "fading out";
    EXPECT_EQ(z.clip(), "house_drone");
    z.wait(0.5);
    EXPECT_EQ(z.clip(), "kitchen_drip") << "swapped once silent";
    EXPECT_TRUE(z.ambience->isPlaying());
    z.wait(1);
    EXPECT_NEAR(z.ambience->volume, 0.3f, 0.02f) << "faded in to the zone's volume";
    EXPECT_TRUE(z.zone->Changed && z.zone->FadedIn);
    z.zone->onTriggerExit(*z.body);
    z.wait(3);
    EXPECT_EQ(z.clip(), "house_drone");
    EXPECT_NEAR(z.ambience->volume, 0.6f, 0.02f);
    EXPECT_FALSE(z.zone->Changed);
}

// Crosses the zone's edge at awkward moments in the fade. Whatever the path, the last crossing
// decides: ending inside gives the kitchen clip at 0.3, ending outside the drone at 0.6.
TEST(AmbienceZone, QuickCrossingsEndOnTheRightClip) {
    enum Op { Enter, Exit, Wait };
    struct Case {
        const char* name;
        // The number is a waiting time in seconds and is used by Wait alone; Enter and Exit carry
        // a 0 that is ignored.
        std::vector<std::pair<Op, double>> script;
        const char* clip;
        float volume;
    };
    const std::vector<Case> cases = {
        {"in and straight out", {{Enter, 0}, {Wait, 0.02}, {Exit, 0}}, "house_drone", 0.6f},
        {"in, out while fading in", {{Enter, 0}, {Wait, 0.75}, {Exit, 0}}, "house_drone", 0.6f},
        {"in, out, in while fading", {{Enter, 0}, {Wait, 0.1}, {Exit, 0}, {Wait, 0.1}, {Enter, 0}}, "kitchen_drip",
         0.3f},
        {"in and staying", {{Enter, 0}}, "kitchen_drip", 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Zone z;
        for (auto [op, seconds] : c.script) {
            if (op == Enter) z.zone->onTriggerEnter(*z.body);
            if (op == Exit) z.zone->onTriggerExit(*z.body);
            if (op == Wait) z.wait(seconds);
        }
        // Leaves ample time for any unfinished fade, so the checks look at the settled state and
        // not at the way there.
        z.wait(6);
        EXPECT_EQ(z.clip(), c.clip);
        EXPECT_NEAR(z.ambience->volume, c.volume, 0.02f);
        EXPECT_TRUE(z.zone->FadedIn);
        EXPECT_TRUE(z.ambience->isPlaying());
    }
}

TEST(AmbienceZone, OthersAndZonesWithoutAClipLeaveTheAmbienceAlone) {
    for (bool withClip : {true, false}) {
        Zone z(withClip);
        // The two runs test different reasons to do nothing: a crate entering a complete zone, and
        // the player entering and later leaving a zone that has no clip. The volume is compared
        // closely because no fade may have begun at all.
        if (withClip) z.zone->onTriggerEnter(*z.crate);
        else z.zone->onTriggerEnter(*z.body);
        z.wait(2);
        if (!withClip) z.zone->onTriggerExit(*z.body);
        z.wait(2);
        EXPECT_EQ(z.clip(), "house_drone");
        EXPECT_FLOAT_EQ(z.ambience->volume, 0.6f);
        EXPECT_FALSE(z.zone->StartFadeOut || z.zone->EnteredTrigger);
    }
}

TEST(AmbienceZone, WithoutASourceItSaysSoAndStaysQuiet) {
    ScareScene s;
    auto* zone = s.object("Cellar").addComponent<AudioZoneTrigger>();
    zone->TriggerAmbience = tone("cellar");
    s.step();
    EXPECT_TRUE(s.errorLogged("AudioZoneTrigger has no AmbienceSource"));
    zone->onTriggerEnter(*s.body);
    s.step(3);
    // Entering must not start a fade, since there is no source whose volume could be lowered.
    EXPECT_FALSE(zone->StartFadeOut);
}

// ---- receivers of clip events ---------------------------------------------------------------

TEST(AnimationSoundEvents, OnceEntriesPlayOnTheFirstCallOnly) {
    ScareScene s;
    auto* sounds = s.object("Monster", {1, 0, 3}).addComponent<AnimationSoundEvents>();
    using Mode = AnimationSoundEvents::SoundMode;
    auto entry = [](std::string name, dusk::AssetRef<dusk::AudioClip> sound, Mode mode) {
        AnimationSoundEvents::events e;
        e.eventName = std::move(name);
        e.eventSound = std::move(sound);
        e.playMode = mode;
        return e;
    };
    // Two entries share the name "Roar". The first has a sound and plays once; the second may
    // repeat but has no sound, so a later "Roar" finds nothing to play and must stay silent
    // without failing.
    sounds->SoundEvents = {entry("Step", tone("step"), Mode::Default), entry("Roar", tone("roar"), Mode::Once),
                           entry("Roar", {}, Mode::Default)};
    s.step();
    struct Call {
        const char* event;
        size_t played;
    };
    // The calls run in order on one component, which is how the second "Roar" meets an entry
    // already used up. "Growl" matches no entry at all.
    for (Call c : {Call{"Roar", 1}, Call{"Roar", 0}, Call{"Step", 1}, Call{"Step", 1}, Call{"Growl", 0}}) {
        SCOPED_TRACE(c.event);
        const size_t before = s.oneShots();
        sounds->EventPlaySound(c.event);
        EXPECT_EQ(s.oneShots() - before, c.played);
    }
    EXPECT_EQ(s.lastOneShot().params.position, glm::vec3(1, 0, 3));
    EXPECT_FLOAT_EQ(s.lastOneShot().params.gain, 0.75f);
}

TEST(AnimationSoundEvents, AClipEventPassesItsNameToPlayTheSound) {
    ScareScene s;
    auto& monster = s.object("Monster");
    auto* sounds = monster.addComponent<AnimationSoundEvents>();
    AnimationSoundEvents::events e;
    e.eventName = "Step";
    e.eventSound = tone("step");
    sounds->SoundEvents.push_back(e);
    // The event at 0.1 seconds names the method to call and carries "Step" as its argument. Ten
    // frames reach 0.2 seconds, past the event but well short of the clip's end, so exactly one
    // sound is due.
    dusk::Animation& walk = clipPlayer(monster, "Walk", 1.0f, {{0.1f, "EventPlaySound", dusk::Value("Step")}});
    s.step();
    walk.play("Walk");
    const size_t before = s.oneShots();
    s.step(10);
    EXPECT_EQ(s.oneShots() - before, 1u);
}

// Follows a chain across two objects: the event in the monster's "Swing" calls SendEvent on the
// relay, the relay sends "Interact" to the door, and the door's InteractAnimation plays "Slam".
TEST(AnimationEvent, AClipEventSendsTheMessageToAnotherObject) {
    ScareScene s;
    auto& door = s.object("BedroomDoor", {3, 0, 6});
    clipPlayer(door, "Slam");
    auto* slam = door.addComponent<InteractAnimation>();
    slam->AnimationObject = &door;
    slam->Animation = "Slam";
    auto& monster = s.object("Monster");
    auto* relay = monster.addComponent<AnimationEvent>();
    relay->EventObject = &door;
    relay->eventToSend = "Interact";
    dusk::Animation& swing = clipPlayer(monster, "Swing", 1.0f, {{0.1f, "SendEvent", {}}});
    s.step();
    swing.play("Swing");
    s.step(10);
    EXPECT_TRUE(slam->isInteracted);
    EXPECT_TRUE(door.getComponent<dusk::Animation>()->isPlaying("Slam"));

    relay->eventToSend = "NobodyAnswersThis";
    EXPECT_NO_THROW(relay->SendEvent()) << "no receiver is required";
}

TEST(AnimationPlayEvent, PlaysItsClipOnceWithTheWrapAsked) {
    using W = AnimationPlayEvent::wrapModes;
    struct Case {
        W mode;
        dusk::WrapMode engine;
    };
    for (Case c : {Case{W::Default, dusk::WrapMode::Default}, Case{W::Once, dusk::WrapMode::Once},
                   Case{W::Loop, dusk::WrapMode::Loop}, Case{W::PingPong, dusk::WrapMode::PingPong},
                   Case{W::ClampForever, dusk::WrapMode::ClampForever}}) {
        // A fresh scene for each mode, because PlayAnimation works once per component and a shared
        // one would ignore the later modes.
        ScareScene s;
        auto& chair = s.object("Chair");
        dusk::Animation& rock = clipPlayer(chair, "Rock");
        auto* play = chair.addComponent<AnimationPlayEvent>();
        play->m_animation = &rock;
        play->animationName = "Rock";
        play->wrapMode = c.mode;
        s.step();
        play->PlayAnimation();
        // The wrap mode is looked for on the player's state for this clip, which is where the
        // requested value has to arrive.
        EXPECT_EQ(rock.state("Rock")->wrapMode, c.engine);
        EXPECT_TRUE(rock.isPlaying("Rock") && play->isPlayed);
        rock.stop();
        play->PlayAnimation();
        EXPECT_FALSE(rock.isPlaying()) << "once per level";
    }
}

TEST(AnimationPlayEvent, AnUnknownClipIsReportedAndStaysArmed) {
    ScareScene s;
    auto& chair = s.object("Chair");
    auto* play = chair.addComponent<AnimationPlayEvent>();
    play->m_animation = &clipPlayer(chair, "Rock");
    // Misspelt on purpose, so it matches no clip on the player. isPlayed must stay false, or the
    // failed attempt would use up the single play.
    play->animationName = "Rcok";
    s.step();
    play->PlayAnimation();
    EXPECT_FALSE(play->isPlayed);
    EXPECT_TRUE(s.errorLogged("no clip \"Rcok\""));
}

TEST(InteractAnimation, PlaysAtItsSpeedWithItsSoundTheFirstTimeOnly) {
    ScareScene s;
    auto& cupboard = s.object("Cupboard", {-2, 1, 0});
    dusk::Animation& creak = clipPlayer(cupboard, "Open");
    auto* prop = cupboard.addComponent<InteractAnimation>();
    prop->AnimationObject = &cupboard;
    prop->Animation = "Open";
    prop->animationSpeed = 0.5f;
    prop->AnimationAudio = tone("creak");
    s.step();
    prop->Interact();
    // The speed belongs to this clip's state, so 0.5 plays "Open" at half pace.
    EXPECT_FLOAT_EQ(creak.state("Open")->speed, 0.5f);
    EXPECT_TRUE(creak.isPlaying("Open"));
    EXPECT_EQ(s.lastOneShot().params.position, glm::vec3(-2, 1, 0));
    EXPECT_FLOAT_EQ(s.lastOneShot().params.gain, 0.75f);
    // Stopped first, so that a second Interact which restarted the clip would be noticed. The
    // sound count guards the audio in the same way.
    creak.stop();
    const size_t sounds = s.oneShots();
    prop->Interact();
    EXPECT_FALSE(creak.isPlaying());
    EXPECT_EQ(s.oneShots(), sounds);
}

// ---- small props ----------------------------------------------------------------------------

TEST(AnimatedTiledTexture, ATwoByTwoSheetCyclesItsFramesEveryFourTenths) {
    ScareScene s;
    auto& smoke = s.object("Smoke", {0, 1.6f, 3});
    auto sheet = std::make_shared<dusk::Material>();
    smoke.addComponent<dusk::MeshRenderer>()->sharedMaterials = {dusk::AssetRef<dusk::Material>("Smoke", sheet)};
    auto* tiles = smoke.addComponent<AnimatedTiledTexture>();
    s.step();
    EXPECT_EQ(sheet->getTextureScale("_MainTex"), glm::vec2(0.5f, 0.5f));
    std::vector<int> shown;
    // Forty frames are 0.8 seconds, two full cycles. Each of the four tiles stays for five frames,
    // or 0.1 seconds, so a cycle takes 20 frames.
    for (int f = 0; f < 40; ++f) {
        shown.push_back(tiles->index);
        // The remainder picks the column and the whole-number division picks the row. Index 1
        // gives (0.5, 0), index 2 gives (0, 0.5) and index 3 gives (0.5, 0.5).
        const glm::vec2 expected{(tiles->index % 2) / 2.0f, (tiles->index / 2) / 2.0f};
        EXPECT_EQ(sheet->getTextureOffset("_MainTex"), expected);
        s.step();
    }
    EXPECT_EQ(shown[0], 1) << "the first step shows the second frame";
    // Compares each frame of the first cycle with the one 20 frames later, so the sequence has to
    // repeat exactly.
    for (size_t f = 0; f + 20 < shown.size(); ++f) EXPECT_EQ(shown[f], shown[f + 20]) << "frame " << f;
    for (int frame : {0, 1, 2, 3}) EXPECT_EQ(std::count(shown.begin(), shown.begin() + 20, frame), 5);
    // The flat mesh's face (its up axis) looks back at the camera.
    const glm::vec3 face = smoke.transform().up();
    const glm::vec3 view = s.eye->transform().forward();
    // A dot product of 1 between unit vectors means they point the same way: the face is turned
    // directly against the camera's viewing direction.
    EXPECT_NEAR(glm::dot(face, -view), 1.0f, 1e-4f);
}

TEST(AnimatedTiledTexture, ASheetWithoutFramesIsReported) {
    ScareScene s;
    auto* tiles = s.object("Smoke").addComponent<AnimatedTiledTexture>();
    // Zero frames per second gives no usable time per tile, so the sheet must stay on its first
    // tile and report the setting.
    tiles->framesPerSecond = 0;
    s.step(3);
    EXPECT_TRUE(s.errorLogged("framesPerSecond above 0"));
    EXPECT_EQ(tiles->index, 0);
}

TEST(Distance, TheWarningShowsWithinFourMetres) {
    struct Case {
        float apart;
        bool shown;
    };
    // The player stands at the origin, so the monster's x is the distance. The limit itself is
    // outside: 3.99 shows the warning and 4.0 does not.
    for (Case c : {Case{1.0f, true}, Case{3.99f, true}, Case{4.0f, false}, Case{12.0f, false}}) {
        ScareScene s;
        auto& warning = s.object("Warning");
        auto& monster = s.object("Monster", {c.apart, 0, 0});
        auto* d = s.object("Proximity").addComponent<Distance>();
        d->textWarning = &warning;
        d->player = s.player;
        d->enemy = &monster;
        s.step();
        EXPECT_EQ(warning.activeSelf(), c.shown) << c.apart;
    }
}

// The heartbeat reaches the controller while the monster is near: beats come faster and
// harder as it closes in, and stop when it is gone.
TEST(Distance, TheControllerBeatsFasterAndHarderAsTheMonsterComesNear) {
    struct Beats {
        int count;
        float strongest;
    };
    // Runs a fresh scene for three seconds at one distance and returns how many beats were sent
    // and the strongest low-frequency value among those still on record. With no beats the
    // strength stays 0.
    auto beatsAt = [](float apart) {
        ScareScene s;
        auto& monster = s.object("Monster", {apart, 0, 0});
        auto* d = s.object("Proximity").addComponent<Distance>();
        d->textWarning = &s.object("Warning");
        d->player = s.player;
        d->enemy = &monster;
        s.wait(3.0);
        const auto& rumble = s.engine.system<dusk::Rumble>();
        Beats b{static_cast<int>(rumble.sent()), 0.0f};
        for (const auto& r : rumble.recent()) {
            EXPECT_EQ(r.cause, "heartbeat");
            b.strongest = std::max(b.strongest, r.lowFrequency);
        }
        return b;
    };
    const Beats near = beatsAt(0.5f), edge = beatsAt(3.5f), away = beatsAt(6.0f);
    EXPECT_EQ(away.count, 0);
    EXPECT_GE(edge.count, 3);
    // Asks for at least two beats more than at the edge, so a difference of one from where the
    // three seconds happen to end is not enough.
    EXPECT_GT(near.count, edge.count + 1);
    EXPECT_GT(near.strongest, edge.strongest + 0.3f);
}

// One monster may show two warnings (its heartbeat sound and the HUD's heart): the one
// marked not to rumble shows all the same, and the pad beats once, not twice.
TEST(Distance, AWarningMarkedNotToRumbleShowsButLeavesThePadStill) {
    for (const bool rumble : {true, false}) {
        ScareScene s;
        auto& warning = s.object("Warning");
        auto& monster = s.object("Monster", {1.0f, 0, 0});
        auto* d = s.object("Proximity").addComponent<Distance>();
        d->textWarning = &warning;
        d->player = s.player;
        d->enemy = &monster;
        d->rumble = rumble;
        s.wait(2.0);
        EXPECT_TRUE(warning.activeSelf()) << rumble;
        // Compares whether anything was sent with the flag itself, so one line covers both runs:
        // some beats when it is true, none when it is false.
        EXPECT_EQ(s.engine.system<dusk::Rumble>().sent() > 0, rumble);
    }
}

// Killed, the monster is no threat: "Died" takes the warning down and keeps it down.
TEST(Distance, ADeadMonsterRaisesNoWarning) {
    ScareScene s;
    auto& warning = s.object("Warning");
    auto& monster = s.object("Monster", {1.0f, 0, 0});
    // Here Distance sits on the monster itself, unlike in the tests above, because "Died" is sent
    // to the monster and has to reach it there.
    auto* d = monster.addComponent<Distance>();
    d->textWarning = &warning;
    d->player = s.player;
    d->enemy = &monster;
    s.step();
    // The warning must be up first; otherwise its absence after the death would prove nothing.
    ASSERT_TRUE(warning.activeSelf());
    monster.sendMessage("Died");
    // Counted after the death, so beats sent while the monster lived do not matter and any later
    // one fails the test.
    const size_t beats = s.engine.system<dusk::Rumble>().sent();
    s.wait(2.0);
    EXPECT_FALSE(warning.activeSelf());
    EXPECT_EQ(s.engine.system<dusk::Rumble>().sent(), beats);
}

TEST(JumpscareEffects, AScareShakesTheController) {
    ScareScene s;
    // Calls the reaction directly, without a volume or a frame, so the rumble has to be sent
    // within Scare itself. The size is asserted before the first entry is read.
    s.reaction->Scare(2.0f);
    const auto& felt = s.engine.system<dusk::Rumble>().recent();
    ASSERT_EQ(felt.size(), 1u);
    EXPECT_EQ(felt[0].cause, "scare");
    EXPECT_FLOAT_EQ(felt[0].lowFrequency, 1.0f);
}

TEST(BulletHole, TakesOneOfItsMaterialsOrKeepsItsOwn) {
    ScareScene s;
    auto own = std::make_shared<dusk::Material>();
    auto a = std::make_shared<dusk::Material>(), b = std::make_shared<dusk::Material>();
    auto& mark = s.object("Mark");
    auto* renderer = mark.addComponent<dusk::MeshRenderer>();
    // Both marks start with this same material. The one with a list must swap it for either entry,
    // as the test does not fix which is chosen, and the one with an empty list must keep it.
    renderer->setMaterial(own);
    auto* hole = mark.addComponent<BulletHole>();
    hole->BulletHoles = {dusk::AssetRef<dusk::Material>("A", a), dusk::AssetRef<dusk::Material>("B", b)};
    auto& plain = s.object("PlainMark");
    auto* plainRenderer = plain.addComponent<dusk::MeshRenderer>();
    plainRenderer->setMaterial(own);
    plain.addComponent<BulletHole>();
    s.step();
    EXPECT_TRUE(renderer->sharedMaterial() == a.get() || renderer->sharedMaterial() == b.get());
    EXPECT_EQ(plainRenderer->sharedMaterial(), own.get());
}

TEST(DestroyAfter, GoesAfterItsSeconds) {
    ScareScene s;
    auto& shell = s.object("Shell");
    shell.addComponent<DestroyAfter>()->destroyAfter = 1.0f;
    // A Ref can be tested after the object is gone, which the plain `shell` reference cannot. The
    // checks at 0.9 and 1.1 seconds lie on either side of the one-second life.
    dusk::Ref<dusk::GameObject> alive(&shell);
    s.wait(0.9);
    EXPECT_TRUE(alive);
    s.wait(0.2);
    EXPECT_FALSE(alive);
}

}  // namespace
