#pragma once
// What is wrong with a level, said so that a designer can go straight to it:
//   levels/hall.json:12:9: House/Door1: DynamicObject.openSound: no AudioClip named 'creek'
#include "engine/scene_io/json_document.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace dusk {

struct LevelIssue {
    std::string file;
    TextPos pos;
    std::string objectPath;  // empty for faults outside any object
    std::string message;
    // "file:line:column: path: message"
    std::string text() const;
};

// A level that cannot be loaded. what() is one line: the first issue, and how many more.
class LevelError : public std::runtime_error {
public:
    explicit LevelError(std::vector<LevelIssue> issues);
    const std::vector<LevelIssue>& issues() const { return issues_; }

private:
    std::vector<LevelIssue> issues_;
};

// Collects issues while a level is read, so one check reports every fault at once.
class IssueList {
public:
    void add(const JsonDocument& doc, const Json& at, std::string objectPath, std::string message);
    // Points at the key of a member rather than its value (unknown fields and keys).
    void addAtKey(const JsonDocument& doc, const Json& at, std::string objectPath, std::string message);
    void add(LevelIssue issue) { issues_.push_back(std::move(issue)); }
    bool empty() const { return issues_.empty(); }
    size_t size() const { return issues_.size(); }
    const std::vector<LevelIssue>& issues() const { return issues_; }
    // Throws LevelError when anything was collected.
    void throwIfAny() const;

private:
    std::vector<LevelIssue> issues_;
};

}  // namespace dusk
