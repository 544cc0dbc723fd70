#pragma once
// Reads field values from level JSON by their reflected type. The same walk serves both
// loading phases: with no BuildMaps it only checks (references resolve to drafts, assets
// exist), with BuildMaps it also links references to the objects just made.
#include "engine/scene_io/level_error.h"
#include "engine/scene_io/level_model.h"

#include <functional>
#include <string>

namespace dusk {

class ValueReader {
public:
    // `doc` is the file the values are written in: the owner's own, unless they come from
    // an override in the level that places the owner's template.
    ValueReader(const LevelData& level, const ObjectDraft& owner, IssueList& issues, const BuildMaps* maps = nullptr,
                const JsonDocument* doc = nullptr)
        : level_(level), owner_(owner), doc_(doc ? *doc : *owner.doc), issues_(issues), maps_(maps) {}

    // `label` names the value in messages ("Light.color", "Inventory.items[2]").
    Value read(const Json& j, const TypeDesc& type, const std::string& label);
    // The fields of a struct or component type from a JSON object; `skip` names fields to
    // leave out (set again later, so this value never counts).
    ValueMap readFields(const Json& j, const TypeInfo& type, const std::string& label,
                        const std::function<bool(const std::string&)>& skip = {});

private:
    Value fail(const Json& j, const std::string& label, const std::string& message);
    Value readFloats(const Json& j, int n, const std::string& label, const TypeDesc& type);
    Value readEvent(const Json& j, const TypeDesc& type, const std::string& label);
    Value readCall(const Json& j, const std::string& label);
    Value objectLink(const ObjectDraft* o) const;
    Value componentLink(const ComponentDraft* c) const;

    const LevelData& level_;
    const ObjectDraft& owner_;
    const JsonDocument& doc_;
    IssueList& issues_;
    const BuildMaps* maps_;
};

// Any JSON as a plain Value (settings, untyped fields).
Value jsonToValue(const Json& j);
// "text", "a list", ... for messages.
const char* jsonKindName(const Json& j);
// The candidate nearest to `name` when it is a likely typo: " (did you mean 'X'?)" or "".
std::string didYouMean(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace dusk
