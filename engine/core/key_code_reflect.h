#pragma once
// Key codes as reflected fields: written and read as their member names ("E", "Mouse0",
// "None"), the same names the config files store, so a level sets a key the way a player
// binds one.
#include "engine/core/reflect.h"
#include "engine/input/key_code.h"

template <>
struct dusk::EnumTraits<dusk::KeyCode> {
    static const ::dusk::EnumInfo& info() {
        static const ::dusk::EnumInfo i = [] {
            std::vector<std::pair<std::string, std::int64_t>> members;
            for (KeyCode k : allKeyCodes()) members.emplace_back(keyCodeName(k), static_cast<std::int64_t>(k));
            return makeEnumInfo("KeyCode", std::move(members));
        }();
        return i;
    }
};
