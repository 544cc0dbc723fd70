#pragma once
// The ears: sounds are placed relative to the object carrying the listener (the player's
// camera). The global volume scales every sound; the game manager sets it from the config.
#include "engine/core/reflect.h"

namespace dusk {

class AudioListener : public Component {
    DUSK_COMPONENT(AudioListener)
public:
    void awake() override;

    // Global volume of the running engine, clamped to 0..1.
    static float volume();
    static void setVolume(float v);
    // Paused sounds keep their place; nothing advances while paused.
    static bool pause();
    static void setPause(bool paused);
};

}  // namespace dusk
