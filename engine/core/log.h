#pragma once
// The log: plain lines, warnings and errors. Every line reaches every sink; the console sink
// marks warnings and errors, the memory sink keeps them for tests and the headless runner.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    // A developer's trace line (Debug::Log): every sink gets it, but the console shows it
    // only when the log is verbose, so normal play stays quiet.
    bool debug = false;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static Log& instance();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);
    void debug(std::string_view text);

    // Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    // The console sink is on by default; tests turn it off to keep their output short.
    void setConsole(bool on) { console_ = on; }
    bool console() const { return console_; }
    // Whether consoles show the trace lines (the game's --verbose).
    void setVerbose(bool on) { verbose_ = on; }
    bool verbose() const { return verbose_; }
    // Whether a console shows this line.
    bool shows(const LogEntry& entry) const { return !entry.debug || verbose_; }

private:
    struct Entry { int id; Sink sink; };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    bool console_ = true;
    bool verbose_ = false;
    void send(const LogEntry& entry);
};

// The console's form of a line: warnings and errors carry a marker in front.
std::string formatForConsole(const LogEntry& entry);

// Collects every line written while it lives.
class LogCapture {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> texts() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sinkId_ = 0;
    bool previousConsole_ = true;
};

// The game's short forms. Debug::Log is a trace line; a line that a component's own debug
// switch asked for is Debug::LogShown, which the console always shows.
namespace Debug {
inline void Log(std::string_view text) { dusk::Log::instance().debug(text); }
inline void LogShown(std::string_view text) { dusk::Log::instance().info(text); }
inline void LogWarning(std::string_view text) { dusk::Log::instance().warning(text); }
inline void LogError(std::string_view text) { dusk::Log::instance().error(text); }
}  // namespace Debug

}  // namespace dusk
