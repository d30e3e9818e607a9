// The legend ranges of new-kernel results, asked of the kernel's in-memory
// result store over the nodes, element nodes, stress points and
// material-point clusters of a small model of tetrahedra.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/VistarXInMemory.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/ResultFilter.h"
#include "model/datamodel/SoilElements.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SceneFixtures.h"
#include "tests/support/ScopedRegistry.h"
#include "visualization/core/DisplayManagers.h"
#include "visualization/scene/TessikMinMaxCalculator.h"

namespace qvx {
namespace tessik_min_max_calculator_test {

using Result = TVistarMemoryResults::TResult;
using enum TMeshPointType;

// Three tetrahedra in a row: two finite elements in cluster 1, a
// material-point element in cluster 2 (or all of them material-point elements).
std::vector<test::TTetraOfModel> Tetrahedra(bool AAllMPM) {
  // Neighbours repeat three corners: the second tetrahedron takes x, y and z from the first, the
  // third takes x, w and y from the second.
  const TQvxPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, w{1, 1, 1}, v{2, 0, 0};
  return {{{o, x, y, z}, 1, true, AAllMPM}, {{x, y, z, w}, 1, true, AAllMPM}, {{x, w, v, y}, 2, true, true}};
}

// A test fills Kernel().Results first, then calls the calculator through ->, and reads the range
// it handed over from Display(). Nothing is calculated on construction, so the store may be filled
// in any number of steps before the call.
class Calculator {
public:
  // The calculator keeps working on the model, filter and display manager given here by pointer,
  // so those members have to be built before it.
  explicit Calculator(bool AAllMPM = false)
      : FProject(makeModel(AAllMPM), TProjectType::ptQuelto3DComplete),
        FDisplay(TDisplayManager::Create<TDisplayManagerModel>(
            &FCatalogue->TotalDisplacements(), nullptr,
            TDisplayManager::FillDisplayManProjectData(FProject, TCrossSectionType::cstNone))),
        FFilter(&Model()),
        FCalculator(&Model(), nullptr, &FFilter, FDisplay.get()) {
    // The plain pointer is kept beside the interface handed to the result data below, because the
    // tests go on filling the store after construction.
    FKernel = TVistarMemoryResults::Create();
    // Element nodes as the kernel numbers them: node number - 1.
    for (const TSoilElem* element : Model().SoilElementList()) {
      std::vector<std::uint64_t> nodes;
      for (std::int32_t k = 0; k < element->NodeCount(); ++k)
        nodes.push_back(static_cast<std::uint64_t>(element->Node(k).ID() - 1));
      // One entry per element in model order, so the store's element index is the element number
      // less 1.
      FKernel->ElementNodes.push_back(nodes);
    }
    Model().ResultData()->SetTessikResults(AdoptVistarObject<IResults>(FKernel));
  }

  TDataModel& Model() { return *FProject.GetDataModel(); }
  TVistarMemoryResults& Kernel() { return *FKernel; }
  TDisplayManagerModel& Display() { return *FDisplay; }
  TTessikMinMaxCalculator& operator*() { return FCalculator; }
  TTessikMinMaxCalculator* operator->() { return &FCalculator; }

  // A node result with the value of node n (from 1) at (-1, n - 1).
  static Result NodeResult(const std::string& AName, const std::map<std::uint64_t, double>& AValues,
                           const std::string& AContinuity = "FullyContinuous") {
    // The three empty braces are the value maps; a node result fills just NodeValues.
    Result r{AName, 1, "Node", AContinuity, {}, {}, {}};
    // The key is element index and node index. Element -1 marks a value that belongs to the node
    // itself, so {5, 9.0} ends up at {-1, 4}.
    for (const auto& [node, value] : AValues) r.NodeValues[{-1, node - 1}] = {value};
    return r;
  }

private:
  static std::unique_ptr<TDataModel> makeModel(bool AAllMPM) {
    auto model = test::CreateDataModel();
    const auto tetrahedra = Tetrahedra(AAllMPM);
    test::BuildTetrahedraModel(*model, tetrahedra);
    test::MarkSoilNodes(*model);
    return model;
  }

  // Members are built in this order and destroyed in reverse. The catalogue must precede FDisplay,
  // which takes a report from it, and FCalculator must come after everything it points to.
  test::ScopedRegistry FRegistry;
  test::ScopedReportCatalogue FCatalogue;
  test::FakeVisualizationProject FProject;
  std::unique_ptr<TDisplayManagerModel> FDisplay;
  TResultFilter FFilter;
  TTessikMinMaxCalculator FCalculator;
  TVistarMemoryResults* FKernel = nullptr;
};

// Compares exactly, which works because the stored values come back unchanged. An ID or element
// number of -1 means that none is named, and both ends must have the same point type.
void ExpectRange(const TDisplayManager& ADisplay, double AMin, double AMax, std::int32_t AMinID, std::int32_t AMaxID,
                 std::int32_t AMinElement, std::int32_t AMaxElement, TMeshPointType AType) {
  EXPECT_EQ(ADisplay.MinDisplayedValue(), AMin);
  EXPECT_EQ(ADisplay.MaxDisplayedValue(), AMax);
  EXPECT_EQ(ADisplay.MeshPointNumberMinValue(), AMinID);
  EXPECT_EQ(ADisplay.MeshPointNumberMaxValue(), AMaxID);
  EXPECT_EQ(ADisplay.ElementNumberMinValue(), AMinElement);
  EXPECT_EQ(ADisplay.ElementNumberMaxValue(), AMaxElement);
  EXPECT_EQ(ADisplay.MeshPointTypeMin(), AType);
  EXPECT_EQ(ADisplay.MeshPointTypeMax(), AType);
}

// The minimum 0.25 sits at node 3 and the maximum 3.0 at node 2, so the IDs arrive in the order 3,
// 2. Were node 5 asked too, the maximum would be 9.0.
TEST(TessikMinMaxCalculator, DeformedMeshRangeOfCornerNodesHasNoElements) {
  Calculator calc;
  // Node 5 is a mid-edge node: it is not asked, though it holds the largest value.
  calc.Kernel().Results = {Calculator::NodeResult("ResultTypes.Soil.Utot", {{1, 0.5}, {2, 3.0}, {3, 0.25}, {5, 9.0}})};
  calc->CalculateMinMaxDeformedMesh();
  ExpectRange(calc.Display(), 0.25, 3.0, 3, 2, -1, -1, mptNode);
  for (const std::int64_t id : calc->RelevantNodes()) EXPECT_FALSE(calc.Model().Nodes().Get(id).SoilMiddleNode());
}

// Nodes 1 and 2 hold the two extremes, yet both IDs are expected to be -1: this plot hands over
// the values without their places.
TEST(TessikMinMaxCalculator, ConnectivityRangeNeverNamesPoints) {
  Calculator calc;
  calc.Kernel().Results = {Calculator::NodeResult("ResultTypes.Soil.CUtot", {{1, 1.5}, {2, -2.0}})};
  calc->CalculateMinMaxConnectivityPlot();
  ExpectRange(calc.Display(), -2.0, 1.5, -1, -1, -1, -1, mptNode);
}

// With smoothing the order of preference is fully, then partially continuous, then discontinuous.
// Without smoothing the discontinuous result is taken even if a fully continuous one is stored.
TEST(TessikMinMaxCalculator, ElementNodeRangeTakesTheContinuityTheStoreHas) {
  struct Case {
    std::vector<std::string> Stored;  // continuities held, each with its own values
    bool Smoothing;
    double Expected;  // the maximum found: 1 fully, 2 partially, 3 discontinuous
  };
  // The stored value identifies its continuity, so the maximum found tells which of the results
  // was read.
  const std::map<std::string, double> valueOf{{"FullyContinuous", 1}, {"PartiallyContinuous", 2}, {"Discontinuous", 3}};
  for (const Case& c :
       {Case{{"FullyContinuous", "Discontinuous"}, true, 1}, Case{{"PartiallyContinuous", "Discontinuous"}, true, 2},
        Case{{"Discontinuous"}, true, 3},  // neither smoothed kind: the discontinuous one
        Case{{"FullyContinuous", "Discontinuous"}, false, 3}}) {
    // A new calculator per case keeps the results of one case out of the next.
    Calculator calc;
    calc.Display().SetUseSmoothing(c.Smoothing);
    for (const std::string& continuity : c.Stored) {
      Result r{"ResultTypes.Soil.Ux", 1, "Node", continuity, {}, {}, {}};
      // The first node of element 2.
      r.NodeValues[{1, 0}] = {valueOf.at(continuity)};
      calc.Kernel().Results.push_back(r);
    }
    calc->CalculateMinMaxSoilNodes(TContourType::ctUx);
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(calc.Display().MaxDisplayedValue(), c.Expected);
    // Element index 1 in the store comes back as element number 2, and the local node 0 as the ID
    // of that element's first node.
    EXPECT_EQ(calc.Display().ElementNumberMaxValue(), 2);
    EXPECT_EQ(calc.Display().MeshPointNumberMaxValue(), calc.Model().SoilElementList().Items(1)->Node(0).ID());
  }
}

// Cluster and element indices of the store count from 0 and are reported from 1, while
// material-point IDs pass through unchanged. Point 8 with the maximum 6.0 lies in element index 1,
// hence ID 8 and element 2.
TEST(TessikMinMaxCalculator, RangeOfAModelOfMaterialPointsOnly) {
  Calculator calc(/*AAllMPM=*/true);
  Result r{"ResultTypes.Soil.SigxxE", 1, "MaterialPoint", "FullyContinuous", {}, {}, {}};
  r.MaterialPointValues = {{7, {-4.0}}, {8, {6.0}}, {9, {-1.0}}};
  calc.Kernel().Results = {r};
  calc.Kernel().ClusterMaterialPoints = {{0, {7, 8}}, {1, {9}}};
  calc.Kernel().MaterialPointElements = {{7, 0}, {8, 1}, {9, 2}};
  calc->CalculateMinMaxSoilStressPoints(TContourType::ctSigxxE);
  EXPECT_TRUE(calc->RelevantFEMSoilElements().empty());
  EXPECT_EQ(calc->RelevantMPMClusters(), (std::set<std::int64_t>{1, 2}));
  ExpectRange(calc.Display(), -4.0, 6.0, 7, 8, 1, 2, mptMaterial);
}

// A stress point is numbered through the elements: element index × 4 + local index + 1. Point 3 of
// element 0 becomes 0 + 3 + 1 = 4, point 2 of element 1 becomes 4 + 2 + 1 = 7.
TEST(TessikMinMaxCalculator, StressPointRangeCountsPointsPerElement) {
  Calculator calc;
  Result r{"ResultTypes.Soil.SigxxE", 1, "StressPoint", "FullyContinuous", {}, {}, {}};
  r.StressPointValues = {{{0, 3}, {-7.0}}, {{1, 2}, {5.0}}};
  calc.Kernel().Results = {r};
  calc->CalculateMinMaxSoilStressPoints(TContourType::ctSigxxE);
  EXPECT_EQ(calc->StressPointCountPerElement(), 4u);
  ExpectRange(calc.Display(), -7.0, 5.0, 4, 4 + 3, 1, 2, mptStress);
}

// The store holds no result at all here. The display manager still gets a range, so values of an
// earlier plot cannot linger, and every ID and element is -1.
TEST(TessikMinMaxCalculator, NothingFoundHandsOverTheEmptyRange) {
  Calculator calc;
  calc->CalculateMinMaxSoilNodes(TContourType::ctUx);
  ExpectRange(calc.Display(), EmptyRangeMinimum, EmptyRangeMaximum, -1, -1, -1, -1, mptNode);
}

// The deformed mesh call first sets a real range. The refused call must throw before it touches
// the display manager, which is why the maximum is still 3.0 afterwards.
TEST(TessikMinMaxCalculator, PerElementRangeIsRefusedAndLeavesTheRange) {
  Calculator calc;
  calc.Kernel().Results = {Calculator::NodeResult("ResultTypes.Soil.Utot", {{1, 0.5}, {2, 3.0}})};
  calc->CalculateMinMaxDeformedMesh();
  EXPECT_EQ(test::MessageOf([&] { calc->CalculateMinMaxSoil(TContourType::ctUtot); }),
            "CalculateMinMaxSoil is not implemented for tessik kernel.");
  EXPECT_EQ(calc.Display().MaxDisplayedValue(), 3.0);
}

// The display manager's IDs have 32 bits. Cut down to those, 2 to the power 40 would become 0 and
// name a wrong point, so an exception is expected instead.
TEST(TessikMinMaxCalculator, AnIDBeyondThirtyTwoBitsIsARangeError) {
  Calculator calc;
  Result r{"ResultTypes.Soil.SigxxE", 1, "MaterialPoint", "FullyContinuous", {}, {}, {}};
  r.MaterialPointValues = {{std::uint64_t{1} << 40, {1.0}}};
  calc.Kernel().Results = {r};
  // Cluster index 1 is cluster 2 of the model, the one with the material-point element.
  calc.Kernel().ClusterMaterialPoints = {{1, {std::uint64_t{1} << 40}}};
  EXPECT_THROW(calc->CalculateMinMaxSoilStressPoints(TContourType::ctSigxxE), ERangeError);
}

}  // namespace tessik_min_max_calculator_test
}  // namespace qvx
