#pragma once
// Numbers and truth values as the monster's log lines and snapshots write them: a float to
// seven significant digits without trailing zeros ("7.874008", "10", "1E-05"), and
// "True"/"False".
#include <cstdio>
#include <string>

namespace ai_detail {

inline std::string numberText(float value) {
    if (value == 0.0f) return "0";  // no "-0"
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text(buffer);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

inline std::string boolText(bool value) { return value ? "True" : "False"; }

}  // namespace ai_detail
