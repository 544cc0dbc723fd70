#pragma once

namespace dusk {

// Registers AudioSource and AudioListener by name and the reader of WAV/OGG clip files.
void registerAudioTypes();

}  // namespace dusk
