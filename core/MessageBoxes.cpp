/*
 * Every box passes through ShowAMessage, which hands a closure to RunPrompt, picks an owner
 * window, shows the box through the prompt service and returns the button. The wrappers around it
 * only choose flags, format text or turn the button into a bool. GetTopAppWindowHandle walks the
 * windows from the active one and takes the first that IsUsableOwnerWindow accepts, with the
 * application window as fallback.
 */
#include "core/MessageBoxes.h"

#include "core/QvxLogging.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"

namespace qvx {

namespace message_boxes_detail {

constexpr std::size_t kWindowTextUnits = 20000 - 1;  // the buffer keeps room for the terminator

// The span points into the list's own array, which lives until the caller's full expression ends,
// so it must be used within that call and not stored.
std::span<const TVarRec> Span(std::initializer_list<TVarRec> args) { return {args.begin(), args.size()}; }

// Letters are folded by hand, ASCII only, so the result does not depend on the locale: "ImeUi"
// matches, while "IM" is too short and returns before className[2] is read.
bool StartsWithIme(const std::string& className) {
  if (className.size() < 3) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  return lower(className[0]) == 'i' && lower(className[1]) == 'm' && lower(className[2]) == 'e';
}

}  // namespace message_boxes_detail

int ShowAMessage(const std::string& AText, const std::string& ACaption, std::uint32_t AFlags) {
  // The closure owns copies of its inputs, so it does not depend on the lifetime of the caller's
  // strings.
  return RunPrompt([AText, ACaption, AFlags] {
    LogInfoFmt("--- ShowAMessage: msg=\"%s\" title=\"%s\"", {AText, ACaption});
    const TWindowHandle owner = GetTopAppWindowHandle();
    LogInfoText("  Now I'm going to show the window...");
    const int result = GetPromptService()->ShowMessageBox({owner, AText, ACaption, AFlags | MB_SETFOREGROUND});
    LogInfoFmt("  Shown. Result = %d", {result});
    return result;
  });
}

void ShowErrorMessage(const std::string& AText, const std::string& ACaption) {
  ShowAMessage(AText, ACaption, MB_OK | MB_ICONERROR);
}

void ShowErrorMessageFmt(std::string_view AFormat, std::span<const TVarRec> AArgs, const std::string& ACaption) {
  ShowErrorMessage(Format(AFormat, AArgs), ACaption);
}

void ShowErrorMessageFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs, const std::string& ACaption) {
  ShowErrorMessageFmt(AFormat, message_boxes_detail::Span(AArgs), ACaption);
}

void ShowWarningMessage(const std::string& AText, const std::string& ACaption) {
  ShowAMessage(AText, ACaption, MB_OK | MB_ICONWARNING);
}

void ShowInfoMessage(const std::string& AText, const std::string& ACaption) {
  ShowAMessage(AText, ACaption, MB_OK | MB_ICONINFORMATION);
}

bool AskYesNo(const std::string& AText, const std::string& ACaption) {
  // Any result but IDYES counts as No, including one that stands for no button at all.
  return ShowAMessage(AText, ACaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool AskYesNoFmt(std::string_view AFormat, std::span<const TVarRec> AArgs, const std::string& ACaption) {
  return AskYesNo(Format(AFormat, AArgs), ACaption);
}

bool AskYesNoFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs, const std::string& ACaption) {
  return AskYesNoFmt(AFormat, message_boxes_detail::Span(AArgs), ACaption);
}

bool AskOkCancelWarning(const std::string& AText, const std::string& ACaption) {
  return ShowAMessage(AText, ACaption, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

bool AskYesNoWarning(const std::string& AText, const std::string& ACaption) {
  return ShowAMessage(AText, ACaption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

std::string GetWindowTextOf(TWindowHandle AHandle) {
  // The limit counts UTF-16 units, so a character outside the basic plane uses up two of the
  // 19,999.
  return std::string(
      TruncateToUtf16Units(GetPromptService()->WindowText(AHandle), message_boxes_detail::kWindowTextUnits));
}

std::string GetClassNameOf(TWindowHandle AHandle) {
  return std::string(
      TruncateToUtf16Units(GetPromptService()->WindowClassName(AHandle), message_boxes_detail::kWindowTextUnits));
}

bool IsUsableOwnerWindow(TWindowHandle AHandle) {
  auto service = GetPromptService();
  // Every thread has an input-method window; those of some input methods carry
  // other titles (a Japanese one is titled "M"), so their class names count too.
  const bool usable = service->IsWindowEnabled(AHandle) && GetWindowTextOf(AHandle) != "Default IME" &&
                      !message_boxes_detail::StartsWithIme(GetClassNameOf(AHandle));
  // An empty optional leaves the verdict to the checks above; only a value of true turns an
  // otherwise usable window down.
  if (auto destroying = service->IsOwnControlDestroying(AHandle)) return usable && !*destroying;
  return usable;
}

TWindowHandle GetTopAppWindowHandle() {
  auto service = GetPromptService();
  TWindowHandle result = 0;
  try {
    LogInfoText("--- GetTopAppWindowHandle");
    // Set before the search, so the application window remains the result when no window in the
    // chain is usable.
    result = service->ApplicationWindow();
    if (auto mainForm = service->MainFormWindow()) LogInfoFmt("  AppWindowHandle: %d", {*mainForm});
    else LogInfoText("  Application has no MainForm");
    TWindowHandle h = service->ActiveWindow();
    do {
      const std::string className = GetClassNameOf(h), title = GetWindowTextOf(h);
      LogInfoFmt("  Handle: %d, \"%s\" \"%s\"", {h, className, title});
      if (IsUsableOwnerWindow(h)) {
        result = h;
        LogInfoFmt("  Got active window with handle=%d, class=\"%s\" and title=\"%s\"", {h, className, title});
        break;
      }
      LogInfoText("    Getting next window...");
      h = service->NextWindow(h);
    } while (h != 0);
  } catch (...) {
    // The fallback asks the same service and may throw as well, in which case the handle becomes
    // 0.
    try {
      LogInfoText("  Something went wrong. Defaulting to Application.Handle.");
      result = service->ApplicationWindow();
    } catch (...) {
      result = 0;
    }
  }
  return result;
}

}  // namespace qvx
