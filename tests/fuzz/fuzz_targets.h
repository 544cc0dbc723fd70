#pragma once
// The fuzzing targets: each reads one input the way the game reads that kind of file, and,
// where the input is accepted, checks that what the game writes back reads back the same.
// A broken round trip throws RoundTripBroken, which the fuzzer reports as a crash and the
// regression test as a failure. Bad input that the game refuses with its own error is fine.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dusk::fuzz {

class RoundTripBroken : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

using Target = void (*)(const std::uint8_t* data, std::size_t size);

// The config store: a file read, written and read again; and a run of store operations
// whose file must read back as the table it was written from.
void configStore(const std::uint8_t* data, std::size_t size);
// The value parser: every accepted text, written back, parses to the same value.
void valueParser(const std::uint8_t* data, std::size_t size);
// The preference store: a file loaded, saved and loaded again keeps every entry.
void preferenceStore(const std::uint8_t* data, std::size_t size);
// Replays: a read replay, written, reads back as the same changes.
void replayReader(const std::uint8_t* data, std::size_t size);
// Levels: read, built, two frames run, written; the written level reads and builds again
// and writes the same text.
void levelReader(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name;
    Target run;
};
inline constexpr NamedTarget kTargets[] = {
    {"config", configStore},         {"values", valueParser}, {"preferences", preferenceStore},
    {"replay", replayReader},        {"level", levelReader},
};

}  // namespace dusk::fuzz
