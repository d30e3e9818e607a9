/*
 * Checks the server's encryption against the helpers of a test client, from the cipher itself up
 * to whole messages. A request travels from SealRequest, whose JSON holds RequestData and Code,
 * through InterpretRequest, which yields an object and a reply code; a reply travels from
 * BuildResponse to OpenReply. Lower cases call the cipher, the text padding and the key cutting
 * directly. The salt of the default password is shared state of the process, which one case
 * changes and puts back.
 */
#include "scripting/ServerEncryption.h"

#include <gtest/gtest.h>
#include <openssl/provider.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "project/CSJSON.h"
#include "project/QASContentData.h"
#include "tests/support/ScriptingClient.h"

namespace qvx::server_encryption_test {

namespace client = test::scripting_client;

// Reads two digits per byte, so "4ef9" becomes 0x4E, 0xF9. A last odd digit is dropped, and a pair
// that yields no number makes std::stoi throw.
std::vector<std::uint8_t> Hex(const std::string& AText) {
  std::vector<std::uint8_t> bytes;
  // Adding to i instead of subtracting from size() keeps the unsigned bound from wrapping when the
  // text is empty.
  for (std::size_t i = 0; i + 1 < AText.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(AText.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The cast is unchecked, so AJson must hold an object at its top level. release() hands the
// content over, leaving the returned pointer its one owner.
std::unique_ptr<TCDObject> ObjectOf(const std::string& AJson) {
  std::unique_ptr<TQASContentData> content = TCSJSON::StaticClassType().CreateContentDataFromString(AJson);
  return std::unique_ptr<TCDObject>(static_cast<TCDObject*>(content.release()));
}

// Starting the scripting target (every program start does) leaves OpenSSL's
// providers unloaded: the first use of encryption loads them. The program is
// run again for the case alone, so that no earlier case has used encryption.
TEST(ServerEncryptionTest, TheProvidersAreLoadedByTheFirstUseNotAtStart) {
  // The "fast" style would fork the running process, and the child would inherit providers that an
  // earlier case had loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The order inside matters: the provider is looked up before IsEncryptionAvailable() is called
  // and again after it. The child exits with 0 only if it was absent first and present then.
  EXPECT_EXIT(
      {
        const bool atStart = OSSL_PROVIDER_available(nullptr, "legacy");
        const bool used = IsEncryptionAvailable() && OSSL_PROVIDER_available(nullptr, "legacy");
        std::exit(!atStart && used ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ServerEncryptionTest, BlowfishMatchesThePublishedVectors) {
  ASSERT_TRUE(IsEncryptionAvailable()) << EncryptionUnavailableReason();
  // ECB of one block is CBC under a zero IV.
  EXPECT_EQ(
      BlowfishCBC(true, Hex("00000000000000000000000000000000"), Hex("0000000000000000"), Hex("0000000000000000")),
      Hex("4ef997456198dd78"));
  // The text has 28 bytes; the four zero bytes after it fill the fourth block of eight.
  // BlowfishCBC is given whole blocks here, as the padding with spaces belongs to EncryptText.
  std::vector<std::uint8_t> plain(32, 0);
  const std::string text = "7654321 Now is the time for ";
  std::copy(text.begin(), text.end(), plain.begin());
  const std::vector<std::uint8_t> key = Hex("0123456789ABCDEFF0E1D2C3B4A59687");
  const std::vector<std::uint8_t> iv = Hex("FEDCBA9876543210");
  const std::vector<std::uint8_t> cipher = BlowfishCBC(true, key, iv, plain);
  EXPECT_EQ(cipher, Hex("6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"));
  // The zero bytes come back too: decrypting at this level strips nothing.
  EXPECT_EQ(BlowfishCBC(false, key, iv, cipher), plain);
}

TEST(ServerEncryptionTest, TextsArePaddedWithSpacesToWholeBlocks) {
  const struct {
    std::string Plain;
    std::size_t CipherBytes;
  } cases[] = {{"", 0}, {"12345678", 8}, {"123456789", 16}};
  // Nine characters need two blocks, hence 16 cipher bytes; a length that already fits, such as 8,
  // gets no extra block.
  for (const auto& c : cases) {
    std::string cipher, iv;
    EncryptText(c.Plain, "pw", cipher, iv);
    // The IV is passed as Base64 text: its 8 bytes take 12 characters, padding included.
    EXPECT_EQ(iv.size(), 12u);
    EXPECT_EQ(client::FromBase64(cipher).size(), c.CipherBytes) << c.Plain;
    std::string padded = c.Plain;
    while (padded.size() % 8 != 0) padded += ' ';
    // The client's view shows the filling spaces, while DecryptText takes them off: "123456789"
    // carries seven of them here and none there.
    EXPECT_EQ(client::Decrypt(cipher, iv, "pw"), padded);
    EXPECT_EQ(DecryptText(cipher, iv, "pw"), c.Plain);
  }
}

TEST(ServerEncryptionTest, KeysAreCutAt56BytesAlsoInsideACharacter) {
  const std::string long60(60, 'k');
  std::string cipher, iv;
  EncryptText("{\"a\":1}", long60, cipher, iv);
  EXPECT_EQ(DecryptText(cipher, iv, long60.substr(0, 56)), "{\"a\":1}");
  // The JSON text has 7 characters and was padded to 8, so the client's result is cut before
  // comparing.
  EXPECT_EQ(client::Decrypt(cipher, iv, long60.substr(0, 56)).substr(0, 7), "{\"a\":1}");

  // 55 letters and the two bytes of "é" make 57, so the cut keeps 0xC3 and drops 0xA9. Keys are
  // cut by bytes; rounding down to a whole character would give another key and the text would not
  // open.
  const std::string split = std::string(55, 'k') + "\xC3\xA9";  // the 56th byte starts "é"
  const std::vector<std::uint8_t> key = BlowfishKeyOf(split);
  ASSERT_EQ(key.size(), 56u);
  EXPECT_EQ(key.back(), 0xC3);
  EncryptText("abc", split, cipher, iv);
  EXPECT_EQ(DecryptText(cipher, iv, std::string(55, 'k') + "\xC3"), "abc");
  EXPECT_EQ(BlowfishKeyOf(""), std::vector<std::uint8_t>{0x20});
}

// Password, reply and code are equal in both calls, so the sealed texts must differ by something
// chosen anew for each call. The same reply object is used twice, and both openings must give
// identical text.
TEST(ServerEncryptionTest, TwoEncryptionsDifferAndOpenTheSame) {
  TEncryptionHandlerServer server("secret");
  TCDObject reply(true);
  reply.AddString("success", "yes");
  const std::string first = server.BuildResponse(&reply, "r7");
  const std::string second = server.BuildResponse(&reply, "r7");
  EXPECT_NE(first, second);
  const std::string openedFirst = client::OpenReply(first, "secret");
  EXPECT_EQ(openedFirst, client::OpenReply(second, "secret"));
  std::unique_ptr<TCDObject> opened = ObjectOf(openedFirst);
  EXPECT_EQ(opened->GetString("ReplyCode", ""), "r7");
  EXPECT_EQ(opened->GetString("success", ""), "yes");
}

// The code passed to BuildResponse is only a default: a ReplyCode already in the reply wins.
TEST(ServerEncryptionTest, AReplyKeepsItsOwnReplyCode) {
  TEncryptionHandlerServer server("secret");
  TCDObject reply(true);
  reply.AddString("ReplyCode", "own");
  EXPECT_EQ(ObjectOf(client::OpenReply(server.BuildResponse(&reply, "theirs"), "secret"))->GetString("ReplyCode", ""),
            "own");
}

TEST(ServerEncryptionTest, RequestsOpenWithTheirReplyCodeWhateverTheClientWritesInside) {
  TEncryptionHandlerServer server("p\xC3\xA4ss");
  ASSERT_TRUE(server.IsEncrypting());
  const nlohmann::json sealed = nlohmann::json::parse(
      client::SealRequest(R"({"escaped":"\u00e9\u4e2d","raw":"é中","action":{}})", "p\xC3\xA4ss", "c-1"));
  std::string error, code;
  std::unique_ptr<TCDObject> request;
  ASSERT_TRUE(server.InterpretRequest(sealed["RequestData"], sealed["Code"], error, request, code)) << error;
  EXPECT_EQ(code, "c-1");
  // InterpretRequest takes the code out of the request and hands it back separately, so handlers
  // do not see it among their fields.
  EXPECT_FALSE(request->HasKey("ReplyCode"));
  EXPECT_EQ(request->GetString("escaped", ""), "\xC3\xA9\xE4\xB8\xAD");
  EXPECT_EQ(request->GetString("raw", ""), "\xC3\xA9\xE4\xB8\xAD");
}

TEST(ServerEncryptionTest, RequestsThatDoNotOpenAreRefusedWithoutRaising) {
  TEncryptionHandlerServer server("secret");
  const nlohmann::json good = nlohmann::json::parse(client::SealRequest(R"({"a":1})", "secret", "r"));
  // Encrypt seals the text without adding a reply code, so this request decrypts properly and
  // fails only at the later check, with its own message.
  const auto [noCodeIV, noCodeCipher] = client::Encrypt(R"({"a":1})", "secret");
  // The rows cover a whole envelope passed as data, a wrong password, a missing reply code, text
  // that is not Base64, a Code of 3 decoded bytes where an IV has 8, and data cut to 13
  // characters.
  const struct {
    std::string Data;
    std::string Code;
    std::string Error;
  } cases[] = {
      {client::SealRequest(R"({"a":1})", "wrong", "r"), "", "Invalid content for RequestData"},
      {nlohmann::json::parse(client::SealRequest(R"({"a":1})", "wrong", "r"))["RequestData"], good["Code"],
       "Invalid content for RequestData"},
      {noCodeCipher, noCodeIV, "Missing: ReplyCode"},
      {"%%%not base64", good["Code"], "Invalid content for RequestData"},
      {good["RequestData"], "AAAA", "Invalid content for RequestData"},
      {std::string(good["RequestData"]).substr(0, 13), good["Code"], "Invalid content for RequestData"},
  };
  for (const auto& c : cases) {
    // The code starts as "stale" to prove that a refusal clears it rather than leaving what the
    // caller had.
    std::string error, code = "stale";
    std::unique_ptr<TCDObject> request;
    EXPECT_FALSE(server.InterpretRequest(c.Data, c.Code, error, request, code)) << c.Data;
    EXPECT_EQ(error, c.Error) << c.Data;
    EXPECT_EQ(request, nullptr);
    EXPECT_EQ(code, "");
  }
}

TEST(ServerEncryptionTest, WithoutAPasswordMessagesArePlainJson) {
  TEncryptionHandlerServer server("");
  EXPECT_FALSE(server.IsEncrypting());
  std::string error, code;
  std::unique_ptr<TCDObject> request;
  ASSERT_TRUE(server.InterpretRequest(R"({"action":{"x":1}})", "", error, request, code));
  EXPECT_TRUE(request->HasKey("action"));
  // Valid JSON is not enough: an array is refused, since a request must be an object.
  EXPECT_FALSE(server.InterpretRequest("[1]", "", error, request, code));
  EXPECT_EQ(error, "Invalid content for RequestData");
  TCDObject reply(true);
  reply.AddBoolean("success", true);
  // Without encryption the code "r" is not written into the reply, and the text equals the plain
  // serialization.
  EXPECT_EQ(server.BuildResponse(&reply, "r"), TCSJSON::StaticClassType().ContentDataToString(&reply));
  EXPECT_FALSE(reply.HasKey("ReplyCode"));
  EXPECT_EQ(TEncryptionHandler::SupportedType(), "application/json");
}

TEST(ServerEncryptionTest, TheDefaultPasswordIsDerivedFromProgramComputerAndSalt) {
  // Computed once with an independent SHA-256 over the UTF-16LE text.
  EXPECT_EQ(PasswordGen("ResultViewer3D", "testhost"), "GN3p1xqRPVLwMu-s");
  EXPECT_EQ(PasswordGen("ResultViewer3D", "rechner-\xC3\xBC"), "vuTnqnpub6vHqCIZ");
  EXPECT_EQ(DefaultPasswordSalt(), "k8#Qw2!Lm5@Tz9&R");
  SetDefaultPasswordSalt("0000000000000000");
  EXPECT_NE(PasswordGen("ResultViewer3D", "testhost"), "GN3p1xqRPVLwMu-s");
  // Later cases in the same process would otherwise derive passwords from the changed salt. The
  // checks before this line are EXPECTs, which go on after a failure, so the salt is still
  // restored.
  SetDefaultPasswordSalt(DefaultPasswordSaltDefault);
  EXPECT_EQ(PasswordGen("ResultViewer3D", "testhost").size(), 16u);
}

}  // namespace qvx::server_encryption_test

namespace qvx::server_encryption_test {

// One handler serves requests in parallel: each reply carries its own request's code.
TEST(ServerEncryptionConcurrency, EachReplyCarriesItsOwnRequestsCode) {
  const TEncryptionHandlerServer server("shared");
  std::vector<std::string> sealed;
  for (int i = 0; i < 4; ++i)
    sealed.push_back(client::SealRequest(R"({"n":1})", "shared", "code-" + std::to_string(i)));
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      const nlohmann::json envelope = nlohmann::json::parse(sealed[static_cast<std::size_t>(t)]);
      for (int i = 0; i < 100; ++i) {
        std::string error, code;
        std::unique_ptr<TCDObject> request;
        // The outputs are locals of each round, so the threads share just the handler, the sealed
        // texts, which they only read, and the atomic counter.
        if (!server.InterpretRequest(envelope["RequestData"], envelope["Code"], error, request, code)) {
          ++mismatches;
          continue;
        }
        // The opened request serves as the reply. Its ReplyCode was taken out on opening, so the
        // one found afterwards must come from the code passed here.
        const std::string reply = client::OpenReply(server.BuildResponse(request.get(), code), "shared");
        if (nlohmann::json::parse(reply)["ReplyCode"] != "code-" + std::to_string(t)) ++mismatches;
      }
    });
  // The threads use this function's locals by reference, so they must end before the count is read
  // and those locals go.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace qvx::server_encryption_test
