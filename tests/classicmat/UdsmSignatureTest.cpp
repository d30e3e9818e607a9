/*
 * Checks when a library file counts as signed by a publisher and where the publisher's name is
 * read. The fixture writes a library into a temporary folder and limits the trusted authorities to
 * one of its own. The tests then place a detached signature beside the library as ".p7s" and ask
 * for the verdict, changing one condition at a time.
 */
#include "materials/classic/UserDLLs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/os/Registry.h"
#include "storage/QueltoRegistry.h"
#include "tests/support/CodeSigning.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using qvx::test::ScopedEnv;
using qvx::test::ScopedTempFolder;
using qvx::test::SignDetached;
using qvx::test::TTestCertificateAuthority;

namespace udsm_signature_test {

// A library file and an authority the tests' trust store holds (and nothing else).
class UdsmSignatureTest : public ::testing::Test {
protected:
  // The members are initialized in the order of their declaration: the folder and the authority
  // must exist before the library and the root certificate are written.
  UdsmSignatureTest()
      : FLibrary(FDir.WriteFile("udsm/usermod64.so", "the library's bytes")),
        FTrustFile("SSL_CERT_FILE", FAuthority.WriteRootCertificate(FDir.Path("root.pem"))),
        FTrustDir("SSL_CERT_DIR", FDir.MakeFolder("no-more-authorities")) {}

  ScopedTempFolder FDir;
  TTestCertificateAuthority FAuthority;
  std::string FLibrary;
  // OpenSSL takes its trusted authorities from these two variables. The second names an empty
  // folder, so that the machine's own authorities are left out.
  ScopedEnv FTrustFile;
  ScopedEnv FTrustDir;
};

}  // namespace udsm_signature_test

using namespace udsm_signature_test;

TEST_F(UdsmSignatureTest, OneTrustedCodeSignerOfThePublishersNameSigns) {
  const auto signer = FAuthority.Issue("Corvane");
  SignDetached(FLibrary, {&signer}, FLibrary + ".p7s");
  EXPECT_TRUE(IsSignedByPublisher(FLibrary, "Corvane"));
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "corvane"));  // names compare exactly
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Someone else"));
}

TEST_F(UdsmSignatureTest, EveryOtherSignatureIsNone) {
  const auto signer = FAuthority.Issue("Corvane");
  // Same name and same authority as the first signer, so the refusal of both together is down to
  // their number.
  const auto second = FAuthority.Issue("Corvane");
  const auto tlsOnly = FAuthority.Issue("Corvane", false);
  TTestCertificateAuthority stranger("Unknown Authority");
  // Carries the right name, but its authority is not in the trust store.
  const auto untrusted = stranger.Issue("Corvane");

  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Corvane"));  // no signature file
  FDir.WriteFile("udsm/usermod64.so.p7s", "not a signature");
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Corvane"));

  SignDetached(FLibrary, {&signer, &second}, FLibrary + ".p7s");  // two signers
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Corvane"));
  SignDetached(FLibrary, {&untrusted}, FLibrary + ".p7s");
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Corvane"));
  SignDetached(FLibrary, {&tlsOnly}, FLibrary + ".p7s");
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Corvane"));

  SignDetached(FLibrary, {&signer}, FLibrary + ".p7s");
  // The signature was made over the earlier bytes and no longer fits the file.
  FDir.WriteFile("udsm/usermod64.so", "the library's bytes, changed");
  EXPECT_FALSE(IsSignedByPublisher(FLibrary, "Corvane"));
  EXPECT_FALSE(IsSignedByPublisher(FDir.Path("udsm/missing64.so"), "Corvane"));
}

TEST(UdsmPublisherName, TheSettingDefaultsToTheMakersName) {
  test::ScopedRegistry registry;
  SetQueltoVersionText("2023.1.0.0");
  EXPECT_EQ(UDSMPublisherName(), "Corvane");
  TRegistry writer;
  writer.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(writer.OpenKey(TQueltoRegistry::GetProductKey(pt3DVistarViewer), true));
  writer.WriteString("UDSMPublisherName", "Corvane Software B.V.");
  // The name is read anew with each call, so a change in the registry counts without a restart.
  EXPECT_EQ(UDSMPublisherName(), "Corvane Software B.V.");
  SetQueltoVersionText(std::nullopt);
}
