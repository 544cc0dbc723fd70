// Every input a fuzzer ever found (and the ones that showed the faults before the fuzzers
// existed) runs through its target again, so a fixed fault stays fixed.
#include "tests/fuzz/fuzz_targets.h"

#include "engine/platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace dusk::fuzz {

void PrintTo(const NamedTarget& t, std::ostream* os) { *os << t.name; }

namespace {

class FuzzRegressions : public ::testing::TestWithParam<NamedTarget> {};

TEST_P(FuzzRegressions, KeptInputsRunClean) {
    const NamedTarget& t = GetParam();
    auto folder = std::filesystem::path(DUSK_SOURCE_DIR) / "tests/fuzz/regressions" / t.name;
    std::vector<std::filesystem::path> inputs;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename() != ".keep") inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no kept inputs in " << folder;
    for (auto& input : inputs) {
        std::string bytes = files::readText(input).value_or("");
        try {
            t.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << input.filename() << ": " << e.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dusk::fuzz
