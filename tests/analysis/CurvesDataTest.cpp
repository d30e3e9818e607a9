// The store of curve values: NaN for what was never stored, values per step,
// point and quantity (points told apart by identifier, structure and type),
// presence marked by every meaningful value and kept until Clear, and the
// check of the state-parameter index.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "features/curves/CurvesData.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curves_data_test {

// Runs a curve store through writes, reads and presence queries, keyed by points of a small model
// of two tetrahedra. gtest builds the fixture anew for each test, so a test starts with an empty
// store and its counts start from zero. Node and StressPoint return a new key object on each call,
// so a value written through one object must be found through another that is equal to it. The
// model has to be filled before the first key is made, which the constructor sees to.
class CurvesDataTest : public ::testing::Test {
protected:
  CurvesDataTest() : FModel(test::CreateDataModel()) { test::BuildTwoTetrahedraModel(*FModel); }

  // ANumber counts from 1 while Nodes() is indexed from 0, so Node(1) takes element 0.
  // StressPoints().Get receives the number unchanged.
  TNodeStressPoint Node(std::int32_t ANumber) const {
    return TNodeStressPoint(TPointVariant(FModel->Nodes()[ANumber - 1]));
  }
  TNodeStressPoint StressPoint(std::int32_t ANumber) const {
    return TNodeStressPoint(TPointVariant(FModel->StressPoints().Get(ANumber)));
  }

  std::unique_ptr<TDataModel> FModel;
  TCurvesData FStore;
};

TEST_F(CurvesDataTest, AValueNeverStoredReadsNaN) {
  EXPECT_TRUE(std::isnan(FStore.GetResultData(Node(1), 0, TContourType::ctUx, 0)));
  FStore.SetResultData(Node(1), 0, TContourType::ctUx, 0, 0.0);
  EXPECT_EQ(FStore.GetResultData(Node(1), 0, TContourType::ctUx, 0), 0.0);
  // Storing step 0 must not make step 1 readable: nothing is carried over to a neighbouring step.
  EXPECT_TRUE(std::isnan(FStore.GetResultData(Node(1), 1, TContourType::ctUx, 0)));
}

TEST_F(CurvesDataTest, KeysTellPointsStepsQuantitiesAndIndicesApart) {
  // The same node as Node(1), element 0, but tied to a plate, so only the structure part of the
  // key differs.
  const TNodeStressPoint plateNode(TPointVariant(FModel->Nodes()[0]), TStructureType::fsPlate, 1);
  // Each write has its own value, so a wrong read names the key it was mixed up with. The first
  // write is the base; the next four change only the kind of point, the structure, the step or the
  // quantity, and the last two differ from each other only in the state-parameter index.
  FStore.SetResultData(Node(1), 2, TContourType::ctUx, 0, 1.0);
  FStore.SetResultData(StressPoint(1), 2, TContourType::ctUx, 0, 2.0);
  FStore.SetResultData(plateNode, 2, TContourType::ctUx, 0, 3.0);
  FStore.SetResultData(Node(1), 3, TContourType::ctUx, 0, 4.0);
  FStore.SetResultData(Node(1), 2, TContourType::ctUy, 0, 5.0);
  FStore.SetResultData(Node(1), 2, TContourType::ctStateParameter, 0, 6.0);
  FStore.SetResultData(Node(1), 2, TContourType::ctStateParameter, 3, 7.0);
  EXPECT_EQ(FStore.ValueCount(), 7u);
  EXPECT_EQ(FStore.GetResultData(Node(1), 2, TContourType::ctUx, 0), 1.0);
  EXPECT_EQ(FStore.GetResultData(StressPoint(1), 2, TContourType::ctUx, 0), 2.0);
  EXPECT_EQ(FStore.GetResultData(plateNode, 2, TContourType::ctUx, 0), 3.0);
  EXPECT_EQ(FStore.GetResultData(Node(1), 3, TContourType::ctUx, 0), 4.0);
  EXPECT_EQ(FStore.GetResultData(Node(1), 2, TContourType::ctUy, 0), 5.0);
  EXPECT_EQ(FStore.GetResultData(Node(1), 2, TContourType::ctStateParameter, 0), 6.0);
  EXPECT_EQ(FStore.GetResultData(Node(1), 2, TContourType::ctStateParameter, 3), 7.0);
  // Another object referring to the same node finds the value; storing again replaces it.
  const TNodeStressPoint again = Node(1);
  FStore.SetResultData(again, 2, TContourType::ctUx, 0, 8.0);
  EXPECT_EQ(FStore.GetResultData(Node(1), 2, TContourType::ctUx, 0), 8.0);
  EXPECT_EQ(FStore.ValueCount(), 7u);
}

TEST_F(CurvesDataTest, ManyValuesSurviveTheGrowthOfTheStore) {
  const TNodeStressPoint points[] = {Node(1), Node(2), StressPoint(1)};
  const TContourType types[] = {TContourType::ctUx, TContourType::ctAx, TContourType::ctStateParameter};
  // Different p, step and t give different whole numbers, since step * 10 + t stays between -50
  // and 29992, far below 1e6: p = 1, step = 2, t = 2 gives 1000022. Doubles hold these exactly, so
  // the reads need no tolerance.
  const auto value = [](int p, int step, int t) { return p * 1e6 + step * 10.0 + t; };
  for (int round = 0; round < 2; ++round)  // the second round replaces every value
    for (int step = -5; step < 3000; ++step)
      for (int p = 0; p < 3; ++p)
        for (int t = 0; t < 3; ++t) FStore.SetResultData(points[p], step, types[t], 0, value(p, step, t) + round);
  // Steps -5 to 2999 are 3005 steps, so 27045 entries; the second round must add none.
  EXPECT_EQ(FStore.ValueCount(), 3u * 3005u * 3u);
  int wrong = 0;
  // Mismatches are summed so that a broken store gives one failure instead of thousands. A lost
  // key reads NaN, which compares unequal to any number and so counts as wrong too.
  for (int step = -5; step < 3000; ++step)
    for (int p = 0; p < 3; ++p)
      for (int t = 0; t < 3; ++t) wrong += FStore.GetResultData(points[p], step, types[t], 0) != value(p, step, t) + 1;
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(std::isnan(FStore.GetResultData(Node(3), 0, TContourType::ctUx, 0)));
  EXPECT_TRUE(std::isnan(FStore.GetResultData(Node(1), 3000, TContourType::ctUx, 0)));
}

TEST_F(CurvesDataTest, PresenceFollowsTheValuesStored) {
  struct TCase {
    const char* Name;
    TContourType Type;
    double Value;
    bool Present;
  };
  const double nan = std::nan("");
  // For displacement and stress a zero is a result; for velocity, acceleration, flow and gradient
  // a value about zero does not count. The rows put the limit between 1e-12, still absent, and
  // 1e-11, present, whatever the sign.
  const TCase cases[] = {
      {"NaN displacement", TContourType::ctUx, nan, false},
      {"zero displacement", TContourType::ctUx, 0.0, true},
      {"zero acceleration", TContourType::ctAx, 0.0, false},
      {"tiny acceleration", TContourType::ctAx, 1e-13, false},
      {"tiny negative velocity", TContourType::ctVy, -1e-12, false},
      {"small acceleration", TContourType::ctAx, 1e-11, true},
      {"zero flow", TContourType::ctQz, 0.0, false},
      {"zero hydraulic gradient", TContourType::ctHydraulicGradientTot, 0.0, false},
      {"zero acceleration in g", TContourType::ctAgtot, 0.0, false},
      {"zero excess-pore-pressure flow", TContourType::ctQEPPx, 0.0, false},
      {"NaN acceleration", TContourType::ctAx, nan, false},
      {"zero stress", TContourType::ctSigxy, 0.0, true},
  };
  for (const TCase& c : cases) {
    // Presence is sticky, so each case needs its own store: in a shared one the 1e-11 acceleration
    // would make the later NaN acceleration of the same node read as present.
    TCurvesData store;
    store.SetResultData(Node(2), 1, c.Type, 0, c.Value);
    EXPECT_EQ(store.GetResultDataPresent(Node(2), c.Type, 0), c.Present) << c.Name;
    EXPECT_FALSE(store.GetResultDataPresent(StressPoint(2), c.Type, 0)) << c.Name;
  }
}

TEST_F(CurvesDataTest, OneNonZeroStepMakesAPointPresentForGood) {
  for (std::int32_t step = 0; step < 5; ++step) FStore.SetResultData(Node(3), step, TContourType::ctAx, 0, 0.0);
  EXPECT_FALSE(FStore.GetResultDataPresent(Node(3), TContourType::ctAx, 0));
  FStore.SetResultData(Node(3), 5, TContourType::ctAx, 0, 0.25);
  FStore.SetResultData(Node(3), 6, TContourType::ctAx, 0, 0.0);
  FStore.SetResultData(Node(3), 5, TContourType::ctAx, 0, 0.0);  // replaced, presence stays
  EXPECT_TRUE(FStore.GetResultDataPresent(Node(3), TContourType::ctAx, 0));
  EXPECT_FALSE(FStore.GetResultDataPresent(Node(3), TContourType::ctAy, 0));

  // Presence can be marked directly, and only Clear takes it back.
  FStore.SetResultDataPresent(StressPoint(1), TContourType::ctStateParameter, 2);
  EXPECT_TRUE(FStore.GetResultDataPresent(StressPoint(1), TContourType::ctStateParameter, 2));
  // The state-parameter index is part of the presence key, so marking index 2 leaves index 1
  // absent.
  EXPECT_FALSE(FStore.GetResultDataPresent(StressPoint(1), TContourType::ctStateParameter, 1));
  FStore.Clear();
  EXPECT_FALSE(FStore.GetResultDataPresent(Node(3), TContourType::ctAx, 0));
  EXPECT_FALSE(FStore.GetResultDataPresent(StressPoint(1), TContourType::ctStateParameter, 2));
  EXPECT_EQ(FStore.ValueCount(), 0u);
  EXPECT_TRUE(std::isnan(FStore.GetResultData(Node(3), 0, TContourType::ctAx, 0)));
}

TEST_F(CurvesDataTest, AStateParameterIndexWithAnotherContourTypeIsAnInvalidQuery) {
  const std::string message = "Invalid query [with ContourType=4; StateParameterIndex=2]";
  EXPECT_EQ(test::MessageOf([&] { FStore.GetResultData(Node(1), 0, TContourType::ctUx, 2); }), message);
  EXPECT_EQ(test::MessageOf([&] { FStore.SetResultData(Node(1), 0, TContourType::ctUx, 2, 1.0); }), message);
  EXPECT_EQ(test::MessageOf([&] { FStore.GetResultDataPresent(Node(1), TContourType::ctUx, 2); }), message);
  EXPECT_EQ(test::MessageOf([&] { FStore.SetResultDataPresent(Node(1), TContourType::ctUx, 2); }), message);
  // The index has to be checked before anything is written: the rejected calls may leave neither a
  // value nor a presence mark, not even under index 0.
  EXPECT_EQ(FStore.ValueCount(), 0u);
  EXPECT_FALSE(FStore.GetResultDataPresent(Node(1), TContourType::ctUx, 0));
}

}  // namespace curves_data_test
}  // namespace qvx
