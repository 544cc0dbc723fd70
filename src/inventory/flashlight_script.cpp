/*
 * Runs the flashlight as a chain of small steps in update: read the key, count batteries, react to
 * the key, move the clips along, drain the charge, then show it. The flags carry the state between
 * steps and frames: on is the beam, playAnim whether the flashlight is wanted in hand, isPlayed
 * whether the clip for that wish has been started, hide whether the object is to be switched off
 * after its clip, and eventOn whether the draw clip has lit the beam. The item switcher's messages
 * and the inventory's reload change the same flags and charge from outside update.
 */
#include "src/inventory/flashlight_script.h"

#include "src/inventory/inventory.h"
#include "src/inventory/item_switcher.h"
#include "src/inventory/light_partners.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/script_manager.h"
#include "src/input/input_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace lit = light_items;

// The inventory reaches this component by name: it looks up FlashlightScript, reads canReload and
// calls ReloadBattery, so those strings must stay in step with Inventory::CombineWith.
void FlashlightScript::reflect(dusk::Reflector<FlashlightScript>& r) {
    using F = FlashlightScript;
    r.field("scriptManager", &F::scriptManager);
    r.field("BatterySprites", &F::BatterySprites);
    r.field("BatteryInvID", &F::BatteryInvID);
    r.field("FlashlightInvID", &F::FlashlightInvID);
    r.field("ReloadBatteriesSound", &F::ReloadBatteriesSound);
    r.field("useAnimation", &F::useAnimation);
    r.field("FlashlightGO", &F::FlashlightGO);
    r.field("DrawAnimation", &F::DrawAnimation);
    r.field("HideAnimation", &F::HideAnimation);
    r.field("IdleAnimation", &F::IdleAnimation);
    r.field("Flashlight", &F::Flashlight);
    r.field("ClickSound", &F::ClickSound);
    r.field("batteryLifeInSec", &F::batteryLifeInSec);
    r.field("batteryPercentage", &F::batteryPercentage);
    r.field("FlashlightKey", &F::FlashlightKey);
    r.field("PickedFlashlight", &F::PickedFlashlight);
    r.field("Batteries", &F::Batteries);
    r.field("MaxBatteries", &F::MaxBatteries);
    r.field("canPickup", &F::canPickup);
    r.field("canReload", &F::canReload);
    r.field("hide", &F::hide);
    r.field("eventOn", &F::eventOn);
    r.field("on", &F::on);
    r.field("playAnim", &F::playAnim);
    r.field("isPlayed", &F::isPlayed);
    r.field("inputManager", &F::inputManager);
    r.field("gameManager", &F::gameManager);
    r.field("switcher", &F::switcher);
    r.field("BatterySpriteUI", &F::BatterySpriteUI);
    r.method("Select", &F::Select);
    r.method("Deselect", &F::Deselect);
    r.method("LoaderSetItemEnabled", &F::LoaderSetItemEnabled);
    r.method("Event_FlashlightOn", &F::Event_FlashlightOn);
    r.method("ReloadBattery", &F::ReloadBattery);
    r.method("SendValues", &F::SendValues);
    r.method("SetSavedValues", &F::SetSavedValues);
}

void FlashlightScript::start() {
    if (scriptManager) {
        if (!inputManager) inputManager = scriptManager->inputManager;
        if (!gameManager) gameManager = scriptManager->GameManager;
    }
    if (!switcher) switcher = lit::switcherAbove(gameObject());
    // Needs gameManager, so it comes after the lookup above. The indicator then stays hidden until
    // update sees the flashlight picked up.
    if (!BatterySpriteUI && gameManager) BatterySpriteUI = gameManager->BatterySprites;
    lit::setActive(BatterySpriteUI.get(), false);
}

// Prefers the inventory reached through the script manager and falls back to one on the game
// manager's own object; null when neither has it.
Inventory* FlashlightScript::inventory() const {
    if (auto* inv = lit::inventoryOf(scriptManager.get())) return inv;
    return gameManager ? gameManager->getComponent<Inventory>() : nullptr;
}

bool FlashlightScript::animationPlaying() const { return lit::playing(FlashlightGO.get()); }

void FlashlightScript::playAnimation(const std::string& clip) { lit::play(FlashlightGO.get(), clip); }

void FlashlightScript::click() {
    if (ClickSound) dusk::playClipAtPoint(ClickSound, transform().position(), 0.75f);
}

void FlashlightScript::update() {
    readKeys();
    // Worked out before this frame's drain, with the same 90 percent bound that ReloadBattery
    // checks again for itself.
    canReload = batteryPercentage < 90.0f;
    countBatteries();
    if (PickedFlashlight) {
        lit::setActive(BatterySpriteUI.get(), true);
        handleKey();
    }
    animate();
    shine();
    limitBatteries();
    showCharge();
}

void FlashlightScript::readKeys() {
    // A binding that is not a key name stops this frame's step here, as any bad setting does.
    if (inputManager && inputManager->InputsCount() > 0)
        FlashlightKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Flashlight"));
}

void FlashlightScript::countBatteries() {
    if (!gameManager) return;
    Inventory* inv = inventory();
    if (!inv) return;
    if (inv->CheckItemIDInventory(BatteryInvID)) {
        // GetItemAmount gives -1 when the item is listed but no slot shows it; limitBatteries
        // later turns that into 0.
        Batteries = inv->GetItemAmount(BatteryInvID);
        if (const Item* battery = inv->GetItem(BatteryInvID)) MaxBatteries = battery->MaxItemCount;
    } else {
        Batteries = 0;
    }
    // Only ever set here, not cleared: once picked up, the flashlight keeps its key and indicator
    // even if the item leaves the inventory.
    if (inv->CheckItemIDInventory(FlashlightInvID)) PickedFlashlight = true;
}

void FlashlightScript::handleKey() {
    // An empty battery or a clip still playing swallows the key press, so a draw or hide clip is
    // not cut short by the key.
    if (!engine().input().getKeyDown(FlashlightKey) || batteryPercentage <= 0.0f || animationPlaying()) return;
    if (!on && switcher && switcher->currentItem != 0) {
        switcher->selectItem(0);
    } else if (useAnimation) {
        // Asks for the opposite clip; animate, later in the same update, starts it. Putting a lit
        // flashlight away turns the beam off at once, while on a draw the beam waits for
        // Event_FlashlightOn.
        isPlayed = false;
        playAnim = !playAnim;
        if (eventOn) {
            on = false;
            click();
            eventOn = false;
        }
    } else {
        on = !on;
        click();
    }
}

// Turns the wish in playAnim into clips, each started once per request. isPlayed begins as true,
// so a flashlight nobody has asked for plays nothing.
void FlashlightScript::animate() {
    if (playAnim && !isPlayed) {
        lit::setActive(FlashlightGO.get(), true);
        playAnimation(DrawAnimation);
        isPlayed = true;
    }
    if (playAnim) return;
    // Tested before the hide clip is started below, so a clip begun in this frame is first checked
    // for its end in the next one.
    if (hide && !animationPlaying()) {
        lit::setActive(FlashlightGO.get(), false);
        hide = false;
    }
    if (!isPlayed) {
        playAnimation(HideAnimation);
        hide = true;
        isPlayed = true;
    }
}

void FlashlightScript::shine() {
    if (Flashlight) Flashlight->setEnabled(on);
    // Drains a full charge evenly over batteryLifeInSec: at 300 s that is a third of a percent per
    // second, or about 0.0067 for a frame of 0.02 s. The charge may dip below 0 here; showCharge
    // clamps it in the same update.
    if (!on) return;
    // A battery with no life left is simply empty rather than a division by zero.
    if (batteryLifeInSec > 0.0f) batteryPercentage -= 100.0f / batteryLifeInSec * engine().time().deltaTime();
    else batteryPercentage = 0.0f;
}

void FlashlightScript::limitBatteries() {
    // A battery item without a count limit (0) sets no upper bound: clamping to 0 would hide
    // every battery held and no reload could ever happen.
    Batteries = std::max(Batteries, 0);
    if (MaxBatteries > 0) Batteries = std::min(Batteries, MaxBatteries);
    if (Batteries == 0) canPickup = true;
    else if (Batteries == MaxBatteries) canPickup = false;
}

void FlashlightScript::showCharge() {
    batteryPercentage = std::clamp(batteryPercentage, 0.0f, 100.0f);
    const float c = batteryPercentage;
    int step = 0;  // the indicator's picture, in percent
    if (c > 95.0f) step = 100;
    else if (c > 1.0f) step = std::clamp(static_cast<int>(std::ceil(c / 5.0f)) * 5, 5, 95);
    // The ceiling above puts 95 exactly into the 95 picture and 95.01 into the 100 one, as
    // each picture p covers the charges just above p − 5 up to p.
    const float target = step == 0 ? 0.0f : static_cast<float>(step) / 100.0f;
    const float dt = engine().time().deltaTime();
    if (Flashlight) {
        // Moves the beam a fraction of the remaining way each frame, twice as fast when empty.
        // With dt 0.02 and target 0.45, intensity 1.0 goes to 0.989. The clamp keeps a long frame
        // from overshooting the target.
        const float t = std::clamp(step == 0 ? 2.0f * dt : dt, 0.0f, 1.0f);
        Flashlight->intensity += (target - Flashlight->intensity) * t;
    }
    auto* image = BatterySpriteUI ? BatterySpriteUI->getComponent<dusk::Image>() : nullptr;
    if (!image) return;
    if (auto sprite = BatterySprites.forPercent(step)) image->setSprite(sprite);
    // The tint changes only at the ends: red set at 0 stays while the charge is between the two,
    // until a reload to 100 makes it white.
    if (step == 100) image->color = dusk::Color::white();
    else if (step == 0) image->color = dusk::Color{1.0f, 0.0f, 0.0f, 1.0f};
}

void FlashlightScript::Select() {
    if (useAnimation) {
        playAnim = true;
        isPlayed = false;
        // Drawn at once rather than at this component's next update: the switcher's physics
        // step may come first, find no item out and let go of the flashlight it just chose.
        animate();
    } else {
        on = !on;
        click();
    }
}

// Does nothing when the flashlight is not out. The hide clip is started here, so isPlayed is left
// alone and animate has only to switch the object off when the clip ends.
void FlashlightScript::Deselect() {
    if (!lit::activeSelf(FlashlightGO.get())) return;
    playAnimation(HideAnimation);
    click();
    on = false;
    playAnim = false;
    hide = true;
}

void FlashlightScript::LoaderSetItemEnabled() {
    lit::setActive(FlashlightGO.get(), true);
    playAnimation(IdleAnimation);
    // Puts the flags where a finished draw would have left them: isPlayed keeps animate from
    // playing the draw clip, and eventOn lets the next key press turn the beam off.
    if (useAnimation) {
        eventOn = true;
        on = true;
        playAnim = true;
        isPlayed = true;
    } else {
        on = !on;
    }
}

void FlashlightScript::Event_FlashlightOn() {
    eventOn = true;
    on = true;
    click();
}

// Refuses with the flashlight put away, no battery counted or a charge of 90 or more; otherwise a
// charge of 40, say, jumps to 100. Batteries is not lowered here: the caller removes the item on
// true, and countBatteries reads the new amount at the next update.
bool FlashlightScript::ReloadBattery() {
    if (!lit::activeSelf(FlashlightGO.get()) || Batteries <= 0 || batteryPercentage >= 90.0f) return false;
    batteryPercentage = 100.0f;
    if (ReloadBatteriesSound) dusk::playClipAtPoint(ReloadBatteriesSound, transform().position(), 0.75f);
    return true;
}

void FlashlightScript::SendValues() { lit::handToRelay(gameObject(), {lit::decimalText(batteryPercentage)}); }

void FlashlightScript::SetSavedValues(const std::vector<std::string>& values) {
    // A list shorter than what SendValues writes is an error of the caller (at() throws).
    batteryPercentage = parser.ParseType<float>(values.at(0));
    dusk::Debug::Log("Set Load Values: " + lit::decimalText(batteryPercentage));
}
