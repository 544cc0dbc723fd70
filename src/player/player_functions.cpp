/*
 * Each frame this rolls and shifts the main camera for a held lean key and eases its field of view
 * for the zoom key. start() fills in the camera, its view setting and the key lookup; update()
 * then refreshes the lean bindings, tries both sides and zooms. TryLean() decides whether a side
 * is allowed, and Lean() moves the camera one step towards the pose it is given.
 */
#include "src/player/player_functions.h"

#include "src/input/input_manager.h"
#include "src/player/field_of_view_setting.h"
#include "src/player/input_lookup.h"

#include "engine/physics/physics_world.h"

#include <algorithm>

void PlayerFunctions::reflect(dusk::Reflector<PlayerFunctions>& r) {
    using P = PlayerFunctions;
    r.field("LeanMask", &P::LeanMask);
    r.field("LeanAngle", &P::LeanAngle);
    r.field("LeanPos", &P::LeanPos);
    r.field("LeanMaxRay", &P::LeanMaxRay);
    r.field("LeanSpeed", &P::LeanSpeed);
    r.field("LeanBackSpeed", &P::LeanBackSpeed);
    r.field("WeaponCamera", &P::WeaponCamera);
    r.field("ZoomSpeed", &P::ZoomSpeed);
    r.field("NormalFOV", &P::NormalFOV);
    r.field("ZoomFOV", &P::ZoomFOV);
    r.field("ZoomKey", &P::ZoomKey);
    r.field("LeanRight", &P::LeanRight);
    r.field("LeanLeft", &P::LeanLeft);
    r.field("MainCamera", &P::MainCamera);
    r.field("inputManager", &P::inputManager);
    r.field("isSet", &P::isSet);
    r.method("TryLean", &P::TryLean);
    r.method("Lean", &P::Lean);
}

void PlayerFunctions::start() {
    if (!MainCamera) MainCamera = dusk::Camera::main(engine());
    // Must follow the camera fallback above, because the view setting is looked up from that
    // camera.
    viewSetting_ = FieldOfViewSetting::Of(MainCamera.get());
    if (!inputManager) inputManager = findInputLookup(*this);
}

void PlayerFunctions::update() {
    if (inputManager) {
        inputManager->FollowRefresh(isSet, [this] {
            LeanLeft = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("LeanLeft"));
            LeanRight = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("LeanRight"));
            // Set last, so it turns true here only after both bindings have been parsed.
            isSet = true;
        });
    }
    TryLean(1);
    TryLean(2);
    Zoom();
}

void PlayerFunctions::TryLean(int dir) {
    if (!MainCamera) return;
    dusk::Transform& cam = MainCamera->transform();
    const glm::vec3 side = dir == 1 ? cam.right() : -cam.right();
    auto hit = engine().system<dusk::PhysicsWorld>().raycast(cam.position(), side, LeanMaxRay,
                                                               dusk::LayerMask(static_cast<std::uint32_t>(LeanMask)));
    const dusk::KeyCode key = dir == 1 ? LeanRight : LeanLeft;
    // A blocked side or a released key still calls Lean(), with 0, since that call is what eases
    // the camera back upright.
    Lean(!hit && engine().input().getKey(key) ? dir : 0);
}

void PlayerFunctions::Lean(int Direction) {
    if (!MainCamera) return;
    dusk::Transform& cam = MainCamera->transform();
    const float dt = engine().time().deltaTime();
    glm::quat r = cam.localRotation();
    float targetX = 0.0f;
    if (Direction == 1) {
        // Right is a negative roll about Z. The slerp works on the whole local rotation, so pitch
        // or yaw on this transform is eased out as well.
        r = glm::slerp(r, dusk::eulerToQuat({0.0f, 0.0f, -LeanAngle}), std::clamp(LeanSpeed * dt, 0.0f, 1.0f));
        targetX = LeanPos;
    } else if (Direction == 2) {
        r = glm::slerp(r, dusk::eulerToQuat({0.0f, 0.0f, LeanAngle}), std::clamp(LeanSpeed * dt, 0.0f, 1.0f));
        targetX = -LeanPos;
    } else {
        r = glm::slerp(r, glm::quat(1, 0, 0, 0), std::clamp(LeanBackSpeed * dt, 0.0f, 1.0f));
    }
    cam.setLocalRotation(r);
    const glm::vec3 p = cam.localPosition();
    // The slide uses LeanSpeed in both directions; LeanBackSpeed affects just the roll. Local y
    // and z are drawn to zero too, so a standing camera offset belongs on a parent.
    cam.setLocalPosition(glm::mix(p, glm::vec3(targetX, 0.0f, 0.0f), std::clamp(LeanSpeed * dt, 0.0f, 1.0f)));
}

void PlayerFunctions::Zoom() {
    if (!MainCamera) return;
    const float target = (engine().input().getKey(ZoomKey) ? ZoomFOV : NormalFOV) * FieldOfViewSetting::ScaleOf(viewSetting_.get());
    // With ZoomSpeed 5 and a 0.02 s frame t is 0.1, so a view of 60 heading for 40 goes to 58
    // first. The clamp keeps a long frame from overshooting.
    const float t = std::clamp(ZoomSpeed * engine().time().deltaTime(), 0.0f, 1.0f);
    MainCamera->fieldOfView = glm::mix(MainCamera->fieldOfView, target, t);
    if (WeaponCamera) WeaponCamera->fieldOfView = glm::mix(MainCamera->fieldOfView, target, t);
}
