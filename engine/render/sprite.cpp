/*
 * Builds sprites from a loaded texture, a PNG file or a JSON description. The JSON route starts
 * with the whole-picture sprite from fromTexture, then replaces rect and border where the document
 * gives them. A TypeError met while reading those is rethrown as std::runtime_error.
 */
#include "engine/render/sprite.h"

#include "engine/render/asset_file.h"

#include <stdexcept>

namespace dusk {

std::shared_ptr<Sprite> Sprite::fromTexture(std::string name, std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size must be read before the texture is moved from below; a null texture leaves the rect
    // at zero size.
    if (texture) s->rect = Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    return s;
}

namespace {
// An absent key gives an empty list, which tells load to keep the default. A key that is present
// must hold exactly n entries, so a rect of three throws.
std::vector<float> numbers(const Value* v, size_t n, const char* what) {
    std::vector<float> out;
    if (!v) return out;
    if (!v->isList() || v->asList().size() != n)
        throw std::runtime_error(std::string("'") + what + "' needs " + std::to_string(n) + " numbers");
    for (auto& e : v->asList()) out.push_back(static_cast<float>(e.asNumber()));
    return out;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::load(const std::string& name, const std::filesystem::path& file) {
    if (file.extension() != ".json") return fromTexture(name, Texture::loadPng(name, file));
    Value doc = readJsonValueFile(file);
    const Value* tex = doc.isMap() ? doc.find("texture") : nullptr;
    if (!tex || !tex->isString()) throw std::runtime_error("'texture' must name a PNG file");
    try {
        auto s = fromTexture(name, Texture::loadPng(name, file.parent_path() / tex->asString()));
        if (auto r = numbers(doc.find("rect"), 4, "rect"); !r.empty()) s->rect = Rect(r[0], r[1], r[2], r[3]);
        if (auto b = numbers(doc.find("border"), 4, "border"); !b.empty()) s->border = {b[0], b[1], b[2], b[3]};
        return s;
    } catch (const TypeError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace dusk
