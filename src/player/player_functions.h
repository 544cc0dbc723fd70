#pragma once
// Lean and zoom on the main camera: a held lean key rolls the camera and slides it
// sideways when the side is clear; the zoom key narrows the field of view.
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/render/camera.h"

#include "src/config/parse_primitives.h"

class FieldOfViewSetting;
class InputManager;

class PlayerFunctions : public dusk::Component {
    DUSK_COMPONENT(PlayerFunctions)
public:
    int LeanMask = -1;  // layer bits the side ray sees
    float LeanAngle = 15.0f;
    float LeanPos = 0.3f;
    float LeanMaxRay = 1.0f;
    float LeanSpeed = 5.0f;
    float LeanBackSpeed = 5.0f;
    dusk::Ref<dusk::Camera> WeaponCamera;
    float ZoomSpeed = 5.0f;
    float NormalFOV = 60.0f;
    float ZoomFOV = 40.0f;
    dusk::KeyCode ZoomKey = dusk::KeyCode::Mouse1;
    dusk::KeyCode LeanRight = dusk::KeyCode::None;
    dusk::KeyCode LeanLeft = dusk::KeyCode::None;
    dusk::Ref<dusk::Camera> MainCamera;
    dusk::Ref<InputManager> inputManager;
    bool isSet = false;
    Kelvane::Parser::ParsePrimitives parser;

    // Directions: 0 upright, 1 right, 2 left.
    void TryLean(int dir);
    void Lean(int Direction);

    void start() override;
    void update() override;

private:
    void Zoom();
    // The player's chosen view on the main camera, which both zoom angles follow.
    dusk::Ref<FieldOfViewSetting> viewSetting_;
};
