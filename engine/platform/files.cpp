/*
 * Wraps file operations so that failures come back as false or an empty optional rather than as
 * filesystem exceptions. Whole-file writes go through a temporary file and a rename, while appends
 * go straight to the target.
 */
#include "engine/platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

namespace dusk::files {

namespace fs = std::filesystem;

bool exists(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool directoryExists(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool createDirectory(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    // Asks again because create_directories returns false for a folder that already exists.
    return fs::is_directory(p, ec);
}

std::optional<std::string> readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // Only a read error on the input fails; an empty file yields an empty string.
    if (in.bad()) return std::nullopt;
    return ss.str();
}

namespace {
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // write may accept only part of the data, so the loop continues from where it stopped.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

bool writeText(const fs::path& p, const std::string& text) {
    fs::path tmp = p;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // Synced before the rename, so the final name never points at content not yet flushed.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // close comes first in the expression, so the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), p.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool appendText(const fs::path& p, const std::string& text) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text);
    return (::close(fd) == 0) && ok;
}

bool remove(const fs::path& p) {
    std::error_code ec;
    // Also false when there was nothing to remove.
    return fs::remove(p, ec);
}

void removeStaleTemporary(const fs::path& p) {
    fs::path tmp = p;
    tmp += ".tmp";
    std::error_code ec;
    if (fs::is_regular_file(tmp, ec)) fs::remove(tmp, ec);
}

bool copy(const fs::path& from, const fs::path& to, bool overwrite) {
    std::error_code ec;
    auto opt = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    // False also when overwrite is off and the target exists, since nothing was copied.
    return fs::copy_file(from, to, opt, ec) && !ec;
}

}  // namespace dusk::files
