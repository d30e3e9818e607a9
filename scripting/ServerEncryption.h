// Encryption of the scripting server's messages. With a password, every
// request and reply body is an envelope: "Code" holds the base64 of an 8-byte
// initialisation vector and "RequestData" (request) or "Response" (reply) the
// base64 of the Blowfish-CBC cipher text of the JSON message, its UTF-8 bytes
// padded with spaces to a multiple of 8. The key is the password's UTF-8 bytes
// cut to 56 (a single space for the empty password). A request carries its
// "ReplyCode", which the reply repeats. Without a password messages are plain
// JSON. scripting/WireForm.md is the clients' description.
//
// Blowfish comes from OpenSSL's legacy provider, which LoadEncryptionProvider
// loads on the first use of encryption; without it nothing can be encrypted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvx {

class TCDObject;
struct TBlowfishKeySchedule;

// Loads the providers once; false (see EncryptionUnavailableReason) when
// Blowfish is not available.
bool LoadEncryptionProvider();
bool IsEncryptionAvailable();
// Why encryption is unavailable; empty when it is available.
std::string EncryptionUnavailableReason();

// The Blowfish key of a password: its UTF-8 bytes cut to 56, a single space for
// the empty password.
std::vector<std::uint8_t> BlowfishKeyOf(const std::string& APassword);

// Blowfish-CBC without padding over the whole blocks of the data (a trailing
// partial block is left out); raises Exception when encryption is unavailable.
std::vector<std::uint8_t> BlowfishCBC(bool AEncrypt, const std::vector<std::uint8_t>& AKey,
                                      const std::vector<std::uint8_t>& AIV, const std::vector<std::uint8_t>& AData);

// Encrypts the text under a fresh random IV. Raises Exception when encryption
// is unavailable.
void EncryptText(const std::string& APlainText, const std::string& APassword, std::string& ACipherBase64,
                 std::string& AIVBase64);
// The plain text (trimmed of the padding, blanks and control characters at
// both ends); empty on any failure (bad base64, a wrong key). An IV that is not
// 8 bytes long is taken as 8 zero bytes; a trailing partial block is ignored.
std::string DecryptText(const std::string& ACipherBase64, const std::string& AIVBase64,
                        const std::string& APassword) noexcept;

// The default password of a program on a computer: 16 characters from the
// SHA-256 of the UTF-16LE text application name + computer name + salt.
std::string PasswordGen(const std::string& AApplicationName, const std::string& AComputerName);
// The salt setting DefaultPasswordSalt (16 printable ASCII characters).
inline constexpr const char* DefaultPasswordSaltDefault = "k8#Qw2!Lm5@Tz9&R";
std::string DefaultPasswordSalt();
void SetDefaultPasswordSalt(const std::string& ASalt);

class TEncryptionHandler {
public:
  // The key's schedule is made once here (it costs more than a message).
  explicit TEncryptionHandler(std::string AKey);
  virtual ~TEncryptionHandler();

  const std::string& Key() const { return FKey; }
  bool IsEncrypting() const { return !FKey.empty(); }
  // The content type of replies: application/json.
  static std::string SupportedType();

protected:
  // None without a key or without encryption.
  const TBlowfishKeySchedule* Schedule() const { return FSchedule.get(); }

private:
  const std::string FKey;
  std::shared_ptr<const TBlowfishKeySchedule> FSchedule;
};

// The server's side. Immutable, so one handler serves requests in parallel: the
// reply code travels with its request from InterpretRequest to BuildResponse.
class TEncryptionHandlerServer : public TEncryptionHandler {
public:
  using TEncryptionHandler::TEncryptionHandler;

  // The request object of an envelope's texts (with a key) or of the plain
  // request data (without). False with AErrorText "Invalid content for
  // RequestData" when the text is no JSON object, or "Missing: ReplyCode" when
  // an encrypted request has none, RequestTooLargeText when it holds more
  // than kMaxRequestValues values. Never raises.
  bool InterpretRequest(const std::string& ARequestData, const std::string& ACode, std::string& AErrorText,
                        std::unique_ptr<TCDObject>& ARequest, std::string& AReplyCode) const noexcept;
  // The reply body: plain JSON without a key; with one, the envelope of the
  // reply with "ReplyCode" added unless the reply has it.
  std::string BuildResponse(TCDObject* AResponse, const std::string& AReplyCode) const;
  // The same for a reply given as the JSON text of an object (consumed).
  std::string BuildResponseText(std::string AResponseJSON, const std::string& AReplyCode) const;
};

}  // namespace qvx
