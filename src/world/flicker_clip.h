#pragma once
// Flicker for a light whose clip player was given no clip of its own: a looping clip of
// the light's intensity dropping and recovering at random moments. It is drawn from the
// engine's seeded generator, so a replay with the same --seed flickers the same way.
#include <memory>

namespace dusk {
class Animation;
class Random;
struct AnimationClip;
}  // namespace dusk

inline constexpr const char* kFlickerClipName = "Flicker";

std::shared_ptr<dusk::AnimationClip> makeFlickerClip(dusk::Random& random, float intensity);

// Plays the clip player's default clip over and over, whatever wrap its clip was made with.
void loopDefaultClip(dusk::Animation& anim);
