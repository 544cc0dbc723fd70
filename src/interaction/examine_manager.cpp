#include "src/interaction/examine_manager.h"

#include "src/interaction/camera_sway.h"
#include "src/interaction/drag_rigidbody.h"
#include "src/interaction/object_alive.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

#include <cmath>

namespace {

constexpr float kExamineVolume = 0.75f;
constexpr float kFollowGain = 10.0f;  // the held object closes this share of the gap per second

}  // namespace

void ExamineManager::reflect(dusk::Reflector<ExamineManager>& r) {
    using M = ExamineManager;
    r.field("CullLayers", &M::CullLayers);
    r.field("InteractLayer", &M::InteractLayer);
    r.field("TagExamine", &M::TagExamine);
    r.field("TagExaminePaper", &M::TagExaminePaper);
    r.field("PickupRange", &M::PickupRange);
    r.field("rotationDeadzone", &M::rotationDeadzone);
    r.field("rotateSpeed", &M::rotateSpeed);
    r.field("spamWaitTime", &M::spamWaitTime);
    r.field("ExamineMainCamMask", &M::ExamineMainCamMask);
    r.field("ExamineArmsCamMask", &M::ExamineArmsCamMask);
    r.field("DefaultMainCamMask", &M::DefaultMainCamMask);
    r.field("DefaultArmsCamMask", &M::DefaultArmsCamMask);
    r.field("grabKey", &M::grabKey);
    r.field("rotateKey", &M::rotateKey);
    r.field("examineKey", &M::examineKey);
    r.field("objectRaycast", &M::objectRaycast);
    r.field("objectHeld", &M::objectHeld);
    r.field("examinedItem", &M::examinedItem);
    r.field("isExaminig", &M::isExaminig);
    r.field("isObjectHeld", &M::isObjectHeld);
    r.field("tryExamine", &M::tryExamine);
    r.field("isPressed", &M::isPressed);
    r.field("isPressedRead", &M::isPressedRead);
    r.field("antiSpam", &M::antiSpam);
    r.field("isPaper", &M::isPaper);
    r.field("rotSet", &M::rotSet);
    r.field("isReaded", &M::isReaded);
    r.field("otherHeld", &M::otherHeld);
    r.field("objectPosition", &M::objectPosition);
    r.field("objectRotation", &M::objectRotation);
    r.field("distance", &M::distance);
    r.field("examineName", &M::examineName);
    r.field("paperUI", &M::paperUI);
    r.field("paperText", &M::paperText);
    r.field("playerCam", &M::playerCam);
    r.field("ArmsCam", &M::ArmsCam);
    r.field("interact", &M::interact);
    r.field("pfunc", &M::pfunc);
    r.field("delay", &M::delay);
    r.field("gameManager", &M::gameManager);
    r.field("inputManager", &M::inputManager);
    r.field("isSet", &M::isSet);
    r.method("SetKeys", &M::SetKeys);
    r.method("firstGrab", &M::firstGrab);
    r.method("holdObject", &M::holdObject);
    r.method("dropObject", &M::dropObject);
}

// ---- partners ------------------------------------------------------------------------------

void ExamineManager::takePartners() {
    scripts_ = getComponent<ScriptManager>();
    auto* ray = getComponent<InteractManager>();
    auto* lean = getComponent<PlayerFunctions>();
    if (!scripts_ || !ray || !lean) {
        dusk::Debug::LogError("Missing one or more scripts in " + gameObject().name());
        return;
    }
    interact = ray;
    pfunc = lean;
    if (!gameManager) gameManager = scripts_->GameManager;
    if (!inputManager) inputManager = scripts_->inputManager;
    // Without the registry's links, the level's one game manager and the key lookup beside it.
    if (dusk::GameObject* gm = engine().find("GAMEMANAGER")) {
        if (!gameManager) gameManager = gm->getComponent<Dravik_GameManager>();
        if (!inputManager) inputManager = gm->getComponent<InputManager>();
    }
    if (gameManager) {
        paperUI = gameManager->PaperTextUI;
        paperText = gameManager->PaperReadText;
    }
}

void ExamineManager::takeCameras() {
    if (dusk::GameObject* main = engine().findWithTag("MainCamera")) playerCam = main->getComponent<dusk::Camera>();
    if (scripts_ && scripts_->ArmsCameraBlur) ArmsCam = scripts_->ArmsCameraBlur->gameObject().getComponent<dusk::Camera>();
    if (playerCam) DefaultMainCamMask = playerCam->cullingMask;
    if (ArmsCam) DefaultArmsCamMask = ArmsCam->cullingMask;
}

void ExamineManager::awake() {
    takePartners();
    delay = CameraSway(gameObject());
    takeCameras();
}

void ExamineManager::onDisable() {
    // Sequences stop with the object: a lock left on would refuse every take-up from then on,
    // and an object left floating would keep the player locked.
    if (isObjectHeld) dropObject();
    isExaminig = tryExamine = false;
    if (antiSpamRoutine_) stopCoroutine(antiSpamRoutine_);
    antiSpamRoutine_ = 0;
    antiSpam = false;
}

void ExamineManager::SetKeys() {
    if (!inputManager) return;  // a level without a key lookup keeps the keys it was given
    grabKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Pickup"));
    rotateKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Fire"));
    examineKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Examine"));
    isSet = true;
}

// ---- each frame ----------------------------------------------------------------------------

void ExamineManager::update() {
    if (inputManager) inputManager->FollowRefresh(isSet, [this] { SetKeys(); });
    // A look object without the drag never carries anything.
    carriedBefore_ = otherHeld;
    const auto* drag = getComponent<DragRigidbody>();
    otherHeld = drag && drag->isObjectHeld;
    if (gameManager && gameManager->isPaused) return;

    readGrabKey();
    if (isExaminig) {
        if (isObjectHeld) {
            holdObject();
        } else {
            firstGrab();
            tryExamine = isExaminig;
        }
    } else if (isObjectHeld) {
        dropObject();
    }

    aim();

    const auto& input = engine().input();
    const float x = input.getAxis("Mouse X"), y = input.getAxis("Mouse Y");
    const float yaw = std::abs(x) > rotationDeadzone ? -(x * rotateSpeed) : 0.0f;
    const float pitch = std::abs(y) > rotationDeadzone ? y * rotateSpeed : 0.0f;
    if (objectAlive(objectHeld) && isObjectHeld) handleHeld(yaw, pitch);
}

void ExamineManager::readGrabKey() {
    if (!objectAlive(objectRaycast) || antiSpam || !examinedItem) return;
    if (engine().input().getKeyDown(grabKey)) {
        if (isPressed) {
            isPressed = false;
        } else if (!otherHeld && !carriedBefore_) {
            // Also refused in the frame the drag lets go: the press that drops the carried
            // object does not take up another behind it.
            isPressed = true;
            isExaminig = !isExaminig;
        }
    } else {
        isPressed = false;
    }
}

void ExamineManager::aim() {
    playerAim = playerCam ? playerCam->viewportPointToRay({0.5f, 0.5f, 0.0f})
                          : dusk::Ray(transform().position(), transform().forward());
    auto hit = engine().system<dusk::PhysicsWorld>().raycast(playerAim.origin, playerAim.direction, PickupRange,
                                                             dusk::LayerMask(static_cast<std::uint32_t>(CullLayers)));
    dusk::GameObject* hitObject = hit ? hit->gameObject : nullptr;
    const bool counts = hitObject && hitObject->layer() == dusk::Layers::nameToLayer(InteractLayer) &&
                        (hitObject->compareTag(TagExamine) || hitObject->compareTag(TagExaminePaper));
    if (counts) {
        objectRaycast = hitObject;
        if (auto* item = hitObject->getComponent<ExamineItem>()) examinedItem = item;
    } else if (!tryExamine) {
        objectRaycast = nullptr;
        examinedItem = nullptr;
    }
}

void ExamineManager::handleHeld(float yaw, float pitch) {
    const auto& input = engine().input();
    if (input.getKey(rotateKey)) {
        const dusk::Transform& cam = playerCam ? playerCam->transform() : transform();
        dusk::Transform& t = objectHeld->transform();
        const glm::quat turn = glm::angleAxis(glm::radians(pitch), cam.right()) * glm::angleAxis(glm::radians(yaw), cam.up());
        t.setRotation(glm::normalize(turn * t.rotation()));
    }
    if (!isPaper) {
        if (input.getKey(examineKey) && gameManager) gameManager->ShowHint(examineName);
        return;
    }
    readPaper();
}

void ExamineManager::readPaper() {
    if (engine().input().getKeyDown(examineKey)) {
        if (!isPressedRead) {
            isPressedRead = true;
            isReaded = !isReaded;
        }
    } else {
        isPressedRead = false;
    }
    if (isReaded && paperText && examinedItem) paperText->text = examinedItem->PaperReadTexts;
    if (paperUI) paperUI->setActive(isReaded);
}

// ---- taking up, holding, putting back ------------------------------------------------------

void ExamineManager::firstGrab() {
    if (!objectAlive(objectRaycast)) {
        // Gone before it could be taken up: a request left standing would take up whatever
        // examinable object the crosshair met next.
        isExaminig = false;
        return;
    }
    if (!(objectRaycast->compareTag(TagExamine) || objectRaycast->compareTag(TagExaminePaper))) return;
    restartAntiSpam();
    objectHeld = objectRaycast;
    isPaper = objectHeld->compareTag(TagExaminePaper);
    if (!objectHeld->getComponent<dusk::Rigidbody>()) {
        dusk::Debug::LogError(objectHeld->name() + " need Rigidbody Component to pickup");
        // Asking again every frame could never succeed and would keep the grab key locked
        // out by the anti-spam pause; the request ends instead.
        objectHeld = nullptr;
        isExaminig = false;
        return;
    }
    if (examinedItem) {
        distance = examinedItem->examineDistance;
        examineName = examinedItem->examineObjectName;
        if (examinedItem->examineSound) dusk::playClipAtPoint(examinedItem->examineSound, objectHeld->transform().position(), kExamineVolume);
    }
    dusk::Transform& t = objectHeld->transform();
    objectPosition = t.position();
    objectRotation = t.rotation();
    if (auto* collider = objectHeld->getComponent<dusk::Collider>()) {
        wasTrigger_ = collider->isTrigger;
        collider->isTrigger = true;
    }
    setFloatingIcon(false);
    moveToExamineLayer();
    setCameraMasks(true);

    if (delay) delay->isEnabled = false;
    if (pfunc) pfunc->setEnabled(false);
    if (gameManager) {
        gameManager->isOverlapping = true;
        gameManager->ShowExamineSprites(dusk::keyCodeName(grabKey), dusk::keyCodeName(examineKey));
        gameManager->HideSprites(Dravik_GameManager::Interact);
    }
    setScriptsEnabled(false);
    ignorePlayer(true);
    isObjectHeld = true;
}

glm::vec3 ExamineManager::eye() const { return playerCam ? playerCam->transform().position() : transform().position(); }

void ExamineManager::holdObject() {
    if (!objectAlive(objectHeld)) {
        // Destroyed in the player's hands: what it locked is given back.
        isExaminig = false;
        dropObject();
        return;
    }
    const glm::vec3 holdPoint = eye() + playerAim.direction * distance;
    if (interact) interact->CrosshairVisible(false);
    // Every frame: a menu closing while the object is up gives the look (and the lean) back,
    // and they have to stay off as long as the object is examined.
    if (gameManager) gameManager->LockStates(true, true, true, false, 1);
    if (pfunc && pfunc->enabled()) pfunc->setEnabled(false);
    if (delay) delay->isEnabled = false;
    dusk::Transform& t = objectHeld->transform();
    if (auto* body = objectHeld->getComponent<dusk::Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = false;
        body->setVelocity((holdPoint - t.position()) * kFollowGain);
        // Only the player's hand turns it: no spin of its own from a knock on the way up.
        body->setAngularVelocity(glm::vec3(0.0f));
    }
    if (isPaper && !rotSet) {
        glm::vec3 facing = holdPoint - t.position();
        facing = glm::length(facing) > 1e-4f ? glm::normalize(facing) : playerAim.direction;
        glm::vec3 up(0.0f, 1.0f, 0.0f);
        if (std::abs(glm::dot(facing, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::quat offset = examinedItem ? dusk::eulerToQuat(examinedItem->paperRotation) : glm::quat(1, 0, 0, 0);
        t.setRotation(glm::normalize(glm::quatLookAtLH(facing, up) * offset));
        rotSet = true;
    }
}

void ExamineManager::dropObject() {
    setFloatingIcon(true);
    distance = 0.0f;
    restoreLayers();
    setCameraMasks(false);
    if (pfunc) pfunc->setEnabled(true);
    if (gameManager) {
        gameManager->isOverlapping = false;
        gameManager->HideSprites(Dravik_GameManager::Examine);
    }
    examinedItem = nullptr;
    examineName.clear();
    isObjectHeld = isExaminig = rotSet = isReaded = false;
    if (paperUI) paperUI->setActive(false);
    if (interact) interact->CrosshairVisible(true);
    if (gameManager) gameManager->LockStates(false, true, true, false, 1);

    if (objectAlive(objectHeld)) {
        dusk::Transform& t = objectHeld->transform();
        t.setPosition(objectPosition);
        t.setRotation(objectRotation);
        auto* body = objectHeld->getComponent<dusk::Rigidbody>();
        auto* collider = objectHeld->getComponent<dusk::Collider>();
        // Back as it lay: the trigger it was made for the take-up would let the ray pass
        // through it from now on, and the speed it was steered with would carry it away.
        if (collider) collider->isTrigger = wasTrigger_;
        if (body) {
            body->setVelocity(glm::vec3(0.0f));
            body->setAngularVelocity(glm::vec3(0.0f));
            body->isKinematic = isPaper;
            body->useGravity = !isPaper;
        }
    }
    ignorePlayer(false);

    if (delay) delay->isEnabled = true;
    tryExamine = false;
    objectRaycast = nullptr;
    objectHeld = nullptr;
    setScriptsEnabled(true);
    // Put down because the look object goes (a run or a level ending): no pause to start.
    if (isActiveAndEnabled()) restartAntiSpam();
}

// ---- the player's parts --------------------------------------------------------------------

void ExamineManager::moveToExamineLayer() {
    layers_.clear();
    const int examineLayer = dusk::Layers::nameToLayer("Examine");
    auto move = [&](dusk::GameObject& o) {
        layers_.emplace_back(&o, o.layer());
        o.setLayer(examineLayer);
    };
    move(*objectHeld);
    for (dusk::GameObject* child : objectHeld->children())
        if (child->getComponent<dusk::MeshRenderer>()) move(*child);
}

void ExamineManager::restoreLayers() {
    for (auto& [object, layer] : layers_)
        if (objectAlive(object)) object->setLayer(layer);
    layers_.clear();
}

void ExamineManager::setCameraMasks(bool examining) {
    if (playerCam) playerCam->cullingMask = examining ? ExamineMainCamMask : DefaultMainCamMask;
    if (ArmsCam) ArmsCam->cullingMask = examining ? ExamineArmsCamMask : DefaultArmsCamMask;
}

void ExamineManager::ignorePlayer(bool ignore) {
    auto& physics = engine().system<dusk::PhysicsWorld>();
    auto* held = objectAlive(objectHeld) ? objectHeld->getComponent<dusk::Collider>() : nullptr;
    if (ignore) {
        dusk::GameObject& root = playerCam ? playerCam->gameObject().root() : gameObject().root();
        playerCollider_ = root.getComponent<dusk::Collider>();
    }
    if (held && playerCollider_) physics.ignoreCollision(*held, *playerCollider_, ignore);
    if (!ignore) playerCollider_ = nullptr;
}

// The floating item icons are written apart from this component: they are reached by their
// registered name on the game manager's object, and a level without them skips this.
// Every take-up goes through them, listed object or not: a note or a vase carries no icon of its
// own, but the key's and the flashlight's rings beside it would otherwise stay drawn over the
// thing being read. For an object without an icon the call only clears the icons' shared flag.
void ExamineManager::setFloatingIcon(bool visible) {
    if (!gameManager || !objectAlive(objectHeld)) return;
    dusk::Component* icons = gameManager->gameObject().getComponent("UIFloatingItem");
    if (!icons) return;
    const dusk::MethodInfo* setVisible = icons->typeInfo().findMethod("SetItemVisible");
    if (!setVisible) return;
    // Named calls carry one argument: the object and the visibility go as a pair.
    setVisible->invoke(static_cast<void*>(icons),
                       dusk::Value(dusk::ValueList{dusk::Value(dusk::ObjectLink{objectHeld.get()}), dusk::Value(visible)}));
}

void ExamineManager::setScriptsEnabled(bool on) {
    if (scripts_) scripts_->SetScriptEnabledGlobal = on;
}

void ExamineManager::restartAntiSpam() {
    if (antiSpamRoutine_) stopCoroutine(antiSpamRoutine_);
    antiSpamRoutine_ = startCoroutine(AntiSpam());
}

dusk::Routine ExamineManager::AntiSpam() {
    antiSpam = true;
    co_await dusk::WaitForSeconds(spamWaitTime);
    antiSpam = false;
    antiSpamRoutine_ = 0;
}
