// The table the program registers at start: its figures, the invariants of
// every key, the lookups its callers rely on, and the pairs the loaders' own
// tables check at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "loaders/resultfiles/MappedVariable.h"
#include "results/varmapping/MappingTable.h"
#include "results/varmapping/SQLiteDataProvider_VariableMappingRegistry.h"
#include "tests/support/MappedVariables.h"
#include "tests/support/CountingAllocator.h"

using namespace qvx;
using namespace qvx::TProjectDB;
using namespace qvx::test;
using Registry = TSQLiteDataProvider_VariableMappingRegistry;

namespace mapping_table_test {

using enum TMappedVariableOperation;
using enum TStructureType;
using enum TContourType;

// The figures of the table as its description counts them: by identifier text,
// so that a load registered under its prescribed and its applied alias (one
// identifier) is one key.
struct TFigures {
  // Keyed by dimension, 2 or 3. Entries counts the mapped variables, Keys the distinct keys that
  // hold them, and Kinds the distinct structure types among those keys.
  std::map<std::int32_t, std::size_t> Entries, Keys, Kinds;
  // A histogram from the number of entries a key has to the number of keys with that many.
  // Multiplied out it gives the entries again: 3248 * 1 + 652 * 2 + 2 * 3 + 15 * 4 = 4618, which
  // is also 1880 + 2738.
  std::map<std::size_t, std::size_t> KeysByEntryCount;
  std::map<TMappedVariableOperation, std::size_t> Operations;
  // ContourTypes counts the union of both dimensions, so an identifier used in 2D and in 3D counts
  // once there and once more in ContourTypesInBoth. All of these count distinct identifier texts,
  // not enumerators.
  std::size_t ContourTypes = 0, ContourTypes3D = 0, ContourTypes2D = 0, ContourTypesInBoth = 0, Variables = 0;
  // Keys that fold onto one already seen, and those among them whose entries are not the same.
  // Twins are left out of all the other figures.
  std::size_t AliasTwins = 0, TwinsDiffering = 0;
};

// Works in two passes: the first folds the table's keys by identifier text, the second counts over
// the folded keys. The spans and string views it gathers stay local, and the result carries only
// numbers, so it may outlive the table.
TFigures FiguresByIdentifier(const TVariableMappingTable& ATable) {
  const auto& identifiers = ContourTypeIdentifiers();
  std::map<std::tuple<std::string_view, TStructureType, std::int32_t>, std::span<const TMappedVariable>> keys;
  TFigures f;
  for (const TVariableKey& key : ATable.Keys()) {
    const std::span<const TMappedVariable> entries = ATable.EntriesOf(key);
    // emplace leaves an existing element alone, so the first key of an identifier supplies the
    // entries and a later twin is only compared with it. An indexed assignment would overwrite
    // them and hide the twin.
    const auto [it, added] =
        keys.emplace(std::tuple(identifiers[key.ContourType], key.StructureType, key.Dimension), entries);
    if (!added) {
      ++f.AliasTwins;
      // std::span has no equality operator, so the entries are compared one by one. Their order
      // counts too: the same entries in another order make a differing twin.
      if (!std::ranges::equal(it->second, entries)) ++f.TwinsDiffering;
    }
  }
  // Any dimension other than 3 lands in contour2D. A stray dimension would still show in Entries,
  // Keys and Kinds, which are compared with maps holding exactly 2 and 3.
  std::set<std::string_view> contour3D, contour2D;
  std::set<TResultVariable> variables;
  std::map<std::int32_t, std::set<TStructureType>> kinds;
  for (const auto& [key, entries] : keys) {
    const auto& [identifier, structure, dimension] = key;
    ++f.Keys[dimension];
    f.Entries[dimension] += entries.size();
    // Counted once per key and not per entry: a key with a length and its copy adds 1 under 2,
    // while it adds 2 to Entries.
    ++f.KeysByEntryCount[entries.size()];
    (dimension == 3 ? contour3D : contour2D).insert(identifier);
    kinds[dimension].insert(structure);
    for (const TMappedVariable& entry : entries) {
      ++f.Operations[entry.Operation];
      // One set for both dimensions and all contour types, so a variable that many keys read
      // counts once.
      variables.insert(entry.ResultVariable);
    }
  }
  std::set<std::string_view> all = contour3D;
  all.insert(contour2D.begin(), contour2D.end());
  f.ContourTypes = all.size();
  f.ContourTypes3D = contour3D.size();
  f.ContourTypes2D = contour2D.size();
  // Inclusion and exclusion: 457 in 3D plus 357 in 2D less 515 in the union leaves 299 that occur
  // in both.
  f.ContourTypesInBoth = contour3D.size() + contour2D.size() - all.size();
  f.Variables = variables.size();
  for (const auto& [dimension, set] : kinds) f.Kinds[dimension] = set.size();
  return f;
}

}  // namespace mapping_table_test

using namespace mapping_table_test;

// These literals move together when the table changes. A new 3D key of a new contour type, with a
// length and its copy, adds 2 to Entries[3], 1 to Keys[3], 1 to KeysByEntryCount[2], 1 to each
// operation and 1 to ContourTypes and ContourTypes3D.
TEST(MappingTable, HasTheFiguresOfItsDescription) {
  const TFigures f = FiguresByIdentifier(Registry::Table());
  EXPECT_EQ(f.Entries, (std::map<std::int32_t, std::size_t>{{2, 1880}, {3, 2738}}));
  EXPECT_EQ(f.Keys, (std::map<std::int32_t, std::size_t>{{2, 1569}, {3, 2348}}));
  EXPECT_EQ(f.KeysByEntryCount, (std::map<std::size_t, std::size_t>{{1, 3248}, {2, 652}, {3, 2}, {4, 15}}));
  // Each entry has one operation, so the two counts must add up to the entries of both dimensions:
  // 4246 + 372 = 4618.
  EXPECT_EQ(f.Operations,
            (std::map<TMappedVariableOperation, std::size_t>{{mvoSimpleCopy, 4246}, {mvoComputeLength, 372}}));
  EXPECT_EQ(std::tuple(f.ContourTypes, f.ContourTypes3D, f.ContourTypes2D, f.ContourTypesInBoth),
            std::tuple(515u, 457u, 357u, 299u));
  EXPECT_EQ(f.Variables, 256u);
  EXPECT_EQ(f.Kinds, (std::map<std::int32_t, std::size_t>{{2, 17}, {3, 20}}));
  // The 54 load keys are registered under both aliases, with the same entries.
  EXPECT_EQ(f.AliasTwins, 54u);
  EXPECT_EQ(f.TwinsDiffering, 0u);
  // The table itself keeps both aliases as separate keys. The 1569 + 2348 = 3917 folded keys and
  // the 54 twins make 3971.
  EXPECT_EQ(Registry::Table().Keys().size(), 3917u + 54u);
  // Compared with the row list and not with 4618, because that sum leaves out the entries of the
  // twins.
  EXPECT_EQ(Registry::Table().EntryCount(), MappingTableRows().size());
}

// Walks the table's own keys, twins included, so a new row is checked without any change here.
// Only a variable that belongs to a single dimension has to be added to one of the two sets by
// hand.
TEST(MappingTable, EveryKeyKeepsTheInvariants) {
  // Variables stored in one dimension only.
  const std::set<TResultVariable> only3D{rvAppliedDistributedAreaLoad,
                                         rvAppliedDistributedLineLoad,
                                         rvAppliedDynamicDistributedAreaLoad,
                                         rvAppliedDynamicDistributedLineLoad,
                                         rvAppliedDynamicMoment,
                                         rvAppliedDynamicPointLoad,
                                         rvAppliedMoment,
                                         rvAppliedPointLoad,
                                         rvLocalScalarRotation,
                                         rvPrescribedDynamicDistributedAreaLoad,
                                         rvPrescribedDynamicDistributedLineLoad,
                                         rvPrescribedDynamicPointLoad,
                                         rvPrescribedStaticDistributedAreaLoad,
                                         rvPrescribedStaticDistributedLineLoad,
                                         rvPrescribedStaticMoment,
                                         rvPreviousPhaseDistributedAreaLoad,
                                         rvPreviousPhaseDistributedLineLoad,
                                         rvPreviousPhaseMoment,
                                         rvPreviousPhasePointLoad,
                                         rvPrincipalStrainDirection3,
                                         rvRelativeDisplacement,
                                         rvLocalRelativeDisplacement,
                                         rvLocalRotation};
  // The counterpart of only3D: rvAppliedPointLoad stands there and rvAppliedPointLoadPerLength
  // here. A variable in neither set, such as rvDisplacement, may appear in both dimensions, so one
  // forgotten here goes unchecked and raises no failure.
  const std::set<TResultVariable> only2D{rvAppliedDistributedLineLoadPerLength,
                                         rvAppliedDynamicDistributedLineLoadPerLength,
                                         rvAppliedDynamicPointLoadPerLength,
                                         rvAppliedPointLoadPerLength,
                                         rvPrescribedDynamicDistributedLineLoadPerLength,
                                         rvPrescribedDynamicPointLoadPerLength,
                                         rvPrescribedStaticDistributedLineLoadPerLength,
                                         rvPrescribedStaticPointLoadPerLength,
                                         rvPreviousPhaseDistributedLineLoadPerLength,
                                         rvPreviousPhasePointLoadPerLength,
                                         rvStateParametersConcrete,
                                         rvStateParametersHS_Small,
                                         rvStateParametersNGI_ADP,
                                         rvStateParametersUBC3D_RUZ};
  const auto& table = Registry::Table();
  for (const TVariableKey& key : table.Keys()) {
    const std::span<const TMappedVariable> entries = table.EntriesOf(key);
    // Names the key in every failure message, since one test covers thousands of keys and the line
    // number alone would not tell which of them broke a rule.
    const std::string where = std::string(ContourTypeIdentifiers()[key.ContourType]) + " " +
                              std::string(EnumTraits<TStructureType>::name(key.StructureType)) + " " +
                              std::to_string(key.Dimension) + "D";
    // The loop below would pass over an empty key without checking anything, so emptiness has to
    // be ruled out first.
    ASSERT_FALSE(entries.empty()) << where;
    EXPECT_TRUE(IsStructureTypeValidForDimension(key.StructureType, key.Dimension == 3)) << where;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const TMappedVariable& e = entries[i];
      // Both bounds are exclusive, which makes rvNone and rvNoVariable markers that may not be
      // mapped. The check rests on the order of the enumerators: a real variable declared outside
      // these two would fail here.
      EXPECT_GT(e.ResultVariable, rvNone) << where;
      EXPECT_LT(e.ResultVariable, rvNoVariable) << where;
      // Picks the set that is forbidden for the key: a 3D key may not read a variable of only2D,
      // nor a 2D key one of only3D.
      EXPECT_FALSE((key.Dimension == 3 ? only2D : only3D).contains(e.ResultVariable))
          << where << ": " << GetResultVariableName(e.ResultVariable);
      EXPECT_GE(e.Size, 1u) << where;
      // An expected size of 0 means that the layout is not fixed, as for
      // rvStateParametersHS_Small, and the range cannot be checked. Otherwise the components read
      // must lie inside the stored ones: the second block of rvLocalDisplacement has offset 3 and
      // size 3 of 9, and 3 + 3 <= 9.
      if (e.ExpectedComponentSize > 0) {
        EXPECT_LE(e.Offset + e.Size, e.ExpectedComponentSize) << where;
      }
      // A length entry needs its plain copy directly behind it, equal in every field but the
      // operation. The length of a single component would be pointless, hence a size above 1.
      if (e.Operation == mvoComputeLength) {
        EXPECT_GT(e.Size, 1u) << where;
        // Must stop the test and not merely report, because entries[i + 1] is read a few lines
        // further down and would lie past the end of the span for a last entry.
        ASSERT_LT(i + 1, entries.size()) << where << ": a length without its copy";
        TMappedVariable copy = e;
        copy.Operation = mvoSimpleCopy;
        EXPECT_EQ(entries[i + 1], copy) << where << ": a length not followed by its copy";
      }
    }
  }
}

namespace mapping_table_test {

// Each case gives its name, contour type, structure type, whether it is 3D, the component count
// asked for ({} for none) and the entries expected in order. CopyOf takes the size, then the
// offset, then the expected component size; LengthOf takes the number of components.
std::vector<TMappedVariablesCase> EdgeCases() {
  // Shared by the applied and the prescribed alias, which must both answer with the applied load
  // first and the prescribed one second.
  const TMappedVariable appliedLoad = CopyOf(rvAppliedPointLoad, 3, 0, 3);
  const TMappedVariable prescribedLoad = CopyOf(rvPrescribedStaticPointLoad, 3, 0, 3);
  // The count steers the answer. Without one, ctUtot gives its copy and leaves the length out; 1
  // gives the length; 3 gives nothing in 2D, where there are two components. ctSig keeps two
  // layouts, of 4 and 6 components: no count gives both, 6 picks the second, and 1, which neither
  // has, falls back to the first. A contour type or structure type without a key gives an empty
  // answer, not an error.
  return {
      {"UxOnPlate", ctUx, fsPlate, true, {}, {CopyOf(rvDisplacement, 1, 0, 3)}},
      {"UtotIn2D", ctUtot, fsSoil, false, {}, {CopyOf(rvDisplacement, 2, 0, 2)}},
      {"UtotIn2DForOne", ctUtot, fsSoil, false, 1, {LengthOf(rvDisplacement, 2)}},
      {"UtotIn2DForThree", ctUtot, fsSoil, false, 3, {}},
      {"SigIn2DBothLayouts",
       ctSig,
       fsSoil,
       false,
       {},
       {CopyOf(rvEffectiveStress, 4, 0, 4), CopyOf(rvEffectiveStress, 6, 0, 6)}},
      {"SigIn2DForSix", ctSig, fsSoil, false, 6, {CopyOf(rvEffectiveStress, 6, 0, 6)}},
      {"SigIn2DFallsBackForOne", ctSig, fsSoil, false, 1, {CopyOf(rvEffectiveStress, 4, 0, 4)}},
      {"SigxyIn2DReadsSixComponents", ctSigxy, fsSoil, false, {}, {CopyOf(rvEffectiveStress, 1, 3, 6)}},
      {"GamxyIn2DBothLayouts", ctGamxy, fsSoil, false, {}, {CopyOf(rvStrain, 1, 2, 3), CopyOf(rvStrain, 1, 3, 4)}},
      {"EpszzIn2DFourComponentsOnly", ctEpszz, fsSoil, false, {}, {CopyOf(rvStrain, 1, 2, 4)}},
      {"PGamxyIn2DFourComponentsOnly", ctPGamxy, fsSoil, false, {}, {CopyOf(rvPhaseStrain, 1, 3, 4)}},
      {"AppliedPointLoad", ctPointLoadApplied, fsPointLoad, true, {}, {appliedLoad, prescribedLoad}},
      {"PrescribedPointLoad", ctPointLoadPrescribed, fsPointLoad, true, {}, {appliedLoad, prescribedLoad}},
      {"PointLoadForOne",
       ctPointLoadApplied,
       fsPointLoad,
       true,
       1,
       {LengthOf(rvAppliedPointLoad, 3), LengthOf(rvPrescribedStaticPointLoad, 3)}},
      {"PointLoadMasterHasNoKey", ctF, fsPointLoad, true, {}, {}},
      {"MomentOfA2DPointLoad",
       ctBendingMoment2D,
       fsPointLoad,
       false,
       {},
       {CopyOf(rvAppliedPlaneMoment, 1, 0, 1), CopyOf(rvPrescribedStaticPlaneMoment, 1, 0, 1)}},
      {"HeightIn3D", ctHeight, fsSoil, true, {}, {CopyOf(rvCoordinates, 1, 2, 3)}},
      {"HeightIn2D", ctHeight, fsWell, false, {}, {CopyOf(rvCoordinates, 1, 1, 2)}},
      {"UzIn3D", ctUz, fsSoil, true, {}, {CopyOf(rvDisplacement, 1, 2, 3)}},
      {"UzIn2D", ctUz, fsSoil, false, {}, {}},
      {"SecondShearStressOfInterfaces",
       ctInterfaceShearStress2,
       fsInterface,
       true,
       {},
       {CopyOf(rvShearStress, 1, 1, 3)}},
      {"SecondShearStressOfDiscontinuities",
       ctDiscontinuityShearStress2,
       fsDiscontinuity3D,
       true,
       {},
       {CopyOf(rvShearStress, 1, 1, 3)}},
      {"FirstShearStress", ctInterfaceShearStress, fsInterface, true, {}, {CopyOf(rvShearStress, 1, 0, 3)}},
      {"NormalForceOfEmbeddedRow",
       ct2DEmbeddedStructureNx,
       fsEmbeddedPileRow,
       false,
       {},
       {CopyOf(rvNormalForce1, 1, 0, 1)}},
      {"NormalForceOfPlate", ct2DNx, fsPlate2D, false, {}, {CopyOf(rvNormalForce1PerLength, 1, 0, 1)}},
      {"NormalForceOfEmbeddedRowNotUnderPlateType", ct2DNx, fsEmbeddedPileRow, false, {}, {}},
      {"RotationOfBeams", ctTorsionRotation, fsBeam, true, 1, {LengthOf(rvRotation, 3)}},
      {"FrictionAngleOfSoil", ctPhi, fsSoil, true, {}, {CopyOf(rvMobilizedPhi, 1, 0, 1)}},
      {"FrictionAngleNotOnBeams", ctPhi, fsBeam, true, {}, {}},
      {"LocalDisplacementBlock",
       ctU2,
       fsPlate,
       true,
       {},
       {CopyOf(rvLocalDisplacement, 3, 3, 9), CopyOf(rvLocalScalarDisplacement, 1, 1, 3)}},
      {"StateParameterIn2D", ctStrainHistory_xx, fsSoil, false, {}, {CopyOf(rvStateParametersHS_Small, 1, 2, 0)}},
      {"StateParameterNotIn3D", ctStrainHistory_xx, fsSoil, true, {}, {}},
      {"PoreActiveOnInterface2D", ctPActive, fsInterface, false, {}, {CopyOf(rvActivePorePressure, 1, 0, 1)}},
      {"PoreActiveNotOnPlate", ctPActive, fsPlate, true, {}, {}},
  };
}

// Adds nothing of its own; it only gives the cases a suite name and makes GetParam() available.
class MappingTableLookup : public ::testing::TestWithParam<TMappedVariablesCase> {};

}  // namespace mapping_table_test

TEST_P(MappingTableLookup, GivesTheRegisteredEntries) {
  const TMappedVariablesCase& c = GetParam();
  // The answer is turned into a vector so that it can be compared with the expected one as a
  // whole: a missing, surplus or reordered entry fails.
  EXPECT_EQ(AsVector(Registry::GetMappedVariablesFor(c.ContourType, c.StructureType, c.Is3D, c.Count)), c.Expected);
}

// The generator puts the case's name in place of its index, as in
// MappingTable/MappingTableLookup.GivesTheRegisteredEntries/UxOnPlate. GoogleTest wants these
// names unique and made of letters, digits and underscores, so a new case must keep to that.
INSTANTIATE_TEST_SUITE_P(MappingTable, MappingTableLookup, ::testing::ValuesIn(EdgeCases()),
                         [](const auto& AInfo) { return AInfo.param.Name; });

TEST(MappingTable, AnswersByKeyAndByVariable) {
  // This key maps to two variables, the applied and the prescribed load, so there is no single one
  // to name and the answer is rvNone. An unmapped key gives rvNone as well, as ctUtot on fsNone
  // shows below, so a caller cannot tell the two apart by this value.
  EXPECT_EQ(Registry::GetResultVariableFor(ctPointLoadApplied, fsPointLoad, true), rvNone);
  // The length and the copy of ctUtot read the same variable, so several entries alone do not make
  // the answer rvNone.
  EXPECT_EQ(Registry::GetResultVariableFor(ctUtot, fsSoil, false), rvDisplacement);
  EXPECT_EQ(Registry::GetResultVariableFor(ctUtot, fsNone, false), rvNone);
  // This form takes no dimension, and an overload further down asks by result variable instead of
  // contour type.
  EXPECT_TRUE(Registry::HasMappedVariableFor(ct2DAnchorForce, fsFixedAnchor));
  EXPECT_FALSE(Registry::HasMappedVariableFor(ct2DAnchorForce, fsPlate));
  // Both kinds in both dimensions must give exactly one entry, so a caller that asks without a
  // count may take the first without choosing.
  for (const TStructureType kind : {fsInterface, fsSoil})
    for (const bool is3D : {false, true}) EXPECT_EQ(Registry::GetMappedVariablesFor(ctPActive, kind, is3D).size(), 1u);
  const std::vector<TContourType> anchors = Registry::GetMappedContourTypesFor(rvAnchorForces);
  // Compares the whole list, so a second contour type mapped to rvAnchorForces would fail here.
  EXPECT_EQ(anchors, std::vector<TContourType>{ct2DAnchorForce});
  EXPECT_TRUE(Registry::HasMappedVariableFor(rvAnchorForces, fsNodeToNodeAnchor));
  EXPECT_FALSE(Registry::HasMappedVariableFor(rvAnchorForces, fsPlate));
  std::size_t keys = 0;
  // The callback must run once for each registered key, alias twins included, which makes 3971
  // calls and not 3917.
  Registry::EnumerateMappings([&](TContourType, TStructureType, std::int32_t) { ++keys; });
  EXPECT_EQ(keys, Registry::Table().Keys().size());
}

// The contour types that the structure-forces registry of the result-file
// loaders declares, with their structure types: its start-up check needs every
// pair mapped.
TEST(MappingTable, MapsEveryPairTheStructureForcesRegistryDeclares) {
  // A copy of the declarations kept by hand: a pair added to the registry has to be added here
  // too, or this test does not cover it. The pairs carry no dimension.
  const std::vector<std::pair<TContourType, std::vector<TStructureType>>> declared{
      // scalar result types
      {ct2DAnchorForce, {fsFixedAnchor, fsNodeToNodeAnchor}},
      {ct3DAnchorForce, {fsBeam, fsEmbeddedPile, fsNodeToNodeAnchor}},
      {ctLinearStructureN, {fsFixedAnchor, fsNodeToNodeAnchor}},
      {ctLinearStructureQ13, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureQ12, {fsBeam, fsEmbeddedPile}},
      {ct2DNx, {fsPlate2D, fsGeoGrid2D}},
      {ct2DEmbeddedStructureNx, {fsEmbeddedPileRow, fsCable2D}},
      {ctPlaneStructureN11, {fsPlate, fsGeoGrid}},
      {ctPlaneStructureN22, {fsPlate, fsGeoGrid}},
      {ct2DNz, {fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow}},
      {ctPlaneStructureQ12, {fsPlate, fsGeoGrid}},
      {ct2DQ, {fsPlate2D}},
      {ct2DEmbeddedPileRowQ, {fsEmbeddedPileRow}},
      {ctPlaneStructureQ13, {fsPlate}},
      {ctPlaneStructureQ23, {fsPlate}},
      {ctPlaneStructureM11, {fsPlate}},
      {ct2DM, {fsPlate2D}},
      {ct2DEmbeddedPileRowM, {fsEmbeddedPileRow}},
      {ctLinearStructureM3, {fsBeam, fsEmbeddedPile}},
      {ctPlaneStructureM22, {fsPlate}},
      {ctLinearStructureM2, {fsBeam, fsEmbeddedPile}},
      {ctPlaneStructureM12, {fsPlate}},
      {ctInterfaceEffectiveNormalStress, {fsInterface}},
      {ctDiscontinuityEffectiveNormalStress, {fsDiscontinuity2D, fsDiscontinuity3D}},
      {ctInterfaceShearStress, {fsInterface}},
      {ctDiscontinuityShearStress, {fsDiscontinuity2D, fsDiscontinuity3D}},
      {ctInterfaceShearStress2, {fsInterface}},
      {ctDiscontinuityShearStress2, {fsDiscontinuity3D}},
      {ctPExcess, {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D}},
      {ctPSteadyWithSuction, {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D}},
      {ctEffSaturationAsRatio, {fsInterface, fsDiscontinuity2D, fsDiscontinuity3D}},
      {ctTSBond, {fsCable2D}},
      {ctLinearStructureTskin, {fsEmbeddedPile}},
      {ctEmbeddedStructureT1, {fsEmbeddedPileRow}},
      {ctTNBond, {fsCable2D}},
      {ctLinearStructureTlat, {fsEmbeddedPile}},
      {ctEmbeddedStructureT2, {fsEmbeddedPileRow}},
      {ctLinearStructureTlat2, {fsEmbeddedPile}},
      {ctTskinMax, {fsEmbeddedPileRow}},
      {ctTSBondMax, {fsCable2D}},
      {ctUrel1, {fsEmbeddedPile}},
      {ctUrel2, {fsEmbeddedPile}},
      {ctUrel3, {fsEmbeddedPile}},
      {ctPlaneStructureN11_EnvelopeMin, {fsPlate}},
      {ct2DNx_EnvelopeMin, {fsPlate2D, fsGeoGrid2D}},
      {ct2DEmbeddedStructureNx_EnvelopeMin, {fsEmbeddedPileRow, fsCable2D}},
      {ctPlaneStructureN11_EnvelopeMax, {fsPlate}},
      {ct2DNx_EnvelopeMax, {fsPlate2D, fsGeoGrid2D}},
      {ct2DEmbeddedStructureNx_EnvelopeMax, {fsEmbeddedPileRow, fsCable2D}},
      {ctPlaneStructureN22_EnvelopeMin, {fsPlate}},
      {ct2DNz_EnvelopeMin, {fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D}},
      {ctPlaneStructureN22_EnvelopeMax, {fsPlate}},
      {ct2DNz_EnvelopeMax, {fsPlate2D, fsGeoGrid2D, fsEmbeddedPileRow, fsCable2D}},
      {ctPlaneStructureQ12_EnvelopeMin, {fsPlate}},
      {ct2DQ_EnvelopeMin, {fsPlate2D}},
      {ct2DEmbeddedPileRowQ_EnvelopeMin, {fsEmbeddedPileRow}},
      {ctPlaneStructureQ12_EnvelopeMax, {fsPlate}},
      {ct2DQ_EnvelopeMax, {fsPlate2D}},
      {ct2DEmbeddedPileRowQ_EnvelopeMax, {fsEmbeddedPileRow}},
      {ctPlaneStructureQ13_EnvelopeMin, {fsPlate}},
      {ctPlaneStructureQ13_EnvelopeMax, {fsPlate}},
      {ctPlaneStructureQ23_EnvelopeMin, {fsPlate}},
      {ctPlaneStructureQ23_EnvelopeMax, {fsPlate}},
      {ctPlaneStructureM11_EnvelopeMin, {fsPlate}},
      {ct2DM_EnvelopeMin, {fsPlate2D}},
      {ct2DEmbeddedPileRowM_EnvelopeMin, {fsEmbeddedPileRow}},
      {ctPlaneStructureM11_EnvelopeMax, {fsPlate}},
      {ct2DM_EnvelopeMax, {fsPlate2D}},
      {ct2DEmbeddedPileRowM_EnvelopeMax, {fsEmbeddedPileRow}},
      {ctPlaneStructureM22_EnvelopeMin, {fsPlate}},
      {ctPlaneStructureM22_EnvelopeMax, {fsPlate}},
      {ctPlaneStructureM12_EnvelopeMin, {fsPlate}},
      {ctPlaneStructureM12_EnvelopeMax, {fsPlate}},
      {ctLinearStructureN_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ct2DAnchorForceMin, {fsFixedAnchor, fsNodeToNodeAnchor}},
      {ctLinearStructureN_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ct2DAnchorForceMax, {fsFixedAnchor, fsNodeToNodeAnchor}},
      {ctLinearStructureQ13_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureQ13_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureQ12_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureQ12_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureM3_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureM3_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureM2_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureM2_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureM1_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureT1_EnvelopeMin, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureM1_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ctLinearStructureT1_EnvelopeMax, {fsBeam, fsEmbeddedPile}},
      {ctBendingMoment2DTarget, {fsPointLoad}},
      {ctBendingMoment2D, {fsPointLoad}},
      {ctTemperature, {fsPlate2D, fsInterface, fsNodeToNodeAnchor, fsGeoGrid2D}},
      {ctQtTot, {fsPlate2D, fsNodeToNodeAnchor, fsGeoGrid2D}},
      {ctLinearStructureM1, {fsBeam, fsEmbeddedPile}},
      // vector result types
      {ctTorsionRotation, {fsBeam, fsEmbeddedPile}},
      {ctPlateRot2D, {fsPlate2D}},
      {ctIncPlateRot2D, {fsPlate2D}},
      {ctPointLoadPrescribed, {fsPointLoad}},
      {ctLineLoadPrescribed, {fsLineLoad}},
      {ctAreaLoadPrescribed, {fsDistLoad}},
      {ctPrescribedDisplacement, {fsPrediscDispl}},
      {ctPrescribedDisplacementCondition, {fsPrediscDispl}},
      {ctPointLoadApplied, {fsPointLoad}},
      {ctLineLoadApplied, {fsLineLoad}},
      {ctAreaLoadApplied, {fsDistLoad}},
      {ctPointLoadDynamicApplied, {fsPointLoad}},
      {ctLineLoadDynamicApplied, {fsLineLoad}},
      {ctAreaLoadDynamicApplied, {fsDistLoad}},
      {ctPrescribedDisplacementDynamic, {fsPrediscDispl}},
      {ctWaterLoad, {fsWDistLoad}},
      {ctReactionForce, {fsPrediscDispl}},
      {ctXYZ, {fsLineLoad, fsPointLoad}},
  };
  // Asks through the loaders' free function, not through Registry, so the installed query is
  // exercised as well. EXPECT lets one run list every pair that is not mapped, and the number in
  // the message tells apart two aliases that share an identifier.
  for (const auto& [contourType, kinds] : declared)
    for (const TStructureType kind : kinds)
      EXPECT_TRUE(HasMappedVariableFor(contourType, kind))
          << ContourTypeIdentifiers()[contourType] << " (" << static_cast<int>(contourType) << ") on "
          << EnumTraits<TStructureType>::name(kind);
}

// The query is state of the whole process, so this test has to leave it as it was found.
TEST(MappingTable, QueryOfTheLoadersFollowsTheInstalledTable) {
  EXPECT_TRUE(HasMappedVariableFor(ctUx, fsSoil));
  EXPECT_FALSE(HasMappedVariableFor(ctUx, fsNone));
  // Has to be read before the query is cleared, as it is the only way back to the installed one.
  const THasMappedVariableForQuery installed = mapped_variable::InstalledQuery().load();
  // With no query installed the loaders' function answers false, even for a pair that is mapped,
  // instead of failing.
  SetHasMappedVariableForQuery(nullptr);
  EXPECT_FALSE(HasMappedVariableFor(ctUx, fsSoil));
  // Without this, later tests in the same process that use the free function, such as the one over
  // the declared pairs, would find nothing mapped. The check before it is an EXPECT, so a failure
  // there does not skip the restoring.
  SetHasMappedVariableForQuery(installed);
  EXPECT_TRUE(HasMappedVariableFor(ctUx, fsSoil));
}

// Runs every kind of lookup over every key while allocations are counted. The table, the counts
// and the sum are set up beforehand, so that only the lookups are measured.
TEST(MappingTable, LookupsAllocateNothing) {
  const auto& table = Registry::Table();
  // No count, sizes that occur in the table, and -1, which no entry can have, so that the path
  // without an exact match is covered too.
  const TOptional<std::int32_t> counts[] = {{}, 1, 2, 3, 6, -1};
  // Sums up the answers so that they are used, and shows at the end that the lookups did find
  // something.
  std::size_t found = 0;
  test::counting_allocator::StartCounting();
  for (const TVariableKey& key : table.Keys())
    for (const auto& count : counts) {
      found += Registry::GetMappedVariablesFor(key.ContourType, key.StructureType, key.Dimension == 3, count).size();
      // The comparison binds tighter than +=, so this adds 1 for a key with a single variable and
      // 0 for one that answers rvNone.
      found += Registry::GetResultVariableFor(key.ContourType, key.StructureType, key.Dimension == 3) != rvNone;
      found += Registry::HasMappedVariableFor(key.ContourType, key.StructureType);
    }
  // No assertion stands inside the loops, since GoogleTest may allocate for its messages and that
  // would be counted. The count ends here, before the next check.
  EXPECT_EQ(test::counting_allocator::StopCounting(), 0u);
  // Lookups that found nothing would also allocate nothing, so the sum must exceed one hit per key
  // for the zero above to mean anything.
  EXPECT_GT(found, table.Keys().size());
}
