/*
 * Keeps the engine's language, the dropdown and the config store in step. At start it finds the
 * store and fills the dropdown before showing the current language, since ShowInRow searches the
 * dropdown's options. ApplyLanguage runs the other way, from the dropdown to the engine and then
 * to the store.
 */
#include "src/menu/language_options.h"

#include "src/game/dravik_game_manager.h"

#include "engine/platform/language.h"

#include <algorithm>

void LanguageOptions::reflect(dusk::Reflector<LanguageOptions>& r) {
    r.field("language", &LanguageOptions::language);
    r.field("configActions", &LanguageOptions::configActions);
    r.field("gameManager", &LanguageOptions::gameManager);
    r.method("ApplyLanguage", &LanguageOptions::ApplyLanguage);
    r.method("SetLanguage", &LanguageOptions::SetLanguage);
}

void LanguageOptions::start() {
    FindStore();
    auto& languages = engine().system<dusk::Language>();
    if (language) {
        language->clearOptions();
        language->addOptions(languages.available());
    }
    // With no store found, the language already in use is left alone.
    if (configActions || gameManager) languages.use(StoredLanguage().value_or(dusk::Language::kDefault));
    ShowInRow();
}

void LanguageOptions::ApplyLanguage() {
    if (!language) return;
    // The name that use returns is what gets stored, not the text picked in the row.
    const std::string& now = engine().system<dusk::Language>().use(language->optionText(language->value()));
    ShowInRow();
    if (configActions) configActions->Serialize(kSection, kKey, now);
    else if (gameManager) gameManager->Serialize(kSection, kKey, now);
}

void LanguageOptions::SetLanguage(const std::string& name) {
    engine().system<dusk::Language>().use(name);
    ShowInRow();
}

void LanguageOptions::FindStore() {
    dusk::GameObject* manager = engine().find("GAMEMANAGER");
    if (!manager) manager = engine().find("MENUMANAGER");
    if (!manager) return;
    if (auto* front = manager->getComponent<ConfigActionManager>()) configActions = front;
    else if (auto* gm = manager->getComponent<Dravik_GameManager>()) gameManager = gm;
}

void LanguageOptions::ShowInRow() {
    if (!language) return;
    const std::string& now = engine().system<dusk::Language>().current();
    // Set without notifying, so that showing the language does not count as a choice. No match
    // leaves the row as it was.
    for (int i = 0; i < static_cast<int>(language->options.size()); ++i)
        if (language->optionText(i) == now) language->setValueWithoutNotify(i);
}

std::optional<std::string> LanguageOptions::StoredLanguage() const {
    // A missing key ends in nullopt, which start turns into the default language.
    if (configActions && configActions->ContainsSectionKey(kSection, kKey)) return configActions->Deserialize(kSection, kKey);
    if (gameManager && gameManager->ContainsSectionKey(kSection, kKey)) return gameManager->Deserialize(kSection, kKey);
    return std::nullopt;
}
