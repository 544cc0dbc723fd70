// Levels: a level the reader accepts is built and run for two frames; the scene written
// from it must read and build again, and write the same text a second time.
#include "app/runner/game_types.h"
#include "engine/core/engine.h"
#include "engine/scene_io/content_registry.h"
#include "engine/scene_io/level_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <optional>

namespace dusk::fuzz {

namespace {

const std::filesystem::path& contentFolderOnce() {
    static const std::filesystem::path content = [] {
        std::filesystem::path c = std::filesystem::path(DUSK_SOURCE_DIR) / "content";
        registerAllTypes();
        loadContentRegistry(c / "assets.json");
        return c;
    }();
    return content;
}

std::optional<Level> readOrRefuse(const std::string& text, const std::string& name) {
    try {
        return Level::parse(text, name, contentFolderOnce() / "levels");
    } catch (const LevelError&) {
        return std::nullopt;
    }
}

}  // namespace

void levelReader(const std::uint8_t* data, std::size_t size) {
    freshDataFolder();
    auto level = readOrRefuse(text(data, size), "fuzz.json");
    if (!level) return;
    std::string written;
    {
        Engine engine;
        level->build(engine);
        engine.step(0.02);
        engine.step(0.02);
        written = writeLevel(engine);
    }
    std::optional<Level> again;
    try {
        again = Level::parse(written, "written.json", contentFolderOnce() / "levels");
    } catch (const LevelError& e) {
        throw RoundTripBroken(std::string("a written level does not read back: ") + e.what() + "\n" + written);
    }
    Engine engine;
    again->build(engine);
    std::string rewritten = writeLevel(engine);
    require(rewritten == written, "a level written, read and written again differs:\n" + written + "\n---\n" + rewritten);
}

}  // namespace dusk::fuzz
