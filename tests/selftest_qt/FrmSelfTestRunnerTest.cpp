// The self tests' runner window over a registry of a passing and a failing
// test: all ticked, Run counting and listing the failure, an unticked test left
// out on the next run, and the hook the main form calls. On an X server the
// window is grabbed, over the sample and over the program's own suites
// (QVX_PICTURE_DIR keeps the pictures).
#include "selftest/qt/FrmSelfTestRunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>

#include "selftest/RuntimeChecks.h"
#include "selftest/TestCoverage.h"
#include "tests/support/SelfTestRegistryScope.h"
#include "ui/views/qt/ViewFactoryMakers.h"

namespace qvx {
namespace frm_self_test_runner_test {

class TSample : public TSelfTestCase {
public:
  void TestPasses() { CheckEquals(2.0, 1.0 + 1.0, 0.0); }
  void TestFails() { Check(false, "wrong on purpose"); }
};

void RegisterSample() {
  RegisterSelfTestCase<TSample>("Test", "TSample",
                                {{"TestPasses", &TSample::TestPasses}, {"TestFails", &TSample::TestFails}});
}

}  // namespace frm_self_test_runner_test

using namespace frm_self_test_runner_test;

TEST(FrmSelfTestRunner, RunCountsAndListsFailuresAndLeavesOutUntickedTests) {
  test::SelfTestRegistryScope scope;
  RegisterSample();
  TfrmSelfTestRunner runner(nullptr, SelfTestRegistry());
  QTreeWidgetItem* suite = runner.Tree()->topLevelItem(0)->child(0)->child(0);
  ASSERT_EQ(suite->text(0), "TSample");
  ASSERT_EQ(suite->childCount(), 2);
  EXPECT_EQ(suite->child(1)->checkState(0), Qt::Checked);
  QTest::mouseClick(runner.RunButton(), Qt::LeftButton);
  EXPECT_EQ(runner.Summary()->text(), "Tests run: 2, failures: 1");
  ASSERT_EQ(runner.Failures()->count(), 1);
  EXPECT_EQ(runner.Failures()->item(0)->text(), "Test/TSample/TestFails: wrong on purpose");
  suite->child(1)->setCheckState(0, Qt::Unchecked);
  runner.RunChecked();
  EXPECT_EQ(runner.Summary()->text(), "Tests run: 1, failures: 0");
  EXPECT_EQ(runner.Failures()->count(), 0);
}

TEST(FrmSelfTestRunner, TheSelfTestsInstallTheMainFormsRunner) {
  initializeSelfTestsQt();
  EXPECT_TRUE(static_cast<bool>(SelfTestRunnerHook()));
  finalizeSelfTestsQt();
  EXPECT_FALSE(static_cast<bool>(SelfTestRunnerHook()));
}

TEST(FrmSelfTestRunnerUnderX, UnderX_TheRunnerShowsTheTreeTheSummaryAndAFailure) {
  test::SelfTestRegistryScope scope;
  RegisterSample();
  TfrmSelfTestRunner runner(nullptr, SelfTestRegistry());
  runner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&runner));
  runner.RunChecked();
  QTest::qWait(50);
  EXPECT_GT(runner.Tree()->height(), 100);
  const QImage picture = runner.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("self_test_runner.png"));
}

TEST(FrmSelfTestRunnerUnderX, UnderX_TheProgramsSuitesAllPassInTheRunner) {
  test::SelfTestRegistryScope scope;
  initializeSelfTests();
  RegisterSelfTests();
  TfrmSelfTestRunner runner(nullptr, SelfTestRegistry());
  runner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&runner));
  runner.RunChecked();
  QTest::qWait(50);
  EXPECT_EQ(runner.Summary()->text(), "Tests run: 25, failures: 0");
  EXPECT_EQ(runner.Failures()->count(), 0);
  runner.Tree()->expandAll();
  QTest::qWait(50);
  const QImage picture = runner.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  if (const char* dir = std::getenv("QVX_PICTURE_DIR"))
    picture.save(QDir(QString::fromUtf8(dir)).filePath("self_test_runner_program_suites.png"));
}

}  // namespace qvx
