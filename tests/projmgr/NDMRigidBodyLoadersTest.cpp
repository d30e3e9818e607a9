/*
 * Checks the loaders for rigid bodies, plane rotation fixities, material sets and embedded beam
 * feet one at a time instead of in a full phase load. For the first three, OpenPlan writes a
 * database from a plan, Phase moves to a phase, and the loader then runs directly on the model.
 * The foot loader works from lists in memory, so its test needs no database. Old entries are often
 * put in first, to see whether a load replaces them, leaves them alone or fails before touching
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/datamodel/Cluster.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructureFixity.h"
#include "model/datamodel/StructureFootData.h"
#include "project/manager/NDMRigidBodyLoaders.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseLoadFeaturePlan.h"
#include "tests/support/PhaseLoadFixture.h"

namespace qvx {
namespace ndm_rigid_body_loaders_test {

using namespace TProjectDB;
using test::MessageOf;
using enum TStructureType;

class RigidBodyLoaderTest : public test::PhaseLoadFixture {
protected:
  // The edit is applied before the plan is written, so a test can damage one parameter and leave
  // the rest as planned.
  void OpenPlan(std::int32_t ADimension, const TPlanEdit& AEdit = {}) {
    FDimension = ADimension;
    test::TFeatureDatabasePlan plan = test::PhaseLoadFeaturePlan(ADimension);
    if (AEdit) AEdit(plan);
    Open(plan);
  }
  std::int32_t Node(std::int32_t AExtra) const { return test::PhaseLoadNode(FDimension, AExtra); }
  void RunRigidBodies() { Run(TRigidBodyDataLoader::StaticClassType(), fsRigidBody); }
  // The reference leads into the plan passed in, so an assignment through it changes what OpenPlan
  // writes.
  std::vector<test::TFeatureParameterSpec>& RigidBodyParameters(test::TFeatureDatabasePlan& APlan) {
    return APlan.Features[test::plRigidBody].PhaseStates[0].Parameters;
  }

  std::int32_t FDimension = 2;
};

TEST_F(RigidBodyLoaderTest, EnabledRigidBodiesGetTheirConfigurationAndNodesAndDisabledOnesAreNotRead) {
  for (const std::int32_t dimension : {2, 3}) {
    SCOPED_TRACE(dimension);
    OpenPlan(dimension);
    Phase(0);
    RunRigidBodies();
    ASSERT_EQ(List(fsRigidBody).Count(), 1);
    EXPECT_EQ(CountInAll(fsRigidBody), 1);
    auto* body = dynamic_cast<TStructureRigidBody*>(List(fsRigidBody).Items(0));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->ID(), 0);
    EXPECT_EQ(body->ChainNo(), 0);
    EXPECT_EQ(body->NDM_GUID(), test::CanonicalGuid(100 + test::plRigidBody));
    ASSERT_EQ(body->Nodes().Count(), 2);
    EXPECT_EQ(body->Nodes()[0].ID(), Node(10));
    EXPECT_EQ(body->Nodes()[1].ID(), Node(11));
    const TRigidBodyInfo& info = FModel->RigidBodyInfo();
    ASSERT_EQ(info.Configurations().Count(), 1);
    // The same object is meant, not an equal one: the body points into the list kept by the rigid
    // body information.
    EXPECT_EQ(body->Configuration(), info.Configurations().Items(0));
    EXPECT_TRUE(info.IsRigid(body->Nodes()[0]));
    EXPECT_FALSE(info.IsRigid(FModel->Nodes().Get(Node(12))));
  }
}

TEST_F(RigidBodyLoaderTest, ConditionsAndValuesAreLaidOutAxisByAxis) {
  OpenPlan(2);
  Phase(0);
  auto loader = TRigidBodyDataLoader::StaticClassType().Create(FData, FFacade.get(), FPhaseReader.get(), fsRigidBody);
  loader->Load();
  // Read back through a second configuration list built from the same values.
  std::vector<double> expected = {1, 2, 3};
  const double conditions[2][3] = {{1, 0, 1}, {0, 1, 0}};
  // Six values follow for each axis: translation condition, force, displacement, rotation
  // condition, moment, rotation. For y, axis 1, that is 0, 20, 0.2, 1, 5, 0.5. With the three
  // reference coordinates in front the list has 3 + 3 * 6 = 21 values.
  for (int axis = 0; axis < 3; ++axis) {
    expected.insert(expected.end(), {conditions[0][axis], 10.0 * (axis + 1), 0.1 * (axis + 1), conditions[1][axis],
                                     4.0 + axis, 0.4 + 0.1 * axis});
  }
  TRigidBodyInfo info;
  info.RebuildRigidBodyConfigurations(expected);
  ASSERT_EQ(info.Configurations().Count(), 1);
  ASSERT_EQ(FModel->RigidBodyInfo().Configurations().Count(), 1);
  const TRigidBodyConfiguration& actual = *FModel->RigidBodyInfo().Configurations().Items(0);
  // Both sides went through the same rebuild, so a misreading of the layout there could cancel
  // out. The named values checked below pin down what each position means.
  EXPECT_TRUE(actual.IsEqual(*info.Configurations().Items(0)));
  // Rigid, none, rigid: the conditions at positions 3, 9 and 15.
  EXPECT_EQ(actual.TranslationConditionX(), TTranslationCondition::tcDisplacement);
  EXPECT_EQ(actual.TranslationConditionY(), TTranslationCondition::tcForce);
  EXPECT_EQ(actual.TranslationConditionZ(), TTranslationCondition::tcDisplacement);
  EXPECT_EQ(actual.RotationConditionY(), TRotationCondition::rcRotation);
  EXPECT_EQ(actual.Force().Z, 30.0);
  EXPECT_EQ(actual.Rotation().Y, 0.5);
}

TEST_F(RigidBodyLoaderTest, APhaseWithoutEnabledRigidBodiesRemovesThemAll) {
  OpenPlan(2);
  Phase(0);
  RunRigidBodies();
  ASSERT_EQ(CountInAll(fsRigidBody), 1);
  // Phase 1 has no enabled rigid body, so the body of phase 0 must leave the structure list and
  // its configuration must go too.
  Phase(1);
  RunRigidBodies();
  EXPECT_EQ(CountInAll(fsRigidBody), 0);
  EXPECT_EQ(FModel->RigidBodyInfo().Configurations().Count(), 0);
}

TEST_F(RigidBodyLoaderTest, BadRigidBodyDataIsReportedByNameAndTheBodiesStay) {
  const std::string context = " (staged user feature \"Rigid body\" in phase 0)";
  struct TCase {
    TPlanEdit Edit;
    std::string Message;
  };
  // Each edit damages one parameter: the last is missing, the moments have four values, a hinged
  // constraint stands among the rigid ones, or the reference point is a boolean. The first two end
  // in the same message, about the number of configurations.
  const std::vector<TCase> cases = {
      {[this](test::TFeatureDatabasePlan& APlan) { RigidBodyParameters(APlan).pop_back(); },
       "Unexpected number of rigid body configurations!" + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         RigidBodyParameters(APlan)[5] = test::DoubleFeatureParameter(ptRigidBodyMoment, {4, 5, 6, 7}, 4);
       },
       "Unexpected number of rigid body configurations!" + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         RigidBodyParameters(APlan)[1] = test::TypesFeatureParameter(
             ptTranslationalConstraintType, {ptRigidConstraint, ptHingedConstraint, ptRigidConstraint}, 3);
       },
       "Unexpected rigid body constraint type: " + std::to_string(ToDatabaseId(ptHingedConstraint)) + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         RigidBodyParameters(APlan)[0] = test::BooleanFeatureParameter(ptRigidBodyReferencePoint, true);
       },
       "Unexpected rigid body data type: " + std::to_string(int(Ord(diBoolean))) + context},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    OpenPlan(2, c.Edit);
    Phase(1);
    // This body is there before the load. After the failure the count must still be 1, so the data
    // has to be read and checked before old bodies are removed.
    FModel->StructureList().Add(std::make_unique<TStructureRigidBody>(5, nullptr, nullptr));
    Phase(0);
    EXPECT_EQ(MessageOf([&] { RunRigidBodies(); }), c.Message);
    EXPECT_EQ(CountInAll(fsRigidBody), 1);
  }
}

// --- rotation fixities ---

TEST_F(RigidBodyLoaderTest, PlaneRotationFixitiesAreNumberedByNodeAndCountedPerFeature) {
  OpenPlan(2, [](test::TFeatureDatabasePlan& APlan) {
    test::TFeatureSpec second("Second rotation fixity", mstRotationFixity, metNodeOrder0, {5});
    second.PhaseStates = {{0, true, {}}};
    APlan.Features.push_back(second);
  });
  Phase(0);
  FModel->RotFix().Add(42);
  TRotationFixityDataLoader::Load(FData, FFacade.get());
  const TStructureList& fixities = List(fsNodeRotationFixity);
  ASSERT_EQ(fixities.Count(), 4);
  // IDs are node numbers in the order of the features and their nodes, not sorted. Local numbers
  // count within a feature: 1, 2, 3 for nodes 7, 3 and 9, then 1 again for node 5 of the second
  // feature.
  const std::int32_t ids[] = {7, 3, 9, 5}, locals[] = {1, 2, 3, 1};
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(fixities.Items(i)->ID(), ids[i]);
    EXPECT_EQ(fixities.Items(i)->LocalNumber(), locals[i]);
    EXPECT_EQ(fixities.Items(i)->Nodes()[0].ID(), ids[i]);
  }
  std::vector<std::int32_t> numbers;
  for (std::int32_t i = 0; i < FModel->RotFix().Count(); ++i) numbers.push_back(FModel->RotFix()[i]);
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{7, 3, 9, 5}));

  // Phase 1 has none: all go.
  Phase(1);
  TRotationFixityDataLoader::Load(FData, FFacade.get());
  EXPECT_EQ(FModel->RotFix().Count(), 0);
  EXPECT_EQ(CountInAll(fsNodeRotationFixity), 0);
}

TEST_F(RigidBodyLoaderTest, SolidModelsKeepTheirRotationFixities) {
  OpenPlan(3);
  Phase(0);
  FModel->RotFix().Add(42);
  TRotationFixityDataLoader::Load(FData, FFacade.get());
  EXPECT_EQ(FModel->RotFix().Count(), 1);
  EXPECT_EQ(CountInAll(fsNodeRotationFixity), 0);
}

TEST_F(RigidBodyLoaderTest, ARotationFixityOnANodeTheMeshDoesNotHaveChangesNothing) {
  OpenPlan(2);
  Phase(0);
  // Without a node list no node can be found, so the feature's first node, 7, already fails. The
  // old entry 42 must survive, which means the lookup comes before the list is cleared.
  FData.FNodes = nullptr;
  FModel->RotFix().Add(42);
  EXPECT_EQ(MessageOf([&] { TRotationFixityDataLoader::Load(FData, FFacade.get()); }),
            "Staged user feature \"Rotation fixity\" in phase 0 refers to node 7, which the mesh does not have.");
  EXPECT_EQ(FModel->RotFix().Count(), 1);
}

// --- material sets ---

TEST_F(RigidBodyLoaderTest, MaterialsAndActivityGoToTheClustersAndStructuresOfTheirFeature) {
  OpenPlan(2);
  Phase(0);
  ASSERT_EQ(FModel->Clusters().Count(), 2);
  TCluster& sand = *FModel->Clusters().Items(0);
  TCluster& clay = *FModel->Clusters().Items(1);
  // The load switches clay off, but a filtered element is exempt, so its active flag is set here
  // to be found unchanged afterwards.
  clay.SoilElemList().Items(0)->SetIsFiltered(true);
  clay.SoilElemList().Items(0)->SetIsActive(true);
  const auto a = Of(fsPlate2D, test::plStructureA);
  const auto b = Of(fsPlate2D, test::plStructureB);
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // Structure B has the null material, so the number 77 and the enabled state must come through
  // the load as they are.
  b[0]->SetMaterialID(77);
  b[0]->SetEnabled(true);
  TMaterialSetDataLoader::Load(FData, FFacade.get());
  // (The number itself shows only through a material list, which this model has not.)
  EXPECT_TRUE(sand.HasSoil());
  EXPECT_TRUE(sand.DoDraw());
  EXPECT_FALSE(clay.HasSoil());
  EXPECT_FALSE(clay.DoDraw());
  // The filtered element keeps its flag.
  EXPECT_TRUE(clay.SoilElemList().Items(0)->IsActive());
  // No material index: -1; the null material changes nothing.
  EXPECT_EQ(a[0]->MaterialID(), -1);
  EXPECT_TRUE(a[0]->Enabled());
  EXPECT_EQ(b[0]->MaterialID(), 77);
  EXPECT_TRUE(b[0]->Enabled());
}

// --- embedded beam feet ---

TEST(EmbeddedPileFootDataLoader, EachChainGetsAFootAtItsLastEnabledElementInChainOrder) {
  TNodeList nodes;
  // The nodes are numbered 0 to 3, and an element takes the one at its chain number modulo 4:
  // chain 5 ends at node 1 and chain 2 at node 2.
  for (int i = 0; i < 4; ++i) nodes.Add(i, 0, 0);
  TStructureList all(true);
  struct TElement {
    std::int32_t Chain;
    bool Enabled;
    bool HasLastChainNode;
  };
  // Chain 5: two enabled, then a disabled one; chain 2: one enabled; chain 9:
  // all disabled; chain 4: its element has no last chain node.
  const TElement elements[] = {{5, true, true},  {5, true, true},  {2, true, true},
                               {5, false, true}, {9, false, true}, {4, true, false}};
  std::vector<TStructure*> made;
  for (std::size_t i = 0; i < std::size(elements); ++i) {
    auto beam = std::make_unique<TStructureEmbeddedBeam>(static_cast<std::int32_t>(i + 1), 3);
    beam->SetChainNo(elements[i].Chain);
    beam->SetEnabled(elements[i].Enabled);
    if (elements[i].HasLastChainNode) beam->SetLastChainNode(nodes[elements[i].Chain % 4]);
    made.push_back(beam.get());
    all.Add(std::move(beam));
  }
  TStructureFootDataList feet;
  // An old foot, which must be gone after the load.
  feet.Add(std::make_unique<TStructureFootData>(nullptr, 99));
  TPhaseLoaderData data;
  data.FAllStructures = &all;
  data.FEmbeddedPileFootDataList = &feet;
  TEmbeddedPileFootDataLoader::Load(data);
  // Chain 2 comes before chain 5, though its element was added later. The foot of chain 5 is at
  // made[1], its second element, because made[3] is disabled. Chains 9 and 4 give no foot.
  ASSERT_EQ(feet.Count(), 2);
  EXPECT_EQ(feet.Items(0)->Structure(), made[2]);
  EXPECT_EQ(feet.Items(0)->NodeNo(), nodes[2].ID());
  EXPECT_EQ(feet.Items(1)->Structure(), made[1]);
  EXPECT_EQ(feet.Items(1)->NodeNo(), nodes[1].ID());
  // A null foot list is allowed: the load must then return without an error.
  data.FEmbeddedPileFootDataList = nullptr;
  TEmbeddedPileFootDataLoader::Load(data);
}

}  // namespace ndm_rigid_body_loaders_test
}  // namespace qvx
