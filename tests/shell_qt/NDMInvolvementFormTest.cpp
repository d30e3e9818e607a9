/*
 * Drives the NDM involvement window by calling its click and timer handlers directly, so no test
 * waits for a real heartbeat. The window reads and writes static state in TNDMInvolvement: the
 * legacy switch, the query tracking and the recorded queries. Each test therefore sets the state
 * it needs before it builds the form, and the fixture's scoped members surround every test.
 * Queries are recorded through the same notifications, then one heartbeat is run to bring the
 * summary into the memo.
 */
#include "ui/shell/qt/NDMInvolvementForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>

#include <memory>

#include "model/datamodel/ResultData.h"
#include "results/NDMInvolvement.h"
#include "runtime/Exceptions.h"
#include "tests/shell_qt/ShellPictures.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace ndm_involvement_form_test {

class NDMInvolvementFormTest : public ::testing::Test {
protected:
  test::ScopedToggles FToggles;
  test::ScopedNDMInvolvement FInvolvement;
  std::unique_ptr<TResultData> FData = CreateResultData({});

  // One legacy query of total displacements, answered.
  void RecordQuery() {
    // The attempt is notified before its result, with the same context, so the two describe one
    // query. The value 1.0 and the final true make it an answered one.
    TDataQueryContext context;
    context.InitializeRecord(FData.get(), TContourType::ctUx);
    context.FErrorReportingMode = ermReturnDefault;
    TNDMInvolvement::NotifyTryGet(srcLegacy, szScalar, context);
    TNDMInvolvement::NotifyGetResult(srcLegacy, szScalar, context, 1.0, true);
  }
};

TEST_F(NDMInvolvementFormTest, TheBoxFollowsTheSettingAndTheLegacySwitch) {
  struct TCase {
    bool EnableNDM;
    bool LegacyDisabled;
    bool Ticked;
    bool Enabled;
  };
  // The tick follows ENABLE_NDM alone. The box can be changed just in the second case, where the
  // setting is on and legacy storage is still available. With legacy storage disabled it is greyed
  // and keeps its tick.
  for (const TCase& c : {TCase{false, false, false, false}, TCase{true, false, true, true},
                         TCase{true, true, true, false}, TCase{false, true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "ENABLE_NDM " << c.EnableNDM << ", legacy disabled " << c.LegacyDisabled);
    SetHiddenSetting("ENABLE_NDM", c.EnableNDM);
    TNDMInvolvement::SetLegacyStorageDisabled(c.LegacyDisabled);
    // Switched off first, so the check after construction proves that the form itself turns
    // tracking on.
    TNDMInvolvement::SetQueryTrackingEnabled(false);
    TfrmNDMInvolvement form;
    EXPECT_TRUE(TNDMInvolvement::QueryTrackingEnabled());
    EXPECT_EQ(form.UseNDMDatabase()->isChecked(), c.Ticked);
    EXPECT_EQ(form.UseNDMDatabase()->isEnabled(), c.Enabled);
    EXPECT_EQ(TNDMInvolvement::UseNDMDatabaseForResults(), c.Ticked);
    EXPECT_TRUE(form.AlwaysOnTop()->isChecked());
    EXPECT_EQ(form.Heartbeat()->interval(), 200);
    EXPECT_FALSE(form.isVisible());
  }
}

TEST_F(NDMInvolvementFormTest, TheLockBelongsToOneOwnerAtATime) {
  TfrmNDMInvolvement form;
  // The same owner may lock again, and each success counts. The refused "User" leaves the count at
  // 2.
  EXPECT_TRUE(form.TryLock("System"));
  EXPECT_TRUE(form.TryLock("System"));
  EXPECT_FALSE(form.TryLock("User"));
  EXPECT_EQ(form.LockCount(), 2);
  // The user's click while the timer holds the lock writes nothing back.
  const bool before = TNDMInvolvement::UseNDMDatabaseForResults();
  // setChecked() does not emit clicked(), so the handler is called by hand. As "System" holds the
  // lock, it must leave the setting as it was.
  form.UseNDMDatabase()->setChecked(!before);
  form.chkUseNDMDatabaseClick();
  EXPECT_EQ(TNDMInvolvement::UseNDMDatabaseForResults(), before);
  // Unlock() returns true when the last hold is released: the count goes from 2 to 1 and gives
  // false, then from 1 to 0 and gives true. After that another owner can take the lock.
  EXPECT_FALSE(form.Unlock());
  EXPECT_TRUE(form.Unlock());
  EXPECT_TRUE(form.TryLock("User"));
  EXPECT_TRUE(form.Unlock());
  try {
    // The count is already 0 here, and releasing once more is an error rather than a negative
    // count.
    form.Unlock();
    FAIL() << "no error";
  } catch (const Exception& AError) {
    EXPECT_STREQ(AError.what(), "Unbalanced unlock");
  }
}

TEST_F(NDMInvolvementFormTest, TheHeartbeatShowsTheSummaryOnlyWhenSomethingChanged) {
  SetHiddenSetting("ENABLE_NDM", true);
  TfrmNDMInvolvement form;
  // Unticking switches the project database's providers off.
  form.UseNDMDatabase()->setChecked(false);
  form.chkUseNDMDatabaseClick();
  EXPECT_FALSE(TNDMInvolvement::UseNDMDatabaseForResults());
  // The click handler has released the lock it took, otherwise the heartbeat below could not take
  // its turn.
  EXPECT_EQ(form.LockCount(), 0);
  RecordQuery();
  form.tmrHeartbeatTimer();
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.UseNDMDatabase()->isChecked());
  const QString summary = form.QueryResults()->toPlainText();
  ASSERT_FALSE(summary.isEmpty());
  std::string expected;
  // The memo is the summary's lines joined by line breaks, with none after the last, so the same
  // text is rebuilt here for comparison.
  for (const std::string& line : TNDMInvolvement::CreateQuerySummary())
    expected += (expected.empty() ? "" : "\n") + line;
  EXPECT_EQ(summary.toStdString(), expected);
  // No new query: the memo keeps its text and its selection.
  QTextCursor cursor = form.QueryResults()->textCursor();
  cursor.setPosition(0);
  // Selects the first three characters. Replacing the text of the memo would drop the selection,
  // so a size of 3 after the next beat shows that the unchanged summary was not written again.
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  form.QueryResults()->setTextCursor(cursor);
  form.tmrHeartbeatTimer();
  EXPECT_EQ(form.QueryResults()->textCursor().selectedText().size(), 3);
  // Closing only hides it; the next beat shows it again. Clear empties the record and the memo follows.
  form.close();
  EXPECT_FALSE(form.isVisible());
  // The button empties the record at once, while the memo is brought up to date by the beat that
  // follows.
  form.ClearButton()->click();
  EXPECT_TRUE(TNDMInvolvement::CreateQuerySummary().empty());
  form.tmrHeartbeatTimer();
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.QueryResults()->toPlainText().isEmpty());
}

TEST_F(NDMInvolvementFormTest, UnderX_TheWindowShowsTheBoxesAndTheQueries) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs an X server";
  SetHiddenSetting("ENABLE_NDM", true);
  TfrmNDMInvolvement form;
  RecordQuery();
  form.tmrHeartbeatTimer();
  ASSERT_TRUE(form.isVisible());
  test::GrabWindowPicture(form, "ndm_involvement");
}

}  // namespace ndm_involvement_form_test
}  // namespace qvx
