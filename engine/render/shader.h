#pragma once
// A shader by name. The window owns the programs; the engine only names them, so a level or
// a component can ask for one ("Standard", "Unlit", "UI", "Blur", "Vignette",
// "BloodOverlay" are always there).
#include <memory>
#include <string>

namespace dusk {

struct Shader {
    static constexpr const char* kAssetKind = "Shader";
    std::string name;
    // The named shader when it is registered, else null.
    static std::shared_ptr<Shader> find(const std::string& name);
};

}  // namespace dusk
