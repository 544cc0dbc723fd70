/*
 * Collects level faults in the order they are found and turns them into one-line messages. An
 * issue takes its file name and position from the document when it is added, so it can outlive
 * that document.
 */
#include "engine/scene_io/level_error.h"

namespace dusk {

std::string LevelIssue::text() const {
    std::string out = file;
    if (pos.line > 0) out += ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column);
    out += ": ";
    if (!objectPath.empty()) out += objectPath + ": ";
    return out + message;
}

namespace {
std::string summary(const std::vector<LevelIssue>& issues) {
    if (issues.empty()) return "the level is not valid";
    std::string s = issues.front().text();
    // Three issues give the first one's text and "(and 2 more errors)".
    if (issues.size() > 1)
        s += " (and " + std::to_string(issues.size() - 1) + " more error" + (issues.size() > 2 ? "s" : "") + ")";
    return s;
}
}  // namespace

LevelError::LevelError(std::vector<LevelIssue> issues) : std::runtime_error(summary(issues)), issues_(std::move(issues)) {}

void IssueList::add(const JsonDocument& doc, const Json& at, std::string objectPath, std::string message) {
    issues_.push_back({doc.fileName(), doc.positionOf(at), std::move(objectPath), std::move(message)});
}

void IssueList::addAtKey(const JsonDocument& doc, const Json& at, std::string objectPath, std::string message) {
    issues_.push_back({doc.fileName(), doc.keyPositionOf(at), std::move(objectPath), std::move(message)});
}

void IssueList::throwIfAny() const {
    if (!issues_.empty()) throw LevelError(issues_);
}

}  // namespace dusk
