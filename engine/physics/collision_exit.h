#pragma once
// Components that need to know when a contact ends (a drawer letting go of what lay in it)
// inherit this beside Component; physics calls it the step after two colliders stop
// touching. `collision` names the other side; it has no contact points.
#include "engine/physics/collision.h"

namespace dusk {

class CollisionExitReceiver {
public:
    virtual ~CollisionExitReceiver() = default;
    virtual void onCollisionExit(const Collision& collision) = 0;
};

}  // namespace dusk
