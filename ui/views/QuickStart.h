// The plain data the main form hands the quick-start dialog and reads back
// from it: what the dialog offers, the recent entries it lists and the files
// dropped on it, and the mode the user left it in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvx {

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

}  // namespace qvx
