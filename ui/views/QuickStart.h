// The plain data the main form hands the quick-start dialog and reads back
// from it: what the dialog offers, the recent entries it lists and the files
// dropped on it, and the mode the user left it in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {
// The start page of the shell has classes of the same names; the main form's own
// live in a namespace of their own, so that a program holding both links each once.
inline namespace main_form_quick_start {

// How the quick-start dialog was left.
enum class TQuickStartMode : std::uint8_t {
  qsmNone,
  qsmNew,
  qsmOpen,
  qsmOpenRecent,
  qsmDragDropFiles,
  qsmNewAutomation,
  qsmStartFromClipboard,
  qsmDocuvault,
};

struct TQuickStartFormConfig {
  std::string ApplicationName;
  // The line under the title: years and maker.
  std::string Notice;
  bool ShowNew = false;
  bool CloseOnEscape = true;
  bool TerminateOnClose = false;
  bool ShowDocuvault = false;
  bool AllowStartFromClipboard = false;
  // The recent entries offered (at most four), as the recent-files list writes them.
  std::vector<std::string> RecentEntries;
  // Filled by the dialog.
  TQuickStartMode SelectedMode = TQuickStartMode::qsmNone;
  std::string SelectedRecentEntry;
  std::vector<std::string> DroppedFiles;
};

}  // namespace main_form_quick_start
}  // namespace qvx
