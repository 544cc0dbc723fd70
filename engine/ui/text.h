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
// Lines longer than the rectangle wrap at word (and Chinese character) boundaries, or run on.
enum class HorizontalWrapMode { Wrap, Overflow };
// Lines below the rectangle are left out, or run on below it.
enum class VerticalWrapMode { Truncate, Overflow };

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
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    // Runs on by default, so a rectangle drawn a little too low never hides a HUD line.
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    // Picks the largest size from resizeTextMaxSize down to resizeTextMinSize that fits the
    // rectangle, instead of fontSize.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

}  // namespace dusk
