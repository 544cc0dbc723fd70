/*
 * Checks how text becomes typed values, from a raw string plus a target type to a boxed or unboxed
 * result. Two tables drive ChangeType with a type picked at run time: one lists texts that must
 * give an equal value, the other texts that must throw FormatError. The later tests cover absent
 * text, unsupported targets, the unboxing ParseType, and the vector and quaternion helpers that
 * take one text per component. No state passes between tests, since each builds its own parser.
 */
#include "src/config/parse_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Kelvane::FormatError;
using Kelvane::Parser::Boxed;
using Kelvane::Parser::Color;
using Kelvane::Parser::ParsePrimitives;

namespace {

struct Accepted {
    std::type_index type;
    std::string text;
    Boxed expected;
};

TEST(ParsePrimitives, AcceptedTexts) {
    ParsePrimitives parser;
    // White space around numbers and booleans is ignored, and booleans match in any letter case. A
    // key may be given by name or by number, so "324" gives Mouse1. In the short colour "#00f8"
    // each digit is doubled: the alpha digit 8 becomes 0x88, which is 136, hence 136 / 255. Text
    // that is no colour gives a fully transparent black instead of an error. The three bytes E6 8D
    // A1 are UTF-8 for the single UTF-16 unit U+6361.
    const std::vector<Accepted> cases{
        {typeid(std::int32_t), "42", std::int32_t{42}},
        {typeid(std::int32_t), "  -7 ", std::int32_t{-7}},
        {typeid(std::int32_t), "+3", std::int32_t{3}},
        {typeid(std::int32_t), "-2147483648", std::int32_t{-2147483647 - 1}},
        {typeid(std::uint32_t), "4294967295", std::uint32_t{4294967295u}},
        {typeid(std::int64_t), "-9000000000", std::int64_t{-9000000000}},
        {typeid(std::uint64_t), "18446744073709551615", std::uint64_t{18446744073709551615ull}},
        {typeid(std::int16_t), "-32768", std::int16_t{-32768}},
        {typeid(std::uint8_t), "255", std::uint8_t{255}},
        {typeid(float), "0.5", 0.5f},
        {typeid(float), " 1e3 ", 1000.0f},
        {typeid(float), "-.25", -0.25f},
        {typeid(double), "10.5", 10.5},
        {typeid(bool), "True", true},
        {typeid(bool), "false", false},
        {typeid(bool), "  TRUE\t", true},
        {typeid(char16_t), "x", u'x'},
        {typeid(char16_t), "\xE6\x8D\xA1", u'\u6361'},
        {typeid(dusk::KeyCode), "Mouse0", dusk::KeyCode::Mouse0},
        {typeid(dusk::KeyCode), "E", dusk::KeyCode::E},
        {typeid(dusk::KeyCode), "Tab", dusk::KeyCode::Tab},
        {typeid(dusk::KeyCode), "None", dusk::KeyCode::None},
        {typeid(dusk::KeyCode), "324", dusk::KeyCode::Mouse1},
        {typeid(Color), "#FF0000", Color{1, 0, 0, 1}},
        {typeid(Color), "#00f8", Color{0, 0, 1, 136 / 255.0f}},
        {typeid(Color), "white", Color{1, 1, 1, 1}},
        {typeid(Color), "not a colour", Color{0, 0, 0, 0}},
    };
    for (const Accepted& c : cases) {
        auto got = parser.ChangeType(c.type, c.text);
        // The assertion has to end the test here, because the next line dereferences the optional.
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.expected) << c.text;
    }
}

TEST(ParsePrimitives, RejectedTextsAreFormatErrors) {
    ParsePrimitives parser;
    // Several rows sit just past a limit: 2147483648 and 256 are one more than the largest int32
    // and uint8, and "-1" must not wrap round to a large unsigned value. Key names are matched
    // exactly, so "mouse0" and " E" fail although numbers and booleans tolerate spaces. A comma is
    // no decimal point, and an empty text is an error for the types listed here.
    const std::vector<std::pair<std::type_index, std::string>> cases{
        {typeid(bool), "1"},           {typeid(bool), "yes"},           {typeid(bool), ""},
        {typeid(dusk::KeyCode), "mouse0"}, {typeid(dusk::KeyCode), "tab"}, {typeid(dusk::KeyCode), " E"},
        {typeid(dusk::KeyCode), "999"}, {typeid(dusk::KeyCode), ""},    {typeid(std::int32_t), "2147483648"},
        {typeid(std::int32_t), "1.5"}, {typeid(std::int32_t), "0x10"},  {typeid(std::int32_t), ""},
        {typeid(std::uint32_t), "-1"}, {typeid(std::uint8_t), "256"},   {typeid(std::int16_t), "40000"},
        {typeid(float), "abc"},        {typeid(float), "1,5"},          {typeid(float), ""},
        {typeid(float), "1e99"},       {typeid(double), "0.5x"},        {typeid(char16_t), "ab"},
        {typeid(char16_t), ""},
    };
    for (const auto& [type, text] : cases) EXPECT_THROW(parser.ChangeType(type, text), FormatError) << text;
}

TEST(ParsePrimitives, MissingTextIsAnErrorExceptForColours) {
    ParsePrimitives parser;
    std::optional<std::string> none;
    EXPECT_THROW(parser.ParseType<float>(none), FormatError);
    EXPECT_THROW(parser.ParseType<dusk::KeyCode>(none), FormatError);
    EXPECT_EQ(parser.ParseType<Color>(none), (Color{0, 0, 0, 0}));
    // An unsupported target gives no value even when the text is absent too, so the missing text
    // does not turn this into a throw.
    EXPECT_EQ(parser.ChangeType(typeid(std::string), none), std::nullopt);
}

TEST(ParsePrimitives, UnsupportedTargetGivesNoValue) {
    ParsePrimitives parser;
    EXPECT_EQ(parser.ChangeType(typeid(std::string), "text"), std::nullopt);
    EXPECT_EQ(parser.ChangeType(typeid(long double), "1"), std::nullopt);
    // ParseType returns a plain value and has no way to say "nothing", so the empty result of
    // ChangeType surfaces as FormatError.
    EXPECT_THROW(parser.ParseType<std::string>("text"), FormatError);
}

TEST(ParsePrimitives, ParseTypeUnboxes) {
    ParsePrimitives parser;
    EXPECT_EQ(parser.ParseType<dusk::KeyCode>("Escape"), dusk::KeyCode::Escape);
    EXPECT_TRUE(parser.ParseType<bool>(std::string(" True ")));
    EXPECT_FLOAT_EQ(parser.ParseType<float>(std::optional<std::string>("0.25")), 0.25f);
    EXPECT_TRUE(std::isinf(parser.ParseType<float>("-Infinity")));
}

TEST(ParsePrimitives, VectorsAndRotationsTakeTheNumbersAsGiven) {
    ParsePrimitives parser;
    EXPECT_EQ(parser.ParseVector2("1", "2"), glm::vec2(1, 2));
    EXPECT_EQ(parser.ParseVector3("1", "-2", "0.5"), glm::vec3(1, -2, 0.5f));
    EXPECT_EQ(parser.ParseVector4("1", "2", "3", "4"), glm::vec4(1, 2, 3, 4));
    // The components are compared by name because glm's own constructor takes w first; a mix-up of
    // the order would show here. The numbers 1 to 4 do not form a unit quaternion, so the checks
    // also prove that nothing is normalised.
    glm::quat q = parser.ParseQuaternion("1", "2", "3", "4");
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 2);
    EXPECT_EQ(q.z, 3);
    EXPECT_EQ(q.w, 4);
    EXPECT_THROW(parser.ParseVector3("1", "x", "3"), FormatError);
}

}  // namespace
