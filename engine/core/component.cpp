/*
 * Implements the part of a component that leans on its object and engine: lookups and messages go
 * through the owner, timed sequences through the engine. All but typeName need owner_ to be set,
 * so a constructor can't call them.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/reflect.h"

namespace dusk {

std::string_view Component::typeName() const { return typeInfo().name; }

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

// Before awake, or once destroyed, only the flag changes and no enable or disable step runs. The
// engine is told of the change in either case, as a component waiting for start may now be ready.
void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    engine().noteSceneChange();
    if (!awoken_ || destroyed_) return;
    if (on) owner_->enableComponent(*this);
    else owner_->disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

RoutineId Component::startCoroutine(Routine routine) { return engine().startRoutine(*this, std::move(routine)); }

void Component::stopCoroutine(RoutineId id) { engine().stopRoutine(id); }

void Component::stopAllCoroutines() { engine().stopRoutines(*this); }

void Component::sendMessage(std::string_view method, const Value& arg) { owner_->sendMessage(method, arg); }

}  // namespace dusk
