// The self tests' runner window (the main form's hidden "Run tests", Ctrl+Alt+U):
// the registry as a tree with a check box at every suite and test (all ticked),
// "Run" running the ticked tests (again on every click), the count of tests run
// and failed, and each failure with its message.
#pragma once

#include <QDialog>

#include <string>

#include "selftest/SelfTestFramework.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qvx {

class TfrmSelfTestRunner : public QDialog {
public:
  TfrmSelfTestRunner(QWidget* AOwner, const TSelfTestSuite& ARoot);

  void RunChecked();
  QTreeWidget* Tree() const { return FTree; }
  QListWidget* Failures() const { return FFailures; }
  QLabel* Summary() const { return FSummary; }
  QPushButton* RunButton() const { return FRun; }

private:
  void AddSuite(QTreeWidgetItem* AParent, const TSelfTestSuite& ASuite, const std::string& APrefix);

  const TSelfTestSuite& FRoot;
  QTreeWidget* FTree = nullptr;
  QListWidget* FFailures = nullptr;
  QLabel* FSummary = nullptr;
  QPushButton* FRun = nullptr;
};

// Installs the main form's runner (over the registry, modal); the finalisation takes it back.
void initializeSelfTestsQt();
void finalizeSelfTestsQt();

}  // namespace qvx
