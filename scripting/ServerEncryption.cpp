/*
 * Encrypts and decrypts the scripting messages with OpenSSL's Blowfish-CBC and derives the default
 * password. A handler keys a schedule once from its password; each message then copies the keyed
 * context, sets its own IV and runs. Requests go through Decrypt to InterpretPlain, which takes
 * out the reply code that the caller later hands to BuildResponse or BuildResponseText. The cipher
 * is process-wide state filled by LoadEncryptionProvider, which has to run before a schedule is
 * made. Without a key the handler passes messages through as plain JSON.
 */
#include "scripting/ServerEncryption.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <mutex>

#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "runtime/Exceptions.h"
#include "runtime/Utf.h"
#include "scripting/RequestContentParser.h"
#include "scripting/RequestCost.h"

namespace qvx {

namespace server_encryption_detail {

constexpr std::size_t kBlockSize = 8;
constexpr std::size_t kMaxKeyBytes = 56;
constexpr char kPasswordAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// 64 characters and the terminating zero: PasswordGen picks with six bits, so each value from 0 to
// 63 must have a character.
static_assert(sizeof(kPasswordAlphabet) == 65);

// Written inside the call_once of LoadEncryptionProvider. Code that reads Blowfish must come after
// that call, or it finds a null cipher and reports failure.
struct TProviderState {
  std::once_flag Once;
  OSSL_PROVIDER* Legacy = nullptr;
  OSSL_PROVIDER* Default = nullptr;
  EVP_CIPHER* Blowfish = nullptr;
  std::string Reason = "The encryption provider has not been loaded.";
};
TProviderState& Providers() {
  static TProviderState state;
  return state;
}

// The salt can be changed at run time, so reading and writing both go through the lock.
struct TSalt {
  std::mutex Lock;
  std::string Value = DefaultPasswordSaltDefault;
};
TSalt& Salt() {
  static TSalt salt;
  return salt;
}

struct TCipherContextFree {
  void operator()(EVP_CIPHER_CTX* AContext) const { EVP_CIPHER_CTX_free(AContext); }
};
using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, TCipherContextFree>;

// Runs Blowfish-CBC without padding over whole blocks; false on any failure.
bool RunBlowfish(bool AEncrypt, const std::vector<std::uint8_t>& AKey, const std::uint8_t* AIV,
                 const std::uint8_t* AInput, std::size_t ACount, std::vector<std::uint8_t>& AOutput) {
  // The provider is not loaded here; BlowfishCBC does that before it calls.
  EVP_CIPHER* cipher = Providers().Blowfish;
  if (!cipher) return false;
  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return false;
  const int encrypt = AEncrypt ? 1 : 0;
  // The key is set in three steps because Blowfish's key length is variable: choose the cipher,
  // set the length, then give the key. Given at once, the key would be read with the cipher's
  // default length of 16 bytes, whatever the vector's size.
  if (EVP_CipherInit_ex2(context.get(), cipher, nullptr, nullptr, encrypt, nullptr) != 1) return false;
  if (EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(AKey.size())) != 1) return false;
  if (EVP_CipherInit_ex2(context.get(), nullptr, AKey.data(), AIV, encrypt, nullptr) != 1) return false;
  // With padding off, the final call fails if a partial block is left over, so the count must be a
  // multiple of 8.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  AOutput.assign(ACount + kBlockSize, 0);
  int written = 0;
  int final = 0;
  if (ACount > 0 && EVP_CipherUpdate(context.get(), AOutput.data(), &written, AInput, static_cast<int>(ACount)) != 1)
    return false;
  if (EVP_CipherFinal_ex(context.get(), AOutput.data() + written, &final) != 1) return false;
  AOutput.resize(static_cast<std::size_t>(written + final));
  return true;
}

// The bytes of a base64 text; blanks and line breaks are skipped, an incomplete
// last group is ignored, a text that is no base64 gives none.
std::vector<std::uint8_t> DecodeBase64Leniently(const std::string& AText) {
  std::string compact(AText.size(), '\0');
  const auto last = std::copy_if(AText.begin(), AText.end(), compact.begin(),
                                 [](char c) { return static_cast<unsigned char>(c) > ' '; });
  // Cuts to whole groups of four: 10 remaining characters become 8.
  compact.resize(static_cast<std::size_t>(last - compact.begin()) / 4 * 4);
  std::vector<std::uint8_t> bytes(compact.size() / 4 * 3);
  if (compact.empty()) return bytes;
  // Fill characters only at the end: at most two, and none before the last group.
  const std::size_t fill = compact.find('=');
  // "QQ==" passes, with the first fill character at 2 of 4. "Q===" fails the first test (1 + 2 <
  // 4), and "AB=C" fails the second because a letter follows the fill.
  if (fill != std::string::npos &&
      (fill + 2 < compact.size() || compact.find_first_not_of('=', fill) != std::string::npos))
    return {};
  const int count = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                    static_cast<int>(compact.size()));
  if (count < 0) return {};
  // EVP_DecodeBlock counts fill characters as zero bytes: "QQ==" yields 3 bytes, of which 2 are
  // taken off to leave the one that was encoded.
  const std::size_t padding = fill == std::string::npos ? 0 : compact.size() - fill;
  bytes.resize(static_cast<std::size_t>(count) - padding);
  return bytes;
}

std::string EncodeBase64Line(const std::uint8_t* ABytes, std::size_t ACount) {
  // EVP_EncodeBlock also writes a terminating zero, hence the extra character. An 8-byte IV needs
  // 3 groups, so 13 characters are reserved and 12 kept.
  std::string text(4 * ((ACount + 2) / 3) + 1, '\0');
  const int count = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), ABytes, static_cast<int>(ACount));
  text.resize(static_cast<std::size_t>(count));
  return text;
}

std::string TrimmedOfBlanksAndControls(const std::string& AText) {
  std::size_t begin = 0;
  std::size_t end = AText.size();
  while (begin < end && static_cast<unsigned char>(AText[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(AText[end - 1]) <= ' ') --end;
  return AText.substr(begin, end - begin);
}

}  // namespace server_encryption_detail

using namespace server_encryption_detail;

// Contexts keyed once, copied for each message (the key schedule of Blowfish
// costs several times the encryption of a kilobyte).
struct TBlowfishKeySchedule {
  // There are two contexts because the direction is fixed when a context is keyed.
  TCipherContext Encrypt;
  TCipherContext Decrypt;
};

namespace server_encryption_detail {

// Gives either a schedule with both directions keyed or null, never a half-filled one. The key
// must already have a length Blowfish accepts, as BlowfishKeyOf ensures.
std::shared_ptr<const TBlowfishKeySchedule> MakeSchedule(const std::vector<std::uint8_t>& AKey) {
  EVP_CIPHER* cipher = Providers().Blowfish;
  if (!cipher) return nullptr;
  auto schedule = std::make_shared<TBlowfishKeySchedule>();
  // Only a placeholder: each message sets its own IV on its copy of the context.
  const std::uint8_t zeroIV[kBlockSize] = {};
  for (int encrypt : {1, 0}) {
    TCipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_CipherInit_ex2(context.get(), cipher, nullptr, nullptr, encrypt, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(context.get(), static_cast<int>(AKey.size())) != 1 ||
        EVP_CipherInit_ex2(context.get(), nullptr, AKey.data(), zeroIV, encrypt, nullptr) != 1)
      return nullptr;
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    (encrypt ? schedule->Encrypt : schedule->Decrypt) = std::move(context);
  }
  return schedule;
}

// Blowfish-CBC without padding under a prepared key; false on any failure.
bool RunScheduled(const TBlowfishKeySchedule& ASchedule, bool AEncrypt, const std::uint8_t* AIV,
                  const std::uint8_t* AInput, std::size_t ACount, std::vector<std::uint8_t>& AOutput) {
  TCipherContext context(EVP_CIPHER_CTX_new());
  // The copy brings the expanded key along, and the init call with neither cipher nor key replaces
  // just the IV. The shared schedule itself is not changed, so several messages can use it at
  // once.
  if (!context || EVP_CIPHER_CTX_copy(context.get(), (AEncrypt ? ASchedule.Encrypt : ASchedule.Decrypt).get()) != 1 ||
      EVP_CipherInit_ex2(context.get(), nullptr, nullptr, AIV, AEncrypt ? 1 : 0, nullptr) != 1)
    return false;
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  // One block more than the input, the room OpenSSL asks for in an update's output; the size is
  // cut to the bytes really written afterwards.
  AOutput.assign(ACount + kBlockSize, 0);
  int written = 0;
  int final = 0;
  if (ACount > 0 && EVP_CipherUpdate(context.get(), AOutput.data(), &written, AInput, static_cast<int>(ACount)) != 1)
    return false;
  if (EVP_CipherFinal_ex(context.get(), AOutput.data() + written, &final) != 1) return false;
  AOutput.resize(static_cast<std::size_t>(written + final));
  return true;
}

// Blowfish-CBC without padding over whole blocks, the data replaced by its cipher text.
bool RunScheduledInPlace(const TBlowfishKeySchedule& ASchedule, bool AEncrypt, const std::uint8_t* AIV,
                         std::uint8_t* AData, std::size_t ACount) {
  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CIPHER_CTX_copy(context.get(), (AEncrypt ? ASchedule.Encrypt : ASchedule.Decrypt).get()) != 1 ||
      EVP_CipherInit_ex2(context.get(), nullptr, nullptr, AIV, AEncrypt ? 1 : 0, nullptr) != 1)
    return false;
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  // In parts that an int counts.
  constexpr std::size_t kPart = std::size_t{1} << 30;
  // The part size is a multiple of 8 and the context carries the CBC chain over, so the parts give
  // the same result as one run. A count that is not whole blocks makes written differ from count
  // and fails the call. With whole blocks nothing is held back, so no final call is needed.
  for (std::size_t at = 0; at < ACount; at += kPart) {
    const int count = static_cast<int>(std::min(kPart, ACount - at));
    int written = 0;
    if (EVP_CipherUpdate(context.get(), AData + at, &written, AData + at, count) != 1 || written != count) return false;
  }
  return true;
}

void EncryptScheduled(const TBlowfishKeySchedule& ASchedule, const std::string& APlainText, std::string& ACipherBase64,
                      std::string& AIVBase64) {
  std::uint8_t iv[kBlockSize];
  // A fresh IV per message keeps equal texts under the same key from giving equal cipher text.
  if (RAND_bytes(iv, static_cast<int>(kBlockSize)) != 1) throw Exception("No random bytes for the IV.");
  // Padding goes up to the next whole block: 13 bytes get 3 spaces, 16 bytes get none. The length
  // is not recorded; the reader simply trims, which does no harm to JSON.
  std::vector<std::uint8_t> plain(APlainText.begin(), APlainText.end());
  while (plain.size() % kBlockSize != 0) plain.push_back(0x20);
  std::vector<std::uint8_t> cipher;
  if (!RunScheduled(ASchedule, true, iv, plain.data(), plain.size(), cipher))
    throw Exception("The message could not be encrypted.");
  ACipherBase64 = EncodeBase64Line(cipher.data(), cipher.size());
  AIVBase64 = EncodeBase64Line(iv, kBlockSize);
}

std::string DecryptScheduled(const TBlowfishKeySchedule& ASchedule, const std::string& ACipherBase64,
                             const std::string& AIVBase64) {
  std::vector<std::uint8_t> data = DecodeBase64Leniently(ACipherBase64);
  std::vector<std::uint8_t> iv = DecodeBase64Leniently(AIVBase64);
  // In CBC the IV affects only the first block, so a wrong one garbles the first 8 bytes and
  // leaves the rest readable.
  if (iv.size() != kBlockSize) iv.assign(kBlockSize, 0);
  // 20 decoded bytes give 16 to decrypt; the last 4 are ignored.
  const std::size_t whole = data.size() / kBlockSize * kBlockSize;
  if (!RunScheduledInPlace(ASchedule, false, iv.data(), data.data(), whole)) return std::string();
  // UTF-8, as clients write it; the content reader takes bytes that are no
  // UTF-8 one by one. Trimmed of the padding, blanks and control characters.
  std::size_t begin = 0, end = whole;
  while (begin < end && data[begin] <= ' ') ++begin;
  while (end > begin && data[end - 1] <= ' ') --end;
  return std::string(data.begin() + static_cast<std::ptrdiff_t>(begin),
                     data.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace server_encryption_detail

bool LoadEncryptionProvider() {
  TProviderState& state = Providers();
  // Concurrent first callers wait here until the load has finished. The lambda returns normally on
  // failure too, so a failed load is not tried again and its reason stays. The default provider is
  // loaded by name because OpenSSL stops loading it implicitly once another provider is loaded,
  // and PasswordGen needs its SHA-256.
  std::call_once(state.Once, [&state] {
    // The default provider stays available beside the legacy one.
    state.Default = OSSL_PROVIDER_load(nullptr, "default");
    state.Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    if (!state.Legacy) {
      state.Reason = "OpenSSL's legacy provider (Blowfish) could not be loaded.";
      return;
    }
    state.Blowfish = EVP_CIPHER_fetch(nullptr, "BF-CBC", nullptr);
    state.Reason = state.Blowfish ? std::string() : std::string("OpenSSL offers no Blowfish-CBC cipher.");
  });
  return state.Blowfish != nullptr;
}

bool IsEncryptionAvailable() { return LoadEncryptionProvider(); }

std::string EncryptionUnavailableReason() {
  // Loading comes first, so that the reason describes a real attempt and not the initial text.
  LoadEncryptionProvider();
  return Providers().Reason;
}

std::vector<std::uint8_t> BlowfishKeyOf(const std::string& APassword) {
  if (APassword.empty()) return {0x20};
  // Bytes past the 56th have no effect: two passwords that agree up to there give the same key.
  // The cut counts bytes and may fall inside a UTF-8 character.
  const std::size_t count = std::min(APassword.size(), kMaxKeyBytes);
  return std::vector<std::uint8_t>(APassword.begin(), APassword.begin() + static_cast<std::ptrdiff_t>(count));
}

std::vector<std::uint8_t> BlowfishCBC(bool AEncrypt, const std::vector<std::uint8_t>& AKey,
                                      const std::vector<std::uint8_t>& AIV, const std::vector<std::uint8_t>& AData) {
  if (!LoadEncryptionProvider()) throw Exception("Encryption is unavailable: " + EncryptionUnavailableReason());
  // Stricter than DecryptText, which replaces an IV of the wrong length with zeros: here it
  // raises.
  if (AIV.size() != kBlockSize || AKey.empty() || AKey.size() > kMaxKeyBytes)
    throw EArgumentException("Blowfish needs an IV of 8 bytes and a key of 1 to 56 bytes.");
  std::vector<std::uint8_t> output;
  if (!RunBlowfish(AEncrypt, AKey, AIV.data(), AData.data(), AData.size() / kBlockSize * kBlockSize, output))
    throw Exception("Blowfish failed.");
  return output;
}

void EncryptText(const std::string& APlainText, const std::string& APassword, std::string& ACipherBase64,
                 std::string& AIVBase64) {
  if (!LoadEncryptionProvider()) throw Exception("Encryption is unavailable: " + EncryptionUnavailableReason());
  // The key is expanded anew on each call; for many messages under one password a
  // TEncryptionHandler keeps the schedule.
  const std::shared_ptr<const TBlowfishKeySchedule> schedule = MakeSchedule(BlowfishKeyOf(APassword));
  if (!schedule) throw Exception("The message could not be encrypted.");
  EncryptScheduled(*schedule, APlainText, ACipherBase64, AIVBase64);
}

// An empty result does not tell failure from a message that held only blanks. A wrong key usually
// gives unreadable bytes rather than an empty text, since CBC has no integrity check.
std::string DecryptText(const std::string& ACipherBase64, const std::string& AIVBase64,
                        const std::string& APassword) noexcept {
  try {
    if (!LoadEncryptionProvider()) return std::string();
    const std::shared_ptr<const TBlowfishKeySchedule> schedule = MakeSchedule(BlowfishKeyOf(APassword));
    return schedule ? DecryptScheduled(*schedule, ACipherBase64, AIVBase64) : std::string();
  } catch (...) {
    return std::string();
  }
}

std::string DefaultPasswordSalt() {
  std::lock_guard guard(Salt().Lock);
  return Salt().Value;
}

// Affects later PasswordGen calls only; passwords already derived stay as they are.
void SetDefaultPasswordSalt(const std::string& ASalt) {
  std::lock_guard guard(Salt().Lock);
  Salt().Value = ASalt;
}

std::string PasswordGen(const std::string& AApplicationName, const std::string& AComputerName) {
  // The salt is read at each call, so both sides must use the same salt, names and spelling to
  // arrive at the same password.
  const std::u16string text = Utf8ToUtf16(AApplicationName + AComputerName + DefaultPasswordSalt());
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // Low byte first whatever the machine's byte order: "A" (U+0041) becomes 41 00.
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16)
    throw Exception("The default password could not be derived.");
  std::string password;
  // The low six bits choose the character: a digest byte of C1 gives index 1, "B". As 256 is a
  // multiple of 64, no character is favoured.
  for (int i = 0; i < 16; ++i) password += kPasswordAlphabet[digest[i] & 0x3F];
  return password;
}

TEncryptionHandler::TEncryptionHandler(std::string AKey) : FKey(std::move(AKey)) {
  // With a key but no usable Blowfish the schedule stays null while IsEncrypting is still true.
  // Replies then raise instead of going out as plain text.
  if (!FKey.empty() && LoadEncryptionProvider()) FSchedule = MakeSchedule(BlowfishKeyOf(FKey));
}

TEncryptionHandler::~TEncryptionHandler() = default;

std::string TEncryptionHandler::SupportedType() { return TCSJSON::StaticClassType().SupportedType(); }

bool TEncryptionHandlerServer::InterpretRequest(const std::string& ARequestData, const std::string& ACode,
                                                std::string& AErrorText, std::unique_ptr<TCDObject>& ARequest,
                                                std::string& AReplyCode) const noexcept {
  return InterpretPlain(Decrypt(ARequestData, ACode), AErrorText, ARequest, AReplyCode);
}

std::string TEncryptionHandlerServer::Decrypt(const std::string& ARequestData,
                                              const std::string& ACode) const noexcept {
  // Without a key the data is already the message, and ACode is not looked at.
  if (!IsEncrypting()) return ARequestData;
  try {
    // A missing schedule gives empty text instead of an error; InterpretPlain then decides what to
    // report.
    return Schedule() ? DecryptScheduled(*Schedule(), ARequestData, ACode) : std::string();
  } catch (...) {
    return std::string();
  }
}

bool TEncryptionHandlerServer::InterpretPlain(std::string APlain, std::string& AErrorText,
                                              std::unique_ptr<TCDObject>& ARequest,
                                              std::string& AReplyCode) const noexcept {
  // Cleared first, so that a failure leaves no object or reply code from an earlier request in the
  // caller's variables.
  AErrorText.clear();
  ARequest.reset();
  AReplyCode.clear();
  try {
    std::unique_ptr<TQASContentData> content;
    try {
      // Too many values get their own error text. Any other parse failure leaves content null and
      // ends in the general message below.
      content = TCSJSON::StaticClassType().CreateContentDataFromText(APlain, kMaxRequestValues);
    } catch (const ECSJSONTooManyValues&) {
      AErrorText = RequestTooLargeText;
      return false;
    } catch (const Exception&) {}
    FreeText(APlain);
    auto* object = dynamic_cast<TCDObject*>(content.get());
    if (!object) {
      AErrorText = "Invalid content for RequestData";
      return false;
    }
    // The dynamic_cast above has proved the type, so the static cast can take over ownership.
    std::unique_ptr<TCDObject> request(static_cast<TCDObject*>(content.release()));
    if (IsEncrypting()) {
      if (!request->HasKey("ReplyCode")) {
        AErrorText = "Missing: ReplyCode";
        return false;
      }
      AReplyCode = request->GetString("ReplyCode", std::string());
      // The code belongs to the envelope, not to the command: it leaves the request here and comes
      // back to the caller in AReplyCode.
      request->RemoveKey("ReplyCode");
    }
    ARequest = std::move(request);
    return true;
  } catch (...) {
    AErrorText = "Invalid content for RequestData";
    ARequest.reset();
    return false;
  }
}

std::string TEncryptionHandlerServer::BuildResponse(TCDObject* AResponse, const std::string& AReplyCode) const {
  if (!IsEncrypting()) return TCSJSON::StaticClassType().ContentDataToString(AResponse);
  // This changes the caller's object; a ReplyCode already in it wins over AReplyCode.
  if (!AResponse->HasKey("ReplyCode")) AResponse->AddString("ReplyCode", AReplyCode);
  std::string cipher;
  std::string iv;
  if (!Schedule()) throw Exception("Encryption is unavailable: " + EncryptionUnavailableReason());
  EncryptScheduled(*Schedule(), TCSJSON::StaticClassType().ContentDataToString(AResponse), cipher, iv);
  TCDObject envelope(true);
  envelope.AddString("Code", iv);
  envelope.AddString("Response", cipher);
  return TCSJSON::StaticClassType().ContentDataToString(&envelope);
}

// Gives the envelope of BuildResponse without parsing the reply or holding a second full copy of
// it. The reply code is spliced in as text, and cipher text is appended to the output as it is
// made.
std::string TEncryptionHandlerServer::BuildResponseText(std::string AResponseJSON,
                                                        const std::string& AReplyCode) const {
  if (!IsEncrypting()) return AResponseJSON;
  // "ReplyCode" goes in as the object's first member.
  const std::size_t open = AResponseJSON.find('{');
  if (open == std::string::npos) throw Exception("The reply is no JSON object.");
  TCDObject code(true);
  code.AddString("ReplyCode", AReplyCode);
  std::string member = TCSJSON::StaticClassType().ContentDataToString(&code);
  // Strips the outer braces: {"ReplyCode":"x"} becomes "ReplyCode":"x". Searching from the end
  // finds the object's own brace even if the code contains one.
  member = member.substr(1, member.rfind('}') - 1);
  // For {} the first character after the brace is the closing one, so no comma is added; for
  // {"a":1} it is a quote, and the comma separates the members.
  const bool empty = AResponseJSON.find_first_not_of(" \t\r\n", open + 1) == AResponseJSON.find('}', open);
  if (!empty) member += ',';
  if (!Schedule()) throw Exception("Encryption is unavailable: " + EncryptionUnavailableReason());
  std::uint8_t iv[kBlockSize];
  if (RAND_bytes(iv, static_cast<int>(kBlockSize)) != 1) throw Exception("No random bytes for the IV.");
  TCipherContext context(EVP_CIPHER_CTX_new());
  if (!context || EVP_CIPHER_CTX_copy(context.get(), Schedule()->Encrypt.get()) != 1 ||
      EVP_CipherInit_ex2(context.get(), nullptr, nullptr, iv, 1, nullptr) != 1)
    throw Exception("The message could not be encrypted.");
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  // The envelope as the serializer writes it, the cipher text's base64 (its
  // "/" escaped as the serializer escapes it) written into its place.
  TCDObject envelope(true);
  envelope.AddString("Code", EncodeBase64Line(iv, kBlockSize));
  envelope.AddString("Response", std::string());
  const std::string frame = TCSJSON::StaticClassType().ContentDataToString(&envelope);
  // The position between the quotes of the empty Response value. The Code value cannot match, as
  // the base64 of 8 bytes is never empty.
  const std::size_t hole = frame.rfind("\"\"") + 1;
  // The message (the reply with its code inserted, padded with spaces to whole
  // blocks) is encrypted and encoded a part at a time as it is read from the
  // reply's text: nothing of it is copied but a part.
  const std::string_view parts[] = {std::string_view(AResponseJSON).substr(0, open + 1), member,
                                    std::string_view(AResponseJSON).substr(open + 1)};
  const std::size_t total = parts[0].size() + parts[1].size() + parts[2].size();
  // Rounds up to whole blocks: 21 bytes become 24.
  const std::size_t padded = (total + kBlockSize - 1) / kBlockSize * kBlockSize;
  std::string out;
  // Base64's 4/3 plus a twentieth for escaped slashes. It is only an estimate; the string grows if
  // there are more.
  out.reserve(frame.size() + (padded + 2) / 3 * 4 * 21 / 20 + 16);
  out.append(frame, 0, hole);
  // A multiple of the block and of base64's group of three.
  constexpr std::size_t kPart = 3 * kBlockSize * 128;
  std::uint8_t plain[kPart], cipher[kPart];
  // 3072 bytes encode to 4096 characters; the 4 spare ones leave room for the terminating zero.
  char text[kPart / 3 * 4 + 4];
  // The reading position in the three pieces lasts across the rounds, so a piece may end anywhere
  // within a part.
  std::size_t part = 0, at = 0;
  for (std::size_t done = 0; done < padded;) {
    const std::size_t count = std::min(kPart, padded - done);
    for (std::size_t k = 0; k < count; ++k) {
      // A loop, not a single test, so that empty pieces are stepped over. Past the third piece
      // spaces are supplied as padding.
      while (part < 3 && at >= parts[part].size()) {
        ++part;
        at = 0;
      }
      plain[k] = part < 3 ? static_cast<std::uint8_t>(parts[part][at++]) : std::uint8_t{' '};
    }
    int written = 0;
    if (EVP_CipherUpdate(context.get(), cipher, &written, plain, static_cast<int>(count)) != 1 ||
        written != static_cast<int>(count))
      throw Exception("The message could not be encrypted.");
    // All parts but the last are multiples of three, so base64 fill characters can appear only at
    // the very end of the joined text.
    const int encoded = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text), cipher, written);
    for (int k = 0; k < encoded; ++k) {
      if (text[k] == '/') out += '\\';
      out += text[k];
    }
    done += count;
  }
  // Not before this point: the views in parts read from this string throughout the loop.
  FreeText(AResponseJSON);
  out.append(frame, hole, std::string::npos);
  return out;
}

// 1000 bytes of data count as 3024.
std::size_t DecryptionCost(std::size_t ADataBytes) { return 2 * ADataBytes + 1024; }

// 1000 bytes of reply count as 1000 + 500 + 8192 = 9692. The added half covers the growth that
// BuildResponseText reserves for, 4/3 times 21/20, which is 1.4.
std::size_t SealingCost(std::size_t AReplyBytes) { return AReplyBytes + AReplyBytes / 2 + 8192; }

}  // namespace qvx
