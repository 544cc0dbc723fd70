#pragma once
// Replays: input as plain text, one change per line, stamped with the frame it happens in
// (docs/replays.md). The headless runner plays them back through ScriptedInput; the window
// records real play with ReplayWriter.
//
//   # walk forward, look right, open the door
//   1 cursor locked
//   1 key down W
//   40 axis Mouse X 0.5
//   60 key up W
//   61 key down E
//   62 key up E
#include "engine/input/input.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace dusk {

// A line that is not a replay change; what() reads "file:line: message".
class ReplayError : public std::runtime_error {
public:
    ReplayError(std::string file, int line, const std::string& message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

// A message from the phone side to a named object, as the bridge delivers its callbacks:
//   300 message AndroidObj AdSuccessCallBack 1
struct ReplayMessage {
    std::int64_t frame = 0;
    std::string object, method, argument;
};

struct ReplayScript {
    std::vector<InputEvent> input;
    std::vector<ReplayMessage> messages;
};

// Throws ReplayError at the first bad line.
ReplayScript parseReplayScript(const std::string& text, const std::string& fileName);
ReplayScript readReplayScript(const std::filesystem::path& file);
// The input changes only (message lines are read and left out).
std::vector<InputEvent> parseReplay(const std::string& text, const std::string& fileName);
std::vector<InputEvent> readReplay(const std::filesystem::path& file);

// One change as a replay line (no line end).
std::string formatReplayLine(const InputEvent& e);
std::string writeReplay(const std::vector<InputEvent>& events);

// Collects changes as they happen and writes them as a replay.
class ReplayWriter {
public:
    void keyDown(std::int64_t frame, KeyCode k);
    void keyUp(std::int64_t frame, KeyCode k);
    void axis(std::int64_t frame, std::string name, float value);
    void cursor(std::int64_t frame, bool locked);
    void pointer(std::int64_t frame, glm::vec2 position);
    void pointerButton(std::int64_t frame, int button, bool down, glm::vec2 position);
    void add(InputEvent e) { events_.push_back(std::move(e)); }
    const std::vector<InputEvent>& events() const { return events_; }
    std::string text() const { return writeReplay(events_); }
    // Writes beside the file and renames over it; false when it cannot be written.
    bool save(const std::filesystem::path& file) const;

private:
    std::vector<InputEvent> events_;
};

}  // namespace dusk
