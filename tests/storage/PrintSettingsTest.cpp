/*
 * Checks the print options: defaults and Reset in the first test, Assign in the second, where the
 * shared default object must also stay as it was.
 */
#include "storage/PrintSettings.h"

#include <gtest/gtest.h>

namespace qvx {
namespace print_settings_test {

TEST(PrintSettingsTest, NewSettingsHoldTheDefaultsAndResetBringsThemBack) {
  TPrintSettings settings;
  EXPECT_FALSE(settings.GetDrawRulers());
  EXPECT_TRUE(settings.GetDrawLegend());
  EXPECT_TRUE(settings.GetDrawFrame());
  EXPECT_FALSE(settings.GetPrintAllWindows());
  EXPECT_TRUE(settings.GetWriteProjectDirectory());
  EXPECT_FALSE(settings.GetDrawCompanyLogo());
  EXPECT_EQ(settings.GetDescription(), "");
  EXPECT_TRUE(settings.GetDrawTitle());
  EXPECT_TRUE(settings.IsDefault());

  settings.SetDescription("Phase 2");
  EXPECT_FALSE(settings.IsDefault());
  // The description goes back to its default first, so the next IsDefault result depends on the
  // rulers flag alone.
  settings.SetDescription("");
  settings.SetDrawRulers(true);
  EXPECT_FALSE(settings.IsDefault());
  settings.Reset();
  EXPECT_TRUE(settings.IsDefault());
}

TEST(PrintSettingsTest, AssignCopiesEveryOption) {
  // Each option gets a value other than its default (legend true becomes false, logo false becomes
  // true). An option that Assign skipped would still hold its default in target and fail its check
  // below.
  TPrintSettings source;
  source.SetDrawRulers(true);
  source.SetDrawLegend(false);
  source.SetDrawFrame(false);
  source.SetPrintAllWindows(true);
  source.SetWriteProjectDirectory(false);
  source.SetDrawCompanyLogo(true);
  source.SetDescription("Dam, phase 3");
  source.SetDrawTitle(false);
  TPrintSettings target;
  target.Assign(source);
  EXPECT_TRUE(target.GetDrawRulers());
  EXPECT_FALSE(target.GetDrawLegend());
  EXPECT_FALSE(target.GetDrawFrame());
  EXPECT_TRUE(target.GetPrintAllWindows());
  EXPECT_FALSE(target.GetWriteProjectDirectory());
  EXPECT_TRUE(target.GetDrawCompanyLogo());
  EXPECT_EQ(target.GetDescription(), "Dam, phase 3");
  EXPECT_FALSE(target.GetDrawTitle());
  // The shared defaults are untouched.
  EXPECT_TRUE(DefaultPrintSettings().GetDrawLegend());
}

}  // namespace print_settings_test
}  // namespace qvx
