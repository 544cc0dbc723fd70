/*
 * Reads a whole JSON file into the engine's own Value tree. Parsing happens first, then toValue
 * walks the result recursively and builds lists and maps from their converted members. An
 * unreadable file and bad syntax both reach the caller as std::runtime_error.
 */
#include "engine/render/asset_file.h"

#include "engine/platform/files.h"
#include "engine/platform/json_fault.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace dusk {

namespace {
Value toValue(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return {};
        case nlohmann::json::value_t::boolean: return j.get<bool>();
        // Both integer kinds become one signed 64-bit number while 1.0 stays a double, so whole
        // and fractional numbers remain apart.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return j.get<std::int64_t>();
        case nlohmann::json::value_t::number_float: return j.get<double>();
        case nlohmann::json::value_t::string: return j.get<std::string>();
        case nlohmann::json::value_t::array: {
            ValueList l;
            for (auto& e : j) l.push_back(toValue(e));
            return l;
        }
        case nlohmann::json::value_t::object: {
            ValueMap m;
            for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), toValue(it.value()));
            return m;
        }
        default: return {};
    }
}
}  // namespace

Value readJsonValueFile(const std::filesystem::path& file) {
    auto text = files::readText(file);
    if (!text) throw std::runtime_error("cannot open the file");
    try {
        return toValue(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
        // The text is scanned a second time only after a failure, to find the line and column;
        // when that finds nothing, the parser's own message is used instead.
        auto fault = findJsonFault(*text);
        if (!fault) throw std::runtime_error("not valid JSON: " + plainJsonMessage(e.what()));
        throw std::runtime_error("not valid JSON at line " + std::to_string(fault->line) + ", column " +
                                 std::to_string(fault->column) + ": " + fault->message);
    }
}

}  // namespace dusk
