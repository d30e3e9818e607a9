// The developer's window of the new data model's involvement: which result
// queries the project database's providers answered, and a switch that turns
// those providers off and on while the program runs. It switches the
// involvement record's tracking on when made, shows the record's summary and
// clears it; a heartbeat timer keeps it in step and shows it (closing only
// hides it until the next beat). The "User" and "System" lock keeps the check
// box's click from writing back what the timer itself set.
//
//   auto* form = new TfrmNDMInvolvement(mainWindow);   // hidden; the first beat shows it
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qvx {

class TfrmNDMInvolvement : public QWidget {
public:
  explicit TfrmNDMInvolvement(QWidget* AParent = nullptr);

  // Succeeds when unlocked or locked by the same owner (the count grows, the owner is AOwner).
  bool TryLock(const std::string& AOwner);
  // True when the count reached 0; Exception "Unbalanced unlock" below 0.
  bool Unlock();
  std::int32_t LockCount() const { return FLockCount; }
  const std::string& LockOwner() const { return FLockOwner; }

  void chkUseNDMDatabaseClick();
  void chkAlwaysOnTopClick();
  void btnClearClick();
  void tmrHeartbeatTimer();

  QCheckBox* UseNDMDatabase() const { return FUseNDMDatabase; }
  QCheckBox* AlwaysOnTop() const { return FAlwaysOnTop; }
  QPushButton* ClearButton() const { return FClear; }
  QPlainTextEdit* QueryResults() const { return FQueryResults; }
  QTimer* Heartbeat() const { return FHeartbeat; }

private:
  void FormCreate();

  QCheckBox* FUseNDMDatabase = nullptr;
  QCheckBox* FAlwaysOnTop = nullptr;
  QPushButton* FClear = nullptr;
  QPlainTextEdit* FQueryResults = nullptr;
  QTimer* FHeartbeat = nullptr;
  std::int32_t FLockCount = 0;
  std::string FLockOwner;
  std::int64_t FLastChangeIndex = -1;
};

}  // namespace qvx
