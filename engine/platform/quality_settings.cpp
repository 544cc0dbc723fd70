#include "engine/platform/quality_settings.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>

namespace dusk {

namespace {
std::vector<QualityLevel> defaultLevels() {
    QualityValues low;
    low.antiAliasing = 0;
    low.anisotropicFiltering = AnisotropicFiltering::Disable;
    low.masterTextureLimit = 1;
    low.blendWeights = BlendWeights::OneBone;
    low.vSyncCount = 0;
    low.shadowResolution = ShadowResolution::Low;
    low.shadowCascades = 0;
    low.shadowProjection = ShadowProjection::StableFit;
    low.shadowDistance = 20.0f;
    // A phone-class low setting draws the 3D picture smaller and stretches it: most of a
    // frame's cost is per pixel. Half the window's size stretches by a whole two, which
    // copies pixels instead of blending them (half the stretch's cost on a software
    // rasteriser) with every pixel the same size.
    low.renderScale = 0.5f;
    QualityValues medium;
    medium.antiAliasing = 2;
    medium.shadowDistance = 40.0f;
    QualityValues high;
    high.antiAliasing = 4;
    high.anisotropicFiltering = AnisotropicFiltering::ForceEnable;
    high.blendWeights = BlendWeights::FourBones;
    high.shadowResolution = ShadowResolution::High;
    high.shadowCascades = 4;
    high.shadowDistance = 70.0f;
    return {{"Low", low}, {"Medium", medium}, {"High", high}};
}
}  // namespace

QualitySettings::QualitySettings(Engine&) : levels_(defaultLevels()), current_(2), values_(levels_[2].values) {}

std::vector<std::string> QualitySettings::names() const {
    std::vector<std::string> out;
    for (auto& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::setLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) return;
    levels_ = std::move(levels);
    current_ = std::min(current_, static_cast<int>(levels_.size()) - 1);
    values_ = levels_[current_].values;
    changed();
}

void QualitySettings::setQualityLevel(int index) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) {
        Log::instance().warning("QualitySettings: there is no quality level " + std::to_string(index));
        return;
    }
    current_ = index;
    values_ = levels_[index].values;
    changed();
}

void QualitySettings::setAntiAliasing(int samples) {
    values_.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
    changed();
}

void QualitySettings::setMasterTextureLimit(int limit) {
    values_.masterTextureLimit = std::clamp(limit, 0, 3);
    changed();
}

void QualitySettings::setVSyncCount(int count) {
    values_.vSyncCount = std::clamp(count, 0, 4);
    changed();
}

void QualitySettings::setRenderScale(float scale) {
    values_.renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
    changed();
}

void QualitySettings::setShadowCascades(int cascades) {
    values_.shadowCascades = cascades >= 4 ? 4 : cascades >= 2 ? 2 : 0;
    changed();
}

}  // namespace dusk
