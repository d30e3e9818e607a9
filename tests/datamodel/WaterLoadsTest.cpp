#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/WaterLoadsPostProcessor.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace water_loads_test {

using P = TQvxPointRec;
using test::ExpectNear;
using enum TStructureForcesResultTypeVector;

// The tetrahedra model's water load on the bottom face z = 0, whose nodes are
// all fixed in z; the nodes at x = 0 are fixed in x, those at y = 0 in y.
struct TWaterLoadModel {
  test::ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = test::CreateDataModel();
  TStructure* Load = nullptr;
  // Pore pressure by node position in the element.
  std::array<double, 6> Pressures{};

  TWaterLoadModel() {
    test::BuildTwoTetrahedraModel(*Model);
    test::FillStructureTypeLists(*Model);
    TStructureList& loads = Model->GetStructureTypeList(TStructureType::fsWDistLoad);
    Load = loads[0];
    Load->CreateForces();
    Results.Last().StructureNodeScalar = [this](const TStructure* AStructure, const TNode& ANode) {
      return Pressures[static_cast<std::size_t>(AStructure->GetLocalNodeIndex(ANode))];
    };
  }
  TStructureForces& Forces(std::int32_t ANode) { return *Load->Forces()[ANode]; }
  void SetLoads(const std::array<P, 6>& ARaw) {
    for (std::int32_t i = 0; i < 6; ++i) {
      Forces(i).SetResultVector(rtvWaterLoadRaw, ARaw[static_cast<std::size_t>(i)]);
      Forces(i).SetResultVector(rtvWaterLoad, {9, 9, 9});
    }
  }
};

TEST(WaterLoads, LoadsStayWhereWaterPushesAgainstAFreeDirection) {
  TWaterLoadModel m;
  ASSERT_EQ(m.Load->Nodes().Count(), 6);
  const P fixedOnly{0, 0, 5};  // only along z, where the whole face is fixed
  const P alsoFree{1e-3, 0, 5};
  const P tiny{1e-10, -1e-10, 0};
  m.SetLoads({fixedOnly, alsoFree, tiny, alsoFree, alsoFree, alsoFree});
  m.Pressures = {-10, -10, -10, 0, 3, NAN};
  m.Load->SetEnabled(false);
  TWaterLoadsPostProcessor(m.Model.get()).Execute();

  EXPECT_TRUE(m.Load->Enabled());
  const std::array<P, 6> expected{P{}, alsoFree, P{}, P{}, P{}, P{}};
  for (std::int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(m.Forces(i).GetResultVector(rtvWaterLoad), expected[static_cast<std::size_t>(i)]);
    ExpectNear(m.Forces(i).GetResultVector(rtvWaterLoadRaw), {9, 9, 9});  // the vector loaded before
  }
}

TEST(WaterLoads, AnElementWithoutWaterPressureIsHidden) {
  TWaterLoadModel m;
  m.SetLoads({P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}});
  m.Pressures = {0, 1, 2, -1e-11, 0, 5};
  TWaterLoadsPostProcessor(m.Model.get()).Execute();
  EXPECT_FALSE(m.Load->Enabled());
  for (std::int32_t i = 0; i < 6; ++i) ExpectNear(m.Forces(i).GetResultVector(rtvWaterLoad), {});
  // A hidden pressure is no pressure.
  m.SetLoads({P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}});
  m.Pressures.fill(-5);
  m.Results.Last().Hidden = true;
  TWaterLoadsPostProcessor(m.Model.get()).Execute();
  EXPECT_FALSE(m.Load->Enabled());
  ExpectNear(m.Forces(0).GetResultVector(rtvWaterLoad), {});
}

TEST(WaterLoads, PrescribedDirectionsCountAsFixed) {
  TWaterLoadModel m;
  // Prescribed (not free) in x on every node of the water load.
  auto* prescribed = new TStructurePrescribedDisplacement(1, m.Load->Nodes().Count());
  for (std::int32_t i = 0; i < m.Load->Nodes().Count(); ++i) prescribed->Nodes().SetItem(i, m.Load->Nodes()[i]);
  prescribed->CreateForces();
  for (std::int32_t i = 0; i < m.Load->Nodes().Count(); ++i) {
    prescribed->Forces()[i]->SetResultVector(rtvPrescribedDisplacement, {0.01, 1e20, 1e20});
    prescribed->Forces()[i]->SetResultVector(rtvPrescribedDisplacementCondition, {3, 1, 1});
  }
  m.Model->StructureList().Add(prescribed);
  m.Model->GetStructureTypeList(TStructureType::fsPrediscDispl).Add(prescribed);
  const P alongXAndZ{2, 0, 5};
  const P alsoY{2, 1, 5};
  m.SetLoads({alongXAndZ, alsoY, alongXAndZ, alongXAndZ, alongXAndZ, alongXAndZ});
  m.Pressures.fill(-1);
  TWaterLoadsPostProcessor(m.Model.get()).Execute();
  EXPECT_TRUE(m.Load->Enabled());
  ExpectNear(m.Forces(0).GetResultVector(rtvWaterLoad), {});
  ExpectNear(m.Forces(1).GetResultVector(rtvWaterLoad), alsoY);
}

TEST(WaterLoads, DatabaseProjectsOnlyShowOrHideTheElements) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("ENABLE_NDM");
  TWaterLoadModel m;
  m.SetLoads({P{0, 0, 5}, P{}, P{}, P{}, P{}, P{}});
  for (const auto& [pressures, enabled] : {std::pair{std::array<double, 6>{0, 0, 0, 0, 2e-10, 0}, true},
                                           std::pair{std::array<double, 6>{0, 1e-11, 0, -1e-11, 0, 0}, false}}) {
    m.Pressures = pressures;  // the fake answers these as the water load's magnitude
    m.Load->SetEnabled(!enabled);
    TWaterLoadsPostProcessor(m.Model.get()).Execute();
    EXPECT_EQ(m.Load->Enabled(), enabled);
    ExpectNear(m.Forces(0).GetResultVector(rtvWaterLoadRaw), {0, 0, 5});
    ExpectNear(m.Forces(0).GetResultVector(rtvWaterLoad), {9, 9, 9});
  }
}

TEST(WaterLoads, EachModelKeepsTheRouteItWasMadeOnWhateverTheToggleSaysLater) {
  test::ScopedToggles toggles;
  for (const bool database : {true, false}) {
    SCOPED_TRACE(database);
    SetHiddenSetting("ENABLE_NDM", database);
    TWaterLoadModel m;
    // Another project opened on the other route turns the toggle over.
    SetHiddenSetting("ENABLE_NDM", !database);
    m.SetLoads({P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}, P{1, 1, 1}});
    m.Pressures.fill(-5);
    TWaterLoadsPostProcessor(m.Model.get()).Execute();
    EXPECT_TRUE(m.Load->Enabled());
    // The database's loads stay as read; the block files' are cleaned, the read vector kept as raw.
    ExpectNear(m.Forces(0).GetResultVector(rtvWaterLoadRaw), database ? P{1, 1, 1} : P{9, 9, 9});
    ExpectNear(m.Forces(0).GetResultVector(rtvWaterLoad), database ? P{9, 9, 9} : P{1, 1, 1});
  }
}

}  // namespace water_loads_test
}  // namespace qvx
