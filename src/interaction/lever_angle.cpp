/*
 * Applies a lever's physics settings. On start its collider is paired with that of each listed
 * object so the two ignore each other; entries that are null or have no collider are skipped.
 * After that, `hold` is copied to the rigidbody on every update.
 */
#include "src/interaction/lever_angle.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

#include <cstdio>

void LeverAngle::start() {
    auto* own = gameObject().getComponent<dusk::Collider>();
    if (!own) return;
    for (auto& other : IgnoreColliders) {
        auto* theirs = other ? other->getComponent<dusk::Collider>() : nullptr;
        if (theirs) engine().system<dusk::PhysicsWorld>().ignoreCollision(*own, *theirs);
    }
}

void LeverAngle::update() {
    if (DebugEulerAngle) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(transform().eulerAngles().x));
        dusk::Debug::LogShown(buf);
    }
    // Written every frame, so a kinematic flag set elsewhere on this body lasts only until the
    // next update.
    if (auto* body = gameObject().getComponent<dusk::Rigidbody>()) body->isKinematic = hold;
}

void LeverAngle::reflect(dusk::Reflector<LeverAngle>& r) {
    r.field("IgnoreColliders", &LeverAngle::IgnoreColliders);
    r.field("DebugEulerAngle", &LeverAngle::DebugEulerAngle);
    r.field("hold", &LeverAngle::hold);
}
