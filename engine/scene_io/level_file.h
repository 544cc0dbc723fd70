#pragma once
// Level files: reading (checked in full before anything is made), building, writing back.
// docs/level-format.md describes the format for designers.
//
// Loading has two phases. read/parse checks the whole file against the reflection: every
// key, component type, field, value, reference, event call and asset; nothing in the engine
// changes. build makes the objects inside one construction batch, so every awake sees the
// whole level with its fields set. A level that fails the first phase never reaches the
// second.
#include "engine/scene_io/level_error.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

class Engine;
class SceneManager;
struct LevelData;

// The inactive root object that holds a level's templates; reference them as
// "[Templates]/Name".
inline constexpr const char* kTemplateHolderName = "[Templates]";

class Level {
public:
    // Throws LevelError naming the file, line, column, object path and what was expected.
    static Level read(const std::filesystem::path& file);
    // `fileName` is what errors call the text; template files are looked up in `baseDir`.
    static Level parse(std::string text, std::string fileName, std::filesystem::path baseDir = {});

    // Makes the level's objects in `engine` (the current scene is left as it is: the scene
    // manager unloads it first). Also names the level's layers and hands its settings to
    // LevelSettings.
    void build(Engine& engine) const;

    const std::string& fileName() const;
    // Objects the level makes, templates included.
    size_t objectCount() const;

private:
    explicit Level(std::shared_ptr<const LevelData> d) : data_(std::move(d)) {}
    std::shared_ptr<const LevelData> data_;
};

// Whether the file is a template to place ({"object": {...}}) rather than a level. Such a
// file is checked in every level that places it: alone, its paths into the level dangle.
bool isPlacedTemplateFile(const std::filesystem::path& file);

// Every fault of a level file; empty when it is good.
std::vector<LevelIssue> checkLevelFile(const std::filesystem::path& file);

// The scene in `engine` as level text: every object not kept across scene loads, fields that
// differ from their defaults, the templates and the level's settings. Loading the text
// gives the same scene.
std::string writeLevel(const Engine& engine);
// Writes beside the file and renames over it. False when the file cannot be written.
bool saveLevel(const Engine& engine, const std::filesystem::path& file);

// Makes `scenes` read level files for scenes that have one.
void installLevelReader(SceneManager& scenes);

}  // namespace dusk
