#include "ui/shell/ProductWindows.h"

#include <mutex>

#include "core/HiddenSettings.h"
#include "core/RegistryLocator.h"
#include "core/Translate.h"
#include "platform/os/Registry.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace product_windows_detail {

std::mutex& dialogLock() {
  static std::mutex lock;
  return lock;
}

TDisclaimerAcceptanceDialog& dialog() {
  static TDisclaimerAcceptanceDialog d;
  return d;
}

}  // namespace product_windows_detail

std::string FormatCopyrightLine(int AFirstYear, int ALastYear) {
  const std::string years =
      AFirstYear < ALastYear ? Format("%d-%d", {AFirstYear, ALastYear}) : Format("%d", {AFirstYear});
  return Format(TranslateText("Quelto Viewer, copyright %s Corvane. All rights reserved."), {years});
}

std::string FormatCopyrightLine(const TCopyright& ACopyright) {
  return FormatCopyrightLine(ACopyright.First, ACopyright.Last);
}

std::string MakerCopyrightNotice() { return TranslateText("Copyright Corvane. All rights reserved."); }

std::string MakerConfidentialityNotice() {
  return TranslateText(
      "This software, its file formats and its displays are confidential and proprietary information of Corvane. "
      "They may be used only as the applicable licence agreement allows.");
}

std::string ProductTrademarkNotice() {
  return TranslateText(
      "Quelto is a registered trademark of Corvane. Other names and marks belong to their respective owners.");
}

std::string SplashVersionText(std::string_view AVersionText) {
  const std::size_t dot = AVersionText.rfind('.');
  const std::string_view shown = dot == std::string_view::npos ? AVersionText : AVersionText.substr(0, dot);
  return "VERSION " + std::string(shown);
}

int SplashPictureIndex(int AProductType) {
  switch (AProductType) {
    case 1:
    case 4: return 0;
    case 2:
    case 5: return 1;
    default: throw Exception(Format("Unhandled main product id: %d!", {AProductType}));
  }
}

TAboutTexts AboutTextsOf(const TProgramInfo& AProgramInfo, int ARevision) {
  TAboutTexts texts;
  texts.Caption = Format("%s - %s", {AProgramInfo.ApplicationName(), AProgramInfo.ModuleName()});
  texts.Version = AProgramInfo.ShowVersionNumber()
                      ? Format(TranslateText("Version %s"), {AProgramInfo.Version.AsText()})
                      : AProgramInfo.ApplicationName();
  if (AProgramInfo.Version.Build != 0)
    texts.UpdatePack = std::string(Trim(Format(TranslateText("(Build %d)"), {AProgramInfo.Version.Build})));
  if (ARevision > 0) texts.Revision = Format(TranslateText("Rev. %d"), {ARevision});
  texts.Copyright = FormatCopyrightLine(AProgramInfo.Copyright);
  texts.UserCaptionVisible = !Trim(AProgramInfo.UserName()).empty();
  return texts;
}

std::string EllipsizeText(std::string_view AText, int AMaxWidth, std::string_view ASuffix,
                          const std::function<int(std::string_view)>& AWidthOf) {
  if (AWidthOf(AText) <= AMaxWidth) return std::string(AText);
  const int room = AMaxWidth - AWidthOf(ASuffix);
  // Character boundaries, so that a cut never splits a character.
  std::vector<std::size_t> ends;
  for (std::size_t pos = 0; pos < AText.size();) {
    DecodeUtf8At(AText, pos);
    ends.push_back(pos);
  }
  // Widths grow with the length: the longest fitting beginning by bisection.
  std::size_t lo = 0, hi = ends.size();  // beginnings of lo characters fit; hi may not
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    if (AWidthOf(AText.substr(0, ends[mid - 1])) <= room) lo = mid;
    else hi = mid - 1;
  }
  return std::string(AText.substr(0, lo == 0 ? 0 : ends[lo - 1])) + std::string(ASuffix);
}

std::string DisclaimerTextName(std::string_view ALanguage, std::string_view ABaseName,
                               const std::function<bool(const std::string&)>& AExists) {
  const std::string base = AsciiUpperCase(ABaseName);
  const std::string localized = AsciiUpperCase(ALanguage) + base;
  if (!ALanguage.empty() && AExists(localized)) return localized;
  if (AExists(base)) return base;
  return {};
}

std::string DisclaimerRegistryKey() { return TRegistryLocator::GetVersionlessQueltoRoot() + "\\Disclaimer"; }

std::string DisclaimerVersionMarker(const TProgramInfo& AProgramInfo) {
  return AProgramInfo.ApplicationName() + Format("%d.%d", {AProgramInfo.Version.Major, AProgramInfo.Version.Minor});
}

TDisclaimerAcceptanceDialog SetDisclaimerAcceptanceDialog(TDisclaimerAcceptanceDialog ADialog) {
  std::lock_guard lock(product_windows_detail::dialogLock());
  std::swap(product_windows_detail::dialog(), ADialog);
  return ADialog;
}

bool AskDisclaimerAcceptance(const TProgramInfo& AProgramInfo) {
  if (GetHiddenSetting("AUTOMATED_TESTS_RUNNING")) return true;
  TRegistry registry;
  registry.SetRootKey(TRegistryRoot::HKEY_CURRENT_USER);
  const bool opened = registry.OpenKey(DisclaimerRegistryKey(), true);
  const std::string marker = DisclaimerVersionMarker(AProgramInfo);
  const std::string agreed = opened ? registry.ReadString(kDisclaimerAgreedValue) : std::string();
  if (agreed.find(marker) != std::string::npos) return true;

  TDisclaimerAcceptanceDialog dialog;
  {
    std::lock_guard lock(product_windows_detail::dialogLock());
    dialog = product_windows_detail::dialog();
  }
  if (!dialog) return false;
  const TDisclaimerAnswer answer = dialog();
  if (answer.Accepted && answer.DoNotShowAgain && opened) registry.WriteString(kDisclaimerAgreedValue, agreed + marker);
  return answer.Accepted;
}

}  // namespace qvx
