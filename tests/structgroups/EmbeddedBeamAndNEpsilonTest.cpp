// The soil-structure interaction of embedded beams and the N-epsilon diagrams
// of geogrids, in 2D and 3D models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "objects/QvxAdvancedTables.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/structgroups/StructuralRulesFixture.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace embedded_beam_neps_test {

using T = TMaterialXTools;

// Serves two kinds of material that share one pattern: a stiffness is shown that is calculated
// from other inputs. Embedded beams derive their factors from spacing and section, and geogrids
// derive theirs from a diagram.
struct EmbeddedBeamAndNEpsilonTest : test::StructuralRulesTest {
  static const TQvxMaterialXClass& Pile() { return TQvxEmbeddedBeamMaterialX::StaticClassType(); }
  static const TQvxMaterialXClass& Geogrid() { return TQvxGeogridMaterialX::StaticClassType(); }

  // Goes through the user-level property, so dependent values and visibility react as they do to a
  // user's choice.
  template <QvxEnum E>
  static void Choose(TQvxMaterialX* AMaterial, const char* AName, E AValue) {
    T::SetUserPropertyValueFrom(AMaterial, AName, TValue::FromInteger(static_cast<std::int64_t>(AValue)));
  }
  // Reads the stored flag that decides whether the three stiffness factors are calculated or taken
  // from their own stores.
  static bool Defaults(TQvxMaterialX* AMaterial) { return T::GetInternalBooleanValueFrom(AMaterial, "DefaultValues"); }
  // Gives the stored table as one flat list, row after row, so {0, 0, 1, 1000} stands for the rows
  // (0, 0) and (1, 1000). A missing table gives an empty list, which differs from any expected
  // table.
  static std::vector<double> Rows(TQvxMaterialX* AMaterial, const char* AName) {
    auto* table = dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(AMaterial, AName));
    return table ? TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(table) : std::vector<double>{};
  }
  // Returns null when the property is missing or is no table of doubles. The tests dereference the
  // result at once, so they use it only on geogrids that have the diagrams.
  static TIPAdvancedTableDoubles* StoredTable(TQvxMaterialX* AMaterial, const char* AName) {
    return dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(AMaterial, AName));
  }
  static std::string CollectionOf(TQvxMaterialX* AMaterial, const char* AName) {
    auto* collection = dynamic_cast<TMXPropertyCollection*>(T::GetUserPropertyFrom(AMaterial, AName)->Owner());
    return collection ? collection->CollectionClassType().GetPropertyCollectionName() : std::string();
  }
  // The checks below imply a diameter of 0.5 and a spacing of 2 for this pile: the ratio is 4 for
  // the circle and 8 for a width of 0.25.
  QvxPtr<TQvxMaterialX> CirclePile(TMXStructural_MaterialType AType = mxsmtElastic) {
    return test::MakeCirclePileX(AType, &Manager);
  }
};

// The resistance properties depend on the material type: elastic and elastoplastic piles have
// them, and a pile without a type does not.
TEST_P(EmbeddedBeamAndNEpsilonTest, ANewEmbeddedBeamStartsWithDefaultFactorsAndTwoRowTables) {
  for (auto type : {mxsmtElastic, mxsmtElastoplastic}) {
    QvxPtr<TQvxMaterialX> pile = Make(Pile(), type);
    EXPECT_TRUE(Defaults(pile.get()));
    EXPECT_EQ(Stored(pile.get(), "TMax"), 1e15);
    for (const char* table : {"MultiLinearAxialSkinResistance", "MultiLinearLateralResistance"})
      EXPECT_EQ(Rows(pile.get(), table), (std::vector<double>{0.0, 0.0, 1.0, 1000.0})) << table;
    EXPECT_EQ(CollectionOf(pile.get(), "FMax"), "BaseResistance");
    EXPECT_EQ(CollectionOf(pile.get(), "TMax"), "AxialSkinResistance");
    EXPECT_EQ(CollectionOf(pile.get(), "BaseStiffnessFactor"), "InterfaceStiffnessFactor");
  }
  // The M-kappa pile holds them too (in 2D models, where it exists).
  if (!Is3D()) {
    // The temporary pile lives until the end of the full expression. The property pointer may be
    // compared with null here but must not be kept.
    EXPECT_NE(T::GetUserPropertyFrom(Make(Pile(), mxsmtElastoplasticMK).get(), "TMax"), nullptr);
  }
  EXPECT_EQ(T::GetUserPropertyFrom(Make(Pile(), mxsmtNoMaterialType).get(), "TMax"), nullptr);
}

// The axial and lateral factors are 2.5 * (spacing / size)^-0.75 and the base factor is ten times
// that. For a ratio of 4 this gives 2.5 / 2.828 = 0.884 and 8.84.
TEST_P(EmbeddedBeamAndNEpsilonTest, DefaultFactorsFollowTheSpacingOverTheSectionSize) {
  QvxPtr<TQvxMaterialX> pile = CirclePile();
  const double axial = 2.5 * std::pow(4.0, -0.75);
  EXPECT_NEAR(Shown(pile.get(), "AxialStiffnessFactor"), axial, 1e-15);
  EXPECT_NEAR(Shown(pile.get(), "AxialStiffnessFactor"), 0.884, 5e-4);
  EXPECT_NEAR(Shown(pile.get(), "LateralStiffnessFactor"), axial, 1e-15);
  EXPECT_NEAR(Shown(pile.get(), "BaseStiffnessFactor"), 10.0 * axial, 1e-14);
  EXPECT_NEAR(Shown(pile.get(), "BaseStiffnessFactor"), 8.84, 5e-3);
  for (const char* name : {"AxialStiffnessFactor", "LateralStiffnessFactor", "BaseStiffnessFactor"}) {
    // Calculated factors are locked in both models, while their visibility depends on the
    // dimension only.
    EXPECT_FALSE(Editable(pile.get(), name)) << name;
    EXPECT_EQ(Visible(pile.get(), name), !Is3D()) << name;
  }
  // A square uses its width; a user-defined section sqrt(12 I / A).
  Choose(pile.get(), "PredefinedCrossSectionType", mxspcstMassiveSquareBeam);
  Type(pile.get(), "Width", 0.25);
  EXPECT_NEAR(Shown(pile.get(), "AxialStiffnessFactor"), 2.5 * std::pow(8.0, -0.75), 1e-15);
  Choose(pile.get(), "CrossSectionType", mxscstUserDefined);
  Type(pile.get(), "A", 0.12);
  Type(pile.get(), Is3D() ? "I2" : "I", 0.0016);
  // The equivalent size is sqrt(12 * 0.0016 / 0.12) = 0.4, so the ratio is 2 / 0.4 = 5 and the
  // base factor 25 * 5^-0.75, about 7.48.
  EXPECT_NEAR(Shown(pile.get(), "BaseStiffnessFactor"), 25.0 * std::pow(2.0 / std::sqrt(12.0 * 0.0016 / 0.12), -0.75),
              1e-13);
  // No area or no spacing: no stiffness, no division by zero.
  Type(pile.get(), "A", 0.0);
  EXPECT_EQ(Shown(pile.get(), "AxialStiffnessFactor"), 0.0);
  // The area is restored first, so the zeros that follow can only come from the spacing. A ratio
  // of 0 raised to a negative power would otherwise be infinite.
  Type(pile.get(), "A", 0.12);
  Type(pile.get(), "LSpacing", 0.0);
  for (const char* name : {"AxialStiffnessFactor", "LateralStiffnessFactor", "BaseStiffnessFactor"})
    EXPECT_EQ(Shown(pile.get(), name), 0.0) << name;
}

// A reference row holds the diameter, the spacing, the factor shared by the axial and lateral
// directions, and the base factor. Both inputs are written for each row, so one pile can serve
// them all.
TEST_P(EmbeddedBeamAndNEpsilonTest, DefaultFactorsMatchTheReference) {
  const auto rows = test::ReferenceRows("stiffness_factor");
  ASSERT_FALSE(rows.empty());
  QvxPtr<TQvxMaterialX> pile = CirclePile();
  for (const std::vector<double>& row : rows) {
    SCOPED_TRACE(std::to_string(row[0]) + " at " + std::to_string(row[1]));
    Type(pile.get(), "Diameter", row[0]);
    Type(pile.get(), "LSpacing", row[1]);
    EXPECT_NEAR(Shown(pile.get(), "AxialStiffnessFactor"), row[2], 1e-14);
    EXPECT_NEAR(Shown(pile.get(), "LateralStiffnessFactor"), row[2], 1e-14);
    EXPECT_NEAR(Shown(pile.get(), "BaseStiffnessFactor"), row[3], 1e-13);
  }
}

// The calculated values are read before the write, because the write ends the default mode. The
// other two factors must then be stored as they were last shown, or they would jump to whatever
// their direct stores held.
TEST_P(EmbeddedBeamAndNEpsilonTest, WritingOneFactorFreezesTheOtherTwo) {
  QvxPtr<TQvxMaterialX> pile = CirclePile();
  const double axial = Shown(pile.get(), "AxialStiffnessFactor");
  const double lateral = Shown(pile.get(), "LateralStiffnessFactor");
  Type(pile.get(), "BaseStiffnessFactor", 10.0);
  EXPECT_FALSE(Defaults(pile.get()));
  EXPECT_EQ(Stored(pile.get(), "AxialStiffnessFactorDirect"), axial);
  EXPECT_EQ(Stored(pile.get(), "LateralStiffnessFactorDirect"), lateral);
  EXPECT_EQ(Stored(pile.get(), "BaseStiffnessFactorDirect"), 10.0);
  EXPECT_EQ(Shown(pile.get(), "AxialStiffnessFactor"), axial);
  EXPECT_EQ(Shown(pile.get(), "BaseStiffnessFactor"), 10.0);
  EXPECT_TRUE(Editable(pile.get(), "AxialStiffnessFactor"));
  // Direct now: the spacing no longer moves them.
  Type(pile.get(), "LSpacing", 8.0);
  // With a spacing of 8 the ratio would be 16 and a calculated factor 2.5 / 8 = 0.3125. The old
  // 0.884 shows that the stored value is in use.
  EXPECT_EQ(Shown(pile.get(), "LateralStiffnessFactor"), lateral);
  // The default mode has already ended, so this write touches its own store only and the base
  // factor keeps the typed 10.
  Type(pile.get(), "AxialStiffnessFactor", 3.0);
  EXPECT_EQ(Stored(pile.get(), "AxialStiffnessFactorDirect"), 3.0);
  EXPECT_EQ(Stored(pile.get(), "BaseStiffnessFactorDirect"), 10.0);
}

TEST_P(EmbeddedBeamAndNEpsilonTest, ARectangleHasNoDefaultFactorAndIsNotOffered) {
  QvxPtr<TQvxMaterialX> pile = CirclePile();
  auto* stored = dynamic_cast<TIPEnumeration*>(T::GetInternalPropertyFrom(pile.get(), "PredefinedCrossSectionType"));
  ASSERT_NE(stored, nullptr);
  // The rectangle is disabled for embedded beams, so it is stored without notification to bring
  // the formula to a shape it does not support.
  stored->SetValueWithoutNotification(static_cast<std::int32_t>(mxspcstSolidRectangularBeam));
  EXPECT_EQ(test::MessageOf([&] { (void)Shown(pile.get(), "AxialStiffnessFactor"); }),
            "Unexpected predefined beam type: mxspcstSolidRectangularBeam");
  auto* shown = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(pile.get(), "PredefinedCrossSectionType"));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsDisabledIntValue(static_cast<std::int32_t>(mxspcstSolidRectangularBeam)));
  // A section type outside the enumeration (a damaged store) is named by its number.
  auto* section = dynamic_cast<TIPEnumeration*>(T::GetInternalPropertyFrom(pile.get(), "CrossSectionType"));
  ASSERT_NE(section, nullptr);
  section->SetIntValueUnchecked(7);
  // The rectangle from above is still stored, yet the message names the section type. The section
  // type is therefore examined before the shape.
  EXPECT_EQ(test::MessageOf([&] { (void)Shown(pile.get(), "BaseStiffnessFactor"); }), "Unexpected beam type: 7");
}

// The axial choice swaps inputs in both models, while the lateral resistance and its inputs appear
// in 2D models only. FMax does not depend on the axial choice and stays visible throughout.
TEST_P(EmbeddedBeamAndNEpsilonTest, TheChosenDistributionShowsItsInputsAndLateralOnesStayIn2D) {
  QvxPtr<TQvxMaterialX> pile = Make(Pile(), mxsmtElastic);
  // An axial distribution with the inputs it should show: the start and end values, the table, or
  // the single maximum.
  struct TCase {
    TMXStructural_AxialDistributionType Type;
    bool Linear, Table, Max;
  };
  for (const TCase& c : {TCase{mxasdtLinear, true, false, false}, TCase{mxasdtMultiLinear, false, true, false},
                         TCase{mxasdtLayerDependent, false, false, true}}) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    Choose(pile.get(), "AxialSkinResistance", c.Type);
    EXPECT_EQ(Visible(pile.get(), "TSkinStartMax"), c.Linear);
    EXPECT_EQ(Visible(pile.get(), "TSkinEndMax"), c.Linear);
    EXPECT_EQ(Visible(pile.get(), "MultiLinearAxialSkinResistance"), c.Table);
    EXPECT_EQ(Visible(pile.get(), "TMax"), c.Max);
    EXPECT_TRUE(Visible(pile.get(), "FMax"));
  }
  EXPECT_EQ(Visible(pile.get(), "LateralResistance"), !Is3D());
  EXPECT_EQ(Visible(pile.get(), "DefaultValues"), !Is3D());
  Choose(pile.get(), "LateralResistance", mxslrtLinear);
  EXPECT_EQ(Visible(pile.get(), "TLatStartMax"), !Is3D());
  EXPECT_FALSE(Visible(pile.get(), "MultiLinearLateralResistance"));
  Choose(pile.get(), "LateralResistance", mxslrtMultiLinear);
  EXPECT_FALSE(Visible(pile.get(), "TLatEndMax"));
  EXPECT_EQ(Visible(pile.get(), "MultiLinearLateralResistance"), !Is3D());
  // An unlimited resistance has no input, so all three lateral properties are hidden, in 2D models
  // too.
  Choose(pile.get(), "LateralResistance", mxslrtUnlimited);
  for (const char* name : {"TLatStartMax", "TLatEndMax", "MultiLinearLateralResistance"})
    EXPECT_FALSE(Visible(pile.get(), name)) << name;
}

// The stiffness is the slope of the diagram, here 1000 / 1. It can be seen but not edited, since
// the diagram is the input.
TEST_P(EmbeddedBeamAndNEpsilonTest, TheDefaultNEpsilonDiagramsGiveAnAxialStiffnessOf1000) {
  QvxPtr<TQvxMaterialX> geogrid = Make(Geogrid(), mxsmtElastoplasticNEps);
  for (const char* name : {"N1eps1", "N2eps2"})
    EXPECT_EQ(Rows(geogrid.get(), name), (std::vector<double>{0.0, 0.0, 1.0, 1000.0})) << name;
  EXPECT_EQ(Shown(geogrid.get(), "EA1"), 1000.0);
  EXPECT_EQ(Shown(geogrid.get(), "EA2"), 1000.0);
  for (const char* name : {"EA1", "EA2"}) {
    EXPECT_FALSE(Editable(geogrid.get(), name)) << name;
    EXPECT_EQ(CollectionOf(geogrid.get(), name), "Stiffness") << name;
  }
  EXPECT_EQ(CollectionOf(geogrid.get(), "N2eps2"), "Strength");
  // No setter: a written stiffness changes nothing.
  (void)test::MessageOf([&] { Type(geogrid.get(), "EA1", 5.0); });
  // The test accepts either outcome of the write, an exception or no reaction. What counts is that
  // the slope is still the one shown.
  EXPECT_EQ(Shown(geogrid.get(), "EA1"), 1000.0);
}

TEST_P(EmbeddedBeamAndNEpsilonTest, SlopesMatchTheReferenceInBothDirections) {
  const auto rows = test::ReferenceRows("n_eps_slope");
  ASSERT_FALSE(rows.empty());
  QvxPtr<TQvxMaterialX> geogrid = Make(Geogrid(), mxsmtElastoplasticNEps);
  // While isotropic, the second direction would copy the first, and the second diagram would not
  // be tested at all.
  Isotropic(geogrid.get(), false);
  for (const std::vector<double>& row : rows) {
    // A row holds the first two points of the diagram and the expected slope. The third point,
    // with a force of 1e6 at strain 1, goes into the first diagram only; both directions must give
    // the same slope, so later points must not count.
    StoredTable(geogrid.get(), "N1eps1")->SetValues({row[0], row[1], row[2], row[3], 1.0, 1e6});
    StoredTable(geogrid.get(), "N2eps2")->SetValues({row[0], row[1], row[2], row[3]});
    EXPECT_NEAR(Shown(geogrid.get(), "EA1"), row[4], 1e-9);
    EXPECT_NEAR(Shown(geogrid.get(), "EA2"), row[4], 1e-9);
  }
}

TEST_P(EmbeddedBeamAndNEpsilonTest, TheFirstSegmentGivesTheStiffnessAndTheSecondDiagramFollowsWhileIsotropic) {
  QvxPtr<TQvxMaterialX> geogrid = test::MakeNEpsGeogridX(&Manager);
  // The second diagram gets a slope of 5 / 0.01 = 500, clearly different from the 2000 of the
  // first. EA2 then tells which diagram it was taken from.
  StoredTable(geogrid.get(), "N2eps2")->SetValues({0.0, 0.0, 0.01, 5.0});
  EXPECT_NEAR(Shown(geogrid.get(), "EA1"), 2000.0, 1e-9);
  EXPECT_NEAR(Shown(geogrid.get(), "EA2"), 2000.0, 1e-9);
  auto* shown = dynamic_cast<TIPAdvancedTable*>(T::GetUserPropertyFrom(geogrid.get(), "N2eps2"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->RowCount(), 3);  // the first diagram's rows
  EXPECT_FALSE(Editable(geogrid.get(), "N2eps2"));

  Isotropic(geogrid.get(), false);
  // The same table object is asked again without being fetched anew, and its row count has changed
  // from 3 to 2. What it shows follows the isotropic setting.
  EXPECT_EQ(shown->RowCount(), 2);
  EXPECT_NEAR(Shown(geogrid.get(), "EA2"), 500.0, 1e-9);
  EXPECT_TRUE(Editable(geogrid.get(), "N2eps2"));
  EXPECT_FALSE(Editable(geogrid.get(), "EA2"));
  // The second diagram's own rows were kept while the first one was shown in their place, so
  // ending isotropy brings them back unchanged.
  EXPECT_EQ(Rows(geogrid.get(), "N2eps2"), (std::vector<double>{0.0, 0.0, 0.01, 5.0}));
  // A first segment of no length has no slope.
  StoredTable(geogrid.get(), "N2eps2")->SetValues({0.01, 0.0, 0.01, 5.0});
  // Both points lie at strain 0.01, so the slope would be 5 / 0. The stiffness is expected to be
  // exactly 0.
  EXPECT_EQ(Shown(geogrid.get(), "EA2"), 0.0);
}

// Both dimensions are needed, because several checks above expect opposite visibility in 2D and
// 3D.
INSTANTIATE_TEST_SUITE_P(Dimensions, EmbeddedBeamAndNEpsilonTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace embedded_beam_neps_test
}  // namespace qvx
