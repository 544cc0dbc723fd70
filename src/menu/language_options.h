#pragma once
// The language row of the options panel. When it starts it puts the stored language
// ("Game"/"Language"; none stored is the default) in use and shows it; Apply switches to the
// chosen one at once and stores it. The texts themselves stay as designed everywhere in the
// game: only what is drawn changes.
#include "src/config/config_action_manager.h"

#include "engine/core/core.h"
#include "engine/ui/dropdown.h"

#include <optional>
#include <string>

class Dravik_GameManager;

class LanguageOptions : public dusk::Component {
    DUSK_COMPONENT(LanguageOptions)
public:
    static constexpr const char* kSection = "Game";
    static constexpr const char* kKey = "Language";

    dusk::Ref<dusk::Dropdown> language;
    // Found when it starts, as the rest of the options find theirs: the menu's config
    // front-end, or a level's game manager.
    dusk::Ref<ConfigActionManager> configActions;
    dusk::Ref<Dravik_GameManager> gameManager;

    void start() override;
    void ApplyLanguage();
    // Switches now and shows it in the row, without storing it (the console's way).
    void SetLanguage(const std::string& name);

private:
    void FindStore();
    void ShowInRow();
    std::optional<std::string> StoredLanguage() const;
};
