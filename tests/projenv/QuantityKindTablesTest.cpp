// The quantity kind of every contour type and of every project-data kind of a
// curve axis: the number of contour types per kind and the pairs that are easy
// to mix up.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectDataQuantityTypes.h"

using namespace qvx;

namespace quantity_kind_tables_test {

using Q = TQuantityType_DataModel;
TContourType CT(int AOrdinal) { return static_cast<TContourType>(AOrdinal); }

TEST(QuantityKindTables, ContourTypesPerKind) {
  const std::map<Q, int> expected = {
      {Q::qtdmNone, 47},
      {Q::qtdmRatio, 27},
      {Q::qtdmPercentage, 5},
      {Q::qtdmTemperature, 1},
      {Q::qtdmDistance, 43},
      {Q::qtdmAngle, 9},
      {Q::qtdmVelocity, 24},
      {Q::qtdmAcceleration, 24},
      {Q::qtdmDeformation, 69},
      {Q::qtdmStrain, 64},
      {Q::qtdmStress, 89},
      {Q::qtdmRelativeStress, 4},
      {Q::qtdmLinearMoment, 12},
      {Q::qtdmPlaneMoment, 47},
      {Q::qtdmForce, 57},
      {Q::qtdmLinearForce, 64},
      {Q::qtdmEnergy, 1},
      {Q::qtdmFlowField, 13},
      {Q::qtdmTime, 1},
      {Q::qtdmVolume, 1},
      {Q::qtdmArea, 1},
      {Q::qtdmTotalDischarge, 2},
      {Q::qtdmTemperaturePerLength, 4},
      {Q::qtdmVapourflux, 4},
      {Q::qtdmGlobalLinearForce, 9},
      {Q::qtdmAccelerationInG, 4},
      {Q::qtdmFlowRatePerLength, 2},
      {Q::qtdmRotationalVelocity, 3},
      {Q::qtdmRotationalAcceleration, 3},
      {Q::qtdmAtomicAngle, 20},
  };
  std::map<Q, int> actual;
  int set = 0;
  for (int i = 0; i < static_cast<int>(ContourTypeCount); ++i) {
    const Q kind = ContourTypeQuantityKinds()[CT(i)];
    if (kind == Q::qtdmUndefined) continue;
    ++actual[kind];
    ++set;
  }
  // The counts per kind add up to 654: every other contour type keeps qtdmUndefined.
  EXPECT_EQ(set, 654);
  for (const auto& [kind, count] : expected) EXPECT_EQ(actual[kind], count) << EnumName(kind);
  // Kinds that no contour type has.
  for (const Q kind : {Q::qtdmPointForce, Q::qtdmDynamicTime, Q::qtdmPointLoad, Q::qtdmLineLoad, Q::qtdmAreaLoad,
                       Q::qtdmTotalDischargeHeatFlux, Q::qtdmTotalDischargeVapourFlux, Q::qtdmStressPerLength,
                       Q::qtdmVolumetricWeight})
    EXPECT_EQ(actual.count(kind), 0u) << EnumName(kind);
}

TEST(QuantityKindTables, ContourTypesThatAreEasilyConfused) {
  const struct {
    TContourType ContourType;
    Q Kind;
  } cases[] = {
      {TContourType::ctUx, Q::qtdmDeformation},
      {TContourType::ctSigxxE, Q::qtdmStress},
      {TContourType::ctRelativeShearStress, Q::qtdmRelativeStress},
      {TContourType::ctAgx, Q::qtdmRatio},
      {TContourType::ctRBAgx, Q::qtdmAccelerationInG},
      {TContourType::ctPhi, Q::qtdmAtomicAngle},
      {CT(646), Q::qtdmAtomicAngle},  // the second ctPhi
      {TContourType::ctRBphix, Q::qtdmAngle},
      {CT(123), Q::qtdmPlaneMoment},   // ct2DM of plates
      {CT(746), Q::qtdmLinearMoment},  // ct2DM of embedded beam rows
      {CT(664), Q::qtdmUndefined},     // the second line-load family
      {TContourType::ctNone, Q::qtdmUndefined},
      {TContourType::ctStateParameter, Q::qtdmUndefined},
      {TContourType::ctCalcParameter, Q::qtdmUndefined},
      {TContourType::ctDeconfinement, Q::qtdmUndefined},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ContourTypeQuantityKinds()[c.ContourType], c.Kind) << ContourTypeIdentifiers()[c.ContourType];
}

TEST(QuantityKindTables, ProjectDataKinds) {
  const std::map<int, Q> set = {{0, Q::qtdmNone},        {1, Q::qtdmNone},       {2, Q::qtdmTime},
                                {3, Q::qtdmDynamicTime}, {5, Q::qtdmPointForce}, {6, Q::qtdmPointForce},
                                {7, Q::qtdmPointForce},  {11, Q::qtdmNone},      {15, Q::qtdmNone},
                                {16, Q::qtdmNone},       {17, Q::qtdmNone},      {19, Q::qtdmStress},
                                {25, Q::qtdmNone},       {26, Q::qtdmNone}};
  ASSERT_EQ(ProjectDataQuantityTypes().size(), 27u);
  for (std::uint32_t i = 0; i < 27; ++i) {
    const auto it = set.find(static_cast<int>(i));
    EXPECT_EQ(ProjectDataQuantityType(i), it == set.end() ? Q::qtdmUndefined : it->second) << i;
  }
  // An axis without contour type and of kind 2 is a time axis; kind 4 has no quantity.
  EXPECT_EQ(ProjectDataQuantityTypes()[static_cast<std::size_t>(TProjectDataType::pdtTime)], Q::qtdmTime);
  EXPECT_EQ(ProjectDataQuantityType(4), Q::qtdmUndefined);
  EXPECT_EQ(ProjectDataQuantityType(27), Q::qtdmUndefined);
  EXPECT_EQ(ProjectDataQuantityType(255), Q::qtdmUndefined);
}

}  // namespace quantity_kind_tables_test
