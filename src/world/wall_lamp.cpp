/*
 * Switches a light and, on a flickering lamp, the clip player beside it, while update copies the
 * light's enabled state to the parent's emission. start readies the player, adding one with a
 * generated clip if needed, and LightState relies on that when it starts the clip.
 */
#include "src/world/wall_lamp.h"

#include "src/world/emission.h"
#include "src/world/flicker_clip.h"

#include "engine/anim/animation.h"
#include "engine/render/light.h"

dusk::Animation* WallLamp::clipPlayer() const { return gameObject().getComponent<dusk::Animation>(); }
dusk::Light* WallLamp::light() const { return gameObject().getComponent<dusk::Light>(); }

void WallLamp::start() {
    dusk::Animation* anim = clipPlayer();
    if (!isFilckering) {
        if (anim) {
            // A steady lamp may still carry a clip player, so it is stopped and kept from starting
            // by itself.
            anim->stop();
            anim->playAutomatically = false;
            anim->setEnabled(false);
        }
        return;
    }
    if (!anim) {
        anim = gameObject().addComponent<dusk::Animation>();
        anim->playAutomatically = false;
    }
    // Clips already on the object win; the generated one is built around the light's intensity, or
    // 1 without a light.
    if (anim->clips.empty() && anim->localClips.empty()) {
        dusk::Light* l = light();
        anim->addClip(makeFlickerClip(engine().random(), l ? l->intensity : 1.0f), kFlickerClipName);
        if (anim->clip.empty()) anim->clip = kFlickerClipName;
    }
    if (isOn) loopDefaultClip(*anim);
}

void WallLamp::update() {
    dusk::Light* l = light();
    setEmission(gameObject().parent(), l && l->enabled());
}

void WallLamp::LightState(bool State) {
    dusk::Animation* anim = clipPlayer();
    dusk::Light* l = light();
    if (!State) {
        if (isFilckering && anim) {
            anim->stop();
            anim->setEnabled(false);
        }
        if (l) l->setEnabled(false);
        return;
    }
    if (l) l->setEnabled(true);
    if (isFilckering && anim) {
        // Switching off disabled the player, so it is enabled again before its clip starts.
        anim->setEnabled(true);
        loopDefaultClip(*anim);
    }
}

void WallLamp::reflect(dusk::Reflector<WallLamp>& r) {
    r.field("isFilckering", &WallLamp::isFilckering);
    r.field("isOn", &WallLamp::isOn);
    r.method("LightState", &WallLamp::LightState);
}
