/*
 * Registers the animation components and the loader that builds an AnimationClip from an asset
 * file. A .glb file becomes curves directly; anything else is decoded as JSON and may pull in more
 * curves from the model file its source names. Both ways end in the same naming and normalize()
 * steps.
 */
#include "engine/anim/register_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/cutscene_player.h"
#include "engine/anim/skinned_mesh_renderer.h"
#include "engine/core/assets.h"
#include "engine/render/asset_file.h"
#include "engine/render/gltf_model.h"

#include <stdexcept>

namespace dusk {

namespace {

// A model file's animation as curves on the bones' paths; the clip's own length, when it
// has one, wins.
void addModelCurves(AnimationClip& clip, const std::filesystem::path& file, const std::string& part) {
    ModelAnimation a = readGlbAnimation(file, part);
    // Only gaps are filled, so a name or positive length from the clip's JSON stays.
    if (clip.name.empty()) clip.name = a.name;
    if (clip.length <= 0.0f) clip.length = a.length;
    static const char* position[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
    static const char* rotation[] = {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"};
    static const char* scale[] = {"localScale.x", "localScale.y", "localScale.z"};
    for (const ModelTrack& t : a.tracks) {
        const char** names = t.target == ModelTrack::Target::Position ? position : t.target == ModelTrack::Target::Rotation ? rotation : scale;
        // Each component becomes its own curve: a rotation track with 10 keys gives four curves of
        // 10 keys, named as Pose::apply() expects. Every time needs a matching value.
        const int comps = t.target == ModelTrack::Target::Rotation ? 4 : 3;
        for (int c = 0; c < comps; ++c) {
            AnimationCurve curve;
            curve.path = t.path;
            curve.property = names[c];
            for (size_t k = 0; k < t.times.size(); ++k) curve.keys.push_back({t.times[k], t.values[k][c]});
            clip.curves.push_back(std::move(curve));
        }
    }
}

}  // namespace

void registerAnimTypes() {
    registerComponent<Animation>();
    registerComponent<Animator>();
    registerComponent<CutscenePlayer>();
    registerComponent<SkinnedMeshRenderer>();
    Assets::instance().registerLoader(AnimationClip::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        ModelPart model = splitModelPart(file);
        std::shared_ptr<AnimationClip> clip;
        if (model.file.extension() == ".glb") {
            clip = std::make_shared<AnimationClip>();
            addModelCurves(*clip, model.file, model.part);
        } else {
            clip = std::make_shared<AnimationClip>(Codec<AnimationClip>::decode(readJsonValueFile(file)));
            if (!clip->source.empty()) {
                // Beside the clip's own file or below it, never elsewhere.
                std::filesystem::path rel = std::filesystem::path(clip->source).lexically_normal();
                // Normalizing first folds inner steps, so only a leading ".." can still climb:
                // "a/../b.glb" becomes "b.glb" and passes, while "a/../../b.glb" becomes
                // "../b.glb" and throws.
                if (rel.is_absolute() || (!rel.empty() && *rel.begin() == ".."))
                    throw std::runtime_error("source '" + clip->source + "' is not beside the clip file");
                ModelPart source = splitModelPart(file.parent_path() / rel);
                // Model curves are appended to those the JSON already holds.
                addModelCurves(*clip, source.file, source.part);
            }
        }
        // The asset name is the last resort, after the JSON's and the model's.
        if (clip->name.empty()) clip->name = name;
        // Runs last so that it covers the appended model curves too.
        clip->normalize();
        // The cast shares ownership, so the clip is still destroyed as an AnimationClip.
        return std::static_pointer_cast<void>(clip);
    });
}

}  // namespace dusk
