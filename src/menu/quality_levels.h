/*
 * Holds one graphics preset as a name, a group of enum settings and a shadow distance, and gives
 * the enumerators their text names. The struct carries the numbers and defaults, while the
 * DUSK_ENUM lines after it pair each enumerator with a string. An enumerator added to the struct
 * needs its own pair below to be known by name.
 */
#pragma once
// One graphics preset of the options menu. Its name must be the text of a quality option;
// each value is also the option index of the matching dropdown.
#include "engine/core/core.h"

#include <string>

// A preset that sets nothing starts with each enum at its weakest or plainest choice, which is 0
// for all but TextureQuality.
struct QualityLevels {
    DUSK_STRUCT(QualityLevels)
    enum class antialiasing { Disabled = 0, m_2x = 1, m_4x = 2, m_8x = 3 };
    enum class anisotropic { Disabled = 0, PerTexture = 1, ForcedOn = 2 };
    // The numbers rise as the resolution falls, the reverse of antialiasing: 0 is full and 3 is
    // the coarsest.
    enum class textureQuality { FullRes = 0, HalfRes = 1, QuarterRes = 2, EightRes = 3 };
    // The value is a position in the list, not a bone count: m_4Bones is 2. The m_ prefix is
    // needed because an identifier cannot begin with a digit.
    enum class blendWeight { m_1Bone = 0, m_2Bones = 1, m_4Bones = 2 };
    enum class vSync { DontSync = 0, EveryVBank = 1, EverySecondVBank = 2 };
    enum class shadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
    // Also positions, not counts, so FourCascades is 2.
    enum class shadowCascades { NoCascades = 0, TwoCascades = 1, FourCascades = 2 };
    enum class shadowProjecion { CloseFit = 0, StableFit = 1 };

    std::string QualityName;
    antialiasing Antialiasing = antialiasing::Disabled;
    anisotropic Anisotropic = anisotropic::Disabled;
    textureQuality TextureQuality = textureQuality::EightRes;
    blendWeight BlendWeight = blendWeight::m_1Bone;
    vSync VSync = vSync::DontSync;
    shadowResolution ShadowResolution = shadowResolution::Low;
    shadowCascades ShadowCascades = shadowCascades::NoCascades;
    shadowProjecion ShadowProjecion = shadowProjecion::CloseFit;
    // The one setting held as a plain int, so no enum limits its values here.
    int ShadowDistance = 0;
};

// These lines stand after the struct because they refer to its nested enums, which must be
// declared first.
DUSK_ENUM(QualityLevels::antialiasing, {"Disabled", QualityLevels::antialiasing::Disabled},
          {"m_2x", QualityLevels::antialiasing::m_2x}, {"m_4x", QualityLevels::antialiasing::m_4x},
          {"m_8x", QualityLevels::antialiasing::m_8x})
DUSK_ENUM(QualityLevels::anisotropic, {"Disabled", QualityLevels::anisotropic::Disabled},
          {"PerTexture", QualityLevels::anisotropic::PerTexture}, {"ForcedOn", QualityLevels::anisotropic::ForcedOn})
DUSK_ENUM(QualityLevels::textureQuality, {"FullRes", QualityLevels::textureQuality::FullRes},
          {"HalfRes", QualityLevels::textureQuality::HalfRes},
          {"QuarterRes", QualityLevels::textureQuality::QuarterRes},
          {"EightRes", QualityLevels::textureQuality::EightRes})
DUSK_ENUM(QualityLevels::blendWeight, {"m_1Bone", QualityLevels::blendWeight::m_1Bone},
          {"m_2Bones", QualityLevels::blendWeight::m_2Bones}, {"m_4Bones", QualityLevels::blendWeight::m_4Bones})
DUSK_ENUM(QualityLevels::vSync, {"DontSync", QualityLevels::vSync::DontSync},
          {"EveryVBank", QualityLevels::vSync::EveryVBank},
          {"EverySecondVBank", QualityLevels::vSync::EverySecondVBank})
DUSK_ENUM(QualityLevels::shadowResolution, {"Low", QualityLevels::shadowResolution::Low},
          {"Medium", QualityLevels::shadowResolution::Medium}, {"High", QualityLevels::shadowResolution::High},
          {"VeryHigh", QualityLevels::shadowResolution::VeryHigh})
DUSK_ENUM(QualityLevels::shadowCascades, {"NoCascades", QualityLevels::shadowCascades::NoCascades},
          {"TwoCascades", QualityLevels::shadowCascades::TwoCascades},
          {"FourCascades", QualityLevels::shadowCascades::FourCascades})
DUSK_ENUM(QualityLevels::shadowProjecion, {"CloseFit", QualityLevels::shadowProjecion::CloseFit},
          {"StableFit", QualityLevels::shadowProjecion::StableFit})
