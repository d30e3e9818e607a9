// The program's simple message boxes: errors, warnings, information, yes/no and
// OK/cancel questions, all through ShowAMessage. The box is shown by the prompt
// service (platform/os/Prompts.h), owned by the top-most usable window of the
// program and brought to the foreground. A box asked for on a worker thread is
// shown by the UI thread while the worker waits for the answer. Callers translate
// texts and captions before the call.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "runtime/VarRec.h"
#include "platform/os/Prompts.h"

namespace qvx {

// Shows a box with the given flags (MB_..., the set-foreground flag always added)
// and returns the button pressed (ID...). Logs what it does at level 1.
int ShowAMessage(const std::string& AText, const std::string& ACaption, std::uint32_t AFlags);

void ShowErrorMessage(const std::string& AText, const std::string& ACaption);
// Formats with Format first (EConvertError when the arguments do not fit).
void ShowErrorMessageFmt(std::string_view AFormat, std::span<const TVarRec> AArgs, const std::string& ACaption);
void ShowErrorMessageFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs, const std::string& ACaption);
void ShowWarningMessage(const std::string& AText, const std::string& ACaption);
void ShowInfoMessage(const std::string& AText, const std::string& ACaption);
// True when Yes.
bool AskYesNo(const std::string& AText, const std::string& ACaption);
bool AskYesNoFmt(std::string_view AFormat, std::span<const TVarRec> AArgs, const std::string& ACaption);
bool AskYesNoFmt(std::string_view AFormat, std::initializer_list<TVarRec> AArgs, const std::string& ACaption);
// True when OK.
bool AskOkCancelWarning(const std::string& AText, const std::string& ACaption);
// True when Yes.
bool AskYesNoWarning(const std::string& AText, const std::string& ACaption);

// The window to own a box: the first usable window from the active window of the
// calling thread down the z-order, else the application's main window. Never raises.
TWindowHandle GetTopAppWindowHandle();
// A window's title and class name (at most 19,999 characters, as read into a buffer of 20,000).
std::string GetWindowTextOf(TWindowHandle AHandle);
std::string GetClassNameOf(TWindowHandle AHandle);
// Enabled, and not an input-method window (titled "Default IME", or of a class
// whose name begins with "IME" in any letter case); for a control of this program,
// also not being destroyed.
bool IsUsableOwnerWindow(TWindowHandle AHandle);

}  // namespace qvx
