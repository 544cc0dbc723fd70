#pragma once
// A level run headless in-process, the way `duskhouse --headless` runs it: a replay text, the
// dumps and calls of the command line, and the dumps read back by "PATH@FRAME".
#include "app/runner/runner.h"
#include "tests/src/support/temp_data_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace spine_test {

using Json = nlohmann::json;

struct HeadlessRun {
    std::string log;
    std::map<std::string, Json> at;  // "dump@frame" -> the dump line
    const Json& operator()(const std::string& dump, long frame) const { return at.at(dump + "@" + std::to_string(frame)); }
};

// A file of the source tree (replays and levels kept beside the tests).
inline std::string sourceFile(const std::string& relative) {
    std::ifstream file(std::string(DUSK_SOURCE_DIR) + "/" + relative);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A level of content/levels read for a test to change and write elsewhere: the templates it
// places are named by their full path, so the copy still finds them.
inline void placeTemplatesByFullPath(Json& objects) {
    for (Json& o : objects) {
        if (o.contains("template"))
            o["template"] = std::string(DUSK_SOURCE_DIR) + "/content/levels/" + o["template"].get<std::string>();
        if (o.contains("children")) placeTemplatesByFullPath(o["children"]);
    }
}
inline Json levelToCopy(const std::string& name) {
    Json level = Json::parse(sourceFile("content/levels/" + name));
    placeTemplatesByFullPath(level["objects"]);
    return level;
}

// Runs `level` (a scene name or a level file) for `frames` frames in `data`'s folder, with
// the wall clock at `now` when given, from the source tree's content folder or `content`.
inline HeadlessRun runLevel(const TempDataDir& data, const std::string& level, int frames, const std::string& replay,
                            std::vector<std::string> dumps, std::vector<std::string> calls = {},
                            const std::string& now = "", const std::string& content = "") {
    dusk::RunOptions o;
    o.level = level;
    o.frames = frames;
    if (!replay.empty()) {
        std::string replayFile = (data.root() / "input.replay").string();
        std::ofstream(replayFile) << replay;
        o.replay = replayFile;
    }
    o.dumps = std::move(dumps);
    o.calls = std::move(calls);
    o.dataDir = data.root().string();
    o.now = now;
    o.contentDir = content.empty() ? std::string(DUSK_SOURCE_DIR) + "/content" : content;
    std::ostringstream out;
    EXPECT_EQ(dusk::runHeadless(o, out), 0) << out.str();
    HeadlessRun r;
    r.log = out.str();
    std::istringstream in(r.log);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != '{') continue;
        Json j = Json::parse(line);
        // A call's result is kept as "PATH.Method@FRAME".
        std::string key = j.contains("dump") ? j["dump"].get<std::string>()
                                             : j["call"].get<std::string>() + "." + j["method"].get<std::string>();
        r.at[key + "@" + std::to_string(j["frame"].get<long>())] = j;
    }
    return r;
}

// The same in a fresh data folder of its own.
inline HeadlessRun runLevel(const std::string& level, int frames, const std::string& replay,
                            std::vector<std::string> dumps, std::vector<std::string> calls = {},
                            const std::string& now = "") {
    TempDataDir data;
    return runLevel(data, level, frames, replay, std::move(dumps), std::move(calls), now);
}

}  // namespace spine_test
