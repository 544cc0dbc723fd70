/*
 * Gives each field of a graphics preset the name it is reflected under.
 */
#include "src/menu/quality_levels.h"

void QualityLevels::reflect(dusk::Reflector<QualityLevels>& r) {
    using Q = QualityLevels;
    r.field("QualityName", &Q::QualityName);
    r.field("Antialiasing", &Q::Antialiasing);
    r.field("Anisotropic", &Q::Anisotropic);
    r.field("TextureQuality", &Q::TextureQuality);
    r.field("BlendWeight", &Q::BlendWeight);
    r.field("VSync", &Q::VSync);
    r.field("ShadowResolution", &Q::ShadowResolution);
    r.field("ShadowCascades", &Q::ShadowCascades);
    // The key repeats the member's spelling letter for letter, so data naming this field must do
    // the same.
    r.field("ShadowProjecion", &Q::ShadowProjecion);
    r.field("ShadowDistance", &Q::ShadowDistance);
}
