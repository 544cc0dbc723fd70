#include "engine/render/asset_file.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace dusk {

namespace {
Value toValue(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return {};
        case nlohmann::json::value_t::boolean: return j.get<bool>();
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
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open the file");
    try {
        return toValue(nlohmann::json::parse(in));
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
}

}  // namespace dusk
