#include "engine/ui/text.h"

DUSK_ENUM(dusk::TextAnchor, {"UpperLeft", dusk::TextAnchor::UpperLeft}, {"UpperCenter", dusk::TextAnchor::UpperCenter},
          {"UpperRight", dusk::TextAnchor::UpperRight}, {"MiddleLeft", dusk::TextAnchor::MiddleLeft},
          {"MiddleCenter", dusk::TextAnchor::MiddleCenter}, {"MiddleRight", dusk::TextAnchor::MiddleRight},
          {"LowerLeft", dusk::TextAnchor::LowerLeft}, {"LowerCenter", dusk::TextAnchor::LowerCenter},
          {"LowerRight", dusk::TextAnchor::LowerRight})
DUSK_ENUM(dusk::FontStyle, {"Normal", dusk::FontStyle::Normal}, {"Bold", dusk::FontStyle::Bold},
          {"Italic", dusk::FontStyle::Italic}, {"BoldAndItalic", dusk::FontStyle::BoldAndItalic})

namespace dusk {

void Text::reflect(Reflector<Text>& r) {
    r.base<Graphic>();
    r.field("text", &Text::text);
    r.field("font", &Text::font);
    r.field("fontSize", &Text::fontSize);
    r.field("fontStyle", &Text::fontStyle);
    r.field("alignment", &Text::alignment);
    r.field("lineSpacing", &Text::lineSpacing);
    r.field("supportRichText", &Text::supportRichText);
}

}  // namespace dusk
