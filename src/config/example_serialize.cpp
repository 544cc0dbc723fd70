/*
 * Drives one ConfigManager from three text fields. start sets the store up under the chosen file
 * name. The methods that work on an entry or a section read the fields afresh through textOf at
 * each call, so an unset field counts as empty text. DeserializeValue is the one that writes back
 * to a field.
 */
#include "src/config/example_serialize.h"

#include "engine/platform/preference_store.h"

void ExampleSerialize::reflect(dusk::Reflector<ExampleSerialize>& r) {
    using E = ExampleSerialize;
    r.field("ConfigName", &E::ConfigName);
    r.field("showDebug", &E::showDebug);
    r.field("usePlayerPrefs", &E::usePlayerPrefs);
    r.field("Section", &E::Section);
    r.field("Key", &E::Key);
    r.field("Value", &E::Value);
    r.method("SerializeValue", &E::SerializeValue);
    r.method("DeserializeValue", &E::DeserializeValue);
    r.method("RemoveKey", &E::RemoveKey);
    r.method("RemoveSection", &E::RemoveSection);
    r.method("RemoveFile", &E::RemoveFile);
}

void ExampleSerialize::start() {
    std::string file = ConfigName;
    if (usePlayerPrefs) {
        auto& prefs = engine().system<dusk::PreferenceStore>();
        // With no remembered name the result is empty, and it goes through the same check as a
        // stored name.
        file = prefs.HasKey("GameConfig") ? prefs.GetString("GameConfig") : std::string();
        // The remembered name comes from outside: it may only name a file in the Data folder.
        if (!Kelvane::Configuration::ConfigManager::IsPlainFileName(file)) {
            dusk::Debug::LogError("The remembered config name is not a plain file name in the Data folder; using " +
                                  ConfigName);
            file = ConfigName;
        }
    }
    config.Setup(showDebug, file);
}

void ExampleSerialize::SerializeValue() { config.Serialize(textOf(Section), textOf(Key), textOf(Value)); }

void ExampleSerialize::DeserializeValue() {
    // A missing entry empties the field, so text from an earlier read does not stay on screen.
    std::string value = config.Deserialize(textOf(Section), textOf(Key)).value_or("");
    if (Value) Value->text = value;
}

void ExampleSerialize::RemoveKey() { config.RemoveSectionKey(textOf(Section), textOf(Key)); }

void ExampleSerialize::RemoveSection() { config.RemoveSection(textOf(Section)); }

void ExampleSerialize::RemoveFile() { config.RemoveFile(ConfigName); }
