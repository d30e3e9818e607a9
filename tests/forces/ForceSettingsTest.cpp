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

// A control of what the step does not hold says why, is neither checked by the flags nor by a click, and a stress
// chosen before (by the flags or the window) gives way to the normal stress; the view's flags of it are dropped
// the same way, and the control is offered again once its reason is gone.
TEST(ForceSettings, AnUnavailableControlIsNeitherCheckedNorChosen) {
  D dialog;
  int changes = 0;
  dialog.SetOnChange([&](D&) { ++changes; });
  dialog.SetGeometryFlags({52, 58, 56});
  ASSERT_TRUE(dialog.Checked(D::fcStressTotal));
  EXPECT_TRUE(dialog.SetUnavailable(D::fcStressTotal, "no water"));
  EXPECT_TRUE(dialog.SetUnavailable(D::fcForceWater, "no water"));
  EXPECT_FALSE(dialog.SetUnavailable(D::fcStressWater, "no water"));
  EXPECT_FALSE(dialog.Available(D::fcStressTotal));
  EXPECT_EQ(dialog.Reason(D::fcStressTotal), "no water");
  EXPECT_TRUE(dialog.Available(D::fcStressShear));
  EXPECT_TRUE(dialog.Reason(D::fcStressShear).empty());
  EXPECT_EQ(dialog.GeometryFlags(), (TGeometryFlagSet{52, 50}));
  dialog.Click(D::fcStressWater, true);
  dialog.Click(D::fcForceWater, true);
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(dialog.Checked(D::fcStressNormal));
  dialog.SetGeometryFlags({52, 58, 56});
  EXPECT_EQ(dialog.GeometryFlags(), (TGeometryFlagSet{52, 50}));

  test::ScopedRegistry registry;
  test::ScopedReportCatalogue catalogue;
  TDisplayManProjectData data;
  data.ProjectType = TProjectType::ptQuelto2DX;
  data.CallType = TCallType::cltCalculationResults;
  data.MeshDiagonal = 10;
  data.PresentationLengthUnitCoefficient = 1;
  auto forces = TDisplayManager::Create<TDisplayManagerForces>(&catalogue->StructureForce(), nullptr, data);
  TFlagManager& flags = forces->FlagManager();
  flags.SetGeometryFlags({3, 52, 58, 56});
  EXPECT_TRUE(DropUnavailableForceFlags(flags, dialog));
  EXPECT_EQ(flags.GeometryFlags(), (TGeometryFlagSet{3, 52, 50}));
  EXPECT_FALSE(DropUnavailableForceFlags(flags, dialog));

  dialog.SetUnavailable(D::fcStressTotal, "");
  EXPECT_TRUE(dialog.Available(D::fcStressTotal));
  dialog.Click(D::fcStressTotal, true);
  EXPECT_TRUE(dialog.Checked(D::fcStressTotal));
  EXPECT_EQ(changes, 1);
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
