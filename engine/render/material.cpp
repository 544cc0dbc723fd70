/*
 * Registers a material's fields and looks up its properties by name in one map per kind of value,
 * with a fallback where the name is missing.
 */
#include "engine/render/material.h"

namespace dusk {

void Material::reflect(Reflector<Material>& r) {
    r.field("name", &Material::name);
    r.field("shader", &Material::shader);
    r.field("colors", &Material::colors);
    r.field("floats", &Material::floats);
    r.field("textures", &Material::textures);
    r.field("textureOffsets", &Material::textureOffsets);
    r.field("textureScales", &Material::textureScales);
}

Color Material::getColor(const std::string& property) const {
    // find() rather than operator[] keeps a read from adding an entry, which hasProperty() would
    // then report.
    auto it = colors.find(property);
    return it == colors.end() ? Color::clear() : it->second;
}

float Material::getFloat(const std::string& property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::getTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second.asset;
}

void Material::setTexture(const std::string& property, std::shared_ptr<Texture> t) {
    // The name is copied before the next line moves t away. A null texture still stores an entry,
    // with an empty name.
    std::string n = t ? t->name : std::string();
    textures[property] = AssetRef<Texture>(std::move(n), std::move(t));
}

glm::vec2 Material::getTextureOffset(const std::string& property) const {
    auto it = textureOffsets.find(property);
    return it == textureOffsets.end() ? glm::vec2(0.0f) : it->second;
}

glm::vec2 Material::getTextureScale(const std::string& property) const {
    auto it = textureScales.find(property);
    // The fallback is one, not zero, so an unset scale leaves texture coordinates unchanged.
    return it == textureScales.end() ? glm::vec2(1.0f) : it->second;
}

bool Material::hasProperty(const std::string& property) const {
    // Offsets and scales don't count as properties here.
    return colors.count(property) || floats.count(property) || textures.count(property);
}

}  // namespace dusk
