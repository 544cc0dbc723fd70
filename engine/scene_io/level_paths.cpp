/*
 * Finds the drafts that reference strings in a level name, before or after the engine objects
 * exist. A component reference is split into an object path and an optional type; the path is then
 * walked one name at a time, each step needing exactly one matching child. Failures return null
 * with a message in the caller's error string. Results point into the level's own drafts and live
 * only as long as it does.
 */
#include "engine/scene_io/level_model.h"
#include "engine/scene_io/level_file.h"

#include <charconv>

namespace dusk {

namespace {

// Empty parts are kept, so "a//b" gives three parts and "a/" ends in an empty one, which lets the
// caller reject them. The views point into the caller's text.
std::vector<std::string_view> split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return parts;
}

std::string where(const ObjectDraft* o) { return o ? "under '" + o->path + "'" : "at the top of the level"; }

// The one child of `parent` (or root, when null) named `name`.
const ObjectDraft* uniqueChild(const LevelData& level, const ObjectDraft* parent, std::string_view name,
                              std::string& error) {
    // found keeps the first match while count goes on, so that an ambiguous name can be reported
    // with its total.
    const ObjectDraft* found = nullptr;
    int count = 0;
    auto consider = [&](const ObjectDraft& o) {
        if (o.name == name) {
            if (!found) found = &o;
            ++count;
        }
    };
    if (parent) {
        for (auto& c : parent->children) consider(*c);
    } else {
        for (auto& r : level.roots) consider(*r);
        if (level.templates) consider(*level.templates);
    }
    // The exact name is tried first, so an object really called "Door#2" wins over the second of
    // two Doors.
    if (count == 0) {
        // "Name#N": the N-th of the siblings sharing that name, counting from 1.
        size_t hash = name.rfind('#');
        int wanted = 0;
        if (hash != std::string_view::npos && hash + 1 < name.size()) {
            auto [p, ec] = std::from_chars(name.data() + hash + 1, name.data() + name.size(), wanted);
            // The digits must run to the end of the name: "Door#2x" leaves wanted at 0 and is
            // reported as a plain missing name.
            if (ec != std::errc() || p != name.data() + name.size()) wanted = 0;
        }
        if (wanted > 0) {
            std::string_view base = name.substr(0, hash);
            int seen = 0;
            auto nth = [&](const ObjectDraft& o) {
                // seen goes up only on a matching name. Among Door, Lamp, Door, "Door#2" counts 1,
                // passes over Lamp, and takes the third sibling at 2. If nothing is found, seen is
                // the total for the message.
                if (!found && o.name == base && ++seen == wanted) found = &o;
            };
            if (parent) {
                for (auto& c : parent->children) nth(*c);
            } else {
                for (auto& r : level.roots) nth(*r);
            }
            if (found) return found;
            error = "no object '" + std::string(name) + "' " + where(parent) + ": only " + std::to_string(seen) +
                    " are named '" + std::string(base) + "'";
            return nullptr;
        }
        error = "no object named '" + std::string(name) + "' " + where(parent);
        return nullptr;
    }
    if (count > 1) {
        error = "the path is ambiguous: " + std::to_string(count) + " objects are named '" + std::string(name) +
                "' " + where(parent) + "; give them different names or write '" + std::string(name) + "#1', '" +
                std::string(name) + "#2', ...";
        return nullptr;
    }
    return found;
}

}  // namespace

bool typeAnswersTo(const TypeInfo& type, std::string_view name) {
    for (const TypeInfo* t = &type; t; t = t->base)
        if (t->name == name) return true;
    return false;
}

// cur is the object reached so far, and null stands for the top of the level, where the next name
// is looked up among the roots. Absolute paths start there, relative ones at `from`. Dots are
// special only when the path begins with one; in "House/.." the second part is taken as a name.
const ObjectDraft* resolveObjectPath(const LevelData& level, std::string_view path, const ObjectDraft& from,
                                    std::string& error) {
    if (path.empty()) {
        error = "the path is empty";
        return nullptr;
    }
    auto parts = split(path);
    const ObjectDraft* cur = nullptr;
    size_t i = 0;
    bool relative = parts[0] == "." || parts[0] == "..";
    if (relative) cur = &from;
    for (; i < parts.size(); ++i) {
        std::string_view p = parts[i];
        if (relative && p == ".") continue;
        // From House/Door1, "../Door2" climbs to House and then looks for Door2 among its
        // children. From a root, the first ".." reaches the top, where a name may still follow;
        // another ".." is an error.
        if (relative && p == "..") {
            if (!cur) {
                error = "'" + std::string(path) + "' goes above the top of the level";
                return nullptr;
            }
            cur = cur->parent;
            continue;
        }
        if (p.empty()) {
            error = "'" + std::string(path) + "' has an empty name in it";
            return nullptr;
        }
        const ObjectDraft* next = uniqueChild(level, cur, p, error);
        if (!next) {
            error = "'" + std::string(path) + "': " + error;
            return nullptr;
        }
        cur = next;
    }
    // Reached when a relative path stops at the top, such as ".." from a root.
    if (!cur) {
        error = "'" + std::string(path) + "' names no object";
        return nullptr;
    }
    return cur;
}

const ComponentDraft* resolveComponentPath(const LevelData& level, std::string_view ref, const ObjectDraft& from,
                                          const TypeInfo* wanted, std::string& error) {
    // Splitting at the last colon lets object names contain colons, as long as a type is written
    // after them.
    size_t colon = ref.rfind(':');
    std::string_view objectPart = colon == std::string_view::npos ? ref : ref.substr(0, colon);
    const ObjectDraft* o = resolveObjectPath(level, objectPart, from, error);
    if (!o) return nullptr;
    if (colon == std::string_view::npos) {
        if (!wanted) {
            error = "'" + std::string(ref) + "' names an object; write 'path:ComponentType'";
            return nullptr;
        }
        // With no type written, the first component that fits the field is taken, even if the
        // object has several.
        for (auto& c : o->components)
            if (c.type->isA(*wanted)) return &c;
        error = "'" + o->path + "' has no " + wanted->name;
        return nullptr;
    }
    std::string_view typePart = ref.substr(colon + 1);
    size_t index = 0;
    if (auto bracket = typePart.find('['); bracket != std::string_view::npos) {
        std::string_view num = typePart.substr(bracket + 1);
        if (num.empty() || num.back() != ']') {
            error = "'" + std::string(ref) + "': expected 'Type[index]'";
            return nullptr;
        }
        num.remove_suffix(1);
        // "Light[1]" leaves "1" here. Parsing into an unsigned type refuses a minus sign, and
        // empty brackets fail too.
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
        if (ec != std::errc() || p != num.data() + num.size()) {
            error = "'" + std::string(ref) + "': the index must be a whole number";
            return nullptr;
        }
        typePart = typePart.substr(0, bracket);
    }
    size_t seen = 0;
    for (auto& c : o->components) {
        if (!typeAnswersTo(*c.type, typePart)) continue;
        // The index counts only components that answer to the written type. With Light, Sound,
        // Light, "Light[1]" passes the first Light at 0, skips Sound, and takes the last.
        if (seen++ != index) continue;
        // The field's type is checked only after the index has picked a component, so a mismatch
        // is an error rather than a reason to try the next one.
        if (wanted && !c.type->isA(*wanted)) {
            error = "'" + std::string(ref) + "' is a " + c.type->name + ", expected a " + wanted->name;
            return nullptr;
        }
        return &c;
    }
    // The loop ran to its end, so seen is the full number of matches: with two Lights, "Light[2]"
    // reports only 2.
    if (seen == 0) error = "'" + o->path + "' has no " + std::string(typePart);
    else error = "'" + o->path + "' has only " + std::to_string(seen) + " " + std::string(typePart) + " (counting from 0)";
    return nullptr;
}

}  // namespace dusk
