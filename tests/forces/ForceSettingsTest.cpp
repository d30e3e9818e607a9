// The forces settings window over the force flags: reading and writing the
// flags (one stress choice survives several), no change event while written,
// a user's change raises it and applying clears the two flags the window
// does not offer; "&Close" hides.
#include "features/forces/ForceSettings.h"

#include <gtest/gtest.h>

#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DisplayManagers.h"

namespace qvx {
namespace force_settings_test {

using D = TFrmForceSettingsDialog;

TEST(ForceSettings, FlagsRoundTripAndOneStressChoiceSurvives) {
  D dialog;
  int changes = 0;
  dialog.SetOnChange([&](D&) { ++changes; });
  // Water pressure and normal stress both given: the later choice, "Normal stress", stays.
  dialog.SetGeometryFlags({52, 49, 50, 46, 54, 57, 45});
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(dialog.Checked(D::fcStressNormal));
  EXPECT_FALSE(dialog.Checked(D::fcStressWater));
  EXPECT_FALSE(dialog.Checked(D::fcStressTotal));
  EXPECT_EQ(dialog.GeometryFlags(), (TGeometryFlagSet{52, 50, 46, 54, 57, 45}));
  // Flags the window does not offer are not read back.
  dialog.SetGeometryFlags({53, 55, 3});
  EXPECT_EQ(dialog.GeometryFlags(), TGeometryFlagSet{});
}

TEST(ForceSettings, UserChangesRaiseTheEventAndApplyingClearsForcesAsForces) {
  D dialog;
  int changes = 0;
  dialog.SetOnChange([&](D& ASender) {
    EXPECT_EQ(&ASender, &dialog);
    ++changes;
  });
  dialog.SetGeometryFlags({52, 49});
  dialog.Click(D::fcStressShear, true);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(dialog.Checked(D::fcStressShear));
  EXPECT_FALSE(dialog.Checked(D::fcStressWater));
  dialog.Click(D::fcStressShear, false);  // a chosen radio button cannot be unchosen by itself
  EXPECT_TRUE(dialog.Checked(D::fcStressShear));
  dialog.Click(D::fcForceGravity, true);
  EXPECT_EQ(changes, 2);

  test::ScopedRegistry registry;
  test::ScopedReportCatalogue catalogue;
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto3DComplete;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 10;
  data.PresentationLengthUnitCoefficient = 1;
  auto forces = TDisplayManager::Create<TDisplayManagerForces>(&catalogue->StructureForce(), nullptr, data);
  TFlagManager& flags = forces->FlagManager();
  flags.SetGeometryFlags({3, 53, 55, 49, 60});
  ApplyForceSettings(flags, dialog);
  EXPECT_EQ(flags.GeometryFlags(), (TGeometryFlagSet{3, 52, 51, 45}));
}

TEST(ForceSettings, CloseHides) {
  D dialog;
  dialog.Show();
  EXPECT_TRUE(dialog.Visible());
  dialog.Close();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_STREQ(D::CaptionOf(D::fcStressTotal), "Total stress");
  EXPECT_EQ(D::FlagOf(D::fcShowForces), 54);
}

}  // namespace force_settings_test
}  // namespace qvx
