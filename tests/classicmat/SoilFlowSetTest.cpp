/*
 * Drives a whole soil set through its flow properties and checks what follows each write: the data
 * set, model and soil type choices, the numeric codes kept with them, the hydraulic parameters,
 * the three grain fractions and the permeabilities. A typical test builds a set, changes one
 * choice or value, and reads the dependent properties back through the small helpers at the top.
 * Some tests load stored codes instead, or call UpdateParameters(ppInitialize), to see the same
 * choices derived in the opposite direction. The material client is shared by the tests, so those
 * that depend on its dimension or flow switch set it through a scoped object that puts it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "materials/classic/FlowSoilTypes.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/SoilFlow.h"
#include "materials/classic/SoilStrategies.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "runtime/Exceptions.h"
#include "tests/support/ClassicMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace soil_flow_set_test {

// Gives -1 when the property is absent or is no enumeration, because dynamic_cast of a null
// pointer yields null. A comparison with a real choice then fails as an ordinary expectation
// instead of crashing.
int choice(TMatSoil& ASoil, TMatPropKind AKind) {
  auto* property = dynamic_cast<TIPEnumeration*>(ASoil.GetIntrinsicPropertyByEnum(AKind));
  return property ? property->GetIntValue() : -1;
}

// A kind can exist as a numeric parameter, as another intrinsic property, or not at all. The
// parameter is asked first and its visibility decides; otherwise the property's published state
// does. An absent kind counts as not published, so an EXPECT_FALSE on this result also passes for
// a kind the set does not have.
bool published(TMatSoil& ASoil, TMatPropKind AKind) {
  if (TMatParameter* parameter = ASoil.GetParameter(AKind)) return parameter->GetVisible();
  TQvxIntrinsicProperty* property = ASoil.GetIntrinsicPropertyByEnum(AKind);
  return property && property->IsPublished();
}

// Reads in standard units, so results can be compared with the data tables whatever unit the
// parameter is presented in. The parameter must exist, since its pointer is used without a check.
double si(TMatSoil& ASoil, TMatPropKind AKind) { return ASoil.GetParameter(AKind)->Value()->GetValueInStandardUnits(); }

// Puts the material client's dimension and flow switch back after a test.
class ScopedClientMode {
public:
  // The initialisers read the old settings before the body overwrites them; moving them into the
  // body after the setters would save the new values instead.
  ScopedClientMode(bool AIs3D, bool AAllowFlow)
      : FWas3D(MaterialClient()->Is3D()), FAllowedFlow(MaterialClient()->AllowFlow()) {
    MaterialClient()->SetIs3D(AIs3D);
    MaterialClient()->SetAllowFlow(AAllowFlow);
  }
  // Runs on every way out of the test's scope, including the early return of a failed ASSERT, so
  // later tests find the client as it was.
  ~ScopedClientMode() {
    MaterialClient()->SetIs3D(FWas3D);
    MaterialClient()->SetAllowFlow(FAllowedFlow);
  }

private:
  bool FWas3D;
  bool FAllowedFlow;
};

// The set starts with the Fine soil and the approximate model, so both choices have to move for
// the expectations to hold.
TEST(SoilFlowSet, ChoosingHypresResetsToTheSubsoilCoarseRow) {
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstFine));
  ChooseSoilFlowValue(*soil, ppModelFlow, static_cast<int>(fmApproxVanGenuchten));
  ChooseSoilFlowValue(*soil, ppDataSetFlow, static_cast<int>(fdsHypres));
  EXPECT_EQ(choice(*soil, ppModelFlow), static_cast<int>(fmVanGenuchten));
  EXPECT_EQ(choice(*soil, ppLowerUpper), static_cast<int>(ipulLower));
  EXPECT_EQ(choice(*soil, ppSoilTypeFlow), static_cast<int>(fstCoarse));
  // The Coarse row's representative clay, silt and sand, which add up to 100.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioSmall), 10.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioMedium), 13.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioLarge), 77.0);
  EXPECT_NEAR(si(*soil, ppGa), 4.3, 1e-12);
  EXPECT_NEAR(si(*soil, ppGn), 1.5206, 1e-12);
  // The expected value is a ratio of two water contents, 0.025 / 0.366, about 0.0683. Comparing
  // with 0.025 itself would fail.
  EXPECT_NEAR(si(*soil, ppSres), 0.025 / 0.366, 1e-12);
  // 100 is the first Hypres code, for a lower soil of the first type, Coarse. The hydraulic code
  // of 1 after it belongs to the Van Genuchten model chosen by the reset.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppFlowDataModel), 100.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppHydraulicModel), 1.0);
  EXPECT_TRUE(published(*soil, ppLowerUpper));
  EXPECT_FALSE(published(*soil, ppUsdaSoilType));
}

TEST(SoilFlowSet, CodesFollowTheChoicesAndDecodeAtInitialisation) {
  QvxPtr<TMatSoil> hypres = MakeFlowSoilSet(fdsHypres, static_cast<int>(fstFine), ipulUpper);
  // The code is built from the choices: 150 for an upper Hypres soil plus 3 for Fine.
  EXPECT_DOUBLE_EQ(hypres->GetParameterValue(ppFlowDataModel), 153.0);
  QvxPtr<TMatSoil> staring = MakeFlowSoilSet(fdsStaring, 12, ipulUpper, ipM50Large);  // "Loam (B13)"
  // Staring codes leave room for three M50 classes per soil type: 500 for an upper soil, plus 3 *
  // 12 for the type, plus 2 for the large class, gives 538.
  EXPECT_DOUBLE_EQ(staring->GetParameterValue(ppFlowDataModel), 538.0);
  EXPECT_TRUE(published(*staring, ppStaringUpperSoilType));
  EXPECT_FALSE(published(*staring, ppStaringLowerSoilType));
  // The soil type's enumeration value is also its row in the table, so reordering either one alone
  // would break this.
  EXPECT_NEAR(si(*staring, ppGn), FlowPDBStaringB[12].Gn, 1e-12);

  struct Case {
    double Code;
    TFlowDataSet DataSet;
    int SoilType;
  };
  // 153 decodes to its own choices, while 650 and -5 lie outside the known ranges and fall back to
  // Standard with Fine. Each code gets a new set, so no choice is left over from the case before.
  for (const Case& c : std::vector<Case>{{153, fdsHypres, static_cast<int>(fstFine)},
                                         {650, fdsStandard, static_cast<int>(fstFine)},
                                         {-5, fdsStandard, static_cast<int>(fstFine)}}) {
    QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
    LoadSoilValues(*soil, {{ppFlowDataModel, c.Code}});
    EXPECT_EQ(choice(*soil, ppDataSetFlow), static_cast<int>(c.DataSet)) << c.Code;
    EXPECT_EQ(choice(*soil, ppSoilTypeFlow), c.SoilType) << c.Code;
  }
  // The loop leaves out the upper or lower choice, so it is checked here: the 50 within 153 has to
  // come back as the upper soil.
  QvxPtr<TMatSoil> decoded = MakeElasticModelSet(2);
  LoadSoilValues(*decoded, {{ppFlowDataModel, 153}});
  EXPECT_EQ(choice(*decoded, ppLowerUpper), static_cast<int>(ipulUpper));
}

TEST(SoilFlowSet, EnteredFractionsAreBalancedAndReclassify) {
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstVeryFine));
  // Clay at 100 leaves nothing for the others, so silt and sand both drop to 0.
  soil->SetParameterValue(ppSoilRatioSmall, 100.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioMedium), 0.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioLarge), 0.0);
  EXPECT_EQ(choice(*soil, ppSoilTypeFlow), static_cast<int>(fstVeryFine));

  soil->SetParameterValue(ppSoilRatioSmall, 60.0);
  soil->SetParameterValue(ppSoilRatioMedium, 40.0);
  // 65 clay and 40 silt would make 105. The value just entered wins, silt is cut to 35 and sand
  // stays at 0.
  soil->SetParameterValue(ppSoilRatioSmall, 65.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioMedium), 35.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioLarge), 0.0);
  EXPECT_EQ(choice(*soil, ppSoilTypeFlow), static_cast<int>(fstVeryFine));

  // Into another class: the entered value stays, the three add up to 100 and the class's row applies.
  soil->SetParameterValue(ppSoilRatioSmall, 5.0);
  const int cls = choice(*soil, ppSoilTypeFlow);
  // The expected class is asked from the set's own triangle with clay 5 and silt 35, so the test
  // does not repeat the class borders. The next check makes sure the class really changed.
  EXPECT_EQ(cls, static_cast<int>(soil->Strategy()->FlowTriangle()->GetSoilType(5.0, 35.0)));
  EXPECT_NE(cls, static_cast<int>(fstVeryFine));
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioSmall), 5.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioMedium), 35.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppSoilRatioLarge), 60.0);
  EXPECT_NEAR(si(*soil, ppGn), FlowPDBStandard[static_cast<std::size_t>(cls)].Gn, 1e-12);
  // Standard codes start at 0, so the code equals the class number.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppFlowDataModel), static_cast<double>(cls));
}

TEST(SoilFlowSet, PermeabilityDefaults) {
  // Two dimensions with flow allowed. The object has to outlive the checks, because the visibility
  // of the secondary permeability is tested under this mode.
  ScopedClientMode mode(false, true);
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstCoarse));
  // 2D: the secondary horizontal permeability follows the primary one, hidden.
  soil->SetParameterValue(ppPermPrimaryHorizontal, 2.0);
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPermSecondaryHorizontal), 2.0);
  soil->UpdateParameters(ppInitialize);
  EXPECT_FALSE(published(*soil, ppPermSecondaryHorizontal));

  ChooseSoilFlowValue(*soil, ppUseDefaultsFlow, static_cast<int>(udfFromDataSet));
  for (TMatPropKind kind : {ppPermPrimaryHorizontal, ppPermVertical, ppPermSecondaryHorizontal}) {
    // Row 0 is Coarse. All three directions take the same conductivity from it and are locked
    // while the data set supplies them.
    EXPECT_NEAR(si(*soil, kind), FlowPDBStandard[0].Ks, 1e-18);
    EXPECT_FALSE(soil->GetParameter(kind)->GetEditable());
  }
  // With no default source the field opens again and an entered value stays, instead of being
  // overwritten by the table's.
  ChooseSoilFlowValue(*soil, ppUseDefaultsFlow, static_cast<int>(udfNone));
  soil->SetParameterValue(ppPermPrimaryHorizontal, 3.0);
  EXPECT_TRUE(soil->GetParameter(ppPermPrimaryHorizontal)->GetEditable());
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppPermPrimaryHorizontal), 3.0);

  // From the grain sizes with clay 10, silt 13, sand 77 and e 0.5.
  soil->SetParameterValue(ppEinit, 0.5);
  // A void ratio of 0.5 means a porosity of 0.5 / 1.5, one third. The same inputs passed directly
  // to the calculation functions in SoilFlowTest.cpp give the same 0.3178 and 3.036e-6, so this
  // checks that the set hands its fractions and void ratio on correctly.
  ChooseSoilFlowValue(*soil, ppUseDefaultsFlow, static_cast<int>(udfFromGrainSizeDistribution));
  EXPECT_NEAR(soil->GetParameterValue(ppDg), 0.3178, 1e-4);
  EXPECT_NEAR(si(*soil, ppPermPrimaryHorizontal), 3.036e-6, 1e-9);
  EXPECT_NEAR(si(*soil, ppPermVertical), 3.036e-6, 1e-9);
}

TEST(SoilFlowSet, OrganicHidesTheFractionsAndTheGrainSizeChoices) {
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstCoarse));
  // Both grain size choices are switched on first, so that turning to an organic soil has
  // something to take back.
  ChooseSoilFlowValue(*soil, ppUseDefaultsFlow, static_cast<int>(udfFromGrainSizeDistribution));
  ChooseSoilFlowValue(*soil, ppUnfrozenWaterContent, static_cast<int>(uwcFromGrainSizeDistribution));
  ChooseSoilFlowValue(*soil, ppSoilTypeFlow, static_cast<int>(fstOrganic));
  for (TMatPropKind kind : {ppSoilRatioSmall, ppSoilRatioMedium, ppSoilRatioLarge})
    EXPECT_FALSE(published(*soil, kind));
  // An organic soil has no representative fractions, so choices computed from grain sizes fall
  // back to none. The entry is also disabled, which keeps it from being picked again.
  EXPECT_EQ(choice(*soil, ppUseDefaultsFlow), static_cast<int>(udfNone));
  EXPECT_EQ(choice(*soil, ppUnfrozenWaterContent), static_cast<int>(uwcNone));
  auto* useDefaults = dynamic_cast<TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppUseDefaultsFlow));
  EXPECT_TRUE(useDefaults->IsDisabledIntValue(static_cast<int>(udfFromGrainSizeDistribution)));
  // A read organic soil, and one whose drainage changes, keep the fractions hidden.
  QvxPtr<TMatSoil> read = MakeElasticModelSet(2);
  // 5 is the Standard code of the organic soil.
  LoadSoilValues(*read, {{ppFlowDataModel, 5}});
  EXPECT_FALSE(published(*read, ppSoilRatioSmall));
  // A drainage change updates the parameters again, and that pass must not bring the fractions
  // back.
  read->DrainageProp()->SetValue(dsUndrainedA);
  EXPECT_FALSE(published(*read, ppSoilRatioSmall));
}

TEST(SoilFlowSet, WithoutFlowNothingIsShownAndPermeabilitiesStayEditable) {
  ScopedClientMode mode(false, false);
  // A plain elastic set, with flow switched off at the client. The permeabilities must still
  // accept input, since no data set is in force that could supply them.
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  soil->UpdateParameters(ppInitialize);
  for (TMatPropKind kind : {ppDataSetFlow, ppSoilTypeFlow, ppSoilRatioSmall, ppUseDefaultsFlow, ppPsiUnsat})
    EXPECT_FALSE(published(*soil, kind)) << static_cast<int>(kind);
  EXPECT_TRUE(soil->GetParameter(ppPermPrimaryHorizontal)->GetEditable());
  EXPECT_TRUE(soil->GetParameter(ppPermVertical)->GetEditable());
}

TEST(SoilFlowSet, UserDefinedModelsShowTheirParameters) {
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsUserDefined);
  // User-defined data has the single code 400, with no soil type added to it.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppFlowDataModel), 400.0);
  EXPECT_TRUE(published(*soil, ppGn));
  ChooseSoilFlowValue(*soil, ppUDModelFlow, static_cast<int>(udfmLinear));
  // The linear model is code 2 here. It swaps the Van Genuchten parameters for its own, so ppGn
  // disappears and ppPsiK appears.
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppHydraulicModel), 2.0);
  EXPECT_FALSE(published(*soil, ppGn));
  EXPECT_TRUE(published(*soil, ppPsiK));
  ChooseSoilFlowValue(*soil, ppUDModelFlow, static_cast<int>(udfmSpline));
  EXPECT_DOUBLE_EQ(soil->GetParameterValue(ppHydraulicModel), 5.0);
  // Initialising must keep the spline. Its code 5 means spline in user-defined data, though the
  // same number reads as Van Genuchten for the Staring data set.
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(choice(*soil, ppUDModelFlow), static_cast<int>(udfmSpline));
}

TEST(SoilFlowSet, StoredFractionsSurviveASaveAndARead) {
  QvxPtr<TMatSoil> soil = MakeFlowSoilSet(fdsStandard, static_cast<int>(fstCoarse));
  // Clay goes from 10 to 8, silt keeps 13 and sand takes the rest: 100 - 8 - 13 = 79.
  soil->SetParameterValue(ppSoilRatioSmall, 8.0);  // still Coarse: 8 / 13 / 79
  // Fatal, because the rest relies on the class staying Coarse: the fallback values expected below
  // are the representative ones of that class.
  ASSERT_EQ(choice(*soil, ppSoilTypeFlow), static_cast<int>(fstCoarse));
  std::vector<double> stored(400, 0.0);
  soil->SaveToArrayOfDoubles(stored, nullptr);

  // Loads the saved flow code, from slot 117, with the given fractions into a new set and returns
  // what the set made of them. Slots 190 to 192 hold clay, silt and sand in that order.
  const auto read = [&](double AClay, double ASilt, double ASand) {
    QvxPtr<TMatSoil> copy = MakeElasticModelSet(2);
    LoadSoilValues(*copy, {{ppFlowDataModel, stored[117]},
                           {ppSoilRatioSmall, AClay},
                           {ppSoilRatioMedium, ASilt},
                           {ppSoilRatioLarge, ASand}});
    return std::array<double, 3>{copy->GetParameterValue(ppSoilRatioSmall), copy->GetParameterValue(ppSoilRatioMedium),
                                 copy->GetParameterValue(ppSoilRatioLarge)};
  };
  EXPECT_EQ(read(stored[190], stored[191], stored[192]), (std::array<double, 3>{8.0, 13.0, 79.0}));
  // Fractions that do not add up to 100, or fall in another class, give way to the representative ones.
  EXPECT_EQ(read(8.0, 13.0, 70.0), (std::array<double, 3>{10.0, 13.0, 77.0}));
  // 60 + 20 + 20 is 100, so here the class alone causes the rejection. In the case before it the
  // sum is 91.
  EXPECT_EQ(read(60.0, 20.0, 20.0), (std::array<double, 3>{10.0, 13.0, 77.0}));
}

TEST(SoilFlowSet, FlowTablesGetTheirShapeOnce) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  soil->UpdateParameters(ppInitialize);
  auto* table = dynamic_cast<TIPTable*>(soil->GetIntrinsicPropertyByEnum(ppTablePsiPermSat));
  // Fatal, because the pointer is used from here on.
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->ColCount(), 3);
  EXPECT_EQ(table->RowCount(), 20);
  EXPECT_EQ(dynamic_cast<TIPTable*>(soil->GetIntrinsicPropertyByEnum(ppSplinePsiSat))->RowCount(), 50);
  // A stored table of the right shape keeps its rows.
  table->SetRowCount(4);
  table->SetValue(0, 1, 7.0);
  // 4 rows differ from the 20 of a new table, so a second shaping would show both in the row count
  // and in the lost 7.0.
  soil->UpdateParameters(ppInitialize);
  EXPECT_EQ(table->RowCount(), 4);
  EXPECT_DOUBLE_EQ(table->GetValue(0, 1), 7.0);
}

TEST(SoilFlowSet, UnexpectedDataSetRaises) {
  QvxPtr<TMatSoil> soil = MakeElasticModelSet(2);
  auto* dataSet = dynamic_cast<TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppDataSetFlow));
  // The update cycle of the write meets the value and refuses it.
  EXPECT_THROW(dataSet->SetIntValueUnchecked(7), Exception);
  EXPECT_THROW(soil->Strategy()->ApplyFlowDataSet(), Exception);
}

}  // namespace soil_flow_set_test
