/*
 * Reads single settings from the config store and turns them into a number or a switch. Each
 * reader fetches the text, trims it and converts the whole of it. Success clears the key's entry
 * in the map behind reported; failure goes through reportDamaged, which logs the text and
 * remembers it. A missing key returns none before either happens.
 */
#include "src/config/game_settings.h"

#include "src/config/config_manager.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace Kelvane::Configuration {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool sameLetters(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The damaged text last reported for each key: readers ask every frame of a refresh window,
// and one line in the log says it.
std::map<std::string, std::string, std::less<>>& reported() {
    static std::map<std::string, std::string, std::less<>> r;
    return r;
}

void reportDamaged(std::string_view key, const std::string& text, std::string_view wanted) {
    // try_emplace keeps an older entry, so the same bad text returns silently on the next line,
    // while a different bad text replaces it and is logged.
    auto [at, fresh] = reported().try_emplace(std::string(key), text);
    if (!fresh && at->second == text) return;
    at->second = text;
    dusk::Debug::LogWarning("Config: \"" + std::string(kGameSection) + "\" \"" + std::string(key) + "\" holds \"" +
                            text + "\", which is not " + std::string(wanted) + "; the default is used");
}

std::optional<std::string> stored(std::string_view key) {
    ConfigManager store;
    return store.Deserialize(kGameSection, key);
}

void readable(std::string_view key) {
    // Forgetting the key lets the same damage be logged again if it comes back after a good value.
    if (auto at = reported().find(key); at != reported().end()) reported().erase(at);
}

}  // namespace

std::optional<float> ReadGameNumber(std::string_view key) {
    const std::optional<std::string> text = stored(key);
    if (!text) return std::nullopt;
    const std::string_view s = trimmed(*text);
    float v = 0.0f;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: " 75 " gives 75, but "75deg" stops at the d and is refused.
    // from_chars also reads "inf" and "nan", hence the finite test.
    if (s.empty() || err != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) {
        reportDamaged(key, *text, "a number");
        return std::nullopt;
    }
    readable(key);
    return v;
}

std::optional<bool> ReadGameSwitch(std::string_view key) {
    const std::optional<std::string> text = stored(key);
    if (!text) return std::nullopt;
    const std::string_view s = trimmed(*text);
    if (sameLetters(s, "true") || sameLetters(s, "false")) {
        readable(key);
        return sameLetters(s, "true");
    }
    reportDamaged(key, *text, "True or False");
    return std::nullopt;
}

std::string SwitchText(bool on) { return on ? "True" : "False"; }

}  // namespace Kelvane::Configuration
