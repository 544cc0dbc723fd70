#pragma once
// Carrying loose physics objects: the grab key takes up what the crosshair rests on (tagged
// "Grab" or "OnlyGrab" on the interactive layer), its velocity is steered towards a point in
// front of the camera, the rotate key turns it, the scroll axis pulls it nearer or pushes it
// away, the grab key again drops it and the throw key throws it. While something is carried
// the lean and the sway are off, the crosshair is hidden, the grab prompts are shown, and the
// interaction ray, examining and grabbing fittings stand back (they read `isObjectHeld`).
#include "src/config/parse_primitives.h"
#include "src/game/dravik_game_manager.h"
#include "src/game/script_manager.h"
#include "src/input/input_manager.h"
#include "src/interaction/interact_manager.h"
#include "src/player/delay_effect.h"
#include "src/player/player_functions.h"

#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/core/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

#include <string>
#include <vector>

class DragRigidbody : public dusk::Component {
    DUSK_COMPONENT(DragRigidbody)
public:
    // ---- set in the level
    int CullLayers = -1;  // layer bits the drag ray can hit
    std::string GrabLayer = "Interact";
    std::string GrabTag = "Grab";
    std::string OnlyGrabTag = "OnlyGrab";
    float PickupRange = 3.0f;
    float ThrowStrength = 50.0f;
    float DragSpeed = 10.0f;
    float minDistance = 1.5f;
    float maxDistance = 3.0f;
    float maxDistanceGrab = 4.0f;
    float spamWaitTime = 0.5f;
    float distance = 0.0f;
    float rotateSpeed = 10.0f;  // degrees per unit of look axis per frame
    float rotationDeadzone = 0.1f;
    float objectZoomSpeed = 3.0f;
    bool FreezeRotation = true;
    bool enableObjectPull = true;
    bool enableObjectRotation = true;
    bool enableObjectZooming = true;
    // Read from the bindings "Pickup", "Throw" and "Fire" once the key lookup is filled.
    dusk::KeyCode GrabButton = dusk::KeyCode::None;
    dusk::KeyCode ThrowButton = dusk::KeyCode::None;
    dusk::KeyCode rotateObject = dusk::KeyCode::None;

    // ---- state
    dusk::Ref<dusk::GameObject> objectRaycast;  // draggable object under the crosshair
    dusk::Ref<dusk::GameObject> objectHeld;     // the carried object
    bool GrabObject = false;                    // carrying asked for (the grab key toggles it)
    bool isObjectHeld = false;
    bool tryPickupObject = false;  // keeps the target while the ray strays off it
    bool isPressed = false;
    bool throwPressed = false;
    bool antiSpam = false;

    // ---- partners, taken at creation
    dusk::Ref<dusk::GameObject> playerCam;
    dusk::Ref<InteractManager> interact;
    dusk::Ref<PlayerFunctions> pfunc;
    dusk::Ref<DelayEffect> delay;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<InputManager> inputManager;
    bool isSet = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    void SetKeys();
    void tryPickObject();
    void holdObject();
    void DropObject();
    void ThrowObject();
    bool CheckHold() const { return isObjectHeld; }

private:
    void takePartners();
    void refreshKeys();
    void readGrabKey();
    // The examine component beside this one has an object up, or is taking one up.
    bool examining() const;
    void aim();
    void turnAndZoom();
    // The centre ray of the player's camera.
    dusk::Ray centreRay() const;
    // Gravity, rotation, collisions with the player, the HUD and the player's parts as they
    // are when nothing is carried.
    void letGo(dusk::Rigidbody* body);
    void ignorePlayer(bool ignore);
    void publishHeld();
    void setScriptsEnabled(bool on);
    void setLean(bool on);
    void setSway(bool on);
    void releaseLook();
    dusk::Routine AntiSpam();

    Kelvane::Parser::ParsePrimitives parser;
    dusk::Ref<ScriptManager> scripts_;
    std::vector<dusk::Ref<dusk::Collider>> heldColliders_;
    dusk::Ref<dusk::Collider> playerCollider_;
    dusk::RoutineId antiSpamRoutine_ = 0;
    bool rotating_ = false;
    float yaw_ = 0.0f, pitch_ = 0.0f;
};
