/*
 * Runs a firearm from input to picture: ammunition counts, fire modes, aiming, the sniper scope,
 * zoom and muzzle flash. Each frame update() syncs the inventory and keys, checks whether the
 * weapon may act, passes on fire input, then moves the model between hip and aim and eases the
 * cameras. handleAim() keeps the aim state across frames: zoomView() follows aiming, while
 * fixedUpdate() and onGUI() follow inScope. awake() has to find the ActiveState first, because
 * model() gets the weapon's object through it.
 */
#include "src/weapons/weapon_controller.h"

#include "src/game/script_manager.h"
#include "src/input/input_manager.h"
#include "src/inventory/active_state.h"
#include "src/inventory/inventory.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/screen.h"
#include "engine/render/gui_draw.h"

#include <glm/gtx/compatibility.hpp>

void WeaponController::m_bulletmarks::reflect(dusk::Reflector<m_bulletmarks>& r) {
    r.field("Tag", &m_bulletmarks::Tag);
    r.field("BulletHole", &m_bulletmarks::BulletHole);
    r.field("isFlesh", &m_bulletmarks::isFlesh);
}

void WeaponController::reflect(dusk::Reflector<WeaponController>& r) {
    using W = WeaponController;
    r.field("button1", &W::button1);
    r.field("button2", &W::button2);
    r.field("currentMode", &W::currentMode);
    r.field("firstMode", &W::firstMode);
    r.field("secondMode", &W::secondMode);
    r.field("aimMode", &W::aimMode);
    r.field("scriptManager", &W::scriptManager);
    r.field("inputManager", &W::inputManager);
    r.field("acState", &W::acState);
    r.field("inventory", &W::inventory);
    r.field("weaponID", &W::weaponID);
    r.field("bulletsID", &W::bulletsID);
    r.field("bulletsRemaining", &W::bulletsRemaining);
    r.field("bulletsPerMag", &W::bulletsPerMag);
    r.field("bullets", &W::bullets);
    r.field("layerMask", &W::layerMask);
    r.field("damage", &W::damage);
    r.field("fireRate", &W::fireRate);
    r.field("fireRateFirstMode", &W::fireRateFirstMode);
    r.field("fireRateSecondMode", &W::fireRateSecondMode);
    r.field("range", &W::range);
    r.field("hitforce", &W::hitforce);
    r.field("aimPosition", &W::aimPosition);
    r.field("aiming", &W::aiming);
    r.field("curVect", &W::curVect);
    r.field("hipPosition", &W::hipPosition);
    r.field("aimSpeed", &W::aimSpeed);
    r.field("zoomSpeed", &W::zoomSpeed);
    r.field("FOV", &W::FOV);
    r.field("scopeTime", &W::scopeTime);
    r.field("inScope", &W::inScope);
    r.field("scopeTexture", &W::scopeTexture);
    r.field("shotsPerBurst", &W::shotsPerBurst);
    r.field("burstTime", &W::burstTime);
    r.field("pelletsPerShot", &W::pelletsPerShot);
    r.field("kickGO", &W::kickGO);
    r.field("kickUp", &W::kickUp);
    r.field("kickSideways", &W::kickSideways);
    r.field("Bulletmarks", &W::Bulletmarks);
    r.field("tags", &W::tags);
    r.field("aSource", &W::aSource);
    r.field("soundDraw", &W::soundDraw);
    r.field("soundFire", &W::soundFire);
    r.field("soundEmpty", &W::soundEmpty);
    r.field("switchModeSound", &W::switchModeSound);
    r.field("weaponAnim", &W::weaponAnim);
    r.field("fireAnim", &W::fireAnim);
    r.field("fireAnimSpeed", &W::fireAnimSpeed);
    r.field("drawAnim", &W::drawAnim);
    r.field("drawAnimSpeed", &W::drawAnimSpeed);
    r.field("hideAnim", &W::hideAnim);
    r.field("hideAnimSpeed", &W::hideAnimSpeed);
    r.field("reloadAnim", &W::reloadAnim);
    r.field("reloadAnimSpeed", &W::reloadAnimSpeed);
    r.field("switchAnim", &W::switchAnim);
    r.field("idleAnim", &W::idleAnim);
    r.field("muzzleFlash", &W::muzzleFlash);
    r.field("muzzleLight", &W::muzzleLight);
    r.field("mainCamera", &W::mainCamera);
    r.field("wepCamera", &W::wepCamera);
    r.field("reloading", &W::reloading);
    r.field("selected", &W::selected);
    r.field("canSwicthMode", &W::canSwicthMode);
    r.field("draw", &W::draw);
    r.field("bursting", &W::bursting);
    r.field("muzzleShow", &W::muzzleShow);
    r.field("nextFireTime", &W::nextFireTime);
    r.field("camFOV", &W::camFOV);
    r.field("wallHit", &W::wallHit);
    r.field("ZoomKey", &W::ZoomKey);
    r.field("SwitchFireModeKey", &W::SwitchFireModeKey);
    r.field("FireKey", &W::FireKey);
    r.field("ReloadKey", &W::ReloadKey);
    r.method("Select", &W::Select);
    r.method("Deselect", &W::Deselect);
    r.method("LoaderSetItemEnabled", &W::LoaderSetItemEnabled);
    r.method("WallHit", &W::WallHit);
    r.method("FireOneBullet", &W::FireOneBullet);
    r.method("FireShotgun", &W::FireShotgun);
    r.method("FireBurst", &W::FireBurst);
    r.method("Reload", &W::Reload);
    r.method("OutOfAmmo", &W::OutOfAmmo);
}

void WeaponController::awake() {
    acState = gameObject().getComponent<ActiveState>();
    if (scriptManager && !inputManager) inputManager = scriptManager->inputManager;
    if (dusk::GameObject* m = model(); m && !weaponAnim) weaponAnim = m->getComponent<dusk::Animation>();
    if (!mainCamera) mainCamera = dusk::Camera::main(engine());
}

void WeaponController::start() {
    if (muzzleFlash) muzzleFlash->setEnabled(false);
    if (muzzleLight) muzzleLight->setEnabled(false);
    // The hip pose is taken from the model as it stands now and replaces a value set in the level,
    // so the model must be in its resting place when start() runs.
    if (dusk::GameObject* m = model()) hipPosition = m->transform().localPosition();
    viewSetting_ = FieldOfViewSetting::Of(mainCamera.get());
    // The level's angle, not one the player's choice has widened already.
    if (viewSetting_) camFOV = viewSetting_->levelFieldOfView;
    else if (mainCamera) camFOV = mainCamera->fieldOfView;
    currentMode = firstMode;
    fireRate = fireRateFirstMode;
    aiming = false;
    // One tag per bullet mark in the same order, so an index into tags also fits Bulletmarks as
    // long as tags was empty before.
    for (const m_bulletmarks& mark : Bulletmarks) tags.push_back(mark.Tag);
}

float WeaponController::viewScale() const { return FieldOfViewSetting::ScaleOf(viewSetting_.get()); }

// Null until an ActiveState with an item is present. handleAim() and moveModelTo() use the result
// unchecked and rely on update() having tested it in the same frame.
dusk::GameObject* WeaponController::model() const { return acState ? acState->ItemGO.get() : nullptr; }

void WeaponController::update() {
    // Both syncs come before the early returns, so the ammunition counts and bindings stay current
    // even while the model is hidden or the weapon is blocked.
    mirrorInventory();
    readKeys();
    dusk::GameObject* m = model();
    if (!m || !m->activeInHierarchy()) return;
    // Wall contact stops firing, aiming and zooming here; WallHit() eases the view itself in the
    // meantime.
    if ((scriptManager && !scriptManager->SetScriptEnabledGlobal) || wallHit) return;
    if (!selected) {
        setButtons(false);
        dusk::Debug::Log("NO GUN");
    } else {
        // A free cursor ends the frame for a selected weapon, aim and zoom included. An unselected
        // one goes on, so that handleAim() can bring its model back to the hip.
        if (engine().input().cursorLockState() != dusk::CursorLockMode::Locked) return;
        setButtons(true);
        handleFireKeys();
    }
    handleAim();
    zoomView();
    // The argument is false while the first mode is active and true otherwise. A secondMode of
    // None marks a weapon with nothing to switch to.
    if (engine().input().getKeyDown(SwitchFireModeKey) && secondMode != fireMode::None && canSwicthMode)
        startCoroutine(SwitchMode(currentMode != firstMode));
}

// The tab panel shows the magazine as the weapon's amount; the spare rounds are whatever
// the inventory holds of the ammunition.
void WeaponController::mirrorInventory() {
    // An ID of -1 means not set. Because bullets is copied from the inventory each frame, spending
    // spare rounds has to change the inventory; a change to bullets alone is overwritten while the
    // ammunition is held there.
    if (!inventory || weaponID == -1 || bulletsID == -1) return;
    if (inventory->CheckItemIDInventory(weaponID)) inventory->SetItemAmount(weaponID, bulletsRemaining);
    if (inventory->CheckItemIDInventory(bulletsID)) bullets = inventory->GetItemAmount(bulletsID);
}

void WeaponController::readKeys() {
    // A binding that is no key name stops this frame's step here, as any bad setting does.
    if (!inputManager || inputManager->InputsCount() <= 0) return;
    FireKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Fire"));
    ReloadKey = parser.ParseType<dusk::KeyCode>(inputManager->GetInput("Reload"));
}

// "Mouse 0" and "R" are also what the touch screen's fire and reload buttons press.
void WeaponController::handleFireKeys() {
    const dusk::Input& in = engine().input();
    // getKey is true for as long as the button is down, so the call repeats every frame. No fire
    // rate is checked here.
    if (in.getKey("mouse 0")) {
        if (currentMode == fireMode::Shotgun) FireShotgun();
        else if (currentMode == fireMode::Burst) startCoroutine(FireBurst());
        else if (currentMode == fireMode::Semi) FireOneBullet();
    }
    if (in.getKey(FireKey) && currentMode == fireMode::Auto) FireOneBullet();
    if (in.getKey("r")) startCoroutine(Reload());
}

void WeaponController::handleAim() {
    dusk::GameObject* m = model();
    const float now = static_cast<float>(engine().time().time());
    // Starting a reload or losing the selection ends the aim just as releasing the key does.
    if (engine().input().getKey(ZoomKey) && !reloading && selected) {
        if (!aiming) {
            aiming = true;
            // Measured once, from wherever the model is now, so an aim begun halfway back to the
            // hip still takes aimSpeed seconds. Measuring it every frame would shrink the steps
            // and slow the approach.
            curVect = aimPosition - m->transform().localPosition();
            scopeTime = now + aimSpeed;
        }
        moveModelTo(aimPosition);
        // scopeTime is the moment the model should reach the aim position, so the scope appears
        // after the raise. Testing inScope makes the renderers switch off once per aim, not every
        // frame.
        if (aimMode == Aim::Sniper && now >= scopeTime && !inScope) {
            inScope = true;
            setModelRenderers(false);
        }
        return;
    }
    // Runs once, on the first frame after aiming ends: it measures the way back and shows a
    // sniper's model again.
    if (aiming) {
        aiming = false;
        inScope = false;
        curVect = hipPosition - m->transform().localPosition();
        if (aimMode == Aim::Sniper) setModelRenderers(true);
    }
    // Also reached while the weapon rests at the hip, so an offset other code gives the model's
    // local position is worked against each frame. Put sway or bobbing on another transform.
    moveModelTo(hipPosition);
}

// Travels the hip-to-aim offset in `aimSpeed` seconds and lands exactly on the target.
void WeaponController::moveModelTo(const glm::vec3& target) {
    dusk::Transform& t = model()->transform();
    // For an offset 0.2 long, an aimSpeed of 0.25 and a 0.05 s frame, the step is 0.04 and the
    // trip takes about five frames. A zero aimSpeed takes the whole offset at once, which avoids
    // the division.
    const glm::vec3 step = aimSpeed > 0.0f ? curVect / aimSpeed * engine().time().deltaTime() : curVect;
    if (glm::distance(t.localPosition(), target) >= glm::length(step)) t.setLocalPosition(t.localPosition() + step);
    else t.setLocalPosition(target);
}

void WeaponController::zoomView() {
    const float dt = engine().time().deltaTime();
    // camFOV holds the level's unscaled angle when a view setting exists, so the player's scale is
    // applied just once, here.
    const float goal = (aiming ? static_cast<float>(FOV) : camFOV) * viewScale();
    // Zooming in follows zoomSpeed, while zooming out has a fixed rate of 3: a 0.02 s frame closes
    // 6 percent of the gap.
    const float t = aiming ? zoomSpeed * dt : dt * 3.0f;
    for (dusk::Camera* cam : {mainCamera.get(), wepCamera.get()})
        if (cam) cam->fieldOfView = glm::lerp(cam->fieldOfView, goal, glm::clamp(t, 0.0f, 1.0f));
}

// The scope replaces the weapon on screen; the muzzle flash keeps its own timing.
void WeaponController::setModelRenderers(bool on) {
    for (dusk::MeshRenderer* r : gameObject().getComponentsInChildren<dusk::MeshRenderer>(true)) {
        // Skipped only when switching on. Hiding the model hides the flash too, and fixedUpdate()
        // decides when it shows again.
        if (on && r->gameObject().name() == "muzzle_flash") continue;
        r->setEnabled(on);
    }
}

void WeaponController::fixedUpdate() {
    dusk::GameObject* m = model();
    if (!m || !m->activeInHierarchy() || inScope) return;
    // The flag is used up as it is read: one request lights the flash in this fixed step, and the
    // next step puts it out unless another shot has set the flag again.
    const bool show = muzzleShow;
    muzzleShow = false;
    if (muzzleFlash) muzzleFlash->setEnabled(show);
    if (muzzleLight) muzzleLight->setEnabled(show);
}

void WeaponController::onGUI() {
    if (!selected || !scopeTexture || !inScope) return;
    auto& screen = engine().system<dusk::Screen>();
    dusk::Rect whole(0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    dusk::gui::drawTexture(whole, scopeTexture.asset);
}

// Each call with true moves the main camera a single step towards the unzoomed view, so the caller
// has to repeat it for as long as contact lasts.
void WeaponController::WallHit(bool on) {
    wallHit = on;
    if (on && mainCamera)
        mainCamera->fieldOfView =
            glm::lerp(mainCamera->fieldOfView, camFOV * viewScale(), glm::clamp(engine().time().deltaTime() * 3.0f, 0.0f, 1.0f));
}

// The fire and reload buttons are for fingers: a desktop player has the mouse and R, and two
// red boxes over the right of the view would only hide what comes at him.
void WeaponController::setButtons(bool on) {
    const auto* screen = engine().findSystem<dusk::Screen>();
    // Without a screen system, or on a screen that is not touch, a request to show the buttons
    // turns into hiding them.
    on = on && screen && screen->touchScreen();
    if (button1) button1->setActive(on);
    if (button2) button2->setActive(on);
}
