#pragma once
// Text to typed values, for the config store's and the preference store's texts. There are
// no defaults: text the conversion rejects raises a FormatError, so the caller's step stops
// where the bad setting was found instead of running on a made-up value.
//
//   Kelvane::Parser::ParsePrimitives parser;
//   dusk::KeyCode use = parser.ParseType<dusk::KeyCode>("E");
//   bool flag = parser.ParseType<bool>(" true ");
#include "src/config/format_error.h"

#include "engine/input/key_code.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <type_traits>
#include <typeinfo>
#include <variant>

namespace Kelvane::Parser {

// An RGBA colour, components 0..1.
using Color = glm::vec4;

// A converted value; which alternative it holds follows the target type asked for.
using Boxed = std::variant<std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, bool, char16_t,
                           std::int16_t, std::uint8_t, Color, dusk::KeyCode>;

class ParsePrimitives {
public:
    // The value of `value` read as `type`, or no value when `type` is none of the
    // supported targets. Throws FormatError when the text does not convert.
    std::optional<Boxed> ChangeType(std::type_index type, std::string_view value) const;
    std::optional<Boxed> ChangeType(std::type_index type, const std::optional<std::string>& value) const;
    std::optional<Boxed> ChangeType(std::type_index type, const std::string& value) const {
        return ChangeType(type, std::string_view(value));
    }
    std::optional<Boxed> ChangeType(std::type_index type, const char* value) const {
        return ChangeType(type, std::string_view(value));
    }

    // ChangeType for T, unboxed; throws FormatError when T is not supported either.
    template <class T>
    T ParseType(std::string_view value) const {
        return unbox<T>(ChangeType(typeid(T), value));
    }
    template <class T>
    T ParseType(const std::optional<std::string>& value) const {
        return unbox<T>(ChangeType(typeid(T), value));
    }
    template <class T>
    T ParseType(const std::string& value) const {
        return ParseType<T>(std::string_view(value));
    }
    template <class T>
    T ParseType(const char* value) const {
        return ParseType<T>(std::string_view(value));
    }

    // Each component read as a 32-bit float; the rotation is taken as given, not normalised.
    glm::vec2 ParseVector2(std::string_view x, std::string_view y) const;
    glm::vec3 ParseVector3(std::string_view x, std::string_view y, std::string_view z) const;
    glm::vec4 ParseVector4(std::string_view x, std::string_view y, std::string_view z, std::string_view w) const;
    glm::quat ParseQuaternion(std::string_view x, std::string_view y, std::string_view z, std::string_view w) const;

    // HTML-style colour text ("#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name).
    static std::optional<Color> TryParseHtmlColor(std::string_view text);

private:
    template <class T, class V>
    struct IsAlternative;
    template <class T, class... A>
    struct IsAlternative<T, std::variant<A...>> : std::bool_constant<(std::is_same_v<T, A> || ...)> {};

    template <class T>
    static T unbox(const std::optional<Boxed>& boxed) {
        if constexpr (IsAlternative<T, Boxed>::value) {
            if (boxed) return std::get<T>(*boxed);
        }
        throw FormatError(std::string("No conversion to ") + typeid(T).name() + " exists");
    }
};

}  // namespace Kelvane::Parser
