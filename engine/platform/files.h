#pragma once
// File operations for the game's own data (config files, preferences, event logs).
// Every write of a whole file goes to a file beside it first and is then renamed over the
// old one, so a crash mid-write leaves either the old or the new content.
#include <filesystem>
#include <optional>
#include <string>

namespace dusk::files {

bool exists(const std::filesystem::path& p);  // a regular file
bool directoryExists(const std::filesystem::path& p);
bool createDirectory(const std::filesystem::path& p);  // with parents; true if it exists after
std::optional<std::string> readText(const std::filesystem::path& p);
bool writeText(const std::filesystem::path& p, const std::string& text);
bool appendText(const std::filesystem::path& p, const std::string& text);
bool remove(const std::filesystem::path& p);
// A save killed between writing the new file and renaming it leaves "<file>.tmp" beside the
// file; readers clear it at start so it never piles up or is mistaken for data.
void removeStaleTemporary(const std::filesystem::path& p);
bool copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite = true);

}  // namespace dusk::files
