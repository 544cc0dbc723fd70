#pragma once
// The player's health: lowered by falls and attacks, raised by healing items, shown as a
// number on the HUD that pulses toward red when low, with a full-screen pain picture after
// each hit. At 0.9 or below the player dies: the level restarts and an interstitial is
// asked for.
#include "engine/audio/audio_clip.h"
#include "engine/core/core.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

#include <string>

class Dravik_GameManager;

class HealthManager : public dusk::Component {
    DUSK_COMPONENT(HealthManager)
public:
    // The player's script registry; its "GameManager" is the HUD owner.
    dusk::Ref<dusk::Component> scriptManager;
    dusk::Ref<Dravik_GameManager> gameManager;
    float Health = 100.0f;
    float maximumHealth = 200.0f;
    dusk::Ref<dusk::Text> HealthText;
    dusk::AssetRef<dusk::Texture> PainTexture;
    dusk::AssetRef<dusk::AudioClip> AudioDamage;
    // Written on the 0..255 scale of the level editor; text colours saturate, so it shows
    // as white.
    dusk::Color HealtColor{255.0f, 255.0f, 255.0f, 1.0f};
    dusk::Color LowHealtColor{0.9f, 0.0f, 0.0f, 1.0f};
    dusk::Color CurColor{0.0f, 0.0f, 0.0f, 1.0f};
    float FadeDamage = 0.0f;
    bool isMaximum = false;

    void start() override;
    void update() override;
    void onGUI() override;

    void ApplyDamage(float damage);
    // Refused with a warning while health is at its maximum; callers read isMaximum after.
    void ApplyHeal(float heal);
    // cos((game time + offset) × rate) × amp.
    float Seno(float rate, float amp, float offset) const;
    void InterstitialClosed(const std::string& advertiser);

private:
    void Die();
    // The restart is asked for once; the level that replaces this one brings a new player.
    bool dying_ = false;
};
