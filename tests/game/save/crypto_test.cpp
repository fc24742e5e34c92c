/*
 * Pins down the form of a save file: its name is a hash of the record's name, and its content is
 * the record's JSON enciphered with DES in CBC mode and written as Base64. The first tests check
 * naming, key rules, round trips and malformed input within the program. The last ones exchange
 * files with the openssl command in both directions, which proves the format against a second
 * implementation. Those are skipped where the command or its DES is not available.
 */
#include "game/save/crypto.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/util/bytes.h"
#include "engine/util/json_record.h"
#include "game/save/json_file_stream.h"
#include "game/save/mail_save_data.h"
#include "game/save/save_file.h"
#include "save_test_support.h"

namespace {

using Gravewick::Save::Crypto;
using Gravewick::Save::DesType;
using Gravewick::Save::SaveFile;

// The hash is taken over the exact bytes of the name, so case counts, and the file name is the
// bare hash without an extension. Changing either would orphan existing saves.
TEST(SaveFileName, IsTheLowerHexSha256OfTheRecordName) {
    // echo -n Player | sha256sum
    EXPECT_EQ(SaveFile::SHA256Hash("Player"),
              "64aee8c6cbd026d9ea9221661f7632351d9a741198cd01ca017450b56f78a206");
    const save_test::TempFolder folder;
    const SaveFile player("Player", {save_test::kKey, folder.path()});
    EXPECT_EQ(player.fileName(), SaveFile::SHA256Hash("Player"));
    EXPECT_EQ(player.path(), folder.path() / player.fileName());
    EXPECT_NE(SaveFile::SHA256Hash("Mail"), SaveFile::SHA256Hash("Player"));
    EXPECT_NE(SaveFile::SHA256Hash("player"), SaveFile::SHA256Hash("Player"));
    EXPECT_FALSE(player.Exist());  // naming touches nothing
}

TEST(Crypto, RefusesKeysThatCannotEncipher) {
    // A key has to be exactly 8 ASCII bytes. The list has one of 5, one of 9 and an empty one;
    // "caf\xc3\xa9xyz" does have 8 bytes, but two of them are not ASCII.
    const std::string cases[] = {"short", "ninechars", "", "caf\xc3\xa9xyz",
                                 std::string(8, '\x01')};  // 0101… is a weak DES key
    for (const std::string& key : cases) {
        // The braces matter: with parentheses the statement would declare a variable named key
        // instead of building a Crypto from it.
        EXPECT_THROW(Crypto{key}, std::invalid_argument) << key;
    }
}

TEST(Crypto, KeyIsTheAsciiBytesAndRoundTripsUtf8) {
    const Crypto crypto(save_test::kKey);
    EXPECT_EQ(engine::ToText(crypto.Key()), save_test::kKey);
    // Holds characters of three and four UTF-8 bytes. The text is 23 bytes long, is padded to 24,
    // three DES blocks, and so becomes 32 Base64 characters.
    const std::string text = "{\"Title\":\"우편 🐟\"}";
    const auto cipher = crypto.result(DesType::Encrypt, text);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(cipher->size() % 4, 0u);
    const auto plain = crypto.result(DesType::Decrypt, *cipher);
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(*plain, text);
}

TEST(Crypto, SkipsLineBreaksLikeOtherBase64Readers) {
    const Crypto crypto(save_test::kKey);
    std::string wrapped = crypto.Encrypt("{\"Fish\":10}");
    // Breaks go inside the text and, below, at its end, so both places must be skipped.
    wrapped.insert(4, "\r\n");
    const auto plain = crypto.Decrypt(wrapped + "\n");
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(*plain, "{\"Fish\":10}");
}

TEST(Crypto, DecipheringMalformedTextFails) {
    const Crypto crypto(save_test::kKey);
    const std::string cases[] = {
        "not base64 at all!",
        "QUJD",                     // 3 bytes: not a whole block
        "AAAAAAAAAAA=",             // 8 bytes of which the padding is wrong
        crypto.Encrypt("x") + "A",  // a character too many
        // Whole blocks and good padding, but not text: what a wrong key gives when the
        // padding happens to pass.
        crypto.Encrypt("{\"Fish\":\xFF\xFE}"),
    };
    for (const std::string& text : cases) {
        // Failure comes back as an empty result with an error, not as an exception. Readers of
        // save files depend on this to tell an undecipherable file from other errors.
        EXPECT_FALSE(crypto.Decrypt(text)) << text;
    }
}

// openssl's DES lives in its legacy provider (OpenSSL 3). Runs `openssl enc` on `in`.
class OpensslDes : public ::testing::Test {
protected:
    // Skips the test in two cases: no openssl command, or one that cannot do DES. The second is
    // found by enciphering the empty /dev/null.
    void SetUp() override {
        if (std::system("openssl version > /dev/null 2>&1") != 0) {
            GTEST_SKIP() << "the openssl command is not installed";
        }
        if (!Run("-e", "/dev/null", (folder_.path() / "probe").string())) {
            GTEST_SKIP() << "openssl has no DES-CBC (the legacy provider is not available)";
        }
    }

    // The mode is -e to encipher or -d to decipher. The same 8 bytes serve as key and initial
    // vector, given in hex so that no key is derived from a passphrase. With -a -A the Base64
    // stands on one line. The default provider is named as well, because naming one provider stops
    // the default from loading by itself. True means the command exited with 0.
    bool Run(const std::string& mode, const std::string& in, const std::string& out) {
        const std::string keyHex = engine::ToHex(engine::AsBytes(save_test::kKey));
        const std::string command = "openssl enc -des-cbc -provider legacy -provider default " +
                                    mode + " -a -A -K " + keyHex + " -iv " + keyHex + " -in '" +
                                    in + "' -out '" + out + "' 2>/dev/null";
        return std::system(command.c_str()) == 0;
    }

    save_test::TempFolder folder_;
};

// ExpirationDate is left unset on purpose of the comparison below: it is written as year 1 without
// a zone, while the UTC ReceivedDate ends in Z.
Gravewick::Save::MailSaveData SampleMail() {
    Gravewick::Save::MailSaveData mail;
    mail.MailIndex = 1;
    Gravewick::Save::MailItem item;
    item.Count = 5;
    item.Icon = "Jewel_0";
    item.Title = "보상";
    item.ReceivedDate = engine::DateTime::Utc(2026, 3, 1);
    item.MailItemType = Gravewick::Save::MailItemType::Jewel;
    mail.MailItems = std::vector{item};
    return mail;
}

TEST_F(OpensslDes, DeciphersOurFileToTheRecordJson) {
    const Gravewick::Save::JsonFileStream<Gravewick::Save::MailSaveData> stream(
        "Mail", {save_test::kKey, folder_.path()});
    stream.WriteJson(SampleMail());
    const auto plainPath = folder_.path() / "plain.json";
    ASSERT_TRUE(Run("-d", stream.path().string(), plainPath.string()));
    // Compares the exact text: keys in declaration order, no spaces, Korean letters unescaped and
    // the mail type as its number, 1 for Jewel.
    EXPECT_EQ(save_test::ReadText(plainPath),
              "{\"MailIndex\":1,\"MailItems\":[{\"ID\":0,\"Count\":5,\"Icon\":\"Jewel_0\","
              "\"Title\":\"보상\",\"ReceivedDate\":\"2026-03-01T00:00:00Z\","
              "\"ExpirationDate\":\"0001-01-01T00:00:00\",\"MailItemType\":1}]}");
}

TEST_F(OpensslDes, WeReadAFileItEnciphered) {
    const Gravewick::Save::JsonFileStream<Gravewick::Save::MailSaveData> stream(
        "Mail", {save_test::kKey, folder_.path()});
    const auto plainPath = folder_.path() / "plain.json";
    save_test::WriteText(plainPath, engine::ToJsonText(SampleMail()));
    // The output goes straight to the stream's own path, so ReadJson meets a file that its own
    // writer never touched.
    ASSERT_TRUE(Run("-e", plainPath.string(), stream.path().string()));
    EXPECT_EQ(stream.ReadJson(), SampleMail());
}

}  // namespace
