/*
 * Checks what the product windows show and decide, without opening a window. The text functions
 * are called directly with versions, years, widths and names. The disclaimer tests replace the
 * dialog by a callback that counts its calls and returns a prepared answer, then follow that
 * answer into the registry and back into the next start. The fixture keeps toggles and registry
 * apart for each test, so acceptance stored by one is not seen by another.
 */
#include "ui/shell/ProductWindows.h"

#include <gtest/gtest.h>

#include <set>

#include "core/HiddenSettings.h"
#include "platform/os/Registry.h"
#include "runtime/Exceptions.h"
#include "runtime/Utf.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace {

TEST(ProductWindowTexts, SplashVersionAndPicture) {
  // Three parts of the version are kept and the build is dropped; a version with fewer parts stays
  // whole.
  EXPECT_EQ(SplashVersionText("2023.2.0.1234"), "VERSION 2023.2.0");
  EXPECT_EQ(SplashVersionText("23"), "VERSION 23");
  EXPECT_EQ(SplashPictureIndex(1), 0);
  EXPECT_EQ(SplashPictureIndex(4), 0);
  EXPECT_EQ(SplashPictureIndex(2), 1);
  EXPECT_EQ(SplashPictureIndex(5), 1);
  // Ids outside the two pairs above raise instead of falling back to a picture, including 3
  // between the valid 2 and 4.
  for (int bad : {0, 3, 6, -1}) {
    try {
      SplashPictureIndex(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Unhandled main product id: " + std::to_string(bad) + "!");
    }
  }
}

TEST(ProductWindowTexts, AboutBoxLines) {
  TProgramInfo info("Quelto 3D Viewer", "ResultViewer3D");
  info.Version = {2023, 2, 0, 0};
  info.Copyright = {1998, 2023};
  // The second argument is the revision: 0 leaves its line empty, 7 below gives "Rev. 7".
  TAboutTexts texts = AboutTextsOf(info, 0);
  EXPECT_EQ(texts.Caption, "Quelto 3D Viewer - ResultViewer3D");
  EXPECT_EQ(texts.Version, "Version 2023.2.0.0");
  EXPECT_EQ(texts.UpdatePack, "");  // build 0
  EXPECT_EQ(texts.Revision, "");
  EXPECT_NE(texts.Copyright.find("1998-2023"), std::string::npos);
  EXPECT_FALSE(texts.UserCaptionVisible);

  info.Version.Build = 1234;
  // A user name of blanks counts as none, so the caption stays hidden.
  info.SetUserName("  ");
  info.SetShowVersionNumber(false);
  texts = AboutTextsOf(info, 7);
  // With the version number switched off, this line carries the product name instead, while build
  // and revision are still shown.
  EXPECT_EQ(texts.Version, "Quelto 3D Viewer");
  EXPECT_EQ(texts.UpdatePack, "(Build 1234)");
  EXPECT_EQ(texts.Revision, "Rev. 7");
  EXPECT_FALSE(texts.UserCaptionVisible);
  info.SetUserName("Ann");
  EXPECT_TRUE(AboutTextsOf(info, 0).UserCaptionVisible);

  // Equal years give a single year without a dash, and so does a first year later than the last,
  // as in 2024 and 2023.
  EXPECT_NE(FormatCopyrightLine(2023, 2023).find(" 2023 "), std::string::npos);
  EXPECT_EQ(FormatCopyrightLine(2023, 2023).find('-'), std::string::npos);
  EXPECT_EQ(FormatCopyrightLine(2024, 2023).find('-'), std::string::npos);
}

TEST(ProductWindowTexts, EllipsizeCutsWholeCharactersToTheWidth) {
  // Every character (code point) is 7 pixels wide.
  const auto width = [](std::string_view t) { return 7 * static_cast<int>(Utf8ToUtf16(t).size()); };
  EXPECT_EQ(EllipsizeText("Ann", 135, "...", width), "Ann");
  const std::string longName = "Maximiliane Sophie Oberhuber-Lindqvist";
  const std::string cut = EllipsizeText(longName, 135, "...", width);
  EXPECT_LE(width(cut), 135);
  EXPECT_EQ(cut, longName.substr(0, 16) + "...");  // 16 x 7 + 21 = 133
  // Multi-byte characters are never split.
  const std::string umlauts = "Jürgen Österreicher-Übermaß";
  const std::string cutUmlauts = EllipsizeText(umlauts, 70, "...", width);
  EXPECT_TRUE(IsValidUtf8(cutUmlauts));
  // The suffix takes 21 of the 70 pixels, which leaves 49 for seven characters: "Jürgen" and the
  // blank after it. Counted in bytes, the two-byte "ü" would cost a character.
  EXPECT_EQ(cutUmlauts, "Jürgen ...");
  // Not even the suffix fits: the suffix alone.
  EXPECT_EQ(EllipsizeText(longName, 10, "...", width), "...");
}

TEST(DisclaimerTexts, LanguageTextElseTheBaseText) {
  // The names that exist for this test. A language text is named by the upper-case language code
  // in front of the base name.
  const std::set<std::string> texts = {"DISCLAIMER", "JADISCLAIMER", "ZHDISCLAIMER", "PRIVACYBUGREPORTS"};
  const auto exists = [&](const std::string& n) { return texts.count(n) > 0; };
  EXPECT_EQ(DisclaimerTextName("ja", kDisclaimerText, exists), "JADISCLAIMER");
  EXPECT_EQ(DisclaimerTextName("de", kDisclaimerText, exists), "DISCLAIMER");
  EXPECT_EQ(DisclaimerTextName("", kDisclaimerText, exists), "DISCLAIMER");
  EXPECT_EQ(DisclaimerTextName("ja", kPrivacyBugReportsText, exists), "PRIVACYBUGREPORTS");
  // Neither the language text nor the base text exists, so the result is empty.
  EXPECT_EQ(DisclaimerTextName("ja", kRemoteScriptingApiText, exists), "");
}

class DisclaimerAcceptance : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to be off here, since with it on the question is skipped and the callback would never
    // run.
    SetHiddenSetting("AUTOMATED_TESTS_RUNNING", false);
    // The callback reads FAnswer at each call, so a test may change the answer between two
    // questions. It holds this fixture, which is why TearDown must put the previous dialog back.
    FPrevious = SetDisclaimerAcceptanceDialog([this] {
      ++FAsked;
      return FAnswer;
    });
    FInfo.Version = {2023, 2, 0, 1234};
  }
  void TearDown() override { SetDisclaimerAcceptanceDialog(FPrevious); }

  // Opens the key without creating it, so looking leaves no trace; with nothing stored the result
  // is empty.
  std::string Agreed() const {
    TRegistry registry;
    registry.OpenKey(DisclaimerRegistryKey(), false);
    return registry.ReadString(kDisclaimerAgreedValue);
  }
  void SetAgreed(const std::string& value) const {
    TRegistry registry;
    registry.OpenKey(DisclaimerRegistryKey(), true);
    registry.WriteString(kDisclaimerAgreedValue, value);
  }

  test::ScopedToggles FToggles;
  test::ScopedRegistry FRegistry;
  TDisclaimerAcceptanceDialog FPrevious;
  // The first field is acceptance, the second the tick to remember it.
  TDisclaimerAnswer FAnswer;
  int FAsked = 0;
  TProgramInfo FInfo{"Quelto 3D Viewer", "ResultViewer3D"};
};

TEST_F(DisclaimerAcceptance, AutomatedRunsNeverAsk) {
  SetHiddenSetting("AUTOMATED_TESTS_RUNNING", true);
  EXPECT_TRUE(AskDisclaimerAcceptance(FInfo));
  EXPECT_EQ(FAsked, 0);
}

TEST_F(DisclaimerAcceptance, AcceptedWithTheTickIsRememberedPerProductAndVersion) {
  EXPECT_EQ(DisclaimerVersionMarker(FInfo), "Quelto 3D Viewer2023.2");
  FAnswer = {true, true};
  EXPECT_TRUE(AskDisclaimerAcceptance(FInfo));
  EXPECT_EQ(FAsked, 1);
  EXPECT_EQ(Agreed(), "Quelto 3D Viewer2023.2");
  // The marker is stored by now, so this call returns true and the count stays at 1.
  EXPECT_TRUE(AskDisclaimerAcceptance(FInfo));
  EXPECT_EQ(FAsked, 1);

  // Another product appends its marker; both then start without asking.
  TProgramInfo other("Quelto 2D Viewer", "ResultViewer2D");
  // The same version on purpose: the markers then differ by product name alone.
  other.Version = FInfo.Version;
  EXPECT_TRUE(AskDisclaimerAcceptance(other));
  EXPECT_EQ(FAsked, 2);
  // Markers are joined without a separator, and the next two calls find one at the start of the
  // text and one at its end.
  EXPECT_EQ(Agreed(), "Quelto 3D Viewer2023.2Quelto 2D Viewer2023.2");
  EXPECT_TRUE(AskDisclaimerAcceptance(FInfo));
  EXPECT_TRUE(AskDisclaimerAcceptance(other));
  EXPECT_EQ(FAsked, 2);

  // A new minor version asks again.
  FInfo.Version.Minor = 3;
  // The marker now ends in 2023.3 and is not in the stored text, so the question comes back.
  // Declining it gives false.
  FAnswer = {false, false};
  EXPECT_FALSE(AskDisclaimerAcceptance(FInfo));
  EXPECT_EQ(FAsked, 3);
}

TEST_F(DisclaimerAcceptance, AcceptedWithoutTheTickAsksAgainNextTime) {
  // An older marker is put in first, to show that it neither counts as acceptance nor gets lost.
  SetAgreed("Old2019.1");
  FAnswer = {true, false};
  EXPECT_TRUE(AskDisclaimerAcceptance(FInfo));
  EXPECT_TRUE(AskDisclaimerAcceptance(FInfo));
  EXPECT_EQ(FAsked, 2);
  EXPECT_EQ(Agreed(), "Old2019.1");
}

TEST_F(DisclaimerAcceptance, CancelEndsTheStartAndStoresNothing) {
  // The tick is set but acceptance is not, so nothing may be remembered.
  FAnswer = {false, true};
  EXPECT_FALSE(AskDisclaimerAcceptance(FInfo));
  EXPECT_EQ(Agreed(), "");
  // Without a window there is nobody to accept.
  SetDisclaimerAcceptanceDialog(nullptr);
  EXPECT_FALSE(AskDisclaimerAcceptance(FInfo));
}

}  // namespace
}  // namespace qvx
