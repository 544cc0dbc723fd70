#pragma once

namespace dusk {

// Registers Animation, Animator and CutscenePlayer by name and the reader of animation
// clip files (JSON records of AnimationClip).
void registerAnimTypes();

}  // namespace dusk
