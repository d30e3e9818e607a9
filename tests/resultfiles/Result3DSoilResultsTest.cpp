// The 3D step-result loader's readers of the step's figures, the soil state,
// the node results and the soil stress-point and cluster results, over step,
// phase and groundwater files of the box of 2 × 1 × 2 cells (24 tetrahedra, 4
// stress points each, a cluster per layer) written with every block they take: what
// each block fills, what a missing or wrong block does, and that the threaded
// copies give the same buffers on one thread.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "loaders/resultfiles/Result3DLoader.h"
#include "model/BoundaryConditions.h"
#include "model/CalcInfo.h"
#include "model/QvxShapeFunctions.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/StressPoints.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StepResultFiles.h"

namespace qvx {
namespace result_3d_soil_results_test {

using namespace qvx::test;
using enum TContourType;

constexpr std::int32_t Step = 5;
constexpr std::int32_t Points = 4;

TPlasticPointSet HistoryOf(std::initializer_list<int> ACodes) {
  TPlasticPointSet set;
  for (const int c : ACodes) set.Include(static_cast<TPlasticPointState>(c));
  return set;
}

class SoilResultsTest : public ::testing::Test {
protected:
  void SetUp() override { Build({2, 1, 2}, 2); }

  void Build(TBoxSize ASize, std::int32_t AClusters) {
    FModel = CreateDataModel();
    BuildBoxModel(*FModel, ASize, AClusters);
    FModel->GenInfo()->SetNrSoilElements(FModel->SoilElementList().Count());
    FModel->GenInfo()->SetNrNodes(FModel->Nodes().Count());
    FModel->ResetStateParameterCounts();
    FModel->SetCallType(TCallType::cltCalculationResults);
    FModel->SetStepNr(Step);
    FModel->SetLFile(1);
    FModel->SetWFile(1);
    FStep = StepFile3DOf(*FModel, Step, 1);
    AddResultBlocks3D(FStep, *FModel);
    FPhase = PhaseFile3DOf(*FModel, 1);
    FWater = GroundwaterFile3DOf(*FModel, 1);
    AddGroundwaterBlocks3D(FWater, *FModel);
  }

  void WriteAll() {
    WriteBlockFile(StepFileName(FProject, Step), FStep);
    WriteBlockFile(PhaseFileName(FProject, 1), FPhase);
    WriteBlockFile(GroundwaterFileName(FProject, 1), FWater);
  }
  // A full load with the groups loaded first; its error lines.
  std::vector<std::string> Load(std::initializer_list<int> AGroups = {}) {
    WriteAll();
    FModel->SetLoadedResultGroups(ResultGroupSetOf(AGroups));
    TResult3DLoader loader(FModel.get(), &FDir);
    loader.Load();
    return loader.Errors();
  }
  std::vector<std::string> LoadGroups(std::initializer_list<int> AGroups) {
    WriteAll();
    FModel->SetLoadedResultGroups(ResultGroupSetOf(AGroups));
    TResult3DLoader loader(FModel.get(), &FDir);
    loader.LoadResultGroups(ResultGroupSetOf(AGroups));
    return loader.Errors();
  }

  TSoilElem& Element(std::int32_t AIndex) { return *FModel->SoilElementList().Items(AIndex); }
  TStressPoint& Point(std::int32_t AElement, std::int32_t AIndex) { return *Element(AElement).GetStressPoint(AIndex); }
  TResultData& Data() { return *FModel->ResultData(); }
  double Value(int AGroup, std::int32_t AElement, std::int32_t AIndex) {
    return Data().SPValueBuffer(static_cast<TResultGroup>(AGroup))->StressPointValue(Point(AElement, AIndex).ID());
  }
  static std::uint64_t Position(std::int32_t AElement, std::int32_t AIndex) {
    return static_cast<std::uint64_t>(AElement) * Points + static_cast<std::uint64_t>(AIndex);
  }
  static std::vector<std::string> SizeError(const std::string& ALabel) { return {"Wrong size of " + ALabel}; }

  ScopedToggles FToggles;
  ScopedTempFolder FFolder;
  TProjectFolder FProject{FFolder.Folder(), "dam"};
  TProjectDir FDir{FProject.ProjectFile(), "", omNormal};
  std::unique_ptr<TDataModel> FModel;
  TBlockFileContents FStep;
  TBlockFileContents FPhase;
  TBlockFileContents FWater;
};

// --- every reader over the full fixture --------------------------------------------------------

TEST_F(SoilResultsTest, AFullStepFillsEveryBufferFromItsBlock) {
  ASSERT_TRUE(Load({1, 2, 6, 8, 10, 12, 14, 15, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 38}).empty());
  const TCalcInfo& info = *FModel->CalcInfo();
  const TReached& reached = *FModel->Reached();
  EXPECT_DOUBLE_EQ(info.MTime(), 0.75);
  EXPECT_DOUBLE_EQ(reached.MStage(), 1.5 * StepCalculationInfo[1]);  // value 6 times the pre-factor
  EXPECT_DOUBLE_EQ(reached.MArea(), 6.25);
  EXPECT_DOUBLE_EQ(reached.PseudoStaticAccelerationZ(), 0.3);
  EXPECT_TRUE(info.UseTensionCutoff());
  EXPECT_DOUBLE_EQ(info.CavitationCutoffValue(), -100.0);
  EXPECT_TRUE(info.Is64Bits());
  EXPECT_TRUE(FModel->GenInfo()->HasEffectiveSaturation());

  for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e)
    for (std::int32_t j = 0; j < Points; ++j) {
      const std::uint64_t p = Position(e, j);
      const std::int32_t id = Point(e, j).ID();
      ASSERT_EQ(Point(e, j).IPL(), PlasticPointOf(p));
      const auto history = PlasticHistoryOf(p);
      TPlasticPointSet expected;
      if (history[0]) expected.Include(TPlasticPointState{1});
      if (history[2]) expected.Include(TPlasticPointState{3});
      expected.Include(TPlasticPointState{5});
      ASSERT_EQ(Point(e, j).IPLHistory(), expected);
      EXPECT_EQ(Value(26, e, j), ResultValueOf("PHWPACT", p));
      EXPECT_EQ(Value(22, e, j), ResultValueOf("E__C___", p, 0));
      EXPECT_EQ(Value(21, e, j), ResultValueOf("E__C___", p, 1));
      EXPECT_EQ(Value(24, e, j), ResultValueOf("ADPSTVA", p, 0));
      EXPECT_EQ(Value(25, e, j), ResultValueOf("ADPSTVA", p, 1));
      EXPECT_EQ(Value(23, e, j), ResultValueOf("DUNCANH", p));
      EXPECT_EQ(Data().PExcess().StressPointValue(id), ResultValueOf("SIG_WP0", p));
      EXPECT_EQ(Data().PExcessPhaseMax().StressPointValue(id), ResultValueOf("EPPEXTP", p, 1));
      EXPECT_EQ(Data().PExcessTotalMin().StressPointValue(id), ResultValueOf("EPPEXTR", p, 0));
      EXPECT_EQ(Data().VapourFluxData().StressPointVector(id).Z, ResultValueOf("VAPOFLX", p, 2));
      EXPECT_EQ(Data().ActualPermeabilityData().StressPointVector(id).Y, ResultValueOf("KXKYRES", p, 1));
      EXPECT_EQ(Data().FlowVectorData().StressPointVector(id).X, ResultValueOf("DARCYFL", p, 0));
      EXPECT_EQ(Data().StateParamData().StressPointValue(id, 1), ResultValueOf("STVARAL", p, 1));
      EXPECT_EQ(Data().StressData().StressPointStress(id).Sxy, canonical::Stress(static_cast<std::uint64_t>(e) + 1, 3));
    }
  // The steady pore pressures come from "WPINIT_" at the stress points: the node values are not read.
  EXPECT_TRUE(Data().PSteadyWithSuction().HasValueInStressPoints());
  EXPECT_FALSE(Data().PSteadyWithSuction().HasValueInNodes());

  for (const TNode node : FModel->Nodes()) {
    const auto idx = static_cast<std::uint64_t>(node.Idx());
    ASSERT_EQ(Data().GetVectorContourBuffer(ctVtot).GetY(node.ID()), ResultValueOf("VELOCIN", idx, 1));
    ASSERT_EQ(Data().GetVectorContourBuffer(ctAtot).GetZ(node.ID()), ResultValueOf("ACCELEN", idx, 2));
    const TBufExtremeData& total = Data().GetExtremeContourBuffer(TContourExtremeGroup::cegTotalDisplacement);
    ASSERT_EQ(total.GetMax(node.ID()).Z, ResultValueOf("UEXTRCA", idx, 5));
    ASSERT_EQ(total.Get(node.ID(), extreme_component::MaxTotal), ResultValueOf("UEXTRCA", idx, 6));
  }
  const TBoundaryConditions& conditions = FModel->BoundaryConditions();
  EXPECT_EQ(conditions.SeepageNodes().ToArray(), std::vector<std::int32_t>{1});
  EXPECT_EQ(conditions.HeadNodes().ToArray(), std::vector<std::int32_t>{3});
  EXPECT_EQ(FModel->ContinuousNodePairs().size(), 2u);
  EXPECT_EQ(FModel->ContinuousNodePairs().at(FModel->Nodes().Get(3)), FModel->Nodes().Get(4));
  EXPECT_GT(FModel->FixationsZ().Count(), 0);

  const TClusterList& clusters = FModel->Clusters();
  EXPECT_TRUE(clusters.Items(DryClusterIndex)->IsDry());
  EXPECT_FALSE(clusters.Items(1)->IsDry());  // "CLUSDRY" 2 is not dry
  EXPECT_EQ(clusters.Items(1)->Volume(), ResultValueOf("V0CLUST", 1));
  EXPECT_EQ(clusters.Items(1)->TotalVolumeChange(), ResultValueOf("DVOLCLU", 3));
  EXPECT_EQ(FModel->GetStateParameterCount(clusters.Items(0)->SoilMatNo()), StateParametersPerMaterial);
}

// The stress points and nodes are copied over the task controller's threads: on one thread the buffers are the same.
TEST_F(SoilResultsTest, TheThreadedCopiesGiveTheSameBuffersOnOneThread) {
  Build({6, 6, 6}, 3);
  ScopedLoopThreads threads(4);
  std::vector<std::vector<double>> runs;
  for (const bool single : {false, true}) {
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", single);
    Build({6, 6, 6}, 3);
    ASSERT_TRUE(Load({1, 2, 6, 17, 26, 30}).empty());
    std::vector<double> values;
    for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e)
      for (std::int32_t j = 0; j < Points; ++j) {
        const std::int32_t id = Point(e, j).ID();
        const TStressRec s = Data().StressData().StressPointStress(id);
        values.insert(values.end(), {s.Sxx, s.Szz, s.Szx, Value(17, e, j), Value(26, e, j),
                                     Data().ActualPermeabilityData().StressPointVector(id).Z,
                                     static_cast<double>(Point(e, j).IPL())});
      }
    for (const TNode node : FModel->Nodes())
      values.insert(values.end(), {Data().GetVectorContourBuffer(ctUtot).GetX(node.ID()),
                                   Data().GetVectorContourBuffer(ctVtot).GetZ(node.ID())});
    runs.push_back(std::move(values));
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  EXPECT_TRUE(runs[0] == runs[1]);
  EXPECT_EQ(runs[0].back(), ResultValueOf("VELOCIN", static_cast<std::uint64_t>(FModel->Nodes().Count() - 1), 2));
}

// --- multipliers, cut-offs and soil state -------------------------------------------------------

TEST_F(SoilResultsTest, MultipliersNeedExactly26Values) {
  for (const std::size_t count : {25u, 27u}) {
    SCOPED_TRACE(count);
    SetUp();
    FModel->CalcInfo()->SetMTime(-1.0);
    FModel->Reached()->SetMArea(-1.0);
    FStep.Floats["MULTIPN"].resize(count, 9.0);
    EXPECT_EQ(Load(), SizeError("XXX.MULTIPNR"));
    EXPECT_EQ(FModel->CalcInfo()->MTime(), -1.0);
    EXPECT_EQ(FModel->Reached()->MArea(), -1.0);
  }
  // Missing: no message, and the step holds none of them (not the figures set before).
  SetUp();
  FStep.Floats.erase("MULTIPN");
  FModel->CalcInfo()->SetMTime(-1.0);
  FModel->Reached()->SetSumMSf(-1.0);
  EXPECT_TRUE(Load().empty());
  EXPECT_TRUE(std::isnan(FModel->CalcInfo()->MTime()));
  EXPECT_TRUE(std::isnan(FModel->Reached()->SumMSf()));
}

TEST_F(SoilResultsTest, PseudoStaticAccelerationAndCutOffsStartFromNothing) {
  FModel->Reached()->SetPseudoStaticAccelerationX(7.0);
  FModel->CalcInfo()->SetUseTensionCutoff(true);
  FStep.Floats.erase("PSEUDOA");
  FStep.Floats["PPTCOPC"] = {1.0, 2.0};
  ASSERT_TRUE(Load().empty());
  EXPECT_TRUE(std::isnan(FModel->Reached()->PseudoStaticAccelerationX()));
  EXPECT_FALSE(FModel->CalcInfo()->UseTensionCutoff());
  EXPECT_TRUE(FModel->CalcInfo()->UseCavitationCutoff());

  FStep.Floats["PSEUDOA"] = {1.0, 2.0};
  EXPECT_EQ(Load(), SizeError("XXX.PSEUDOAR"));
}

TEST_F(SoilResultsTest, SoilStateSetsActivityNodesAndClusterMaterials) {
  // Three layers of clusters and materials; every element of the lowest: -3 (inactive, material 3).
  Build({1, 1, 3}, 3);
  const TCluster* first = Element(0).Cluster();
  std::vector<std::int32_t>& states = FStep.Ints["FSSOILS"];
  for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e)
    if (Element(e).Cluster() == first) states[static_cast<std::size_t>(e)] = -3;
  for (const TNode node : FModel->Nodes()) node.SetIsSoilNode(false);
  ASSERT_TRUE(Load().empty());
  EXPECT_FALSE(Element(0).IsActive());
  EXPECT_FALSE(first->DoDraw());
  EXPECT_EQ(first->SoilMatNo(), 3);
  const TSoilElem& other = Element(FModel->SoilElementList().Count() - 1);
  ASSERT_NE(other.Cluster(), first);
  EXPECT_TRUE(other.IsActive());
  EXPECT_TRUE(other.Cluster()->DoDraw());
  // Only the nodes of active elements are soil nodes.
  for (std::int32_t k = 0; k < other.NodeCount(); ++k) EXPECT_TRUE(other.Node(k).IsSoilNode());
  bool anyOnlyInactive = false;
  for (std::int32_t k = 0; k < Element(0).NodeCount(); ++k) anyOnlyInactive |= !Element(0).Node(k).IsSoilNode();
  EXPECT_TRUE(anyOnlyInactive);
}

TEST_F(SoilResultsTest, TheLastKeptElementOfAClusterDecidesItsMaterial) {
  Build({1, 1, 3}, 3);
  TCluster* first = Element(0).Cluster();
  TCluster* last = Element(FModel->SoilElementList().Count() - 1).Cluster();
  ASSERT_NE(first, last);
  std::vector<std::int32_t>& states = FStep.Ints["FSSOILS"];
  std::int32_t lastOfFirst = -1;
  for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e) {
    TSoilElem& element = Element(e);
    if (element.Cluster() == first) {
      states[static_cast<std::size_t>(e)] = e % 2 == 0 ? 1 : 3;
      lastOfFirst = e;
    } else if (element.Cluster() == last) {
      // Filtered without the state parameters as initial groups: no element of it decides.
      element.SetIsFiltered(true);
      states[static_cast<std::size_t>(e)] = 2;
    }
  }
  ASSERT_GT(lastOfFirst, 0);
  states[static_cast<std::size_t>(lastOfFirst)] = -2;
  last->SetSoilMatNo(3);
  last->SetDoDraw(true);
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(first->SoilMatNo(), 2);
  EXPECT_FALSE(first->DoDraw());
  // The material of the list's first element, not drawn.
  EXPECT_EQ(last->SoilMatNo(), 1);
  EXPECT_FALSE(last->DoDraw());
}

TEST_F(SoilResultsTest, SoilStateFromThePhaseFileAndItsSize) {
  FPhase.Ints["FSSOILS"] = FStep.Ints["FSSOILS"];
  FStep.Ints.erase("FSSOILS");
  Element(3).SetIsActive(false);
  ASSERT_TRUE(Load().empty());
  EXPECT_TRUE(Element(3).IsActive());

  FPhase.Ints["FSSOILS"].pop_back();
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of XXX.FSSOILSI"});
}

TEST_F(SoilResultsTest, AFilteredElementKeepsItsStateOnlyWithTheStateParametersAsInitialGroups) {
  Element(2).SetIsFiltered(true);
  FStep.Ints["FSSOILS"][2] = 5;
  ASSERT_TRUE(Load().empty());
  EXPECT_FALSE(Element(2).IsActive());

  FModel->SetInitialResultGroups(ResultGroupSetOf({8}));
  ASSERT_TRUE(Load().empty());
  EXPECT_TRUE(Element(2).IsActive());
}

// --- plastic points ------------------------------------------------------------------------------

TEST_F(SoilResultsTest, PlasticHistoryOfFourOrFiveValuesPerPoint) {
  const std::size_t points = static_cast<std::size_t>(FModel->SoilElementList().Count()) * Points;
  for (const std::int32_t k : {4, 5}) {
    SCOPED_TRACE(k);
    std::vector<std::int32_t> history(points * static_cast<std::size_t>(k), 0);
    for (std::size_t p = 0; p < points; ++p) {
      history[p * k] = 1;
      history[p * k + 2] = 1;
      if (k == 5) history[p * k + 4] = 7;
    }
    FStep.Ints["IPLHIST"] = history;
    ASSERT_TRUE(Load().empty());
    EXPECT_EQ(Point(5, 3).IPLHistory(), k == 4 ? HistoryOf({1, 3}) : HistoryOf({1, 3, 6}));
  }
  // Three values per point, or a count that is no multiple of the points: a size error.
  for (const std::size_t count : {3 * points, 4 * points + 1}) {
    FStep.Ints["IPLHIST"] = std::vector<std::int32_t>(count, 1);
    EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of XXX.IPLHISTI"});
  }
}

// A step that stores no plastic states states none: no point is elastic (the state of the step before goes too),
// and the plastic points are not offered.
TEST_F(SoilResultsTest, WithoutPlasticStatesNoPointIsElastic) {
  ASSERT_TRUE(Load().empty());
  ASSERT_TRUE(Point(0, 1).HasIPL());
  ASSERT_NE(Point(0, 1).IPL(), 0);
  ASSERT_TRUE(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPoint));
  FStep.Ints.erase("PLASGPS");
  FStep.Ints.erase("IPLHIST");
  ASSERT_TRUE(Load().empty());
  for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e)
    for (std::int32_t j = 0; j < Points; ++j) {
      EXPECT_FALSE(Point(e, j).HasIPL());
      EXPECT_TRUE(Point(e, j).IPLHistory().Empty());
    }
  EXPECT_FALSE(FModel->ResultData()->IsContourTypePresent(TContourType::ctPlasticPoint));
}

// --- node results --------------------------------------------------------------------------------

TEST_F(SoilResultsTest, AccelerationsFromTheirOwnBlockElseFromTheSecondHalfOfVelAcc) {
  const std::size_t nodes = static_cast<std::size_t>(FModel->Nodes().Count());
  std::vector<double> velacc(6 * nodes);
  for (std::size_t i = 0; i < velacc.size(); ++i) velacc[i] = static_cast<double>(i);
  FStep.Floats["VELACC1"] = velacc;
  const TNode node = FModel->Nodes().Items(4);
  ASSERT_TRUE(LoadGroups({2, 12}).empty());
  EXPECT_EQ(Data().GetVectorContourBuffer(ctAtot).GetX(node.ID()), ResultValueOf("ACCELEN", 4, 0));
  EXPECT_EQ(Data().GetVectorContourBuffer(ctVtot).GetX(node.ID()), ResultValueOf("VELOCIN", 4, 0));

  FStep.Floats.erase("ACCELEN");
  FStep.Floats.erase("VELOCIN");
  ASSERT_TRUE(LoadGroups({2, 12}).empty());
  EXPECT_EQ(Data().GetVectorContourBuffer(ctAtot).GetY(node.ID()), static_cast<double>(3 * nodes + 13));
  EXPECT_EQ(Data().GetVectorContourBuffer(ctVtot).GetY(node.ID()), 13.0);

  FStep.Floats["ACCELEN"] = {1.0, 2.0, 3.0};
  EXPECT_EQ(LoadGroups({12}), SizeError("XXX.ACCELENR"));
}

TEST_F(SoilResultsTest, PhaseExtremesLeaveTheZEntriesAlone) {
  ASSERT_TRUE(LoadGroups({10}).empty());
  const TBufExtremeData& phase = Data().GetExtremeContourBuffer(TContourExtremeGroup::cegPhaseDisplacement);
  const TNode node = FModel->Nodes().Items(2);
  EXPECT_EQ(phase.GetMax(node.ID()).Y, ResultValueOf("UEXTRPH", 2, 3));
  EXPECT_EQ(phase.Get(node.ID(), extreme_component::MaxTotal), ResultValueOf("UEXTRPH", 2, 4));
  EXPECT_EQ(phase.GetMin(node.ID()).Z, 0.0);
  EXPECT_EQ(phase.GetMax(node.ID()).Z, 0.0);
}

TEST_F(SoilResultsTest, TotalDisplacementExtremesTakeMemoryOnlyWhenTheStepHoldsThem) {
  const auto maxTotal = [this](const TNode& ANode) {
    bool error = true;
    const double value = Data().GetSoilNodeScalarData(ctUtotMax, &Element(0), ANode, 0, 0.0, false, &error);
    EXPECT_FALSE(error);
    return value;
  };
  // Without the extremes block the prepared buffer holds nothing in memory and answers zeros.
  FStep.Floats.erase("UEXTRCA");
  ASSERT_TRUE(Load({1}).empty());
  {
    const TBufExtremeData& total = Data().GetExtremeContourBuffer(TContourExtremeGroup::cegTotalDisplacement);
    const TNode node = FModel->Nodes().Items(2);
    EXPECT_TRUE(total.Available());
    EXPECT_FALSE(total.HasValueStorage());
    EXPECT_EQ(maxTotal(node), 0.0);
    EXPECT_EQ(total.GetMin(node.ID()).Z, 0.0);
    EXPECT_TRUE(std::isnan(total.Get(FModel->GenInfo()->NrNodes() + 1, extreme_component::MaxX)));
  }
  // With the block the values come from it.
  Build({2, 1, 2}, 2);
  ASSERT_TRUE(Load({1}).empty());
  const TBufExtremeData& total = Data().GetExtremeContourBuffer(TContourExtremeGroup::cegTotalDisplacement);
  const TNode node = FModel->Nodes().Items(2);
  EXPECT_TRUE(total.HasValueStorage());
  EXPECT_EQ(maxTotal(node), ResultValueOf("UEXTRCA", 2, 6));
  EXPECT_EQ(total.GetMin(node.ID()).Z, ResultValueOf("UEXTRCA", 2, 4));
}

TEST_F(SoilResultsTest, FixedDirectionsByTheRulesOfEachBlock) {
  const std::size_t nodes = static_cast<std::size_t>(FModel->Nodes().Count());
  std::vector<double> displac(3 * nodes, 1.0);
  const auto set = [&](std::size_t ANode, std::initializer_list<double> A) {
    std::copy(A.begin(), A.end(), displac.begin() + 3 * static_cast<std::ptrdiff_t>(ANode));
  };
  set(0, {0.0, 1e5, 0.0});  // node 1: x and z
  set(1, {0.0, 0.0, 5.0});  // node 2: x and y
  set(2, {1e5, 0.0, 1.0});  // node 3: y
  FStep.Floats["DISPLAC"] = displac;
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(FModel->FixationsX().ToArray(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(FModel->FixationsY().ToArray(), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(FModel->FixationsZ().ToArray(), (std::vector<std::int32_t>{1}));

  // With "DISPLA2" too, only its records count (a value that names no node is passed over).
  FStep.Floats["DISPLA2"] = {7.4, 0.0, 1.0, 0.0, std::nan(""), 0.0, 0.0, 0.0, 9.0, 1.0, 0.0};
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(FModel->FixationsX().ToArray(), (std::vector<std::int32_t>{7}));
  EXPECT_TRUE(FModel->FixationsY().ToArray().empty());
  EXPECT_EQ(FModel->FixationsZ().ToArray(), (std::vector<std::int32_t>{7}));

  // The markers kept in the phase file, as a calculation writes them, are read from there the same way.
  FStep.Floats.erase("DISPLA2");
  FStep.Floats.erase("DISPLAC");
  FPhase.Floats["DISPLAC"] = displac;
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(FModel->FixationsX().ToArray(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(FModel->FixationsY().ToArray(), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(FModel->FixationsZ().ToArray(), (std::vector<std::int32_t>{1}));

  FPhase.Floats.erase("DISPLAC");
  FStep.Floats["DISPLAC"] = displac;
  FStep.Floats["DISPLAC"].pop_back();
  EXPECT_EQ(Load(), SizeError("LXX.DISPLACR"));
}

TEST_F(SoilResultsTest, GroundwaterBoundaryRecordsOfFourValues) {
  FStep.Ints["GWFBC__"] = {5, 0, 0, 0, 6, 2, 0, 0};
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(FModel->BoundaryConditions().SeepageNodes().ToArray(), std::vector<std::int32_t>{5});
  EXPECT_EQ(FModel->BoundaryConditions().HeadNodes().ToArray(), std::vector<std::int32_t>{6});
  EXPECT_TRUE(FModel->BoundaryConditions().ClosedNodes().ToArray().empty());

  FStep.Ints["GWFBC__"] = {5, 0, 0, 0, 6, 2, 0, 0, 1, 1};
  EXPECT_EQ(Load(), std::vector<std::string>{"Wrong size of XXX.GWFBC__I"});
}

TEST_F(SoilResultsTest, GroundwaterBoundaryNodesHoldOnlyTheStepReadLast) {
  const TBoundaryConditions& conditions = FModel->BoundaryConditions();
  const auto lists = [&] {
    return std::vector<std::vector<std::int32_t>>{conditions.SeepageNodes().ToArray(),
                                                  conditions.ClosedNodes().ToArray(), conditions.HeadNodes().ToArray()};
  };
  const std::vector<std::vector<std::int32_t>> once{{1}, {2}, {3}};
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(lists(), once);
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(lists(), once);

  // A step without records leaves none of the previous one.
  FStep.Ints.erase("GWFBC__");
  ASSERT_TRUE(Load().empty());
  EXPECT_EQ(lists(), (std::vector<std::vector<std::int32_t>>(3)));
}

TEST_F(SoilResultsTest, ContinuousNodePairsPassOverNumbersThatNameNoNode) {
  const TNodeList& nodes = FModel->Nodes();
  FStep.Ints["PLATEPA"] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(LoadGroups({}).empty());
  EXPECT_EQ(FModel->ContinuousNodePairs().size(), 2u);

  // A number outside the nodes makes no pair; a first member met again takes the later partner.
  const std::vector<std::int32_t> numbers{1, 2, 0, 3, 4, nodes.Count() + 1, 1, 5};
  FillContinuousNodePairs(&numbers, *FModel);
  ASSERT_EQ(FModel->ContinuousNodePairs().size(), 1u);
  EXPECT_EQ(FModel->ContinuousNodePairs().at(nodes.Get(1)), nodes.Get(5));
  for (const auto& [a, b] : FModel->ContinuousNodePairs()) EXPECT_TRUE(a && b);
  FillContinuousNodePairs(nullptr, *FModel);
  EXPECT_TRUE(FModel->ContinuousNodePairs().empty());
}

// --- soil node and stress-point results ---------------------------------------------------------

TEST_F(SoilResultsTest, DisplacementBlocksMissingOrAbsent) {
  ASSERT_TRUE(LoadGroups({1, 32}).empty());
  const TNode node = FModel->Nodes().Items(7);
  const double ux = Data().GetVectorContourBuffer(ctUtot).GetX(node.ID());
  // Without "UTOT___" the buffer stays; without "UTOTPH_" its buffer holds zeros.
  FStep.Floats.erase("UTOT___");
  FStep.Floats.erase("UTOTPH_");
  ASSERT_TRUE(LoadGroups({1, 32}).empty());
  EXPECT_EQ(Data().GetVectorContourBuffer(ctUtot).GetX(node.ID()), ux);
  EXPECT_EQ(Data().GetVectorContourBuffer(ctSPUtot).GetX(node.ID()), 0.0);
  EXPECT_EQ(Data().GetVectorContourBuffer(ctSPUtot).GetZ(node.ID()), 0.0);

  FStep.Floats["UTOT___"] = {1.0, 2.0};
  EXPECT_EQ(LoadGroups({1}), SizeError("XXX.UTOT___R"));
}

TEST_F(SoilResultsTest, AMissingShearBlockGivesZeroShear) {
  FStep.Floats.erase("SIG_XY0");
  ASSERT_TRUE(LoadGroups({6}).empty());
  const TStressRec s = Data().StressData().StressPointStress(Point(3, 2).ID());
  EXPECT_EQ(s.Sxy, 0.0);
  EXPECT_EQ(s.Syz, canonical::Stress(4, 4));
  EXPECT_TRUE(FModel->StressInStressPoints());

  FStep.Floats["SIG_XX0"].pop_back();
  EXPECT_EQ(LoadGroups({6}), SizeError("XXX.SIG_XX0R"));
}

// The normal stresses visited without the stress group are those the group loads, point by point, in the
// order of the elements: a filtered element's and a missing block's as zeros. The nodal form and a block of
// the wrong size are left to the group's reader (nothing visited).
TEST_F(SoilResultsTest, TheVisitedNormalStressesAreThoseTheStressGroupLoads) {
  Element(1).SetIsFiltered(true);
  FStep.Floats.erase("SIG_YY0");
  const auto visit = [&](std::vector<const TStressPoint*>& APoints, std::vector<std::array<double, 3>>& AValues) {
    WriteAll();
    TResult3DLoader loader(FModel.get(), &FDir);
    const bool visited = loader.VisitNormalStresses([&](const TStressPoint& APoint, const double(&AStresses)[3]) {
      APoints.push_back(&APoint);
      AValues.push_back({AStresses[0], AStresses[1], AStresses[2]});
    });
    EXPECT_TRUE(loader.Errors().empty());
    return visited;
  };
  std::vector<const TStressPoint*> points;
  std::vector<std::array<double, 3>> values;
  ASSERT_TRUE(visit(points, values));
  ASSERT_TRUE(LoadGroups({6}).empty());
  ASSERT_EQ(points.size(), static_cast<std::size_t>(FModel->SoilElementList().Count() * Points));
  std::size_t at = 0;
  for (std::int32_t e = 0; e < FModel->SoilElementList().Count(); ++e)
    for (std::int32_t j = 0; j < Points; ++j, ++at) {
      SCOPED_TRACE(testing::Message() << "element " << e << " point " << j);
      ASSERT_EQ(points[at], &Point(e, j));
      const TStressRec s = Data().StressData().StressPointStress(Point(e, j).ID());
      EXPECT_EQ(values[at], (std::array<double, 3>{s.Sxx, s.Syy, s.Szz}));
      EXPECT_EQ(values[at][1], 0.0);
      if (e == 1) {
        EXPECT_EQ(values[at][0], 0.0);
      }
    }
  EXPECT_NE(values[0][0], 0.0) << "an unfiltered element's stresses come from the block";

  points.clear();
  FStep.Floats["SIG_XX0"].pop_back();
  EXPECT_FALSE(visit(points, values));
  FStep.Floats.erase("SIG_XX0");
  EXPECT_FALSE(visit(points, values));
  EXPECT_TRUE(points.empty());
}

TEST_F(SoilResultsTest, AFilteredFirstElementKeepsItsPlaceInStressPointBlocksButNotInNodeBlocks) {
  Element(0).SetIsFiltered(true);
  // Steady pore pressures only at the nodes: "WPINIT_" absent.
  FStep.Floats.erase("WPINIT_");
  FWater = GroundwaterFile3DOf(*FModel, 1);
  AddGroundwaterBlocks3D(FWater, *FModel);  // node values of the unfiltered elements only
  ASSERT_TRUE(LoadGroups({26, 27}).empty());
  EXPECT_EQ(Value(26, 1, 0), ResultValueOf("PHWPACT", Position(1, 0)));
  const TBufNodeSPValueData& steady = Data().PSteadyWithSuction();
  EXPECT_TRUE(steady.HasValueInNodes());
  EXPECT_FALSE(steady.HasValueInStressPoints());

  // "FSWPRES" holds values for the unfiltered elements only: the block is read whole without a message.
  FWater.Floats["FSWPRES"].pop_back();
  EXPECT_TRUE(LoadGroups({27}).empty());
}

TEST_F(SoilResultsTest, NodalStressesOfOlderMeshesSkipFilteredElementsWithoutAdvancing) {
  for (const std::string_view name : StressBlockNames) FStep.Floats.erase(std::string(name));
  // Element by element, ten node records of three: the normal stresses of record r are 1 + r div 10.
  const std::size_t records = 10 * static_cast<std::size_t>(FModel->SoilElementList().Count());
  std::vector<double>& normal = FStep.Floats["FSNSTRS"];
  for (std::size_t r = 0; r < records; ++r) normal.insert(normal.end(), 3, 1.0 + static_cast<double>(r / 10));
  // Any result group set: without "SIG_XX0" the stresses are not kept at the stress points.
  ASSERT_TRUE(LoadGroups({}).empty());
  EXPECT_FALSE(FModel->StressInStressPoints());

  ASSERT_TRUE(LoadGroups({6}).empty());
  EXPECT_FALSE(FModel->StressInStressPoints());
  const TStressRec first = Data().StressData().StressPointStress(Point(0, 2).ID());
  EXPECT_NE(first.Sxx, 0.0);
  EXPECT_EQ(first.Sxy, 0.0);  // no shear block
  // With the first element filtered, the second takes the first element's records.
  Element(0).SetIsFiltered(true);
  ASSERT_TRUE(LoadGroups({6}).empty());
  EXPECT_EQ(Data().StressData().StressPointStress(Point(1, 2).ID()).Syy, first.Syy);
}

// Each node record of "FSNSTRS" holds xx, yy, zz and of "FSSSTRS" xy, yz, zx,
// all distinct: a stress point takes each component from its own column,
// weighted by the 15-node wedge's shape values at the point (over the
// element's nodes).
TEST_F(SoilResultsTest, NodalStressesGiveEachComponentFromItsOwnColumn) {
  for (const std::string_view name : StressBlockNames) FStep.Floats.erase(std::string(name));
  const std::int32_t elements = FModel->SoilElementList().Count();
  const std::int32_t nodes = Element(0).NodeCount();
  // Exact in single precision: component c of node k of element e.
  const auto value = [](std::int32_t AElement, std::int32_t ANode, int AComponent) {
    return 8.0 * (AComponent + 1) + AElement + 0.25 * ANode;
  };
  std::vector<double>& normal = FStep.Floats["FSNSTRS"];
  std::vector<double>& shear = FStep.Floats["FSSSTRS"];
  for (std::int32_t e = 0; e < elements; ++e)
    for (std::int32_t k = 0; k < nodes; ++k)
      for (int c = 0; c < 3; ++c) {
        normal.push_back(value(e, k, c));
        shear.push_back(value(e, k, c + 3));
      }
  ASSERT_TRUE(LoadGroups({6}).empty());
  constexpr double Zeta = 0.57735026921;
  const double points[Points][3] = {
      {1.0 / 6, 2.0 / 3, -Zeta}, {1.0 / 6, 1.0 / 6, -Zeta}, {2.0 / 3, 1.0 / 6, -Zeta}, {1.0 / 6, 2.0 / 3, Zeta}};
  for (const std::int32_t e : {0, elements - 1})
    for (std::int32_t j = 0; j < Points; ++j) {
      const TShapeArray shape = GetWedge15ShapeFunctionValues(points[j][0], points[j][1], points[j][2]);
      double expected[6] = {};
      for (int c = 0; c < 6; ++c)
        for (std::int32_t k = 0; k < nodes; ++k) expected[c] += shape[static_cast<std::size_t>(k)] * value(e, k, c);
      const TStressRec s = Data().StressData().StressPointStress(Point(e, j).ID());
      const double got[6] = {s.Sxx, s.Syy, s.Szz, s.Sxy, s.Syz, s.Szx};
      for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(got[c], expected[c], 1e-6) << "element " << e << " point " << j << " component " << c;
    }
}

TEST_F(SoilResultsTest, StateParametersFromTheFrameworkBlockFirst) {
  std::vector<double> classic = ResultValues("FSUSRSL", 2 * FModel->SoilElementList().Count() * Points, 1);
  FStep.Floats["FSUSRSL"] = classic;
  // The counts come with the full load ("CLUSINF"), before its result groups.
  ASSERT_TRUE(Load({8}).empty());
  const std::int32_t id = Point(2, 1).ID();
  EXPECT_EQ(Data().StateParamData().StressPointValue(id, 0), ResultValueOf("STVARAL", Position(2, 1), 0));
  EXPECT_EQ(Data().StateParamData().StressPointValue(id, 1), ResultValueOf("STVARAL", Position(2, 1), 1));
}

// A damaged cluster table declaring far more state parameters than the block
// holds: the values are copied up to the block's end, and the buffer keeps no
// more per point than the whole block could give.
TEST_F(SoilResultsTest, AStateParameterCountBeyondTheBlockSizesNothingBeyondIt) {
  FStep.Ints["CLUSINF"][ClusterInfoStateParameters] = 1 << 30;
  ASSERT_TRUE(Load({8}).empty());
  EXPECT_LE(Data().StateParamData().MaxNrStateParam(), static_cast<std::int32_t>(FStep.Floats["STVARAL"].size()));
  EXPECT_GT(Data().StateParamData().MaxNrStateParam(), 0);
}

TEST_F(SoilResultsTest, AdvancedStateVariablesGoToTheGroupsRequested) {
  ASSERT_TRUE(LoadGroups({24, 25}).empty());
  EXPECT_EQ(Value(24, 4, 2), ResultValueOf("ADPSTVA", Position(4, 2), 0));
  EXPECT_EQ(Value(25, 4, 2), ResultValueOf("ADPSTVA", Position(4, 2), 1));
  // Group 24 alone: the buffer of 25 keeps its values.
  FStep.Floats["ADPSTVA"] = std::vector<double>(FStep.Floats["ADPSTVA"].size(), -1.0);
  ASSERT_TRUE(LoadGroups({24}).empty());
  EXPECT_EQ(Value(24, 4, 2), -1.0);
  EXPECT_EQ(Value(25, 4, 2), ResultValueOf("ADPSTVA", Position(4, 2), 1));
}

// --- stress-point and cluster figures -----------------------------------------------------------

TEST_F(SoilResultsTest, EmptyBlocksAreSizeErrorsOnlyWhereTheBlockMustHoldItsPoints) {
  FStep.Floats["SATEFFE"] = {};
  FModel->GenInfo()->SetHasEffectiveSaturation(true);
  ASSERT_TRUE(LoadGroups({17}).empty());
  EXPECT_FALSE(FModel->GenInfo()->HasEffectiveSaturation());

  FStep.Floats["KXKYRES"] = {};
  EXPECT_EQ(LoadGroups({30}), SizeError("XXX.KXKYRESR"));
  FStep.Floats["KXKYRES"] = std::vector<double>(5, 0.0);
  EXPECT_EQ(LoadGroups({30}), SizeError("XXX.KXKYRESR"));
}

TEST_F(SoilResultsTest, ClusterVolumesCheckBothBlocksBeforeWritingAny) {
  FStep.Floats["DVOLCLU"].resize(static_cast<std::size_t>(FModel->Clusters().Count()));
  FModel->Clusters().Items(0)->SetVolume(-1.0);
  EXPECT_EQ(Load(), SizeError("XXX.DVOLCLUR"));
  EXPECT_EQ(FModel->Clusters().Items(0)->Volume(), -1.0);
}

// A figure the step file does not hold is none (NaN) for every cluster, never 0 nor the figure of the step read
// before; a held one, 0 included, keeps its value.
TEST_F(SoilResultsTest, ClusterFiguresTheStepDoesNotHoldAreNone) {
  using TFigure = double (TCluster::*)() const;
  const struct {
    const char* Name;
    std::vector<const char*> Erased;
    bool Volume, Changes;  // held after the load
  } cases[] = {
      {"both blocks", {}, true, true},
      {"no changes", {"DVOLCLU"}, true, false},
      {"no volumes (the changes are then not read)", {"V0CLUST"}, false, false},
      {"neither", {"V0CLUST", "DVOLCLU"}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    FStep.Floats["V0CLUST"][0] = 0.0;
    for (const char* block : c.Erased) FStep.Floats.erase(block);
    TClusterList& clusters = FModel->Clusters();
    ASSERT_GT(clusters.Count(), 1);
    for (int i = 0; i < clusters.Count(); ++i) {
      clusters.Items(i)->SetVolume(-1.0);
      clusters.Items(i)->SetPhaseVolumeChange(-1.0);
      clusters.Items(i)->SetTotalVolumeChange(-1.0);
    }
    ASSERT_TRUE(Load().empty());
    const std::int32_t n = clusters.Count();
    for (std::int32_t i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      const TCluster& cluster = *clusters.Items(i);
      const struct {
        TFigure Figure;
        bool Held;
        const char* Block;
        std::int32_t Index;
      } figures[] = {{&TCluster::Volume, c.Volume, "V0CLUST", i},
                     {&TCluster::PhaseVolumeChange, c.Changes, "DVOLCLU", i},
                     {&TCluster::TotalVolumeChange, c.Changes, "DVOLCLU", n + i}};
      for (const auto& f : figures) {
        const double value = (cluster.*f.Figure)();
        if (f.Held) EXPECT_EQ(value, FStep.Floats[f.Block][static_cast<std::size_t>(f.Index)]) << f.Block;
        else EXPECT_TRUE(std::isnan(value)) << f.Block << ": " << value;
      }
    }
  }
}

TEST_F(SoilResultsTest, ClusterBlocksOfTheWrongSize) {
  struct Case {
    const char* Block;
    bool Water;
    std::string Error;
  };
  for (const Case& c :
       {Case{"CLUSDRY", true, "Wrong size of XXX.CLUSDRYI"}, Case{"CLUSINF", false, "Wrong size of XXX.CLUSINF"}}) {
    SCOPED_TRACE(c.Block);
    SetUp();
    (c.Water ? FWater : FStep).Ints[c.Block].push_back(1);
    EXPECT_EQ(Load(), std::vector<std::string>{c.Error});
  }
}

}  // namespace result_3d_soil_results_test
}  // namespace qvx
