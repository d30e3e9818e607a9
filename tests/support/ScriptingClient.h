// A scripting client written from scripting/WireForm.md alone: it seals
// requests into the encrypted envelope and opens replies with OpenSSL's own
// Blowfish functions (BF_*), independent of the server's code, and makes JSON
// and form bodies.
//
//   std::string body = scripting_client::SealRequest(R"({"action":{}})", "pw", "r1");
//   std::string reply = scripting_client::OpenReply(replyBody, "pw");   // plain JSON
#pragma once

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qvx::test::scripting_client {

using Bytes = std::vector<std::uint8_t>;

inline std::string Base64(const Bytes& ABytes) {
  std::string text(4 * ((ABytes.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), ABytes.data(), static_cast<int>(ABytes.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

inline Bytes FromBase64(const std::string& AText) {
  Bytes bytes(AText.size() / 4 * 3 + 3);
  const int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(AText.data()),
                                static_cast<int>(AText.size()));
  if (n < 0) throw std::runtime_error("no base64");
  std::size_t size = static_cast<std::size_t>(n);
  // EVP_DecodeBlock counts the fill characters as zero bytes.
  if (!AText.empty() && AText.back() == '=') --size;
  if (AText.size() > 1 && AText[AText.size() - 2] == '=') --size;
  bytes.resize(size);
  return bytes;
}

// The key as the wire form says: UTF-8 bytes cut to 56, a space for the empty password.
inline Bytes KeyOf(const std::string& APassword) {
  if (APassword.empty()) return {0x20};
  return Bytes(APassword.begin(),
               APassword.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(56, APassword.size())));
}

// The BF_* functions are deprecated in OpenSSL 3 (and another header may have
// brought in OpenSSL before the suppression above took effect).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
inline Bytes Cbc(bool AEncrypt, const Bytes& AKey, Bytes AIV, const Bytes& AData) {
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(AKey.size()), AKey.data());
  Bytes out(AData.size());
  if (!AData.empty())
    BF_cbc_encrypt(AData.data(), out.data(), static_cast<long>(AData.size()), &key, AIV.data(),
                   AEncrypt ? BF_ENCRYPT : BF_DECRYPT);
  return out;
}
#pragma GCC diagnostic pop

// {"Code": IV, "<field>": cipher} of the text padded with spaces.
inline std::pair<std::string, std::string> Encrypt(const std::string& APlain, const std::string& APassword) {
  Bytes iv(8);
  RAND_bytes(iv.data(), 8);
  Bytes plain(APlain.begin(), APlain.end());
  while (plain.size() % 8 != 0) plain.push_back(' ');
  return {Base64(iv), Base64(Cbc(true, KeyOf(APassword), iv, plain))};
}

inline std::string Decrypt(const std::string& ACipher, const std::string& AIV, const std::string& APassword) {
  const Bytes plain = Cbc(false, KeyOf(APassword), FromBase64(AIV), FromBase64(ACipher));
  return std::string(plain.begin(), plain.end());
}

// The request envelope of a JSON object text, "ReplyCode" added inside.
inline std::string SealRequest(const std::string& AJsonObject, const std::string& APassword,
                               const std::string& AReplyCode) {
  nlohmann::ordered_json request = nlohmann::ordered_json::parse(AJsonObject);
  request["ReplyCode"] = AReplyCode;
  const auto [iv, cipher] = Encrypt(request.dump(), APassword);
  return nlohmann::ordered_json{{"Code", iv}, {"RequestData", cipher}}.dump();
}

// The plain text of a reply envelope (padding included).
inline std::string OpenReply(const std::string& AEnvelope, const std::string& APassword) {
  const nlohmann::json envelope = nlohmann::json::parse(AEnvelope);
  return Decrypt(envelope.at("Response").get<std::string>(), envelope.at("Code").get<std::string>(), APassword);
}

// A form body of the pairs, percent-encoded.
inline std::string FormBody(const std::vector<std::pair<std::string, std::string>>& AFields) {
  static const char* hex = "0123456789ABCDEF";
  std::string body;
  for (const auto& [name, value] : AFields) {
    if (!body.empty()) body += '&';
    for (const std::string* part : {&name, &value}) {
      for (unsigned char c : *part) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') body += static_cast<char>(c);
        else {
          body += '%';
          body += hex[c >> 4];
          body += hex[c & 15];
        }
      }
      if (part == &name) body += '=';
    }
  }
  return body;
}

}  // namespace qvx::test::scripting_client
