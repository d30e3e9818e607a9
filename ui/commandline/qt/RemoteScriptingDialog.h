// "Remote scripting": switches the scripting server on and off, chooses its
// port (a free one on request) and its password (the derived default on
// request, an empty one for plain messages). OK applies the choice: the
// password goes to the password file (ScriptingSettings.h), never the
// registry; when the server cannot listen the dialog stays open and says why.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qvx {

class TQvxAppServer;

class TFrmRemoteScripting : public QDialog {
public:
  // The server is not owned and outlives the dialog. The password file is the
  // user's unless another is named (tests).
  TFrmRemoteScripting(QWidget* AOwner, TQvxAppServer& AServer, std::string APasswordFile = {});

  QCheckBox* ActiveBox() const { return FChkActive; }
  QSpinBox* PortBox() const { return FEdtPort; }
  QLineEdit* PasswordEdit() const { return FEdtPassword; }
  QPushButton* FreePortButton() const { return FBtnFreePort; }
  QPushButton* DefaultPasswordButton() const { return FBtnDefaultPassword; }
  QLabel* StatusLabel() const { return FLblStatus; }

  // Applies the dialog's choice to the server; false with the reason shown.
  bool Apply();
  void accept() override;

private:
  void ShowState();

  TQvxAppServer& FServer;
  std::string FPasswordFile;
  QCheckBox* FChkActive = nullptr;
  QSpinBox* FEdtPort = nullptr;
  QPushButton* FBtnFreePort = nullptr;
  QLineEdit* FEdtPassword = nullptr;
  QCheckBox* FChkShowPassword = nullptr;
  QPushButton* FBtnDefaultPassword = nullptr;
  QLabel* FLblStatus = nullptr;
};

}  // namespace qvx
