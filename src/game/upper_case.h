#pragma once
// Upper case for HUD rows; the language table finds a row's entry in capitals the same way.
#include "engine/platform/text_case.h"

#include <string>
#include <string_view>

inline std::string ToUpperText(std::string_view text) { return dusk::upperCaseText(text); }
