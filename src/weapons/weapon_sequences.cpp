// The firearm's timed steps: bringing it out and putting it away, reloading and switching
// the fire mode. Each waits out its clip so the hand never fires mid-animation.
#include "src/weapons/weapon_controller.h"

#include "src/game/script_manager.h"
#include "src/inventory/inventory.h"

#include "engine/audio/audio_source.h"

#include <algorithm>

void WeaponController::playClip(const std::string& name, float speed) {
    if (!weaponAnim) return;
    dusk::AnimationState* clip = weaponAnim->state(name);
    if (!clip) return;
    clip->speed = speed;
    weaponAnim->rewind(name);
    weaponAnim->play(name);
}

float WeaponController::clipSeconds(const std::string& name, float speed) const {
    const dusk::AnimationState* clip = weaponAnim ? weaponAnim->state(name) : nullptr;
    if (!clip || speed <= 0.0f) return 0.0f;
    return clip->length() / speed;
}

// Leaning would swing the sights off the view centre the shots come from.
void WeaponController::setLeanEnabled(bool on) {
    if (scriptManager && scriptManager->pFunctions) scriptManager->pFunctions->setEnabled(on);
}

void WeaponController::Select() { startCoroutine(DrawWeapon()); }

void WeaponController::Deselect() { startCoroutine(HideWeapon()); }

void WeaponController::LoaderSetItemEnabled() {
    if (dusk::GameObject* m = model()) m->setActive(true);
    setLeanEnabled(false);
    playClip(idleAnim, 1.0f);
    reloading = false;
    selected = true;
    canSwicthMode = true;
    draw = false;
}

dusk::Routine WeaponController::DrawWeapon() {
    if (dusk::GameObject* m = model()) m->setActive(true);
    setLeanEnabled(false);
    canSwicthMode = false;
    draw = true;
    if (aSource && soundDraw) aSource->playOneShot(soundDraw);
    playClip(drawAnim, drawAnimSpeed);
    co_await dusk::WaitForSeconds(clipSeconds(drawAnim, drawAnimSpeed));
    reloading = false;
    selected = true;
    canSwicthMode = true;
    draw = false;
}

dusk::Routine WeaponController::HideWeapon() {
    // Put away while it is still coming out (or switching modes): the hide waits for that to
    // end rather than being lost, or the switcher would wait for the weapon forever.
    auto settling = [this] { return draw || (!selected && !canSwicthMode); };
    if (settling()) co_await dusk::WaitUntil([settling] { return !settling(); });
    if (!selected) co_return;
    setLeanEnabled(true);
    selected = false;
    if (mainCamera) mainCamera->fieldOfView = camFOV * viewScale();
    dusk::GameObject* m = model();
    if (m) m->transform().setLocalPosition(hipPosition);
    dusk::GameObject* clips = weaponAnim ? &weaponAnim->gameObject() : m;
    if (clips && clips->activeInHierarchy()) playClip(hideAnim, hideAnimSpeed);
    co_await dusk::WaitForSeconds(clipSeconds(hideAnim, hideAnimSpeed));
    // The switcher waits for this before it brings out the next item.
    if (clips) clips->setActive(false);
}

// Only a magazine that is not full and spare rounds start the clip; the magazine fills from
// what the inventory holds, and takes all of it when there is not enough for a full one.
dusk::Routine WeaponController::Reload() {
    if (reloading) co_return;
    const int needed = bulletsPerMag - bulletsRemaining;
    reloading = true;
    canSwicthMode = false;
    if (bullets >= 1 && bulletsRemaining < bulletsPerMag) {
        playClip(reloadAnim, reloadAnimSpeed);
        co_await dusk::WaitForSeconds(clipSeconds(reloadAnim, reloadAnimSpeed));
        if (inventory) inventory->RemoveItemAmount(bulletsID, needed);
        bulletsRemaining = bullets < needed ? bulletsRemaining + bullets : bulletsPerMag;
        // The inventory answers -1 once the last round has left it: none spare, not minus one.
        bullets = inventory ? std::max(inventory->GetItemAmount(bulletsID), 0) : 0;
    }
    reloading = false;
    canSwicthMode = true;
}

dusk::Routine WeaponController::SwitchMode(bool toFirst) {
    selected = false;
    canSwicthMode = false;
    if (aSource && switchModeSound) aSource->playOneShot(switchModeSound);
    if (toFirst) playClip(switchAnim, 1.0f);
    co_await dusk::WaitForSeconds(0.6f);
    currentMode = toFirst ? firstMode : secondMode;
    fireRate = toFirst ? fireRateFirstMode : fireRateSecondMode;
    selected = true;
    canSwicthMode = true;
}
