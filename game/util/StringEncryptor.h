#pragma once
#include <stdexcept>
#include <string>

namespace QV::Utils::Tools {

// Raised for an argument or setting that is missing (empty), naming it.
class ArgumentMissingError : public std::invalid_argument {
public:
  explicit ArgumentMissingError(const std::string& paramName);
  const std::string& paramName() const { return paramName_; }

private:
  std::string paramName_;
};

// Text sealed with AES-128 in CBC mode, PKCS#7 padding, Base64 outside. The
// key and the initialisation vector are settings (16 ASCII characters each)
// with one default each, kept in the source file only; a build that needs its
// own secrets sets them at start-up instead of editing code. Texts sealed with
// one pair open only with the same pair.
class StringEncryptor {
public:
  static const std::string& Key();
  static void SetKey(std::string key);
  static const std::string& Iv();
  static void SetIv(std::string iv);
  // Back to the built-in pair.
  static void ResetSettings();

  // UTF-8 text in, Base64 out.
  static std::string Encrypt(const std::string& plainText);
  // Throws ArgumentMissingError for an empty argument or setting,
  // std::invalid_argument for a setting of the wrong form, and
  // std::runtime_error for text that is not Base64 or does not open.
  static std::string Decrypt(const std::string& cipherStr);
};

}  // namespace QV::Utils::Tools
