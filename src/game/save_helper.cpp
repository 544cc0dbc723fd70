/*
 * Relays state through messages on its own object: one asks the object's components to hand over
 * their values, the other gives them a loaded list back.
 */
#include "src/game/save_helper.h"

void SaveHelper::reflect(dusk::Reflector<SaveHelper>& r) {
    r.property("Values", &SaveHelper::valuesForDump, &SaveHelper::setValuesFromLevel);
    r.method("CallScriptGetValues", &SaveHelper::CallScriptGetValues);
    r.method("HandlerGetValues", &SaveHelper::HandlerGetValues);
    r.method("ValuesCount", &SaveHelper::ValuesCount);
    r.method("LoadSavedValues", &SaveHelper::LoadSavedValues);
    // SetValues is overloaded, so the cast picks the version that copies a plain list.
    r.method("SetValues", static_cast<void (SaveHelper::*)(const ValueList&)>(&SaveHelper::SetValues));
}

void SaveHelper::CallScriptGetValues() { gameObject().sendMessage("SendValues"); }

void SaveHelper::LoadSavedValues(const ValueList& values) {
    dusk::ValueList list;
    for (auto& v : values) list.emplace_back(v);
    gameObject().sendMessage("SetSavedValues", dusk::Value(list));
}
