/*
 * Looks shaders up by name, asking has() first so an unregistered name gives null.
 */
#include "engine/render/shader.h"

#include "engine/core/assets.h"

namespace dusk {

std::shared_ptr<Shader> Shader::find(const std::string& name) {
    Assets& a = Assets::instance();
    if (!a.has(kAssetKind, name)) return nullptr;
    return a.get<Shader>(name);
}

}  // namespace dusk
