#pragma once
// The relay of saved values: a component that wants its state carried over puts a
// SaveHelper on its object and answers "SendValues" (hand over your state with SetValues)
// and "SetSavedValues" (take this list back).
#include "engine/core/core.h"

#include <memory>
#include <string>
#include <vector>

class SaveHelper : public dusk::Component {
    DUSK_COMPONENT(SaveHelper)
public:
    using ValueList = std::vector<std::string>;

    // Shared, so that SetValues keeps the very list it was given.
    std::shared_ptr<ValueList> Values = std::make_shared<ValueList>();

    void CallScriptGetValues();
    void SetValues(std::shared_ptr<ValueList> valueList) { Values = std::move(valueList); }
    void SetValues(const ValueList& valueList) { Values = std::make_shared<ValueList>(valueList); }
    const ValueList& HandlerGetValues() const { return *Values; }
    int ValuesCount() const { return static_cast<int>(Values->size()); }
    void LoadSavedValues(const ValueList& values);

private:
    ValueList valuesForDump() const { return *Values; }
    void setValuesFromLevel(ValueList v) { SetValues(v); }
};
