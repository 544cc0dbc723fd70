#pragma once
// An axis-aligned rectangle: position of its lower-left corner (screen space, y up) or of
// its upper-left corner (GUI space, y down), and its size.
#include "engine/core/reflect.h"

#include <glm/glm.hpp>

namespace dusk {

struct Rect {
    DUSK_STRUCT(Rect)
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included on the low side only, so two touching rectangles never both hold a point.
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace dusk
