/*
 * Registers each physics component type by its own registerComponent call. Nothing here discovers
 * types by itself, so a new physics component needs a line added to the list, and the function
 * must run before registration is relied on.
 */
#include "engine/physics/register_types.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace dusk {

void registerPhysicsTypes() {
    registerComponent<BoxCollider>();
    registerComponent<SphereCollider>();
    registerComponent<CapsuleCollider>();
    registerComponent<MeshCollider>();
    registerComponent<PlaneCollider>();
    registerComponent<CharacterController>();
    registerComponent<Rigidbody>();
    registerComponent<HingeJoint>();
}

}  // namespace dusk
