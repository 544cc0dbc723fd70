/*
 * Hands the listener to the AudioSystem as it awakes, and forwards the static volume and pause
 * calls to the current engine's AudioSystem. With no current engine the getters answer full volume
 * and not paused, and the setters do nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace dusk {

void AudioListener::reflect(Reflector<AudioListener>&) {}

void AudioListener::awake() { engine().system<AudioSystem>().listenerAwoke(*this); }

float AudioListener::volume() {
    Engine* e = Engine::current();
    return e ? e->system<AudioSystem>().volume() : 1.0f;
}

void AudioListener::setVolume(float v) {
    if (Engine* e = Engine::current()) e->system<AudioSystem>().setVolume(v);
}

bool AudioListener::pause() {
    Engine* e = Engine::current();
    return e && e->system<AudioSystem>().paused();
}

void AudioListener::setPause(bool paused) {
    if (Engine* e = Engine::current()) e->system<AudioSystem>().setPaused(paused);
}

}  // namespace dusk
