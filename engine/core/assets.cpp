/*
 * Keeps one process-wide table of assets keyed by kind and name, and a second table of readers
 * keyed by kind. A slot starts with either a finished asset or just a file path; get fills the
 * second sort on first use and then hands out the same shared object.
 */
#include "engine/core/assets.h"

namespace dusk {

Assets& Assets::instance() {
    static Assets a;
    return a;
}

void Assets::registerLoader(std::string kind, Loader loader) { loaders_[std::move(kind)] = std::move(loader); }

void Assets::add(std::string kind, std::string name, std::shared_ptr<void> asset) {
    slots_[{std::move(kind), std::move(name)}] = Slot{std::move(asset), {}};
}

// Replaces any slot of the same name, so an asset already loaded under it is read afresh from the
// new file.
void Assets::mapFile(std::string kind, std::string name, std::filesystem::path file) {
    slots_[{std::move(kind), std::move(name)}] = Slot{nullptr, std::move(file)};
}

bool Assets::has(std::string_view kind, std::string_view name) const {
    return slots_.find(std::make_pair(std::string(kind), std::string(name))) != slots_.end();
}

// A failed read leaves the slot empty, so the next call tries the file again. Whatever
// std::exception the reader throws comes out as AssetError with the kind, name and file added.
std::shared_ptr<void> Assets::get(std::string_view kind, std::string_view name) {
    auto it = slots_.find(std::make_pair(std::string(kind), std::string(name)));
    if (it == slots_.end()) throw AssetError("no " + std::string(kind) + " named '" + std::string(name) + "'");
    Slot& s = it->second;
    if (!s.asset) {
        auto l = loaders_.find(kind);
        if (l == loaders_.end())
            throw AssetError("no reader for " + std::string(kind) + " files (" + s.file.string() + ")");
        try {
            s.asset = l->second(std::string(name), s.file);
        } catch (const std::exception& e) {
            throw AssetError(std::string(kind) + " '" + std::string(name) + "' (" + s.file.string() + "): " + e.what());
        }
        if (!s.asset) throw AssetError("cannot read " + std::string(kind) + " '" + std::string(name) + "' from " + s.file.string());
    }
    return s.asset;
}

// Readers go too, so they must be registered again before files can load; assets already handed
// out live on through their shared pointers.
void Assets::clear() {
    loaders_.clear();
    slots_.clear();
}

}  // namespace dusk
