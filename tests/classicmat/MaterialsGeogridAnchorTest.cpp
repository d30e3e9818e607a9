/*
 * Checks how geogrid, anchor, ground anchor and spring materials derive dependent values, show or
 * hide parameters and report findings. The two load helpers fill a fresh material from a
 * positional array of doubles; the tests then change single parameters and read back what the
 * material recomputed. Geogrid shear stiffness depends on whether the world is 2D or 3D, so a
 * scoped guard sets the world before such a material is created. A recorder passed to Validate
 * collects findings by parameter kind, which lets a test tie a failed result to its exact text.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsStructural.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/StructuralMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace materials_geogrid_anchor_test {

// ---------------------------------------------------------------------------
// Geogrids

// The legacy record: EA1, EA2, GA, (unused), Np1, Np2.
QvxPtr<TMatGeoGrid> loadGeogrid(double AEA1, double AEA2, double AGA, double ANp1, double ANp2) {
  QvxPtr<TMatGeoGrid> grid = TMatGeoGrid::Create(nullptr);
  // The loader reads by position, so the unused fourth slot needs its 0.0; without it both
  // strengths would move one place forward.
  const std::array<double, 6> record{AEA1, AEA2, AGA, 0.0, ANp1, ANp2};
  grid->LoadFromArrayOfDoubles(record, nullptr);
  grid->SetIdentification("Grid");
  return grid;
}

// The limit is half the smaller axial stiffness: min(1000, 800) / 2 = 400. In 3D the loaded 450 is
// kept and reported by Validate, while in 2D the same record gives 400 at once because GA is
// computed there.
TEST(Geogrid, ShearStiffnessIsCheckedIn3DAndDerivedIn2D) {
  {
    // The inner block ends this guard before the 2D guard below is created, so the two world
    // settings do not overlap.
    ScopedWorldDimensions world(true);
    QvxPtr<TMatGeoGrid> grid = loadGeogrid(1000.0, 800.0, 450.0, 1e10, 1e10);
    EXPECT_FALSE(grid->IsIsotropic());
    EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 450.0);
    TValidationRecorder recorder;
    EXPECT_FALSE(grid->Validate(recorder.Func()));
    const auto* finding = recorder.On(ppGAShearStiffness);
    ASSERT_NE(finding, nullptr);
    EXPECT_EQ(finding->Text,
              "Shear stiffness is too high (> " + FormatMaterialValue(400.0) + ")!\r\nEnter proper GA value.");
    // A value exactly at the limit passes, as the finding is for values above it.
    grid->SetParameterValue(ppGAShearStiffness, 400.0);
    EXPECT_TRUE(grid->Validate(nullptr));
  }
  ScopedWorldDimensions world(false);
  QvxPtr<TMatGeoGrid> grid = loadGeogrid(1000.0, 800.0, 450.0, 1e10, 1e10);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 400.0);
  EXPECT_FALSE(ParameterVisible(*grid, ppGAShearStiffness));
  // The smaller stiffness is now 600, so GA becomes 600 / 2 = 300 without being written, and
  // validation has nothing to report.
  grid->SetParameterValue(ppEA2, 600.0);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 300.0) << "recomputed at every update";
  EXPECT_TRUE(grid->Validate(nullptr));
}

// A file without a second direction gets the first one's values and a default GA.
TEST(Geogrid, ALoadedGeogridWithoutSecondDirectionIsIsotropic) {
  // GA has to be read in a 3D world here, since in 2D it would be derived anyway and the default
  // filled in for a zero would not show.
  ScopedWorldDimensions world(true);
  QvxPtr<TMatGeoGrid> grid = loadGeogrid(1000.0, 0.0, 0.0, 1e10, 0.0);
  EXPECT_TRUE(grid->IsIsotropic());
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA2), 1000.0);
  // The default equals the 3D limit for equal stiffnesses, 1000 / 2 = 500. EA2 is locked below
  // because it mirrors EA1 while the grid is isotropic.
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 500.0);
  EXPECT_FALSE(grid->GetParameter(ppEA2)->Editable_IgnoreVisibility());
}

// The type follows from the strengths at loading: both 1e10 and 0 count as no strength and give an
// elastic grid. Entering a finite strength later turns the grid elastoplastic by itself.
TEST(Geogrid, StrengthsChooseBetweenElasticAndElastoplastic) {
  for (double unset : {1e10, 0.0}) {
    QvxPtr<TMatGeoGrid> grid = loadGeogrid(1000.0, 1000.0, 500.0, unset, unset);
    EXPECT_EQ(grid->ElasticityType(), esElastic) << unset;
    EXPECT_FALSE(ParameterVisible(*grid, ppNp1));
  }
  QvxPtr<TMatGeoGrid> grid = loadGeogrid(1000.0, 1000.0, 500.0, 1e10, 1e10);
  // One write has three effects: the type changes, both strengths become visible, and Np2 copies
  // 500 because the equal stiffnesses made the grid isotropic.
  grid->SetParameterValue(ppNp1, 500.0);
  EXPECT_EQ(grid->ElasticityType(), esElastoPlastic);
  EXPECT_TRUE(ParameterVisible(*grid, ppNp1));
  EXPECT_TRUE(ParameterVisible(*grid, ppNp2));
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppNp2), 500.0) << "isotropic";
  // A switch to elastic by anything but a strength resets both strengths.
  grid->SetElasticityType(esElastic);
  // The 500 entered above is lost in the switch, so going back to elastoplastic starts from
  // unlimited strengths and not from the earlier input.
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppNp1), kUnlimitedAxialForce);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppNp2), kUnlimitedAxialForce);
}

// With N-epsilon diagrams the stiffness is an output: EA is read from the table, and a change to
// the table reaches the grid without an explicit update call.
TEST(Geogrid, NEpsilonDiagramsGiveTheStiffness) {
  TQvxObjectManager manager;
  QvxPtr<TMatGeoGrid> grid = TMatGeoGrid::Create(&manager);
  grid->SetElasticityType(esElastoPlasticNEps);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA1), 1000.0);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 0.0);
  auto* first = grid->Property<TIPNEpsilonTable>("N1Eps1Table");
  auto* second = grid->Property<TIPNEpsilonTable>("N2Eps2Table");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->IsPublished());
  // The flat list holds pairs of strain and force, here (0, 0) and (0.5, 2000). The stiffness is
  // the slope of that segment, 2000 / 0.5 = 4000.
  first->SetValues({0.0, 0.0, 0.5, 2000.0});
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA1), 4000.0);
  EXPECT_DOUBLE_EQ(second->GetN(1), 2000.0) << "an isotropic geogrid copies the first diagram";
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA2), 4000.0);
}

// Short-term stiffness is expected to exceed the long-term one. Equal values already give a
// finding, and a zero long-term stiffness gives one of its own.
TEST(Geogrid, ViscoElasticValuesAreChecked) {
  QvxPtr<TMatGeoGrid> grid = loadGeogrid(1000.0, 1000.0, 500.0, 1e10, 1e10);
  grid->SetElasticityType(esViscoElastic);
  for (TMatPropKind kind : {ppEA1Short, ppEA1Long, ppRetardationTime}) EXPECT_TRUE(ParameterVisible(*grid, kind));
  EXPECT_FALSE(ParameterVisible(*grid, ppEA1));
  // Both are set to 100 to hit the boundary of the check, which reports "<=" and not just "<".
  grid->SetParameterValue(ppEA1Short, 100.0);
  grid->SetParameterValue(ppEA1Long, 100.0);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA2Long), 100.0) << "isotropic";
  grid->SetParameterValue(ppRetardationTime, 10.0);
  TValidationRecorder recorder;
  EXPECT_FALSE(grid->Validate(recorder.Func()));
  const auto* equal = recorder.On(ppEA1Short);
  ASSERT_NE(equal, nullptr);
  EXPECT_EQ(equal->Text, "EA1Short <= EA1Long!\r\nA value > EA1Long is recommended.");

  grid->SetParameterValue(ppEA1Long, 0.0);
  // A second recorder keeps the findings of the first validation out of this one. The result of
  // Validate is not checked here, just the finding on the zero value.
  TValidationRecorder zero;
  grid->Validate(zero.Func());
  const auto* finding = zero.On(ppEA1Long);
  ASSERT_NE(finding, nullptr);
  EXPECT_EQ(finding->Text, "EA1Long is zero!\r\nA value > 0 is recommended.");
}

// Names without a direction number resolve to the first direction, and the lookup ignores case.
// Both names must return the same property object, not merely an equal value.
TEST(Geogrid, SingleDirectionNamesReachTheFirstDirection) {
  QvxPtr<TMatGeoGrid> grid = TMatGeoGrid::Create(nullptr);
  for (const char* name : {"EA", "ea"})
    EXPECT_EQ(grid->GetIntrinsicPropertyByName(name), grid->GetIntrinsicPropertyByEnum(ppEA1)) << name;
  EXPECT_EQ(grid->GetIntrinsicPropertyByName("NP"), grid->GetIntrinsicPropertyByEnum(ppNp1));
  EXPECT_NE(grid->GetIntrinsicPropertyByName("EA2"), nullptr);
}

// ---------------------------------------------------------------------------
// Anchors

// The legacy record: EA per spacing, tension, spacing, compression, residual tension and compression.
template <class TAnchor = TMatAnchor2D>
QvxPtr<TAnchor> loadAnchor(double AEAPerLength, double ASpacing, double ATension = 1e15, double ACompression = 1e15) {
  QvxPtr<TAnchor> anchor = TAnchor::Create(nullptr);
  // The argument order differs from the record order: spacing comes second in the call but third
  // in the record, after tension. Strengths left out stay at 1e15, which the material treats as
  // unlimited.
  const std::array<double, 6> record{AEAPerLength, ATension, ASpacing, ACompression, 1e15, 1e15};
  anchor->LoadFromArrayOfDoubles(record, nullptr);
  anchor->SetIdentification("Anchor");
  return anchor;
}

// The file stores stiffness per length, and EA is that value times the spacing: 2000 * 2.5 = 5000.
// Editing EA runs the other way: 10000 / 2.5 = 4000.
TEST(Anchor, EAFollowsFromTheStoredStiffnessPerSpacing) {
  QvxPtr<TMatAnchor2D> anchor = loadAnchor(2000.0, 2.5);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEA), 5000.0);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEAPerLength), 2000.0);
  anchor->SetParameterValue(ppEA, 10000.0);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEAPerLength), 4000.0);
  EXPECT_TRUE(anchor->Validate(nullptr));
}

// With zero spacing EA / spacing is undefined, so the per-length value stays at its last good 2000
// although EA is now 9000. Validation then reports the spacing.
TEST(Anchor, ZeroSpacingKeepsThePerLengthValues) {
  QvxPtr<TMatAnchor2D> anchor = loadAnchor(2000.0, 2.5);
  anchor->SetParameterValue(ppLSpacing, 0.0);
  anchor->SetParameterValue(ppEA, 9000.0);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEAPerLength), 2000.0);
  TValidationRecorder recorder;
  EXPECT_FALSE(anchor->Validate(recorder.Func()));
  ASSERT_NE(recorder.On(ppLSpacing), nullptr);
  EXPECT_EQ(recorder.On(ppLSpacing)->Text, "Spacing is zero!\r\nEnter proper spacing.");

  // The 3D anchor replaces the loaded zero spacing by a fixed 1, so EA and EA per length are the
  // same number and the spacing check passes.
  QvxPtr<TMatAnchor3D> anchor3D = loadAnchor<TMatAnchor3D>(2000.0, 0.0);
  EXPECT_DOUBLE_EQ(anchor3D->GetParameterValue(ppLSpacing), 1.0);
  EXPECT_FALSE(ParameterEditable(*anchor3D, ppLSpacing));
  EXPECT_TRUE(anchor3D->Validate(nullptr));
}

// Each richer type shows more strengths: elastic none, elastoplastic the two limits, and the
// residual type the residual values as well.
TEST(Anchor, MaterialTypesShowTheirStrengths) {
  QvxPtr<TMatAnchor2D> anchor = loadAnchor(2000.0, 1.0);
  for (TMatPropKind kind : {ppMaxTens, ppMaxComp, ppAnchrResidualTens}) EXPECT_FALSE(ParameterVisible(*anchor, kind));
  anchor->SetElasticityType(esElastoPlastic);
  EXPECT_TRUE(ParameterVisible(*anchor, ppMaxTens));
  EXPECT_TRUE(ParameterVisible(*anchor, ppMaxComp));
  EXPECT_FALSE(ParameterVisible(*anchor, ppAnchrResidualComp));
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppMaxTens), 1e15);
  anchor->SetElasticityType(esElstPlstcWithResidualStrength);
  EXPECT_TRUE(ParameterVisible(*anchor, ppAnchrResidualTens));
  EXPECT_TRUE(ParameterVisible(*anchor, ppAnchrResidualComp));

  // Validation caps a residual strength at its strength, without a finding.
  anchor->SetParameterValue(ppMaxTens, 200.0);
  // The residual 300 exceeds the strength 200 and is accepted on entry. Validate itself lowers it
  // to 200, so it changes the material and the value must be read afterwards.
  anchor->SetParameterValue(ppAnchrResidualTens, 300.0);
  TValidationRecorder recorder;
  EXPECT_TRUE(anchor->Validate(recorder.Func()));
  EXPECT_TRUE(recorder.Findings.empty());
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppAnchrResidualTens), 200.0);
  // The spacing is 1.0, so the strength per length equals the strength itself: 200 / 1 = 200.
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppMaxTensPerLength), 200.0);

  // Back to elastic: unlimited strengths again.
  anchor->SetElasticityType(esElastic);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppMaxTens), 1e15);
}

TEST(Anchor, AZeroCompressionStrengthIsReportedWhateverTheType) {
  for (TElasticitySetting type : {esElastic, esElastoPlastic}) {
    QvxPtr<TMatAnchor2D> anchor = loadAnchor(2000.0, 1.0);
    anchor->SetElasticityType(type);
    EXPECT_TRUE(anchor->Validate(nullptr)) << "1e15 passes";
    // The zero goes straight into the value object instead of through SetParameterValue, so the
    // test can plant it under the elastic type too, where the strength is hidden.
    anchor->GetParameter(ppMaxComp)->Value()->SetValueInStandardUnits(0.0);
    TValidationRecorder recorder;
    EXPECT_FALSE(anchor->Validate(recorder.Func()));
    EXPECT_NE(recorder.On(ppMaxComp), nullptr);
  }
}

// ---------------------------------------------------------------------------
// Ground anchors and springs

TEST(GroundAnchor, TheDiameterDrivesTheSection) {
  QvxPtr<TMatGroundAnchor> anchor = TMatGroundAnchor::Create(nullptr);
  anchor->SetParameterValue(ppD, 0.1);
  // For d = 0.1 the area is pi * 0.01 / 4 = 0.007854 and the moment of inertia pi * 0.0001 / 64 =
  // 4.9087e-6. A circle has the same value about both axes.
  EXPECT_NEAR(anchor->GetParameterValue(ppA), 0.0078540, 1e-7);
  EXPECT_NEAR(anchor->GetParameterValue(ppIyy), 4.9087e-6, 1e-10);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppIzz), anchor->GetParameterValue(ppIyy));
  // A stored area gives the diameter back.
  QvxPtr<TMatGroundAnchor> loaded = TMatGroundAnchor::Create(nullptr);
  // The loaded area is that of a 0.1 circle, and d = sqrt(4 * A / pi) returns 0.1.
  LoadMaterialValues(*loaded, {{ppA, std::acos(-1.0) * 0.01 / 4.0}, {ppEAAnchor, 1e5}});
  EXPECT_NEAR(loaded->GetParameterValue(ppD), 0.1, 1e-12);
  // Elastic: no strength shown, an unlimited one held.
  EXPECT_FALSE(ParameterVisible(*loaded, ppFmaxAnchor));
  EXPECT_DOUBLE_EQ(loaded->GetParameterValue(ppFmaxAnchor), 1e15);
  loaded->SetIdentification("Bar");
  EXPECT_TRUE(loaded->Validate(nullptr));
  loaded->SetParameterValue(ppEAAnchor, 0.0);
  TValidationRecorder recorder;
  EXPECT_FALSE(loaded->Validate(recorder.Func()));
  ASSERT_NE(recorder.On(ppEAAnchor), nullptr);
}

// Turning linearity off swaps the visible input from EA/L to the list, but validation does not
// follow visibility and still reports a zero EA/L.
TEST(Spring, ANonLinearSpringShowsItsListButIsStillCheckedForEAL) {
  QvxPtr<TMatSpring> spring = TMatSpring::Create(nullptr);
  spring->SetIdentification("Spring");
  EXPECT_TRUE(spring->IsLinear());
  EXPECT_TRUE(ParameterVisible(*spring, ppEAL));
  auto* list = dynamic_cast<TIPXYList*>(spring->GetIntrinsicPropertyByEnum(ppXYListNu));
  ASSERT_NE(list, nullptr);
  // The list exists with three default rows even while the spring is linear; it is merely
  // unpublished until IsLinear is false.
  EXPECT_FALSE(list->IsPublished());
  EXPECT_EQ(list->RowCount(), 3);
  EXPECT_DOUBLE_EQ(list->GetY(2), 90.9);
  spring->Property<TIPBoolean>("IsLinear")->SetValue(false);
  EXPECT_FALSE(ParameterVisible(*spring, ppEAL));
  EXPECT_TRUE(list->IsPublished());
  TValidationRecorder recorder;
  EXPECT_FALSE(spring->Validate(recorder.Func()));
  ASSERT_NE(recorder.On(ppEAL), nullptr);
  EXPECT_EQ(recorder.On(ppEAL)->Text, "EA/L is zero!\r\nEnter proper EA/L value.");
}

}  // namespace materials_geogrid_anchor_test
