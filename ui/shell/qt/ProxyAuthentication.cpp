#include "ui/shell/qt/ProxyAuthentication.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/Translate.h"
#include "ui/shell/ProxyServer.h"
#include "ui/shell/qt/ShellQtText.h"
#include "visualization/core/qt/ApplicationTitle.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace proxy_dialog_detail {

std::string TrimmedText(const QLineEdit* AEdit) { return AEdit->text().trimmed().toStdString(); }

}  // namespace proxy_dialog_detail

TFrmProxyAuthentication::TFrmProxyAuthentication(QWidget* AParent) : QDialog(AParent) {
  setWindowTitle(QStr(TranslateText("Authentication required")));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  lbInfo = new QLabel(QStr(TranslateText("You are using a proxy server that requires username and password. Please "
                                         "provide correct authentication.")),
                      this);
  lbInfo->setWordWrap(true);
  lbUserName = new QLabel(QStr(TranslateText("Username")), this);
  lbPassword = new QLabel(QStr(TranslateText("Password")), this);
  edUserName = new QLineEdit(this);
  edPassword = new QLineEdit(this);
  edPassword->setEchoMode(QLineEdit::Password);
  lbUserName->setBuddy(edUserName);
  lbPassword->setBuddy(edPassword);
  btnOK = new QPushButton(QStr(TranslateText("&Log in")), this);
  btnOK->setDefault(true);
  btnOK->setAutoDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(lbInfo, 0, 0, 1, 2);
  layout->addWidget(lbUserName, 1, 0);
  layout->addWidget(edUserName, 1, 1);
  layout->addWidget(lbPassword, 2, 0);
  layout->addWidget(edPassword, 2, 1);
  layout->addWidget(btnOK, 3, 1, Qt::AlignRight);
  layout->setColumnStretch(1, 1);
  resize(400, 148);
  setMinimumWidth(400);
  QObject::connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TFrmProxyAuthentication::showEvent(QShowEvent* AEvent) {
  const QString title = ApplicationTitle();
  if (!title.isEmpty()) setWindowTitle(QStr(TranslateText(title.toStdString())));
  edUserName->clear();
  edPassword->clear();
  edUserName->setFocus();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  QDialog::showEvent(AEvent);
}

void TFrmProxyAuthentication::btnOKClick() {
  FPassword = edPassword->text().toStdString();
  FUserName = edUserName->text().toStdString();
  if (!proxy_dialog_detail::TrimmedText(edUserName).empty() && !proxy_dialog_detail::TrimmedText(edPassword).empty()) {
    accept();
    return;
  }
  edUserName->setFocus();
}

void InstallProxyAuthenticationDialog() {
  SetProxyCredentialsDialog([] {
    TFrmProxyAuthentication dialog;
    ExecModal(dialog);
    return TProxyCredentials{dialog.Username(), dialog.Password()};
  });
}

}  // namespace qvx
