#pragma once
// The player's screen and graphics quality, remembered by the platform between sessions: the
// quality level the game last set (with any single values it changed after it, a "Custom"
// setting) and the size and full-screen state it last asked of the screen. The game's own
// options logic leaves the engine as it is while it loads its config, so without this every
// session would start at the default level whatever the menu shows.
//
// They live in "player_settings.json" beside the preference store, not in it: the game's
// "delete all" and its config files are its own business and leave them alone. A damaged
// file, or an entry of the wrong kind or out of range, is reported and that setting starts
// at its default.
#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"

namespace dusk {

class PlayerSettingsStore : public PreferenceStore {
public:
    static constexpr const char* kFileName = "player_settings.json";
    // On the file in the application data folder as it is when the store is first used.
    explicit PlayerSettingsStore(Engine& engine);
};

// Starts `engine`'s screen and quality settings from what the game set in the last session
// on this data folder, and keeps what it sets from now on. The game's executable calls it
// once, before the first level loads. Engines made without it (tests, tools, benchmarks)
// start at the defaults and remember nothing, so they never share a choice through a folder.
void rememberPlayerSettings(Engine& engine);

}  // namespace dusk
