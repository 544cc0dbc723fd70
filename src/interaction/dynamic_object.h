#pragma once
// Every movable fitting of the house: hinged doors, drawers, levers, valves and movables
// pushed along one axis. It owns the lock state and the key check on use, the animated
// open and close, the swing sounds of physical doors, the lever's end stop, the valve's
// completion and the movable's trigger point. The player's grab (manipulation) moves the
// physical ones and reads and writes the run-time fields below.
#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_group.h"
#include "engine/core/assets.h"
#include "engine/core/core.h"
#include "engine/core/level_event.h"
#include "engine/physics/collision_exit.h"
#include "engine/physics/hinge_joint.h"

#include <string>
#include <vector>

class Inventory;

class DynamicObject : public dusk::Component, public dusk::CollisionExitReceiver {
    DUSK_COMPONENT(DynamicObject)
public:
    enum class dynamic { Door, Drawer, Lever, Valve, MovableInteract };
    enum class type { Normal, Locked, Jammed };
    enum class i_type { Mouse, Animation };

    // ---- set in the level
    dynamic dynamicType = dynamic::Door;
    type useType = type::Normal;
    i_type interactType = i_type::Mouse;
    dusk::Ref<dusk::Animation> m_animationObj;
    std::string useAnim, backUseAnim;
    std::vector<dusk::Ref<dusk::GameObject>> IgnoreColliders;
    dusk::LevelEvent InteractEvent, DisabledEvent;
    std::string CustomLockedText;
    int keyID = -1;  // -1: no key opens it
    dusk::AssetRef<dusk::AudioClip> UnlockSound, LockedTry, Open, CloseMove, Close, LeverUpSound;
    float soundVolume = 1.0f;
    dusk::SoundGroup soundGroup = dusk::SoundGroup::Effects;
    // What a caption line says for each sound (Close's stands for CloseMove too); empty: none.
    std::string OpenCaption, CloseCaption, LockedCaption, UnlockCaption, LeverCaption;
    bool moveX = false;
    float InteractPos = 0.0f;
    float MinMove = 0.0f, MaxMove = 0.0f;
    bool reverseMove = false;
    bool upLock = false;
    float angleStop = 0.0f;
    float valveRotateSpeed = 0.0f;
    float valveRotateTime = 0.0f;
    bool DebugLeverAngle = false, DebugDoorAngle = false;

    // ---- run-time state
    bool isUnlocked = false;
    bool onceUnlock = false;
    bool hasKey = false;
    bool isOpen = false;
    float angle = 0.0f;
    float defaultAngle = 0.0f, minCloseAngle = 0.0f, maxCloseAngle = 0.0f;
    float leverAngle = 0.0f;
    bool hold = false;
    bool isPlayed = false;
    bool isHolding = false;
    bool isInvoked = false;
    float rotateValue = 0.0f;
    bool valveInvoked = false;
    dusk::Ref<Inventory> inv;
    dusk::Ref<dusk::HingeJoint> joint;
    dusk::Ref<dusk::GameObject> obj, old_parent;

    void onEnable() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const dusk::Collision& collision) override;
    void onCollisionExit(const dusk::Collision& collision) override;

    void UseObject();
    bool CheckHasKey() const;
    void UnlockDoor();
    void LoadUnlock();
    void ParseUseType(std::string value);
    void PushDoor(float velocity);
    void DoorCloseEvent();

private:
    void startDoor();
    void setDoorPhysics(bool free);
    void updateDoor();
    void updateLever();
    void updateMovable();
    void keyCheck();
    void animatedUse();
    void play(const dusk::AssetRef<dusk::AudioClip>& clip, float volume, const std::string& caption);
    bool clipPlaying() const;
    dusk::Routine UnlockSequence();
    dusk::Routine LeverSoundSequence();
    dusk::Routine LeverEventSequence();
};

DUSK_ENUM(DynamicObject::dynamic, {"Door", DynamicObject::dynamic::Door}, {"Drawer", DynamicObject::dynamic::Drawer},
          {"Lever", DynamicObject::dynamic::Lever}, {"Valve", DynamicObject::dynamic::Valve},
          {"MovableInteract", DynamicObject::dynamic::MovableInteract})
DUSK_ENUM(DynamicObject::type, {"Normal", DynamicObject::type::Normal}, {"Locked", DynamicObject::type::Locked},
          {"Jammed", DynamicObject::type::Jammed})
DUSK_ENUM(DynamicObject::i_type, {"Mouse", DynamicObject::i_type::Mouse},
          {"Animation", DynamicObject::i_type::Animation})
