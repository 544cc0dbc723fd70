/*
 * Turns keys and axes into one capsule move a frame. update() takes the ladder, grounded or
 * airborne branch: the ladder moves the capsule itself and ends the frame, while the other two
 * prepare moveDirection, to which gravity is added before the move. The Below flag of that move
 * becomes grounded for the next frame. state (0 standing, 1 crouched), run and falling carry over
 * between frames. Health, footsteps and the item switcher are called by method name, so a missing
 * partner is skipped.
 */
#include "src/player/player_controller.h"

#include "src/game/script_manager.h"
#include "src/input/input_manager.h"
#include "src/player/named_call.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/analytics.h"
#include "engine/platform/scene_manager.h"
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using player_detail::callNamed;

void PlayerController::reflect(dusk::Reflector<PlayerController>& r) {
    using P = PlayerController;
    r.field("crouchSpeed", &P::crouchSpeed);
    r.field("walkSpeed", &P::walkSpeed);
    r.field("runSpeed", &P::runSpeed);
    r.field("jumpSpeed", &P::jumpSpeed);
    r.field("climbSpeed", &P::climbSpeed);
    r.field("climbRate", &P::climbRate);
    r.field("startWalkSpeed", &P::startWalkSpeed);
    r.field("stopWalkSpeed", &P::stopWalkSpeed);
    r.field("transitionSpeed", &P::transitionSpeed);
    r.field("baseGravity", &P::baseGravity);
    r.field("gravity", &P::gravity);
    r.field("fallDamageMultiplier", &P::fallDamageMultiplier);
    r.field("normalFDTreshold", &P::normalFDTreshold);
    r.field("airControl", &P::airControl);
    r.field("normalHeight", &P::normalHeight);
    r.field("crouchHeight", &P::crouchHeight);
    r.field("slideSpeed", &P::slideSpeed);
    r.field("antiBumpFactor", &P::antiBumpFactor);
    r.field("antiBunnyHopFactor", &P::antiBunnyHopFactor);
    r.field("adjustAnimSpeed", &P::adjustAnimSpeed);
    r.field("climbDownThreshold", &P::climbDownThreshold);
    r.field("climbDirection", &P::climbDirection);
    r.field("runAnimation", &P::runAnimation);
    r.field("idleAnimation", &P::idleAnimation);
    r.field("controller", &P::controller);
    r.field("scriptManager", &P::scriptManager);
    r.field("walkRunAnim", &P::walkRunAnim);
    r.field("cameraAnimations", &P::cameraAnimations);
    r.field("playerWeapGO", &P::playerWeapGO);
    r.field("cameraGO", &P::cameraGO);
    r.field("fallEffect", &P::fallEffect);
    r.field("fallEffectWeap", &P::fallEffectWeap);
    r.field("aSource", &P::aSource);
    // State the component keeps; listed so the inspector, replays and tests see it.
    r.field("state", &P::state);
    r.field("onLadder", &P::onLadder);
    r.field("useLadder", &P::useLadder);
    r.field("moveDirection", &P::moveDirection);
    r.field("run", &P::run);
    r.field("canRun", &P::canRun);
    r.field("grounded", &P::grounded);
    r.field("controllable", &P::controllable);
    r.field("speed", &P::speed);
    r.field("velMagnitude", &P::velMagnitude);
    r.field("distanceToObstacle", &P::distanceToObstacle);
    r.field("sliding", &P::sliding);
    r.field("falling", &P::falling);
    r.field("highestPoint", &P::highestPoint);
    r.field("currentPosition", &P::currentPosition);
    r.field("lastPosition", &P::lastPosition);
    r.field("fallDistance", &P::fallDistance);
    r.field("fallingDamageThreshold", &P::fallingDamageThreshold);
    r.field("slideLimit", &P::slideLimit);
    r.field("rayDistance", &P::rayDistance);
    r.field("jumpTimer", &P::jumpTimer);
    r.field("playTime", &P::playTime);
    r.field("lateralMove", &P::lateralMove);
    r.field("ladderMovement", &P::ladderMovement);
    r.field("inputX", &P::inputX);
    r.field("inputY", &P::inputY);
    r.field("mfw", &P::mfw);
    r.field("mbw", &P::mbw);
    r.field("ml", &P::ml);
    r.field("mr", &P::mr);
    r.field("ForwardKey", &P::ForwardKey);
    r.field("BackwardKey", &P::BackwardKey);
    r.field("LeftKey", &P::LeftKey);
    r.field("RightKey", &P::RightKey);
    r.field("JumpKey", &P::JumpKey);
    r.field("RunKey", &P::RunKey);
    r.field("CrouchKey", &P::CrouchKey);
    r.field("ZoomKey", &P::ZoomKey);
    r.field("isSet", &P::isSet);

    r.method("SetKeys", &P::SetKeys);
    r.method("CheckDistance", &P::CheckDistance);
    r.method("PlayLadderSound", &P::PlayLadderSound);
    r.method("ApplyFallingDamage", &P::ApplyFallingDamage);
}

// ---- creation and start ----------------------------------------------------------------

void PlayerController::awake() {
    auto& scenes = engine().system<dusk::SceneManager>();
    engine().system<dusk::Analytics>().CustomEvent("Level" + scenes.activeSceneName());
    if (!controller) controller = getComponent<dusk::CharacterController>();
    // The key lookup and the item switcher come from the registry; without an input manager
    // ReadKeysByProtocol does nothing and the key fields stay as they are.
    if (scriptManager) {
        inputManager = scriptManager->inputManager;
        switcher = scriptManager->itemSwitcher;
    }
    hm = gameObject().getComponent("HealthManager");
    footsteps = gameObject().getComponent("Footsteps");
}

void PlayerController::start() {
    dusk::CharacterController& cc = capsule();
    // Taken once, from the height at start: a capsule 2 high gives 2.1, which reaches 1.1 below
    // the feet when the object's position is the capsule's middle.
    rayDistance = cc.height * 0.5f + 1.1f;
    // Sliding begins 0.2 degrees before the capsule's own limit: 45 gives 44.8.
    slideLimit = cc.slopeLimit - 0.2f;
    if (walkRunAnim) {
        walkRunAnim->wrapMode = dusk::WrapMode::Loop;
        walkRunAnim->stop();
    }
    if (cameraAnimations)
        if (dusk::AnimationState* s = cameraAnimations->state(runAnimation)) s->speed = 0.8f;
}

// Throws with the object's path instead of returning null, so callers use the reference untested
// and a player without a capsule fails already in start().
dusk::CharacterController& PlayerController::capsule() const {
    if (!controller) throw std::runtime_error("PlayerController on '" + gameObject().path() + "' has no character capsule");
    return *controller;
}

bool PlayerController::held(dusk::KeyCode k) const { return engine().input().getKey(k); }

// ---- keys ------------------------------------------------------------------------------

void PlayerController::SetKeys() {
    // inputManager is used here without a test; ReadKeysByProtocol makes that test first.
    auto key = [&](const char* action) { return parser.ParseType<dusk::KeyCode>(inputManager->GetInput(action)); };
    ForwardKey = key("Forward");
    BackwardKey = key("Backward");
    LeftKey = key("Left");
    RightKey = key("Right");
    JumpKey = key("Jump");
    RunKey = key("Run");
    CrouchKey = key("Crouch");
    isSet = true;
}

void PlayerController::ReadKeysByProtocol() {
    if (!inputManager) return;
    inputManager->FollowRefresh(isSet, [this] { SetKeys(); });
}

// Eases one direction of one axis; EaseKeyAxes calls it four times a frame. Each direction has its
// own moving mark, so an idle key leaves alone the value that the opposite key is pushing.
void PlayerController::GetKeyAxis(const std::string& direction, const std::string& dir, int axis) {
    const float dt = engine().time().deltaTime();
    // One eased axis: `sign` is the key's push, `value` the axis, `moving` its easing mark.
    auto ease = [&](float& value, bool& moving, int sign, float back) {
        if (axis == sign) {
            if (value * sign < 1.0f) {
                value += sign * dt * startWalkSpeed;
                moving = true;
            } else {
                // A step can pass the end, say from 0.98 to 1.02; the next call sets exactly 1.
                // LadderUpdate compares inputY with 1.0f, so the exact value matters.
                value = static_cast<float>(sign);
            }
        } else if (axis == 0 && moving) {
            if (value * sign > 0.0f) {
                value -= sign * dt * back;
            } else {
                // Once the value has reached or crossed zero it is set to exactly 0 and the mark
                // is dropped, which ends the easing.
                value = 0.0f;
                moving = false;
            }
        }
    };
    if (direction == "Y") {
        if (dir == "fw") ease(inputY, mfw, 1, stopWalkSpeed);
        else if (dir == "bw") ease(inputY, mbw, -1, stopWalkSpeed);
    } else if (direction == "X") {
        // Sideways keys ease back at startWalkSpeed, forward and backward ones at stopWalkSpeed.
        if (dir == "r") ease(inputX, mr, 1, startWalkSpeed);
        else if (dir == "l") ease(inputX, ml, -1, startWalkSpeed);
    }
}

float PlayerController::WalkAxis(float axis, dusk::KeyCode plus, dusk::KeyCode minus) const {
    // The named axis follows W A S D (and the arrows, the stick and the move pad); the bound
    // direction keys add to it, so a rebinding walks too. A key the axis already counts
    // only pushes it into the clamp.
    const dusk::Input& in = engine().input();
    if (in.getKey(plus)) axis += 1.0f;
    if (in.getKey(minus)) axis -= 1.0f;
    return std::clamp(axis, -1.0f, 1.0f);
}

void PlayerController::EaseKeyAxes() {
    auto& in = engine().input();
    // Without control each key counts as released, so the axes ease back to 0 instead of stopping
    // short.
    const bool on = controllable;
    GetKeyAxis("Y", "fw", on && in.getKey(ForwardKey) ? 1 : 0);
    GetKeyAxis("Y", "bw", on && in.getKey(BackwardKey) ? -1 : 0);
    GetKeyAxis("X", "l", on && in.getKey(LeftKey) ? -1 : 0);
    GetKeyAxis("X", "r", on && in.getKey(RightKey) ? 1 : 0);
}

// ---- each frame ------------------------------------------------------------------------

void PlayerController::update() {
    ReadKeysByProtocol();
    dusk::CharacterController& cc = capsule();
    velMagnitude = glm::length(cc.velocity());
    auto& in = engine().input();
    const float h = WalkAxis(in.getAxis("Horizontal"), RightKey, LeftKey);
    const float v = WalkAxis(in.getAxis("Vertical"), ForwardKey, BackwardKey);
    // Eased on the ground as well, so a player who reaches a ladder with a key held already has
    // that axis built up.
    EaseKeyAxes();
    // 0.7071 is about 1 over the square root of 2: both axes at 1 then give a length of 1 instead
    // of 1.414, so a diagonal is no faster.
    const float e = (h == 0.0f || v == 0.0f) ? 1.0f : 0.7071f;

    if (onLadder) {
        LadderFrame();
        return;
    }
    if (grounded) GroundedFrame(h, v, e);
    else AirborneFrame(h, v);
    Animate();
    // Before ShapePosture, so a new state shapes the capsule in this frame, ahead of the move.
    ToggleCrouch();
    ShapePosture();

    const float dt = engine().time().deltaTime();
    // moveDirection is a velocity, so dt enters twice: here to turn gravity into a change of
    // speed, and below to turn speed into distance.
    moveDirection.y -= gravity * dt;
    grounded = dusk::has(cc.move(moveDirection * dt), dusk::CollisionFlags::Below);
}

void PlayerController::LadderFrame() {
    LadderUpdate();
    // Moves the highest point along with the climber, so a fall begun before the ladder is not
    // charged at the next landing.
    highestPoint = transform().position().y;
    run = false;
    fallDistance = 0.0f;
    // Sends the first frame off the ladder into the airborne branch.
    grounded = false;
    if (walkRunAnim) walkRunAnim->crossFade(idleAnimation);
    if (cameraAnimations) cameraAnimations->crossFade(idleAnimation);
}

void PlayerController::GroundedFrame(float h, float v, float e) {
    gravity = baseGravity;
    const glm::vec3 pos = transform().position();
    // The capsule's own shape is not ground.
    for (auto& hit : engine().system<dusk::PhysicsWorld>().raycastAll(pos, {0.0f, -1.0f, 0.0f}, rayDistance)) {
        if (hit.collider == controller.get()) continue;
        // The first hit that is not the capsule decides. With no such hit the previous normal and
        // sliding value stay.
        groundNormal_ = hit.normal;
        // Rounding can push the dot product just past 1, where acos has no result, so it is
        // clamped. A normal with y of 0.7071 gives 45 degrees.
        const float cosine = std::clamp(glm::dot(glm::normalize(hit.normal), glm::vec3(0, 1, 0)), -1.0f, 1.0f);
        sliding = glm::degrees(std::acos(cosine)) > slideLimit;
        break;
    }
    if (canRun && state == 0) run = held(RunKey) && held(ForwardKey) && !held(ZoomKey);
    // Comes before the sliding branch returns, so a landing on a steep slope still settles the
    // fall.
    Land();
    if (sliding) {
        glm::vec3 n = glm::normalize(groundNormal_);
        // Flips the normal's y and removes the part along the normal, which leaves the downhill
        // direction. For the normal (0.5, 0.866, 0) down starts as (0.5, -0.866, 0), becomes
        // (0.75, -0.433, 0) and is normalized to (0.866, -0.5, 0). A level floor leaves zero
        // length, hence the length test.
        glm::vec3 down(n.x, -n.y, n.z);
        down -= n * glm::dot(down, n);
        moveDirection = glm::length(down) > 1e-6f ? glm::normalize(down) * slideSpeed : glm::vec3(0.0f);
        // A sliding player neither walks nor jumps.
        return;
    }
    WalkAndJump(h, v, e);
}

void PlayerController::Land() {
    if (!falling) return;
    // Cleared first, so one fall is settled once.
    falling = false;
    fallingDamageThreshold = normalFDTreshold;
    // currentPosition is the one AirborneFrame stored last, not this frame's position.
    fallDistance = highestPoint - currentPosition.y;
    if (fallDistance > fallingDamageThreshold) ApplyFallingDamage(fallDistance);
    // Drops of 0.1 or less give neither sound nor kick, so small bumps pass unnoticed.
    if (fallDistance > 0.1f && fallDistance < fallingDamageThreshold) SoftLandingKick();
}

// The mild form of ApplyFallingDamage: smaller angles, 0.15 seconds instead of 0.1, and no damage.
void PlayerController::SoftLandingKick() {
    auto& rnd = engine().random();
    callNamed(footsteps.get(), "JumpLand");
    glm::vec3 d(7.0f, rnd.range(-1.0f, 1.0f), 0.0f);
    glm::vec3 dw(3.0f, rnd.range(-0.5f, 0.5f), 0.0f);
    startCoroutine(FallCamera(d, dw, 0.15f));
}

void PlayerController::WalkAndJump(float h, float v, float e) {
    // Crouching outranks running and clears it; holding the zoom key while standing walks at
    // crouch speed.
    if (state == 1) {
        speed = static_cast<float>(crouchSpeed);
        run = false;
    } else if (run) {
        speed = static_cast<float>(runSpeed);
    } else {
        speed = static_cast<float>(held(ZoomKey) ? crouchSpeed : walkSpeed);
    }
    const bool locked = engine().input().cursorLockState() == dusk::CursorLockMode::Locked;
    // The constant downward part presses the capsule to the floor, so the move keeps reporting
    // Below over small dips. It is multiplied by speed too: a factor of 0.75 at speed 6 gives 4.5
    // down. With the cursor free just this part is left.
    moveDirection = locked ? glm::vec3(h * e, -antiBumpFactor, v * e) : glm::vec3(0.0f, -antiBumpFactor, 0.0f);
    moveDirection = transform().transformDirection(moveDirection) * speed;

    if (!held(JumpKey)) {
        // Counts grounded frames with the jump key up, not seconds. With a factor of 1 the key
        // must be released for at least one such frame before the next jump, so holding it does
        // not keep the player hopping.
        ++jumpTimer;
    } else if (static_cast<float>(jumpTimer) >= antiBunnyHopFactor) {
        jumpTimer = 0;
        if (state == 0) {
            // Set after the multiplication by speed, so the jump is equally strong at each gait.
            moveDirection.y = jumpSpeed;
        } else {
            // When crouched the jump key stands the player up, if there is headroom, instead of
            // jumping.
            CheckDistance();
            if (distanceToObstacle > 1.6f) state = 0;
        }
    }
}

void PlayerController::AirborneFrame(float h, float v) {
    currentPosition = transform().position();
    if (currentPosition.y > lastPosition.y || !falling) {
        highestPoint = currentPosition.y;
        falling = true;
    }
    if (airControl) {
        // speed still holds the gait chosen on the ground, so a running jump steers at running
        // speed. Without airControl the horizontal velocity from the take-off carries on.
        moveDirection.x = h * speed;
        moveDirection.z = v * speed;
        moveDirection = transform().transformDirection(moveDirection);
    }
}

void PlayerController::Animate() {
    if (grounded) {
        if (walkRunAnim) {
            if (velMagnitude > static_cast<float>(crouchSpeed) && !run) {
                // At a speed of 3 with adjustAnimSpeed 6 the clip plays at 0.5, so the strides
                // follow the real movement.
                if (dusk::AnimationState* walk = walkRunAnim->state("Walk")) walk->speed = velMagnitude / adjustAnimSpeed;
                walkRunAnim->crossFade("Walk");
            } else {
                walkRunAnim->crossFade(idleAnimation);
            }
        }
        // For a running player the block above has just asked for idle; this later request for Run
        // has to follow it.
        if (run && velMagnitude > static_cast<float>(walkSpeed)) {
            if (walkRunAnim) walkRunAnim->crossFade("Run");
            if (cameraAnimations) cameraAnimations->crossFade(runAnimation);
        } else if (cameraAnimations) {
            cameraAnimations->crossFade(idleAnimation);
        }
    } else {
        if (walkRunAnim) walkRunAnim->crossFade(idleAnimation);
        if (cameraAnimations) cameraAnimations->crossFade(idleAnimation);
        run = false;
    }
}

void PlayerController::ToggleCrouch() {
    if (!engine().input().getKeyDown(CrouchKey)) return;
    // Measured anew at the key press, since standing up depends on it; crouching down needs no
    // room.
    CheckDistance();
    if (state == 0) state = 1;
    else if (state == 1 && distanceToObstacle > 1.6f) state = 0;
}

void PlayerController::ShapePosture() {
    dusk::CharacterController& cc = capsule();
    const float step = static_cast<float>(transitionSpeed) * engine().time().deltaTime();
    dusk::Transform* pivot = cameraGO ? &cameraGO->transform() : nullptr;
    glm::vec3 p = pivot ? pivot->localPosition() : glm::vec3(0.0f);
    if (state == 0) {
        cc.height = 2.0f;
        cc.center = {0.0f, 0.0f, 0.0f};
        // The rise may pass normalHeight by less than one step, and the next frame sets it
        // exactly. The capsule changes size at once; the camera pivot is what eases.
        if (p.y > normalHeight) p.y = normalHeight;
        else if (p.y < normalHeight) p.y += step;
    } else if (state == 1) {
        // The feet stay put: the crouched bottom is -0.3 - 0.7 = -1.0, the same as 0 - 1.0
        // standing, while the top drops from 1.0 to 0.4. A change to one height needs the matching
        // centre.
        cc.height = 1.4f;
        cc.center = {0.0f, -0.3f, 0.0f};
        if (p.y != crouchHeight) {
            if (p.y > crouchHeight) p.y -= step;
            if (p.y < crouchHeight) p.y += step;
        }
    }
    if (pivot) pivot->setLocalPosition(p);
}

// ---- headroom --------------------------------------------------------------------------

void PlayerController::CheckDistance() {
    dusk::CharacterController& cc = capsule();
    // Sends a sphere of the capsule's radius up from the feet. With a radius of 0.4, a distance of
    // 1.6 puts the sphere's top 2.0 above them, the standing height, which is what the callers'
    // 1.6 test asks for.
    const glm::vec3 bottom = transform().position() + cc.center - glm::vec3(0.0f, cc.height * 0.5f, 0.0f);
    auto hit = engine().system<dusk::PhysicsWorld>().sphereCast(bottom, cc.radius, transform().up(), 10.0f);
    // No hit within 10 gives 3.0, which passes the 1.6 test as free headroom.
    distanceToObstacle = hit ? hit->distance : 3.0f;
}

// ---- ladders ---------------------------------------------------------------------------

void PlayerController::LadderUpdate() {
    if (!onLadder) return;
    dusk::Camera* cam = dusk::Camera::main(engine());
    const glm::vec3 look = cam ? cam->transform().forward() : transform().forward();
    // The camera's pitch picks the way: with forward held, looking above the threshold climbs and
    // looking lower descends.
    const float way = look.y > climbDownThreshold ? 1.0f : -1.0f;
    // A zero climbDirection is kept as zero, since normalizing it would give no valid number.
    const glm::vec3 dir = glm::length(climbDirection) > 0.0f ? glm::normalize(climbDirection) : glm::vec3(0.0f);
    const glm::vec3 climb = dir * inputY * way;
    // Forward input also moves the player along the body's facing, besides the climb. With
    // climbDirection (0, 1, 0), inputY 1 and a low look, the sum is one down plus one forward.
    lateralMove = transform().transformDirection(glm::vec3(inputX, 0.0f, inputY));
    ladderMovement = climb + lateralMove;
    const float dt = engine().time().deltaTime();
    capsule().move(ladderMovement * climbSpeed * dt);
    const bool sounding = aSource && aSource->isPlaying();
    // Rungs sound at full forward input, and PlayLadderSound moves playTime on by climbRate
    // seconds to space them.
    if (inputY == 1.0f && !sounding && engine().time().time() >= playTime) PlayLadderSound();
    if (held(JumpKey)) {
        // Jumping lets go. With useLadder false, onTriggerEnter will not catch the player again
        // until onTriggerExit has set it back to true.
        useLadder = false;
        onLadder = false;
    }
}

void PlayerController::PlayLadderSound() {
    callNamed(footsteps.get(), "PlayLadderSound");
    playTime = static_cast<float>(engine().time().time()) + climbRate;
}

void PlayerController::onTriggerEnter(dusk::Collider& other) {
    if (!other.gameObject().compareTag("Ladder") || !useLadder) return;
    callNamed(switcher.get(), "Ladder", true);
    onLadder = true;
}

void PlayerController::onTriggerExit(dusk::Collider& other) {
    if (!other.gameObject().compareTag("Ladder")) return;
    // Runs after a jump off the ladder as well, so the switcher hears of the end when the player
    // leaves the trigger.
    callNamed(switcher.get(), "Ladder", false);
    onLadder = false;
    useLadder = true;
}

// ---- landings --------------------------------------------------------------------------

void PlayerController::ApplyFallingDamage(float distance) {
    // The whole drop counts, not just the part over the threshold: a multiplier of 2 and a fall of
    // 10 take 20 health.
    callNamed(hm.get(), "ApplyDamage", fallDamageMultiplier * distance);
    callNamed(footsteps.get(), "JumpLand");
    auto& rnd = engine().random();
    glm::vec3 d(12.0f, rnd.range(-2.0f, 2.0f), 0.0f);
    glm::vec3 dw(4.0f, rnd.range(-1.0f, 1.0f), 0.0f);
    startCoroutine(FallCamera(d, dw, 0.1f));
}

// The held-item pivot takes its own, smaller kick (dw) from its own start rotation.
dusk::Routine PlayerController::FallCamera(glm::vec3 d, glm::vec3 dw, float ta) {
    if (!fallEffect) co_return;
    dusk::Ref<dusk::GameObject> weap = fallEffectWeap;
    const glm::quat s = fallEffect->transform().localRotation();
    const glm::quat e = s * dusk::eulerToQuat(d);
    const glm::quat sw = weap ? weap->transform().localRotation() : glm::quat(1, 0, 0, 0);
    const glm::quat ew = sw * dusk::eulerToQuat(dw);
    // Makes t reach 1 after ta seconds: for 0.1 the rate is 10, so a 0.02 s frame adds 0.2 and the
    // kick takes five frames.
    const float r = 1.0f / ta;
    float t = 0.0f;
    while (true) {
        t += engine().time().deltaTime() * r;
        // Both pivots are tested each round, as they may be gone after a wait. The last round sets
        // exactly e and ew, and the routine leaves the pivots there.
        if (fallEffect) fallEffect->transform().setLocalRotation(glm::slerp(s, e, std::min(t, 1.0f)));
        if (weap) weap->transform().setLocalRotation(glm::slerp(sw, ew, std::min(t, 1.0f)));
        co_await dusk::NextFrame();
        if (t >= 1.0f) break;
    }
}

// ---- pushing ---------------------------------------------------------------------------

void PlayerController::onControllerColliderHit(const dusk::ControllerColliderHit& hit) {
    dusk::CharacterController& cc = capsule();
    // Contact from below alone means standing on the body, which gets no push; Below together with
    // another flag still pushes.
    if (cc.collisionFlags() == dusk::CollisionFlags::Below) return;
    dusk::Rigidbody* body = hit.rigidbody;
    if (!body || body->isKinematic) return;
    // A tenth of the capsule's velocity, so 6 gives an impulse of 0.6. Applied at the contact
    // point, an off-centre touch also spins the body.
    body->addForceAtPosition(cc.velocity() * 0.1f, hit.point, dusk::ForceMode::Impulse);
}
