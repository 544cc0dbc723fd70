#pragma once
// The current level's settings block, section by section ("layers", "navigation", ...), as
// the level file gave it. Modules read their own section when the scene is loaded (path
// finding reads "navigation"); the level writer writes the block back unchanged.
#include "engine/core/engine.h"
#include "engine/core/value.h"

#include <string_view>

namespace dusk {

class LevelSettings : public EngineSystem {
public:
    explicit LevelSettings(Engine&) {}
    // Null when the level has no such section.
    const Value* section(std::string_view name) const { return settings_.find(name); }
    const ValueMap& all() const;
    void set(ValueMap settings) { settings_ = Value(std::move(settings)); }
    void sceneUnloading() override { settings_ = Value(ValueMap{}); }

private:
    Value settings_{ValueMap{}};
};

}  // namespace dusk
