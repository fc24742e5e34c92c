#include "game/content/locale_format.h"

#include <cstdint>

namespace Gravewick {

namespace {

enum class Final { Vowel, Rieul, Consonant, Unfilled };

struct Particle {
    std::string_view written;
    std::string_view afterConsonant;
    std::string_view afterVowel;
    std::string_view afterRieul;
};

// Longer notations first: "(이)가" and "(이)에요" before the open "(이)…" family.
constexpr Particle kParticles[] = {
    {"(으)로", "으로", "로", "로"},
    {"(이)에요", "이에요", "예요", "이에요"},
    {"(이)었", "이었", "였", "이었"},
    {"(이)가", "이", "가", "이"},
    {"이(가)", "이", "가", "이"},
    {"가(이)", "이", "가", "이"},
    {"(을)를", "을", "를", "을"},
    {"을(를)", "을", "를", "을"},
    {"를(을)", "을", "를", "을"},
    {"(은)는", "은", "는", "은"},
    {"은(는)", "은", "는", "은"},
    {"는(은)", "은", "는", "은"},
    {"(과)와", "과", "와", "과"},
    {"과(와)", "과", "와", "과"},
    {"와(과)", "과", "와", "과"},
    {"(아)야", "아", "야", "아"},
    {"아(야)", "아", "야", "아"},
    // (이)나, (이)라, (이)랑, (이)며, (이)든, (이)야, (이)여 …
    {"(이)", "이", "", "이"},
};

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The last code point of `text` and where it starts; (0, 0) for the empty text.
std::uint32_t LastCodePoint(std::string_view text, size_t& start) {
    if (text.empty()) {
        start = 0;
        return 0;
    }
    size_t i = text.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text[i])))
        --i;
    start = i;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const size_t n = text.size() - i;
    if (s[0] < 0x80 || n == 1)
        return s[0];
    if ((s[0] & 0xE0) == 0xC0 && n == 2)
        return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    if ((s[0] & 0xF0) == 0xE0 && n == 3)
        return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    if ((s[0] & 0xF8) == 0xF0 && n == 4)
        return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) |
               (s[3] & 0x3Fu);
    return 0xFFFD;
}

// Quotes and closing brackets after a word do not change how the word ends.
bool IsCloser(std::uint32_t c) {
    switch (c) {
        case ')':
        case ']':
        case '\'':
        case '"':
        case 0x2019:  // ’
        case 0x201D:  // ”
        case 0x3009:  // 〉
        case 0x300B:  // 》
        case 0x300D:  // 」
        case 0x300F:  // 』
        case 0x3011:  // 】
            return true;
        default:
            return false;
    }
}

// How the Korean reading of a digit ends: 영 일 이 삼 사 오 육 칠 팔 구.
Final DigitFinal(char d) {
    constexpr Final kFinals[] = {Final::Consonant, Final::Rieul, Final::Vowel,     Final::Consonant,
                                 Final::Vowel,     Final::Vowel, Final::Consonant, Final::Rieul,
                                 Final::Rieul,     Final::Vowel};
    return kFinals[d - '0'];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number that ends `text` (digits, with "," between groups), read the Korean way: the last
// digit when it is not 0, else the unit the trailing zeros make (십, 백, 천, 만, 억, 조, 경).
// Digits after a decimal point are read one by one.
Final NumberFinal(std::string_view text) {
    std::string digits;
    size_t i = text.size();
    while (i > 0 && (IsDigit(text[i - 1]) ||
                     (text[i - 1] == ',' && i >= 2 && IsDigit(text[i - 2]) && !digits.empty()))) {
        if (text[i - 1] != ',')
            digits.insert(digits.begin(), text[i - 1]);
        --i;
    }
    const bool fraction = i >= 2 && text[i - 1] == '.' && IsDigit(text[i - 2]);
    if (fraction || digits.back() != '0')
        return DigitFinal(digits.back());
    const size_t last = digits.find_last_not_of('0');
    if (last == std::string::npos)
        return Final::Consonant;  // 영
    const size_t zeros = digits.size() - 1 - last;
    if (zeros >= 12 && zeros < 16)
        return Final::Vowel;  // 조
    return Final::Consonant;  // 십 백 천 만 억 경
}

Final FinalOf(std::string_view before) {
    size_t start = 0;
    std::uint32_t c = LastCodePoint(before, start);
    while (c != 0 && IsCloser(c)) {
        before = before.substr(0, start);
        c = LastCodePoint(before, start);
    }
    if (c == '}')
        return Final::Unfilled;
    if (c >= 0xAC00 && c <= 0xD7A3) {
        const std::uint32_t jong = (c - 0xAC00) % 28;
        return jong == 0 ? Final::Vowel : jong == 8 ? Final::Rieul : Final::Consonant;
    }
    if (c < 0x80 && IsDigit(static_cast<char>(c)))
        return NumberFinal(before);
    return Final::Vowel;
}

}  // namespace

std::string ChooseParticles(std::string_view text) {
    // Every notation holds "(": most texts leave at once.
    if (text.find('(') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const Particle* found = nullptr;
        for (const Particle& p : kParticles)
            if (text.substr(i, p.written.size()) == p.written) {
                found = &p;
                break;
            }
        if (!found) {
            out += text[i++];
            continue;
        }
        switch (FinalOf(out)) {
            case Final::Vowel:
                out += found->afterVowel;
                break;
            case Final::Rieul:
                out += found->afterRieul;
                break;
            case Final::Consonant:
                out += found->afterConsonant;
                break;
            case Final::Unfilled:
                out += found->written;
                break;
        }
        i += found->written.size();
    }
    return out;
}

std::string FormatLocaleTextList(std::string_view text, std::span<const engine::FormatArg> args) {
    return ChooseParticles(engine::FormatList(text, args));
}

}  // namespace Gravewick
