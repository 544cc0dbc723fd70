#pragma once
// A small editing panel over the config store: three text fields (section, key, value) and
// buttons that write, read and remove entries and delete the file. It reaches every write
// path of the store, which makes it the quickest way to try a damaged or odd file by hand.
#include "src/config/config_manager.h"

#include "engine/core/core.h"
#include "engine/ui/text.h"

#include <string>

class ExampleSerialize : public dusk::Component {
    DUSK_COMPONENT(ExampleSerialize)
public:
    std::string ConfigName = "GameConfig";
    bool showDebug = false;
    bool usePlayerPrefs = false;
    dusk::Ref<dusk::Text> Section, Key, Value;

    Kelvane::Configuration::ConfigManager config;

    void start() override;

    void SerializeValue();
    void DeserializeValue();
    void RemoveKey();
    void RemoveSection();
    void RemoveFile();

private:
    std::string textOf(const dusk::Ref<dusk::Text>& field) const { return field ? field->text : std::string(); }
};
