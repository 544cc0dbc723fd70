#pragma once
// Colours as the game writes them: four floats, usually 0..1, alpha last. Level files write
// [r, g, b] or [r, g, b, a].
#include "engine/core/reflect.h"

#include <glm/glm.hpp>

namespace dusk {

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    glm::vec4 toVec4() const { return {r, g, b, a}; }
    static Color fromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    float operator[](int i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

    bool operator==(const Color&) const = default;
};

Color operator*(const Color& c, float f);
Color operator*(const Color& x, const Color& y);
Color operator+(const Color& x, const Color& y);
// t is clamped to [0, 1].
Color lerp(const Color& from, const Color& to, float t);
// Named colours of the menus ("Black", "white", "red", ...); false when unknown.
bool colorByName(std::string_view name, Color& out);

template <>
struct Codec<Color> {
    static TypeDesc desc() { return {Kind::Color}; }
    static Value encode(const Color& c);
    static Color decode(const Value& v);
};

}  // namespace dusk
