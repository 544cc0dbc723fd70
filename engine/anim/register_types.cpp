#include "engine/anim/register_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/cutscene_player.h"
#include "engine/core/assets.h"
#include "engine/render/asset_file.h"

namespace dusk {

void registerAnimTypes() {
    registerComponent<Animation>();
    registerComponent<Animator>();
    registerComponent<CutscenePlayer>();
    Assets::instance().registerLoader(AnimationClip::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        auto clip = std::make_shared<AnimationClip>(Codec<AnimationClip>::decode(readJsonValueFile(file)));
        if (clip->name.empty()) clip->name = name;
        clip->normalize();
        return std::static_pointer_cast<void>(clip);
    });
}

}  // namespace dusk
