#pragma once
// Graphics quality: named levels, each a set of values, and the individual values the
// options menu changes one by one. Headless they are remembered and reported back; the
// window reads them when it draws.
#include "engine/core/engine.h"
#include "engine/core/reflect.h"

#include <functional>
#include <string>
#include <vector>

namespace dusk {

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };
enum class BlendWeights { OneBone = 1, TwoBones = 2, FourBones = 4 };
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class ShadowProjection { CloseFit = 0, StableFit = 1 };

struct QualityValues {
    int antiAliasing = 0;          // samples: 0, 2, 4 or 8
    AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    int masterTextureLimit = 0;    // 0 full resolution, each step halves
    BlendWeights blendWeights = BlendWeights::TwoBones;
    int vSyncCount = 1;            // 0, 1 or 2
    ShadowResolution shadowResolution = ShadowResolution::Medium;
    int shadowCascades = 2;        // 0 (none), 2 or 4
    ShadowProjection shadowProjection = ShadowProjection::StableFit;
    float shadowDistance = 40.0f;
    // The 3D picture's size against the window's (0.25..1), stretched to fill it; the HUD
    // is always drawn at the window's own size.
    float renderScale = 1.0f;
    bool operator==(const QualityValues&) const = default;
};

struct QualityLevel {
    std::string name;
    QualityValues values;
};

class QualitySettings : public EngineSystem {
public:
    explicit QualitySettings(Engine&);

    const std::vector<QualityLevel>& levels() const { return levels_; }
    std::vector<std::string> names() const;
    void setLevels(std::vector<QualityLevel> levels);
    int qualityLevel() const { return current_; }
    // Takes that level's values; an index outside the list is refused with a warning.
    void setQualityLevel(int index);

    const QualityValues& values() const { return values_; }
    int antiAliasing() const { return values_.antiAliasing; }
    // Sample counts other than 0, 2, 4 and 8 become the nearest lower one.
    void setAntiAliasing(int samples);
    AnisotropicFiltering anisotropicFiltering() const { return values_.anisotropicFiltering; }
    void setAnisotropicFiltering(AnisotropicFiltering a) { values_.anisotropicFiltering = a; changed(); }
    int masterTextureLimit() const { return values_.masterTextureLimit; }
    void setMasterTextureLimit(int limit);
    BlendWeights blendWeights() const { return values_.blendWeights; }
    void setBlendWeights(BlendWeights b) { values_.blendWeights = b; changed(); }
    int vSyncCount() const { return values_.vSyncCount; }
    void setVSyncCount(int count);
    ShadowResolution shadowResolution() const { return values_.shadowResolution; }
    void setShadowResolution(ShadowResolution r) { values_.shadowResolution = r; changed(); }
    int shadowCascades() const { return values_.shadowCascades; }
    void setShadowCascades(int cascades);
    ShadowProjection shadowProjection() const { return values_.shadowProjection; }
    void setShadowProjection(ShadowProjection p) { values_.shadowProjection = p; changed(); }
    float shadowDistance() const { return values_.shadowDistance; }
    void setShadowDistance(float d) { values_.shadowDistance = d < 0.0f ? 0.0f : d; changed(); }
    float renderScale() const { return values_.renderScale; }
    void setRenderScale(float scale);

    void onChange(std::function<void(const QualitySettings&)> hook) { hook_ = std::move(hook); }
    // The platform's memory of the player's choice (player_settings.h): called after every
    // change, beside the window's hook.
    void rememberChanges(std::function<void(const QualitySettings&)> keep) { keep_ = std::move(keep); }

private:
    void changed() {
        if (hook_) hook_(*this);
        if (keep_) keep_(*this);
    }
    std::vector<QualityLevel> levels_;
    int current_ = 0;
    QualityValues values_;
    std::function<void(const QualitySettings&)> hook_;
    std::function<void(const QualitySettings&)> keep_;
};

}  // namespace dusk

DUSK_ENUM(dusk::AnisotropicFiltering, {"Disable", dusk::AnisotropicFiltering::Disable},
          {"Enable", dusk::AnisotropicFiltering::Enable}, {"ForceEnable", dusk::AnisotropicFiltering::ForceEnable})
DUSK_ENUM(dusk::BlendWeights, {"OneBone", dusk::BlendWeights::OneBone}, {"TwoBones", dusk::BlendWeights::TwoBones},
          {"FourBones", dusk::BlendWeights::FourBones})
DUSK_ENUM(dusk::ShadowResolution, {"Low", dusk::ShadowResolution::Low}, {"Medium", dusk::ShadowResolution::Medium},
          {"High", dusk::ShadowResolution::High}, {"VeryHigh", dusk::ShadowResolution::VeryHigh})
DUSK_ENUM(dusk::ShadowProjection, {"CloseFit", dusk::ShadowProjection::CloseFit},
          {"StableFit", dusk::ShadowProjection::StableFit})
