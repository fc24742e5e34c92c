#pragma once

#include <stdexcept>

namespace Gravewick::Save {

/// A save file that cannot be written, a record that deciphers but does not parse, or an
/// operation on saved progress that needs an entry the record does not have. The message
/// names the record and, for files, the path.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Gravewick::Save
