/*
 * Picks single tokens off JSON text for the record reader, moving one offset forward through a
 * borrowed view. A punctuation mark, word or integer that does not match leaves the offset at the
 * token, so the caller can try another form there. A failed string may already have passed its
 * opening quote, so the read cannot resume from it.
 */
#include "engine/util/json_direct_read.h"

#include "engine/util/utf8.h"

namespace engine::json_direct {

void Cursor::SkipSpace() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++at_;
    }
}

bool Cursor::Peek(char c) {
    SkipSpace();
    return at_ < text_.size() && text_[at_] == c;
}

bool Cursor::Consume(char c) {
    if (!Peek(c)) {
        return false;
    }
    ++at_;
    return true;
}

bool Cursor::AtEnd() {
    SkipSpace();
    return at_ == text_.size();
}

bool Cursor::Literal(std::string_view word) {
    SkipSpace();
    // Near the end substr returns a shorter piece, which simply compares unequal.
    if (text_.substr(at_, word.size()) != word) {
        return false;
    }
    at_ += word.size();
    return true;
}

bool Cursor::String(std::string_view& out) {
    if (!Consume('"')) {
        return false;
    }
    const std::size_t start = at_;
    bool ascii = true;
    while (at_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[at_]);
        if (c == '"') {
            // The result is a view into the text, not a copy, so it must not outlive that text.
            out = text_.substr(start, at_ - start);
            ++at_;
            // Pure ASCII is already valid UTF-8, so the second pass runs only when a high byte was
            // seen.
            return ascii || IsValidUtf8(out);
        }
        if (c == '\\' || c < 0x20) {
            return false;  // escapes and control characters: the document reader's
        }
        ascii = ascii && c < 0x80;
        ++at_;
    }
    return false;
}

bool Cursor::Integer(std::int64_t& out) {
    SkipSpace();
    std::size_t i = at_;
    const bool negative = i < text_.size() && text_[i] == '-';
    if (negative) {
        ++i;
    }
    const std::size_t digits = i;
    // Accumulated as a negative number, so the most negative value fits too.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
        const int digit = text_[i] - '0';
        // Tests for overflow before multiplying. With value at -922337203685477580, a digit 8
        // gives exactly the minimum and passes, while a 9 moves the limit to -922337203685477579
        // and is refused.
        if (value < (kMin + digit) / 10) {
            return false;
        }
        value = value * 10 - digit;
        ++i;
    }
    const std::size_t count = i - digits;
    if (count == 0 || (count > 1 && text_[digits] == '0')) {
        return false;
    }
    if (i < text_.size() && (text_[i] == '.' || text_[i] == 'e' || text_[i] == 'E')) {
        return false;
    }
    if (!negative) {
        // The minimum has no positive counterpart in 64 bits.
        if (value == kMin) {
            return false;
        }
        value = -value;
    }
    out = value;
    at_ = i;
    return true;
}

}  // namespace engine::json_direct
