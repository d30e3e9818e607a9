#include "model/datamodel/ResultData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"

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
  EXPECT_EQ(data.GetSoilStressPointStressTensor(TContourType::ctSig, point, nullptr).Sxx, -10.0);
  EXPECT_NEAR(data.GetSoilNodeContourTypeVector(TContourType::ctFlowField, m.Second, b, nullptr, 0, 0, false, nullptr).Z,
              -20.0, 1e-9);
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
  EXPECT_TRUE(
      std::isnan(m.Data->GetStructureNodeContourTypeScalar(TContourType::ctUx, plate, node, false, &missing)));
  EXPECT_TRUE(missing);
}

}  // namespace result_data_test
}  // namespace qvx
