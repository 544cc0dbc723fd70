// The preference store: a file it loads, saved and loaded again, keeps every entry with its
// value and type.
#include "engine/platform/files.h"
#include "engine/platform/preference_store.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

namespace dusk::fuzz {

namespace {

bool sameEntries(const PreferenceStore& a, const PreferenceStore& b) {
    if (a.entries().size() != b.entries().size()) return false;
    for (auto& [k, v] : a.entries()) {
        auto it = b.entries().find(k);
        if (it == b.entries().end() || it->second.index() != v.index()) return false;
        if (auto* f = std::get_if<float>(&v)) {
            float g = std::get<float>(it->second);
            if (std::memcmp(f, &g, sizeof g) != 0) return false;
        } else if (it->second != v) {
            return false;
        }
    }
    return true;
}

}  // namespace

void preferenceStore(const std::uint8_t* data, std::size_t size) {
    auto file = freshDataFolder() / "prefs.json";
    files::writeText(file, text(data, size));
    PreferenceStore first(file);
    // A change and its undoing make the store save what it loaded.
    first.SetInt("fuzz.touch", 1);
    first.DeleteKey("fuzz.touch");
    if (!first.Save()) return;  // a damaged file that could not be kept aside stays as it is
    PreferenceStore second(file);
    require(sameEntries(first, second), "saved preferences read back different entries:\n" +
                                            files::readText(file).value_or(""));
}

}  // namespace dusk::fuzz
