#pragma once
// Animation clips: keyframed curves and timed events. A curve drives one float of the
// object that plays the clip or of a descendant (`path`, "" for the object itself):
//   "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees), "localScale.x|y|z",
//   "localRotation.x|y|z|w" (a quaternion, as model files give bones),
//   "active" (above 0.5: active),
//   "<Component>.<field>" or "<Component>.<field>.<x|y|z|w|r|g|b|a>" (any reflected float,
//       vector or colour field: "Light.intensity", "Light.color.r"),
//   "MeshRenderer.material.<property>[.<r|g|b|a>]" ("MeshRenderer.material._EmissionColor.r").
// Keys are interpolated linearly; before the first key the curve holds the first value and
// after the last key the last value. An event calls a named method on the playing object
// (a message: every component with a method of that name receives it) when play passes
// its time.
#include "engine/core/assets.h"
#include "engine/core/reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    DUSK_STRUCT(Keyframe)
    float time = 0.0f;
    float value = 0.0f;
};

struct AnimationCurve {
    DUSK_STRUCT(AnimationCurve)
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // by time
    float evaluate(float t) const;
};

struct ClipEvent {
    DUSK_STRUCT(ClipEvent)
    float time = 0.0f;
    std::string functionName;
    Value argument;
};

struct AnimationClip {
    DUSK_STRUCT(AnimationClip)
    static constexpr const char* kAssetKind = "AnimationClip";
    std::string name;
    float length = 0.0f;  // 0: up to the last key or event
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationCurve> curves;
    std::vector<ClipEvent> events;
    // A model file's animation whose bone curves this clip plays ("monster.glb#walk",
    // beside the clip's own file); the clip's own curves and events come on top.
    std::string source;

    // Seconds; never below a tiny positive value, so looping stays well defined.
    float duration() const;

    // Where each curve's path led under one object that plays the clip, as of a state of
    // its scene: finding the path again every frame costs more than the curves themselves.
    struct Binding {
        std::weak_ptr<GameObject> root;
        const GameObject* rootAt = nullptr;
        std::uint64_t sceneAt = 0;
        std::vector<GameObject*> targets;  // per curve; null where the path leads nowhere
        bool distinct = false;  // no two curves drive the same property of the same object
    };
    mutable std::vector<Binding> bindings;
    // Sorts keys and events by time.
    void normalize();
};

// A clip slot names a shared clip or writes one in place as a record.
template <>
struct Codec<AssetRef<AnimationClip>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Asset};
        d.assetKind = AnimationClip::kAssetKind;
        return d;
    }
    static Value encode(const AssetRef<AnimationClip>& r);
    static AssetRef<AnimationClip> decode(const Value& v);
};

// Local time of a clip played for `t` seconds under a wrap mode (Default counts as Once).
float wrapTime(float t, float length, WrapMode mode);

}  // namespace dusk

DUSK_ENUM(dusk::WrapMode, {"Default", dusk::WrapMode::Default}, {"Once", dusk::WrapMode::Once},
          {"Loop", dusk::WrapMode::Loop}, {"PingPong", dusk::WrapMode::PingPong},
          {"ClampForever", dusk::WrapMode::ClampForever})
