#pragma once
// Analytics custom events, kept locally: each is appended to "events.log" beside the Data
// folder and written to the log as "Analytics: <name>".
#include "engine/core/engine.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dusk {

class Analytics : public EngineSystem {
public:
    explicit Analytics(Engine& engine);
    void CustomEvent(std::string_view name);
    const std::vector<std::string>& sent() const { return sent_; }
    const std::filesystem::path& file() const { return file_; }

private:
    Engine& engine_;
    std::filesystem::path file_;
    std::vector<std::string> sent_;
};

}  // namespace dusk
