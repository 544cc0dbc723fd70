/*
 * Keeps the player's health and settles it once a frame. ApplyDamage and ApplyHeal change Health
 * directly; update() then writes the HUD text, blends its colour, counts the pain picture down,
 * checks for death and lastly caps Health and sets isMaximum. Die() notes the scene in DeathRecord
 * and asks for the same scene again.
 */
#include "src/player/health_manager.h"

#include "src/game/dravik_game_manager.h"
#include "src/game/player_locks.h"
#include "src/platform/android_tool.h"
#include "src/player/death_card.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/analytics.h"
#include "engine/platform/language.h"
#include "engine/platform/scene_manager.h"
#include "engine/platform/screen.h"
#include "engine/render/gui_draw.h"

#include <cmath>

void HealthManager::reflect(dusk::Reflector<HealthManager>& r) {
    using H = HealthManager;
    r.field("scriptManager", &H::scriptManager);
    r.field("gameManager", &H::gameManager);
    r.field("Health", &H::Health);
    r.field("maximumHealth", &H::maximumHealth);
    r.field("HealthText", &H::HealthText);
    r.field("PainTexture", &H::PainTexture);
    r.field("AudioDamage", &H::AudioDamage);
    r.field("HealtColor", &H::HealtColor);
    r.field("LowHealtColor", &H::LowHealtColor);
    r.field("CurColor", &H::CurColor);
    r.field("FadeDamage", &H::FadeDamage);
    r.field("isMaximum", &H::isMaximum);
    r.method("ApplyDamage", &H::ApplyDamage);
    r.method("ApplyHeal", &H::ApplyHeal);
    r.method("Seno", &H::Seno);
    r.method("InterstitialClosed", &H::InterstitialClosed);
}

namespace {

// Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
long long roundHalfEven(float value) {
    // Floor keeps rest between 0 and 1 for negatives too: -2.5 gives whole -3 and rest 0.5, fmod
    // gives -1, which is not 0, so the result is -2.
    double whole = std::floor(static_cast<double>(value));
    double rest = static_cast<double>(value) - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return static_cast<long long>(whole);
}

}  // namespace

void HealthManager::start() {
    // A manager set in the level wins, then the one linked by the registry, then the one on the
    // GAMEMANAGER object.
    if (!gameManager)
        gameManager = dynamic_cast<Dravik_GameManager*>(PlayerLocks::linked(scriptManager.get(), "GameManager"));
    if (!gameManager)
        if (dusk::GameObject* hub = engine().find("GAMEMANAGER")) gameManager = hub->getComponent<Dravik_GameManager>();
    if (gameManager && gameManager->HealthText) HealthText = gameManager->HealthText;
    CurColor = HealtColor;
}

void HealthManager::update() {
    if (HealthText) {
        HealthText->text = std::to_string(roundHalfEven(Health));
        HealthText->color = CurColor;
    }
    // Seno swings between -0.1 and 0.1, so the blend fraction runs between 0 and 1, once in about
    // 1.05 seconds.
    if (Health <= 15.0f) CurColor = dusk::lerp(CurColor, LowHealtColor, Seno(6.0f, 0.1f, 0.0f) * 5.0f + 0.5f);
    if (FadeDamage > 0.0f) FadeDamage -= engine().time().deltaTime();
    if (Health <= 0.9f) Die();
    if (Health >= maximumHealth) {
        Health = maximumHealth;
        isMaximum = true;
    } else {
        isMaximum = false;
    }
}

void HealthManager::Die() {
    Health = 0.0f;
    // Health stays at 0 while the reload is pending, so update() comes here again each frame;
    // dying_ lets the event and the load go out once.
    if (dying_) return;
    dying_ = true;
    auto& scenes = engine().system<dusk::SceneManager>();
    std::string scene = scenes.activeSceneName();
    engine().system<dusk::Analytics>().CustomEvent("death" + scene);
    dusk::Debug::Log("Health <=0");
    // Recorded before the load is asked for, so the reloaded level can find its name there.
    engine().system<DeathRecord>().died(scene);
    scenes.LoadScene(scene);
    AndroidTool::single(engine()).Ad2Func();
}

void HealthManager::onGUI() {
    if (FadeDamage <= 0.0f || !PainTexture) return;
    auto& screen = engine().system<dusk::Screen>();
    dusk::Rect whole(0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    // FadeDamage is both the seconds left and the opacity: it starts at 2, so the picture begins
    // to thin in the last second.
    dusk::gui::drawTexture(whole, PainTexture.asset, dusk::Color(1.0f, 1.0f, 1.0f, FadeDamage));
}

void HealthManager::ApplyDamage(float damage) {
    if (Health <= 0.0f) return;
    Health -= damage;
    if (AudioDamage) dusk::playClipAtPoint(AudioDamage, transform().position(), 1.0f);
    // A new hit restarts the two seconds instead of adding to them.
    FadeDamage = 2.0f;
}

void HealthManager::ApplyHeal(float heal) {
    if (isMaximum) {
        if (gameManager) gameManager->WarningMessage(dusk::playerText("You have maximum health"));
        return;
    }
    // The sum may pass the maximum until the next update() caps it: 190 plus 25 is 215, then 200.
    // At 0 or below a heal does nothing, so it cannot undo a death.
    if (Health > 0.0f) Health += heal;
}

float HealthManager::Seno(float rate, float amp, float offset) const {
    return static_cast<float>(std::cos((engine().time().time() + offset) * rate) * amp);
}

void HealthManager::InterstitialClosed(const std::string& advertiser) {
    dusk::Debug::Log("Interstitial closed from: " + advertiser + " -> Resume Game ");
}
