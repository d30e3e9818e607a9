// The result data's queries through the registry's chains: what the data model
// asks (values its own buffers never held, derived on the way), values inside
// elements, principal directions, the legacy shortcut of the principal strains,
// the caller's error status, element values; every contour type at every kind
// of location through chains composed as the registry composes them; and the
// database and legacy routes agreeing at the nodes and stress points of the
// canonical strip.
#include "results/ProviderResultData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "model/datamodel/StructureLoads.h"
#include "results/DataProviderRegistry.h"
#include "results/NDMInvolvement.h"
#include "results/SoilScalarResults.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/DatabaseRouteFixtures.h"
#include "tests/support/DerivedProviderFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace result_data_queries_test {

using enum TContourType;

// The fixture's displacement field.
TQvxPointRec Displacement(const TQvxPointRec& P) { return {0.01 * P.X, -0.003 * P.Y, 0.004 * P.X}; }

TEST(ResultDataQueries, TheDataModelsQueriesComeThroughTheChains) {
  test::ScopedNDMInvolvement involvement;
  test::TAtomicProviderModel soil;
  TDataModel& model = *soil.Model;
  ASSERT_NE(dynamic_cast<TProviderResultData*>(model.ResultData()), nullptr);
  const TNode node = soil.First->Node(1);
  const TQvxPointRec u = Displacement(node.Coord());
  // Displacement components and lengths are derived from the stored vector on the way.
  struct TCase {
    TContourType Type;
    double Expected;
  };
  for (const TCase& c : {TCase{ctUx, u.X}, TCase{ctUy, u.Y}, TCase{ctUz, u.Z}, TCase{ctUtot, u.Length()}}) {
    bool hidden = true;
    EXPECT_NEAR(model.GetSoilNodeContourTypeData(c.Type, soil.First, node, nullptr, 0, 0, false, &hidden), c.Expected,
                1e-12)
        << ContourTypeIdentifierText(c.Type);
    EXPECT_FALSE(hidden);
  }
  // Stress components at a stress point, and a principal stress (ordered σ1 ≤ σ2 ≤ σ3).
  TStressPoint* point = soil.First->GetStressPoint(0);
  bool hidden = true;
  EXPECT_NEAR(model.GetSoilStressPointContourTypeData(ctSigyyE, soil.First, point, 0, 0, &hidden), -20.0, 1e-12);
  const TStressRec stress{-10, -20, -30, 1, 2, 3};
  EXPECT_NEAR(model.GetSoilStressPointContourTypeData(ctSigmaEffective1, soil.First, point, 0, 0, &hidden),
              stress.Sigma1(), 1e-9);
  // The node vector in presentation units, through the node chain.
  const TQvxPointRec vector =
      model.GetSoilNodeContourTypeVector(ctUtot, soil.First, node, nullptr, 0, 0, false, &hidden);
  EXPECT_NEAR(vector.X, u.X, 1e-12);
  EXPECT_NEAR(vector.Z, u.Z, 1e-12);
  // Without the caller's flag a missing value is NaN, never an exception.
  EXPECT_TRUE(std::isnan(model.GetSoilStressPointContourTypeData(ctUx, nullptr, nullptr, 0, 0, nullptr)));
}

TEST(ResultDataQueries, TheCallersStatusOrAnError) {
  test::ScopedNDMInvolvement involvement;
  test::TAtomicProviderModel soil;
  TResultData& data = *soil.Data;
  bool failed = false;
  EXPECT_TRUE(std::isnan(data.GetScalarData(ctUx, nullptr, nullptr, 0, 0, &failed)));
  EXPECT_TRUE(failed);
  EXPECT_TRUE(std::isnan(data.GetScalarData(ctSigxxE, soil.First, nullptr, 0, 0, &failed)));
  EXPECT_TRUE(failed);
  EXPECT_THROW(data.GetScalarData(ctSigxxE, soil.First, nullptr, 0, 0, nullptr), EDataProviderMissingDependency);
  // The element's own chain answers what an element has; for what it lacks, the mean of its stress points.
  failed = true;
  EXPECT_GT(data.GetSoilElementScalarData(ctVolume, soil.First, &failed), 0.0);
  EXPECT_FALSE(failed);
  EXPECT_NEAR(data.GetSoilElementScalarData(ctSigxxE, soil.Second, &failed), -20.0, 1e-12);
  EXPECT_FALSE(failed);
}

TEST(ResultDataQueries, ValuesInsideAnElement) {
  test::ScopedNDMInvolvement involvement;
  test::TAtomicProviderModel soil;
  TResultData& data = *soil.Data;
  TSoilElem* element = soil.First;
  // The quadratic element holds the linear field exactly.
  const double xi = 0.2, eta = 0.3, zeta = 0.1;
  const TShapeArray shape = element->GetShapeArray(xi, eta, zeta);
  TQvxPointRec at;
  for (std::int32_t i = 0; i < element->NodeCount(); ++i)
    at = at + shape[static_cast<std::size_t>(i)] * element->Node(i).Coord();
  bool failed = true;
  EXPECT_NEAR(data.GetSoilScalarDataAt(ctUx, element, xi, eta, zeta, 0, 0, false, &failed), Displacement(at).X, 1e-12);
  EXPECT_FALSE(failed);
  // Without an element nothing is asked.
  EXPECT_EQ(data.GetSoilScalarDataAt(ctUx, nullptr, xi, eta, zeta, 0, 0, false, nullptr), 1e-100);
  // A saturation held at 100 at every node stays 100 inside.
  EXPECT_EQ(data.GetSoilScalarDataAt(ctSaturation, element, xi, eta, zeta, 0, 0, false, nullptr), 100.0);

  // A corner whose shape value is 5E-11 is not asked: its missing displacement does not spoil the value.
  const double cornerXi = 0.5, cornerEta = 0.25, cornerZeta = 0.25 - 5e-11;
  const TShapeArray corner = element->GetShapeArray(cornerXi, cornerEta, cornerZeta);
  std::int32_t negligible = -1;
  for (std::int32_t i = 0; i < element->NodeCount(); ++i) {
    const double w = std::fabs(corner[static_cast<std::size_t>(i)]);
    if (w > 1e-11 && w < NegligibleShapeValue) negligible = i;
  }
  ASSERT_GE(negligible, 0);
  TBufNodeVectorData& u = data.GetVectorContourBuffer(ctUtot);
  u.SetVector(element->Node(negligible).ID(), NAN, NAN, NAN);
  const double value = data.GetSoilScalarDataAt(ctUx, element, cornerXi, cornerEta, cornerZeta, 0, 0, false, &failed);
  EXPECT_TRUE(std::isfinite(value));
  EXPECT_FALSE(failed);
  // Where that corner counts, the value is missing.
  EXPECT_TRUE(std::isnan(data.GetSoilScalarDataAt(ctUx, element, xi, eta, zeta, 0, 0, false, &failed)));
}

TEST(ResultDataQueries, AnInterpolatedMissingSaturationIsItsMinimum) {
  // The database strip has no saturation and no legacy buffers: every node answers NaN.
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  TSoilElem* element = strip.Model().SoilElementList()[0];
  bool failed = true;
  EXPECT_TRUE(
      std::isnan(strip.Data().GetSoilNodeScalarData(ctSaturation, element, element->Node(0), 0, 0, false, &failed)));
  EXPECT_EQ(strip.Data().GetSoilScalarDataAt(ctSaturation, element, 0.2, 0.3, 0.0, 0, 0, false, &failed), 0.0);
}

TEST(ResultDataQueries, PrincipalDirectionsAndTheLegacyPrincipalStrains) {
  test::ScopedNDMInvolvement involvement;
  test::TAtomicProviderModel soil;
  auto& data = dynamic_cast<TProviderResultData&>(*soil.Data);
  TStressPoint* point = soil.First->GetStressPoint(1);
  bool hasTensor = true;
  const TTensor axes = data.GetSoilStressPointDirectionTensor(ctUx, soil.First, point, 0, 0, hasTensor);
  EXPECT_FALSE(hasTensor);
  EXPECT_EQ(axes.T1, TQvxPointRec(1, 0, 0));
  EXPECT_EQ(axes.T3, TQvxPointRec(0, 0, 1));
  // The effective stress's unit principal directions for a principal effective stress.
  const TTensor directions =
      data.GetSoilStressPointDirectionTensor(ctPrincipalEffectiveStress, soil.First, point, 0, 0, hasTensor);
  EXPECT_TRUE(hasTensor);
  TQvxPointRec d1, d2, d3;
  TStressRec{-10, -20, -30, 1, 2, 3}.DeterminePrincipalDirections(d1, d2, d3);
  EXPECT_NEAR(TQvxPointRec::Distance(directions.T1, d1), 0.0, 1e-12);
  EXPECT_NEAR(TQvxPointRec::Distance(directions.T3, d3), 0.0, 1e-12);
  EXPECT_NEAR(directions.T2.Length(), 1.0, 1e-12);

  // Made without ENABLE_NDM: ctEps2 straight from the total strains, in Y only.
  ASSERT_FALSE(data.IsNDMEnabled());
  const TStrainRec& strain = soil_scalar_results::SoilStrainBuffer(data, ctEps)->StressPointStrain(point->ID());
  bool failed = true;
  const TQvxPointRec eps2 = data.GetSoilStressPointVector(ctEps2, soil.First, point, &failed);
  EXPECT_FALSE(failed);
  EXPECT_EQ(eps2, TQvxPointRec(0.0, strain.Eps2(), 0.0));
  // The phase strains were not loaded: missing.
  EXPECT_TRUE(std::isnan(data.GetSoilStressPointVector(ctPEps3, soil.First, point, &failed).Z));
  EXPECT_TRUE(failed);
}

TEST(ResultDataQueries, MadeWithTheDatabaseRouteThePrincipalStrainsAskTheChain) {
  test::ScopedToggles toggles;
  test::ScopedNDMInvolvement involvement;
  SetHiddenSetting("ENABLE_NDM", true);
  test::TAtomicProviderModel soil;
  auto& data = dynamic_cast<TProviderResultData&>(*soil.Data);
  ASSERT_TRUE(data.IsNDMEnabled());
  TStressPoint* point = soil.First->GetStressPoint(1);
  TDataQueryContext context;
  context.InitializeRecord(&data, ctEps2, soil.First, point);
  TQvxPointRec expected;
  ASSERT_TRUE(TDataProviderRegistry::GetDataProviderFor(&data, soil.First, point)->GetVectorData(context, expected));
  bool failed = true;
  EXPECT_EQ(data.GetSoilStressPointVector(ctEps2, soil.First, point, &failed), expected);
  EXPECT_FALSE(failed);
}

// --- every contour type through the registry's compositions ------------------------------

constexpr int MaxNesting = 16;

// A probed chain composed as the registry composes the chain of AIndex on a route.
std::unique_ptr<test::TProbedChain> RegistryChain(const char* AName, std::size_t AIndex, bool ADatabase) {
  auto chain = std::make_unique<test::TProbedChain>(AName);
  chain->Root.AddDataProviders(TDataProviderRegistry::ChainClasses(AIndex, ADatabase, false));
  return chain;
}

TEST(ResultDataQueries, NoContourTypeNestsDeeperThanSixteenRootWalksAtAnyLocation) {
  using enum TDataProviderRegistry::TChainIndex;
  std::size_t requests = 0;
  {
    // The legacy route over the fixtures' soil and structures.
    test::ScopedNDMInvolvement involvement;
    test::TAtomicProviderModel soil;
    soil.SetSoilModel(soil.First, test::MohrCoulombModel);
    test::TStructureProviderModel structures;
    auto* load = new TStructureWDistLoad2d(20, 2);
    structures.Structures.Add(load);
    test::SetStructureNodes(structures.Model->Nodes(), *load, {{200, 0, 0}, {201, 0, 0}});
    load->CreateForces();
    std::vector<std::unique_ptr<test::TProbedChain>> chains;
    const auto chain = [&](const char* AName, std::size_t AIndex) {
      return chains.emplace_back(RegistryChain(AName, AIndex, false)).get();
    };
    chain("soil element", ciSoilElement)->Places.push_back(soil.AtNode(ctUndefined, soil.First, TNode{}));
    chain("soil node", ciSoilNode)->Places.push_back(soil.AtNode(ctUndefined, soil.First, soil.First->Node(0)));
    chain("soil stress point", ciSoilStressPoint)->Places.push_back(soil.AtStressPoint(ctUndefined, soil.First));
    test::TProbedChain* structure = chain("structure", ciStructure);
    test::TProbedChain* structureNode = chain("structure node", ciStructureNode);
    test::TProbedChain* structurePoint = chain("structure stress point", ciStructureStressPoint);
    chain("water load", ciWaterLoadNode)->Places.push_back(structures.AtNode(ctUndefined, load));
    for (TStructure* s : structures.Structures) {
      TDataQueryContext whole;
      whole.InitializeRecord(structures.Data.get(), ctUndefined, s);
      structure->Places.push_back(whole);
      structureNode->Places.push_back(structures.AtNode(ctUndefined, s));
      if (s->StressPoints().Count() > 0) structurePoint->Places.push_back(structures.AtStressPoint(ctUndefined, s));
    }
    EXPECT_GE(test::DeepestNesting(chains, MaxNesting, requests), 2);
  }
  {
    // The database route over the strip's soil and plate.
    test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
    TResultData* data = &strip.Data();
    TSoilElem* element = strip.Model().SoilElementList()[0];
    TStructure* plate = nullptr;
    for (TStructure* s : strip.Model().StructureList())
      if (s->StructureType() == TStructureType::fsPlate2D) plate = s;
    ASSERT_NE(plate, nullptr);
    std::vector<std::unique_ptr<test::TProbedChain>> chains;
    const auto chain = [&](const char* AName, std::size_t AIndex, const TDataQueryContext& APlace) {
      chains.emplace_back(RegistryChain(AName, AIndex, true))->Places.push_back(APlace);
    };
    TDataQueryContext c;
    c.InitializeRecord(data, ctUndefined, element, static_cast<TStructure*>(nullptr));
    chain("database soil element", ciSoilElement, c);
    c.InitializeRecord(data, ctUndefined, element, element->Node(0), static_cast<TStructure*>(nullptr));
    chain("database soil node", ciSoilNode, c);
    c.InitializeRecord(data, ctUndefined, element, element->GetStressPoint(0));
    chain("database soil stress point", ciSoilStressPoint, c);
    c.InitializeRecord(data, ctUndefined, plate);
    chain("database structure", ciStructure, c);
    c.InitializeRecord(data, ctUndefined, plate, plate->Nodes().Items(0));
    chain("database structure node", ciStructureNode, c);
    EXPECT_GE(test::DeepestNesting(chains, MaxNesting, requests), 2);
  }
  EXPECT_GT(requests, 4 * ContourTypeCount * 20);
}

// --- the two routes ---------------------------------------------------------------------------

// The strip's database results put into the legacy buffers as a result loader
// would: displacements at the nodes, the stored (single precision) stresses
// and pore pressures at the stress points; interpolated and extrapolated.
void FillLegacyBuffers(TDataModel& AModel, std::int32_t AStep) {
  TResultData& data = *AModel.ResultData();
  const TResultGroupSet groups = test::ResultGroupSetOf({1, 3, 6, 8});
  data.SetLoadedResultGroups(groups);
  TBufNodeVectorData& u = data.GetVectorContourBuffer(ctUtot);
  for (const TNode node : AModel.Nodes()) {
    const test::canonical::TPoint p =
        test::canonical::Displacement({node.Coord().X, node.Coord().Y, node.Coord().Z}, AStep, 2);
    u.SetVector(node.ID(), p.X, p.Y, p.Z);
  }
  for (TSoilElem* element : AModel.SoilElementList()) {
    // Active, as the phase's states would leave them (the step's values are smoothed over active elements).
    element->SetIsActive(true);
    const auto e = static_cast<std::uint64_t>(element->GlobalID().AsOneBasedIndex());
    const auto s = [&](int c) { return static_cast<double>(static_cast<float>(test::canonical::Stress(e, c))); };
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      data.StressData().SetStress(element->StressPointNumber(k), s(0), s(1), s(2), s(3), 0.0, 0.0);
  }
  data.InterpolateData(groups, AModel.Nodes(), AModel.SoilElementList());
  data.ExtrapolateData(groups, AModel.Nodes(), AModel.SoilElementList(), &AModel.StructureList(),
                       &AModel.SoilStructureLink());
}

TEST(ResultDataQueries, BothRoutesAgreeAtTheNodesAndStressPointsOfTheStrip) {
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  TDataModel& model = strip.Model();
  TResultData& data = strip.Data();
  FillLegacyBuffers(model, strip.StepNumber());
  TNDMInvolvement::SetQueryTrackingEnabled(true);
  const auto both = [&](auto AAsk, const char* APlace) {
    for (std::size_t ordinal = 0; ordinal < ContourTypeCount; ++ordinal) {
      const auto type = static_cast<TContourType>(ordinal);
      bool failedDatabase = false, failedLegacy = false;
      TNDMInvolvement::SetUseNDMDatabaseForResults(true);
      const double database = AAsk(type, &failedDatabase);
      TNDMInvolvement::SetUseNDMDatabaseForResults(false);
      const double legacy = AAsk(type, &failedLegacy);
      if (failedDatabase || failedLegacy || !std::isfinite(database) || !std::isfinite(legacy)) continue;
      EXPECT_NEAR(database, legacy, 1e-9 * std::max(1.0, std::fabs(legacy)))
          << APlace << ": " << ContourTypeIdentifierText(type);
    }
  };
  for (TSoilElem* element : model.SoilElementList()) {
    for (std::int32_t i = 0; i < element->NodeCount(); ++i)
      both(
          [&](TContourType AType, bool* AFailed) {
            return data.GetSoilNodeScalarData(AType, element, element->Node(i), 0, 0, false, AFailed);
          },
          "node");
    for (std::int32_t k = 0; k < element->NrStressPoints(); ++k)
      both([&](TContourType AType,
               bool* AFailed) { return data.GetScalarData(AType, element, element->GetStressPoint(k), 0, 0, AFailed); },
           "stress point");
  }
  // The database answered a good share of them itself.
  std::size_t answered = 0;
  for (const auto& [query, result] : TNDMInvolvement::QueryResults())
    if (query.DataSource == srcSQLite && result.ResultCode == rcSuccess) ++answered;
  EXPECT_GE(answered, 10u);
}

// The structures of the strip on either route, against the strip's linear
// displacement field: the plate's node values, values inside it (its quadratic
// shape holds the field exactly) and its element value (the mean of its
// nodes); a soil value is missing at its nodes and inside it; the
// interface's stress points answer their stored shear stresses from the
// database, and a structure stress point without a force record 0.
TEST(ResultDataQueries, StructureValuesOfTheStripOnBothRoutes) {
  test::TDatabaseRoute strip(test::TriangleStripDatabase(), ptQuelto2DX);
  TDataModel& model = strip.Model();
  auto& data = dynamic_cast<TProviderResultData&>(strip.Data());
  const std::int32_t step = strip.StepNumber();
  FillLegacyBuffers(model, step);
  TStructure *plate = nullptr, *interface = nullptr;
  for (TStructure* s : model.StructureList()) {
    if (s->StructureType() == TStructureType::fsPlate2D) plate = s;
    if (s->StructureType() == TStructureType::fsInterface) interface = s;
  }
  ASSERT_NE(plate, nullptr);
  ASSERT_NE(interface, nullptr);
  const auto field = [&](const TQvxPointRec& AAt) {
    const test::canonical::TPoint u = test::canonical::Displacement({AAt.X, AAt.Y, AAt.Z}, step, 2);
    return TQvxPointRec(u.X, u.Y, u.Z);
  };
  const TStructureNodeList& nodes = plate->Nodes();
  ASSERT_EQ(nodes.Count(), 3);
  for (const bool database : {true, false}) {
    SCOPED_TRACE(database ? "database route" : "legacy route");
    TNDMInvolvement::SetUseNDMDatabaseForResults(database);
    double meanX = 0.0;
    for (std::int32_t k = 0; k < nodes.Count(); ++k) {
      const TNode node = nodes.Items(k);
      const TQvxPointRec u = field(node.Coord());
      meanX += u.X / nodes.Count();
      bool failed = true;
      EXPECT_NEAR(data.GetStructureNodeContourTypeScalar(ctUx, plate, node, false, &failed), u.X, 1e-15);
      EXPECT_FALSE(failed);
      EXPECT_NEAR(data.GetStructureNodeContourTypeScalar(ctUy, plate, node, true, &failed), u.Y, 1e-15);
      EXPECT_FALSE(failed);
      failed = true;
      const TQvxPointRec vector = data.GetStructureNodeContourTypeVector(ctUtot, plate, node, false, &failed);
      EXPECT_FALSE(failed);
      EXPECT_NEAR(TQvxPointRec::Distance(vector, u), 0.0, 1e-15) << "node " << k;
      // A force of line structures has no value at a plate; a soil stress is missing there, and
      // without the caller's flag an error.
      EXPECT_TRUE(std::isnan(data.GetStructureNodeContourTypeScalar(ctLinearStructureN, plate, node, false, &failed)));
      EXPECT_FALSE(failed);
      EXPECT_TRUE(std::isnan(data.GetStructureNodeContourTypeScalar(ctSigxxE, plate, node, false, &failed)));
      EXPECT_TRUE(failed);
      EXPECT_ANY_THROW(data.GetStructureNodeContourTypeScalar(ctSigxxE, plate, node, false, nullptr));
    }
    bool failed = true;
    EXPECT_NEAR(data.GetStructureElementScalarData(ctUx, plate, &failed), meanX, 1e-15);
    EXPECT_FALSE(failed);
    for (const double xi : {0.2, 0.7}) {
      const TShapeArray shape = plate->GetShapeArray(xi, 0.0);
      TQvxPointRec at;
      for (std::int32_t k = 0; k < nodes.Count(); ++k)
        at = at + shape[static_cast<std::size_t>(k)] * nodes.Items(k).Coord();
      const TQvxPointRec u = field(at);
      failed = true;
      EXPECT_NEAR(data.GetStructureScalarDataAt(ctUy, plate, xi, 0, 0, stNoSmoothing, &failed), u.Y, 1e-15) << xi;
      EXPECT_FALSE(failed);
      failed = true;
      const TQvxPointRec inside = data.GetStructureContourTypeVector(ctUtot, plate, xi, 0, 0, false, &failed);
      EXPECT_NEAR(TQvxPointRec::Distance(inside, u), 0.0, 1e-15) << xi;
      EXPECT_FALSE(failed);
      EXPECT_TRUE(std::isnan(data.GetStructureScalarDataAt(ctSigxxE, plate, xi, 0, 0, stNoSmoothing, &failed)));
      EXPECT_TRUE(failed);
      EXPECT_TRUE(std::isnan(data.GetStructureContourTypeVector(ctSigxxE, plate, xi, 0, 0, false, &failed).X));
      EXPECT_TRUE(failed);
    }
    // Without a structure nothing is asked.
    EXPECT_EQ(data.GetStructureScalarDataAt(ctUx, nullptr, 0.5, 0, 0, stNoSmoothing, nullptr), 1e-100);
    EXPECT_EQ(data.GetStructureContourTypeVector(ctUx, nullptr, 0.5, 0, 0, false, nullptr), TQvxPointRec());

    ASSERT_GT(interface->NrStressPoints(), 1);
    for (std::int32_t p = 0; p < interface->NrStressPoints(); ++p) {
      failed = true;
      const double shear = data.GetStructureStressPointScalarData(ctInterfaceShearStress, interface,
                                                                  interface->StressPoints().Items(p), &failed);
      EXPECT_FALSE(failed);
      EXPECT_EQ(shear, database ? test::InterfaceShearStress(static_cast<std::size_t>(p), 0) : 0.0) << "point " << p;
    }
  }
}

}  // namespace result_data_queries_test
}  // namespace qvx
