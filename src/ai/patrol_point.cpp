/*
 * Tests a sphere around the point each frame, once per layer mask, and keeps the answers for the
 * monster's search.
 */
#include "src/ai/patrol_point.h"

#include "engine/physics/physics_world.h"

void PatrolPoint::reflect(dusk::Reflector<PatrolPoint>& r) {
    r.field("radius", &PatrolPoint::radius);
    r.field("PlayerMask", &PatrolPoint::PlayerMask);
    r.field("ZombieMask", &PatrolPoint::ZombieMask);
    r.field("InTrigger", &PatrolPoint::InTrigger);
    r.field("zombieInTrigger", &PatrolPoint::zombieInTrigger);
}

void PatrolPoint::update() {
    auto& physics = engine().system<dusk::PhysicsWorld>();
    const glm::vec3 at = transform().position();
    InTrigger = physics.checkSphere(at, radius, dusk::LayerMask(static_cast<std::uint32_t>(PlayerMask)));
    // InTrigger is rewritten every frame, but this flag is only raised here, so a passing monster
    // stays remembered after it has left.
    if (physics.checkSphere(at, radius, dusk::LayerMask(static_cast<std::uint32_t>(ZombieMask)))) zombieInTrigger = true;
}
