/*
 * Reads the registry file and maps each usable entry to its path in Assets. A fault in one entry
 * is noted and the walk goes on, so a single run reports them all. An unreadable file, a syntax
 * error or a root that is not an object ends the load before anything is mapped.
 */
#include "engine/scene_io/content_registry.h"

#include "engine/core/assets.h"
#include "engine/platform/files.h"

namespace dusk {

namespace {
std::filesystem::path& folder() {
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static std::filesystem::path f;
    return f;
}
}  // namespace

const std::filesystem::path& contentFolder() { return folder(); }

std::vector<LevelIssue> loadContentRegistry(const std::filesystem::path& file) {
    IssueList issues;
    // Set before any check, so the content folder changes even when the registry is missing or
    // broken.
    folder() = file.parent_path();
    if (!files::exists(file)) return {};
    auto text = files::readText(file);
    if (!text) return {LevelIssue{file.string(), {}, "", "cannot read the content registry"}};
    std::shared_ptr<const JsonDocument> doc;
    try {
        doc = JsonDocument::parse(std::move(*text), file.string());
    } catch (const JsonSyntaxError& e) {
        return {LevelIssue{file.string(), e.pos, "", e.what()}};
    }
    const Json& root = doc->root();
    if (!root.is_object()) {
        issues.add(*doc, root, "", "expected {\"Kind\": {\"name\": \"file\", ...}, ...}");
        return issues.issues();
    }
    std::filesystem::path base = file.parent_path();
    for (auto kind = root.begin(); kind != root.end(); ++kind) {
        if (!kind.value().is_object()) {
            issues.add(*doc, kind.value(), "", kind.key() + ": expected {\"name\": \"file\", ...}");
            continue;
        }
        for (auto entry = kind.value().begin(); entry != kind.value().end(); ++entry) {
            if (!entry.value().is_string()) {
                issues.add(*doc, entry.value(), "", kind.key() + " '" + entry.key() + "': expected a file name");
                continue;
            }
            std::filesystem::path asset = base / entry.value().get<std::string>();
            // A model's part ("models/house.glb#Door") lives in the model's file.
            std::filesystem::path whole = asset;
            if (auto hash = asset.string().rfind('#'); hash != std::string::npos) whole = asset.string().substr(0, hash);
            if (!files::exists(whole)) {
                issues.add(*doc, entry.value(), "", kind.key() + " '" + entry.key() + "': no file " + whole.string());
                continue;
            }
            // The path keeps its "#Door" ending, though only the file before it was checked,
            // because the mesh loader needs the ending to pick the part.
            Assets::instance().mapFile(kind.key(), entry.key(), asset);
        }
    }
    return issues.issues();
}

}  // namespace dusk
