/*
 * Switches one light together with its flicker clip and click sound, while update copies the
 * light's enabled state onto the glowing mesh. start, SwitchLamp and OnLoad start the clip through
 * loopFlicker, which does nothing unless the lamp is Flickering and has a clip player.
 */
#include "src/world/lamp.h"

#include "src/world/emission.h"
#include "src/world/flicker_clip.h"

#include "engine/audio/audio_source.h"

void Lamp::start() {
    if (isOn) loopFlicker();
    if (switchLight) switchLight->setEnabled(isOn);
}

void Lamp::update() {
    if (LampType == m_lampType::Static) return;
    // Without LocalEmission and without a light, mesh is null and the state passed along with it
    // is false.
    dusk::GameObject* mesh = LocalEmission ? &gameObject() : (switchLight ? switchLight->gameObject().parent() : nullptr);
    setEmission(mesh, switchLight && switchLight->enabled());
}

void Lamp::UseObject() { SwitchLamp(!isOn); }

void Lamp::SwitchLamp(bool LampState) {
    if (LampState) loopFlicker();
    else if (LampType == m_lampType::Flickering && animationObject) animationObject->stop();
    if (switchLight) switchLight->setEnabled(LampState);
    play(LampState ? SwitchOn : SwitchOff);
    // UseObject negates this value, so it must record each switch for the next press to go the
    // other way.
    isOn = LampState;
}

void Lamp::OnLoad() {
    if (isOn) loopFlicker();
}

void Lamp::loopFlicker() {
    if (LampType == m_lampType::Flickering && animationObject) loopDefaultClip(*animationObject);
}

void Lamp::play(const dusk::AssetRef<dusk::AudioClip>& clip) {
    if (clip) dusk::playClipAtPoint(clip, transform().position(), 0.75f);
}

void Lamp::reflect(dusk::Reflector<Lamp>& r) {
    r.field("LampType", &Lamp::LampType);
    r.field("switchLight", &Lamp::switchLight);
    r.field("animationObject", &Lamp::animationObject);
    r.field("LocalEmission", &Lamp::LocalEmission);
    r.field("isOn", &Lamp::isOn);
    r.field("SwitchOn", &Lamp::SwitchOn);
    r.field("SwitchOff", &Lamp::SwitchOff);
    r.method("UseObject", &Lamp::UseObject);
    r.method("SwitchLamp", &Lamp::SwitchLamp);
    r.method("OnLoad", &Lamp::OnLoad);
}
