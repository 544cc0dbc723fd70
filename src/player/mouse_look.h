#pragma once
// The look: turns the player's body left and right and this object up and down from the
// look axes, at a speed that follows the camera's field of view (zooming in slows it).
// Nothing turns while the cursor is free (a menu has it).
#include "src/config/parse_primitives.h"

#include "engine/core/core.h"

#include <glm/gtc/quaternion.hpp>

class Dravik_GameManager;

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };
DUSK_ENUM(RotationAxes, {"MouseXAndY", RotationAxes::MouseXAndY}, {"MouseX", RotationAxes::MouseX},
          {"MouseY", RotationAxes::MouseY})

class MouseLook : public dusk::Component {
    DUSK_COMPONENT(MouseLook)
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    bool isLocalCamera = false;
    float sensitivityX = 15.0f, sensitivityY = 15.0f;
    float minimumX = -60.0f, maximumX = 60.0f;
    float minimumY = -60.0f, maximumY = 60.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    float rotationX = 0.0f, rotationY = 0.0f;
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<dusk::GameObject> player;
    dusk::Ref<dusk::GameObject> cmra;
    Kelvane::Parser::ParsePrimitives parser;

    static float ClampAngle(float angle, float min, float max);
    // ClampAngle by name: named calls reach members only.
    float clampAngle(float angle, float min, float max) const { return ClampAngle(angle, min, max); }
    void SetRotation(float r) { rotationX = r; }

    void start() override;
    void update() override;

private:
    void ApplySensitivity();
};
