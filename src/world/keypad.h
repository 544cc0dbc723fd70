#pragma once
// A code lock: a panel with a small display, a red and a green light and one button per
// key. Buttons feed their key to InsertCode; the right code followed by confirm opens the
// keypad for good and fires OnAccessGranted, a wrong one fires OnAccessDenied and clears
// the entry. What it opens is wired in the level through those events.
#include "src/world/text_mesh.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/level_event.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

#include <string>

class Keypad : public dusk::Component {
    DUSK_COMPONENT(Keypad)
public:
    // Button numbers beyond the digits.
    static constexpr int kDelete = 10;
    static constexpr int kConfirm = 11;

    // ---- set in the level
    int AccessCode = 0;
    dusk::Ref<TextMesh> AccessCodeText;
    dusk::Ref<dusk::MeshRenderer> LedRed, LedGreen;
    dusk::AssetRef<dusk::Material> LedRedOn, LedGreenOn, LedOff;
    dusk::AssetRef<dusk::AudioClip> enterCode, accessGranted, accessDenied;
    std::string enterCodeCaption, accessGrantedCaption, accessDeniedCaption;  // caption lines; empty: none
    dusk::LevelEvent OnAccessGranted, OnAccessDenied;

    // ---- run-time state
    dusk::Ref<dusk::MeshRenderer> textRenderer;
    std::string numberInsert;
    bool confirmCode = false;
    bool enableInsert = true;
    bool m_accessGranted = false;

    void start() override;
    void update() override;

    void InsertCode(int number);
    void SetAccessGranted();

private:
    std::string code() const { return std::to_string(AccessCode); }
    void setDisplayColor(const dusk::Color& c);
    void setDisplayText(const std::string& text);
    void setLights(const dusk::AssetRef<dusk::Material>& red, const dusk::AssetRef<dusk::Material>& green);
    void playAtListener(const dusk::AssetRef<dusk::AudioClip>& clip, const std::string& caption);
    void grant();
    void deny();
    dusk::Routine GrantedSequence();
    dusk::Routine DeniedSequence();
};
