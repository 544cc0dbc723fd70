/*
 * Gives sound groups their text, spelled as in the header's DUSK_ENUM table.
 */
#include "engine/audio/sound_group.h"

namespace dusk {

const char* soundGroupName(SoundGroup g) {
    switch (g) {
    case SoundGroup::Effects: return "Effects";
    case SoundGroup::Ambience: return "Ambience";
    case SoundGroup::Monster: return "Monster";
    case SoundGroup::Interface: return "Interface";
    }
    // Reached only by a value outside the enumerators.
    return "Effects";
}

}  // namespace dusk
