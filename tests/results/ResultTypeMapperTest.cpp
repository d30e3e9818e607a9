// Which contour types a project offers per kind of element: the new kernel's
// fixed list, the database tables, and the chains asked on the stub model.
#include "results/ResultTypeMapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureConnection.h"
#include "results/DataProviderRegistry.h"
#include "results/StubResultData.h"
#include "runtime/Exceptions.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/CountedCallStacks.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace result_type_mapper_test {

using enum TContourType;
using enum TStructureType;

constexpr TCallType Results = TCallType::cltCalculationResults;

TContourType CT(int AValue) { return static_cast<TContourType>(AValue); }

// The number of contour types registered for the structure type.
int CountFor(const TResultTypeMapper& AMapper, TStructureType AStructureType) {
  int count = 0;
  for (std::size_t t = 0; t < ContourTypeCount; ++t) count += AMapper.IsContourOfStructure(CT(int(t)), AStructureType);
  return count;
}

TEST(ResultTypeMapper, NewKernelResultsOfferTheFixedSoilList) {
  std::unique_ptr<TResultData> data = CreateResultData({});
  data->SetTessikResults(test::KernelResults(10, 4));
  const TResultTypeMapper mapper(true, Results, false, data.get());
  EXPECT_EQ(mapper.Count(), 248u);
  EXPECT_EQ(CountFor(mapper, fsSoil), 248);
  EXPECT_TRUE(mapper.IsContourOfStructure(ctPWater, fsSoil));
  EXPECT_FALSE(mapper.IsContourOfStructure(ctPWater, fsBeam));
  EXPECT_TRUE(mapper.IsContourOfStructure(ctHydraulicGradientz, fsSoil));  // the last of the list
  EXPECT_FALSE(mapper.IsContourOfStructure(ctCUtot, fsSoil));
  // Values beyond either enumeration are no pairs.
  EXPECT_FALSE(mapper.IsContourOfStructure(CT(800), fsSoil));
  EXPECT_FALSE(mapper.IsContourOfStructure(ctPWater, static_cast<TStructureType>(200)));
}

// Keys of the other dimension are left out; load aliases count as their
// master; the identifier quantities come from the identifier provider.
TEST(ResultTypeMapper, DatabaseResultsOfferTheMappingTableOfTheProjectsDimension) {
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("ENABLE_NDM");
  const TResultTypeMapper in3D(true, Results, false, nullptr);
  const TResultTypeMapper in2D(false, Results, false, nullptr);
  const struct {
    TContourType Type;
    TStructureType Structure;
    bool In3D;
    bool In2D;
  } cases[] = {
      {ctAz, fsSoil, true, false},      // a 3D key only
      {ctDeltaT, fsSoil, false, true},  // a 2D key only
      {ctq, fsLineLoad, true, true},    // the master of the applied line load's keys
      {CT(672), fsLineLoad, false, false},
      {ctNodeID, fsBeam, true, true},
      {ctMaterialIndex, fsPlate, true, true},
      {ctMaterialIndex, fsPointLoad, false, false},  // loads carry no material
      {ctClusterID, fsSoil, true, true},
      {ctNodeID, fsRigidBody, false, false},  // no identifiers asked for rigid bodies
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Type)) + " " + std::string(EnumName(c.Structure)));
    EXPECT_EQ(in3D.IsContourOfStructure(c.Type, c.Structure), c.In3D);
    EXPECT_EQ(in2D.IsContourOfStructure(c.Type, c.Structure), c.In2D);
  }
}

TEST(ResultTypeMapper, TheProbeRuleLeavesOutWhatIsNeverAsked) {
  const struct {
    TContourType Type;
    TStructureType Structure;
    bool Excluded;
  } cases[] = {
      {ctUndefined, fsSoil, true},
      {ctCUtot, fsSoil, true},
      {ctNone, fsBeam, true},
      {ctLinearStructureT3_EnvelopeMax, fsBeam, true},
      {ctUtotMin, fsSoil, true},
      {ctPAgtotMin, fsPlate, true},
      {ctUtotMax, fsSoil, false},
      {ctNodeID, fsHingePoint, true},
      {ctLocalNumber, fsHingePoint, true},
      {ctNodeID, fsBeam, false},
      {ctUx, fsRigidBody, true},  // only rigid-body quantities for rigid bodies
      {ctRBXRef, fsRigidBody, false},
      {ctRBAgz, fsRigidBody, false},
      {ctUtotMin, fsRigidBody, true},
      {ctPlasticPointHistoryMohrCoulomb, fsSoil, false},
      {ctPlasticPointHistoryLiquefaction, fsInterface, false},
      {ctPlasticPointHistoryCap, fsPlate, true},
      {ctPlasticPoint, fsPlate, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Type)) + " " + std::string(EnumName(c.Structure)));
    EXPECT_EQ(TResultTypeMapper::IsExcludedFromProbing(c.Type, c.Structure), c.Excluded);
  }
}

// The stub: one element, zero results, one stub structure of every probed
// type tied to the element's first nodes.
TEST(StubResultData, StructuresAreTiedToTheStubElement) {
  test::ScopedStubMaterials materials;
  for (const bool is3D : {true, false}) {
    SCOPED_TRACE(is3D ? "3D" : "2D");
    const TStubResultData stub(is3D, Results, false, {});
    TSoilElem* element = stub.StubSoilElement();
    ASSERT_EQ(element->NodeCount(), is3D ? 10 : 15);
    EXPECT_TRUE(element->IsActive());
    EXPECT_EQ(stub.StubSoilNode(), element->Node(9));
    EXPECT_EQ(stub.StubStressPoint(), element->GetStressPoint(0));
    ASSERT_NE(element->Cluster(), nullptr);
    EXPECT_TRUE(element->Cluster()->HasMaterial());
    EXPECT_EQ(stub.ResultData()->CallType(), Results);
    EXPECT_EQ(stub.CreateStructure(fsWall), nullptr);
    for (const TStructureType type : {fsPlate, fsInterface, fsCable2D, fsHingePoint, fsRigidBody, fsGeoGrid}) {
      SCOPED_TRACE(std::string(EnumName(type)));
      const std::unique_ptr<TStructure> structure = stub.CreateStructure(type);
      ASSERT_NE(structure, nullptr);
      EXPECT_EQ(structure->StructureType(), type);
      EXPECT_EQ(structure->MaterialID(), 1);
      for (std::int32_t i = 0; i < structure->Nodes().Count(); ++i) {
        EXPECT_EQ(structure->Nodes()[i], element->Node(i));
      }
      EXPECT_EQ(structure->Forces().Count(), structure->Nodes().Count());
    }
    // Interfaces see the element's nodes in reverse on their other side, and have stress points.
    const std::unique_ptr<TStructure> interface = stub.CreateStructure(fsInterface);
    const std::int32_t n = interface->Nodes().Count();
    EXPECT_EQ(interface->GetNodesW(0), element->Node(n - 1));
    EXPECT_GT(interface->NrStressPoints(), 0);
    // A cable of a plane model keeps the stub node as its first soil-side node.
    EXPECT_EQ(stub.CreateStructure(fsCable2D)->GetNodesW(0), stub.StubSoilNode());
    const std::unique_ptr<TStructure> hinge = stub.CreateStructure(fsHingePoint);
    EXPECT_EQ(dynamic_cast<TStructureConnection&>(*hinge).ReferenceNode(), stub.StubSoilNode());
  }
}

TEST(ResultTypeMapper, ProbingRecordsWhatTheChainsAnswerOnTheStub) {
  test::ScopedStubMaterials materials;
  const TResultTypeMapper mapper(true, Results, false, nullptr);
  // Zero results are results.
  for (const TContourType type : {ctUx, ctUtot, ctSigxxE, ctX, ctPSteady})
    EXPECT_TRUE(mapper.IsContourOfStructure(type, fsSoil)) << static_cast<int>(type);
  EXPECT_TRUE(mapper.IsContourOfStructure(ctPlaneStructureN11, fsPlate));
  EXPECT_TRUE(mapper.IsContourOfStructure(ctLinearStructureN, fsBeam));
  EXPECT_FALSE(mapper.IsContourOfStructure(ctPlaneStructureN11, fsBeam));
  // Never recorded for a plate, whatever the chains say.
  for (const TContourType type : {ctCUtot, ctNone, ctUtotMin})
    EXPECT_FALSE(mapper.IsContourOfStructure(type, fsPlate)) << static_cast<int>(type);
  for (int t = static_cast<int>(ctPlasticPointHistoryMohrCoulomb);
       t <= static_cast<int>(ctPlasticPointHistoryLiquefaction); ++t)
    EXPECT_FALSE(mapper.IsContourOfStructure(CT(t), fsPlate)) << t;
  // Rigid bodies offer rigid-body quantities only.
  int rigid = 0;
  for (std::size_t t = 0; t < ContourTypeCount; ++t)
    if (mapper.IsContourOfStructure(CT(int(t)), fsRigidBody)) {
      ++rigid;
      EXPECT_TRUE(IsRigidBodyContourType(CT(int(t)))) << t;
    }
  EXPECT_GT(rigid, 0);
  // The stub's materials make the chains answer; the set holds every pair once.
  int total = 0;
  for (std::size_t s = 0; s < EnumCount<TStructureType>(); ++s)
    total += CountFor(mapper, static_cast<TStructureType>(s));
  EXPECT_EQ(static_cast<std::size_t>(total), mapper.Count());
}

// The probes' expected raises stay inside the mapper: on a thread that records
// call stacks (a worker opening a project) they take none, and the thread
// records again afterwards.
TEST(ResultTypeMapper, ProbingTakesNoCallStacksOnAThreadThatRecordsThem) {
  test::ScopedStubMaterials materials;
  int captured = 0;
  bool recordingAfter = false;
  std::string stack;
  std::unique_ptr<TResultTypeMapper> made;
  {
    const test::CountedCallStacks stacks;
    made = std::make_unique<TResultTypeMapper>(true, Results, false, nullptr);
    captured = stacks.Taken();
    recordingAfter = TExceptionCallStacks::RecordingOnThisThread();
    stack = EConvertError("after").CallStack();
  }
  const TResultTypeMapper& mapper = *made;
  EXPECT_EQ(captured, 0);
  EXPECT_TRUE(recordingAfter);
  EXPECT_EQ(stack, "frame");
  EXPECT_TRUE(mapper.IsContourOfStructure(ctPlaneStructureN11, fsPlate));
}

// The chains answer a plate's node with NaN for a beam's normal force (the
// atomic provider owns the quantity, the plate does not carry it): a NaN
// answer on the stub does not make the quantity available.
TEST(ResultTypeMapper, ANaNAnswerOnTheStubMeansUnavailable) {
  test::ScopedStubMaterials materials;
  const TStubResultData stub(true, Results, false, {});
  const std::unique_ptr<TStructure> plate = stub.CreateStructure(fsPlate);
  TResultData* data = stub.ResultData();
  for (const bool atNode : {true, false}) {
    TDataQueryContext context;
    if (atNode) context.InitializeRecord(data, ctLinearStructureN, plate.get(), plate->FirstNode());
    else context.InitializeRecord(data, ctLinearStructureN, plate.get(), plate->GetStressPoints(0));
    bool failed = false;
    context.FErrorReportingMode = ermSetErrorStatus;
    context.SetErrorStatusPointer(&failed);
    TRootDataProvider* root =
        atNode ? TDataProviderRegistry::GetDataProviderFor(data, plate.get(), plate->FirstNode())
               : TDataProviderRegistry::GetDataProviderFor(data, plate.get(), plate->GetStressPoints(0));
    double value = 0.0;
    ASSERT_TRUE(root->GetScalarData(context, value));
    ASSERT_TRUE(std::isnan(value));
    ASSERT_FALSE(failed);
  }
  EXPECT_FALSE(TResultTypeMapper(true, Results, false, nullptr).IsContourOfStructure(ctLinearStructureN, fsPlate));
}

// A provider at the end of the structure chain, asked for what no other
// provider answers: a number is recorded; a raise, or an answer that sets the
// error flag, leaves the pair out and the probing goes on.
TEST(ResultTypeMapper, AProviderThatFailsLeavesOnlyItsPairOut) {
  test::ScopedStubMaterials materials;
  struct TRebuild {
    ~TRebuild() { TDataProviderRegistry::ReInitialize(); }
  } rebuild;
  auto* fake = TDataProviderRegistry::Chain(TDataProviderRegistry::ciStructure)
                   ->AddDataProvider<test::TRecordingDataProvider>("TLastStructureProvider");
  const TResultTypeMapper before(true, Results, false, nullptr);
  std::vector<TContourType> unanswered;
  for (const TContourType type : fake->Asked)
    if (!before.IsContourOfStructure(type, fsBeam) && !TResultTypeMapper::IsExcludedFromProbing(type, fsBeam) &&
        std::find(unanswered.begin(), unanswered.end(), type) == unanswered.end())
      unanswered.push_back(type);
  ASSERT_GE(unanswered.size(), 4u);
  const TContourType raising = unanswered[0], flagged = unanswered[1], answered = unanswered[2];
  fake->OnScalar = [&](test::TRecordingDataProvider&, const TDataQueryContext& ADQC, double& AResult) {
    AResult = 1.0;
    if (ADQC.FContourType == raising) throw EDataProviderResultNotAvailable();
    if (ADQC.FContourType == flagged) ADQC.SetErrorStatus(true);
    return ADQC.FContourType == raising || ADQC.FContourType == flagged || ADQC.FContourType == answered;
  };
  const TResultTypeMapper after(true, Results, false, nullptr);
  EXPECT_FALSE(after.IsContourOfStructure(raising, fsBeam));
  EXPECT_FALSE(after.IsContourOfStructure(flagged, fsBeam));
  EXPECT_TRUE(after.IsContourOfStructure(answered, fsBeam));
  EXPECT_FALSE(after.IsContourOfStructure(unanswered[3], fsBeam));
  for (std::size_t t = 0; t < ContourTypeCount; ++t)
    if (before.IsContourOfStructure(CT(int(t)), fsBeam)) {
      EXPECT_TRUE(after.IsContourOfStructure(CT(int(t)), fsBeam)) << t;
    }
}

TEST(ResultTypeMapper, EachDimensionProbesItsOwnStructureTypes) {
  test::ScopedStubMaterials materials;
  const TResultTypeMapper in3D(true, Results, false, nullptr);
  const TResultTypeMapper in2D(false, Results, false, nullptr);
  for (const TStructureType type : {fsPlate2D, fsCable2D, fsGeoGrid2D, fsEmbeddedPileRow, fsDiscontinuity2D}) {
    EXPECT_GT(CountFor(in2D, type), 0) << EnumName(type);
    EXPECT_EQ(CountFor(in3D, type), 0) << EnumName(type);
  }
  for (const TStructureType type : {fsPlate, fsCable3D, fsDiscontinuity3D, fsBeam, fsRigidBody}) {
    EXPECT_GT(CountFor(in3D, type), 0) << EnumName(type);
    EXPECT_EQ(CountFor(in2D, type), 0) << EnumName(type);
  }
  // Water loads are asked through their own node chain, hinges at the node of their pair.
  for (const TStructureType type : {fsWDistLoad, fsHingePoint, fsInterface, fsPointLoad}) {
    EXPECT_GT(CountFor(in3D, type), 0) << EnumName(type);
    EXPECT_GT(CountFor(in2D, type), 0) << EnumName(type);
  }
  // Structure types without a stub are not probed in either.
  for (const TStructureType type : {fsWall, fsVolumePile, fsNodeFixity})
    EXPECT_EQ(CountFor(in3D, type) + CountFor(in2D, type), 0) << EnumName(type);
}

// With the toggle USE_LEGACY_MATERIALS the stub takes the classic materials.
TEST(ResultTypeMapper, ClassicMaterialsServeTheStubToo) {
  test::ScopedStubMaterials materials;
  test::ScopedToggles toggles;
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  const TStubResultData stub(true, Results, false, {});
  ASSERT_NE(stub.StubSoilElement()->Cluster()->Material(), nullptr);
  EXPECT_EQ(stub.StubSoilElement()->Cluster()->Material()->Name(), "StubSoil");
  const TResultTypeMapper mapper(true, Results, false, nullptr);
  EXPECT_TRUE(mapper.IsContourOfStructure(ctSigxxE, fsSoil));
  EXPECT_TRUE(mapper.IsContourOfStructure(ctLinearStructureN, fsBeam));
}

}  // namespace result_type_mapper_test
}  // namespace qvx
