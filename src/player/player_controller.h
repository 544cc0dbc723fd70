#pragma once
// The first-person player's movement on the root object, beside the character capsule,
// the health and the footsteps: walking, running, a crouch toggle, jumping, sliding off
// steep ground, ladders, gravity, and damage plus a camera kick after hard landings.
// Runs once per frame; the game manager switches it through `controllable`.
#include "src/config/parse_primitives.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/core/key_code_reflect.h"
#include "engine/physics/character_controller.h"

#include <glm/glm.hpp>

#include <string>

class InputManager;
class ScriptManager;

class PlayerController : public dusk::Component {
    DUSK_COMPONENT(PlayerController)
public:
    // ---- tunables
    int crouchSpeed = 4;
    int walkSpeed = 6;
    int runSpeed = 10;
    float jumpSpeed = 8.0f;
    float climbSpeed = 3.0f;
    float climbRate = 0.5f;
    float startWalkSpeed = 2.0f;
    float stopWalkSpeed = 2.2f;
    int transitionSpeed = 3;
    float baseGravity = 24.0f;
    float gravity = 24.0f;
    float fallDamageMultiplier = 5.0f;
    float normalFDTreshold = 8.0f;
    bool airControl = false;
    float normalHeight = 0.9f;
    float crouchHeight = 0.2f;
    float slideSpeed = 8.0f;
    float antiBumpFactor = 0.75f;
    float antiBunnyHopFactor = 1.0f;
    float adjustAnimSpeed = 7.0f;
    float climbDownThreshold = -0.4f;
    glm::vec3 climbDirection{0.0f, 1.0f, 0.0f};
    std::string runAnimation = "CameraRun";
    std::string idleAnimation = "IdleAnimation";

    // ---- set in the level
    dusk::Ref<dusk::CharacterController> controller;
    dusk::Ref<ScriptManager> scriptManager;
    dusk::Ref<dusk::Animation> walkRunAnim;
    dusk::Ref<dusk::Animation> cameraAnimations;
    dusk::Ref<dusk::GameObject> playerWeapGO;
    dusk::Ref<dusk::GameObject> cameraGO;
    dusk::Ref<dusk::GameObject> fallEffect;
    dusk::Ref<dusk::GameObject> fallEffectWeap;
    dusk::Ref<dusk::AudioSource> aSource;

    // ---- found at creation
    dusk::Ref<InputManager> inputManager;
    dusk::Ref<dusk::Component> switcher;   // the held-item switcher ("Ladder")
    dusk::Ref<dusk::Component> hm;         // "HealthManager" ("ApplyDamage")
    dusk::Ref<dusk::Component> footsteps;  // "Footsteps" ("JumpLand", "PlayLadderSound")
    Kelvane::Parser::ParsePrimitives parser;

    // ---- run-time state
    int state = 0;  // 0 standing, 1 crouching
    bool onLadder = false;
    bool useLadder = true;
    glm::vec3 moveDirection{0.0f};
    bool run = false;
    bool canRun = true;
    bool grounded = false;
    bool controllable = true;
    float speed = 0.0f;
    float velMagnitude = 0.0f;
    float distanceToObstacle = 0.0f;
    bool sliding = false;
    bool falling = false;
    float highestPoint = 0.0f;
    glm::vec3 currentPosition{0.0f};
    glm::vec3 lastPosition{0.0f};
    float fallDistance = 0.0f;
    float fallingDamageThreshold = 0.0f;
    float slideLimit = 45.0f;
    float rayDistance = 0.0f;
    int jumpTimer = 0;
    float playTime = 0.0f;
    glm::vec3 lateralMove{0.0f};
    glm::vec3 ladderMovement{0.0f};
    float inputX = 0.0f;
    float inputY = 0.0f;
    bool mfw = false, mbw = false, ml = false, mr = false;
    // The direction keys and the crouch key start as the keys the touch layer names, so they
    // act before (and without) a config file; once the bindings are read they follow them.
    dusk::KeyCode ForwardKey = dusk::KeyCode::W, BackwardKey = dusk::KeyCode::S;
    dusk::KeyCode LeftKey = dusk::KeyCode::A, RightKey = dusk::KeyCode::D;
    dusk::KeyCode JumpKey = dusk::KeyCode::None, RunKey = dusk::KeyCode::None, CrouchKey = dusk::KeyCode::LeftControl;
    dusk::KeyCode ZoomKey = dusk::KeyCode::Mouse1;
    bool isSet = false;

    // ---- operations
    void SetKeys();
    void GetKeyAxis(const std::string& direction, const std::string& dir, int axis);
    void CheckDistance();
    void LadderUpdate();
    void PlayLadderSound();
    void ApplyFallingDamage(float fallDistance);
    dusk::Routine FallCamera(glm::vec3 d, glm::vec3 dw, float ta);

    // ---- engine callbacks
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override { lastPosition = currentPosition; }
    void onTriggerEnter(dusk::Collider& other) override;
    void onTriggerExit(dusk::Collider& other) override;
    void onControllerColliderHit(const dusk::ControllerColliderHit& hit) override;

private:
    dusk::CharacterController& capsule() const;
    void ReadKeysByProtocol();
    void EaseKeyAxes();
    void LadderFrame();
    void GroundedFrame(float h, float v, float e);
    void Land();
    void WalkAndJump(float h, float v, float e);
    void AirborneFrame(float h, float v);
    void Animate();
    void ToggleCrouch();
    void ShapePosture();
    void SoftLandingKick();
    bool held(dusk::KeyCode k) const;
    float WalkAxis(float axis, dusk::KeyCode plus, dusk::KeyCode minus) const;

    glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};  // of the last ground ray that hit
};
