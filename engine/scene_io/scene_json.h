#pragma once
// Objects and components as JSON through their reflected fields: what level files hold and
// what the inspector prints. Links are written as paths from the root.
#include "engine/core/reflect.h"
#include "engine/scene_io/json_document.h"

namespace dusk {

class GameObject;
class Component;

// While one lives, links to objects whose path also names another object are reported:
// a level holding them would not load.
class WritingLevel {
public:
    WritingLevel();
    ~WritingLevel();
    WritingLevel(const WritingLevel&) = delete;
    WritingLevel& operator=(const WritingLevel&) = delete;
};

// A reflected value as level JSON (Euler angles are not used here: rotations stay exact).
Json valueToJson(const Value& v, const TypeDesc& type);
// "House/Door1:AudioSource", with "[n]" when it is not the object's first of its type.
std::string componentPath(const Component& c);
// {"field": value, ...}; `changedOnly` leaves out fields equal to their defaults.
Json componentFieldsToJson(const Component& c, bool changedOnly);
// {"name", "tag", "layer", "active", "transform", "components", "children"} as a level
// holds it (`changedOnly`, children included) or the whole state of one object for the
// inspector (every field, world position too, no children).
Json objectToJson(const GameObject& o, bool forLevel);

}  // namespace dusk
