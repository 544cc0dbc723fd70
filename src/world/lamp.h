#pragma once
// A lamp the player switches directly (a desk lamp, a standing lamp); it ignores the
// house's power. Unless it is Static, its emissive mesh follows its light every frame,
// so a light switched by something else still looks right.
#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/render/light.h"

class Lamp : public dusk::Component {
    DUSK_COMPONENT(Lamp)
public:
    enum class m_lampType { Static, Normal, Flickering };

    m_lampType LampType = m_lampType::Normal;
    dusk::Ref<dusk::Light> switchLight;
    dusk::Ref<dusk::Animation> animationObject;
    bool LocalEmission = false;  // the glowing mesh is this object, else the light's parent
    bool isOn = false;
    dusk::AssetRef<dusk::AudioClip> SwitchOn, SwitchOff;

    void start() override;
    void update() override;

    void UseObject();
    void SwitchLamp(bool LampState);
    void OnLoad();

private:
    void loopFlicker();
    void play(const dusk::AssetRef<dusk::AudioClip>& clip);
};

DUSK_ENUM(Lamp::m_lampType, {"Static", Lamp::m_lampType::Static}, {"Normal", Lamp::m_lampType::Normal},
          {"Flickering", Lamp::m_lampType::Flickering})
