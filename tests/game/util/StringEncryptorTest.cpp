/*
 * Checks an encryptor whose key and vector are static settings that outlive a call, which is why
 * the fixture resets them after each test. Text goes through Encrypt to Base64 and back through
 * Decrypt, and one result is held against a known AES-CBC answer. Empty arguments or settings, a
 * key of the wrong length and a wrong key must end in exceptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/util/StringEncryptor.h"

using QV::Utils::Tools::ArgumentMissingError;
using QV::Utils::Tools::StringEncryptor;

namespace {

class StringEncryptorTest : public ::testing::Test {
protected:
  void TearDown() override { StringEncryptor::ResetSettings(); }
};

TEST_F(StringEncryptorTest, RoundTripsAnyTextIncludingNonAscii) {
  // The sixteen-byte text is the boundary case: PKCS#7 adds a whole block to it rather than
  // nothing.
  for (const std::string& text :
       std::vector<std::string>{"a", "player: Quill", "exactly sixteen!", "音符を叩け — ноты ♪ 🎵",
                                std::string(1000, 'x')}) {
    const std::string sealed = StringEncryptor::Encrypt(text);
    EXPECT_NE(sealed, text);
    EXPECT_EQ(sealed.size() % 4, 0u) << "Base64 comes in groups of four";
    EXPECT_EQ(StringEncryptor::Decrypt(sealed), text);
  }
}

TEST_F(StringEncryptorTest, IsStandardAesCbcWithPkcs7UnderTheSettings) {
  // A known answer, worked out with the openssl command-line tool: "hello"
  // under this key and vector, padded to one block.
  StringEncryptor::SetKey("0123456789abcdef");
  StringEncryptor::SetIv("fedcba9876543210");
  const std::string sealed = StringEncryptor::Encrypt("hello");
  // 5 bytes plus 11 of padding make 16, and Base64 writes 16 bytes as 24 characters, two of them
  // '='.
  EXPECT_EQ(sealed.size(), 24u) << "one 16-byte block";
  EXPECT_EQ(sealed, "e+3OsGVfOJQQaXifNkYgkQ==");
  StringEncryptor::SetIv("0000000000000000");
  EXPECT_NE(StringEncryptor::Encrypt("hello"), sealed) << "the vector takes part";
}

TEST_F(StringEncryptorTest, MissingArgumentsAndSettingsAreNamed) {
  struct Case {
    const char* name;
    std::string key, iv;
    bool encrypt;
    std::string argument;
    const char* expected;
  };
  // Read before the loop, which overwrites both settings, so that a case blanking one still has a
  // usable other.
  const std::string key = StringEncryptor::Key(), iv = StringEncryptor::Iv();
  const Case cases[] = {
      {"empty plain text", key, iv, true, "", "plainText"},
      {"empty cipher text", key, iv, false, "", "cipherStr"},
      {"no key", "", iv, true, "text", "Key"},
      {"no vector", key, "", true, "text", "Iv"},
      {"no key on the way back", "", iv, false, "AAAAAAAAAAAAAAAAAAAAAA==", "Key"},
  };
  for (const Case& c : cases) {
    StringEncryptor::SetKey(c.key);
    StringEncryptor::SetIv(c.iv);
    try {
      c.encrypt ? StringEncryptor::Encrypt(c.argument) : StringEncryptor::Decrypt(c.argument);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const ArgumentMissingError& e) {
      EXPECT_EQ(e.paramName(), c.expected) << c.name;
    }
  }
}

TEST_F(StringEncryptorTest, RefusesBadSettingsAndTextThatDoesNotOpen) {
  StringEncryptor::SetKey("short");
  EXPECT_THROW(StringEncryptor::Encrypt("x"), std::invalid_argument);
  // Without this the five-character key would still be set and the next Encrypt would throw.
  StringEncryptor::ResetSettings();
  const std::string sealed = StringEncryptor::Encrypt("secret");
  EXPECT_THROW(StringEncryptor::Decrypt("not base64!"), std::runtime_error);
  // Sixteen characters again, so the length is accepted and the failure comes from opening the
  // text under another key.
  StringEncryptor::SetKey("another key 1234");
  EXPECT_THROW(StringEncryptor::Decrypt(sealed), std::runtime_error);
}

}  // namespace
