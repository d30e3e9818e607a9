// The disclaimer window: the responsibility statement, how bug reports work and
// what the remote-scripting server exposes, one text at a time in a read-only
// memo, chosen by three links. It asks for acceptance before the first use of a
// version (I agree / Cancel, "Do not show this message again") and can be read
// again later. The texts are resources, by language code and base name.
#pragma once

#include <QDialog>

#include <string>

#include "ui/shell/ProductWindows.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace qvx {

class TQvxLinkLabel;

class TFrmDisclaimer : public QDialog {
public:
  static constexpr int kClientWidth = 550;
  static constexpr int kClientHeight = 261;

  // AShowTaskbarButton: a window of its own in the taskbar (used before the main
  // window exists); otherwise a tool window.
  TFrmDisclaimer(QWidget* AOwner, bool AShowTaskbarButton);

  // Loads the text of the base name in the current language, else the text of the
  // base name alone; false (the memo empty) when neither exists.
  bool LoadText(const std::string& ABaseName);
  // The resource that holds a text name (":/qvx/shell/data/<NAME>").
  static QString TextResource(const std::string& AName);

  // Turns the window into the acceptance question: "I agree", Cancel and the tick box.
  void MakeAcceptanceQuestion();
  // "Co&py": the memo's text onto the clipboard.
  void CopyText();

  QPlainTextEdit* Memo() const { return mmDisclaimer; }
  QCheckBox* DoNotShowAgain() const { return cbDoNotShowAgain; }
  QPushButton* OKButton() const { return btOK; }
  QPushButton* CancelButton() const { return btCancel; }
  QPushButton* CopyButton() const { return btCopy; }
  TQvxLinkLabel* ResponsibilityLink() const { return lbResponsibility; }
  TQvxLinkLabel* PrivacyLink() const { return lbPrivacy; }
  TQvxLinkLabel* RemoteScriptingLink() const { return lbRemoteScripting; }
  // The name of the text shown now (empty when none).
  const std::string& LoadedTextName() const { return FLoadedTextName; }

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  bool FShowTaskbarButton = false;
  std::string FLoadedTextName;
  QPlainTextEdit* mmDisclaimer = nullptr;
  QCheckBox* cbDoNotShowAgain = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCopy = nullptr;
  TQvxLinkLabel* lbResponsibility = nullptr;
  TQvxLinkLabel* lbPrivacy = nullptr;
  TQvxLinkLabel* lbRemoteScripting = nullptr;
};

// Shows the disclaimer for reading (no taskbar button), modally, and frees it.
void ShowDisclaimerBox(QWidget* AOwner = nullptr);
// The acceptance window the start-up asks (installed by initializeShellQt).
TDisclaimerAnswer RunDisclaimerAcceptanceWindow();

}  // namespace qvx
