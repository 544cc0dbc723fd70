/*
 * Sums the look axes into rotationX and rotationY, clamps them and rebuilds the rotation from
 * originalRotation each frame, so rounding errors do not pile up in the transform. start() takes
 * that base rotation and the configured sensitivity; update() reads the sensitivity again while
 * the game manager reports a refresh, before using it.
 */
#include "src/player/mouse_look.h"

#include "src/game/dravik_game_manager.h"

#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"

#include <algorithm>

void MouseLook::reflect(dusk::Reflector<MouseLook>& r) {
    using M = MouseLook;
    r.field("axes", &M::axes);
    r.field("isLocalCamera", &M::isLocalCamera);
    r.field("sensitivityX", &M::sensitivityX);
    r.field("sensitivityY", &M::sensitivityY);
    r.field("minimumX", &M::minimumX);
    r.field("maximumX", &M::maximumX);
    r.field("minimumY", &M::minimumY);
    r.field("maximumY", &M::maximumY);
    r.field("offsetX", &M::offsetX);
    r.field("offsetY", &M::offsetY);
    r.field("rotationX", &M::rotationX);
    r.field("rotationY", &M::rotationY);
    r.field("originalRotation", &M::originalRotation);
    r.field("gameManager", &M::gameManager);
    r.field("player", &M::player);
    r.field("cmra", &M::cmra);
    r.method("SetRotation", &M::SetRotation);
    r.method("ClampAngle", &M::clampAngle);
}

// Takes off one full turn at most, then clamps: with limits of -360 and 360, 365 becomes 5, the
// same direction, so the yaw can go round freely. min must not exceed max, as std::clamp requires.
float MouseLook::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void MouseLook::start() {
    if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) gameManager = gm->getComponent<Dravik_GameManager>();
    player = &gameObject().root();
    // Here the object carries the camera itself and takes the cursor; otherwise the tagged camera
    // is looked up for its field of view.
    if (isLocalCamera) {
        cmra = &gameObject();
        engine().input().setCursorVisible(false);
        engine().input().setCursorLockState(dusk::CursorLockMode::Locked);
    } else {
        cmra = engine().findWithTag("MainCamera");
    }
    // Keeps physics from turning the body against the look.
    if (auto* body = getComponent<dusk::Rigidbody>()) body->freezeRotation = true;
    originalRotation = transform().localRotation();
    ApplySensitivity();
}

// A configured sensitivity of 0 changes nothing, and an axis switched off (0) stays off.
void MouseLook::ApplySensitivity() {
    if (!gameManager || !gameManager->ContainsSection("Game")) return;
    const float s = parser.ParseType<float>(gameManager->Deserialize("Game", "Sensitivity"));
    if (s == 0.0f) return;
    if (sensitivityX != 0.0f) sensitivityX = s;
    if (sensitivityY != 0.0f) sensitivityY = s;
}

void MouseLook::update() {
    if (gameManager && gameManager->GetRefreshStatus()) ApplySensitivity();
    auto& in = engine().input();
    if (in.cursorLockState() != dusk::CursorLockMode::Locked) return;

    const dusk::Camera* cam = cmra ? cmra->getComponent<dusk::Camera>() : nullptr;
    const float fov = cam ? cam->fieldOfView : 60.0f;
    const float mx = in.getAxis("Mouse X"), my = in.getAxis("Mouse Y");
    auto yaw = [&] { return glm::angleAxis(glm::radians(rotationX), glm::vec3(0, 1, 0)); };
    // The axis is negative x, so a positive rotationY tilts +z toward +y, which is up.
    auto pitch = [&] { return glm::angleAxis(glm::radians(rotationY), glm::vec3(-1, 0, 0)); };
    switch (axes) {
        case RotationAxes::MouseXAndY:
            // With an input of 0.1, sensitivity 15 and a view of 60 degrees this adds 3 degrees,
            // and at 30 degrees 1.5. The single-axis modes divide by 60 and so turn half as far.
            rotationX += (mx * sensitivityX / 30.0f) * fov + offsetX;
            rotationY += (my * sensitivityY / 30.0f) * fov + offsetY;
            rotationX = ClampAngle(rotationX, minimumX, maximumX);
            rotationY = ClampAngle(rotationY, minimumY, maximumY);
            // The yaw goes to the root and the pitch to this object, so looking up on a child
            // object does not tilt the body.
            if (player) player->transform().setLocalRotation(originalRotation * yaw());
            transform().setLocalRotation(originalRotation * pitch());
            break;
        case RotationAxes::MouseX:
            rotationX += (mx * sensitivityX / 60.0f) * fov + offsetX;
            rotationX = ClampAngle(rotationX, minimumX, maximumX);
            transform().setLocalRotation(originalRotation * yaw());
            break;
        case RotationAxes::MouseY:
            rotationY += (my * sensitivityY / 60.0f) * fov + offsetY;
            rotationY = ClampAngle(rotationY, minimumY, maximumY);
            transform().setLocalRotation(originalRotation * pitch());
            break;
    }
    // Offsets count for one frame. While the cursor is free update() returns earlier, so a pending
    // offset waits until it is locked again.
    offsetX = offsetY = 0.0f;
}
