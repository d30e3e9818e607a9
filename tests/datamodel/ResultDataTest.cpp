#include "model/datamodel/ResultData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NDMResultsProvider_Virtual.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace result_data_test {

TResultGroupSet Groups(std::initializer_list<int> AGroups) {
  TResultGroupSet set;
  for (int g : AGroups) set.Include(static_cast<TResultGroup>(g));
  return set;
}

TEST(ResultData, LoadedGroupsOnlyGrowUntilAResetReturnsToTheInitialOnes) {
  auto data = CreateResultData({});
  data->SetInitialResultGroups(Groups({1, 6}));
  data->SetLoadedResultGroups(Groups({3}));
  data->SetLoadedResultGroups(Groups({6}));  // 3 stays loaded
  EXPECT_EQ(data->LoadedResultGroups(), Groups({3, 6}));
  const TContourType missing[] = {TContourType::ctUtot, TContourType::ctPWater};
  data->SetContourTypeNotPresent(missing);
  EXPECT_FALSE(data->IsContourTypePresent(TContourType::ctPWater));
  EXPECT_TRUE(data->IsContourTypePresent(TContourType::ctdUtot));
  data->Reset();
  EXPECT_EQ(data->LoadedResultGroups(), Groups({1, 6}));
  EXPECT_TRUE(data->IsContourTypePresent(TContourType::ctPWater));
  EXPECT_FALSE(data->UnitsChanged());  // no buffers, nothing to convert
}

// A total stress is the effective one with the active pore pressure added: a step that holds no active pore
// pressure has no total stress to offer (their menus, tables and pictures read the presence), while its effective
// and shear stresses stay; a material-point project stores its stresses as total ones.
TEST(ResultData, TotalStressesArePresentOnlyWithTheActivePorePressure) {
  using enum TContourType;
  const TContourType totals[] = {ctSigxxT,      ctSigyyT,      ctSigzzT,     ctMeanTotStress,        ctSigmaTotal1,
                                 ctSigmaTotal2, ctSigmaTotal3, ctSigmaTSum2, ctPrincipalTotalStress, ctTotNormalStress};
  const TContourType others[] = {ctSigxxE,          ctSigxy,      ctMeanEffStress,
                                 ctSigmaEffective1, ctSigmaTMin2, ctEffNormalStress};
  const TContourType pressure[] = {ctPActive};
  for (const bool mpm : {false, true}) {
    SCOPED_TRACE(mpm ? "material points" : "finite elements");
    TResultData::TCreateArgs args;
    args.IsMPM = mpm;
    auto data = CreateResultData(args);
    for (const TContourType type : totals) EXPECT_TRUE(data->IsContourTypePresent(type)) << static_cast<int>(type);
    data->SetContourTypeNotPresent(pressure);
    for (const TContourType type : totals) EXPECT_EQ(data->IsContourTypePresent(type), mpm) << static_cast<int>(type);
    for (const TContourType type : others) EXPECT_TRUE(data->IsContourTypePresent(type)) << static_cast<int>(type);
    data->Reset();
    EXPECT_TRUE(data->IsContourTypePresent(ctSigxxT));
  }
}

// The result subsystem puts its own result data in place of the plain one.
TEST(ResultData, TheFactoryInPlaceMakesTheResultData) {
  struct TFullResultData : TResultData {
    using TResultData::TResultData;
    bool UnitsChanged() override { return true; }
  };
  TResultData::TCreateArgs args;
  args.IsMPM = true;
  const TResultDataFactory previous =
      SetResultDataFactory([](const TResultData::TCreateArgs& a) { return std::make_unique<TFullResultData>(a); });
  auto full = CreateResultData(args);
  EXPECT_TRUE(full->UnitsChanged());
  EXPECT_TRUE(full->IsMPM());
  SetResultDataFactory(previous);
  EXPECT_FALSE(CreateResultData(args)->UnitsChanged());
}

// The fixture's two tetrahedra (Sand, then Clay), both active, as a loader
// leaves the model: its counts in the general information.
struct TLoadedModel {
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TResultData* Data;
  TSoilElem* First;
  TSoilElem* Second;
  TLoadedModel() {
    test::BuildTwoTetrahedraModel(*Model);
    Model->GenInfo()->SetNrSoilElements(2);
    Data = Model->ResultData();
    First = Model->SoilElementList()[0];
    Second = Model->SoilElementList()[1];
    Second->SetIsActive(true);
  }
  // The node of the first element at the point.
  TNode NodeAt(const TQvxPointRec& APoint) const {
    for (const TNode node : First->Nodes())
      if (TQvxPointRec::Distance(node.Coord(), APoint) < 1e-12) return node;
    return {};
  }
  // Calls ASet(stress point number, value) with AFirst at the stress points of
  // the first element and ASecond at those of the second.
  template <class F>
  void Fill(double AFirst, double ASecond, F ASet) const {
    for (std::int32_t k = 0; k < 4; ++k) {
      ASet(First->StressPointNumber(k), AFirst);
      ASet(Second->StressPointNumber(k), ASecond);
    }
  }
  void Extrapolate(TResultGroupSet AGroups) {
    Data->ExtrapolateData(AGroups, Model->Nodes(), Model->SoilElementList(), &Model->StructureList(),
                          &Model->SoilStructureLink());
  }
};

TEST(ResultData, AddedGroupsArePreparedForEveryStressPointAndAResetClearsThem) {
  TLoadedModel m;
  TResultData& data = *m.Data;
  data.SetLoadedResultGroups(Groups({6, 15, 28}));
  EXPECT_EQ(data.StressData().StressPointEntries(), 9u);
  EXPECT_EQ(data.SPValueBuffer(static_cast<TResultGroup>(15))->StressPointEntries(), 9u);
  EXPECT_EQ(data.SPValueBuffer(static_cast<TResultGroup>(16))->StressPointEntries(), 0u);  // not loaded
  EXPECT_EQ(data.SPValueBuffer(static_cast<TResultGroup>(6)), nullptr);
  EXPECT_EQ(data.PExcessTotalMax().NodeEntries(), 30u);  // (elements + 1) × nodes per element
  data.StressData().SetStress(8, 1, 2, 3, 4, 5, 6);
  data.SetLoadedResultGroups(Groups({6}));  // loaded already: kept as it is
  EXPECT_EQ(data.StressData().StressPointStress(8).Szx, 6.0);
  data.SetInitialResultGroups(Groups({15}));
  data.Reset();
  EXPECT_EQ(data.LoadedResultGroups(), Groups({15}));
  EXPECT_EQ(data.StressData().StressPointEntries(), 0u);
  EXPECT_EQ(data.PExcess().StressPointEntries(), 0u);
  EXPECT_EQ(data.SPValueBuffer(static_cast<TResultGroup>(15))->StressPointEntries(), 9u);
}

TEST(ResultData, SoilValuesAreAnsweredFromTheSmoothedBuffers) {
  TLoadedModel m;
  TResultData& data = *m.Data;
  const TResultGroupSet groups = Groups({6, 8, 15, 28, 37, 14});
  data.SetLoadedResultGroups(groups);
  data.StateParamData().PrepareStressPointFilling(8, 2);
  m.Fill(-10.0, -20.0, [&](std::int32_t id, double v) {
    data.StressData().SetStress(id, v, v, v, 0, 0, 0);
    data.SPValueBuffer(static_cast<TResultGroup>(15))->SetValue(id, 0.8);
    data.SPValueBuffer(static_cast<TResultGroup>(37))->SetValue(id, 0.5);
    data.PExcess().SetStressPointValue(id, -v / 2);
    data.StateParamData().SetValue(id, 1, v / 10);
    data.FlowVectorData().SetVector(id, 1, 0, v);
  });
  data.PExcess().SetHasValueInStressPoints(true);
  m.Extrapolate(groups);
  EXPECT_TRUE(data.NodeSmoothInformation().IsBuilt());
  // The node stresses are made at their first query, not by the loaded step.
  EXPECT_TRUE(data.StressData().IsSmoothingPending());
  EXPECT_EQ(data.StressData().NodeEntries(), 0u);

  const TNode a = m.NodeAt({0, 0, 0}), b = m.NodeAt({1, 0, 0});
  TStressPoint* point = m.First->GetStressPoint(0);
  bool missing = true;
  EXPECT_NEAR(data.GetSoilNodeScalarData(TContourType::ctSaturation, m.First, a, 0, 0, true, &missing), 80.0, 1e-9);
  EXPECT_FALSE(missing);
  // OCR is at least 1 at nodes, as stored at stress points.
  EXPECT_EQ(data.GetSoilNodeScalarData(TContourType::ctOCR1, m.First, a, 0, 0, true, nullptr), 1.0);
  EXPECT_NEAR(data.GetScalarData(TContourType::ctOCR1, m.First, point, 0, 0, nullptr), 0.5, 0.0);
  // Between Sand and Clay each element sees its own material's mean.
  EXPECT_NEAR(data.GetSoilNodeScalarData(TContourType::ctPExcess, m.First, b, 0, 0, true, nullptr), 5.0, 1e-9);
  EXPECT_NEAR(data.GetSoilNodeScalarData(TContourType::ctPExcess, m.Second, b, 0, 0, true, nullptr), 10.0, 1e-9);
  EXPECT_NEAR(data.GetSoilNodeContourTypeStressTensor(TContourType::ctSig, m.Second, b, true, nullptr).Syy, -20.0,
              1e-9);
  EXPECT_FALSE(data.StressData().IsSmoothingPending());
  EXPECT_EQ(data.GetSoilStressPointStressTensor(TContourType::ctSig, point, nullptr).Sxx, -10.0);
  EXPECT_NEAR(
      data.GetSoilNodeContourTypeVector(TContourType::ctFlowField, m.Second, b, nullptr, 0, 0, false, nullptr).Z, -20.0,
      1e-9);
  // State parameters through the cluster's offset; outside its parameters the default.
  m.First->Cluster()->SetUDSMOffset(1);
  m.First->Cluster()->SetStateParameterCount(2);
  EXPECT_NEAR(data.GetScalarData(TContourType::ctStateParameter, m.First, point, 2, -99, nullptr), -1.0, 1e-12);
  EXPECT_NEAR(data.GetSoilNodeScalarData(TContourType::ctStateParameter, m.First, a, 2, -99, true, nullptr), -1.0,
              1e-12);
  EXPECT_EQ(data.GetScalarData(TContourType::ctStateParameter, m.First, point, 3, -99, nullptr), -99.0);
  // What the buffers do not hold is missing.
  EXPECT_TRUE(std::isnan(data.GetSoilNodeScalarData(TContourType::ctUx, m.First, a, 0, 0, true, &missing)));
  EXPECT_TRUE(missing);
  EXPECT_TRUE(std::isnan(data.GetScalarData(TContourType::ctTemperature, m.First, point, 0, 0, &missing)));
  EXPECT_TRUE(missing);  // group 16 was not loaded

  data.Reset();
  EXPECT_FALSE(data.NodeSmoothInformation().IsBuilt());
}

// Threads that ask for node stresses at once while the smoothing waits: one
// builds the smoothing information and smooths, every one gets the smoothed value.
TEST(ResultData, TheFirstNodeStressQueriesOfManyThreadsSmoothOnce) {
  TLoadedModel m;
  TResultData& data = *m.Data;
  data.SetLoadedResultGroups(Groups({6}));
  m.Fill(-10.0, -20.0, [&](std::int32_t id, double v) { data.StressData().SetStress(id, v, v, v, 0, 0, 0); });
  m.Extrapolate(Groups({6}));
  ASSERT_TRUE(data.StressData().IsSmoothingPending());
  // Nothing else to smooth: the smoothing information waits as well.
  EXPECT_FALSE(data.NodeSmoothInformation().IsBuilt());
  const TNode a = m.NodeAt({0, 0, 0});
  std::vector<double> answers(8, 0.0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < answers.size(); ++t)
    threads.emplace_back([&, t] { answers[t] = data.StressData().NodeStress(a.ID(), *m.First, true).Sxx; });
  for (std::thread& thread : threads) thread.join();
  for (const double answer : answers) EXPECT_NEAR(answer, -10.0, 1e-9);
  EXPECT_FALSE(data.StressData().IsSmoothingPending());
  EXPECT_TRUE(data.NodeSmoothInformation().IsBuilt());
}

// Each displacement quantity that is interpolated to the stress points at a
// load waits there for its first read, and then gives what an interpolation
// at the load would have.
TEST(ResultData, DisplacementsAtTheStressPointsAreMadeAtTheirFirstRead) {
  const struct {
    int Group;
    TContourType Type;
  } cases[] = {{1, TContourType::ctUtot}, {10, TContourType::ctPUtot}, {11, TContourType::ctdUtot}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    TLoadedModel m;
    TResultData& data = *m.Data;
    m.Model->GenInfo()->SetNrNodes(m.Model->Nodes().Count());
    data.SetLoadedResultGroups(Groups({c.Group}));
    TBufNodeVectorData& u = data.GetVectorContourBuffer(c.Type);
    TBufNodeVectorData atOnce;
    atOnce.PrepareNodeFilling(m.Model->Nodes().Count());
    for (const TNode node : m.Model->Nodes()) {
      const TQvxPointRec p = node.Coord();
      const TQvxPointRec v{std::sin(p.X + 0.3) * p.Y, p.Z / 3 - p.X, std::exp(p.Y) / 7};
      u.SetVector(node.ID(), v.X, v.Y, v.Z);
      atOnce.SetVector(node.ID(), v.X, v.Y, v.Z);
    }
    atOnce.InterpolateStressPoints(m.Model->SoilElementList());
    atOnce.GetStressPointVector(1);  // made now, as at a load
    data.InterpolateData(Groups({c.Group}), m.Model->Nodes(), m.Model->SoilElementList());
    EXPECT_TRUE(u.IsStressPointInterpolationPending());
    EXPECT_TRUE(data.HasVectorContourType(c.Type));
    atOnce.ConvertValues(1e-3);
    u.ConvertValues(1e-3);
    for (TSoilElem* e : {m.First, m.Second})
      for (std::int32_t k = 0; k < e->NrStressPoints(); ++k) {
        TStressPoint* point = e->GetStressPoint(k);
        const TQvxPointRec expected = atOnce.GetStressPointVector(point->ID());
        const TQvxPointRec actual = c.Type == TContourType::ctUtot
                                        ? data.GetSoilStressPointVector(c.Type, e, point, nullptr)
                                        : u.GetStressPointVector(point->ID());
        ASSERT_TRUE(actual.X == expected.X && actual.Y == expected.Y && actual.Z == expected.Z) << point->ID();
      }
    data.Reset();  // a new load
    EXPECT_FALSE(u.IsStressPointInterpolationPending());
  }
}

// A linear displacement field loaded at the nodes: interpolated to the stress
// points, its constant strains computed there and reproduced at every node,
// smoothed or not; the node vectors and extremes answered as loaded.
TEST(ResultData, DisplacementsInterpolateToConstantStrainsThatSmoothToEveryNode) {
  TLoadedModel m;
  TResultData& data = *m.Data;
  m.Model->GenInfo()->SetNrNodes(m.Model->Nodes().Count());
  const TResultGroupSet groups = Groups({1, 3});
  data.SetLoadedResultGroups(groups);
  TBufNodeVectorData& u = data.GetVectorContourBuffer(TContourType::ctUtot);
  for (const TNode node : m.Model->Nodes()) {
    const TQvxPointRec p = node.Coord();
    u.SetVector(node.ID(), 0.01 * p.X + 0.002 * p.Y, -0.003 * p.Y, 0.004 * p.X);
  }
  const TNode top = m.NodeAt({0, 0, 1});
  data.GetExtremeContourBuffer(TContourExtremeGroup::cegTotalDisplacement).SetMaxTot(top.ID(), 0.25);
  EXPECT_TRUE(std::isnan(data.StrainBuffer(static_cast<TResultGroup>(3))->NodeStrain(1, *m.First, true).Exx));
  data.InterpolateData(groups, m.Model->Nodes(), m.Model->SoilElementList());
  m.Extrapolate(groups);
  const TStrainRec expected{0.01, -0.003, 0.0, 0.002, 0.0, 0.004};
  for (const TSoilElem* e : {m.First, m.Second})
    for (const TNode node : e->Nodes())
      for (const bool smoothed : {false, true}) {
        const TStrainRec s = data.GetSoilNodeContourTypeStrainTensor(TContourType::ctEps, const_cast<TSoilElem*>(e),
                                                                     node, smoothed, nullptr);
        ASSERT_NEAR(s.Exx, expected.Exx, 1e-12);
        ASSERT_NEAR(s.Eyy, expected.Eyy, 1e-12);
        if (smoothed) {
          ASSERT_EQ(s.Ezz, 0.0);  // round-off cleared
        }
        ASSERT_NEAR(s.Ezz, 0.0, 1e-15);
        ASSERT_NEAR(s.Gxy, expected.Gxy, 1e-12);
        ASSERT_NEAR(s.Gzx, expected.Gzx, 1e-12);
      }
  TStressPoint* point = m.Second->GetStressPoint(2);
  EXPECT_NEAR(data.GetSoilStressPointStrainTensor(TContourType::ctEps, point, nullptr).Gxy, 0.002, 1e-12);
  EXPECT_NEAR(data.GetSoilStressPointVector(TContourType::ctUtot, m.Second, point, nullptr).Y,
              -0.003 * point->Coord().Y, 1e-12);
  const TNode b = m.NodeAt({1, 0, 0});
  EXPECT_NEAR(data.GetSoilNodeContourTypeVector(TContourType::ctUtot, m.First, b, nullptr, 0, 0, true, nullptr).X, 0.01,
              1e-15);
  EXPECT_EQ(data.GetSoilNodeScalarData(TContourType::ctUtotMax, m.First, top, 0, 0, true, nullptr), 0.25);
  bool missing = false;
  EXPECT_TRUE(std::isnan(
      data.GetSoilNodeContourTypeStrainTensor(TContourType::ctPEps, m.First, b, true, &missing).Exx));  // not loaded
  EXPECT_THROW(data.GetVectorContourBuffer(TContourType::ctUx), Exception);
}

TEST(ResultData, StructureValuesAreAnsweredFromTheForceRecordsOfTheirKind) {
  TLoadedModel m;
  TStructure* plate = m.Model->StructureList().FindElement(TStructureType::fsPlate, 1);
  ASSERT_NE(plate, nullptr);
  plate->CreateForces();
  const TNode node = plate->Nodes().Items(0);
  plate->Forces().Get(node.ID())->SetResult(TStructureForcesResultType::rtNxx, 12.0);
  bool missing = true;
  EXPECT_EQ(m.Data->GetStructureNodeContourTypeScalar(TContourType::ctPlaneStructureN11, plate, node, false, &missing),
            12.0);
  EXPECT_FALSE(missing);
  // Not smoothed yet: the forces as loaded.
  EXPECT_EQ(m.Data->GetStructureNodeContourTypeScalar(TContourType::ctPlaneStructureN11, plate, node, true, nullptr),
            12.0);
  // A force of another kind of structure has no value at a plate.
  EXPECT_TRUE(std::isnan(
      m.Data->GetStructureNodeContourTypeScalar(TContourType::ctLinearStructureN, plate, node, false, &missing)));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(std::isnan(m.Data->GetStructureNodeContourTypeScalar(TContourType::ctUx, plate, node, false, &missing)));
  EXPECT_TRUE(missing);
}

// A structure's node reads the displacement of the step's node buffer, and only what that buffer holds: an
// empty buffer (its group not loaded) and a node beyond it are no zero displacement, for the data model's
// readers, which get the flag, and for the database's providers, which ask through the model's callback
// without one.
TEST(ResultData, AStructuresNodeVectorIsMissingWhereTheNodeBufferHoldsNone) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("ENABLE_NDM");
  GetRuntimeSettings().Clear();
  TLoadedModel m;
  ASSERT_TRUE(m.Model->HasNDMResultsRegistration());
  TStructure* plate = m.Model->StructureList().FindElement(TStructureType::fsPlate, 1);
  ASSERT_NE(plate, nullptr);
  const TNode node = plate->Nodes().Items(0);
  const auto isMissing = [](const TQvxPointRec& AVector) {
    return std::isnan(AVector.X) && std::isnan(AVector.Y) && std::isnan(AVector.Z);
  };
  const auto expectMissing = [&](const char* AWhere) {
    SCOPED_TRACE(AWhere);
    bool missing = false;
    EXPECT_TRUE(
        isMissing(m.Data->GetStructureNodeContourTypeVector(TContourType::ctUtot, plate, node, false, &missing)));
    EXPECT_TRUE(missing);
    bool hidden = false;
    EXPECT_TRUE(
        isMissing(m.Model->GetStructureNodeContourTypeVector(TContourType::ctUtot, plate, node, false, &hidden)));
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(isMissing(
        TNDMResultsProvider_Virtual::GetStructureForceResultVector(TContourType::ctUtot, plate, node, false, nullptr)));
  };
  TBufNodeVectorData& u = m.Data->GetVectorContourBuffer(TContourType::ctUtot);
  ASSERT_FALSE(u.Available());
  expectMissing("empty buffer");
  u.PrepareNodeFilling(node.ID() - 1);
  expectMissing("node beyond the buffer");
  u.PrepareNodeFilling(m.Model->Nodes().Count());
  u.SetVector(node.ID(), 0.5, -0.25, 0.125);
  bool missing = true;
  const TQvxPointRec held =
      m.Data->GetStructureNodeContourTypeVector(TContourType::ctUtot, plate, node, false, &missing);
  EXPECT_FALSE(missing);
  EXPECT_EQ(held.X, 0.5);
  EXPECT_EQ(held.Y, -0.25);
  EXPECT_EQ(held.Z, 0.125);
  EXPECT_EQ(
      TNDMResultsProvider_Virtual::GetStructureForceResultVector(TContourType::ctUtot, plate, node, false, nullptr).Y,
      -0.25);
}

}  // namespace result_data_test
}  // namespace qvx
