#pragma once
// Which volume control a sound answers to. The master volume (the listener's) scales them
// all; each group's own volume scales only its sounds, so a player can quiet the house's hum
// and keep the monster loud, or the other way round.
#include "engine/core/reflect.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>

namespace dusk {

enum class SoundGroup { Effects, Ambience, Monster, Interface };
inline constexpr std::size_t kSoundGroupCount = 4;
inline constexpr std::array<SoundGroup, kSoundGroupCount> kSoundGroups{SoundGroup::Effects, SoundGroup::Ambience,
                                                                       SoundGroup::Monster, SoundGroup::Interface};
const char* soundGroupName(SoundGroup g);

// What a one-shot at a point says about itself: its group, what a caption shows for it, and
// where a caption should say it comes from when that is not where it is played (a sting
// played at the ear for a scare that happens across the room).
struct SoundLabel {
    SoundGroup group = SoundGroup::Effects;
    std::string caption;
    std::optional<glm::vec3> heardFrom;
};

}  // namespace dusk

DUSK_ENUM(dusk::SoundGroup, {"Effects", dusk::SoundGroup::Effects}, {"Ambience", dusk::SoundGroup::Ambience},
          {"Monster", dusk::SoundGroup::Monster}, {"Interface", dusk::SoundGroup::Interface})
