/*
 * Converts input changes to replay text and back. Reading goes line by line: the comment is cut,
 * the rest is split into words, and parseLine turns them into one InputEvent, with LineReader
 * checking numbers and names and throwing ReplayError with the place. Writing goes the other way,
 * from ReplayWriter's list through formatReplayLine. Both directions share a quoting rule for axis
 * names, so a change to words, unquote or stripComment must be matched in needsQuotes and quoted.
 */
#include "app/runner/replay.h"

#include "engine/platform/files.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace dusk {

namespace {

std::string location(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// Splits at white space; a word that starts with a double quote runs to its closing quote
// (with \" and \\ inside) and is kept with its quotes, so an axis name may hold anything.
std::vector<std::string> words(const std::string& line) {
    // For example, 5 axis "Mouse X" 0.5 gives four words. The casts are needed because isspace on
    // a negative char is undefined.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        size_t start = i;
        if (line[i] == '"') {
            // A backslash takes the next character with it, so \" does not end the word. Without a
            // closing quote the word runs to the end of the line.
            for (++i; i < line.size() && line[i] != '"'; ++i)
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
            if (i < line.size()) ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        }
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool isQuoted(const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; }

std::string unquote(const std::string& w) {
    std::string out;
    for (size_t i = 1; i + 1 < w.size(); ++i) {
        // The bound leaves a backslash just before the closing quote as it is, so that the closing
        // quote is not copied into the name.
        if (w[i] == '\\' && i + 2 < w.size()) ++i;
        out += w[i];
    }
    return out;
}

// Names the reader gives back as they are without quotes: words of letters, digits and
// a few marks, one space apart.
bool needsQuotes(const std::string& name) {
    // The reader joins unquoted words with one space, so edge spaces would be lost and double ones
    // folded; an empty name would leave no word at all.
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.find("  ") != std::string::npos) return true;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != ' ' && c != '_' && c != '-' && c != '.') return true;
    return false;
}

std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Cuts a comment: a '#' outside a quoted word.
void stripComment(std::string& line) {
    // Quotes are followed so that the # in a name such as "Axis #1" stays; an escaped character
    // inside them is stepped over.
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (inQuotes && line[i] == '\\') ++i;
        else if (line[i] == '"') inQuotes = !inQuotes;
        else if (line[i] == '#' && !inQuotes) {
            line.erase(i);
            return;
        }
    }
}

std::string number(float f) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 0.5 stays 0.5. For a float that fits well within 32 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// Turns single words of one line into checked values; a bad word throws with the file and line. It
// refers to the file name without copying it, so it must not outlive the string it was given.
class LineReader {
public:
    LineReader(const std::string& file, int line) : file_(file), line_(line) {}
    // [[noreturn]] lets key() end in a call to this without returning a value.
    [[noreturn]] void fail(const std::string& message) const { throw ReplayError(file_, line_, message); }

    std::int64_t frame(const std::string& w) const {
        std::int64_t f = -1;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), f);
        // The whole word must be read: 12a stops at the a and is refused.
        if (ec != std::errc() || p != w.data() + w.size() || f < 0)
            fail("'" + w + "' is not a frame number (a whole number from 0)");
        return f;
    }
    float value(const std::string& w) const {
        float v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars also reads inf and nan, hence the isfinite test.
        if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v)) fail("'" + w + "' is not a number");
        return v;
    }
    int button(const std::string& w) const {
        int b = -1;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), b);
        if (ec != std::errc() || p != w.data() + w.size() || b < 0 || b > 6) fail("'" + w + "' is not a pointer button (0 to 6)");
        return b;
    }
    KeyCode key(const std::string& w) const {
        if (auto k = keyCodeFromMemberName(w); k && *k != KeyCode::None) return *k;
        fail("'" + w + "' is not a key code name (such as E, Space, LeftControl, Mouse0)");
    }

private:
    const std::string& file_;
    int line_;
};

// Needs at least one word, which parseReplay sees to. The word after the frame picks the branch,
// and the counts tested include the frame number.
InputEvent parseLine(const std::vector<std::string>& w, const LineReader& r) {
    InputEvent e;
    e.frame = r.frame(w[0]);
    if (w.size() < 2) r.fail("a frame number needs a change after it (key, axis, cursor, pointer)");
    const std::string& what = w[1];
    auto want = [&](size_t n, const char* form) {
        if (w.size() != n) r.fail(std::string("expected '") + form + "'");
    };
    // The short forms "down KEY", "up KEY", "pointer-down ..." and a quoted axis name are
    // read too: the window's first recorder wrote them.
    if ((what == "down" || what == "up") && w.size() == 3) {
        // A short form counts only with its exact number of words; otherwise the line falls
        // through to the last branch and is refused.
        e.type = what == "down" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = r.key(w[2]);
    } else if ((what == "pointer-down" || what == "pointer-up") && w.size() == 5) {
        e.type = what == "pointer-down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.button = r.button(w[2]);
        e.pointer = {r.value(w[3]), r.value(w[4])};
    } else if (what == "key") {
        want(4, "FRAME key down|up KEYCODE");
        if (w[2] == "down") e.type = InputEvent::Type::KeyDown;
        else if (w[2] == "up") e.type = InputEvent::Type::KeyUp;
        else r.fail("'" + w[2] + "': a key goes 'down' or 'up'");
        e.key = r.key(w[3]);
    } else if (what == "axis") {
        if (w.size() < 4) r.fail("expected 'FRAME axis NAME VALUE'");
        e.type = InputEvent::Type::Axis;
        // A quoted name is one word and is unescaped. An unquoted one may span several: 40 axis
        // Mouse X 0.5 has five words, so the two in the middle become "Mouse X" and the last is
        // the value.
        if (w.size() == 4 && isQuoted(w[2])) e.axis = unquote(w[2]);
        else
            for (size_t i = 2; i + 1 < w.size(); ++i) e.axis += (i > 2 ? " " : "") + w[i];
        e.value = r.value(w.back());
    } else if (what == "cursor") {
        want(3, "FRAME cursor locked|free");
        if (w[2] == "locked") e.type = InputEvent::Type::CursorLocked;
        else if (w[2] == "free") e.type = InputEvent::Type::CursorFree;
        else r.fail("'" + w[2] + "': the cursor is 'locked' or 'free'");
    } else if (what == "pointer") {
        // The word count tells a move from a button: 5 pointer 640 360 has four words, 5 pointer
        // down 0 640 360 has six.
        if (w.size() == 4) {
            e.type = InputEvent::Type::Pointer;
            e.pointer = {r.value(w[2]), r.value(w[3])};
        } else if (w.size() == 6 && (w[2] == "down" || w[2] == "up")) {
            e.type = w[2] == "down" ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
            e.button = r.button(w[3]);
            e.pointer = {r.value(w[4]), r.value(w[5])};
        } else {
            r.fail("expected 'FRAME pointer X Y' or 'FRAME pointer down|up BUTTON X Y'");
        }
    } else {
        r.fail("'" + what + "' is not a change; expected key, axis, cursor or pointer");
    }
    return e;
}

}  // namespace

// The base class is built before the members, so file is still whole when the message is made and
// is moved only afterwards.
ReplayError::ReplayError(std::string file, int line, const std::string& message)
    : std::runtime_error(location(file, line) + ": " + message), file_(std::move(file)), line_(line) {}

std::vector<InputEvent> parseReplay(const std::string& text, const std::string& fileName) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so errors name the line as an editor shows it.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        stripComment(line);
        auto w = words(line);
        // Blank and comment-only lines give no event. The events keep the order of the text, with
        // no sorting by frame.
        if (w.empty()) continue;
        events.push_back(parseLine(w, LineReader(fileName, number)));
    }
    return events;
}

std::vector<InputEvent> readReplay(const std::filesystem::path& file) {
    auto text = files::readText(file);
    if (!text) throw ReplayError(file.string(), 0, "cannot read the replay file");
    return parseReplay(*text, file.string());
}

// Writes only the long forms, such as 60 key up W, which parseLine reads back.
std::string formatReplayLine(const InputEvent& e) {
    std::string f = std::to_string(e.frame) + " ";
    auto at = [&] { return number(e.pointer.x) + " " + number(e.pointer.y); };
    switch (e.type) {
        case InputEvent::Type::KeyDown: return f + "key down " + keyCodeName(e.key);
        case InputEvent::Type::KeyUp: return f + "key up " + keyCodeName(e.key);
        case InputEvent::Type::Axis:
            return f + "axis " + (needsQuotes(e.axis) ? quoted(e.axis) : e.axis) + " " + number(e.value);
        case InputEvent::Type::CursorLocked: return f + "cursor locked";
        case InputEvent::Type::CursorFree: return f + "cursor free";
        case InputEvent::Type::Pointer: return f + "pointer " + at();
        case InputEvent::Type::PointerDown: return f + "pointer down " + std::to_string(e.button) + " " + at();
        case InputEvent::Type::PointerUp: return f + "pointer up " + std::to_string(e.button) + " " + at();
    }
    return f;
}

std::string writeReplay(const std::vector<InputEvent>& events) {
    std::string out;
    for (auto& e : events) out += formatReplayLine(e) + "\n";
    return out;
}

void ReplayWriter::keyDown(std::int64_t frame, KeyCode k) { add(InputEvent::keyDown(frame, k)); }

void ReplayWriter::keyUp(std::int64_t frame, KeyCode k) { add(InputEvent::keyUp(frame, k)); }

void ReplayWriter::axis(std::int64_t frame, std::string name, float value) {
    add(InputEvent::axisValue(frame, std::move(name), value));
}

void ReplayWriter::cursor(std::int64_t frame, bool locked) {
    InputEvent e;
    e.frame = frame;
    e.type = locked ? InputEvent::Type::CursorLocked : InputEvent::Type::CursorFree;
    add(e);
}

void ReplayWriter::pointer(std::int64_t frame, glm::vec2 position) {
    InputEvent e;
    e.frame = frame;
    e.type = InputEvent::Type::Pointer;
    e.pointer = position;
    add(e);
}

void ReplayWriter::pointerButton(std::int64_t frame, int button, bool down, glm::vec2 position) {
    InputEvent e;
    e.frame = frame;
    e.type = down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    e.button = button;
    e.pointer = position;
    add(e);
}

// Writes the full list each time and leaves it in place, so a later save includes the earlier
// changes.
bool ReplayWriter::save(const std::filesystem::path& file) const { return files::writeText(file, text()); }

}  // namespace dusk
