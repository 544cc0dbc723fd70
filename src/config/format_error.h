#pragma once
// Bad text where a value or a config line was expected. Game code lets it fly: the engine's
// callback guard logs it and stops only the component step that hit it, so one damaged
// setting never takes the rest of the frame down with it.
#include <stdexcept>
#include <string>

namespace Kelvane {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Kelvane
