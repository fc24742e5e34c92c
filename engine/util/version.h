#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "engine/util/result.h"

namespace engine {

// A dotted version "major.minor[.build[.revision]]" of two to four non-negative numbers.
// Absent components read as -1 and sort first, so 1.2 < 1.2.0 < 1.2.0.0; equal versions
// have the same components present.
class Version {
public:
    // 0.0
    Version() = default;
    // Throws std::invalid_argument for a negative component.
    Version(int major, int minor);
    Version(int major, int minor, int build);
    Version(int major, int minor, int build, int revision);

    static Result<Version> Parse(std::string_view text);
    // All present components.
    std::string ToString() const;
    // The first `fieldCount` components; throws std::invalid_argument when fewer are present.
    std::string ToString(int fieldCount) const;

    int Major() const { return major_; }
    int Minor() const { return minor_; }
    int Build() const { return build_; }
    int Revision() const { return revision_; }
    int ComponentCount() const { return 2 + (build_ >= 0 ? 1 : 0) + (revision_ >= 0 ? 1 : 0); }

    friend bool operator==(const Version&, const Version&) = default;
    friend std::strong_ordering operator<=>(const Version&, const Version&) = default;

private:
    int major_ = 0;
    int minor_ = 0;
    int build_ = -1;
    int revision_ = -1;
};

}  // namespace engine
