#pragma once
// A held candle: drawn with its flame lit, it burns down while held (its height is the
// candle body's vertical scale), goes out below a height and is then put away; its key
// blows it out. The height reached stays for the next time it is drawn.
#include "src/config/parse_primitives.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"

#include <string>
#include <vector>

class InputManager;
class ScriptManager;

class CandleItem : public dusk::Component {
    DUSK_COMPONENT(CandleItem)
public:
    // ---- set in the level
    dusk::Ref<ScriptManager> scriptManager;
    dusk::AssetRef<dusk::AudioClip> BlowOut;
    dusk::Ref<dusk::GameObject> Candle;
    dusk::Ref<dusk::GameObject> CandleFlame, CandleLight;
    dusk::Ref<dusk::GameObject> FlamePosition;
    dusk::Ref<dusk::GameObject> CandleGO;
    std::string DrawAnimation, HideAnimation, BlowOutAnimation, IdleAnimation;
    bool candleReduction = false;
    float reductionRate = 0.0f;
    float minScale = 0.0f;
    dusk::KeyCode BlowOutKey = dusk::KeyCode::None;

    // ---- kept by the component
    bool isSelected = false;
    bool IsPressed = false;
    dusk::Ref<InputManager> inputManager;
    Kelvane::Parser::ParsePrimitives parser;

    void start() override;
    void update() override;

    // ---- messages of the item switcher
    void Select();
    void Deselect();
    void LoaderSetItemEnabled();
    // The moment of the blow-out clip at which the flame dies.
    void BlowOut_Event();
    // ---- saved values: one entry, the height
    void SendValues();
    void SetSavedValues(const std::vector<std::string>& values);

private:
    void bringOut(const std::string& clip);
    void lightFlame(bool on);
    void stopBurning();
    dusk::Routine Burn();

    dusk::RoutineId burn_ = 0;
    std::int64_t lastBurnFrame_ = -1;
};
