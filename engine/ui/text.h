#pragma once
// A line or block of text. Headless it is only its content and style; the window lays out
// and draws the glyphs.
#include "engine/core/assets.h"
#include "engine/render/font.h"
#include "engine/ui/graphic.h"

#include <string>

namespace dusk {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
    DUSK_COMPONENT(Text)
public:
    std::string text;
    AssetRef<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
};

}  // namespace dusk
