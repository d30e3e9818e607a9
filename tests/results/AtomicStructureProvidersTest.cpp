#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "results/AtomicStructureDataProvider.h"
#include "results/AtomicStructureNodeDataProvider.h"
#include "results/AtomicStructureStressPointDataProvider.h"
#include "results/AtomicWaterLoadDataProvider.h"
#include "results/RootDataProvider.h"
#include "tests/support/AtomicProviderFixtures.h"

namespace qvx {
namespace atomic_structure_providers_test {

using enum TContourType;
using enum TStructureForcesResultType;
using enum TStructureForcesResultTypeVector;
using test::TStructureProviderModel;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Spacing = TStructureProviderModel::Spacing;

double F(TStructureForcesResultType AResult) { return TStructureProviderModel::ForceValue(AResult); }
double FSP(TStructureForcesResultType AResult) { return 100.0 + F(AResult); }
TQvxPointRec V(TStructureForcesResultTypeVector AVector) { return TStructureProviderModel::VectorValue(AVector); }

struct TRow {
  TContourType Type;
  TStructure* Structure;
  bool Answered;
  double Value = 0.0;
};

template <class F>
void ExpectRows(TDataProvider& AProvider, F AContextOf, std::initializer_list<TRow> ARows) {
  for (const TRow& row : ARows) {
    SCOPED_TRACE(ContourTypeIdentifierText(row.Type) + " at " + row.Structure->ClassName());
    double value = -12345.0;
    const bool answered = AProvider.GetScalarData(AContextOf(row.Type, row.Structure), value);
    ASSERT_EQ(answered, row.Answered);
    if (!answered) continue;
    if (std::isnan(row.Value)) EXPECT_TRUE(std::isnan(value)) << value;
    else EXPECT_NEAR(value, row.Value, 1e-9);
  }
}

TEST(AtomicStructureProviders, NodeScalarsByStructureType) {
  TStructureProviderModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  const auto at = [&](TContourType AType, TStructure* AStructure) { return m.AtNode(AType, AStructure); };
  ExpectRows(*provider, at,
             {
                 {ctLinearStructureN, m.Pile, true, F(rtN)},
                 {ctLinearStructureN, m.Plate, true, NaN},  // not a force of plates
                 {ctLinearStructureTskin, m.Pile, true, F(rtTractionN)},
                 {ctLinearStructureT3_EnvelopeMin, m.Plate, true, 0},
                 {ctLinearStructureT2_EnvelopeMax, m.Pile, true, 0},
                 {ctPlaneStructureN11, m.Plate, true, F(rtNxx)},
                 {ct2DNz, m.PileRow, true, F(rtNyy)},
                 {ctPlaneStructureM11, m.Plate, true, F(rtMxx)},  // 3D: plates
                 {ct2DM, m.Plate2D, true, NaN},
                 {ctCtunnel, m.Plate, true, F(rtTunnelContraction)},
                 {ctCplanar, m.Plate, true, 0.5 * F(rtTunnelContraction)},
                 {ct2DEmbeddedStructureNx, m.PileRow, true, Spacing * F(rtNxx)},
                 {ct2DEmbeddedStructureNx, m.Cable2D, true, Spacing * F(rtNxx)},
                 {ct2DEmbeddedStructureNx, m.Plate, true, NaN},
                 {ctTskinMax, m.PileRow, true, Spacing * F(rtTMax)},
                 {ctTSBond, m.Cable2D, true, Spacing * F(rtTractionN)},
                 {ctTSBond, m.Cable3D, true, F(rtTractionN)},
                 {ctTNBond2, m.Cable3D, true, F(rtTractionT)},
                 {ctInterfaceEffectiveNormalStress, m.Interface, true, F(rtTrn)},
                 {ctPExcess, m.Interface, true, F(rtPExcess)},
                 {ctTemperature, m.Plate2D, true, F(rtTemperature)},
                 {ctPlateRotY, m.Plate, true, V(rtvRot).Y},
                 {ctQ1, m.Interface, true, V(rtvWaterFlow).Y},
                 {ctSpringForce, m.PointSupport, true, 42.0},
                 {ct2DFixedAnchorLength, m.FixedAnchor, true, m.FixedAnchor->Length()},
                 {ct3DAnchorForce, m.FixedAnchor, true, F(rtN)},
                 {ctSPUtot, m.Plate, true, V(rtvSumPhaseDisplacements).Length()},
                 {ctSPUz, m.Plate2D, false},  // not in the set: the node values decline it
                 {ctSPUx, m.Interface, false},
                 {ctElementID, m.Cable3D, true, 7},
                 {ctLocalNumber, m.Plate, true, 1},
                 {ctNodeID, m.Plate, true, static_cast<double>(m.Plate->FirstNode().ID())},
                 {ctUx, m.Plate, false},
             });
  // 2D point loads carry the bending moments.
  ExpectRows(*provider, at, {{ctBendingMoment2D, m.PointLoad, true, NaN}});
}

TEST(AtomicStructureProviders, FootForceOnlyAtTheFootNodeOfTheChain) {
  TStructureProviderModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  double value = 0.0;
  const std::int32_t last = m.Pile->Nodes().Count() - 1;
  EXPECT_TRUE(provider->GetScalarData(m.AtNode(ctFootForce, m.Pile, last), value));
  EXPECT_EQ(value, TStructureProviderModel::FootForce);
  EXPECT_TRUE(provider->GetScalarData(m.AtNode(ctFootForce, m.Pile, 0), value));
  EXPECT_TRUE(std::isnan(value));
  // Another pile of the chain: its nodes are not the foot node.
  EXPECT_TRUE(provider->GetScalarData(m.AtNode(ctFootForce, m.UpperPile, last), value));
  EXPECT_TRUE(std::isnan(value));
  m.Data->EmbeddedPileFootDataList().Clear();
  EXPECT_TRUE(provider->GetScalarData(m.AtNode(ctFootForce, m.Pile, last), value));
  EXPECT_TRUE(std::isnan(value));
}

TEST(AtomicStructureProviders, StressPointScalarsAndPointsWithoutForces) {
  TStructureProviderModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStructureStressPointDataProvider>();
  const auto at = [&](TContourType AType, TStructure* AStructure) { return m.AtStressPoint(AType, AStructure, 1); };
  ExpectRows(*provider, at,
             {
                 {ctLinearStructureN, m.Pile, true, FSP(rtN)},
                 {ctLinearStructureN, m.Plate, true, NaN},
                 {ctLinearStructureM1, m.Pile, true, FSP(rtTorsionMoment)},
                 {ctPlaneStructureQ23_EnvelopeMax, m.Plate, true, FSP(rtQyz_EMax)},
                 {ctPlaneStructureM12_EnvelopeMin, m.Plate, true, FSP(rtMxy_EMin)},
                 {ctPlaneStructureM11, m.Plate, true, FSP(rtMxx)},
                 {ctInterfaceShearStress, m.Interface, true, 6.0},
                 {ctInterfaceShearStress2, m.Interface, true, 7.0},
                 {ctDiscontinuityShearStress, m.Interface, true, NaN},
                 {ct2DEmbeddedPileRowM, m.PileRow, true, Spacing * FSP(rtMxx)},
                 {ctTNBond, m.Cable2D, true, Spacing * FSP(rtTractionS)},
                 {ctElementID, m.PileRow, true, 5},
                 {ctLocalNumber, m.Plate, true, 2},
                 {ctStressPointID, m.Plate, true, 2},  // the base: the stress point's number
                 // No state stated: none (not elastic).
                 {ctPlasticPoint, m.Plate, true, NaN},
                 {ctUx, m.Plate, false},
             });
  m.Plate->GetStressPoints(1)->SetIPL(3);
  ExpectRows(*provider, at, {{ctPlasticPoint, m.Plate, true, 3}});
  // A stress point without a force record holds none of its forces (no value, never 0); its state, its numbers and
  // what other providers answer stay as they are.
  m.Plate->SPForcesList().Clear();
  ExpectRows(*provider, at,
             {{ctLinearStructureN, m.Plate, true, NaN},
              {ctPlaneStructureN11, m.Plate, true, NaN},
              {ctPlaneStructureM11, m.Plate, true, NaN},
              {ctPlaneStructureQ23_EnvelopeMax, m.Plate, true, NaN},
              {ctPlasticPoint, m.Plate, true, 3},
              {ctElementID, m.Plate, true, static_cast<double>(m.Plate->ID())},
              {ctStressPointID, m.Plate, true, 2},
              {ctUx, m.Plate, false}});
}

TEST(AtomicStructureProviders, StructureScalarsByTypeAndDimension) {
  TRootDataProvider root;
  auto* provider = [&] { return root.AddDataProvider<TAtomicStructureDataProvider>(); }();
  for (const bool is3D : {true, false}) {
    TStructureProviderModel m(is3D);
    const auto of = [&](TContourType AType, TStructure* AStructure) { return m.OfStructure(AType, AStructure); };
    SCOPED_TRACE(is3D ? "3D" : "2D");
    ExpectRows(*provider, of,
               {
                   {ctLength, m.Interface, true, is3D ? NaN : m.Interface->GetAreaLength()},
                   {ctLength, m.Pile, true, m.Pile->GetAreaLength()},
                   {ctLength, m.Plate, true, NaN},
                   {ctArea, m.Interface, true, is3D ? m.Interface->GetAreaLength() : NaN},
                   {ctIsCurved, m.Plate2D, true, 0},
                   {ctIsCurved, m.Pile, true, NaN},
                   {ctQualitySICN, m.Plate2D, false},
                   {ctQualityLinLength, m.Pile, true, 0},  // no longest line known
                   {ctElementID, m.Interface, true, 8},
                   {ctLocalNumber, m.Interface, true, 1},
                   {ctVirtualInterfaceThickness, m.Interface, true, m.Interface->InterfVThickness()},
                   {ctWellDischarge, m.Pile, true, NaN},
                   {ctUx, m.Pile, false},
               });
  }
}

TEST(AtomicStructureProviders, LoadsAndStructureVectors) {
  TStructureProviderModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  auto* water = root.AddDataProvider<TAtomicWaterLoadDataProvider>();
  TQvxPointRec v;
  const auto vector = [&](TDataProvider& AProvider, TContourType AType, TStructure* AStructure) {
    EXPECT_TRUE(AProvider.GetVectorData(m.AtNode(AType, AStructure), v)) << ContourTypeIdentifierText(AType);
    return v;
  };
  m.Data->SetCallType(TCallType::cltCalculationResults);
  EXPECT_EQ(vector(*provider, ctF, m.PointLoad), V(rtvAppliedLoad));
  EXPECT_EQ(vector(*provider, ctFprev, m.PointLoad), V(rtvPrevLoad));
  EXPECT_EQ(vector(*provider, ctM, m.PointLoad), V(rtvAppliedMoment));
  m.Data->SetCallType(TCallType::cltPreview);
  EXPECT_EQ(vector(*provider, ctF, m.PointLoad), V(rtvLoad));
  EXPECT_EQ(vector(*provider, ctFprev, m.PointLoad), (TQvxPointRec{0, 0, 0}));
  EXPECT_EQ(vector(*provider, ctM, m.PointLoad), V(rtvMoment));
  EXPECT_TRUE(std::isnan(vector(*provider, ctMprev, m.PointLoad).X));
  EXPECT_TRUE(std::isnan(vector(*provider, ctF, m.Plate).X));  // not a point load
  EXPECT_EQ(vector(*provider, ctSPUx, m.Plate), (TQvxPointRec{V(rtvSumPhaseDisplacements).X, 0, 0}));
  EXPECT_EQ(vector(*provider, ctTorsionRotation, m.Pile), V(rtvRot));
  EXPECT_EQ(vector(*provider, ctXYZ, m.PointLoad), V(rtvMovedCoordinate));
  EXPECT_EQ(vector(*provider, ctXYZ, m.Plate), m.Plate->FirstNode().Coord());  // the node values
  EXPECT_EQ(vector(*water, ctWaterLoad, m.Plate), V(rtvWaterLoad));
  EXPECT_EQ(vector(*water, ctWaterLoadRaw, m.Pile), V(rtvWaterLoadRaw));
  EXPECT_FALSE(water->GetVectorData(m.AtNode(ctF, m.PointLoad), v));
}

// The displacement of an interface node relative to the node on its other
// side; without that node's displacements the node values are asked.
TEST(AtomicStructureProviders, RelativeDisplacementAcrossAnInterface) {
  TStructureProviderModel m;
  const TNode here = m.Interface->FirstNode();
  const TNode other = m.Model->Nodes().Add(here.Coord().X, here.Coord().Y, here.Coord().Z);
  m.Interface->SetNodesW(0, other);
  m.Model->GenInfo()->SetNrNodes(m.Model->Nodes().Count());
  m.Data->SetLoadedResultGroups(test::ResultGroupSetOf({1}));
  TBufNodeVectorData& u = m.Data->GetVectorContourBuffer(ctUtot);
  u.SetVector(here.ID(), 1, 2, 3);
  u.SetVector(other.ID(), 0.5, 0.5, 0.5);
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  TQvxPointRec v;
  EXPECT_TRUE(provider->GetVectorData(m.AtNode(ctIRelUtot, m.Interface), v));
  EXPECT_EQ(v, (TQvxPointRec{0.5, 1.5, 2.5}));
  EXPECT_FALSE(provider->GetVectorData(m.AtNode(ctIReldUtot, m.Interface), v));  // no incremental displacements
  EXPECT_FALSE(provider->GetVectorData(m.AtNode(ctIRelUtot, m.Pile), v));        // no other side
}

// A value per unit of spacing needs the structure's material; a node without
// a force record is a missing dependency of the request.
TEST(AtomicStructureProviders, MissingMaterialAndForcesAreErrorsOfTheRequest) {
  TStructureProviderModel m;
  TRootDataProvider root;
  auto* provider = root.AddDataProvider<TAtomicStructureNodeDataProvider>();
  double value = 0.0;
  m.PileRow->SetMaterialID(9);
  EXPECT_THROW(provider->GetScalarData(m.AtNode(ct2DEmbeddedPileRowQ, m.PileRow), value), EDataProviderMaterialMissing);
  m.Plate->Forces().Clear();
  EXPECT_THROW(provider->GetScalarData(m.AtNode(ctPlaneStructureN11, m.Plate), value), EDataProviderGetForce);
  EXPECT_THROW(provider->GetScalarData(m.OfStructure(ctLinearStructureN, m.Pile), value), EDataProviderGetNode);
}

}  // namespace atomic_structure_providers_test
}  // namespace qvx
