#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructureCable2D.h"
#include "model/datamodel/StructureDiscontinuity.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructureInterface2D.h"
#include "model/datamodel/StructurePlate.h"
#include "results/DerivedStructureDataProviders.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/DerivedProviderFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace derived_structure_providers_test {

using enum TContourType;
using test::TDerivedChainModel;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const double Tan30 = std::tan(std::numbers::pi / 6);

const ClassInfo& DiscontinuityMaterialClass() {
  static const ClassInfo info{"TQvxDiscontinuityMaterialX", &test::FakeMaterialClasses().MaterialXBase};
  return info;
}

// A plane model with an interface, a discontinuity and a plate at the
// structure-node chain; the interface's soil material (framework number 1) has
// c = 10, φ = 30°, Ri = 1.
class TInterfaceModel : public TDerivedChainModel {
public:
  TStructureInterface2D* Interface =
      AddStructure(std::make_unique<TStructureInterface2D>(1, 3), {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}});
  TStructureDiscontinuity2D* Discontinuity =
      AddStructure(std::make_unique<TStructureDiscontinuity2D>(2, 3, false), {{0, 1, 0}, {0.5, 1, 0}, {1, 1, 0}});
  TStructurePlate* Plate = AddStructure(std::make_unique<TStructurePlate>(3),
                                        {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {0, 3, 0}, {1, 3, 0}, {0, 4, 0}});
  test::TFakeMaterialX* Soil = MaterialsX.Add("Soil", 1, &test::FakeMaterialClasses().SoilMaterialX);

  TInterfaceModel() : TDerivedChainModel(false) {
    test::AddStructureNodeDerivedProviders(Root);
    Soil->Set("SoilModel", 2);
    Soil->Set("phi", 30);
    Soil->Set("zzzCRefOutput", 10);
    Soil->Set("Rinter", 1);
    for (TStructure* structure : {static_cast<TStructure*>(Interface), static_cast<TStructure*>(Discontinuity),
                                  static_cast<TStructure*>(Plate)})
      structure->SetMaterialID(1);
    Stored->Vectors = {{ctXYZ, {0, 0, 0}}};
  }
  void SetInterfaceStress(double ASigmaN, double ATau1, double ATau2 = 0.0) {
    Stored->Scalars[ctInterfaceEffectiveNormalStress] = ASigmaN;
    Stored->Scalars[ctInterfaceShearStress] = ATau1;
    Stored->Scalars[ctInterfaceShearStress2] = ATau2;
  }
};

// The relative shear stress of an interface: mobilised over available shear
// stress, with the available stress divided by the strength-reduction sum and
// the ratio capped at 1.
TEST(DerivedStructureProviders, InterfaceRelativeShearStressWithStrengthReduction) {
  const double tauMax = 10 + 100 * Tan30;  // ≈ 67.7
  const struct {
    const char* Name;
    double SumMsf, SigmaN, Tau1, Tau2, C, TauMax, Relative;
  } cases[] = {
      {"example", 1, -100, 30, 0, 10, tauMax, 30 / tauMax},
      {"two shear components", 1, -100, 18, 24, 10, tauMax, 30 / tauMax},
      {"strength halved", 2, -100, 30, 0, 10, tauMax / 2, 60 / tauMax},
      {"sum below 1e-10 counts as 1", 1e-12, -100, 30, 0, 10, tauMax, 30 / tauMax},
      {"beyond the strength", 1, -100, 100, 0, 10, tauMax, 1},
      {"no strength", 1, 0, 5, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TInterfaceModel m;
    m.Reached().SetSumMSf(c.SumMsf);
    m.Soil->Set("zzzCRefOutput", c.C);
    m.SetInterfaceStress(c.SigmaN, c.Tau1, c.Tau2);
    EXPECT_NEAR(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Interface)), c.TauMax, 1e-9);
    EXPECT_NEAR(m.Scalar(m.AtNode(ctInterfaceRelativeShearStress, m.Interface)), c.Relative, 1e-9);
  }
  TInterfaceModel m;
  m.SetInterfaceStress(-100, 30);
  EXPECT_NEAR(m.Scalar(m.AtNode(ctInterfaceRelativeShearStress, m.Interface)), 0.443, 5e-4);
}

// Cohesion grows with depth below the reference level; a compressive normal
// stress raises the strength.
TEST(DerivedStructureProviders, CohesionIncreasesBelowTheReferenceLevel) {
  TInterfaceModel m;
  m.Soil->Set("zzzCIncOutput", 2);
  m.Soil->Set("VerticalRef", 5);
  m.SetInterfaceStress(0, 1);
  m.Stored->Vectors[ctXYZ] = {0, 1, 0};
  EXPECT_NEAR(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Interface)), 18, 1e-9);
  m.Stored->Vectors[ctXYZ] = {0, 7, 0};
  EXPECT_NEAR(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Interface)), 10, 1e-9);
}

// Classic materials give their parameters by name and their own Ri;
// discontinuity materials of the framework carry their strength (Ri = 1).
TEST(DerivedStructureProviders, StrengthParametersOfClassicAndDiscontinuityMaterials) {
  {
    TInterfaceModel m;
    test::TFakeMaterialX* joint = m.MaterialsX.Add("Joint", 1, &DiscontinuityMaterialClass());
    joint->Set("phi", 30);
    joint->Set("zzzCRefOutput", 10);
    joint->Set("Rinter", 0.5);
    m.Stored->Scalars = {{ctDiscontinuityEffectiveNormalStress, -100}, {ctDiscontinuityShearStress, 30}};
    m.Stored->Scalars[ctDiscontinuityShearStress2] = 0;
    EXPECT_NEAR(m.Scalar(m.AtNode(ctDiscontinuityTauMax, m.Discontinuity)), 10 + 100 * Tan30, 1e-9);
    // The values are kept in the result data's cache per material.
    EXPECT_GT(m.Data->MaterialXPropertyCache().Count(), 0u);
  }
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  TInterfaceModel m;
  test::TFakeMaterial* soil = m.Materials.Add("Soil", 1, &test::FakeMaterialClasses().MatSoil);
  soil->Set("ppSoilModel", 2);
  soil->Set("ppPhi", 30);
  soil->Set("ppCRef", 10);
  soil->Set("ppRInter", 0.5);
  m.SetInterfaceStress(-100, 30);
  EXPECT_NEAR(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Interface)), (10 + 100 * Tan30) / 2, 1e-9);
}

// A strength asked of a structure it does not apply to is NaN, and answered;
// without a material the strength is 0 and the relative stress 0.
TEST(DerivedStructureProviders, StrengthsOfOtherStructuresAndMissingMaterials) {
  TInterfaceModel m;
  m.SetInterfaceStress(-100, 30);
  m.Stored->Scalars[ctDiscontinuityEffectiveNormalStress] = -100;
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Plate))));
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctInterfaceRelativeShearStress, m.Discontinuity))));
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctDiscontinuityTauMax, m.Interface))));
  m.Interface->SetMaterialID(7);
  EXPECT_EQ(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Interface)), 0.0);
  EXPECT_EQ(m.Scalar(m.AtNode(ctInterfaceRelativeShearStress, m.Interface)), 0.0);
}

// Without a strength (τmax NaN: the normal stress is missing) an interface
// and a discontinuity count as fully mobilised, as the soil does; a missing
// shear stress beside a strength leaves the ratio unknown.
TEST(DerivedStructureProviders, RelativeShearStressWithoutAStrengthIsOne) {
  TInterfaceModel m;
  test::TFakeMaterialX* joint = m.MaterialsX.Add("Joint", 1, &DiscontinuityMaterialClass());
  joint->Set("phi", 30);
  joint->Set("zzzCRefOutput", 10);
  m.SetInterfaceStress(NaN, 30);
  m.Stored->Scalars[ctDiscontinuityEffectiveNormalStress] = NaN;
  m.Stored->Scalars[ctDiscontinuityShearStress] = 30;
  m.Stored->Scalars[ctDiscontinuityShearStress2] = 0;
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctInterfaceTauMax, m.Interface))));
  EXPECT_EQ(m.Scalar(m.AtNode(ctInterfaceRelativeShearStress, m.Interface)), 1.0);
  EXPECT_EQ(m.Scalar(m.AtNode(ctDiscontinuityRelativeShearStress, m.Discontinuity)), 1.0);
  m.SetInterfaceStress(-100, NaN);
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctInterfaceRelativeShearStress, m.Interface))));
}

TEST(DerivedStructureProviders, TotalNormalStressesAddTheActivePorePressure) {
  TInterfaceModel m;
  m.Stored->Scalars = {
      {ctInterfaceEffectiveNormalStress, -100}, {ctDiscontinuityEffectiveNormalStress, -50}, {ctPActive, -20}};
  EXPECT_EQ(m.Scalar(m.AtNode(ctInterfaceTotalNormalStress, m.Plate)), -120.0);
  EXPECT_EQ(m.Scalar(m.AtNode(ctDiscontinuityTotalNormalStress, m.Discontinuity)), -70.0);
}

// Vector families: the length of the total, a component of it.
TEST(DerivedStructureProviders, ComponentsAndTotalsOfStructureVectors) {
  TDerivedChainModel m;
  test::AddStructureStressPointDerivedProviders(m.Root);
  m.Stored->Vectors = {{ctF, {3, 4, 12}},
                       {ctRBUtot, {1, 2, 2}},
                       {ctXYZend, {5, 6, 7}},
                       {ctqstart, {0, -2, 0}},
                       {ctPrescribedDisplacementCondition, {1, 0, 1}}};
  const struct {
    TContourType Type;
    double Value;
  } rows[] = {{ctF, 13},
              {ctFy, 4},
              {ctRBUtot, 3},
              {ctRBUz, 2},
              {ctYend, 6},
              {ctqystart, -2},
              {ctPrescribedDisplacementConditionZ, 1}};
  for (const auto& row : rows) EXPECT_EQ(m.Scalar(row.Type), row.Value) << ContourTypeIdentifierText(row.Type);
  // The condition's total is not a length of this provider.
  TDataQueryContext total = m.Context(ctPrescribedDisplacementCondition);
  total.FErrorReportingMode = ermReturnDefault;
  double value = 0.0;
  EXPECT_FALSE(m.Root.GetScalarData(total, value));
}

// Displacements in a beam's local axes, as scalars and along the axis.
TEST(DerivedStructureProviders, DisplacementsInLocalAxes) {
  TDerivedChainModel m;
  test::AddStructureNodeDerivedProviders(m.Root);
  auto* beam = m.AddStructure(std::make_unique<TStructureBeam>(1), {{0, 0, 0}, {0.5, 0.5, 0}, {1, 1, 0}});
  const double h = std::sqrt(0.5);
  beam->LocalCoords().Axis1 = {h, h, 0};
  beam->LocalCoords().Axis2 = {-h, h, 0};
  beam->LocalCoords().Axis3 = {0, 0, 1};
  m.Stored->Vectors = {{ctUtot, {1, 3, 2}}, {ctdUtot, {2, 0, 0}}};
  m.Stored->Scalars = {{ctUrel2, 0.5}};
  EXPECT_NEAR(m.Scalar(m.AtNode(ctU1, beam)), 4 * h, 1e-12);
  EXPECT_NEAR(m.Scalar(m.AtNode(ctU2, beam)), 2 * h, 1e-12);
  EXPECT_NEAR(m.Scalar(m.AtNode(ctU3, beam)), 2, 1e-12);
  EXPECT_NEAR(m.Scalar(m.AtNode(ctdU2, beam)), -2 * h, 1e-12);
  const TQvxPointRec u1 = m.Vector(m.AtNode(ctU1, beam));
  EXPECT_NEAR(u1.X, 2, 1e-12);
  EXPECT_NEAR(u1.Y, 2, 1e-12);
  const TQvxPointRec rel = m.Vector(m.AtNode(ctUrel2, beam));
  EXPECT_NEAR(rel.X, -0.5 * h, 1e-12);
  EXPECT_NEAR(rel.Y, 0.5 * h, 1e-12);
}

// Relative skin and bond forces guard a zero maximum; the mesh-quality ratio a
// vanishing longest line.
TEST(DerivedStructureProviders, RelativeForcesAndLineQuality) {
  TDerivedChainModel m(false);
  test::AddStructureNodeDerivedProviders(m.Root);
  auto* row = m.AddStructure(std::make_unique<TStructureEmbeddedBeam>(1, 3), {{0, 0, 0}, {0, -1, 0}, {0, -2, 0}});
  auto* cable = m.AddStructure(std::make_unique<TStructureCable2D>(2, 3), {{1, 0, 0}, {1, -1, 0}, {1, -2, 0}});
  auto* beam = m.AddStructure(std::make_unique<TStructureBeam>(3), {{2, 0, 0}, {2, -1, 0}, {2, -2, 0}});
  ASSERT_EQ(row->StructureType(), TStructureType::fsEmbeddedPileRow);
  m.Stored->Scalars = {{ctTskinMax, -40}, {ctEmbeddedStructureT1, 10}, {ctTSBondMax, 0}, {ctTSBond, 5}, {ctLength, 3}};
  EXPECT_EQ(m.Scalar(m.AtNode(ctTskinRel, row)), 0.25);
  EXPECT_EQ(m.Scalar(m.AtNode(ctTSBondRel, cable)), 0.0);
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctTskinRel, cable))));
  m.Stored->Scalars[ctTskinMax] = 0;
  EXPECT_EQ(m.Scalar(m.AtNode(ctTskinRel, row)), 0.0);
  m.Stored->Asked.clear();
  EXPECT_EQ(m.Scalar(m.AtNode(ctQualityLinLength, beam)), 0.0);
  EXPECT_EQ(std::count(m.Stored->Asked.begin(), m.Stored->Asked.end(), ctLength), 0);
  m.Data->SetMaxLineLength(4);
  EXPECT_EQ(m.Scalar(m.AtNode(ctQualityLinLength, beam)), 0.75);
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ctQualityLinLength, cable))));
}

// The force of a 2D anchor per anchor: the force per metre times the
// out-of-plane spacing; NaN in a generated-mesh view and for other structures.
TEST(DerivedStructureProviders, AnchorForcePerAnchor) {
  TDerivedChainModel m(false);
  test::AddStructureNodeDerivedProviders(m.Root);
  m.MaterialsX.Add("Anchor", 1, &test::FakeMaterialClasses().AnchorMaterialX)->Set("LSpacing", 2.0);
  auto* anchor = m.AddStructure(std::make_unique<TStructureAnchor>(1), {{0, 0, 0}, {3, -1, 0}});
  auto* beam = m.AddStructure(std::make_unique<TStructureBeam>(2), {{5, 0, 0}, {5, -1, 0}, {5, -2, 0}});
  for (TStructure* structure : {static_cast<TStructure*>(anchor), static_cast<TStructure*>(beam)}) {
    structure->SetMaterialID(1);
    structure->CreateForces();
    for (TStructureForces* forces : structure->Forces()) {
      forces->SetResult(TStructureForcesResultType::rtN, -150);
      forces->SetResult(TStructureForcesResultType::rtN_EMin, -200);
      forces->SetResult(TStructureForcesResultType::rtN_EMax, -100);
    }
  }
  EXPECT_EQ(m.Scalar(m.AtNode(ct2DAnchorForce, anchor, 1)), -300.0);
  EXPECT_EQ(m.Scalar(m.AtNode(ct2DAnchorForceMin, anchor)), -400.0);
  EXPECT_EQ(m.Scalar(m.AtNode(ct2DAnchorForceMax, anchor)), -200.0);
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ct2DAnchorForce, beam))));
  m.Data->SetCallType(TCallType::cltGeneratedMesh);
  EXPECT_TRUE(std::isnan(m.Scalar(m.AtNode(ct2DAnchorForce, anchor))));
  // A missing material is an error of the request, not a value.
  m.Data->SetCallType(TCallType::cltCalculationResults);
  anchor->SetMaterialID(5);
  EXPECT_THROW(m.Scalar(m.AtNode(ct2DAnchorForce, anchor)), EDataProviderMaterialMissing);
}

// Water flow of a plane interface: normal flow along the normal, the first
// tangential flow along the line, no second tangential flow.
TEST(DerivedStructureProviders, InterfaceWaterFlowInAPlaneModel) {
  TInterfaceModel m;
  m.Interface->CreateForces();
  for (TStructureForces* forces : m.Interface->Forces())
    forces->SetResultVector(TStructureForcesResultTypeVector::rtvWaterFlow, {2, 3, 4});
  m.Plate->CreateForces();
  const TNode node = m.Interface->Nodes().Items(1);
  const TQvxPointRec n = m.Interface->GetNormalAtNode(node);
  ASSERT_NEAR(n.Length(), 1.0, 1e-12);
  TDataQueryContext context = m.AtNode(ctQn, m.Interface, 1);
  const TQvxPointRec qn = m.Vector(context);
  EXPECT_NEAR(qn.X, 2 * n.X, 1e-12);
  EXPECT_NEAR(qn.Y, 2 * n.Y, 1e-12);
  context.FContourType = ctQ1;
  const TQvxPointRec qs = m.Vector(context);
  EXPECT_NEAR(qs.X, -3 * n.Y, 1e-12);
  EXPECT_NEAR(qs.Y, 3 * n.X, 1e-12);
  context.FContourType = ctQ2;
  const TQvxPointRec qt = m.Vector(context);
  EXPECT_EQ(qt.Length(), 0.0);
  const TQvxPointRec atPlate = m.Vector(m.AtNode(ctQn, m.Plate));
  EXPECT_EQ(atPlate.Length(), 0.0);
}

// A Hoek-Brown interface takes the tangent Mohr-Coulomb line of the
// generalised criterion σ1 = σ3 + σci (mb σ3 / σci + s)^a (compression
// positive) at the smoothed stress of the soil beside it: here the line is
// found from a numeric slope of the criterion itself.
TEST(DerivedStructureProviders, HoekBrownInterfaceUsesTheTangentOfTheCriterion) {
  test::TAtomicProviderModel soil;
  auto* material = dynamic_cast<test::TFakeMaterialX*>(soil.First->Cluster()->MaterialX());
  ASSERT_NE(material, nullptr);
  const double sigCi = 5000, mi = 10, gsi = 60, d = 0.2;
  for (const auto& [name, value] : {std::pair<const char*, double>{"SoilModel", 10},
                                    {"AbsSigmaCI", sigCi},
                                    {"mi", mi},
                                    {"GSI", gsi},
                                    {"Disturbance", d},
                                    {"Rinter", 0.7}})
    material->Set(name, value);
  TStructureList structures;
  auto* interface = new TStructureInterface2D(1, 3);
  structures.Add(interface);
  interface->SetMaterialID(soil.First->Cluster()->SoilMatNo());
  interface->SetSoilElem(soil.First);
  TRootDataProvider root;
  auto* stored = root.AddDataProvider<test::TRecordingDataProvider>();
  test::AddStructureNodeDerivedProviders(root);
  const double sigmaN = -150;
  stored->Scalars = {{ctInterfaceEffectiveNormalStress, sigmaN}};
  const TNode node = soil.First->Node(0);
  TDataQueryContext context;
  context.InitializeRecord(soil.Data, ctInterfaceTauMax, interface, node);
  double tauMax = 0.0;
  ASSERT_TRUE(root.GetScalarData(context, tauMax));

  const double s3 = -soil.Data->StressData().NodeStress(node.ID(), *soil.First, true).Sigma3();
  ASSERT_GT(s3, 0.0);
  const double mb = mi * std::exp((gsi - 100) / (28 - 14 * d)), s = std::exp((gsi - 100) / (9 - 3 * d));
  const double a = 0.5 + (std::exp(-gsi / 15) - std::exp(-20.0 / 3)) / 6;
  const auto sigma1 = [&](double ASigma3) { return ASigma3 + sigCi * std::pow(mb * ASigma3 / sigCi + s, a); };
  const double h = 1e-4 * s3;
  const double slope = (sigma1(s3 + h) - sigma1(s3 - h)) / (2 * h);
  const double sinPhi = (slope - 1) / (slope + 1), cosPhi = std::sqrt(1 - sinPhi * sinPhi);
  const double c = (sigma1(s3) - slope * s3) * (1 - sinPhi) / (2 * cosPhi);
  const double expected = (c - sigmaN * sinPhi / cosPhi) * 0.7;
  EXPECT_NEAR(tauMax, expected, 1e-6 * expected);
  // Without a soil element the line has no cohesion and no friction.
  interface->SetSoilElem(nullptr);
  ASSERT_TRUE(root.GetScalarData(context, tauMax));
  EXPECT_EQ(tauMax, 0.0);
}

}  // namespace derived_structure_providers_test
}  // namespace qvx
