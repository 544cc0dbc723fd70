// Replays: every replay the reader accepts, written back, reads as the same changes and
// writes the same text.
#include "app/runner/replay.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstring>

namespace dusk::fuzz {

namespace {

// Value and pointer are compared as bytes, so a sign lost from a floating -0 counts as a
// difference, while a NaN with the same bits matches itself, which == would deny.
bool sameChange(const InputEvent& a, const InputEvent& b) {
    return a.frame == b.frame && a.type == b.type && a.key == b.key && a.axis == b.axis &&
           std::memcmp(&a.value, &b.value, sizeof a.value) == 0 && a.button == b.button &&
           std::memcmp(&a.pointer, &b.pointer, sizeof a.pointer) == 0;
}

}  // namespace

void replayReader(const std::uint8_t* data, std::size_t size) {
    std::vector<InputEvent> first;
    try {
        first = parseReplay(text(data, size), "fuzz.replay");
    } catch (const ReplayError&) {
        return;
    }
    std::string written = writeReplay(first);
    std::vector<InputEvent> again;
    try {
        again = parseReplay(written, "written.replay");
    } catch (const ReplayError& e) {
        // Only the first parse may refuse its text; here the text came from the writer, so a
        // refusal is a finding.
        throw RoundTripBroken(std::string("a written replay does not read back: ") + e.what() + "\n" + written);
    }
    // The counts must match before the loop, which indexes both lists by the first one's size.
    require(again.size() == first.size(), "a written replay reads back a different number of changes:\n" + written);
    for (size_t i = 0; i < first.size(); ++i)
        require(sameChange(first[i], again[i]), "change " + std::to_string(i) + " reads back different:\n" + written);
    require(writeReplay(again) == written, "a replay written twice differs:\n" + written);
}

}  // namespace dusk::fuzz
