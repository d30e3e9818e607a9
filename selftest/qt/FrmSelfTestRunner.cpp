/*
 * Shows a tree of suites and tests, runs the ticked ones and lists what failed. AddSuite stores a
 * path at each test item; RunChecked gathers the paths of ticked items and lets RunSelfTestSuite
 * select by them. The window holds a reference to the root suite, which therefore has to outlive
 * it.
 */
#include "selftest/qt/FrmSelfTestRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "ui/views/qt/ViewFactoryMakers.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace frm_self_test_runner {

// Test items carry their path under this role. Suite items have none, which is how
// CheckedTestsInto tells them apart.
constexpr int kPathRole = Qt::UserRole + 1;

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

void CheckedTestsInto(QTreeWidgetItem* AItem, std::set<std::string>& APaths) {
  // An unticked suite ends the search for its whole branch. A partly ticked one is not Unchecked,
  // so its children are still visited.
  if (AItem->checkState(0) == Qt::Unchecked) return;
  const QVariant path = AItem->data(0, kPathRole);
  if (path.isValid()) APaths.insert(path.toString().toStdString());
  for (int i = 0; i < AItem->childCount(); ++i) CheckedTestsInto(AItem->child(i), APaths);
}

}  // namespace frm_self_test_runner

using frm_self_test_runner::Tr;

TfrmSelfTestRunner::TfrmSelfTestRunner(QWidget* AOwner, const TSelfTestSuite& ARoot) : QDialog(AOwner), FRoot(ARoot) {
  setObjectName("TfrmSelfTestRunner");
  setWindowTitle(Tr("Self tests"));
  resize(560, 480);
  auto* layout = new QVBoxLayout(this);
  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  layout->addWidget(FTree, 3);
  auto* root = new QTreeWidgetItem(FTree, {QString::fromStdString(ARoot.Name())});
  // With the auto-tristate flag a tick on a suite passes down to its children, and the suite's own
  // state follows theirs.
  root->setFlags(root->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
  root->setCheckState(0, Qt::Checked);
  // The empty prefix keeps the root's name out of the paths, giving
  // "Test/TTestReportItemValues/TestModelValues". The text must equal what RunSelfTestSuite hands
  // its selector, or the test is not run.
  AddSuite(root, ARoot, "");
  FTree->expandAll();
  FSummary = new QLabel(Tr("Not run"), this);
  layout->addWidget(FSummary);
  FFailures = new QListWidget(this);
  layout->addWidget(FFailures, 2);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  FRun = new QPushButton(Tr("Run"), this);
  FRun->setDefault(true);
  auto* close = new QPushButton(Tr("Close"), this);
  buttons->addWidget(FRun);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(FRun, &QPushButton::clicked, this, [this] { RunChecked(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmSelfTestRunner::AddSuite(QTreeWidgetItem* AParent, const TSelfTestSuite& ASuite, const std::string& APrefix) {
  for (const TSelfTest& test : ASuite.Tests()) {
    auto* item = new QTreeWidgetItem(AParent, {QString::fromStdString(test.Name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    item->setData(0, frm_self_test_runner::kPathRole, QString::fromStdString(APrefix + test.Name));
  }
  for (const auto& suite : ASuite.Suites()) {
    auto* item = new QTreeWidgetItem(AParent, {QString::fromStdString(suite->Name())});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    item->setCheckState(0, Qt::Checked);
    AddSuite(item, *suite, APrefix + suite->Name() + "/");
  }
}

void TfrmSelfTestRunner::RunChecked() {
  std::set<std::string> checked;
  // The ticks are read again on every click, so a changed selection applies to the next run.
  frm_self_test_runner::CheckedTestsInto(FTree->topLevelItem(0), checked);
  const TSelfTestRunResult result =
      RunSelfTestSuite(FRoot, [&](const std::string& APath) { return checked.contains(APath); });
  FSummary->setText(
      QString::fromStdString(Format(TranslateText("Tests run: %d, failures: %d"), {result.Run, result.ErrorCount()})));
  FFailures->clear();
  for (const TSelfTestOutcome& failure : result.Failures)
    FFailures->addItem(QString::fromStdString(failure.Path + ": " + failure.Message));
}

void initializeSelfTestsQt() {
  SetSelfTestRunnerHook([](QWidget* AOwner) {
    // The window lives on the stack for the length of the modal call and builds its tree from the
    // registry as it is at that moment.
    TfrmSelfTestRunner runner(AOwner, SelfTestRegistry());
    ExecModal(runner);
  });
}

void finalizeSelfTestsQt() { SetSelfTestRunnerHook({}); }

}  // namespace qvx
