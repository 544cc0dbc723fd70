/*
 * Turns look and move input into the object's rotation and position once per update, from a yaw
 * and pitch that start() takes from the transform.
 */
#include "app/window/walk_camera.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

#include <algorithm>

namespace dusk::window {

void WalkCamera::reflect(Reflector<WalkCamera>& r) {
    r.field("speed", &WalkCamera::speed);
    r.field("sensitivity", &WalkCamera::sensitivity);
    r.field("yaw", &WalkCamera::yaw);
    r.field("pitch", &WalkCamera::pitch);
}

void WalkCamera::start() {
    glm::vec3 e = transform().eulerAngles();
    yaw = e.y;
    // Angles above 180 become negative, 350 turning into -10; otherwise the clamp in update()
    // would snap a slight upward tilt to 85.
    pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void WalkCamera::update() {
    Input& in = engine().input();
    if (in.getKeyDown(KeyCode::Escape)) {
        in.setCursorLockState(CursorLockMode::None);
        in.setCursorVisible(true);
    } else if (in.getKeyDown(KeyCode::Mouse0)) {
        in.setCursorLockState(CursorLockMode::Locked);
        in.setCursorVisible(false);
    }
    // Holding Mouse1 looks around without locking the cursor.
    const bool looking = in.cursorLockState() == CursorLockMode::Locked || in.getKey(KeyCode::Mouse1);
    if (looking) {
        yaw += in.getAxis("Mouse X") * sensitivity;
        pitch = std::clamp(pitch - in.getAxis("Mouse Y") * sensitivity, -85.0f, 85.0f);
    }
    // Overwrites the whole rotation each update, so turns made elsewhere are lost unless yaw and
    // pitch change too.
    transform().setEulerAngles({pitch, yaw, 0.0f});
    const float dt = engine().time().deltaTime();
    // Yaw alone steers the walk, so looking up or down neither lifts nor slows it.
    glm::quat flat = eulerToQuat({0.0f, yaw, 0.0f});
    glm::vec3 move = flat * glm::vec3(in.getAxis("Horizontal"), 0.0f, in.getAxis("Vertical"));
    if (in.getKey(KeyCode::Space)) move.y += 1.0f;
    if (in.getKey(KeyCode::LeftControl)) move.y -= 1.0f;
    float run = in.getKey(KeyCode::LeftShift) ? 2.0f : 1.0f;
    transform().setPosition(transform().position() + move * speed * run * dt);
}

}  // namespace dusk::window
