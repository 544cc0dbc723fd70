#pragma once
// Upper case for texts the player reads. They come in UTF-8 and may be Chinese (which has
// no case), so this maps the letters of the Latin, Greek and Cyrillic blocks one to one and
// leaves every other character, and any broken byte sequence, exactly as it was.
#include <string>
#include <string_view>

namespace dusk {

std::string upperCaseText(std::string_view text);

}  // namespace dusk
