#pragma once
// Assets (sprites, textures, sounds, fonts, meshes, animation clips, ...) by kind and name.
// The content registry maps names to files under content/ (loaded on first use) or to
// assets made in code. A level names assets; a name that resolves to nothing is an error.
//
// An asset type names its kind:   struct AudioClip { static constexpr const char* kAssetKind = "AudioClip"; ... };
// and a component field holds it: dusk::AssetRef<AudioClip> openSound;
#include "engine/core/reflect.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace dusk {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Assets {
public:
    using Loader = std::function<std::shared_ptr<void>(const std::string& name, const std::filesystem::path& file)>;

    static Assets& instance();

    // How files of a kind are read.
    void registerLoader(std::string kind, Loader loader);
    // An asset made in code.
    void add(std::string kind, std::string name, std::shared_ptr<void> asset);
    // A named file, read on first use.
    void mapFile(std::string kind, std::string name, std::filesystem::path file);
    bool has(std::string_view kind, std::string_view name) const;
    // Throws AssetError naming the kind and name when there is no such asset or it cannot
    // be read.
    std::shared_ptr<void> get(std::string_view kind, std::string_view name);
    template <class T>
    std::shared_ptr<T> get(std::string_view name) {
        return std::static_pointer_cast<T>(get(T::kAssetKind, name));
    }
    // Forget everything (tests).
    void clear();

private:
    struct Slot {
        std::shared_ptr<void> asset;
        std::filesystem::path file;
    };
    std::map<std::string, Loader, std::less<>> loaders_;
    std::map<std::pair<std::string, std::string>, Slot, std::less<>> slots_;
};

template <class T>
struct AssetRef {
    std::string name;
    std::shared_ptr<T> asset;

    AssetRef() = default;
    AssetRef(std::string n, std::shared_ptr<T> a) : name(std::move(n)), asset(std::move(a)) {}
    static AssetRef named(std::string n) { return AssetRef(n, Assets::instance().get<T>(n)); }
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return static_cast<bool>(asset); }
};

template <class T>
struct Codec<AssetRef<T>> {
    static TypeDesc desc() {
        TypeDesc d{Kind::Asset};
        d.assetKind = T::kAssetKind;
        return d;
    }
    static Value encode(const AssetRef<T>& r) {
        if (r.name.empty()) return {};
        return r.name;
    }
    static AssetRef<T> decode(const Value& v) {
        if (v.isNone()) return {};
        const std::string& n = v.asString();
        if (n.empty()) return {};
        try {
            return AssetRef<T>::named(n);
        } catch (const AssetError& e) {
            throw TypeError(e.what());
        }
    }
};

}  // namespace dusk
