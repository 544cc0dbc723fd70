/*
 * Toggles a list of lights on use, gated by canSwitchOn, which start and update recompute from the
 * electricity object. A press works out the new state once, hands it to each light, its WallLamp
 * and its parent's emission, then plays the click and the switch's own clip, and stores it in isOn
 * last.
 */
#include "src/world/light_switch.h"

#include "src/world/electricity.h"
#include "src/world/emission.h"
#include "src/world/wall_lamp.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"

void LightSwitch::start() {
    // Both clicks are part of the fitting: a missing one is a level mistake worth naming,
    // but the switch still works silently rather than failing half-way through a toggle.
    if (!SwitchOn || !SwitchOff)
        dusk::Debug::LogError(gameObject().path() + ": LightSwitch needs both SwitchOn and SwitchOff sounds");
    // canSwitchOn defaults to false, so without this a press before the first update would be
    // refused.
    refreshPower();
}

void LightSwitch::update() { refreshPower(); }

void LightSwitch::refreshPower() { canSwitchOn = !electricity || electricity->isPoweredOn; }

void LightSwitch::UseObject() {
    if (!canSwitchOn) {
        if (electricity) electricity->ElectricityOff(ElectricityOffHint);
        return;
    }
    // Taken from isOn and not from the lights, so a group whose lights disagree ends up in one
    // state.
    const bool on = !isOn;
    for (auto& ref : switchLight) {
        dusk::Light* light = ref.get();
        if (!light) continue;
        if (auto* wall = light->gameObject().getComponent<WallLamp>()) wall->LightState(on);
        setEmission(light->gameObject().parent(), on);
        // A light without a WallLamp is switched only here.
        light->setEnabled(on);
    }
    const auto& click = on ? SwitchOn : SwitchOff;
    if (click) dusk::playClipAtPoint(click, transform().position(), 0.6f);
    if (SwitchAnim)
        if (auto* anim = SwitchAnim->getComponent<dusk::Animation>()) anim->play(on ? AnimSwitchOn : AnimSwitchOff);
    isOn = on;
}

void LightSwitch::reflect(dusk::Reflector<LightSwitch>& r) {
    r.field("electricity", &LightSwitch::electricity);
    r.field("ElectricityOffHint", &LightSwitch::ElectricityOffHint);
    r.field("switchLight", &LightSwitch::switchLight);
    r.field("SwitchAnim", &LightSwitch::SwitchAnim);
    r.field("AnimSwitchOn", &LightSwitch::AnimSwitchOn);
    r.field("AnimSwitchOff", &LightSwitch::AnimSwitchOff);
    r.field("SwitchOn", &LightSwitch::SwitchOn);
    r.field("SwitchOff", &LightSwitch::SwitchOff);
    r.field("isOn", &LightSwitch::isOn);
    r.field("canSwitchOn", &LightSwitch::canSwitchOn);
    r.method("UseObject", &LightSwitch::UseObject);
}
