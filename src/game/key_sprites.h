#pragma once
// The mouse-button sprites of the key prompts ("Mouse0" left, "Mouse1" right, "Mouse2"
// middle). Until the content ships pictures of its own, plain drawings made here stand in
// under those names; a sprite the content registry already maps is never replaced.
#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 3> kMouseKeySprites = {"Mouse0", "Mouse1", "Mouse2"};

bool IsMouseKey(std::string_view key);
void EnsureKeySprites();
