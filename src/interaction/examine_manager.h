#pragma once
// Taking an object up to look at it: the grab key lifts what the crosshair rests on (tagged
// "Examine" or "Paper" on the interactive layer, with an ExamineItem) and floats it in front
// of the camera; the rotate key with the look turns it; the examine key shows its name, or
// opens and closes the reading panel of a note. The grab key again puts it back exactly where
// it lay. While an object is examined the player's look, walk and interaction are locked, the
// lean and sway are off and the crosshair is hidden. Nothing is taken up while the drag
// component carries something.
#include "src/interaction/examine_item.h"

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
#include "engine/render/camera.h"
#include "engine/ui/text.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <utility>
#include <vector>

class ExamineManager : public dusk::Component {
    DUSK_COMPONENT(ExamineManager)
public:
    // ---- set in the level
    int CullLayers = -1;  // layer bits the examine ray can hit
    std::string InteractLayer = "Interact";
    std::string TagExamine = "Examine";
    std::string TagExaminePaper = "Paper";
    float PickupRange = 3.0f;
    float rotationDeadzone = 0.1f;
    float rotateSpeed = 10.0f;  // degrees per unit of look axis per frame
    float spamWaitTime = 0.5f;
    int ExamineMainCamMask = -1, ExamineArmsCamMask = -1;
    // Taken from the cameras at creation and given back on release.
    int DefaultMainCamMask = -1, DefaultArmsCamMask = -1;
    // Read from the bindings "Pickup", "Fire" and "Examine" once the key lookup is filled.
    dusk::KeyCode grabKey = dusk::KeyCode::None;
    dusk::KeyCode rotateKey = dusk::KeyCode::None;
    dusk::KeyCode examineKey = dusk::KeyCode::None;

    // ---- state
    dusk::Ref<dusk::GameObject> objectRaycast;  // examinable object under the crosshair
    dusk::Ref<dusk::GameObject> objectHeld;
    dusk::Ref<ExamineItem> examinedItem;
    bool isExaminig = false;  // asked for; the grab key toggles it
    bool isObjectHeld = false;
    bool tryExamine = false;  // keeps the target while the ray strays off it
    bool isPressed = false, isPressedRead = false, antiSpam = false;
    bool isPaper = false, rotSet = false, isReaded = false;
    bool otherHeld = false;  // the drag component carries something
    glm::vec3 objectPosition{0.0f};
    glm::quat objectRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float distance = 0.0f;
    std::string examineName;
    dusk::Ray playerAim;

    // ---- partners, taken at creation
    dusk::Ref<dusk::GameObject> paperUI;
    dusk::Ref<dusk::Text> paperText;
    dusk::Ref<dusk::Camera> playerCam, ArmsCam;
    dusk::Ref<InteractManager> interact;
    dusk::Ref<PlayerFunctions> pfunc;
    dusk::Ref<DelayEffect> delay;
    dusk::Ref<Dravik_GameManager> gameManager;
    dusk::Ref<InputManager> inputManager;
    bool isSet = false;

    void awake() override;
    void update() override;
    void onDisable() override;

    void SetKeys();
    void firstGrab();
    void holdObject();
    void dropObject();

private:
    void takePartners();
    void takeCameras();
    void readGrabKey();
    void aim();
    // The rotate key turns the held object; the examine key shows its name or the note.
    void handleHeld(float yaw, float pitch);
    void readPaper();
    // Puts the object and its drawn direct children on the "Examine" layer, remembering the
    // layers they had so the put-back gives each its own again.
    void moveToExamineLayer();
    void restoreLayers();
    void setCameraMasks(bool examining);
    void ignorePlayer(bool ignore);
    void setFloatingIcon(bool visible);
    void setScriptsEnabled(bool on);
    glm::vec3 eye() const;
    dusk::Routine AntiSpam();
    void restartAntiSpam();

    Kelvane::Parser::ParsePrimitives parser;
    dusk::Ref<ScriptManager> scripts_;
    dusk::Ref<dusk::Collider> playerCollider_;
    dusk::RoutineId antiSpamRoutine_ = 0;
    std::vector<std::pair<dusk::Ref<dusk::GameObject>, int>> layers_;
    bool wasTrigger_ = false;
    bool carriedBefore_ = false;  // the drag carried something at the last frame's look
};
