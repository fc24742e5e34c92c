#include "tests/fuzz/small_mutator.h"

#include <array>
#include <cctype>
#include <string_view>

namespace fuzz_smoke {

namespace {

using namespace std::string_view_literals;

// Beyond a double, beyond 32 and 64 bits either way, negative, zero's sign, tiny, not numbers.
constexpr std::array<std::string_view, 20> kNumbers = {
    "1e309",      "-1e309",     "-1",         "0",
    "-0",         "2147483647", "2147483648", "-2147483649",
    "4294967296", "1e-400",     "NaN",        "Infinity",
    "0.5",        "65536",      "10001",      "9223372036854775807",
    "1e5",        "1.0e+2",     "-10001",     "9223372036854775808"};

// Bytes that matter to the formats read: JSON's, zip's signature, text lines, escapes.
constexpr std::string_view kTokens = "{}[]\",:\\\n\r\t\0 0-.eEPK\x03\x04\xff"sv;

}  // namespace

SmallMutator::SmallMutator(std::vector<std::string> seeds, std::uint64_t seed, std::size_t maxSize)
    : seeds_(std::move(seeds)), state_(seed), maxSize_(maxSize) {
    if (seeds_.empty())
        seeds_.emplace_back();
}

std::uint64_t SmallMutator::Draw() {
    // splitmix64: tiny, and every state gives a fresh, well-mixed value.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::string SmallMutator::Next() {
    std::string s = seeds_[Below(seeds_.size())];
    const std::size_t edits = 1 + Below(4);
    for (std::size_t i = 0; i < edits; ++i)
        Edit(s);
    if (s.size() > maxSize_)
        s.resize(maxSize_);
    return s;
}

void SmallMutator::Edit(std::string& s) {
    const auto token = [this] { return kTokens[Below(kTokens.size())]; };
    switch (Below(9)) {
        case 0:  // flip a bit
            if (!s.empty())
                s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1:  // insert a byte, random or one of the formats' own
            s.insert(s.begin() + static_cast<long>(Below(s.size() + 1)),
                     Below(2) ? token() : static_cast<char>(Draw()));
            break;
        case 2:  // overwrite a byte
            if (!s.empty())
                s[Below(s.size())] = Below(2) ? token() : static_cast<char>(Draw());
            break;
        case 3:  // delete a few bytes
            if (!s.empty())
                s.erase(Below(s.size()), 1 + Below(8));
            break;
        case 4: {  // copy a chunk elsewhere
            if (s.empty())
                break;
            const std::size_t from = Below(s.size());
            const std::string chunk = s.substr(from, 1 + Below(32));
            s.insert(Below(s.size() + 1), chunk);
            break;
        }
        case 5: {  // splice: this input's head, another seed's tail
            const std::string& other = seeds_[Below(seeds_.size())];
            s = s.substr(0, Below(s.size() + 1)) + other.substr(Below(other.size() + 1));
            break;
        }
        case 6:  // cut short
            s.resize(Below(s.size() + 1));
            break;
        default: {  // a number readers choke on, over a run of digits when there is one
            const std::string_view number = kNumbers[Below(kNumbers.size())];
            std::size_t at = Below(s.size() + 1);
            for (std::size_t tries = 0; tries < 64 && at < s.size(); ++tries) {
                if (std::isdigit(static_cast<unsigned char>(s[at])))
                    break;
                at = Below(s.size());
            }
            std::size_t end = at;
            while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) ||
                                      s[end] == '.' || s[end] == '-'))
                ++end;
            s.replace(at, end - at, number);
            break;
        }
    }
}

}  // namespace fuzz_smoke
