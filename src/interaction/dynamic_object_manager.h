#pragma once
// The player's hand on the house's physical fittings: keep the use key down while looking at
// a door, drawer, lever, valve or movable and the look input moves it instead of the view.
// Doors and levers are swung by their hinge motors, drawers and movables slide along one
// local axis between their limits, valves turn while the HUD's valve bar fills. Locked and
// jammed doors and drawers answer with a hint. Lives on the look object, beside the
// interaction ray and the drag component.
//
// With the player's "hold and drag" off (the touch screen's default) one press does it
// instead: a door or lever swings to its other limit, a drawer or cart slides to its other
// end, and a second press while it moves sends it back. A valve still turns while Use is
// held, without the look.
#include "src/interaction/dynamic_object.h"

#include "src/config/parse_primitives.h"
#include "src/game/dravik_game_manager.h"
#include "src/input/input_manager.h"
#include "src/player/delay_effect.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/physics/hinge_joint.h"

#include <optional>
#include <string>

class DynamicObjectManager : public dusk::Component {
    DUSK_COMPONENT(DynamicObjectManager)
public:
    // ---- partners (from the script registry when the component starts)
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<Dravik_GameManager> gameManager;

    // ---- set in the level
    float RayLength = 2.5f;
    int CullLayers = -1;  // layer bits the ray can hit
    std::string InteractLayer = "Interact";
    std::string DynamicObjectTag;
    float moveDoorSpeed = 1.0f, moveLeverSpeed = 1.0f;
    float moveDrawerSpeed = 1.0f;
    // One press: how fast a door or lever swings (degrees a second) and a drawer or cart
    // slides (metres a second).
    float pressSwingSpeed = 90.0f;
    float pressSlideSpeed = 0.8f;
    // Read from the "Use" binding; a level without a key lookup sets it here.
    dusk::KeyCode UseKey = dusk::KeyCode::None;

    // ---- run-time state
    // The player's "HoldAndDrag"; without a stored choice, on unless the game is played by
    // touch.
    bool holdAndDrag = true;
    // What one press set going, and where it goes (hinge degrees or metres on its axis).
    dusk::Ref<DynamicObject> pressMoving;
    float pressFrom = 0.0f, pressTo = 0.0f;
    float pressSeconds = 0.0f;
    dusk::Ref<DynamicObject> dynamic;
    bool isSet = false;
    bool isHeld = false;
    bool firstGrab = false;
    bool isDynamic = false;
    bool isDoor = false, isLever = false, isValve = false;
    bool otherHeld = false;
    dusk::Ref<dusk::GameObject> objectRaycast;
    dusk::Ref<dusk::HingeJoint> joint;
    dusk::JointMotor motor;
    float mouse_x = 0.0f, mouse_y = 0.0f, mouselever_y = 0.0f;
    float mouseY = 0.0f;
    dusk::Ref<DelayEffect> delay;
    Kelvane::Parser::ParsePrimitives parser;

    void start() override;
    void update() override;

    void SetKeys();
    void grabObject();
    void grabDoor();
    void grabDrawer();
    void grabLever();
    void grabValve();
    void ValvePass();
    void Release();

private:
    void takePartners();
    void refreshKeys();
    void readDragHold();
    void holdStep();
    void lockLook();
    void readAxes();
    void castRay();
    void coastHinge();
    void stopHinge();
    // True when the held object is locked or jammed: the hint (if any) is shown and nothing moves.
    bool lockedAgainstGrab(const char* jammedText, const char* lockedText);
    void driveHinge(float velocity, float force);
    void readHoldSetting();
    void pressFitting();
    void pressStep();
    void stopPress();
    // Where a pressed fitting stands: its hinge angle, or its place on its axis.
    float pressPosition(const DynamicObject& fitting) const;

    std::optional<bool> storedHoldAndDrag_;
    float pressLast_ = 0.0f;

    // The look was frozen by this component and is not given back yet.
    bool lookFrozen_ = false;
    // The examine component on this object has something up in front of the camera.
    bool examining_ = false;
};
