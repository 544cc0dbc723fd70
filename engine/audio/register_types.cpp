/*
 * Makes the audio components known to the component registry and tells Assets how to read clip
 * files; without that reader, fetching a mapped clip throws.
 */
#include "engine/audio/register_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"

namespace dusk {

void registerAudioTypes() {
    registerComponent<AudioSource>();
    registerComponent<AudioListener>();
    Assets::instance().registerLoader(AudioClip::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        // The table holds untyped pointers for all kinds; Assets::get<T> casts back.
        return std::static_pointer_cast<void>(AudioClip::load(name, file));
    });
}

}  // namespace dusk
