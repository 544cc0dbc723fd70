#pragma once
// The player's own choices in the config file's "Game" section, beside "Volume" and
// "Sensitivity": one key each. A file written before a choice existed simply lacks its key,
// and the game then uses the choice's default; text that is not a value of the right kind is
// reported once, naming the key, and the default is used too, so one damaged line never
// stops a level. Readers look at the shared table, so any component may ask.
#include <optional>
#include <string>
#include <string_view>

namespace Kelvane::Configuration {

inline constexpr std::string_view kGameSection = "Game";

// The keys, as the file stores them.
namespace GameKeys {
inline constexpr std::string_view FieldOfView = "FieldOfView";        // degrees, vertical
inline constexpr std::string_view HoldAndDrag = "HoldAndDrag";        // "True" / "False"
inline constexpr std::string_view RumbleStrength = "RumbleStrength";  // 0..1, 0 = off
}  // namespace GameKeys

// The stored number, or none when the key is missing or holds no number.
std::optional<float> ReadGameNumber(std::string_view key);
// The stored switch ("True"/"False" in any letter case), or none as above.
std::optional<bool> ReadGameSwitch(std::string_view key);

// How the options write them back.
std::string SwitchText(bool on);

}  // namespace Kelvane::Configuration
