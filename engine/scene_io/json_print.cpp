/*
 * Writes a Json value as text by walking it recursively and appending to one string handed down
 * through the calls. Containers and floats are laid out here, and other values go to the library's
 * own dump. The compact flag passes down unchanged and turns off line breaks, while depth only
 * sets the indentation.
 */
#include "engine/scene_io/json_print.h"

#include <charconv>
#include <cmath>

namespace dusk {

namespace {

// A double that survives the trip through float is printed as that float: 0.10000000149011612
// becomes 0.1. JSON has no infinity or NaN, so those become null.
std::string number(double d) {
    if (!std::isfinite(d)) return "null";
    if (d == 0.0) return "0";  // no "-0" in files people read
    char buf[64];
    float f = static_cast<float>(d);
    std::to_chars_result r;
    if (static_cast<double>(f) == d) r = std::to_chars(buf, buf + sizeof buf, f);
    else r = std::to_chars(buf, buf + sizeof buf, d);
    // to_chars writes no terminating zero, so the length comes from r.ptr.
    return std::string(buf, r.ptr);
}

bool isScalar(const Json& j) { return !j.is_structured() || j.empty(); }

void print(const Json& j, bool compact, int depth, std::string& out) {
    auto newline = [&](int d) {
        if (compact) return;
        out += '\n';
        out.append(static_cast<size_t>(d) * 2, ' ');
    };
    switch (j.type()) {
        case Json::value_t::object: {
            if (j.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first) out += compact ? ", " : ",";
                first = false;
                newline(depth + 1);
                // Dumping the key as a Json string quotes and escapes it; the replace handler
                // substitutes invalid UTF-8 where the default would throw.
                out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ": ";
                print(it.value(), compact, depth + 1, out);
            }
            newline(depth);
            out += '}';
            return;
        }
        case Json::value_t::array: {
            if (j.empty()) {
                out += "[]";
                return;
            }
            bool inline_ = compact;
            if (!inline_) {
                // Eight numbers stay on one line; nine, or a single non-empty list or object among
                // them, put each element on its own line.
                inline_ = j.size() <= 8;
                for (auto& e : j)
                    if (!isScalar(e)) inline_ = false;
            }
            out += '[';
            bool first = true;
            for (auto& e : j) {
                if (!first) out += inline_ ? ", " : ",";
                first = false;
                if (!inline_) newline(depth + 1);
                print(e, compact, depth + 1, out);
            }
            if (!inline_) newline(depth);
            out += ']';
            return;
        }
        case Json::value_t::number_float: out += number(j.get<double>()); return;
        default: out += j.dump(-1, ' ', false, Json::error_handler_t::replace); return;
    }
}

}  // namespace

std::string printJson(const Json& j, bool compact) {
    std::string out;
    print(j, compact, 0, out);
    if (!compact) out += '\n';
    return out;
}

}  // namespace dusk
