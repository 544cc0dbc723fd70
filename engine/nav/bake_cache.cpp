/*
 * Keeps baked navigation surfaces so that the same input need not be baked twice. findBaked looks
 * in a short in-memory list, then in the bake folder, then in the shipped folder; keepBaked puts a
 * new surface in the list and, if a bake folder is set, on disk. Files are named by the input's
 * hash but carry the whole input, which is compared before a surface is used. One mutex guards the
 * list and both folder paths, and it stays locked during file access.
 */
#include "engine/nav/detail/bake_cache.h"

#include "engine/platform/files.h"

#include <recastnavigation/DetourNavMesh.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <system_error>

namespace dusk::nav {

namespace {

constexpr char kMagic[8] = {'D', 'U', 'S', 'K', 'N', 'A', 'V', '\n'};
// fromFile refuses any other number, so raise this when the layout written by fileText changes;
// older files then count as misses.
constexpr std::uint32_t kFormat = 1;
constexpr size_t kKeptInMemory = 8;  // a level's doors and gates, each open or shut
constexpr size_t kKeptOnDisk = 32;

// FNV-1a over n bytes. Passing an earlier result as h continues it, giving the same hash as one
// run over both blocks joined.
std::uint64_t fnv1a(const void* p, size_t n, std::uint64_t h = 0xcbf29ce484222325ull) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    return h;
}

// Fixes one order of the settings for the hash, the comparison and the file. A float array has no
// padding, so its bytes can be hashed and compared directly.
void settingsAsFloats(const NavMeshBuildSettings& s, float out[5]) {
    out[0] = s.agentRadius;
    out[1] = s.agentHeight;
    out[2] = s.maxClimb;
    out[3] = s.maxSlope;
    out[4] = s.cellSize;
}

struct Kept {
    std::mutex mutex;
    std::list<std::pair<BakeInput, BakedSurface>> latest;  // the last used first
    std::filesystem::path folder;
    std::filesystem::path shipped;
};

// Does no locking itself: callers take the mutex before touching the other fields.
Kept& kept() {
    static Kept k;
    return k;
}

// ---- the file: magic, format, Detour's version, the whole input, the surface, a checksum
// of everything before it.

template <class T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

class Reader {
public:
    // Only refers to text, which must outlive the Reader. fromFile passes an end that stops short
    // of the checksum, so left() counts body bytes only.
    Reader(const std::string& text, size_t end) : t_(text), end_(end) {}
    bool bytes(void* out, size_t n) {
        if (end_ - at_ < n) return false;
        std::memcpy(out, t_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <class T>
    bool get(T& v) {
        return bytes(&v, sizeof v);
    }
    // Whether the next `n` bytes are those of `p`.
    bool same(const void* p, size_t n) {
        if (end_ - at_ < n || std::memcmp(t_.data() + at_, p, n) != 0) return false;
        at_ += n;
        return true;
    }
    size_t left() const { return end_ - at_; }

private:
    const std::string& t_;
    size_t end_;
    size_t at_ = 0;
};

std::string fileText(const BakeInput& in, const BakedSurface& s) {
    std::string out(kMagic, sizeof kMagic);
    put(out, kFormat);
    put(out, static_cast<std::int32_t>(DT_NAVMESH_VERSION));
    float f[5];
    settingsAsFloats(in.settings, f);
    out.append(reinterpret_cast<const char*>(f), sizeof f);
    put(out, static_cast<std::uint64_t>(in.soup.size()));
    out.append(reinterpret_cast<const char*>(in.soup.data()), in.soup.size() * sizeof(glm::vec3));
    put(out, static_cast<std::int32_t>(s.polygons));
    put(out, static_cast<std::uint64_t>(s.tile.size()));
    out.append(reinterpret_cast<const char*>(s.tile.data()), s.tile.size());
    // The hash is computed before put appends it, so it covers exactly the bytes in front of it.
    put(out, fnv1a(out.data(), out.size()));
    return out;
}

// The surface in `text` when the file is whole and was baked from exactly `in`.
std::optional<BakedSurface> fromFile(const std::string& text, const BakeInput& in) {
    if (text.size() < sizeof kMagic + sizeof(std::uint64_t)) return std::nullopt;
    const size_t body = text.size() - sizeof(std::uint64_t);
    std::uint64_t sum = 0;
    std::memcpy(&sum, text.data() + body, sizeof sum);
    if (sum != fnv1a(text.data(), body)) return std::nullopt;
    Reader r(text, body);
    std::uint32_t format = 0;
    std::int32_t detour = 0;
    float settings[5];
    settingsAsFloats(in.settings, settings);
    const std::uint64_t corners = in.soup.size();
    std::int32_t polygons = 0;
    std::uint64_t size = 0;
    // The reads must follow the order of the writes in fileText, as each one moves the Reader on.
    // The full soup is compared because two inputs can share a hash and so a file name. The size
    // must equal what is left, which bounds the resize below.
    if (!r.same(kMagic, sizeof kMagic) || !r.get(format) || format != kFormat || !r.get(detour) ||
        detour != DT_NAVMESH_VERSION || !r.same(settings, sizeof settings) || !r.same(&corners, sizeof corners) ||
        !r.same(in.soup.data(), corners * sizeof(glm::vec3)) || !r.get(polygons) || !r.get(size) || polygons <= 0 ||
        size != r.left() || size < sizeof(dtMeshHeader))
        return std::nullopt;
    BakedSurface s;
    s.polygons = polygons;
    s.tile.resize(size);
    r.bytes(s.tile.data(), size);
    dtMeshHeader header;
    std::memcpy(&header, s.tile.data(), sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION || header.polyCount != polygons)
        return std::nullopt;
    return s;
}

std::filesystem::path fileFor(const std::filesystem::path& folder, const BakeInput& in) {
    static const char* digits = "0123456789abcdef";
    std::string name(16, '0');
    // Highest four bits first: i = 0 shifts by 60 and i = 15 by 0, so hash 0x1f gives fourteen
    // zeros and then 1f.
    for (int i = 0; i < 16; ++i) name[i] = digits[(in.hash >> (60 - 4 * i)) & 0xF];
    return folder / (name + ".navmesh");
}

// The oldest files go once there are more than a few levels' worth, and so do half-written
// ones a game stopped during a write left behind.
void trim(const std::filesystem::path& folder) {
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    const auto stale = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) {
        const auto when = e.last_write_time(ec);
        // A temporary is named like x.navmesh.Ab12Cd, so its stem still ends in .navmesh. One less
        // than an hour old is left alone, since another game may still be writing it.
        if (e.path().extension() == ".navmesh") found.emplace_back(when, e.path());
        else if (e.path().stem().extension() == ".navmesh" && when < stale) files::remove(e.path());
    }
    if (found.size() <= kKeptOnDisk) return;
    std::sort(found.begin(), found.end());
    // Sorted oldest first, so with 35 files the first 3 go. Age counts from the last write;
    // reading a file does not renew it.
    for (size_t i = 0; i + kKeptOnDisk < found.size(); ++i) files::remove(found[i].second);
}

// Written beside the file under a name of its own and renamed over it, so two games baking
// at once never mix their bytes. No sync to the disk: a file cut short by a crash fails its
// checksum and is baked again, which costs less than waiting for the disk during a load.
bool writeFile(const std::filesystem::path& file, const std::string& text) {
    std::string temporary = file.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // close comes first so that the descriptor is released even after a short write; the rename
    // happens only once every byte is written and close has succeeded.
    const bool ok = ::close(fd) == 0 && done == text.size() && std::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Call with the mutex held. The front is the most recently used, so a ninth entry pushes out the
// one unused longest.
void remember(const BakeInput& in, const BakedSurface& s) {
    Kept& k = kept();
    k.latest.emplace_front(in, s);
    if (k.latest.size() > kKeptInMemory) k.latest.pop_back();
}

}  // namespace

BakeInput::BakeInput(const NavMeshBuildSettings& s, std::vector<glm::vec3> triangles)
    : settings(s), soup(std::move(triangles)) {
    float f[5];
    settingsAsFloats(s, f);
    // Hashes the member soup, as triangles has been moved from by now. The hash is worked out only
    // here, so changing settings or soup later would leave it stale.
    hash = fnv1a(soup.data(), soup.size() * sizeof(glm::vec3), fnv1a(f, sizeof f));
}

bool BakeInput::operator==(const BakeInput& o) const {
    float a[5], b[5];
    settingsAsFloats(settings, a);
    settingsAsFloats(o.settings, b);
    return hash == o.hash && std::memcmp(a, b, sizeof a) == 0 && soup == o.soup;
}

std::optional<BakedSurface> findBaked(const BakeInput& in) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    for (auto it = k.latest.begin(); it != k.latest.end(); ++it)
        if (it->first == in) {
            // splice moves the node without copying the surface and keeps the list in order of
            // use. The caller gets a copy, which stays valid once the lock is released.
            k.latest.splice(k.latest.begin(), k.latest, it);
            return k.latest.front().second;
        }
    // A missing, damaged or mismatched file in the bake folder falls through to the shipped one.
    for (const auto* folder : {&k.folder, &k.shipped}) {
        if (folder->empty()) continue;
        auto text = files::readText(fileFor(*folder, in));
        if (!text) continue;
        if (auto s = fromFile(*text, in)) {
            remember(in, *s);
            return s;
        }
    }
    return std::nullopt;
}

void keepBaked(const BakeInput& in, const BakedSurface& surface) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    // Done before any disk work, so the surface can be reused from memory even with no folder set
    // or after a failed write.
    remember(in, surface);
    // A surface that cannot be written is baked again next time: nothing worse.
    if (k.folder.empty() || !files::createDirectory(k.folder)) return;
    if (writeFile(fileFor(k.folder, in), fileText(in, surface))) trim(k.folder);
}

// Clears only the in-memory list, so findBaked can still answer from the files.
void forgetBaked() {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    k.latest.clear();
}

// An empty path turns off both reading and writing of this folder.
void setBakeFolder(std::filesystem::path folder) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    k.folder = std::move(folder);
}

// findBaked reads from here, while keepBaked writes to and trims the bake folder only.
void setShippedFolder(std::filesystem::path folder) {
    Kept& k = kept();
    std::lock_guard lock(k.mutex);
    k.shipped = std::move(folder);
}

}  // namespace dusk::nav
