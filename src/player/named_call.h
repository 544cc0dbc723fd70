#pragma once
// Calls on player partners that live in other modules (health, footsteps, the item
// switcher): reached by their registered method names, so this module builds without them
// and a partner that is missing is simply not called.
#include "engine/core/core.h"

#include <string_view>

namespace player_detail {

// Runs `method` on `target` when both exist; true when it ran.
inline bool callNamed(dusk::Component* target, std::string_view method, const dusk::Value& arg = {}) {
    if (!target || target->destroyed()) return false;
    const dusk::MethodInfo* m = target->typeInfo().findMethod(method);
    if (!m) return false;
    m->invoke(static_cast<void*>(target), arg);
    return true;
}

}  // namespace player_detail
