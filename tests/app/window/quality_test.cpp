// Every quality setting the options can change reaches what the renderer is given: one
// setting changed alone changes its own value in the picture's quality and nothing else.
#include "app/window/scene_frame.h"

#include "engine/core/engine.h"
#include "engine/platform/quality_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using dusk::QualitySettings;

// Floats are compared exactly, which works because both sides come from the same calculation: a
// value no setter touched comes out bit for bit equal.
bool same(const dusk::gfx::Quality& a, const dusk::gfx::Quality& b) {
    return a.msaaSamples == b.msaaSamples && a.anisotropy == b.anisotropy && a.trilinear == b.trilinear &&
           a.mipBias == b.mipBias && a.bonesPerVertex == b.bonesPerVertex && a.shadowTile == b.shadowTile &&
           a.shadowDistance == b.shadowDistance && a.shadowCascades == b.shadowCascades &&
           a.renderScale == b.renderScale;
}

TEST(QualityReachesTheRenderer, EachSettingChangesItsOwnValue) {
    struct Case {
        const char* name;
        // Applied on top of quality level 1, so it must pick a value that level does not already
        // give.
        std::function<void(QualitySettings&)> set;
        std::function<bool(const dusk::gfx::Quality&)> shows;
    };
    using dusk::gfx::Quality;
    // The expected numbers are the renderer's, not always the setting's own: ForceEnable must
    // arrive as anisotropy 16, a texture limit of 2 as a mip bias of 2.0. The fractions 7.5 and
    // 0.5 are exact in binary, so == is enough.
    const Case cases[] = {
        {"anti-aliasing", [](QualitySettings& s) { s.setAntiAliasing(8); }, [](const Quality& q) { return q.msaaSamples == 8; }},
        {"anisotropic filtering", [](QualitySettings& s) { s.setAnisotropicFiltering(dusk::AnisotropicFiltering::ForceEnable); },
         [](const Quality& q) { return q.anisotropy == 16.0f; }},
        {"no filtering", [](QualitySettings& s) { s.setAnisotropicFiltering(dusk::AnisotropicFiltering::Disable); },
         [](const Quality& q) { return q.anisotropy == 1.0f && !q.trilinear; }},
        {"texture limit", [](QualitySettings& s) { s.setMasterTextureLimit(2); }, [](const Quality& q) { return q.mipBias == 2.0f; }},
        {"blend weights", [](QualitySettings& s) { s.setBlendWeights(dusk::BlendWeights::OneBone); },
         [](const Quality& q) { return q.bonesPerVertex == 1; }},
        {"shadow resolution", [](QualitySettings& s) { s.setShadowResolution(dusk::ShadowResolution::VeryHigh); },
         [](const Quality& q) { return q.shadowTile == 2048; }},
        {"shadow distance", [](QualitySettings& s) { s.setShadowDistance(7.5f); }, [](const Quality& q) { return q.shadowDistance == 7.5f; }},
        {"shadow cascades", [](QualitySettings& s) { s.setShadowCascades(4); }, [](const Quality& q) { return q.shadowCascades == 4; }},
        {"render scale", [](QualitySettings& s) { s.setRenderScale(0.5f); }, [](const Quality& q) { return q.renderScale == 0.5f; }},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps one case's setting out of the next.
        dusk::Engine engine;
        QualitySettings& settings = engine.system<QualitySettings>();
        settings.setQualityLevel(1);
        // Held by value, and taken after the level but before the setter, so it stays the baseline
        // when the settings change.
        const Quality before = dusk::window::renderQuality(settings);
        c.set(settings);
        const Quality after = dusk::window::renderQuality(settings);
        EXPECT_TRUE(c.shows(after)) << c.name;
        // Guards the check above: had level 1 already given 4 cascades, that check would pass even
        // with a setter that did nothing, but the two qualities would be equal and fail here.
        EXPECT_FALSE(same(before, after)) << c.name << " changed nothing the renderer reads";
    }
}

}  // namespace
