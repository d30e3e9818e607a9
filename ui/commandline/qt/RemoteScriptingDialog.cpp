/*
 * Shows and changes the scripting server's port, password and running state. The fields are filled
 * from the server once, in the constructor, and the buttons beside them change only the fields or
 * the status text. Nothing reaches the server until OK calls accept, which runs Apply and closes
 * the dialog only when that succeeds.
 */
#include "ui/commandline/qt/RemoteScriptingDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "scripting/AppServer.h"
#include "scripting/ScriptingSettings.h"
#include "ui/commandline/qt/QtTexts.h"

namespace qvx {

TFrmRemoteScripting::TFrmRemoteScripting(QWidget* AOwner, TQvxAppServer& AServer, std::string APasswordFile)
    : QDialog(AOwner), FServer(AServer), FPasswordFile(std::move(APasswordFile)) {
  setObjectName("frmRemoteScripting");
  setWindowTitle(tr("Remote scripting"));
  auto* layout = new QVBoxLayout(this);
  auto* intro =
      new QLabel(tr("Other programs on this computer can drive the viewer over HTTP: they run commands and read the "
                    "objects of the active project. With a password every message is encrypted."),
                 this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  FChkActive = new QCheckBox(tr("Serve remote scripting requests"), this);
  layout->addWidget(FChkActive);
  auto* form = new QFormLayout;
  auto* portRow = new QHBoxLayout;
  FEdtPort = new QSpinBox(this);
  // The range must come before the value: a new QSpinBox ends at 99 and would cut a port such as
  // 8080 down to that.
  FEdtPort->setRange(kMinServerPort, 65535);
  FEdtPort->setValue(FServer.GetPort());
  FBtnFreePort = new QPushButton(tr("Find a free port"), this);
  portRow->addWidget(FEdtPort, 1);
  portRow->addWidget(FBtnFreePort);
  form->addRow(tr("Port:"), portRow);
  auto* passwordRow = new QHBoxLayout;
  FEdtPassword = new QLineEdit(this);
  FEdtPassword->setEchoMode(QLineEdit::Password);
  FEdtPassword->setText(ToQString(FServer.GetPassword()));
  FEdtPassword->setPlaceholderText(tr("none: messages travel unencrypted"));
  FChkShowPassword = new QCheckBox(tr("Show"), this);
  passwordRow->addWidget(FEdtPassword, 1);
  passwordRow->addWidget(FChkShowPassword);
  form->addRow(tr("Password:"), passwordRow);
  FBtnDefaultPassword = new QPushButton(tr("Use the default password"), this);
  form->addRow(QString(), FBtnDefaultPassword);
  layout->addLayout(form);
  FLblStatus = new QLabel(this);
  FLblStatus->setWordWrap(true);
  layout->addWidget(FLblStatus);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  FChkActive->setChecked(FServer.GetActive());

  connect(buttons, &QDialogButtonBox::accepted, this, &TFrmRemoteScripting::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FBtnFreePort, &QPushButton::clicked, this, [this] {
    // The search starts at the port shown in the field, not the one the server uses. A result of 0
    // means none was found, and the field then keeps its value.
    const int port = TQvxAppServer::GetAvailablePort(FEdtPort->value());
    if (port == 0) FLblStatus->setText(tr("No port from %1 up can be opened.").arg(FEdtPort->value()));
    else FEdtPort->setValue(port);
  });
  connect(FBtnDefaultPassword, &QPushButton::clicked, this,
          [this] { FEdtPassword->setText(ToQString(FServer.GetDefaultPassword())); });
  connect(FChkShowPassword, &QCheckBox::toggled, this,
          [this](bool AShow) { FEdtPassword->setEchoMode(AShow ? QLineEdit::Normal : QLineEdit::Password); });
  ShowState();
  setMinimumWidth(460);
}

// Reads the server and not the fields, so the text tells what is in effect and not what has been
// typed but not yet applied.
void TFrmRemoteScripting::ShowState() {
  if (FServer.GetActive())
    FLblStatus->setText(tr("Listening on %1, port %2, %3.")
                            .arg(ToQString(FServer.GetBindAddress()))
                            .arg(FServer.GetPort())
                            .arg(FServer.GetPassword().empty() ? tr("unencrypted") : tr("encrypted")));
  else FLblStatus->setText(tr("The server is off."));
}

// Takes the fields over into the server and the password file. Returns false with the reason in
// the status label when a step throws, when the file cannot be written or when the server does not
// start.
bool TFrmRemoteScripting::Apply() {
  const std::string password = FEdtPassword->text().toStdString();
  try {
    // A new password or port stops the server before the setters run, and the last step starts it
    // again if the box is ticked. Going from port 8080 to 8081, for example, means stop, set 8081,
    // start.
    if (password != FServer.GetPassword() || FEdtPort->value() != FServer.GetPort()) FServer.SetActive(false);
    FServer.SetPassword(password);
    FServer.SetPort(FEdtPort->value());
    std::string error;
    // An empty FPasswordFile selects the standard file. A failed write is thrown so that it
    // reaches the label by the same way as errors from the server, and the step that sets the
    // running state is skipped.
    if (!WriteScriptingPassword(password, error,
                                FPasswordFile.empty() ? ScriptingPasswordFile() : std::filesystem::path(FPasswordFile)))
      throw Exception(error);
    FServer.SetActive(FChkActive->isChecked());
  } catch (const std::exception& e) {
    FLblStatus->setText(ToQString(e.what()));
    return false;
  }
  // A start can also fail without an exception; it shows only in the server still being off, and
  // the reason then comes from LastError.
  if (FChkActive->isChecked() && !FServer.GetActive()) {
    FLblStatus->setText(ToQString(FServer.LastError()));
    return false;
  }
  ShowState();
  return true;
}

void TFrmRemoteScripting::accept() {
  // After a failure the dialog stays open with the entries as typed, so the user can correct them
  // and press OK again.
  if (Apply()) QDialog::accept();
}

}  // namespace qvx
