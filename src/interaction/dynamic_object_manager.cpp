#include "src/interaction/dynamic_object_manager.h"

#include "src/config/game_settings.h"
#include "src/game/script_manager.h"
#include "src/interaction/camera_sway.h"
#include "src/interaction/drag_rigidbody.h"
#include "src/interaction/examine_manager.h"
#include "src/interaction/object_alive.h"

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/language.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/slider.h"

#include <algorithm>

namespace {

constexpr const char* kDoorJammed = dusk::playerText("门卡住了.");
constexpr const char* kDoorLocked = dusk::playerText("门被锁了，你需要用钥匙打开!");
constexpr const char* kDrawerJammed = dusk::playerText("抽屉卡住了");
constexpr const char* kDrawerLocked = dusk::playerText("这个抽屉是锁着的，你需要一把钥匙才能打开!");
// A pressed door or lever within this of its limit has arrived (degrees); one that has
// stopped turning short of it (a soft limit, something in the way) or has not arrived
// after kPressLongest seconds stops being driven.
constexpr float kSwingArrived = 2.0f;
constexpr float kSwingStalled = 0.02f;  // degrees in a frame
constexpr float kSwingGetsGoing = 0.25f;
constexpr float kPressLongest = 4.0f;
// A hinge without limits swings a quarter turn either way.
constexpr float kFreeSwing = 90.0f;

bool slides(const DynamicObject& d) {
    return d.dynamicType == DynamicObject::dynamic::Drawer || d.dynamicType == DynamicObject::dynamic::MovableInteract;
}

}  // namespace

void DynamicObjectManager::takePartners() {
    if (auto* registry = gameObject().getComponent<ScriptManager>()) {
        if (!inputManager) inputManager = registry->inputManager;
        if (!gameManager) gameManager = registry->GameManager;
    }
    // Without the registry, the level's one game manager and its key lookup.
    dusk::GameObject* gm = engine().find("GAMEMANAGER");
    if (!gameManager && gm) gameManager = gm->getComponent<Dravik_GameManager>();
    if (!inputManager && gm) inputManager = gm->getComponent<InputManager>();
}

void DynamicObjectManager::start() {
    takePartners();
    delay = CameraSway(gameObject());
    storedHoldAndDrag_ = Kelvane::Configuration::ReadGameSwitch(Kelvane::Configuration::GameKeys::HoldAndDrag);
}

// The stored choice is read again when the options' Apply opens the refresh window; the
// default follows the touch screen from frame to frame, since the first touch may come late.
void DynamicObjectManager::readHoldSetting() {
    if (gameManager && gameManager->GetRefreshStatus())
        storedHoldAndDrag_ = Kelvane::Configuration::ReadGameSwitch(Kelvane::Configuration::GameKeys::HoldAndDrag);
    holdAndDrag = storedHoldAndDrag_.value_or(!engine().system<dusk::Screen>().touchScreen());
}

void DynamicObjectManager::SetKeys() {
    // Without a key lookup the level's own UseKey stands.
    if (inputManager) UseKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Use"));
    isSet = true;
}

void DynamicObjectManager::refreshKeys() {
    if (!inputManager) return;
    inputManager->FollowRefresh(isSet, [this] { SetKeys(); });
}

// A look object without the drag or the examination never carries or examines anything.
void DynamicObjectManager::readDragHold() {
    const auto* examine = getComponent<ExamineManager>();
    const auto* drag = getComponent<DragRigidbody>();
    examining_ = examine && examine->isObjectHeld;
    otherHeld = (drag && drag->isObjectHeld) || examining_;
}

void DynamicObjectManager::update() {
    refreshKeys();
    readHoldSetting();
    readDragHold();
    // While the drag component carries something, the hold stays as it was.
    if (objectAlive(objectRaycast) && !otherHeld && isDynamic) {
        bool down = engine().input().getKey(UseKey);
        // One press sets everything but a valve going; the valve turns only while Use is down.
        if (!holdAndDrag && dynamic && dynamic->dynamicType != DynamicObject::dynamic::Valve) {
            if (engine().input().getKeyDown(UseKey)) pressFitting();
            down = false;
        }
        isHeld = down;
    }
    // An object taken up to be examined takes the look axes: a fitting in hand is let go.
    if (examining_) isHeld = false;
    // A held fitting destroyed under the hand lets go; otherwise the look would stay frozen.
    if (isHeld && !objectAlive(objectRaycast)) isHeld = false;
    holdStep();
    lockLook();
    if (objectAlive(objectRaycast)) {
        if (auto* target = objectRaycast->getComponent<DynamicObject>()) target->isHolding = isHeld;
    }
    pressStep();
    readAxes();
    castRay();
    coastHinge();
}

void DynamicObjectManager::holdStep() {
    if (!isHeld) {
        if (firstGrab) Release();
        return;
    }
    if (!firstGrab) grabObject();  // the first held frame only sorts out what is held
    else if (isDoor) grabDoor();
    else if (isLever) isValve ? grabValve() : grabLever();
    else if (isValve) grabValve();
    else grabDrawer();
}

// The pause menu, the examination and the drag lock the look through the game manager as
// well. Giving the look back every frame nothing is held would undo their locks, so it is
// given back only on the frame a hold ends, and not while the game is paused (unpausing
// gives it back anyway).
void DynamicObjectManager::lockLook() {
    if (isHeld) {
        if (gameManager) gameManager->MouseLookState(false);
        if (delay) delay->isEnabled = false;
        lookFrozen_ = true;
    } else if (lookFrozen_) {
        lookFrozen_ = false;
        // An object being examined keeps the look locked until it is put back.
        if (gameManager && !gameManager->isPaused && !examining_) gameManager->MouseLookState(true);
    }
}

void DynamicObjectManager::readAxes() {
    const auto& input = engine().input();
    mouse_x = input.getAxis("Mouse X") * (moveDoorSpeed * 10.0f);
    mouse_y = input.getAxis("Mouse Y");
    mouselever_y = input.getAxis("Mouse Y") * (moveLeverSpeed * 10.0f);
}

void DynamicObjectManager::castRay() {
    dusk::Ray ray(transform().position(), transform().forward());
    if (auto* camera = dusk::Camera::main(engine())) ray = camera->viewportPointToRay({0.5f, 0.5f, 0.0f});
    auto hit = engine().system<dusk::PhysicsWorld>().raycast(ray.origin, ray.direction, RayLength,
                                                            dusk::LayerMask(static_cast<std::uint32_t>(CullLayers)));
    dusk::GameObject* hitObject = hit ? hit->gameObject : nullptr;
    if (hitObject && !isHeld && hitObject->layer() == dusk::Layers::nameToLayer(InteractLayer)) {
        objectRaycast = hitObject;
        auto* fitting = hitObject->getComponent<DynamicObject>();
        isDynamic = fitting && hitObject->tag() == DynamicObjectTag;
        if (isDynamic) dynamic = fitting;
        return;
    }
    // While something is held it stays the target even when the ray leaves it.
    if (objectAlive(objectRaycast) && !isHeld && !firstGrab) {
        isDoor = isLever = isValve = false;
        objectRaycast = nullptr;
    }
}

// Let go of, the door or lever coasts instead of being driven on.
void DynamicObjectManager::coastHinge() {
    if (!objectAlive(objectRaycast) || isHeld) return;
    stopHinge();
}

void DynamicObjectManager::stopHinge() {
    if (!joint || !(isLever || isDoor)) return;
    motor.targetVelocity = 0.0f;
    joint->useMotor = false;
    joint->motor = motor;
}

// ---- the grab steps ---------------------------------------------------------------------

void DynamicObjectManager::grabObject() {
    if (dynamic) {
        switch (dynamic->dynamicType) {
        case DynamicObject::dynamic::Door: isDoor = true; break;
        case DynamicObject::dynamic::Lever: isLever = true; break;
        case DynamicObject::dynamic::Valve:
            isValve = true;
            ValvePass();
            break;
        case DynamicObject::dynamic::Drawer:
        case DynamicObject::dynamic::MovableInteract: break;
        }
    }
    firstGrab = true;
}

bool DynamicObjectManager::lockedAgainstGrab(const char* jammedText, const char* lockedText) {
    if (dynamic->useType == DynamicObject::type::Jammed) {
        if (gameManager) gameManager->ShowHint(jammedText);
        return true;
    }
    if (dynamic->useType != DynamicObject::type::Locked) return false;
    // With the key at hand the use message is already unlocking it: no hint.
    if (dynamic->CheckHasKey() || dynamic->hasKey) return true;
    if (gameManager) gameManager->ShowHint(dynamic->CustomLockedText.empty() ? lockedText : dynamic->CustomLockedText);
    return true;
}

void DynamicObjectManager::driveHinge(float velocity, float force) {
    joint = dynamic->gameObject().getComponent<dusk::HingeJoint>();
    if (!joint) return;
    motor = joint->motor;
    motor.targetVelocity = velocity;
    motor.force = force;
    joint->motor = motor;
    joint->useMotor = true;
}

void DynamicObjectManager::grabDoor() {
    if (!dynamic || lockedAgainstGrab(kDoorJammed, kDoorLocked)) return;
    if (dynamic->interactType != DynamicObject::i_type::Mouse) return;
    driveHinge(mouse_x, moveDoorSpeed * 10.0f);
}

void DynamicObjectManager::grabLever() {
    if (!dynamic || dynamic->interactType != DynamicObject::i_type::Mouse) return;
    driveHinge(mouselever_y, moveLeverSpeed * 10.0f);
}

// Clamping before moving lets the object stand past a limit by one frame's movement at most;
// the next held frame takes it back.
void DynamicObjectManager::grabDrawer() {
    if (!dynamic || lockedAgainstGrab(kDrawerJammed, kDrawerLocked)) return;
    if (dynamic->interactType != DynamicObject::i_type::Mouse) return;
    const float v = dynamic->reverseMove ? -(mouse_y * moveDrawerSpeed) : mouse_y * moveDrawerSpeed;
    mouseY = v;
    dusk::Transform& t = dynamic->transform();
    glm::vec3 p = t.localPosition();
    float& along = dynamic->moveX ? p.x : p.z;
    // std::clamp would be undefined for limits written the wrong way round.
    along = std::min(std::max(along, dynamic->MinMove), dynamic->MaxMove);
    along += v * engine().time().deltaTime();
    t.setLocalPosition(p);
}

void DynamicObjectManager::grabValve() {
    if (!dynamic || dynamic->rotateValue >= 1.0f) return;
    // A fixed turn each frame, so the wheel turns at the pace of the frames, not of time.
    dynamic->transform().rotate({0.0f, 0.0f, -dynamic->valveRotateSpeed});
    if (gameManager && gameManager->ValveSlider) dynamic->rotateValue = gameManager->ValveSlider->value();
}

void DynamicObjectManager::ValvePass() {
    if (dynamic && dynamic->rotateValue < 1.0f && gameManager)
        gameManager->NewValveSlider(dynamic->rotateValue, dynamic->valveRotateTime);
}

void DynamicObjectManager::Release() {
    // A door swung out of the crosshair while held is no longer targeted when it is let
    // go; without this its motor would go on driving it.
    stopHinge();
    if (gameManager) gameManager->DisableValveSlider();
    if (delay) delay->isEnabled = true;
    dynamic = nullptr;
    firstGrab = false;
}

// ---- one press ---------------------------------------------------------------------------

float DynamicObjectManager::pressPosition(const DynamicObject& fitting) const {
    if (slides(fitting)) {
        const glm::vec3 p = fitting.transform().localPosition();
        return fitting.moveX ? p.x : p.z;
    }
    const auto* hinge = fitting.gameObject().getComponent<dusk::HingeJoint>();
    return hinge ? hinge->angle() : 0.0f;
}

void DynamicObjectManager::pressFitting() {
    // Animated fittings answer the use message themselves.
    if (!dynamic || dynamic->interactType != DynamicObject::i_type::Mouse) return;
    const bool door = dynamic->dynamicType == DynamicObject::dynamic::Door;
    if (door && lockedAgainstGrab(kDoorJammed, kDoorLocked)) return;
    if (slides(*dynamic) && lockedAgainstGrab(kDrawerJammed, kDrawerLocked)) return;
    if (pressMoving.get() == dynamic.get()) {
        std::swap(pressFrom, pressTo);
        pressSeconds = 0.0f;
        pressLast_ = pressPosition(*dynamic);
        return;
    }
    stopPress();
    // A hold driven before the choice changed lets go of its hinge first.
    stopHinge();
    joint = nullptr;
    float lo = -kFreeSwing, hi = kFreeSwing;
    if (slides(*dynamic)) {
        lo = std::min(dynamic->MinMove, dynamic->MaxMove);
        hi = std::max(dynamic->MinMove, dynamic->MaxMove);
    } else if (auto* hinge = dynamic->gameObject().getComponent<dusk::HingeJoint>()) {
        if (hinge->limits.min < hinge->limits.max) {
            lo = hinge->limits.min;
            hi = hinge->limits.max;
        }
    } else {
        return;  // a hinged fitting without its hinge cannot be driven
    }
    // To the end it stands farther from.
    const float at = pressPosition(*dynamic);
    pressTo = (at - lo) < (hi - at) ? hi : lo;
    pressFrom = pressTo == hi ? lo : hi;
    pressSeconds = 0.0f;
    pressLast_ = at;
    pressMoving = dynamic.get();
}

void DynamicObjectManager::pressStep() {
    if (!pressMoving) return;
    DynamicObject& fitting = *pressMoving;
    const float dt = engine().time().deltaTime();
    pressSeconds += dt;
    const float at = pressPosition(fitting);
    const float left = pressTo - at;
    const float turned = std::abs(at - pressLast_);
    pressLast_ = at;
    // Worked by the player as if held, so a lever at its stop is not pinned there.
    fitting.isHolding = true;
    if (slides(fitting)) {
        const float step = pressSlideSpeed * dt;
        const float next = std::abs(left) <= step ? pressTo : at + (left > 0.0f ? step : -step);
        dusk::Transform& t = fitting.transform();
        glm::vec3 p = t.localPosition();
        (fitting.moveX ? p.x : p.z) = next;
        t.setLocalPosition(p);
        if (next == pressTo) stopPress();
        return;
    }
    auto* hinge = fitting.gameObject().getComponent<dusk::HingeJoint>();
    const bool stalled = pressSeconds > kSwingGetsGoing && turned < kSwingStalled;
    if (!hinge || std::abs(left) <= kSwingArrived || stalled || pressSeconds > kPressLongest) {
        stopPress();
        return;
    }
    const bool lever = fitting.dynamicType == DynamicObject::dynamic::Lever;
    hinge->motor.targetVelocity = left > 0.0f ? pressSwingSpeed : -pressSwingSpeed;
    hinge->motor.force = (lever ? moveLeverSpeed : moveDoorSpeed) * 10.0f;
    hinge->useMotor = true;
}

void DynamicObjectManager::stopPress() {
    if (!pressMoving) return;
    if (auto* hinge = pressMoving->gameObject().getComponent<dusk::HingeJoint>(); hinge && !slides(*pressMoving)) {
        hinge->motor.targetVelocity = 0.0f;
        hinge->useMotor = false;
    }
    pressMoving->isHolding = false;
    pressMoving = nullptr;
}

void DynamicObjectManager::reflect(dusk::Reflector<DynamicObjectManager>& r) {
    using M = DynamicObjectManager;
    r.field("inputManager", &M::inputManager);
    r.field("gameManager", &M::gameManager);
    r.field("dynamic", &M::dynamic);
    r.field("RayLength", &M::RayLength);
    r.field("CullLayers", &M::CullLayers);
    r.field("InteractLayer", &M::InteractLayer);
    r.field("DynamicObjectTag", &M::DynamicObjectTag);
    r.field("moveDoorSpeed", &M::moveDoorSpeed);
    r.field("moveLeverSpeed", &M::moveLeverSpeed);
    r.field("moveDrawerSpeed", &M::moveDrawerSpeed);
    r.field("pressSwingSpeed", &M::pressSwingSpeed);
    r.field("pressSlideSpeed", &M::pressSlideSpeed);
    r.field("holdAndDrag", &M::holdAndDrag);
    r.field("pressMoving", &M::pressMoving);
    r.field("pressFrom", &M::pressFrom);
    r.field("pressTo", &M::pressTo);
    r.field("pressSeconds", &M::pressSeconds);
    r.field("UseKey", &M::UseKey);
    r.field("isSet", &M::isSet);
    r.field("isHeld", &M::isHeld);
    r.field("firstGrab", &M::firstGrab);
    r.field("isDynamic", &M::isDynamic);
    r.field("isDoor", &M::isDoor);
    r.field("isLever", &M::isLever);
    r.field("isValve", &M::isValve);
    r.field("otherHeld", &M::otherHeld);
    r.field("objectRaycast", &M::objectRaycast);
    r.field("joint", &M::joint);
    r.field("motor", &M::motor);
    r.field("mouse_x", &M::mouse_x);
    r.field("mouse_y", &M::mouse_y);
    r.field("mouselever_y", &M::mouselever_y);
    r.field("mouseY", &M::mouseY);
    r.field("delay", &M::delay);
    r.method("SetKeys", &M::SetKeys);
    r.method("grabObject", &M::grabObject);
    r.method("grabDoor", &M::grabDoor);
    r.method("grabDrawer", &M::grabDrawer);
    r.method("grabLever", &M::grabLever);
    r.method("grabValve", &M::grabValve);
    r.method("ValvePass", &M::ValvePass);
    r.method("Release", &M::Release);
}
