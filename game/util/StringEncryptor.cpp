/*
 * Encrypts text with AES-128-CBC and wraps the result in Base64, or undoes both steps to decrypt.
 * Both directions pass through one cipher routine, which reads the process-wide key and vector
 * settings and checks them on every call. The setters store values unchecked, so a malformed
 * setting surfaces at the next encryption or decryption rather than when it is set.
 */
#include "game/util/StringEncryptor.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace QV::Utils::Tools {
namespace {

// The built-in pair: nothing the game stores depends on them, and a build can
// replace both through the settings above.
constexpr const char* kDefaultKey = "QuillVerseKey128";
constexpr const char* kDefaultIv = "QuillVerseIv0128";

// A function-local static is built on first use, so the setting is ready even for code run during
// static initialisation. The reference returned is the live setting, which the setters write
// through.
std::string& KeySetting() {
  static std::string key = kDefaultKey;
  return key;
}
std::string& IvSetting() {
  static std::string iv = kDefaultIv;
  return iv;
}

// Emptiness is tested first so that a missing setting raises ArgumentMissingError rather than the
// form error. Sixteen bytes is both the AES-128 key length and the CBC vector length.
void CheckSetting(const std::string& value, const char* name) {
  if (value.empty()) throw ArgumentMissingError(name);
  bool ascii = true;
  for (unsigned char c : value) ascii = ascii && c < 0x80;
  if (value.size() != 16 || !ascii)
    throw std::invalid_argument(std::string(name) + " must be 16 ASCII characters");
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::string Run(const std::string& input, bool encrypt) {
  CheckSetting(KeySetting(), "Key");
  CheckSetting(IvSetting(), "Iv");
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) throw std::runtime_error("no cipher context");
  const auto* key = reinterpret_cast<const unsigned char*>(KeySetting().data());
  const auto* iv = reinterpret_cast<const unsigned char*>(IvSetting().data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
    throw std::runtime_error("cipher set-up failed");
  // Padding adds 1 to 16 bytes when encrypting, so a 16-byte text becomes 32 bytes and needs the
  // extra room.
  std::vector<unsigned char> out(input.size() + EVP_MAX_BLOCK_LENGTH);
  int written = 0, last = 0;
  // The final call writes after the bytes the update produced; when decrypting it also checks and
  // strips the padding, and fails if that is malformed.
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1)
    throw std::runtime_error(encrypt ? "encryption failed"
                                     : "the text does not open with this key and vector");
  return std::string(reinterpret_cast<const char*>(out.data()), written + last);
}

std::string ToBase64(const std::string& bytes) {
  // Each group of up to 3 bytes gives 4 characters, so 32 bytes give 44. The extra one holds the
  // terminating zero the encoder writes, which the resize drops.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()),
                                static_cast<int>(bytes.size()));
  out.resize(n);
  return out;
}

std::string FromBase64(const std::string& text) {
  std::string clean;
  for (char c : text)
    if (c != '\n' && c != '\r' && c != ' ') clean += c;
  if (clean.size() % 4 != 0) throw std::runtime_error("the text is not Base64");
  std::string out(3 * clean.size() / 4 + 1, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()),
                                static_cast<int>(clean.size()));
  if (n < 0) throw std::runtime_error("the text is not Base64");
  // The block decoder counts padding as zero bytes.
  std::size_t size = static_cast<std::size_t>(n);
  // For example, 44 characters ending in one padding sign decode to 33 bytes, trimmed here to the
  // true 32.
  if (!clean.empty() && clean.back() == '=') --size;
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

}  // namespace

ArgumentMissingError::ArgumentMissingError(const std::string& paramName)
    : std::invalid_argument("argument missing: " + paramName), paramName_(paramName) {}

const std::string& StringEncryptor::Key() { return KeySetting(); }
void StringEncryptor::SetKey(std::string key) { KeySetting() = std::move(key); }
const std::string& StringEncryptor::Iv() { return IvSetting(); }
void StringEncryptor::SetIv(std::string iv) { IvSetting() = std::move(iv); }
void StringEncryptor::ResetSettings() {
  KeySetting() = kDefaultKey;
  IvSetting() = kDefaultIv;
}

std::string StringEncryptor::Encrypt(const std::string& plainText) {
  if (plainText.empty()) throw ArgumentMissingError("plainText");
  return ToBase64(Run(plainText, true));
}

std::string StringEncryptor::Decrypt(const std::string& cipherStr) {
  if (cipherStr.empty()) throw ArgumentMissingError("cipherStr");
  return Run(FromBase64(cipherStr), false);
}

}  // namespace QV::Utils::Tools
