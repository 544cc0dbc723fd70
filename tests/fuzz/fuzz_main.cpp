// One libFuzzer program per target; DUSK_FUZZ_TARGET names it.
#include "tests/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dusk::fuzz::DUSK_FUZZ_TARGET(data, size);
    return 0;
}
