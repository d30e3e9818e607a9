#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureLoads.h"
#include "model/datamodel/StructurePlate.h"
#include "results/DerivedKinematicDataProviders.h"
#include "tests/support/DerivedProviderFixtures.h"

namespace qvx {
namespace derived_kinematic_providers_test {

using enum TContourType;
using test::TDerivedChainModel;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Gravity = 9.81;

struct TRow {
  TContourType Type;
  double Value;
};

void ExpectScalars(TDerivedChainModel& AModel, std::initializer_list<TRow> ARows) {
  for (const TRow& row : ARows) {
    SCOPED_TRACE(ContourTypeIdentifierText(row.Type));
    const double value = AModel.Scalar(row.Type);
    if (std::isnan(row.Value)) EXPECT_TRUE(std::isnan(value)) << value;
    else EXPECT_NEAR(value, row.Value, 1e-9);
  }
}

void ExpectVector(const TQvxPointRec& AActual, const TQvxPointRec& AExpected) {
  EXPECT_NEAR(AActual.X, AExpected.X, 1e-9);
  EXPECT_NEAR(AActual.Y, AExpected.Y, 1e-9);
  EXPECT_NEAR(AActual.Z, AExpected.Z, 1e-9);
}

// Components and lengths of coordinates, connectivity displacement, flow and
// motion at a soil node, and the acceleration extremes in units of g.
TEST(DerivedKinematicProviders, ComponentsLengthsAndAccelerationsInGAtASoilNode) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Vectors = {
      {ctXYZ, {1, 2, 3}},  {ctCUtot, {3, 4, 0}},  {ctFlowField, {0, 3, 4}},  {ctHydraulicGradientTot, {0, 0, -2}},
      {ctUtot, {1, 2, 2}}, {ctPUtot, {-6, 0, 8}}, {ctAtot, {0, -Gravity, 0}}};
  m.Stored->Scalars = {{ctAtotMax, 2 * Gravity}, {ctAxMin, -0.5 * Gravity}, {ctPAtotMin, 0.0}};
  ExpectScalars(m, {{ctX, 1},
                    {ctY, 2},
                    {ctZ, 3},
                    {ctHeight, 3},
                    {ctCUx, 3},
                    {ctCUtot, 5},
                    {ctQy, 3},
                    {ctFlowField, 5},
                    {ctHydraulicGradientz, -2},
                    {ctUy, 2},
                    {ctUtot, 3},
                    {ctPUx, -6},
                    {ctPUtot, 10},
                    {ctAgy, -1},
                    {ctAgtot, 1},
                    {ctAgtotMax, 2},
                    {ctAgxMin, -0.5},
                    {ctPAgtotMin, 0}});
  ExpectVector(m.Vector(ctAgtot), {0, -1, 0});
  ExpectVector(m.Vector(ctUy), {0, 2, 0});
  ExpectVector(m.Vector(ctQz), {0, 0, 4});
  ExpectVector(m.Vector(ctZ), {0, 0, 3});
}

TEST(DerivedKinematicProviders, HeightIsTheVerticalCoordinateOfThePlaneOrTheSpace) {
  for (const bool is3D : {false, true}) {
    TDerivedChainModel m(is3D);
    test::AddSoilNodeDerivedProviders(m.Root);
    m.Stored->Vectors = {{ctXYZ, {1, 2, 3}}};
    EXPECT_EQ(m.Scalar(ctHeight), is3D ? 3.0 : 2.0);
  }
}

// Extremes of one component become vectors along their axis; as scalars they
// are the stored values' own (the displacement provider does not answer them).
TEST(DerivedKinematicProviders, ComponentExtremesAsVectorsOnly) {
  TDerivedChainModel m;
  auto* displacement = m.Root.AddDataProvider<TDerivedDisplacementDataProvider>();
  m.Stored->Scalars = {{ctVyMax, 0.7}, {ctPAzMin, -0.2}};
  ExpectVector(m.Vector(ctVyMax), {0, 0.7, 0});
  ExpectVector(m.Vector(ctPAzMin), {0, 0, -0.2});
  double value = 0.0;
  EXPECT_FALSE(displacement->GetScalarData(m.Context(ctVyMax), value));
  TQvxPointRec vector;
  EXPECT_FALSE(displacement->GetVectorData(m.Context(ctUtot), vector));
}

// Plate displacements of a plate come only from their readers; at a beam node
// the displacement provider answers the length of the vector.
TEST(DerivedKinematicProviders, PlateDisplacementsOfPlatesAreNotDerived) {
  TDerivedChainModel m;
  test::AddStructureNodeDerivedProviders(m.Root);
  auto* plate = m.AddStructure(std::make_unique<TStructurePlate>(1),
                               {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}});
  auto* beam = m.AddStructure(std::make_unique<TStructureBeam>(2), {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}});
  m.Stored->Vectors = {{ctSPUtot, {3, 4, 0}}};
  EXPECT_EQ(m.Scalar(m.AtNode(ctSPUtot, beam)), 5.0);
  EXPECT_EQ(m.Scalar(m.AtNode(ctSPUy, beam)), 4.0);
  TDataQueryContext atPlate = m.AtNode(ctSPUtot, plate);
  atPlate.FErrorReportingMode = ermReturnDefault;
  double value = 0.0;
  EXPECT_FALSE(m.Root.GetScalarData(atPlate, value));
  EXPECT_TRUE(std::isnan(value));
  atPlate.FContourType = ctSPUy;
  TQvxPointRec vector;
  EXPECT_FALSE(m.Root.GetVectorData(atPlate, vector));
}

// Pore pressures from stored steady pressure, excess pressure and saturations.
TEST(DerivedKinematicProviders, PorePressuresSuctionHeadAndRatio) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Scalars = {{ctPSteadyWithSuction, -50},
                       {ctPExcess, -5},
                       {ctEffSaturationAsRatio, 0.5},
                       {ctIceSaturationAsRatio, 0.2},
                       {ctSig1_0, -100}};
  m.Stored->Vectors = {{ctXYZ, {0, 7, -2}}};
  // Head: z - p / (unit weight of water x weight factor) = -2 - (-55) / 10.
  ExpectScalars(m, {{ctPSteady, -50},
                    {ctPWater, -55},
                    {ctPActive, -27.5},
                    {ctSuction, 0},
                    {ctEffSuction, 0},
                    {ctEffSaturationAsPercentage, 50},
                    {ctIceSaturationAsPercentage, 20},
                    {ctPorePressureRatio, 0.05},
                    {ctGWHead, 3.5}});
  // Above the water table the suction is the pressure itself.
  m.Stored->Scalars[ctPSteadyWithSuction] = 8;
  m.Stored->Scalars[ctPExcess] = 0;
  ExpectScalars(m, {{ctSuction, 8}, {ctEffSuction, 4}});
  // The weight multiplier scales the steady pressure.
  m.Reached().SetSumMWeight(0.5);
  ExpectScalars(m, {{ctPSteady, 4}});
}

TEST(DerivedKinematicProviders, TensionCutOffLimitsTheSteadyPressure) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.CalcInfo().SetUseTensionCutoff(true);
  m.CalcInfo().SetTensionCutoffValue(5);
  m.Stored->Scalars = {{ctPSteadyWithSuction, 20}};
  ExpectScalars(m, {{ctPSteady, 5}});
  m.Reached().SetSumMWeight(0.5);
  ExpectScalars(m, {{ctPSteady, 2.5}});
  m.Stored->Scalars[ctPSteadyWithSuction] = -30;
  ExpectScalars(m, {{ctPSteady, -15}});
  m.Stored->Scalars[ctPSteadyWithSuction] = NaN;
  ExpectScalars(m, {{ctPSteady, NaN}});
}

TEST(DerivedKinematicProviders, PorePressureRatioOfAZeroReferenceStressAsksNothingElse) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Scalars = {{ctSig1_0, 0.0}, {ctPExcess, -5}};
  EXPECT_EQ(m.Scalar(ctPorePressureRatio), 0.0);
  EXPECT_EQ(std::count(m.Stored->Asked.begin(), m.Stored->Asked.end(), ctPExcess), 0);
}

// A pseudo-static acceleration tilts gravity: 0.1 g horizontally in a plane
// model makes the weight factor √1.01 times the weight multiplier.
TEST(DerivedKinematicProviders, PseudoStaticAccelerationTiltsGravity) {
  for (const bool is3D : {false, true}) {
    TDerivedChainModel m(is3D);
    test::AddSoilNodeDerivedProviders(m.Root);
    m.Reached().SetSumMWeight(2.0);
    m.Reached().SetPseudoStaticAccelerationX(0.1);
    m.Reached().SetPseudoStaticAccelerationY(is3D ? 0.0 : 0.2);
    m.Reached().SetPseudoStaticAccelerationZ(is3D ? 0.2 : 99.0);
    // The vertical component adds to gravity; Z is not looked at in a plane model.
    const double expected = 2.0 * std::sqrt(0.01 + 1.2 * 1.2);
    EXPECT_NEAR(TWaterDataProviderHelper::GetWeightFactor(&m.CalcInfo()), expected, 1e-12);
    m.Stored->Scalars = {{ctPSteadyWithSuction, -10}};
    EXPECT_NEAR(m.Scalar(ctPSteady), -10 * expected, 1e-9);
    // An unknown acceleration (NaN) counts as none.
    m.Reached().SetPseudoStaticAccelerationX(NaN);
    EXPECT_EQ(TWaterDataProviderHelper::GetWeightFactor(&m.CalcInfo()), 2.0);
    // A weight multiplier the step does not store (NaN, a project database
    // without it): the weight wholly applied, and the steady pressure a number.
    m.Reached().SetSumMWeight(NaN);
    m.Reached().SetPseudoStaticAccelerationX(0.0);
    m.Reached().SetPseudoStaticAccelerationY(0.0);
    m.Reached().SetPseudoStaticAccelerationZ(0.0);
    EXPECT_EQ(TWaterDataProviderHelper::GetWeightFactor(&m.CalcInfo()), 1.0);
    EXPECT_NEAR(m.Scalar(ctPSteady), -10, 1e-9);
  }
  TDerivedChainModel m(false);
  m.Reached().SetSumMWeight(1.0);
  m.Reached().SetPseudoStaticAccelerationX(0.1);
  EXPECT_NEAR(TWaterDataProviderHelper::GetWeightFactor(&m.CalcInfo()), std::sqrt(1.01), 1e-12);
  // Gravity cancelled by the acceleration: the length 0 counts as 1.
  m.Reached().SetPseudoStaticAccelerationX(0.0);
  m.Reached().SetPseudoStaticAccelerationY(-1.0);
  EXPECT_EQ(TWaterDataProviderHelper::GetWeightFactor(&m.CalcInfo()), 1.0);
  EXPECT_EQ(TWaterDataProviderHelper::GetWeightFactor(nullptr), 1.0);
}

// A plane water load presses against its side whatever its direction; a 3D
// water load takes the sign of its load against the face normal.
TEST(DerivedKinematicProviders, WaterPressureOfWaterLoads) {
  TDerivedChainModel m(false);
  test::AddWaterLoadDerivedProviders(m.Root);
  m.Reached().SetSumMWeight(0.5);
  auto* plane = m.AddStructure(std::make_unique<TStructureWDistLoad2d>(1, 2), {{0, 0, 0}, {1, 0, 0}});
  for (const TQvxPointRec raw : {TQvxPointRec{0, 6, 8}, TQvxPointRec{0, -6, -8}}) {
    m.Stored->Vectors = {{ctWaterLoadRaw, raw}, {ctWaterLoad, {1, 2, 2}}};
    EXPECT_NEAR(m.Scalar(m.AtNode(ctPWater, plane)), -0.5 * 10, 1e-12);
    EXPECT_NEAR(m.Scalar(m.AtNode(ctWaterLoadRawY, plane)), raw.Y, 1e-12);
    EXPECT_NEAR(m.Scalar(m.AtNode(ctWaterLoad, plane)), 3, 1e-12);
  }
  // A stored scalar wins over the length of the vector.
  m.Stored->Scalars = {{ctWaterLoadRaw, 4}};
  EXPECT_NEAR(m.Scalar(m.AtNode(ctPWater, plane)), -2, 1e-12);

  TDerivedChainModel s(true);
  test::AddWaterLoadDerivedProviders(s.Root);
  auto* face = s.AddStructure(std::make_unique<TStructureWDistLoad6>(1, 1),
                              {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}, {0, 0.5, 0}});
  const TQvxPointRec n = face->GetNormal();
  ASSERT_NEAR(std::fabs(n.Z), 1.0, 1e-12);
  s.Stored->Vectors = {{ctWaterLoadRaw, 7.0 * n}};
  EXPECT_NEAR(s.Scalar(s.AtNode(ctPWater, face)), 7, 1e-12);
  s.Stored->Vectors = {{ctWaterLoadRaw, -7.0 * n}};
  EXPECT_NEAR(s.Scalar(s.AtNode(ctPWater, face)), -7, 1e-12);
  s.Stored->Vectors = {{ctWaterLoadRaw, {7, 0, 0}}};
  EXPECT_EQ(s.Scalar(s.AtNode(ctPWater, face)), 0.0);
}

// At a soil stress point any scalar of the chain is also a vector (s, s, s).
TEST(DerivedKinematicProviders, AScalarAskedAsAVectorAtAStressPoint) {
  TDerivedChainModel m;
  test::AddSoilStressPointDerivedProviders(m.Root);
  m.Stored->Scalars = {{ctPSteadyWithSuction, -40}, {ctPExcess, -2}, {ctEffSaturationAsRatio, 1.0}};
  ExpectVector(m.Vector(ctPActive), {-42, -42, -42});
  ExpectVector(m.Vector(ctPExcess), {-2, -2, -2});
}

// The total of a family whose vector nobody stores: the scalar asks for the
// vector, the last provider asks for the scalar. It ends as "not available"
// after one round, under every error-reporting mode.
TEST(DerivedKinematicProviders, AVectorNobodyStoresEndsAsNotAvailable) {
  TDerivedChainModel m;
  auto* probe = m.Root.AddDataProvider<test::TRootWalkDepthProbe>();
  test::AddSoilStressPointDerivedProviders(m.Root);
  TDataQueryContext context = m.Context(ctFlowField);
  EXPECT_THROW(m.Vector(context), EDataProviderResultNotAvailable);
  EXPECT_THROW(m.Scalar(context), EDataProviderResultNotAvailable);
  context.FErrorReportingMode = ermReturnDefault;
  TQvxPointRec vector;
  m.Root.GetVectorData(context, vector);
  EXPECT_TRUE(std::isnan(vector.X));
  bool status = false;
  context.FErrorReportingMode = ermSetErrorStatus;
  context.SetErrorStatusPointer(&status);
  EXPECT_TRUE(std::isnan(m.Scalar(context)));
  EXPECT_TRUE(status);
  EXPECT_LE(probe->MaxDepth, 3);
}

// Missing inputs take the context's default and mark the caller's status.
TEST(DerivedKinematicProviders, MissingInputsFollowTheErrorReportingMode) {
  TDerivedChainModel m;
  test::AddSoilNodeDerivedProviders(m.Root);
  m.Stored->Scalars = {{ctPSteadyWithSuction, -50}};
  TDataQueryContext context = m.Context(ctPWater);
  EXPECT_THROW(m.Scalar(context), EDataProviderResultNotAvailable);
  bool status = false;
  context.FErrorReportingMode = ermSetErrorStatus;
  context.SetErrorStatusPointer(&status);
  EXPECT_TRUE(std::isnan(m.Scalar(context)));
  EXPECT_TRUE(status);
  context.FErrorReportingMode = ermReturnDefault;
  context.FDefaultScalar = 0.0;
  EXPECT_EQ(m.Scalar(context), -50.0);
  // Without result data the request cannot be computed at all.
  TDataQueryContext none = context;
  none.FResultData = nullptr;
  none.FContourType = ctPSteady;
  none.FErrorReportingMode = ermRaiseException;
  EXPECT_THROW(m.Scalar(none), EDataProviderGetResultData);
}

}  // namespace derived_kinematic_providers_test
}  // namespace qvx
