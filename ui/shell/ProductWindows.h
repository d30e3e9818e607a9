// The texts and choices of the three windows that present the product, decided
// without widgets: the splash window's version line and picture, the about box's
// lines, the cutting of names to a width, which disclaimer text a language reads,
// and the disclaimer's acceptance, kept per product and version in the registry.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/VersionInfo.h"

namespace qvx {

// The product's copyright sentence for the years ("first-last", or the first
// year alone unless it is smaller than the last), translated.
std::string FormatCopyrightLine(int AFirstYear, int ALastYear);
std::string FormatCopyrightLine(const TCopyright& ACopyright);
// The maker's one-line copyright notice, its confidentiality notice and the
// product's trademark notice, translated.
std::string MakerCopyrightNotice();
std::string MakerConfidentialityNotice();
std::string ProductTrademarkNotice();

// "VERSION " and the version text cut before its last "." (2023.2.0.1234 gives
// "VERSION 2023.2.0"); not translated.
std::string SplashVersionText(std::string_view AVersionText);
// The splash picture of a product type: 0 (2D products, types 1 and 4) or 1 (3D
// products, 2 and 5); raises Exception "Unhandled main product id: %d!" otherwise.
int SplashPictureIndex(int AProductType);

// The lines of the about box.
struct TAboutTexts {
  std::string Caption;     // "<application> - <module>", not translated
  std::string Version;     // "Version %s" (major.minor.release.build) or the application name
  std::string UpdatePack;  // "(Build %d)", empty for build 0
  std::string Revision;    // "Rev. %d", empty unless the revision is positive
  std::string Copyright;
  bool UserCaptionVisible = false;  // the caption "User" shows only with a user name
};
TAboutTexts AboutTextsOf(const TProgramInfo& AProgramInfo, int ARevision);

// AText when it is at most AMaxWidth wide; otherwise its longest beginning (whole
// characters) that leaves room for ASuffix, followed by ASuffix. `AWidthOf`
// measures a text in the window's font.
std::string EllipsizeText(std::string_view AText, int AMaxWidth, std::string_view ASuffix,
                          const std::function<int(std::string_view)>& AWidthOf);

// The disclaimer texts, by base name (compared without regard to case).
inline constexpr const char* kDisclaimerText = "disclaimer";
inline constexpr const char* kPrivacyBugReportsText = "privacybugreports";
inline constexpr const char* kRemoteScriptingApiText = "remotescriptingapi";
// The text a language reads: the language code followed by the base name when
// such a text exists, else the base name alone when it exists, else empty.
// `AExists` says whether a text of a name (upper case) exists.
std::string DisclaimerTextName(std::string_view ALanguage, std::string_view ABaseName,
                               const std::function<bool(const std::string&)>& AExists);

// The registry key (current user) of the acceptance and its value name.
std::string DisclaimerRegistryKey();
inline constexpr const char* kDisclaimerAgreedValue = "Agreed";
// The marker of this product and version: the application name followed by
// "major.minor" (no separator).
std::string DisclaimerVersionMarker(const TProgramInfo& AProgramInfo);

// What the user did in the acceptance window.
struct TDisclaimerAnswer {
  bool Accepted = false;        // closed with "I agree"
  bool DoNotShowAgain = false;  // the box was ticked
};
// Shows the acceptance window modally; the GUI installs one. Without one the
// disclaimer counts as not accepted.
using TDisclaimerAcceptanceDialog = std::function<TDisclaimerAnswer()>;
// Installs a window (nullptr: none) and returns the previous one.
TDisclaimerAcceptanceDialog SetDisclaimerAcceptanceDialog(TDisclaimerAcceptanceDialog ADialog);

// True when the program may start: with AUTOMATED_TESTS_RUNNING at once; when
// "Agreed" already holds this product's marker; otherwise when the user accepts
// in the window, which stores the marker (appended) only when the box is ticked.
bool AskDisclaimerAcceptance(const TProgramInfo& AProgramInfo);

}  // namespace qvx
