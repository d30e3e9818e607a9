// The program's start page between the main form and the shell: the main form
// says what to offer in its own terms, the shell's start page shows it, and the
// choice comes back. The two sides' configurations share their names, so they
// meet here in plain data of the program's own.
#pragma once

#include <string>
#include <vector>

class QPixmap;
class QWidget;

namespace qvx {

enum class TStartPageChoice { None, Recover, New, Open, OpenRecent, DroppedFiles, Clipboard, NewAutomation, Docuvault };

struct TStartPageRequest {
  std::string ApplicationName;
  bool ShowNew = false;
  bool CloseOnEscape = true;
  bool TerminateOnClose = false;
  bool ShowDocuvault = false;
  bool AllowStartFromClipboard = false;
  std::vector<std::string> RecentProjects;
  // The answer.
  TStartPageChoice Choice = TStartPageChoice::None;
  int RecentProject = 0;
  std::vector<std::string> DroppedFiles;
};

// Shows the start page modally over AParent with the news feed form (a
// TfrmNewsFeed, or null) and fills the answer.
void ShowStartPage(QWidget* AParent, const QPixmap& ABanner, TStartPageRequest& ARequest, QWidget* ANewsFeedForm);
// The news feed form of the product ("2DX" or "3D"), owned by AParent.
QWidget* CreateNewsFeedForm(QWidget* AParent, const std::string& AProductName);

}  // namespace qvx
