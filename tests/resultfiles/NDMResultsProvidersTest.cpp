// Structure and cluster results read from the project database without contour
// type: which question reaches the result-value supplier, what comes back when
// nothing is found, and what the involvement tracker is told.
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "loaders/resultfiles/NDMResultData.h"
#include "loaders/resultfiles/NDMResultsProviders.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/NDMResultsProvider_Virtual.h"
#include "model/datamodel/Structure.h"
#include "tests/support/FakeNDMResultValueServices.h"
#include "tests/support/FakeResultProviders.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"

using namespace qvx;
using namespace qvx::TProjectDB;

namespace ndm_results_providers_test {

using enum TStructureType;
using enum TStructureForcesResultType;
using enum TStructureForcesResultTypeVector;
using Structures = TNDMResultsProvider_Structures;
using Clusters = TNDMResultsProvider_Clusters;
// NaN compares unequal to everything, itself included, so the tests check for a missing value with
// std::isnan and never with EXPECT_EQ.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Only the first field varies, so two GUIDs differ exactly when their numbers do. TModel uses 1
// for the cluster and 101 to 106 for the structures, which keeps their mesh entities apart.
TGUID GuidOf(std::uint32_t AValue) { return TGUID{AValue, 1, 2, {}}; }

// A structure of any type; its geometry is not asked.
class TAnyStructure : public TStructure {
public:
  using TStructure::TStructure;
  // The geometry overrides report failure or an empty shape and leave the output arguments
  // untouched, so a test must not read factors from them.
  bool GetPointFactors(const TQvxPointRec&, double&, double&, double&) const override { return false; }
  bool GetDeformedPointFactors(std::span<const TQvxPointRec>, const TQvxPointRec&, double&, double&,
                               double&) const override {
    return false;
  }
  TShapeArray GetShapeArray(double, double) const override { return {}; }
};

// A model of one dimension whose structure-node values are the contour type's
// ordinal times 1000 plus the node number (vectors: Vector), with one structure
// of each type asked about, each on two nodes, and a cluster.
struct TModel {
  // Read by the callback at each call, not copied at registration.
  bool Is3D;
  // Declared before Structures, so the structures are destroyed while the node list they were
  // given nodes from still exists.
  TNodeList Nodes;
  std::vector<std::unique_ptr<TAnyStructure>> Structures;
  TCluster Cluster{1};
  // The vector callback returns the value held at the time of the call, so a test may change it
  // after construction.
  TQvxPointRec Vector{1, 2, 3};
  // Written by both callbacks, which lets a test see which contour type a result type was
  // translated to.
  TContourType LastContourType = TContourType::ctUndefined;
  // Last member, hence destroyed first: the registration ends before the nodes, structures and
  // vector that its callbacks reach through this.
  TNDMResultsRegistration Registration;

  // The registered callbacks capture this, so a registered model has to stay at its address. With
  // ARegister false the nodes, structures and cluster are still built, but Registration stays
  // empty.
  explicit TModel(bool AIs3D, bool ARegister = true) : Is3D(AIs3D) {
    std::uint32_t guid = 100;
    for (const TStructureType type :
         {fsNodeToNodeAnchor, fsPointLoad, fsPointSupport, fsBeam, fsPrediscDispl, fsPlate}) {
      auto structure = std::make_unique<TAnyStructure>(1, type);
      test::SetStructureNodes(Nodes, *structure, {{0, 0, 0}, {1, 0, 0}});
      // The increment comes first, so the anchor gets 101, the point load 102 and the plate 106.
      // The numbers start over in each model: two models in one test have equal GUIDs for the same
      // structure type and reach the same mesh entity.
      structure->SetNDM_GUID(GuidOf(++guid));
      Structures.push_back(std::move(structure));
    }
    Cluster.SetNDM_GUID(GuidOf(1));
    if (!ARegister) return;
    // The registration is tied to the address of this model's node list, so a 2D and a 3D model
    // can exist side by side in one test.
    Registration = TNDMResultsProvider_Virtual::HandleResultDataInitialized(
        &Nodes, [this] { return Is3D; },
        [this](TContourType AContourType, TStructure*, const TNode& ANode, bool, bool*) {
          LastContourType = AContourType;
          // Ordinal 132 at node 7 gives 132007. Contour type and node can both be read back from
          // the value as long as node numbers stay below 1000.
          return static_cast<int>(AContourType) * 1000.0 + ANode.ID();
        },
        [this](TContourType AContourType, TStructure*, const TNode&, bool, bool*) {
          LastContourType = AContourType;
          return Vector;
        });
  }
  // Returns the first match; the model keeps ownership. A type that the constructor does not list
  // gives null, which NodeID would dereference, so a new test type has to be added to that list
  // first.
  TStructure* Of(TStructureType AType) const {
    for (const auto& structure : Structures)
      if (structure->StructureType() == AType) return structure.get();
    return nullptr;
  }
  std::int32_t NodeID(TStructureType AType, int AIndex) const { return Of(AType)->Nodes()[AIndex].ID(); }
};

// The expected factors 132 and 108 are the ordinals of the contour types that rtN on an anchor and
// rtMyy on a beam are translated to. Inserting a value earlier in TContourType shifts them and
// fails this test.
TEST(NDMResultsProviders, ScalarWithContourTypeComesFromTheModelsStructureNodes) {
  test::TFakeNDMResultValueServices services;
  TModel model(false);
  const std::int32_t node = model.NodeID(fsNodeToNodeAnchor, 1);
  EXPECT_EQ(Structures::GetResultScalar(model.Of(fsNodeToNodeAnchor), node, rtN), 132 * 1000.0 + node);
  EXPECT_EQ(Structures::GetResultScalar(model.Of(fsBeam), model.NodeID(fsBeam, 0), rtMyy),
            108 * 1000.0 + model.NodeID(fsBeam, 0));
  // The fake is installed, yet neither read reached it: these values come through the model's
  // callback alone.
  EXPECT_TRUE(services.Queries.empty());
  EXPECT_EQ(test::MessageOf([&] { Structures::GetResultScalar(model.Of(fsBeam), 9999, rtMyy); }),
            "Could not find Node with ID: 9999");
  // MessageOf compares the text only, so the call is repeated to pin the exception type.
  EXPECT_THROW(Structures::GetResultScalar(model.Of(fsBeam), 9999, rtMyy), ENDMResultsProvider);
  // A result type that the registry lacks passes its error through.
  EXPECT_EQ(test::MessageOf([&] { Structures::GetResultVector(model.Of(fsPointLoad), node, rtvMoment); }),
            "Could not find mapped contour type!");
}

// Guards the node lookup against remembering too much: values must stay right when structures
// alternate, when reads repeat and when a structure gets new nodes.
TEST(NDMResultsProviders, LongStructuresFindEachNode) {
  test::TFakeNDMResultValueServices services;
  TModel model(false);
  // Two long anchors read in turn, every node of each.
  std::vector<std::unique_ptr<TAnyStructure>> anchors;
  // The anchors get 50 and 51 nodes, so they differ in length as well as in node numbers.
  for (int a = 0; a < 2; ++a) {
    auto anchor = std::make_unique<TAnyStructure>(10 + a, fsNodeToNodeAnchor);
    std::vector<TQvxPointRec> points;
    for (int i = 0; i < 50 + a; ++i) points.push_back({static_cast<double>(i), static_cast<double>(a), 0});
    test::SetStructureNodes(model.Nodes, *anchor, points);
    anchors.push_back(std::move(anchor));
  }
  // The innermost loop switches anchor at every read, so a lookup prepared for one anchor is met
  // at once by a node of the other. The second round repeats all reads after both anchors have
  // been seen.
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 50; ++i)
      for (const auto& anchor : anchors) {
        const std::int32_t node = anchor->Nodes()[i].ID();
        ASSERT_EQ(Structures::GetResultScalar(anchor.get(), node, rtN), 132 * 1000.0 + node) << i;
      }
  // A node of the other anchor is not one of this anchor's.
  const std::int32_t foreign = anchors[1]->Nodes()[0].ID();
  EXPECT_EQ(test::MessageOf([&] { Structures::GetResultScalar(anchors[0].get(), foreign, rtN); }),
            "Could not find Node with ID: " + std::to_string(foreign));
  // A structure whose nodes are replaced finds the new ones.
  std::vector<TQvxPointRec> points(60, TQvxPointRec{0, 5, 0});
  // All 60 points coincide, so the new nodes can be told apart by number only, not by position.
  // The count also grows from 50 to 60.
  test::SetStructureNodes(model.Nodes, *anchors[0], points);
  EXPECT_EQ(test::MessageOf([&] { Structures::GetResultScalar(anchors[0].get(), anchors[1]->Nodes()[3].ID(), rtN); }),
            "Could not find Node with ID: " + std::to_string(anchors[1]->Nodes()[3].ID()));
  // The last node sits at index 59, past the end of the earlier 50 nodes.
  const std::int32_t added = anchors[0]->Nodes().Last().ID();
  EXPECT_EQ(Structures::GetResultScalar(anchors[0].get(), added, rtN), 132 * 1000.0 + added);
}

// The fake services are present, but a result type that has a contour type does not fall back to
// them: without callbacks the read throws instead of returning NaN.
TEST(NDMResultsProviders, ModelWithoutCallbacksIsAnError) {
  test::TFakeNDMResultValueServices services;
  TModel model(true, false);
  EXPECT_EQ(test::MessageOf([&] { Structures::GetResultScalar(model.Of(fsBeam), model.NodeID(fsBeam, 0), rtN); }),
            "FOnGetStructureForceResultScalar is not defined!");
  EXPECT_THROW(Structures::GetResultVector(model.Of(fsPointLoad), model.NodeID(fsPointLoad, 0), rtvLoad),
               ENDMResultsProvider);
}

// A missing mapping is no exception here. Each read returns NaN and records one outcome, so two
// reads leave two, and the supplier is never asked.
TEST(NDMResultsProviders, ScalarWithoutContourTypeFindsNoMapping) {
  test::TFakeNDMResultValueServices services;
  TModel model(true);
  EXPECT_TRUE(std::isnan(Structures::GetResultScalar(model.Of(fsPlate), model.NodeID(fsPlate, 0), rtN)));
  EXPECT_TRUE(std::isnan(Structures::GetResultScalar(model.Of(fsPlate), model.NodeID(fsPlate, 0), rtPrevMoment)));
  ASSERT_EQ(services.Outcomes.size(), 2u);
  EXPECT_EQ(services.Outcomes[0].Code, "NoMappedVariable");
  EXPECT_TRUE(services.Queries.empty());
}

TEST(NDMResultsProviders, SpringForceOfAnchorsReadsTheAnchorForces) {
  test::TFakeNDMResultValueServices services;
  TModel model(true);
  for (const TStructureType type : {fsPointLoad, fsPointSupport}) {
    SCOPED_TRACE(std::string(EnumName(type)));
    // The services outlive the loop pass, and each pass leaves two queries behind, so the count of
    // one below needs a fresh start.
    services.Queries.clear();
    TStructure* anchor = model.Of(type);
    const std::int32_t node = model.NodeID(type, 1);
    // The entity is found by the structure's GUID and the values by node number, so both must
    // match the read that follows.
    services.Store(services.AddEntity(anchor->NDM_GUID()), rvAnchorForces, node, {4, 5, 6}, 3);
    EXPECT_EQ(Structures::GetResultVector(anchor, node, rtvSpringForce), (TQvxPointRec{4, 5, 6}));
    ASSERT_EQ(services.Queries.size(), 1u);
    const TMappedVariableQuery& query = services.Queries[0];
    EXPECT_EQ(query.MappedVariable, TMappedVariable(rvAnchorForces, 3, 0, TMappedVariableOperation::mvoSimpleCopy));
    EXPECT_EQ(query.StructureType, type);
    EXPECT_EQ(query.DataLayout, dlNodal);
    EXPECT_EQ(query.RequestedSize, 3);
    // The node's number serves as the global index, while the local index stays at -1.
    EXPECT_EQ(query.GlobalResultIndex, node);
    EXPECT_EQ(query.LocalResultIndex, -1);
    // As a scalar by variable: the length entry.
    Structures::GetResultScalar(anchor, node, rvAnchorForces);
    EXPECT_EQ(services.Queries.back().MappedVariable.Operation, TMappedVariableOperation::mvoComputeLength);
  }
  // Another structure type has no anchor forces.
  services.Outcomes.clear();
  const TQvxPointRec beam = Structures::GetResultVector(model.Of(fsBeam), model.NodeID(fsBeam, 0), rtvSpringForce);
  EXPECT_TRUE(std::isnan(beam.X) && std::isnan(beam.Y) && std::isnan(beam.Z));
  ASSERT_EQ(services.Outcomes.size(), 1u);
  EXPECT_EQ(services.Outcomes[0].Code, "NoMappedVariable");
}

// A vector is all or nothing: a part that is present is not handed out beside missing components.
TEST(NDMResultsProviders, VectorNeedsAllComponents) {
  test::TFakeNDMResultValueServices services;
  TModel model(true);
  TStructure* anchor = model.Of(fsPointLoad);
  const std::int32_t node = model.NodeID(fsPointLoad, 0);
  TFMOMeshEntity* entity = services.AddEntity(anchor->NDM_GUID());
  // Two values are stored where the 3D read wants three, so the result is NaN throughout and not
  // (4, 5, NaN).
  services.Store(entity, rvAnchorForces, node, {4, 5}, 2);
  const TQvxPointRec tooFew = Structures::GetResultVector(anchor, node, rvAnchorForces);
  EXPECT_TRUE(std::isnan(tooFew.X) && std::isnan(tooFew.Y) && std::isnan(tooFew.Z));
  // Nothing stored at another node.
  EXPECT_TRUE(std::isnan(Structures::GetResultVector(anchor, model.NodeID(fsPointLoad, 1), rvAnchorForces).X));
  // In 2D the vector asks for two components, which the anchor forces (3D only) do not have.
  TModel flat(false);
  // Drops whatever the 3D reads above recorded, so that the single outcome below belongs to the 2D
  // read.
  services.Outcomes.clear();
  const TQvxPointRec flatRead =
      Structures::GetResultVector(flat.Of(fsPointLoad), flat.NodeID(fsPointLoad, 0), rvAnchorForces);
  EXPECT_TRUE(std::isnan(flatRead.X) && std::isnan(flatRead.Z));
  ASSERT_EQ(services.Outcomes.size(), 1u);
  EXPECT_EQ(services.Outcomes[0].Code, "NoMappedVariable");
}

// Components are recoded one by one: 62 becomes 3, NaN becomes 1 and 64 becomes 1, which gives (3,
// 1, 1).
TEST(NDMResultsProviders, PrescribedDisplacementConditionIsRecoded) {
  test::TFakeNDMResultValueServices services;
  TModel model(true);
  model.Vector = {62, NaN, 64};
  TStructure* displacement = model.Of(fsPrediscDispl);
  EXPECT_EQ(
      Structures::GetResultVector(displacement, model.NodeID(fsPrediscDispl, 0), rtvPrescribedDisplacementCondition),
      (TQvxPointRec{3, 1, 1}));
  EXPECT_EQ(model.LastContourType, TContourType::ctPrescribedDisplacementCondition);
  // The plain prescribed displacement stays as it is.
  EXPECT_TRUE(std::isnan(
      Structures::GetResultVector(displacement, model.NodeID(fsPrediscDispl, 0), rtvPrescribedDisplacement).Y));

  const struct {
    double Stored;
    // The fraction is cut off, so 63.9 counts as 63 and gives 2. Only the low byte decides, so 62
    // + 256 = 318 counts as 62 and gives 3. Other values pass unchanged, including 1e300, which no
    // built-in integer type could hold and which must therefore not be converted blindly.
    double Condition;
  } codes[] = {{62, 3}, {63, 2}, {64, 1}, {63.9, 2}, {62 + 256, 3}, {5, 5}, {-1, -1}, {1e300, 1e300}};
  for (const auto& c : codes) EXPECT_EQ(RecodePrescribedDisplacementCondition(c.Stored), c.Condition) << c.Stored;
  EXPECT_EQ(RecodePrescribedDisplacementCondition(NaN), 1.0);
  EXPECT_TRUE(std::isinf(RecodePrescribedDisplacementCondition(std::numeric_limits<double>::infinity())));
}

// A cluster is read as a soil mesh entity with a single value at index 0, in contrast to the
// node-wise reads of structures.
TEST(NDMResultsProviders, ClusterValues) {
  test::TFakeNDMResultValueServices services;
  TModel model(true);
  TFMOMeshEntity* entity = services.AddEntity(model.Cluster.NDM_GUID());
  services.Store(entity, rvOriginalVolume, 0, {12.5}, 1);
  // Stored although the 3D model cannot read it: the NaN expected further down then comes from the
  // mapping and not from absent data.
  services.Store(entity, rvInitialDeconfinement, 0, {0.4}, 1);
  EXPECT_EQ(Clusters::GetOriginalVolume(&model.Cluster), 12.5);
  ASSERT_EQ(services.Queries.size(), 1u);
  EXPECT_EQ(services.Queries[0].StructureType, fsSoil);
  EXPECT_EQ(services.Queries[0].DataLayout, dlMeshEntity);
  EXPECT_EQ(services.Queries[0].GlobalResultIndex, 0);
  EXPECT_EQ(services.Queries[0].MeshEntity, entity);
  // Nothing stored: none (NaN), as a structure's value, never 0.
  EXPECT_TRUE(std::isnan(Clusters::GetTotalVolumeChange(&model.Cluster)));
  EXPECT_TRUE(std::isnan(Clusters::GetPhaseVolumeChange(&model.Cluster)));
  // An absent value leaves no outcome, unlike an absent mapping, which is recorded.
  EXPECT_TRUE(services.Outcomes.empty());
  // Deconfinement is mapped for 2D models only.
  EXPECT_TRUE(std::isnan(Clusters::GetDeconfinement(&model.Cluster)));
  ASSERT_EQ(services.Outcomes.size(), 1u);
  EXPECT_EQ(services.Outcomes[0].Code, "NoMappedVariable");
  TModel flat(false);
  // With the same GUID the 2D cluster reaches the entity filled above, so 0.4 comes back.
  flat.Cluster.SetNDM_GUID(model.Cluster.NDM_GUID());
  EXPECT_EQ(Clusters::GetDeconfinement(&flat.Cluster), 0.4);
}

// Each cluster value: the stored one (a stored 0 too), none (NaN) when the database holds none for the cluster or
// there is no cluster, never 0.
TEST(NDMResultsProviders, EveryClusterValueTheDatabaseDoesNotHoldIsNone) {
  const struct {
    const char* Name;
    double (*Read)(const TCluster*);
    TResultVariable Variable;
  } values[] = {{"original volume", &Clusters::GetOriginalVolume, rvOriginalVolume},
                {"total volume change", &Clusters::GetTotalVolumeChange, rvVolumeChange},
                {"phase volume change", &Clusters::GetPhaseVolumeChange, rvPhaseVolumeChange},
                {"initial deconfinement", &Clusters::GetDeconfinement, rvInitialDeconfinement}};
  for (const auto& v : values) {
    SCOPED_TRACE(v.Name);
    // Zero is tested because it must stay distinct from a missing value. Each pass has its own
    // services, so no stored value carries over to the next.
    for (const double stored : {0.0, -0.75}) {
      test::TFakeNDMResultValueServices services;
      // The model is 2D because the deconfinement in the table has no mapping in 3D.
      TModel flat(false);
      services.Store(services.AddEntity(flat.Cluster.NDM_GUID()), v.Variable, 0, {stored}, 1);
      EXPECT_EQ(v.Read(&flat.Cluster), stored);
    }
    test::TFakeNDMResultValueServices services;
    TModel flat(false);
    // The entity exists but is empty, so the NaN below stands for a missing value and not for a
    // missing entity.
    services.AddEntity(flat.Cluster.NDM_GUID());
    EXPECT_TRUE(std::isnan(v.Read(&flat.Cluster)));
    EXPECT_TRUE(std::isnan(v.Read(nullptr)));
    // Through the cluster's own accessors, as the tables and views read them.
    test::ScopedResultProviders providers;
    TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&TNDMResultData::Instance());
    for (double (TCluster::*figure)() const :
         {&TCluster::Volume, &TCluster::TotalVolumeChange, &TCluster::PhaseVolumeChange, &TCluster::Deconfinement})
      EXPECT_TRUE(std::isnan((flat.Cluster.*figure)()));
  }
}

// No entity is added for the cluster's GUID, so the read stops before the supplier and the outcome
// names the variable. A missing database is treated more strictly: it throws.
TEST(NDMResultsProviders, ClusterWithoutMeshEntity) {
  test::TFakeNDMResultValueServices services;
  TModel model(true);
  EXPECT_TRUE(std::isnan(Clusters::GetOriginalVolume(&model.Cluster)));
  ASSERT_EQ(services.Outcomes.size(), 1u);
  EXPECT_EQ(services.Outcomes[0].Code, "NoMeshEntityFound");
  EXPECT_EQ(services.Outcomes[0].Info, "Variable " + GetResultVariableName(rvOriginalVolume));
  EXPECT_TRUE(services.Queries.empty());
  services.DatabaseAssigned = false;
  EXPECT_EQ(test::MessageOf([&] { Clusters::GetOriginalVolume(&model.Cluster); }),
            "Fatal error: Trying to get result without an assigned database");
}

// Each read would otherwise leave a trace: the volume is stored, the deconfinement has no 3D
// mapping and the point load has no entity. Empty lists show that the switch is tested before all
// of that.
TEST(NDMResultsProviders, SwitchOffReadsNothingAndRecordsNothing) {
  test::TFakeNDMResultValueServices services;
  services.UseDatabase = false;
  TModel model(true);
  services.Store(services.AddEntity(model.Cluster.NDM_GUID()), rvOriginalVolume, 0, {12.5}, 1);
  EXPECT_TRUE(std::isnan(Clusters::GetOriginalVolume(&model.Cluster)));
  EXPECT_TRUE(std::isnan(Clusters::GetDeconfinement(&model.Cluster)));
  EXPECT_TRUE(
      std::isnan(Structures::GetResultVector(model.Of(fsPointLoad), model.NodeID(fsPointLoad, 0), rtvSpringForce).X));
  EXPECT_TRUE(services.Outcomes.empty());
  EXPECT_TRUE(services.Queries.empty());
}

TEST(NDMResultsProviders, WithoutServicesEveryReadIsNeutral) {
  TModel model(true);
  // Stops the test if services are still installed, since the reads below would then prove
  // nothing.
  ASSERT_EQ(GetNDMResultValueServices(), nullptr);
  EXPECT_TRUE(std::isnan(Clusters::GetOriginalVolume(&model.Cluster)));
  EXPECT_TRUE(std::isnan(Structures::GetResultScalar(model.Of(fsPointLoad), 1, rvAnchorForces)));
}

TEST(NDMResultData, StructureAndClusterAccessorsReadTheDatabase) {
  test::TFakeNDMResultValueServices services;
  test::ScopedResultProviders providers;
  TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&TNDMResultData::Instance());
  TModel model(true);
  TStructure* anchor = model.Of(fsPointSupport);
  const std::int32_t node = model.NodeID(fsPointSupport, 0);
  services.Store(services.AddEntity(anchor->NDM_GUID()), rvAnchorForces, node, {1, 2, 3}, 3);
  services.Store(services.AddEntity(model.Cluster.NDM_GUID()), rvPhaseVolumeChange, 0, {-0.25}, 1);
  const TResultDataWithoutContourType_Virtual* source = TResultProviderWithoutContourTypeRegistry::GetResultProvider();
  ASSERT_EQ(source, &TNDMResultData::Instance());
  EXPECT_EQ(source->GetStructureResultVector(anchor, node, rtvSpringForce), (TQvxPointRec{1, 2, 3}));
  // The integer overload takes a variable's number directly, while the line above starts from a
  // result type; both end at the same stored anchor forces.
  EXPECT_EQ(source->GetStructureResultVector(anchor, node, static_cast<std::int32_t>(rvAnchorForces)),
            (TQvxPointRec{1, 2, 3}));
  EXPECT_EQ(source->GetClusterPhaseVolumeChange(&model.Cluster), -0.25);
  // The cluster's own accessor goes through the registered provider and so must agree with the
  // direct call.
  EXPECT_EQ(model.Cluster.PhaseVolumeChange(), -0.25);
  // A number outside the database's variables reads nothing.
  EXPECT_TRUE(std::isnan(source->GetStructureResultScalar(anchor, node, -5)));
  EXPECT_TRUE(std::isnan(source->GetStructureResultScalar(anchor, node, 100000)));
}

}  // namespace ndm_results_providers_test
