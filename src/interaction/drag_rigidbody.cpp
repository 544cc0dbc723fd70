/*
 * Splits a grab into a request toggled by the key, a target chosen by the centre ray, and the hold
 * itself, which update starts, steers or ends. Since aim runs last in update, the keys act on the
 * target found a frame earlier. tryPickObject switches off gravity, collisions with the player,
 * sway, lean and the scripts; letGo gives these back except the lean, which returns at once after
 * a drop and a frame later after a throw. The held flag is copied to the game manager and the
 * interaction component.
 */
#include "src/interaction/drag_rigidbody.h"

#include "src/interaction/camera_sway.h"
#include "src/interaction/object_alive.h"
#include "src/interaction/drag_distance.h"
#include "src/interaction/examine_manager.h"

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

void DragRigidbody::reflect(dusk::Reflector<DragRigidbody>& r) {
    using D = DragRigidbody;
    r.field("CullLayers", &D::CullLayers);
    r.field("GrabLayer", &D::GrabLayer);
    r.field("GrabTag", &D::GrabTag);
    r.field("OnlyGrabTag", &D::OnlyGrabTag);
    r.field("PickupRange", &D::PickupRange);
    r.field("ThrowStrength", &D::ThrowStrength);
    r.field("DragSpeed", &D::DragSpeed);
    r.field("minDistance", &D::minDistance);
    r.field("maxDistance", &D::maxDistance);
    r.field("maxDistanceGrab", &D::maxDistanceGrab);
    r.field("spamWaitTime", &D::spamWaitTime);
    r.field("distance", &D::distance);
    r.field("rotateSpeed", &D::rotateSpeed);
    r.field("rotationDeadzone", &D::rotationDeadzone);
    r.field("objectZoomSpeed", &D::objectZoomSpeed);
    r.field("FreezeRotation", &D::FreezeRotation);
    r.field("enableObjectPull", &D::enableObjectPull);
    r.field("enableObjectRotation", &D::enableObjectRotation);
    r.field("enableObjectZooming", &D::enableObjectZooming);
    r.field("GrabButton", &D::GrabButton);
    r.field("ThrowButton", &D::ThrowButton);
    r.field("rotateObject", &D::rotateObject);
    r.field("objectRaycast", &D::objectRaycast);
    r.field("objectHeld", &D::objectHeld);
    r.field("GrabObject", &D::GrabObject);
    r.field("isObjectHeld", &D::isObjectHeld);
    r.field("tryPickupObject", &D::tryPickupObject);
    r.field("isPressed", &D::isPressed);
    r.field("throwPressed", &D::throwPressed);
    r.field("antiSpam", &D::antiSpam);
    r.field("playerCam", &D::playerCam);
    r.field("interact", &D::interact);
    r.field("pfunc", &D::pfunc);
    r.field("delay", &D::delay);
    r.field("gameManager", &D::gameManager);
    r.field("inputManager", &D::inputManager);
    r.field("isSet", &D::isSet);
    r.method("SetKeys", &D::SetKeys);
    r.method("tryPickObject", &D::tryPickObject);
    r.method("holdObject", &D::holdObject);
    r.method("DropObject", &D::DropObject);
    r.method("ThrowObject", &D::ThrowObject);
    r.method("CheckHold", &D::CheckHold);
}

// ---- partners ------------------------------------------------------------------------------

void DragRigidbody::takePartners() {
    scripts_ = getComponent<ScriptManager>();
    if (scripts_) {
        // Each partner is filled only while empty, so one set in the level wins over the script
        // registry, and the registry wins over the GAMEMANAGER object.
        if (!gameManager) gameManager = scripts_->GameManager;
        if (!inputManager) inputManager = scripts_->inputManager;
    }
    // Without the registry, the level's one game manager and the key lookup beside it.
    if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) {
        if (!gameManager) gameManager = gm->getComponent<Dravik_GameManager>();
        if (!inputManager) inputManager = gm->getComponent<InputManager>();
    }
    if (!interact) interact = getComponent<InteractManager>();
    if (!pfunc) pfunc = getComponent<PlayerFunctions>();
    if (!delay) delay = CameraSway(gameObject());
    if (!playerCam) playerCam = engine().findWithTag("MainCamera");
}

void DragRigidbody::awake() { takePartners(); }

void DragRigidbody::start() {
    isObjectHeld = false;
    tryPickupObject = false;
    isPressed = false;
    objectHeld = nullptr;
}

void DragRigidbody::onDisable() {
    // Sequences stop with the object; a lock left set would refuse every grab from then on,
    // and an object left without gravity would float where it was let go.
    if (antiSpamRoutine_) stopCoroutine(antiSpamRoutine_);
    antiSpamRoutine_ = 0;
    antiSpam = false;
    if (isObjectHeld) DropObject();
}

void DragRigidbody::SetKeys() {
    if (!inputManager) return;  // a level without a key lookup keeps the keys it was given
    GrabButton = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Pickup"));
    ThrowButton = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Throw"));
    rotateObject = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Fire"));
    isSet = true;
}

void DragRigidbody::refreshKeys() {
    if (!inputManager) return;
    inputManager->FollowRefresh(isSet, [this] { SetKeys(); });
}

// ---- each frame ----------------------------------------------------------------------------

void DragRigidbody::update() {
    // Comes before the pause check, so the shared flags stay current while the game is paused.
    publishHeld();
    refreshKeys();
    if (gameManager && gameManager->isPaused) return;

    readGrabKey();
    // GrabObject is the wish and isObjectHeld the fact: a wish alone tries a pickup each frame,
    // both together carry, and a hold without a wish is dropped.
    if (GrabObject) {
        if (isObjectHeld) {
            holdObject();
        } else {
            tryPickObject();
            // Set even when the pickup failed. From here on aim keeps the target when the ray
            // strays off it.
            tryPickupObject = true;
        }
    } else if (isObjectHeld) {
        DropObject();
    }

    auto& input = engine().input();
    if (input.getKeyDown(ThrowButton) && isObjectHeld) {
        throwPressed = true;
        isObjectHeld = false;
        ThrowObject();
    } else if (throwPressed) {
        // The lean comes back a frame after the throw, once the throw key's frame is over.
        dusk::Debug::Log("Throw");
        setLean(true);
        throwPressed = false;
    }

    // Degrees for turnAndZoom, which aim calls below, so they must be worked out first. With the
    // default speed of 10 and deadzone of 0.1, an axis of 0.05 gives 0, while 0.5 gives a yaw of
    // -5 or a pitch of 5.
    const float x = input.getAxis("Mouse X"), y = input.getAxis("Mouse Y");
    yaw_ = std::abs(x) > rotationDeadzone ? -(x * rotateSpeed) : 0.0f;
    pitch_ = std::abs(y) > rotationDeadzone ? y * rotateSpeed : 0.0f;

    aim();
}

// The examination shares the grab key; a look object without it never examines anything.
bool DragRigidbody::examining() const {
    const auto* examine = getComponent<ExamineManager>();
    // Its pause after a put-back covers the frame of the press that put the object back,
    // whichever of the two components reads the key first.
    return examine && (examine->isObjectHeld || examine->isExaminig || examine->antiSpam);
}

void DragRigidbody::readGrabKey() {
    // With no live target, or within spamWaitTime of a pickup (0.5 seconds by default), the key is
    // ignored, for dropping as well as for grabbing.
    if (!objectAlive(objectRaycast) || antiSpam) return;
    if (engine().input().getKeyDown(GrabButton)) {
        // Still set means that no frame without a press has been read since the last one; this
        // press then only clears the mark and toggles nothing.
        if (isPressed) {
            isPressed = false;
        } else if (!examining() || GrabObject) {
            // The press that puts an examined object back takes nothing up behind it.
            isPressed = true;
            GrabObject = !GrabObject;
            // A request withdrawn before anything was taken up no longer holds on to its target.
            if (!GrabObject && !isObjectHeld) tryPickupObject = false;
        }
    } else {
        isPressed = false;
    }
}

// Falls back in steps: without a camera object it uses this component's own transform, and without
// a Camera component the position and forward direction of the camera object.
dusk::Ray DragRigidbody::centreRay() const {
    if (!playerCam) return dusk::Ray(transform().position(), transform().forward());
    if (auto* camera = playerCam->getComponent<dusk::Camera>()) return camera->viewportPointToRay({0.5f, 0.5f, 0.0f});
    return dusk::Ray(playerCam->transform().position(), playerCam->transform().forward());
}

void DragRigidbody::aim() {
    const dusk::Ray ray = centreRay();
    // The default CullLayers of -1 turns into a mask with all 32 bits set, so the ray can hit
    // every layer.
    auto hit = engine().system<dusk::PhysicsWorld>().raycast(ray.origin, ray.direction, PickupRange,
                                                             dusk::LayerMask(static_cast<std::uint32_t>(CullLayers)));
    dusk::GameObject* hitObject = hit ? hit->gameObject : nullptr;
    if (!hitObject) {
        // During a request or a hold the target must outlive a miss, because readGrabKey refuses
        // the dropping press when there is no target.
        if (!tryPickupObject) {
            objectRaycast = nullptr;
            if (gameManager) gameManager->canGrab = false;
        }
        // Looking at nothing: the carried object is neither turned nor zoomed this frame.
        return;
    }
    if (hitObject->layer() == dusk::Layers::nameToLayer(GrabLayer)) {
        if (hitObject->compareTag(GrabTag) || hitObject->compareTag(OnlyGrabTag)) {
            // While something is carried the ray can land on another grabbable object and change
            // the target; the carried one is kept apart in objectHeld.
            objectRaycast = hitObject;
            if (gameManager) gameManager->canGrab = true;
        }
    } else if (!tryPickupObject) {
        objectRaycast = nullptr;
        if (gameManager) gameManager->canGrab = false;
    }
    if (isObjectHeld) turnAndZoom();
}

void DragRigidbody::turnAndZoom() {
    auto* body = objectHeld ? objectHeld->getComponent<dusk::Rigidbody>() : nullptr;
    if (body && enableObjectRotation && engine().input().getKey(rotateObject)) {
        // Physical spin would work against the rotation set below. The flag stays on when turning
        // stops and is cleared in letGo.
        body->freezeRotation = true;
        rotating_ = true;
        if (gameManager) gameManager->LockStates(true, false, false, false, 0);
        const dusk::Transform& cam = playerCam ? playerCam->transform() : transform();
        dusk::Transform& t = objectHeld->transform();
        // Turns about the camera's axes, so a sideways look movement turns the object sideways on
        // screen whatever its pose. The right-hand factor acts first, so yaw comes before pitch,
        // and both stand in front of the old rotation to act in world space. Normalizing keeps
        // rounding errors of many small turns from adding up.
        const glm::quat turn = glm::angleAxis(glm::radians(pitch_), cam.right()) * glm::angleAxis(glm::radians(yaw_), cam.up());
        t.setRotation(glm::normalize(turn * t.rotation()));
    } else {
        // Giving the look back every frame would undo a menu's lock on it; it is given back
        // once, when turning stops (or the object goes).
        releaseLook();
    }
    // The old distance is clamped and the scroll step added after it: from 2.0, a scroll of 0.1 at
    // the default speed of 3 gives 2.3. minDistance must not exceed maxDistance, which std::clamp
    // requires.
    if (enableObjectZooming)
        distance = std::clamp(distance, minDistance, maxDistance) +
                   engine().input().getAxis("Mouse ScrollWheel") * objectZoomSpeed;
}

void DragRigidbody::releaseLook() {
    // Does nothing unless turning had locked the look, so letGo can call it without undoing a lock
    // that a menu holds.
    if (!rotating_) return;
    rotating_ = false;
    if (gameManager) gameManager->LockStates(false, false, false, false, 0);
}

// ---- taking up, carrying, letting go -------------------------------------------------------

void DragRigidbody::tryPickObject() {
    if (!objectAlive(objectRaycast)) return;
    auto* body = objectRaycast->getComponent<dusk::Rigidbody>();
    // Nothing to steer: asked again next frame while the request stands.
    if (!body) return;
    objectHeld = objectRaycast;
    // A pause still running is stopped first, or its end would lift the new one too early.
    if (antiSpamRoutine_) stopCoroutine(antiSpamRoutine_);
    antiSpamRoutine_ = startCoroutine(AntiSpam());

    // With pulling switched off, distance keeps the value it last had.
    if (enableObjectPull) {
        if (auto* fixed = objectHeld->getComponent<DragDistance>()) {
            distance = fixed->dragDistance;
        } else {
            const glm::vec3 eye = playerCam ? playerCam->transform().position() : transform().position();
            const float d = glm::distance(eye, objectHeld->transform().position());
            // A near object stays at its distance and a farther one is drawn in. With the default
            // limits of 1.5 and 3.0, one at 1.8 m stays at 1.8, while one at 2.6 m is beyond 3.0 -
            // 1.0 and comes to 1.75.
            distance = d <= maxDistance - 1.0f ? d : minDistance + 0.25f;
        }
    }
    body->useGravity = false;
    if (FreezeRotation) body->freezeRotation = true;

    setSway(false);
    if (gameManager) {
        gameManager->isOverlapping = true;
        gameManager->ShowGrabSprites();
        gameManager->HideSprites(Dravik_GameManager::Examine);
    }
    if (interact) interact->CrosshairVisible(false);
    setLean(false);
    setScriptsEnabled(false);
    // Gathers the colliders of objectHeld, so it must come after that is set.
    ignorePlayer(true);
    isObjectHeld = true;
    // Published at once, so a component that updates later in this frame already sees the hold.
    publishHeld();
}

void DragRigidbody::holdObject() {
    if (!objectAlive(objectHeld)) {
        // The carried object was destroyed under the player's hands.
        DropObject();
        return;
    }
    auto* body = objectHeld->getComponent<dusk::Rigidbody>();
    if (!body) {
        DropObject();
        return;
    }
    // Measured from the camera itself: the centre ray starts on the near plane.
    const glm::vec3 eye = playerCam ? playerCam->transform().position() : transform().position();
    const glm::vec3 carryPoint = eye + centreRay().direction * distance;
    const glm::vec3 position = objectHeld->transform().position();
    // Speed grows with the gap: 0.2 m off at the default DragSpeed of 10 gives 2 m/s, and the
    // object slows as it nears the point. Steering by velocity instead of setting the position
    // leaves collisions in force.
    body->setVelocity((carryPoint - position) * DragSpeed);
    // An object that is blocked or falls behind gets out of reach; beyond maxDistanceGrab from the
    // eye (4 m by default) it is dropped.
    if (glm::distance(position, eye) > maxDistanceGrab) DropObject();
}

// Shared by dropping and throwing. A null body, left by a destroyed object or a missing Rigidbody,
// skips only gravity and rotation; the player's side is restored all the same. The held flags and
// the lean are left to the caller.
void DragRigidbody::letGo(dusk::Rigidbody* body) {
    if (gameManager) {
        gameManager->isOverlapping = false;
        gameManager->HideSprites(Dravik_GameManager::Grab);
    }
    if (interact) interact->CrosshairVisible(true);
    if (body) {
        body->useGravity = true;
        body->freezeRotation = false;
    }
    ignorePlayer(false);
    setScriptsEnabled(true);
    setSway(true);
    releaseLook();
}

void DragRigidbody::DropObject() {
    letGo(objectAlive(objectHeld) ? objectHeld->getComponent<dusk::Rigidbody>() : nullptr);
    setLean(true);
    objectHeld = nullptr;
    // The wish is cleared along with the hold; left set, it would make update try a new pickup on
    // the next frame.
    GrabObject = false;
    isObjectHeld = false;
    tryPickupObject = false;
    isPressed = false;
    objectRaycast = nullptr;
    publishHeld();
}

void DragRigidbody::ThrowObject() {
    auto* body = objectAlive(objectHeld) ? objectHeld->getComponent<dusk::Rigidbody>() : nullptr;
    letGo(body);
    if (body) {
        const glm::vec3 forward = playerCam ? playerCam->transform().forward() : transform().forward();
        // Pushes after letGo, when gravity and free rotation are back. The default strength of 50
        // gives a force of 500 along the view.
        body->addForce(forward * ThrowStrength * 10.0f);
    }
    objectRaycast = nullptr;
    objectHeld = nullptr;
    tryPickupObject = false;
    isPressed = false;
    GrabObject = false;
    isObjectHeld = false;
    // The lean comes back next frame, however the throw was asked for.
    throwPressed = true;
    publishHeld();
}

dusk::Routine DragRigidbody::AntiSpam() {
    antiSpam = true;
    co_await dusk::WaitForSeconds(spamWaitTime);
    antiSpam = false;
    // Zero marks that no pause is running, so the next pickup and onDisable have nothing to stop.
    antiSpamRoutine_ = 0;
}

// ---- the player's parts --------------------------------------------------------------------

void DragRigidbody::ignorePlayer(bool ignore) {
    auto& physics = engine().system<dusk::PhysicsWorld>();
    if (ignore) {
        heldColliders_.clear();
        // The colliders are remembered because release has to restore the same pairs, and the
        // object itself may be gone by then. The player's collider is taken from the root above
        // the camera.
        for (dusk::Collider* c : objectHeld->getComponentsInChildren<dusk::Collider>(true)) heldColliders_.emplace_back(c);
        dusk::GameObject& root = playerCam ? playerCam->root() : gameObject().root();
        playerCollider_ = root.getComponent<dusk::Collider>();
    }
    if (playerCollider_)
        for (auto& c : heldColliders_)
            if (c) physics.ignoreCollision(*c, *playerCollider_, ignore);
    if (!ignore) {
        heldColliders_.clear();
        playerCollider_ = nullptr;
    }
}

void DragRigidbody::publishHeld() {
    if (gameManager) gameManager->isHeld = isObjectHeld;
    if (interact) interact->isHeld = isObjectHeld;
}

void DragRigidbody::setScriptsEnabled(bool on) {
    if (scripts_) scripts_->SetScriptEnabledGlobal = on;
}

void DragRigidbody::setLean(bool on) {
    if (pfunc) pfunc->setEnabled(on);
}

void DragRigidbody::setSway(bool on) {
    if (delay) delay->isEnabled = on;
}
