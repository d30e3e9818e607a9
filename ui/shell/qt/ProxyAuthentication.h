// The log-in dialog of a proxy server that asks for a user name and a password.
// "Log in" closes it only when both are filled; otherwise the focus goes back to
// the user name and the dialog stays open. Closing it in any other way leaves
// what the last "Log in" took, or nothing.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qvx {

class TFrmProxyAuthentication : public QDialog {
public:
  explicit TFrmProxyAuthentication(QWidget* AParent = nullptr);

  const std::string& Username() const { return FUserName; }
  const std::string& Password() const { return FPassword; }

  QLabel* lbInfo = nullptr;
  QLabel* lbUserName = nullptr;
  QLabel* lbPassword = nullptr;
  QLineEdit* edUserName = nullptr;
  QLineEdit* edPassword = nullptr;
  QPushButton* btnOK = nullptr;

  void btnOKClick();

protected:
  void showEvent(QShowEvent* AEvent) override;

private:
  std::string FUserName;
  std::string FPassword;
};

// Shows the dialog modally and answers with what it took (the proxy's log-in
// for downloads, SetProxyCredentialsDialog).
void InstallProxyAuthenticationDialog();

}  // namespace qvx
