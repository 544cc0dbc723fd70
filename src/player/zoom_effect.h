#pragma once
// A stand-alone zoom: the key bound to "Zoom" narrows the main camera's field of view.
#include "src/config/parse_primitives.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/render/camera.h"

class FieldOfViewSetting;
class InputManager;

class ZoomEffect : public dusk::Component {
    DUSK_COMPONENT(ZoomEffect)
public:
    float ZoomSpeed = 5.0f;
    float NormalFOV = 60.0f;
    float ZoomFOV = 40.0f;
    dusk::KeyCode ZoomKey = dusk::KeyCode::None;
    dusk::Ref<dusk::Camera> MainCamera;
    dusk::Ref<InputManager> inputManager;
    Kelvane::Parser::ParsePrimitives parser;

    void start() override;
    void update() override;

private:
    // The player's chosen view, which both angles follow.
    dusk::Ref<FieldOfViewSetting> viewSetting_;
};
