/*
 * Ties the text enums to their names and lists the text component's settings for reflection.
 * Nothing is measured or drawn here.
 */
#include "engine/ui/text.h"

// Each pair ties a name to its enumerator, so a new enumerator needs a pair of its own to be known
// by name. The pairs stand outside the namespace, hence the full dusk:: qualification.
DUSK_ENUM(dusk::TextAnchor, {"UpperLeft", dusk::TextAnchor::UpperLeft}, {"UpperCenter", dusk::TextAnchor::UpperCenter},
          {"UpperRight", dusk::TextAnchor::UpperRight}, {"MiddleLeft", dusk::TextAnchor::MiddleLeft},
          {"MiddleCenter", dusk::TextAnchor::MiddleCenter}, {"MiddleRight", dusk::TextAnchor::MiddleRight},
          {"LowerLeft", dusk::TextAnchor::LowerLeft}, {"LowerCenter", dusk::TextAnchor::LowerCenter},
          {"LowerRight", dusk::TextAnchor::LowerRight})
DUSK_ENUM(dusk::FontStyle, {"Normal", dusk::FontStyle::Normal}, {"Bold", dusk::FontStyle::Bold},
          {"Italic", dusk::FontStyle::Italic}, {"BoldAndItalic", dusk::FontStyle::BoldAndItalic})
DUSK_ENUM(dusk::HorizontalWrapMode, {"Wrap", dusk::HorizontalWrapMode::Wrap}, {"Overflow", dusk::HorizontalWrapMode::Overflow})
DUSK_ENUM(dusk::VerticalWrapMode, {"Truncate", dusk::VerticalWrapMode::Truncate}, {"Overflow", dusk::VerticalWrapMode::Overflow})

namespace dusk {

void Text::reflect(Reflector<Text>& r) {
    // Brings in what Graphic reflects, so its members are not repeated below.
    r.base<Graphic>();
    r.field("text", &Text::text);
    r.field("font", &Text::font);
    r.field("fontSize", &Text::fontSize);
    r.field("fontStyle", &Text::fontStyle);
    r.field("alignment", &Text::alignment);
    r.field("lineSpacing", &Text::lineSpacing);
    r.field("supportRichText", &Text::supportRichText);
    r.field("horizontalOverflow", &Text::horizontalOverflow);
    r.field("verticalOverflow", &Text::verticalOverflow);
    // The three best-fit settings belong together: the two sizes matter only while this flag is
    // on, and fontSize only while it is off.
    r.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    r.field("resizeTextMinSize", &Text::resizeTextMinSize);
    r.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace dusk
