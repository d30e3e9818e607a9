#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/datamodel/Materials.h"
#include "results/AtomicSoilDataProvider.h"
#include "results/AtomicSoilNodeDataProvider.h"
#include "results/AtomicSoilStressPointDataProvider.h"
#include "results/DerivedSoilDataProvider.h"
#include "results/RootDataProvider.h"
#include "results/SoilScalarResults.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/FakeDataProviders.h"

namespace qvx {
namespace atomic_soil_providers_test {

using enum TContourType;
using test::TAtomicProviderModel;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row of a provider's table: answered or declined, and the value when answered.
struct TRow {
  TContourType Type;
  bool Answered;
  double Value = 0.0;
};

void ExpectRow(TDataProvider& AProvider, TDataQueryContext AContext, const TRow& ARow) {
  AContext.FContourType = ARow.Type;
  double value = -12345.0;
  const bool answered = AProvider.GetScalarData(AContext, value);
  SCOPED_TRACE(ContourTypeIdentifierText(ARow.Type));
  ASSERT_EQ(answered, ARow.Answered);
  if (!answered) return;
  if (std::isnan(ARow.Value)) EXPECT_TRUE(std::isnan(value)) << value;
  else EXPECT_NEAR(value, ARow.Value, 1e-9);
}

double G(std::int32_t AGroup) { return TAtomicProviderModel::GroupValue(AGroup, 0); }

// The scalar table of the node and the stress-point provider in a Mohr-Coulomb
// cluster: the first element's own values at its first node and first stress point.
TEST(AtomicSoilProviders, ScalarTablesAtNodesAndStressPointsOfAMohrCoulombCluster) {
  TAtomicProviderModel m;
  m.SetSoilModel(m.First, test::MohrCoulombModel);
  TRootDataProvider root;
  auto* node = root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  auto* point = root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  const TNode first = m.First->Node(0);
  TDataQueryContext atNode = m.AtNode(ctUndefined, m.First, first);
  atNode.FNoStateParameterDefaultResult = -99.0;
  TDataQueryContext atPoint = m.AtStressPoint(ctUndefined, m.First);
  atPoint.FNoStateParameterDefaultResult = -99.0;
  const double clusterID = m.First->Cluster()->ID();
  //                  contour type, node: answered, value; stress point: answered, value
  const struct {
    TContourType Type;
    bool AtNode;
    double NodeValue;
    bool AtPoint;
    double PointValue;
  } rows[] = {
      {ctPExcess, true, -1, true, -1},
      {ctPSteadyWithSuction, true, -2, true, -2},
      {ctPExcessTotalMin, true, -3, true, -3},
      {ctPExcessTotalMax, true, -4, true, -4},
      {ctPExcessPhaseMin, true, -5, true, -5},
      {ctPExcessPhaseMax, true, -6, true, -6},
      {ctTemperature, true, G(16), true, G(16)},
      // Saturation in percent and relative permeability are clamped to their fixed ranges.
      {ctSaturation, true, 100, true, 100},
      {ctIsotropicPreconsolidationStress, true, G(20), true, G(20)},
      {ctE, true, G(22), true, G(22)},
      {ctEur, true, G(22), true, G(22)},
      {ctC, true, G(21), true, G(21)},
      {ctHardParam, true, G(23), true, G(23)},
      {ctRelPermeability, true, 1, true, 1},
      {ctPActivePhase, true, G(26), true, G(26)},
      {ctEffSaturationAsRatio, true, G(17), true, G(17)},
      {ctIceSaturationAsRatio, true, G(33), true, G(33)},
      {ctSig1_0, true, G(34), true, G(34)},
      {ctPOP, true, G(35), true, G(35)},
      {ctSigmaEffective1Max, true, G(36), true, G(36)},
      {ctOCR1, true, G(37), true, G(37)},
      // Bound to a model the material does not have: NaN at nodes, 0 at stress points.
      {ctASSGammaP, true, NaN, true, 0},
      {ctASSRKappa, true, NaN, true, 0},
      {ctStrainHistory_xx, true, NaN, true, 0},
      {ctFc, true, NaN, true, 0},
      {ctSinPhiMob, true, NaN, true, 0},
      {ctNRev, true, NaN, true, 0},
      // No user-defined parameters in this cluster.
      {ctStateParameter, true, -99, true, -99},
      {ctElementID, true, 1, true, 1},
      {ctClusterID, true, clusterID, true, clusterID},
      {ctLocalNumber, true, 1, true, 1},
      // The node's own values; the stress point's own values.
      {ctNodeID, true, static_cast<double>(first.ID()), false, 0},
      {ctUtotMin, true, 0, false, 0},
      {ctStressPointID, false, 0, true, static_cast<double>(m.First->GetStressPoint(0)->ID())},
      // A point whose step states no plastic state has none (not elastic).
      {ctPlasticPoint, false, 0, true, NaN},
      // Not theirs.
      {ctUx, false, 0, false, 0},
      {ctVolume, false, 0, false, 0},
      {ctPhi, false, 0, false, 0},
  };
  for (const auto& row : rows) {
    ExpectRow(*node, atNode, {row.Type, row.AtNode, row.NodeValue});
    ExpectRow(*point, atPoint, {row.Type, row.AtPoint, row.PointValue});
  }
}

// The material-model quantities of HS small, Concrete, UBC3D and NGI-ADP
// clusters come from their state parameters or groups; a parameter beyond the
// cluster's count is NaN at nodes and 0 at stress points.
TEST(AtomicSoilProviders, ModelQuantitiesFollowTheClusterMaterial) {
  TAtomicProviderModel m;
  TRootDataProvider root;
  auto* node = root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  auto* point = root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  const TDataQueryContext atNode = m.AtNode(ctUndefined, m.First, m.First->Node(0));
  const TDataQueryContext atPoint = m.AtStressPoint(ctUndefined, m.First);
  const auto sp = [](std::int32_t p) { return TAtomicProviderModel::StateParameterValue(p, 0); };
  m.Model->CalcInfo()->Reached()->SetSumMTime(100.0);

  m.SetSoilModel(m.First, test::HSSmallModel, 7);
  for (const TRow& row : {TRow{ctStrainHistory_xx, true, sp(0)}, TRow{ctStrainHistory_zx, true, sp(5)},
                          TRow{ctCurrentStiff, true, sp(6)}}) {
    ExpectRow(*node, atNode, row);
    ExpectRow(*point, atPoint, row);
  }
  // Parameter 7 of 7 (the stored read, before the fixed range of the contour type).
  ExpectRow(*node, atNode, {ctMinRelStiff, true, NaN});
  EXPECT_EQ(soil_scalar_results::SoilScalar(m.AtStressPoint(ctMinRelStiff, m.First), false), 0.0);

  m.SetSoilModel(m.First, test::ConcreteModel);
  for (const TRow& row : {TRow{ctE, true, sp(2)}, TRow{ctDeltaT, true, 100.0 - sp(1)}, TRow{ctUtilFT, true, sp(15)},
                          TRow{ctEpsxzcrE, true, sp(13)}, TRow{ctStrainHistory_xx, true, NaN}}) {
    ExpectRow(*node, atNode, row);
    ExpectRow(*point, atPoint, {row.Type, true, std::isnan(row.Value) ? 0.0 : row.Value});
  }
  m.SetSoilModel(m.First, test::ConcreteModel, 1);
  ExpectRow(*node, atNode, {ctE, true, NaN});
  ExpectRow(*point, atPoint, {ctE, true, 0});
  ExpectRow(*node, atNode, {ctDeltaT, true, NaN});
  ExpectRow(*point, atPoint, {ctDeltaT, true, 100.0});  // the reached time minus nothing

  m.SetSoilModel(m.First, test::UBC3DModel);
  ExpectRow(*node, atNode, {ctNRev, true, sp(3)});
  ExpectRow(*point, atPoint, {ctRUPEffMax, true, sp(12)});

  m.SetSoilModel(m.First, test::NGIADPModel);
  ExpectRow(*node, atNode, {ctASSGammaP, true, G(24)});
  ExpectRow(*point, atPoint, {ctASSRKappa, true, G(25)});

  // User-defined parameters from the cluster's offset on.
  m.SetSoilModel(m.First, test::MohrCoulombModel, 4, 2);
  TDataQueryContext user = atNode;
  user.FStateParameterIndex = 3;
  ExpectRow(*node, user, {ctStateParameter, true, sp(1)});
  user.FStateParameterIndex = 6;
  user.FNoStateParameterDefaultResult = -7;
  ExpectRow(*node, user, {ctStateParameter, true, -7});
}

// Stored values that the two places bound differently.
TEST(AtomicSoilProviders, OcrIsAtLeastOneEverywhereAndPermeabilityIsBoundedByPlace) {
  TAtomicProviderModel m;
  TRootDataProvider root;
  auto* node = root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  auto* point = root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  for (std::int32_t k = 0; k < m.First->NrStressPoints(); ++k) {
    const std::int32_t id = m.First->StressPointNumber(k);
    m.Data->SPValueBuffer(static_cast<TResultGroup>(37))->SetValue(id, 0.5);
    m.Data->SPValueBuffer(static_cast<TResultGroup>(18))->SetValue(id, -0.1);
    m.Data->SPValueBuffer(static_cast<TResultGroup>(15))->SetValue(id, 0.8);
  }
  const TResultGroupSet changed = test::ResultGroupSetOf({15, 18, 37});
  m.Data->ExtrapolateData(changed, m.Model->Nodes(), m.Model->SoilElementList(), &m.Model->StructureList(),
                          &m.Model->SoilStructureLink());
  const TDataQueryContext atNode = m.AtNode(ctUndefined, m.First, m.First->Node(0));
  const TDataQueryContext atPoint = m.AtStressPoint(ctUndefined, m.First);
  // An OCR below 1 cannot be: 1 at both places, as where none is stored (NaN).
  ExpectRow(*node, atNode, {ctOCR1, true, 1.0});
  ExpectRow(*point, atPoint, {ctOCR1, true, 1.0});
  for (std::int32_t k = 0; k < m.First->NrStressPoints(); ++k) {
    const std::int32_t id = m.First->StressPointNumber(k);
    m.Data->SPValueBuffer(static_cast<TResultGroup>(37))->SetValue(id, k == 0 ? NAN : 2.5);
  }
  m.Data->ExtrapolateData(test::ResultGroupSetOf({37}), m.Model->Nodes(), m.Model->SoilElementList(),
                          &m.Model->StructureList(), &m.Model->SoilStructureLink());
  ExpectRow(*point, m.AtStressPoint(ctUndefined, m.First, 0), {ctOCR1, true, 1.0});
  ExpectRow(*point, m.AtStressPoint(ctUndefined, m.First, 1), {ctOCR1, true, 2.5});
  // The stored reads; the fixed range of the contour type then clamps both to 0.
  EXPECT_NEAR(soil_scalar_results::SoilScalar(m.AtNode(ctRelPermeability, m.First, m.First->Node(0)), true), -0.1,
              1e-12);
  EXPECT_EQ(soil_scalar_results::SoilScalar(m.AtStressPoint(ctRelPermeability, m.First), false), 0.0);
  ExpectRow(*node, atNode, {ctRelPermeability, true, 0.0});
  ExpectRow(*node, atNode, {ctSaturation, true, 80.0});
  ExpectRow(*point, atPoint, {ctSaturation, true, 80.0});
}

// A node the step's buffers were not made for answers NaN, never a value read
// outside them; an unloaded vector buffer answers the context's default.
TEST(AtomicSoilProviders, PlacesBeyondTheBuffersAnswerNaNAndUnloadedVectorsTheDefault) {
  TAtomicProviderModel m;
  TRootDataProvider root;
  auto* node = root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  const TNode late = m.Model->Nodes().Add(5.0, 5.0, 5.0);
  TDataQueryContext context = m.AtNode(ctUtotMax, m.First, late);
  double value = 0.0;
  EXPECT_TRUE(node->GetScalarData(context, value));
  EXPECT_TRUE(std::isnan(value));
  context.FContourType = ctUtot;
  TQvxPointRec vector;
  EXPECT_TRUE(node->GetVectorData(context, vector));
  EXPECT_TRUE(std::isnan(vector.X));
  // The node is not one of the element's: the element has no value for it.
  context.FContourType = ctTemperature;
  EXPECT_TRUE(node->GetScalarData(context, value));
  EXPECT_EQ(value, 0.0);

  // The largest node of the step carries the extreme.
  context = m.AtNode(ctUtotMax, m.First, m.Model->Nodes().Items(m.Model->Nodes().Count() - 2));
  EXPECT_TRUE(node->GetScalarData(context, value));
  EXPECT_EQ(value, TAtomicProviderModel::MaxUtot);

  context = m.AtNode(ctVtot, m.First, m.First->Node(0));  // velocities were not loaded
  context.FDefaultVector = {7, 8, 9};
  EXPECT_TRUE(node->GetVectorData(context, vector));
  EXPECT_EQ(vector, (TQvxPointRec{7, 8, 9}));
}

// A node vector of a contour type the result data keeps no node buffer for
// is a missing dependency that names the node.
TEST(AtomicSoilProviders, NodeVectorWithoutBufferNamesTheNode) {
  TAtomicProviderModel m;
  const TNode node = m.First->Node(1);
  try {
    TAtomicNodeDataProvider::ReadNodeVector(*m.Data, ctFlowField, node);
    ADD_FAILURE() << "no error";
  } catch (const EDataProviderReadVectorData& e) {
    EXPECT_EQ(e.ContextInfo(), "While reading node #" + std::to_string(node.ID()));
  }
}

TEST(AtomicSoilProviders, VectorsAndTensorsAtNodesAndStressPoints) {
  TAtomicProviderModel m;
  TRootDataProvider root;
  auto* node = root.AddDataProvider<TAtomicSoilNodeDataProvider>();
  auto* point = root.AddDataProvider<TAtomicSoilStressPointDataProvider>();
  const TNode n = m.NodeAt({1, 0, 0});
  TDataQueryContext atNode = m.AtNode(ctFlowField, m.Second, n);
  TQvxPointRec v;
  EXPECT_TRUE(node->GetVectorData(atNode, v));
  EXPECT_EQ(v, (TQvxPointRec{2, 4, 6}));  // the second element's own value
  atNode.FContourType = ctUtot;
  EXPECT_TRUE(node->GetVectorData(atNode, v));
  EXPECT_NEAR(v.X, 0.01, 1e-12);
  atNode.FContourType = ctXYZ;
  m.Model->CalcInfo()->SetUpdatedMesh(true);
  n.SetUpdatedCoord({1.5, 0, 0});
  EXPECT_TRUE(node->GetVectorData(atNode, v));
  EXPECT_EQ(v, (TQvxPointRec{1.5, 0, 0}));
  m.Model->CalcInfo()->SetUpdatedMesh(false);
  atNode.FContourType = ctCUtot;
  EXPECT_TRUE(node->GetVectorData(atNode, v));
  EXPECT_EQ(v, m.Data->ConnectivityDisplacementData().GetConnectivityDisplacement(n));

  atNode.FContourType = ctSig;
  TStressRec s;
  EXPECT_TRUE(node->GetStressTensorData(atNode, s));
  EXPECT_NEAR(s.Sxx, -20, 1e-9);
  EXPECT_NEAR(s.Szz, -60, 1e-9);
  EXPECT_NEAR(s.Szx, 6, 1e-9);
  atNode.FContourType = ctEps;
  TStrainRec e;
  EXPECT_TRUE(node->GetStrainTensorData(atNode, e));
  EXPECT_NEAR(e.Exx, 0.01, 1e-12);
  EXPECT_NEAR(e.Eyy, -0.003, 1e-12);
  EXPECT_NEAR(e.Gzx, 0.004, 1e-12);
  atNode.FContourType = ctPhi;
  EXPECT_FALSE(node->GetStrainTensorData(atNode, e));
  EXPECT_FALSE(node->GetStressTensorData(atNode, s));

  TDataQueryContext atPoint = m.AtStressPoint(ctSig, m.Second, 2);
  EXPECT_TRUE(point->GetStressTensorData(atPoint, s));
  EXPECT_EQ(s.Szz, -60.0);
  atPoint.FContourType = ctUtot;
  EXPECT_TRUE(point->GetVectorData(atPoint, v));
  EXPECT_NEAR(v.X, 0.01 * m.Second->GetStressPoint(2)->Coord().X, 1e-12);
  atPoint.FContourType = ctHydraulicGradientTot;
  EXPECT_TRUE(point->GetVectorData(atPoint, v));
  EXPECT_EQ(v.Z, 6.0);
  atPoint.FContourType = ctXYZ;
  EXPECT_TRUE(point->GetVectorData(atPoint, v));
  EXPECT_EQ(v, m.Second->GetStressPoint(2)->Coord());
  atPoint.FContourType = ctdEps;
  EXPECT_TRUE(point->GetStrainTensorData(atPoint, e));
  EXPECT_TRUE(std::isnan(e.Exx) || e.Exx == 0.0);  // incremental strains were not loaded
}

TEST(AtomicSoilProviders, ElementValuesAreAnsweredOnlyInTheirDimension) {
  TAtomicProviderModel m;
  TRootDataProvider root;
  auto* soil = root.AddDataProvider<TAtomicSoilDataProvider>();
  TDataQueryContext context;
  context.InitializeRecord(m.Data, ctUndefined, m.First, static_cast<TStructure*>(nullptr));
  const double clusterID = m.First->Cluster()->ID();
  for (const TRow& row :
       {TRow{ctVolume, true, m.First->GetDet(false)}, TRow{ctQualitySICN, true, m.First->GetQualitySICN(false)},
        TRow{ctQualityLength, true, m.First->GetLengthQuality(false)}, TRow{ctIsCurved, true, 0},
        TRow{ctElementID, true, 1}, TRow{ctClusterID, true, clusterID}, TRow{ctLocalNumber, true, 1},
        TRow{ctArea, false}, TRow{ctQualityMesh, false}, TRow{ctDeconfinement, false}, TRow{ctUx, false}})
    ExpectRow(*soil, context, row);

  auto model2D = test::CreateDataModel();
  test::BuildTriangleStripModel(*model2D);
  TSoilElem* triangle = model2D->SoilElementList()[0];
  context.InitializeRecord(model2D->ResultData(), ctUndefined, triangle, static_cast<TStructure*>(nullptr));
  for (const TRow& row :
       {TRow{ctArea, true, 0.5 * triangle->GetDet(false)}, TRow{ctQualityMesh, true, triangle->GetQQuality(false)},
        TRow{ctDeconfinement, true, triangle->Cluster()->Deconfinement()}, TRow{ctVolume, false},
        TRow{ctQualityArea, false}, TRow{ctQualitySpheres, false}, TRow{ctQualitySICN, false}})
    ExpectRow(*soil, context, row);
  EXPECT_NEAR(0.5 * triangle->GetDet(false), 0.5, 1e-12);  // half a unit cell
}

// The derived provider asks its own chain for its inputs and applies the
// cluster material's strength.
TEST(AtomicSoilProviders, DerivedSoilQuantitiesComeFromTheChainsStressAndTheMaterial) {
  TAtomicProviderModel m;
  TRootDataProvider root;
  auto* inputs = root.AddDataProvider<test::TRecordingDataProvider>();
  auto* derived = root.AddDataProvider<TDerivedSoilDataProvider>();
  inputs->Stresses[ctSig] = {-300, -200, -100, 0, 0, 0};
  inputs->Scalars[ctHeight] = 0.0;
  inputs->Scalars[ctC] = 0.0;
  inputs->Scalars[ctIsotropicPreconsolidationStress] = 0.0;
  inputs->Vectors[ctXYZ] = {0, 0, 0};
  auto* material = dynamic_cast<test::TFakeMaterialX*>(m.First->Cluster()->MaterialX());
  material->Set("phi", 30.0);
  m.SetSoilModel(m.First, test::MohrCoulombModel);
  const TDataQueryContext context = m.AtStressPoint(ctUndefined, m.First);

  ExpectRow(*derived, context, {ctPhi, true, std::asin(-0.5)});
  // τmax = -(σ1 + σ3)/2 sin φ with ΣMsf 0 taken as 1; mobilised 100 of it.
  ExpectRow(*derived, context, {ctTotalShearStrength, true, 100.0});
  ExpectRow(*derived, context, {ctRelativeShearStress, true, 1.0});
  ExpectRow(*derived, context, {ctIsotropicOCR, true, 0.0});  // no cap in Mohr-Coulomb
  EXPECT_EQ(inputs->Asked.front(), ctSig);

  // Hardening Soil: isotropic and softening with M = 1, so peq = sqrt(p² + q²).
  m.SetSoilModel(m.First, 3);
  const double peq = std::sqrt(200.0 * 200.0 + 30000.0);
  inputs->Scalars[ctIsotropicPreconsolidationStress] = 2 * peq;
  ExpectRow(*derived, context, {ctEquivalentIsotropicStress, true, peq});
  ExpectRow(*derived, context, {ctIsotropicOCR, true, 2.0});
  // No strain at all keeps the initial void ratio n / (1 - n).
  material->Set("nInit", 0.5);
  m.SetSoilModel(m.First, test::MohrCoulombModel);
  inputs->Strains[ctEps] = {};
  ExpectRow(*derived, context, {ctVoidRatio, true, 1.0});
}

}  // namespace atomic_soil_providers_test
}  // namespace qvx
