/*
 * Fills the asset registry with file loaders and built-in assets, and registers the render
 * components. Each loader takes a name and a path and returns its asset as a shared pointer to
 * void, so that one registry can hold every kind. registerRenderTypes finishes by calling
 * registerRenderAssets, which can also run alone to refill the registry.
 */
#include "engine/render/register_types.h"

#include "engine/core/assets.h"
#include "engine/render/asset_file.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/gltf_model.h"
#include "engine/render/image_effect.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

#include <stdexcept>

namespace dusk {

void registerRenderAssets() {
    Assets& a = Assets::instance();
    a.registerLoader(Texture::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        // The cast shares ownership with the typed pointer, so the asset is still destroyed as its
        // real type.
        return std::static_pointer_cast<void>(Texture::loadPng(name, file));
    });
    a.registerLoader(Sprite::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        return std::static_pointer_cast<void>(Sprite::load(name, file));
    });
    a.registerLoader(Font::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        // The font file is not read here, only its name and path are kept; this check makes a
        // wrong path fail at load time. An empty path passes.
        if (!file.empty() && !std::filesystem::exists(file)) throw std::runtime_error("no such file");
        auto f = std::make_shared<Font>();
        f->name = name;
        f->file = file;
        return std::static_pointer_cast<void>(f);
    });
    a.registerLoader(Mesh::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        // "file.glb" or "file.glb#Part" is a model; anything else an OBJ file.
        ModelPart model = splitModelPart(file);
        // The extension is tested on the split-off file, because the whole path "house.glb#Door"
        // has the extension ".glb#Door".
        if (model.file.extension() == ".glb") return std::static_pointer_cast<void>(readGlbMesh(name, model.file, model.part));
        return std::static_pointer_cast<void>(Mesh::loadObj(name, file));
    });
    a.registerLoader(Material::kAssetKind, [](const std::string& name, const std::filesystem::path& file) {
        auto m = std::make_shared<Material>(Codec<Material>::decode(readJsonValueFile(file)));
        // A name given in the file wins over the registered one.
        if (m->name.empty()) m->name = name;
        return std::static_pointer_cast<void>(m);
    });
    a.add(Mesh::kAssetKind, "Cube", Mesh::cube());
    a.add(Mesh::kAssetKind, "Plane", Mesh::plane());
    a.add(Mesh::kAssetKind, "Cylinder", Mesh::cylinder());
    a.add(Mesh::kAssetKind, "Sphere", Mesh::sphere());
    a.add(Mesh::kAssetKind, "Capsule", Mesh::capsule());
    a.add(Texture::kAssetKind, "FlashlightCookie", Texture::flashlightCookie());
    // These shaders carry nothing but a name, which is enough for Shader::find to return them.
    for (const char* name : {"Standard", "Unlit", "UI", "Blur", "Vignette", "BloodOverlay"}) {
        auto sh = std::make_shared<Shader>();
        sh->name = name;
        a.add(Shader::kAssetKind, name, sh);
    }
    // A "Default" font that is already registered stays; otherwise one with just a name is added.
    if (!a.has(Font::kAssetKind, "Default")) {
        auto f = std::make_shared<Font>();
        f->name = "Default";
        a.add(Font::kAssetKind, "Default", f);
    }
}

void registerRenderTypes() {
    registerComponent<Camera>();
    registerComponent<Light>();
    registerComponent<MeshFilter>();
    registerComponent<MeshRenderer>();
    registerComponent<ImageEffect>();
    registerComponent<BlurEffect>();
    registerComponent<VignetteEffect>();
    registerComponent<BloodOverlayEffect>();
    registerRenderAssets();
}

}  // namespace dusk
