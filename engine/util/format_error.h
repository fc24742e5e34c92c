#pragma once

#include <stdexcept>

namespace engine {

// A composite or numeric format string that cannot be applied to its arguments.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
