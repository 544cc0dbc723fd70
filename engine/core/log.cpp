/*
 * Sends each line first to the console, if that is on and shows such lines, and then to the
 * registered sinks. LogCapture is itself a sink: it registers on construction, collects entries
 * while it lives, and on destruction unregisters and puts the console setting back.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace dusk {

Log& Log::instance() {
    static Log log;
    return log;
}

std::string formatForConsole(const LogEntry& entry) {
    switch (entry.level) {
        case LogLevel::Warning: return "[warning] " + entry.text;
        case LogLevel::Error: return "[error] " + entry.text;
        case LogLevel::Info: break;
    }
    return entry.text;
}

void Log::write(LogLevel level, std::string_view text) { send(LogEntry{level, std::string(text), false}); }

void Log::debug(std::string_view text) { send(LogEntry{LogLevel::Info, std::string(text), true}); }

void Log::send(const LogEntry& entry) {
    if (console_ && shows(entry)) {
        std::string line = formatForConsole(entry);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
        // Flushing per line gets the text out of the stdio buffer even if the process dies right
        // after.
        std::fflush(stdout);
    }
    // A sink may add or remove sinks; iterate over a snapshot.
    auto snapshot = sinks_;
    for (auto& s : snapshot) s.sink(entry);
}

int Log::addSink(Sink sink) {
    sinks_.push_back({nextId_, std::move(sink)});
    // Ids count up and are not reused, so removing the same id twice does nothing.
    return nextId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

LogCapture::LogCapture(bool silenceConsole) {
    auto& log = Log::instance();
    previousConsole_ = log.console();
    if (silenceConsole) log.setConsole(false);
    // The sink holds `this`, so the capture must stay at one address until the destructor removes
    // it.
    sinkId_ = log.addSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    auto& log = Log::instance();
    log.removeSink(sinkId_);
    // Nested captures have to end in reverse order for the first setting to come back.
    log.setConsole(previousConsole_);
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Compares whole texts; part of a line does not count.
size_t LogCapture::count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace dusk
