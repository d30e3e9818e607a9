#include "ui/shell/qt/NDMInvolvementForm.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <vector>

#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "results/NDMInvolvement.h"
#include "runtime/Exceptions.h"

namespace qvx {

namespace ndm_involvement_form {

QString Text(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

// Runs the work with the lock held by the owner, and lets go also on an exception.
template <class F>
void Locked(TfrmNDMInvolvement& AForm, const char* AOwner, F AWork) {
  if (!AForm.TryLock(AOwner)) return;
  try {
    AWork();
  } catch (...) {
    AForm.Unlock();
    throw;
  }
  AForm.Unlock();
}

}  // namespace ndm_involvement_form

namespace nif = ndm_involvement_form;

TfrmNDMInvolvement::TfrmNDMInvolvement(QWidget* AParent) : QWidget(AParent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("frmNDMInvolvement"));
  setWindowTitle(nif::Text("NDM involvement"));
  resize(630, 299);
  FUseNDMDatabase = new QCheckBox(nif::Text("Use NDM database for results"), this);
  FAlwaysOnTop = new QCheckBox(nif::Text("Always on top"), this);
  FAlwaysOnTop->setChecked(true);
  FClear = new QPushButton(nif::Text("Clear"), this);
  FQueryResults = new QPlainTextEdit(this);
  FQueryResults->setReadOnly(true);
  FQueryResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FQueryResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPixelSize(11);
  FQueryResults->setFont(courier);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(FUseNDMDatabase, 0, 0);
  layout->setColumnStretch(1, 1);
  layout->addWidget(FAlwaysOnTop, 0, 2);
  layout->addWidget(FClear, 0, 3);
  layout->addWidget(FQueryResults, 1, 0, 1, 4);
  FHeartbeat = new QTimer(this);
  FHeartbeat->setInterval(200);
  connect(FUseNDMDatabase, &QCheckBox::clicked, this, [this] { chkUseNDMDatabaseClick(); });
  connect(FAlwaysOnTop, &QCheckBox::clicked, this, [this] { chkAlwaysOnTopClick(); });
  connect(FClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
  connect(FHeartbeat, &QTimer::timeout, this, [this] { tmrHeartbeatTimer(); });
  FormCreate();
  FHeartbeat->start();
}

void TfrmNDMInvolvement::FormCreate() {
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  FUseNDMDatabase->setChecked(GetHiddenSetting("ENABLE_NDM"));
  TNDMInvolvement::SetUseNDMDatabaseForResults(FUseNDMDatabase->isChecked());
  FUseNDMDatabase->setEnabled(TNDMInvolvement::UseNDMDatabaseForResults() && !TNDMInvolvement::LegacyStorageDisabled());
}

bool TfrmNDMInvolvement::TryLock(const std::string& AOwner) {
  if (FLockCount > 0 && FLockOwner != AOwner) return false;
  ++FLockCount;
  FLockOwner = AOwner;
  return true;
}

bool TfrmNDMInvolvement::Unlock() {
  --FLockCount;
  if (FLockCount < 0) {
    FLockCount = 0;
    throw Exception("Unbalanced unlock");
  }
  return FLockCount == 0;
}

void TfrmNDMInvolvement::chkUseNDMDatabaseClick() {
  nif::Locked(*this, "User", [this] { TNDMInvolvement::SetUseNDMDatabaseForResults(FUseNDMDatabase->isChecked()); });
}

void TfrmNDMInvolvement::chkAlwaysOnTopClick() {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, FAlwaysOnTop->isChecked());
  // Changing the flags hides a shown window.
  if (shown) show();
}

void TfrmNDMInvolvement::btnClearClick() {
  nif::Locked(*this, "User", [] { TNDMInvolvement::Clear(); });
}

void TfrmNDMInvolvement::tmrHeartbeatTimer() {
  nif::Locked(*this, "System", [this] {
    FUseNDMDatabase->setChecked(TNDMInvolvement::UseNDMDatabaseForResults());
    if (!isVisible()) show();
    const std::int64_t count = TNDMInvolvement::ChangeCounter();
    if (count == FLastChangeIndex) return;
    QStringList lines;
    for (const std::string& line : TNDMInvolvement::CreateQuerySummary()) lines << QString::fromStdString(line);
    FQueryResults->setUpdatesEnabled(false);
    FQueryResults->setPlainText(lines.join(QLatin1Char('\n')));
    FQueryResults->setUpdatesEnabled(true);
    FLastChangeIndex = count;
  });
}

}  // namespace qvx
