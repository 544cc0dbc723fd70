/*
 * Keeps one power flag and mirrors it on an indicator lamp. SwitcherUp() and SwitcherDown() set
 * the flag and hand the same value to showIndicator(), which drives the mesh's emission and the
 * light on its first child. ElectricityOff() leaves the flag alone and only passes a hint to the
 * game manager.
 */
#include "src/world/electricity.h"

#include "src/game/dravik_game_manager.h"
#include "src/world/emission.h"

#include "engine/render/light.h"

void Electricity::start() {
    // Normally it sits beside the game manager; one wired in the level elsewhere is kept.
    if (auto* gm = gameObject().getComponent<Dravik_GameManager>()) gameManager = gm;
}

void Electricity::SwitcherUp() {
    isPoweredOn = true;
    showIndicator(true);
}

void Electricity::SwitcherDown() {
    isPoweredOn = false;
    showIndicator(false);
}

void Electricity::ElectricityOff(std::string Hint) {
    if (gameManager) gameManager->ShowHint(Hint);
}

void Electricity::showIndicator(bool on) {
    // The lamp is optional: the flag has already changed by now.
    if (!LampIndicator) return;
    setEmission(LampIndicator.get(), on);
    if (dusk::GameObject* bulb = LampIndicator->child(0))
        if (auto* light = bulb->getComponent<dusk::Light>()) light->setEnabled(on);
}

void Electricity::reflect(dusk::Reflector<Electricity>& r) {
    r.field("gameManager", &Electricity::gameManager);
    r.field("LampIndicator", &Electricity::LampIndicator);
    r.field("isPoweredOn", &Electricity::isPoweredOn);
    r.method("SwitcherUp", &Electricity::SwitcherUp);
    r.method("SwitcherDown", &Electricity::SwitcherDown);
    r.method("ElectricityOff", &Electricity::ElectricityOff);
}
