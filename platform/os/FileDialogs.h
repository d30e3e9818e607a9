// The question for a file name to save to, as a service the user interface
// installs (its save dialog). Without one (tests, headless runs) the question
// answers no name, and the caller writes nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/os/Prompts.h"

namespace qvx {

struct TSaveFileRequest {
  TWindowHandle Owner = 0;       // the window that owns the dialog (0: none)
  std::string Title;             // the dialog's caption
  std::string FileName;          // the name proposed
  std::string Filter;            // "Description|*.EXT" pairs, separated by "|"
  std::string DefaultExtension;  // appended to a name typed without one (no point)
  bool FolderMustExist = false;  // a name in a folder that does not exist is refused
};

// Answers the chosen file name, or the empty string when the user cancels.
using TSaveFileQuestion = std::function<std::string(const TSaveFileRequest&)>;

// Installs the question (an empty one: no dialog, no name); answers the one it replaces.
TSaveFileQuestion SetSaveFileQuestion(TSaveFileQuestion AQuestion);
// Asks the installed question; the empty string without one.
std::string AskSaveFileName(const TSaveFileRequest& ARequest);

}  // namespace qvx
