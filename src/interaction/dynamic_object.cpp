/*
 * Runs doors, drawers, levers, valves and movable objects, with dynamicType choosing the branch in
 * start and update. Animated objects react to UseObject, which plays their clips; mouse-moved
 * doors and levers are watched each frame, and their angle sets off sounds and events. isUnlocked
 * gates the animated use and frees a mouse door's body. It is set in start and later by a spent
 * key, UnlockDoor or LoadUnlock. Door angles are compared with the yaw recorded in onEnable, so a
 * door has to be closed when it is enabled.
 */
#include "src/interaction/dynamic_object.h"

#include "src/inventory/inventory.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Numbers in log lines the way the level designer reads them: "59", "59.5".
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Yaw in 0..360, as the swing sounds compare it.
float yawOf(const dusk::Transform& t) {
    // fmod keeps the sign, hence the step below: 370 becomes 10, while -30 stays -30 and is then
    // lifted to 330.
    float y = std::fmod(t.eulerAngles().y, 360.0f);
    return y < 0.0f ? y + 360.0f : y;
}

}  // namespace

void DynamicObject::onEnable() {
    defaultAngle = yawOf(transform());
    minCloseAngle = defaultAngle - 10.0f;
    maxCloseAngle = defaultAngle + 10.0f;
}

void DynamicObject::start() {
    if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) inv = gm->getComponent<Inventory>();
    switch (dynamicType) {
    // A lever has no lock: UseObject's unlocked test passes whatever useType says.
    case dynamic::Lever: isUnlocked = true; break;
    case dynamic::Drawer:
        // The player's root joins the list so that the pass after the switch lets drawer and
        // player move through each other. That pass must therefore come after this case.
        if (dusk::GameObject* camera = engine().findWithTag("MainCamera")) IgnoreColliders.emplace_back(&camera->root());
        isUnlocked = useType == type::Normal;
        break;
    case dynamic::Door: startDoor(); break;
    default: break;
    }
    auto* own = gameObject().getComponent<dusk::Collider>();
    for (auto& other : IgnoreColliders) {
        auto* theirs = other ? other->getComponent<dusk::Collider>() : nullptr;
        if (own && theirs) engine().system<dusk::PhysicsWorld>().ignoreCollision(*own, *theirs);
    }
}

void DynamicObject::startDoor() {
    if (interactType == i_type::Mouse) {
        joint = gameObject().getComponent<dusk::HingeJoint>();
        if (!joint) {
            dusk::GameObject* parent = gameObject().parent();
            dusk::Debug::LogError((parent ? parent->name() : gameObject().name()) + " requires Hinge Joint Component!");
        }
    }
    isUnlocked = useType == type::Normal;
    // A locked mouse door is frozen here; updateDoor frees it once isUnlocked turns true.
    if (joint) setDoorPhysics(isUnlocked);
}

// Free means that the body may turn and the hinge limits bound its swing; locked means a frozen
// rotation, with the limits off.
void DynamicObject::setDoorPhysics(bool free) {
    if (auto* body = gameObject().getComponent<dusk::Rigidbody>()) body->freezeRotation = !free;
    if (joint) joint->useLimits = free;
}

// An unset clip is skipped without an error, and its caption with it.
void DynamicObject::play(const dusk::AssetRef<dusk::AudioClip>& clip, float volume, const std::string& caption) {
    if (clip) dusk::playClipAtPoint(clip, transform().position(), volume, {soundGroup, caption, std::nullopt});
}

bool DynamicObject::clipPlaying() const { return m_animationObj && m_animationObj->isPlaying(); }

// ---- each frame -------------------------------------------------------------------------

void DynamicObject::update() {
    switch (dynamicType) {
    case dynamic::Door: updateDoor(); break;
    case dynamic::Lever: updateLever(); break;
    case dynamic::Valve:
        // valveInvoked keeps the event from firing again on each frame in which the valve stays at
        // 1 or above.
        if (rotateValue >= 1.0f && !valveInvoked) {
            valveInvoked = true;
            InteractEvent.invoke();
        }
        break;
    case dynamic::MovableInteract: updateMovable(); break;
    case dynamic::Drawer: break;
    }
}

void DynamicObject::updateDoor() {
    angle = yawOf(transform());
    const bool mouse = interactType == i_type::Mouse;
    if (DebugDoorAngle && mouse)
        dusk::Debug::LogShown("Angle: " + number(angle) + " , Door Close: " + number(defaultAngle - 0.5f));
    if (isUnlocked) {
        // Repeated each frame, so an unlock that only set the flag brings useType into line as
        // well.
        useType = type::Normal;
        if (!mouse) return;
        setDoorPhysics(true);
    }
    if (!mouse || angle <= 1.0f) return;
    // A door opens as its yaw falls below the closed yaw.
    if (angle <= defaultAngle - 2.0f && !isOpen) {
        play(Open, 1.0f, OpenCaption);
        isOpen = true;
    }
    // With a closed yaw of 90, the opening sound comes at 88 or below and the closing sound from
    // 89.5 to just under 100. The gap between the two, together with isOpen, keeps a door that
    // trembles near its frame from sounding over and over.
    if (angle > minCloseAngle && angle < maxCloseAngle && angle >= defaultAngle - 0.5f && isOpen) {
        play(Close, 1.0f, CloseCaption);
        isOpen = false;
    }
}

void DynamicObject::updateLever() {
    const glm::vec3 e = transform().localEulerAngles();
    // For a lever reverseMove picks the axis, local x instead of y; in updateMovable it picks the
    // direction.
    leverAngle = reverseMove ? e.x : e.y;
    const bool mouse = interactType == i_type::Mouse;
    if (DebugLeverAngle && mouse)
        dusk::Debug::LogShown("Stop: " + number(std::nearbyint(leverAngle)) + " Min: " + number(angleStop - 1.0f) +
                         " Max: " + number(angleStop + 2.0f));
    if (!mouse) return;
    // hold is still the result of the last angle test below. At its stop the lever is pinned,
    // unless it is being held and upLock is off; with upLock it is pinned even in the hand.
    if (auto* body = gameObject().getComponent<dusk::Rigidbody>()) {
        // Held at its stop it stays put; otherwise it falls back under gravity.
        body->isKinematic = hold && (upLock || !isHolding);
        body->useGravity = !hold;
    }
    // While the angle is being logged for setting up, events, sound and hold stay as they are.
    if (DebugLeverAngle) return;
    // An angleStop of 60 accepts 60 up to just under 62. One of the two events goes out on every
    // frame, so their handlers must bear repeated calls; isPlayed limits the sound to once per
    // arrival.
    if (leverAngle >= angleStop && leverAngle < angleStop + 2.0f) {
        InteractEvent.invoke();
        if (!isPlayed && LeverUpSound) {
            play(LeverUpSound, 1.0f, LeverCaption);
            isPlayed = true;
        }
        hold = true;
    } else {
        DisabledEvent.invoke();
        isPlayed = false;
        hold = false;
    }
}

void DynamicObject::updateMovable() {
    if (isInvoked) return;
    const glm::vec3 p = transform().localPosition();
    const float along = moveX ? p.x : p.z;
    // With an InteractPos of 0.5 the event fires at 0.5 or more, or with reverseMove at 0.5 or
    // less. The position is relative to the parent, and isInvoked makes this a single event.
    if (reverseMove ? along <= InteractPos : along >= InteractPos) {
        isInvoked = true;
        InteractEvent.invoke();
    }
}

// ---- use --------------------------------------------------------------------------------

void DynamicObject::UseObject() {
    dusk::Debug::Log("UseObject");
    // onceUnlock is set as soon as the key is accepted, but isUnlocked only after the unlock
    // sound. In between, another use must not ask for the key again.
    if ((dynamicType == dynamic::Door || dynamicType == dynamic::Drawer) && !onceUnlock && !isUnlocked) keyCheck();
    const bool animatedKind =
        dynamicType == dynamic::Door || dynamicType == dynamic::Drawer || dynamicType == dynamic::Lever;
    if (interactType == i_type::Animation && isUnlocked && animatedKind) animatedUse();
}

void DynamicObject::keyCheck() {
    // Without an inventory CheckHasKey returns false, so the refusal sound still plays before the
    // error is logged.
    if (LockedTry && !isUnlocked && !CheckHasKey()) play(LockedTry, soundVolume, LockedCaption);
    if (!inv) {
        dusk::Debug::LogError("Inventory script is not set!");
        return;
    }
    // A keyID of -1 stands for no key, so such an object is not unlocked from here. An accepted
    // key is used up.
    if (keyID != -1 && inv->CheckItemIDInventory(keyID)) {
        hasKey = true;
        play(UnlockSound, soundVolume, UnlockCaption);
        startCoroutine(UnlockSequence());
        inv->RemoveItem(keyID);
        onceUnlock = true;
    }
}

void DynamicObject::animatedUse() {
    const bool lever = dynamicType == dynamic::Lever;
    // isOpen flips when a clip starts, not when it ends, so this test is what keeps a second press
    // from starting the opposite clip halfway.
    if (!clipPlaying()) {
        if (hold) return;
        if (isOpen) {
            if (m_animationObj) m_animationObj->play(backUseAnim);
            play(CloseMove, soundVolume, CloseCaption);
            isOpen = false;
        } else {
            if (m_animationObj) m_animationObj->play(useAnim);
            play(Open, soundVolume, OpenCaption);
            isOpen = true;
        }
        if (lever) startCoroutine(LeverSoundSequence());
    }
    if (hold || !lever) return;
    startCoroutine(LeverEventSequence());
    // The event started above still arrives; from the next use on, hold stops both clip and event.
    if (upLock) hold = true;
}

dusk::Routine DynamicObject::UnlockSequence() {
    // The lock opens when the sound has ended, or after one second without a clip, so the use that
    // spends the key does not open the door itself.
    co_await dusk::WaitForSeconds(UnlockSound ? UnlockSound->length() : 1.0f);
    useType = type::Normal;
    isUnlocked = true;
}

dusk::Routine DynamicObject::LeverSoundSequence() {
    // Without an animation object clipPlaying is false, and there is nothing to wait for.
    co_await dusk::WaitUntil([this] { return !clipPlaying(); });
    play(LeverUpSound, soundVolume, LeverCaption);
}

dusk::Routine DynamicObject::LeverEventSequence() {
    co_await dusk::WaitUntil([this] { return !clipPlaying(); });
    // isInvoked remembers the lever's side, so pulls alternate: starting from false, the first
    // sends InteractEvent, the second DisabledEvent, the third InteractEvent again.
    if (isInvoked) {
        isInvoked = false;
        DisabledEvent.invoke();
    } else {
        isInvoked = true;
        InteractEvent.invoke();
    }
}

// ---- entry points for events and saved state ---------------------------------------------

bool DynamicObject::CheckHasKey() const { return inv && inv->CheckItemIDInventory(keyID); }

// Unlocks at once, without waiting for the sound as the key path does, and needs no key or
// inventory.
void DynamicObject::UnlockDoor() {
    if (isUnlocked) return;
    play(UnlockSound, soundVolume, UnlockCaption);
    useType = type::Normal;
    isUnlocked = true;
    dusk::Debug::Log("UnlockDoor");
}

// Unlocks without a sound. A mouse door's body is freed by the next updateDoor.
void DynamicObject::LoadUnlock() {
    if (!isUnlocked) {
        useType = type::Normal;
        isUnlocked = true;
    }
    dusk::Debug::Log("LoadUnlock");
}

// An unknown word leaves useType as it was. isUnlocked is not touched, so a door that is already
// unlocked gets Normal back in its next update.
void DynamicObject::ParseUseType(std::string value) {
    if (value == "Normal") useType = type::Normal;
    else if (value == "Locked") useType = type::Locked;
    else if (value == "Jammed") useType = type::Jammed;
}

// The motor is left running at this velocity. Without a joint, which startDoor looks up for mouse
// doors, the call does nothing.
void DynamicObject::PushDoor(float velocity) {
    if (!joint) return;
    joint->useMotor = true;
    joint->motor.targetVelocity = velocity;
}

// animatedUse plays CloseMove as the closing begins; within this class an animated door sounds
// Close only through this call.
void DynamicObject::DoorCloseEvent() { play(Close, soundVolume, CloseCaption); }

// ---- drawer contents --------------------------------------------------------------------

void DynamicObject::onCollisionEnter(const dusk::Collision& collision) {
    if (dynamicType != dynamic::Drawer || !collision.rigidbody || !collision.gameObject) return;
    // Contents with a Rigidbody become children of the drawer and so travel with it. The old
    // parent is noted before the change, because onCollisionExit hands the object back to it.
    obj = collision.gameObject;
    old_parent = collision.gameObject->parent();
    collision.gameObject->setParent(&gameObject());
}

void DynamicObject::onCollisionExit(const dusk::Collision& collision) {
    if (dynamicType != dynamic::Drawer || !collision.rigidbody || !obj) return;
    obj->setParent(old_parent.get());
    obj = nullptr;
}

// Settings and running state are both registered. A value given to isUnlocked before start does
// not last for doors, drawers and levers, since start sets it anew.
void DynamicObject::reflect(dusk::Reflector<DynamicObject>& r) {
    r.field("dynamicType", &DynamicObject::dynamicType);
    r.field("useType", &DynamicObject::useType);
    r.field("interactType", &DynamicObject::interactType);
    r.field("m_animationObj", &DynamicObject::m_animationObj);
    r.field("useAnim", &DynamicObject::useAnim);
    r.field("backUseAnim", &DynamicObject::backUseAnim);
    r.field("IgnoreColliders", &DynamicObject::IgnoreColliders);
    r.field("InteractEvent", &DynamicObject::InteractEvent);
    r.field("DisabledEvent", &DynamicObject::DisabledEvent);
    r.field("CustomLockedText", &DynamicObject::CustomLockedText);
    r.field("keyID", &DynamicObject::keyID);
    r.field("UnlockSound", &DynamicObject::UnlockSound);
    r.field("LockedTry", &DynamicObject::LockedTry);
    r.field("Open", &DynamicObject::Open);
    r.field("CloseMove", &DynamicObject::CloseMove);
    r.field("Close", &DynamicObject::Close);
    r.field("soundGroup", &DynamicObject::soundGroup);
    r.field("OpenCaption", &DynamicObject::OpenCaption);
    r.field("CloseCaption", &DynamicObject::CloseCaption);
    r.field("LockedCaption", &DynamicObject::LockedCaption);
    r.field("UnlockCaption", &DynamicObject::UnlockCaption);
    r.field("LeverCaption", &DynamicObject::LeverCaption);
    r.field("LeverUpSound", &DynamicObject::LeverUpSound);
    r.field("soundVolume", &DynamicObject::soundVolume);
    r.field("moveX", &DynamicObject::moveX);
    r.field("InteractPos", &DynamicObject::InteractPos);
    r.field("MinMove", &DynamicObject::MinMove);
    r.field("MaxMove", &DynamicObject::MaxMove);
    r.field("reverseMove", &DynamicObject::reverseMove);
    r.field("upLock", &DynamicObject::upLock);
    r.field("angleStop", &DynamicObject::angleStop);
    r.field("valveRotateSpeed", &DynamicObject::valveRotateSpeed);
    r.field("valveRotateTime", &DynamicObject::valveRotateTime);
    r.field("DebugLeverAngle", &DynamicObject::DebugLeverAngle);
    r.field("DebugDoorAngle", &DynamicObject::DebugDoorAngle);
    r.field("isUnlocked", &DynamicObject::isUnlocked);
    r.field("onceUnlock", &DynamicObject::onceUnlock);
    r.field("hasKey", &DynamicObject::hasKey);
    r.field("isOpen", &DynamicObject::isOpen);
    r.field("angle", &DynamicObject::angle);
    r.field("defaultAngle", &DynamicObject::defaultAngle);
    r.field("minCloseAngle", &DynamicObject::minCloseAngle);
    r.field("maxCloseAngle", &DynamicObject::maxCloseAngle);
    r.field("leverAngle", &DynamicObject::leverAngle);
    r.field("hold", &DynamicObject::hold);
    r.field("isPlayed", &DynamicObject::isPlayed);
    r.field("isHolding", &DynamicObject::isHolding);
    r.field("isInvoked", &DynamicObject::isInvoked);
    r.field("rotateValue", &DynamicObject::rotateValue);
    r.field("valveInvoked", &DynamicObject::valveInvoked);
    r.field("inv", &DynamicObject::inv);
    r.field("joint", &DynamicObject::joint);
    r.field("obj", &DynamicObject::obj);
    r.field("old_parent", &DynamicObject::old_parent);
    r.method("UseObject", &DynamicObject::UseObject);
    r.method("CheckHasKey", &DynamicObject::CheckHasKey);
    r.method("UnlockDoor", &DynamicObject::UnlockDoor);
    r.method("LoadUnlock", &DynamicObject::LoadUnlock);
    r.method("ParseUseType", &DynamicObject::ParseUseType);
    r.method("PushDoor", &DynamicObject::PushDoor);
    r.method("DoorCloseEvent", &DynamicObject::DoorCloseEvent);
}
