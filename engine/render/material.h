#pragma once
// A material: a shader name and its named properties. The renderer's lit and unlit
// meshes show through "_EmissionColor" (white lit, black dark); "_Color" is the main colour
// and "_MainTex" the main texture. Level files write materials as records or name shared
// ones; a renderer that changes its material gets its own copy first.
#include "engine/core/assets.h"
#include "engine/render/color.h"
#include "engine/render/texture.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace dusk {

struct Material {
    DUSK_STRUCT(Material)
    static constexpr const char* kAssetKind = "Material";

    std::string name;
    std::string shader = "Standard";
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    std::map<std::string, AssetRef<Texture>> textures;
    std::map<std::string, glm::vec2> textureOffsets;
    std::map<std::string, glm::vec2> textureScales;

    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    // Unknown colours read as transparent black, unknown floats as 0, as shaders see them.
    Color getColor(const std::string& property) const;
    void setColor(const std::string& property, const Color& c) { colors[property] = c; }
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float f) { floats[property] = f; }
    std::shared_ptr<Texture> getTexture(const std::string& property) const;
    void setTexture(const std::string& property, std::shared_ptr<Texture> t);
    glm::vec2 getTextureOffset(const std::string& property) const;
    void setTextureOffset(const std::string& property, glm::vec2 o) { textureOffsets[property] = o; }
    glm::vec2 getTextureScale(const std::string& property) const;
    void setTextureScale(const std::string& property, glm::vec2 s) { textureScales[property] = s; }
    bool hasProperty(const std::string& property) const;
};

// A material slot in a level names a shared material ("Bulb") or writes one in place as a
// record; a material made in code without a name is written back as a record.
template <>
struct Codec<AssetRef<Material>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Asset};
        d.assetKind = Material::kAssetKind;
        return d;
    }
    static Value encode(const AssetRef<Material>& r) {
        if (!r.name.empty()) return r.name;
        if (r.asset) return Codec<Material>::encode(*r.asset);
        return {};
    }
    static AssetRef<Material> decode(const Value& v) {
        if (v.isMap()) return AssetRef<Material>("", std::make_shared<Material>(Codec<Material>::decode(v)));
        if (v.isNone() || (v.isString() && v.asString().empty())) return {};
        try {
            return AssetRef<Material>::named(v.asString());
        } catch (const AssetError& e) {
            throw TypeError(e.what());
        }
    }
};

}  // namespace dusk
