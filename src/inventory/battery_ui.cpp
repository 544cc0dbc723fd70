/*
 * Keeps the count of spare batteries and spends one to recharge the flashlight when the reload key
 * is pressed. Pickups raise the count through AddBattery, and each update ends by bringing it back
 * into its limits and setting `canPickup`, which the next AddBattery obeys.
 */
#include "src/inventory/battery_ui.h"

#include "src/inventory/flashlight_script.h"
#include "src/inventory/light_partners.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/script_manager.h"

#include "engine/audio/audio_source.h"

void BatteryUI::reflect(dusk::Reflector<BatteryUI>& r) {
    using B = BatteryUI;
    r.field("ReloadBatteriesSound", &B::ReloadBatteriesSound);
    r.field("BatteryReloadKey", &B::BatteryReloadKey);
    r.field("MinBatteries", &B::MinBatteries);
    r.field("MaxBatteries", &B::MaxBatteries);
    r.field("MaxBatteryText", &B::MaxBatteryText);
    r.field("PickupText", &B::PickupText);
    r.field("Batteries", &B::Batteries);
    r.field("canPickup", &B::canPickup);
    r.field("flashlight", &B::flashlight);
    r.field("gameManager", &B::gameManager);
    r.method("AddBattery", &B::AddBattery);
}

void BatteryUI::start() {
    if (!flashlight) flashlight = getComponent<FlashlightScript>();
    // The flashlight's script manager is tried first; the search by object name is the fallback
    // when that link is not set.
    if (!gameManager && flashlight && flashlight->scriptManager) gameManager = flashlight->scriptManager->GameManager;
    if (!gameManager)
        if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) gameManager = gm->getComponent<Dravik_GameManager>();
}

void BatteryUI::update() {
    // A reload needs the light object active, a spare battery and a charge below 90: at 89 the
    // battery is spent and the charge becomes 100, at 90 the key does nothing.
    if (flashlight && light_items::activeSelf(flashlight->FlashlightGO.get()) &&
        engine().input().getKeyDown(BatteryReloadKey) && Batteries >= 1 && Batteries <= MaxBatteries &&
        flashlight->batteryPercentage < 90.0f) {
        flashlight->batteryPercentage = 100.0f;
        --Batteries;
        if (ReloadBatteriesSound) dusk::playClipAtPoint(ReloadBatteriesSound, transform().position(), 0.75f);
    }
    // Runs after the reload, so a battery spent this frame already makes room for a pickup.
    limitCount();
}

void BatteryUI::limitCount() {
    // Room for another battery up to the limit; a count past it is cut back.
    if (Batteries <= MinBatteries) {
        Batteries = MinBatteries;
        canPickup = true;
    } else if (Batteries < MaxBatteries) {
        canPickup = true;
    } else {
        Batteries = MaxBatteries;
        canPickup = false;
    }
}

// The sum may pass the limit until the next update: with a maximum of 5, adding 3 to 4 gives 7,
// which limitCount cuts to 5.
void BatteryUI::AddBattery(int quantity) {
    // As messages to the game manager's object, so whatever shows the HUD rows there answers.
    if (canPickup) {
        Batteries += quantity;
        if (gameManager) gameManager->gameObject().sendMessage("AddPickupMessage", dusk::Value(PickupText));
    } else if (gameManager) {
        gameManager->gameObject().sendMessage("WarningMessage", dusk::Value(MaxBatteryText));
    }
}
