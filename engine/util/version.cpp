/*
 * Builds, parses and prints versions of two to four numbers, with -1 standing for an absent
 * component. Each longer constructor delegates to the next shorter one, so a component is present
 * only when all before it are. Parse reports bad text as a Failure and passes on only numbers
 * already in range.
 */
#include "engine/util/version.h"

#include <limits>
#include <stdexcept>

namespace engine {
namespace {

void CheckComponent(int value, const char* name) {
    if (value < 0) {
        throw std::invalid_argument(std::string("version ") + name + " " + std::to_string(value) +
                                    " is negative");
    }
}

}  // namespace

Version::Version(int major, int minor) : major_(major), minor_(minor) {
    CheckComponent(major, "major");
    CheckComponent(minor, "minor");
}

Version::Version(int major, int minor, int build) : Version(major, minor) {
    CheckComponent(build, "build");
    build_ = build;
}

Version::Version(int major, int minor, int build, int revision) : Version(major, minor, build) {
    CheckComponent(revision, "revision");
    revision_ = revision;
}

Result<Version> Version::Parse(std::string_view text) {
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t pos = 0;
    const auto fail = [&](std::string_view why) {
        return Failure{"invalid version \"" + std::string(text) + "\": " + std::string(why)};
    };
    while (true) {
        // Tested before the next number is read, so parts is never overrun; "1.2.3.4." is refused
        // here too.
        if (count == 4) {
            return fail("more than four numbers");
        }
        const std::size_t start = pos;
        long long value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            // Checking after each digit keeps value far below the long long limit however many
            // digits follow; 2147483648 is refused at its last digit.
            if (value > std::numeric_limits<int>::max()) {
                return fail("number too large");
            }
            ++pos;
        }
        // Catches empty text and empty components: "1..2" fails at offset 2, "1.2." at offset 4.
        if (pos == start) {
            return fail("expected a number at offset " + std::to_string(pos));
        }
        parts[count++] = static_cast<int>(value);
        if (pos == text.size()) {
            break;
        }
        if (text[pos] != '.') {
            return fail("unexpected character at offset " + std::to_string(pos));
        }
        ++pos;
    }
    switch (count) {
        case 2:
            return Version(parts[0], parts[1]);
        case 3:
            return Version(parts[0], parts[1], parts[2]);
        case 4:
            return Version(parts[0], parts[1], parts[2], parts[3]);
        default:
            return fail("expected two to four numbers");
    }
}

std::string Version::ToString() const {
    return ToString(ComponentCount());
}

std::string Version::ToString(int fieldCount) const {
    // Also keeps the -1 of an absent component from being printed. The message's own ToString()
    // call passes ComponentCount(), which satisfies this check, so it cannot recurse again.
    if (fieldCount < 0 || fieldCount > ComponentCount()) {
        throw std::invalid_argument("version " + ToString() + " has no " +
                                    std::to_string(fieldCount) + " components");
    }
    const int parts[4] = {major_, minor_, build_, revision_};
    std::string out;
    for (int i = 0; i < fieldCount; ++i) {
        if (i > 0) {
            out += '.';
        }
        out += std::to_string(parts[i]);
    }
    return out;
}

}  // namespace engine
