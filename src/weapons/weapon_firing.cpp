// Shots, marks and the kick of the firearm.
#include "src/weapons/weapon_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace {
float now(const dusk::Engine& e) { return static_cast<float>(e.time().time()); }
}  // namespace

// Holding the trigger in any mode fires one shot every `fireRate` seconds: a gate that has
// been idle longer than that reopens as if the last shot were a frame ago.
bool WeaponController::fireGateOpen() {
    const float t = now(engine());
    if (t - fireRate > nextFireTime) nextFireTime = t - engine().time().deltaTime();
    return t > nextFireTime;
}

void WeaponController::FireOneBullet() {
    if (draw || reloading) return;
    if (bulletsRemaining <= 0) {
        startCoroutine(OutOfAmmo());
        return;
    }
    if (!fireGateOpen()) return;
    nextFireTime = now(engine()) + fireRate;
    castShot();
    if (aSource && soundFire) aSource->playOneShot(soundFire);
    playClip(fireAnim, fireAnimSpeed);
    muzzleShow = true;
    recoil();
    --bulletsRemaining;
}

void WeaponController::FireShotgun() {
    if (draw || reloading) return;
    if (bulletsRemaining <= 0) {
        startCoroutine(OutOfAmmo());
        return;
    }
    if (!fireGateOpen()) return;
    for (int i = 0; i < pelletsPerShot; ++i) castShot();
    --bulletsRemaining;
    nextFireTime = now(engine()) + fireRate;
    playClip(fireAnim, fireAnimSpeed);
    if (aSource && soundFire) aSource->playOneShot(soundFire, 1.0f);
    muzzleShow = true;
    recoil();
}

// A burst always takes its full time, even when the magazine runs dry part way.
dusk::Routine WeaponController::FireBurst() {
    if (reloading || bursting || bulletsRemaining < 1) {
        if (bulletsRemaining <= 0 && !reloading) co_await OutOfAmmo();
        co_return;
    }
    const float t = now(engine());
    if (t - fireRate > nextFireTime) nextFireTime = t - engine().time().deltaTime();
    if (t <= nextFireTime) {
        bursting = false;
        co_return;
    }
    for (int shot = 0; shot < shotsPerBurst; ++shot) {
        bursting = true;
        if (bulletsRemaining > 0) {
            // The burst's own pacing decides; the gate would hold back all shots but the first.
            nextFireTime = now(engine()) - engine().time().deltaTime();
            FireOneBullet();
        }
        co_await dusk::WaitForSeconds(burstTime);
    }
    nextFireTime = now(engine()) + fireRate;
    bursting = false;
}

void WeaponController::castShot() {
    hit = {};
    if (!mainCamera) return;
    const dusk::Ray ray = mainCamera->viewportPointToRay({0.5f, 0.5f, 0.0f});
    auto& physics = engine().system<dusk::PhysicsWorld>();
    auto found = physics.raycast(ray.origin, ray.direction, range, dusk::LayerMask(static_cast<std::uint32_t>(layerMask)));
    if (!found) return;
    hit = *found;
    if (hit.rigidbody) hit.rigidbody->addForceAtPosition(ray.direction * hitforce, hit.point);
    placeMark(hit);
}

// Splinters, dust or blood by the surface's tag; a tag nobody named gets the first entry's
// mark so every shot leaves something behind.
void WeaponController::placeMark(const dusk::RaycastHit& at) {
    if (Bulletmarks.empty() || !at.gameObject) return;
    const float s = engine().random().range(0.5f, 1.0f);
    const glm::quat turn(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(at.normal));
    dusk::GameObject* surface = at.gameObject;
    const std::string& tag = surface->tag();
    auto stick = [&](dusk::GameObject& original) {
        dusk::GameObject& mark = engine().instantiate(original, at.point, turn);
        mark.transform().setPosition(at.point + at.normal * 0.02f);
        mark.transform().setLocalScale(glm::vec3(s));
        mark.setParent(surface);
    };
    for (const m_bulletmarks& entry : Bulletmarks) {
        if (entry.Tag != tag || !entry.BulletHole) continue;
        if (!entry.isFlesh) {
            stick(*entry.BulletHole);
        } else {
            engine().instantiate(*entry.BulletHole, at.point, turn);
            surface->sendMessageUpwards("ApplyDamage", dusk::Value(damage));
        }
    }
    if (std::find(tags.begin(), tags.end(), tag) == tags.end() && Bulletmarks.front().BulletHole)
        stick(*Bulletmarks.front().BulletHole);
}

void WeaponController::recoil() {
    if (!kickGO) return;
    dusk::Transform& t = kickGO->transform();
    const float side = engine().random().range(-kickSideways, kickSideways);
    t.setLocalEulerAngles(t.localEulerAngles() - glm::vec3(kickUp, side, 0.0f));
}

dusk::Routine WeaponController::OutOfAmmo() {
    if (reloading || !soundEmpty) co_return;
    const glm::vec3 at = mainCamera ? mainCamera->transform().position() : transform().position();
    dusk::playClipAtPoint(soundEmpty, at, 1.0f);
    co_return;
}
