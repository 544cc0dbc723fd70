/*
 * Does arithmetic on colours, looks them up by name and converts them to and from the Value form
 * that files use. Channels are not limited to 0..1 here, so products and sums may leave that
 * range. Reading accepts a name or a list while writing gives a list of four numbers, so a named
 * colour comes back out as numbers.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace dusk {

Color operator*(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }

Color lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

bool colorByName(std::string_view name, Color& out) {
    std::string n(name);
    // Lowered through unsigned char, as tolower is undefined for most negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char ch) { return std::tolower(ch); });
    struct Named { const char* name; Color c; };
    static const Named table[] = {{"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()},
                                  {"green", Color::green()}, {"blue", Color::blue()},   {"yellow", Color::yellow()},
                                  {"gray", Color::gray()},   {"grey", Color::gray()},   {"clear", Color::clear()}};
    for (auto& e : table)
        if (n == e.name) {
            out = e.c;
            return true;
        }
    // An unknown name leaves `out` as the caller had it.
    return false;
}

Value Codec<Color>::encode(const Color& c) {
    return ValueList{Value(double{c.r}), Value(double{c.g}), Value(double{c.b}), Value(double{c.a})};
}

Color Codec<Color>::decode(const Value& v) {
    if (v.isString()) {
        Color c;
        if (colorByName(v.asString(), c)) return c;
        throw TypeError("'" + v.asString() + "' is not a colour name");
    }
    const ValueList& l = v.asList();
    if (l.size() != 3 && l.size() != 4)
        throw TypeError("a colour has 3 or 4 numbers, got " + std::to_string(l.size()));
    // Three numbers leave the preset alpha of 1: [1, 0, 0] is read as opaque red.
    float f[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < l.size(); ++i) {
        double d = l[i].asNumber();
        if (!std::isfinite(d)) throw TypeError("expected a finite number");
        f[i] = static_cast<float>(d);
    }
    return {f[0], f[1], f[2], f[3]};
}

}  // namespace dusk
