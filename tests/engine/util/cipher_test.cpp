/*
 * Checks the hashing, encoding, encryption and UTF-8 helpers against known answers, round trips
 * and malformed input. Two small helpers turn hex text into bytes and cipher blocks. Decoding and
 * decryption return a result that holds either data or an error message, so the tests assert
 * success before they read the value.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/util/base64.h"
#include "engine/util/bytes.h"
#include "engine/util/des_cbc.h"
#include "engine/util/sha256.h"
#include "engine/util/utf8.h"

namespace {

engine::Bytes FromHex(std::string_view hex) {
    engine::Bytes out;
    // Reads two digits at a time, so "0a1f" gives the bytes 10 and 31. Comparing i + 1 keeps the
    // unsigned arithmetic from wrapping on empty text and leaves out an unpaired last digit.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Expects 16 hex digits, which fill the block's 8 bytes; with fewer, the remaining bytes stay
// zero.
engine::DesBlock Block(std::string_view hex) {
    const engine::Bytes bytes = FromHex(hex);
    engine::DesBlock block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

TEST(Sha256, KnownAnswers) {
    EXPECT_EQ(engine::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(engine::Sha256Hex(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // These 56 bytes leave no room in a 64-byte block for the padding mark and the 8-byte length,
    // so hashing has to run over a second block.
    EXPECT_EQ(engine::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Base64, EncodesTheStandardVectors) {
    // Lengths 0 to 6 go through each remainder modulo 3, and so through endings with two, one and
    // no padding signs.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(engine::Base64Encode(engine::AsBytes(plain)), encoded);
        const auto decoded = engine::Base64Decode(encoded);
        ASSERT_TRUE(decoded) << decoded.error();
        EXPECT_EQ(engine::ToText(*decoded), plain);
    }
    // Every byte value once, to reach all parts of the alphabet and to catch sign errors above
    // 127.
    const engine::Bytes all = [] {
        engine::Bytes bytes;
        for (int i = 0; i < 256; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(i));
        }
        return bytes;
    }();
    const std::string text = engine::Base64Encode(all);
    // Also shows that long output is not broken into lines.
    EXPECT_EQ(
        text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
        std::string::npos);
    EXPECT_EQ(*engine::Base64Decode(text), all);
}

TEST(Base64, StrictDecodingRefusesMalformedText) {
    // Each text is paired with a fragment its error must contain; offsets count from 0. A length
    // that is no multiple of 4 is reported as such. In "Zh==" the h stands for 33, whose low four
    // bits belong to no byte and must be zero; g, 32, would be accepted.
    const std::pair<const char*, const char*> cases[] = {
        {"Zg=", "length 3"},         {"Zm9v\n", "length 5"},
        {"Zm 9", "' ' at offset 2"}, {"Zm9v!A==", "'!' at offset 4"},
        {"Zg=a", "'=' at offset 2"}, {"=Zg=", "'=' at offset 0"},
        {"====", "'=' at offset 0"}, {"Zh==", "non-zero bits"},
        {"Zm9=", "non-zero bits"},   {"Zm-_", "'-' at offset 2"},
    };
    for (const auto& [text, why] : cases) {
        const auto decoded = engine::Base64Decode(text);
        ASSERT_FALSE(decoded) << text;
        EXPECT_NE(decoded.error().find(why), std::string::npos) << decoded.error();
    }
}

TEST(DesCbc, KnownAnswers) {
    // The classic single-block example: with a zero IV the first CBC block is plain DES.
    const auto first = engine::DesCbcEncrypt(Block("133457799bbcdff1"), engine::DesBlock{},
                                             FromHex("0123456789abcdef"));
    ASSERT_EQ(first.size(), 16u);  // one data block and one block of padding
    EXPECT_EQ(engine::ToHex(std::span(first).first(8)), "85e813540f0ab405");

    // FIPS 81's CBC example; PKCS #7 adds a fourth block.
    const engine::DesBlock key = Block("0123456789abcdef");
    const engine::DesBlock iv = Block("1234567890abcdef");
    const std::string plain = "Now is the time for all ";
    const auto cipher = engine::DesCbcEncrypt(key, iv, engine::AsBytes(plain));
    ASSERT_EQ(cipher.size(), 32u);
    // Compares the three blocks that carry the 24 characters and leaves the padding block out.
    EXPECT_EQ(engine::ToHex(std::span(cipher).first(24)),
              "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
    const auto back = engine::DesCbcDecrypt(key, iv, cipher);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(engine::ToText(*back), plain);
}

TEST(DesCbc, RoundTripsEveryPaddingLength) {
    const engine::DesBlock key = Block("4772347633576b21");
    // Padding is always added, so a full block of text grows by another: 7 bytes encrypt to 8, 8
    // to 16 and 17 to 24.
    for (std::size_t length = 0; length <= 17; ++length) {
        const std::string plain(length, 'x');
        const auto cipher = engine::DesCbcEncrypt(key, key, engine::AsBytes(plain));
        EXPECT_EQ(cipher.size(), (length / 8 + 1) * 8);
        const auto back = engine::DesCbcDecrypt(key, key, cipher);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(engine::ToText(*back), plain);
    }
}

TEST(DesCbc, DetectsBadPaddingAndBrokenBlocks) {
    const engine::DesBlock key = Block("4772347633576b21");
    // Eight characters fill the first block, so the second decrypts to nothing but padding, eight
    // bytes of value 8.
    auto cipher = engine::DesCbcEncrypt(key, key, engine::AsBytes("12345678"));
    // Flipping a bit of the previous block flips the same bit of the padding byte (8 -> 9).
    cipher[7] ^= 0x01;
    const auto bad = engine::DesCbcDecrypt(key, key, cipher);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("padding"), std::string::npos);

    // Twelve bytes are not whole blocks. Empty input is refused too, because even an empty text
    // encrypts to one block of padding.
    EXPECT_FALSE(engine::DesCbcDecrypt(key, key, engine::Bytes(12, 0)));
    EXPECT_FALSE(engine::DesCbcDecrypt(key, key, engine::Bytes{}));
    // A different key almost never yields valid padding; for this text it does not.
    const auto good = engine::DesCbcEncrypt(key, key, engine::AsBytes("12345678"));
    EXPECT_FALSE(engine::DesCbcDecrypt(Block("0123456789abcdef"), key, good));
}

TEST(DesCbc, RefusesWeakKeys) {
    // The first and third keys are weak, meaning that encrypting twice restores the text. The
    // second is semi-weak: another key undoes it. Both kinds must be reported.
    EXPECT_TRUE(engine::IsWeakDesKey(Block("0101010101010101")));
    EXPECT_TRUE(engine::IsWeakDesKey(Block("fe01fe01fe01fe01")));
    EXPECT_TRUE(engine::IsWeakDesKey(Block("1f1f1f1f0e0e0e0e")));
    EXPECT_FALSE(engine::IsWeakDesKey(Block("133457799bbcdff1")));
    // The key is refused even when there is no data to encrypt.
    EXPECT_THROW((void)engine::DesCbcEncrypt(Block("0101010101010101"), {}, engine::Bytes{}),
                 std::invalid_argument);
}

TEST(Utf8, Validity) {
    EXPECT_TRUE(engine::IsValidUtf8("plain"));
    // Mixes characters of one, three and four bytes.
    EXPECT_TRUE(engine::IsValidUtf8("로딩중 €𝄞"));
    EXPECT_FALSE(engine::IsValidUtf8("\xff"));
    EXPECT_FALSE(engine::IsValidUtf8("\xc0\xaf"));          // overlong
    EXPECT_FALSE(engine::IsValidUtf8("\xed\xa0\x80"));      // surrogate
    EXPECT_FALSE(engine::IsValidUtf8("\xe2\x82"));          // cut short
    EXPECT_FALSE(engine::IsValidUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
    // Counts code points, not bytes: the text takes four bytes.
    EXPECT_EQ(engine::Utf8Length("a로"), 2u);
}

}  // namespace
