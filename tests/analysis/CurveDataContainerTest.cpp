// The curve data container of a project: routing by calculation origin and by
// a curve's data origin, presence of point results and project quantities,
// the counts of its points, and a project without calculation files.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/curves/Curve.h"
#include "features/curves/CurveDataContainer.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace curve_data_container_test {

// Checks a container that holds two sets of curve data, one for each calculation origin, by
// filling fake sets and looking at which one a call reaches. Make fills the fakes with points of a
// small two-tetrahedra model and hands them over to a new container; FPre and FPost remain as
// plain pointers, through which a test changes the data later or sees what arrived. Both pointers
// are valid only while that container lives, so each test keeps it in a local variable.
constexpr auto Pre = TCurvePointCalcOrigin::cpcoPreCalc;
constexpr auto Post = TCurvePointCalcOrigin::cpcoPostCalc;

class CurveDataContainerTest : public ::testing::Test {
protected:
  // Member initializers run before the constructor body, so FModel already holds a model when it
  // is dereferenced here.
  CurveDataContainerTest() { test::BuildTwoTetrahedraModel(*FModel); }

  // Pre-calc: nodes 1 and 2, stress point 1; post-calc: node 3 and node 4 of the plate, a material point.
  std::unique_ptr<TCurveDataContainer> Make(bool AWithPreCalc) {
    // Stays null when no pre-calc data is asked for; the container then gets an empty pointer,
    // which stands for a project without calculation files.
    std::unique_ptr<test::TFakeDataForCurves> pre;
    if (AWithPreCalc) {
      pre = std::make_unique<test::TFakeDataForCurves>(*FModel);
      pre->AddNode(1);
      pre->AddNode(2);
      pre->AddStressPoint(1);
      // Taken before the move below, after which the local pointer is empty. Without pre-calc data
      // FPre keeps its null.
      FPre = pre.get();
    }
    auto post = std::make_unique<test::TFakeDataForCurves>(*FModel);
    post->AddNode(3);
    // Node 4 carries a structure type, so it counts twice: among the nodes and as the one
    // structure node.
    post->Points.push_back(
        std::make_unique<TNodeStressPoint>(TPointVariant(FModel->Nodes().Get(4)), TStructureType::fsPlate, 1));
    post->Points.push_back(std::make_unique<TNodeStressPoint>(TPointVariant(TMaterialPointWithCoordinateRec{})));
    FPost = post.get();
    return std::make_unique<TCurveDataContainer>(std::move(pre), std::move(post));
  }

  // The fakes are built on a reference to this model. As a fixture member it outlives the
  // container, which is a local of the test body.
  std::unique_ptr<TDataModel> FModel = test::CreateDataModel();
  test::TFakeDataForCurves* FPre = nullptr;
  test::TFakeDataForCurves* FPost = nullptr;
};

TEST_F(CurveDataContainerTest, DataIsRoutedByOrigin) {
  std::unique_ptr<TCurveDataContainer> container = Make(true);
  EXPECT_EQ(container->GetDataFor(Pre), FPre);
  EXPECT_EQ(container->GetDataFor(Post), FPost);
  EXPECT_EQ(test::MessageOf([&] { container->GetDataFor(static_cast<TCurvePointCalcOrigin>(4)); }),
            "Invalid TCurvePointCalcOrigin: 4");
  TCurve curve(nullptr, TAxes::XAxis);
  // The flag names the fake expected to receive the call: the two CXX origins go to the pre-calc
  // data, the Vistar ones and the clipboard to the post-calc data.
  for (const auto& [origin, pre] :
       {std::pair{TCurveDataOrigin::cdoCXX, true}, std::pair{TCurveDataOrigin::cdoOtherCXX, true},
        std::pair{TCurveDataOrigin::cdoVistar, false}, std::pair{TCurveDataOrigin::cdoOtherVistar, false},
        std::pair{TCurveDataOrigin::cdoClipboard, false}}) {
    curve.SetDataOrigin(origin);
    // Several origins share one fake, whose list keeps growing, so the check is on the increase by
    // one and not on a fixed size.
    const std::size_t before = (pre ? FPre : FPost)->Generated.size();
    // The fake data keeps only the chart's address: any address stands for a chart.
    container->Generate(*reinterpret_cast<TGraph*>(&curve), curve);
    EXPECT_EQ((pre ? FPre : FPost)->Generated.size(), before + 1) << static_cast<int>(origin);
  }
}

TEST_F(CurveDataContainerTest, PresenceIsAskedOfTheDataOfTheOrigin) {
  std::unique_ptr<TCurveDataContainer> container = Make(true);
  const TNodeStressPoint node(TPointVariant(FModel->Nodes().Get(3)));
  // Stored in the post-calc data alone, and for Ux alone: the same node must read as absent for
  // the other origin and for Uy.
  FPost->Store().SetResultData(node, 0, TContourType::ctUx, 0, 0.5);
  EXPECT_TRUE(container->DataPresent(Post, &node, TContourType::ctUx, 0, 0));
  EXPECT_FALSE(container->DataPresent(Pre, &node, TContourType::ctUx, 0, 0));
  EXPECT_FALSE(container->DataPresent(Post, &node, TContourType::ctUy, 0, 0));
  // Project quantities: a step that holds the time.
  FPre->Steps.push_back(TStepData::Initialized());
  // With a null point the last argument picks the project quantity, here index 2 of ProjectData. A
  // freshly initialized step record does not count as holding it.
  EXPECT_FALSE(container->DataPresent(Pre, nullptr, TContourType::ctNone, 0, 2));
  FPre->Steps[0].ProjectData[2] = 0.25;
  EXPECT_TRUE(container->DataPresent(Pre, nullptr, TContourType::ctNone, 0, 2));
  EXPECT_FALSE(container->DataPresent(Pre, nullptr, TContourType::ctNone, 0, 1));
}

TEST_F(CurveDataContainerTest, CountsAndThePointsInOrder) {
  std::unique_ptr<TCurveDataContainer> container = Make(true);
  EXPECT_TRUE(container->HasCXXData());
  // Nodes 1 and 2 before the calculation plus nodes 3 and 4 after it.
  EXPECT_EQ(container->NodeCount(), 4);
  EXPECT_EQ(container->StressPointCount(), 1);
  EXPECT_EQ(container->MaterialPointCount(), 1);
  EXPECT_EQ(container->StructureNodeCount(), 1);
  EXPECT_FALSE(container->IsEmpty());
  std::vector<const TNodeStressPoint*> points(container->CurvePoints().begin(), container->CurvePoints().end());
  // Three points of each set, pre-calc first, so index 3 is the first post-calc point.
  ASSERT_EQ(points.size(), 6u);
  EXPECT_EQ(points[0], FPre->Points[0].get());
  EXPECT_EQ(points[2], FPre->Points[2].get());
  EXPECT_EQ(points[3], FPost->Points[0].get());
  // Points added later are enumerated too.
  FPost->AddNode(5);
  // The point went straight into the fake, without a call on the container, which must therefore
  // read its sets anew and not keep a copy of the points.
  EXPECT_EQ(container->CurvePoints().Count(), 7);
}

TEST_F(CurveDataContainerTest, WithoutCalculationFilesOnlyThePostCalcPointsCount) {
  std::unique_ptr<TCurveDataContainer> container = Make(false);
  EXPECT_FALSE(container->HasCXXData());
  EXPECT_EQ(container->CurvePointsPreCalc(), nullptr);
  EXPECT_EQ(container->NodeCount(), 2);
  EXPECT_EQ(container->StressPointCount(), 0);
  // A missing set answers a presence question with false, while generating from it, below, throws.
  EXPECT_FALSE(container->DataPresent(Pre, nullptr, TContourType::ctNone, 0, 1));
  // The curve keeps its initial data origin, which is routed to the pre-calc data, as the message
  // shows.
  TCurve curve(nullptr, TAxes::XAxis);
  EXPECT_EQ(test::MessageOf([&] { container->Generate(*reinterpret_cast<TGraph*>(&curve), curve); }),
            "No curve data for the pre-calc points");
  // Only material points: empty.
  FPost->Points.erase(FPost->Points.begin(), FPost->Points.begin() + 2);
  // The erased entries were node 3 and the plate's node 4. The material point left over is still
  // counted but does not keep the container from being empty.
  EXPECT_EQ(container->MaterialPointCount(), 1);
  EXPECT_TRUE(container->IsEmpty());
  container->SetExternal(true);
  container->SetProjectDir("/projects/other/");
  EXPECT_TRUE(container->External());
  EXPECT_EQ(container->ProjectDir(), "/projects/other/");
}

}  // namespace curve_data_container_test
}  // namespace qvx
