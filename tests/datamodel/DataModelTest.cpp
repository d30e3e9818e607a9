/*
 * Exercises the data model from filling to reuse: creating and numbering soil elements, cutting
 * stress points, material checks, call types, switches, the reset between steps and changes of
 * unit. The fixture builders fill a strip or tetrahedra model, and the tests compare lists,
 * numbers and flags before and after one operation. Element, cluster and stress point numbers must
 * agree with each other after filling, and step data must be gone after a reset while the mesh
 * stays. Tests that depend on a toggle create its file before the model, and those on values
 * replace the result data by a fake that counts calls.
 */
#include "model/datamodel/MshGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "model/datamodel/SoilElem2D.h"
#include "model/datamodel/SoilElem3DTetra.h"
#include "model/datamodel/StructureBeam.h"
#include "model/datamodel/StructurePiles.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "model/datamodel/StructureShapes.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace data_model_test {

using P = TQvxPointRec;
using test::CreateDataModel;

// Takes plain group numbers so that expectations stay short; the order and repetition of the
// numbers make no difference to the set.
TResultGroupSet Groups(std::initializer_list<int> AGroups) {
  TResultGroupSet set;
  for (const int g : AGroups) set.Include(static_cast<TResultGroup>(g));
  return set;
}

std::int32_t Number(const TSoilElem* AElement) { return AElement->GlobalID().AsOneBasedIndex(); }

// --- filling ---------------------------------------------------------------------------

TEST(DataModel, FilteredElementsLeaveAndTheRestAreNumberedOneToNInTheClustersToo) {
  test::ScopedToggles toggles;
  auto model = CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  const TSoilElemList& elements = model->SoilElementList();
  ASSERT_EQ(elements.Count(), 2);
  EXPECT_EQ(model->SoilElementCount(), 2);
  EXPECT_EQ(Number(elements[0]), 1);
  EXPECT_EQ(Number(elements[1]), 2);
  EXPECT_EQ(elements.Get(TSoilElemGlobalID{2}), elements[1]);
  // An ID past the last element gives null and does not throw.
  EXPECT_EQ(elements.Get(TSoilElemGlobalID{3}), nullptr);
  const TSoilElemList& sand = model->Clusters()[0]->SoilElemList();
  const TSoilElemList& clay = model->Clusters()[1]->SoilElemList();
  ASSERT_EQ(sand.Count(), 1);
  ASSERT_EQ(clay.Count(), 1);
  EXPECT_EQ(sand[0], elements[0]);
  // A cluster's list is searched by global ID, not by position: the clay's single element sits at
  // index 0 but answers to number 2.
  EXPECT_EQ(clay.Get(TSoilElemGlobalID{2}), elements[1]);
  EXPECT_EQ(clay.Get(TSoilElemGlobalID{3}), nullptr);
  EXPECT_EQ(elements[1]->Cluster(), model->Clusters()[1]);
  // Stress points follow the new numbers: the second element has 5 to 8.
  EXPECT_EQ(model->StressPointCount(), 8);
  // Four stress points per tetrahedron: the first element has 1 to 4, so the second starts at 5.
  EXPECT_EQ(elements[1]->GetStressPoint(0)->ID(), 5);
  ASSERT_NE(elements[1]->MaterialX(), nullptr);
  EXPECT_EQ(elements[1]->MaterialX()->Name(), "Clay");
  EXPECT_TRUE(model->TestSoilMat());
}

TEST(DataModel, WithoutFilteredElementsTheNumbersStay) {
  auto model = CreateDataModel();
  model->GenInfo()->SetNrNodesPerElement(10);
  TCluster* cluster = model->AddCluster(1);
  // The numbers have gaps on purpose. Nothing is filtered, so the filling must not renumber them
  // to 1 and 2.
  for (const std::int32_t number : {10, 20}) {
    // With false as third argument the element is appended and the index after it plays no part;
    // with true the number and that index choose the slots in the model's and the cluster's lists.
    TSoilElem* element = model->CreateNewSoilElement(number, cluster, false, 0, false);
    const std::array<P, 10> points = test::StraightTetraNodes({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}});
    std::array<TNode, 10> nodes;
    for (std::size_t i = 0; i < 10; ++i) nodes[i] = model->Nodes().Add(points[i].X, points[i].Y, points[i].Z);
    element->SetNodes(nodes);
    // The filter test runs once the nodes are set and before InitializeSoilElements, which removes
    // filtered elements and settles the numbering.
    element->TestFilter();
  }
  model->InitializeSoilElements();
  EXPECT_EQ(model->SoilElementCount(), 2);
  // Position and number differ here: index 1 holds element 20, so code must not derive one from
  // the other.
  EXPECT_EQ(Number(model->SoilElementList()[1]), 20);
  EXPECT_EQ(cluster->SoilElemList().Get(TSoilElemGlobalID{20}), model->SoilElementList()[1]);
}

TEST(DataModel, StressPointsBeyondTheElementsAreCutFirst) {
  auto model = CreateDataModel();
  test::BuildTriangleStripModel(*model, 4);
  EXPECT_EQ(model->StressPointCount(), 12);
  // Four triangles use 4 × 3 = 12 stress points, so number 50 belongs to no element.
  model->StressPoints().Add(50, 0, 0, 0);
  model->InitializeStressPoints();
  EXPECT_EQ(model->StressPoints().Get(50), nullptr);
  EXPECT_EQ(model->StressPoints().Count(), 13);  // elements × 3 + 1
  EXPECT_EQ(model->StressPointCount(), 13);
  // The last point in use must survive the cut: the limit is 13, one above the 12 that the
  // elements own.
  EXPECT_NE(model->StressPoints().Get(12), nullptr);
}

TEST(DataModel, ElementKindsFollowTheNodeCountAndBadPlacesLeaveNothing) {
  auto model = CreateDataModel();
  TCluster* cluster = model->AddCluster(1);
  // The node count in the general information selects the element class, so it has to be set
  // before an element is created.
  model->GenInfo()->SetNrNodesPerElement(8);
  EXPECT_EQ(test::MessageOf([&] { model->CreateNewSoilElement(1, cluster, false, 0, false); }),
            "Can't create soil element with 8 nodes.");
  model->GenInfo()->SetNrNodesPerElement(15);
  // The last argument marks the element as a material point one, which the next line reads back.
  EXPECT_EQ(model->CreateNewSoilElement(1, cluster, false, 0, true)->ClassName(), "TSoilElem2D15Node");
  EXPECT_TRUE(model->SoilElementList()[0]->IsMPM());
  model->GenInfo()->SetNrNodesPerElement(6);
  // Anticipating counts gives the lists empty slots: three in the model, the first already taken
  // by element 1, and two in the cluster.
  model->AnticipateSoilElementCount(3);
  cluster->AnticipateSoilElementCount(2);
  // Number 4 needs a fourth slot in the model, which has three.
  EXPECT_THROW(model->CreateNewSoilElement(4, cluster, true, 0, false), EArgumentOutOfRangeException);
  // Number 2 fits the model, but index 5 lies outside the cluster's two slots. The null check
  // below proves that the model's slot was not filled before the failure.
  EXPECT_THROW(model->CreateNewSoilElement(2, cluster, true, 5, false), EArgumentOutOfRangeException);
  EXPECT_EQ(model->SoilElementList()[1], nullptr);
  // Number 3 goes to index 2 of the model and index 1 of the cluster.
  TSoilElem* placed = model->CreateNewSoilElement(3, cluster, true, 1, false);
  EXPECT_EQ(placed->ClassName(), "TSoilElem2D6Node");
  EXPECT_EQ(model->SoilElementList()[2], placed);
  EXPECT_EQ(cluster->SoilElemList()[1], placed);
  // The search by ID has to cope with the empty slot still in front of this element.
  EXPECT_EQ(model->SoilElementList().Get(TSoilElemGlobalID{3}), placed);
}

// The curvature test of a mesh tested in ranges on many threads: exactly the
// elements on a mid-edge node moved off its edge are curved, and none once the
// node is back.
TEST(DataModelConcurrency, CurvedSoilIsTheSoilOnMidEdgeNodesOffTheirEdges) {
  auto model = CreateDataModel();
  test::BuildBoxModel(*model, {12, 12, 10}, 2);
  const TSoilElemList& elements = model->SoilElementList();
  // Node 4 of a tetrahedron is the middle of its edge from corner 0 to corner 1.
  std::vector<TNode> moved;
  // First, inner and last element are taken so that the moved nodes are spread over the list and
  // fall into different parts of the threaded run.
  for (const std::int32_t e : {0, 4500, elements.Count() - 1}) moved.push_back(elements.Items(e)->Node(4));
  // Elements around an edge share its middle node, so moving one node can curve several elements.
  // The expectation is therefore formed from the nodes and not from the three chosen elements.
  const auto onMoved = [&](const TSoilElem* AElement) {
    for (std::int32_t k = 0; k < AElement->NodeCount(); ++k)
      if (std::find(moved.begin(), moved.end(), AElement->Node(k)) != moved.end()) return true;
    return false;
  };
  std::vector<P> at;
  for (const TNode& node : moved) {
    // The old coordinates are kept and put back as they were; subtracting the shift again could
    // leave a rounding difference.
    at.push_back(node.Coord());
    // A node is a handle: setting the coordinate through this copy changes the node the elements
    // use.
    node.SetCoord(node.Coord() + P{0.13, -0.17, 0.19});
  }
  // The curved flags hold the outcome of the last test run, so the test is run again after each
  // change of coordinates.
  model->TestCurvedSoil();
  std::int32_t curved = 0;
  for (const TSoilElem* e : elements) {
    ASSERT_EQ(e->IsCurved(), onMoved(e)) << "element " << Number(e);
    curved += e->IsCurved() ? 1 : 0;
  }
  // Guards against a comparison that passes because nothing is curved; the three moved nodes must
  // curve at least the elements they were taken from.
  EXPECT_GE(curved, 3);
  for (std::size_t i = 0; i < moved.size(); ++i) moved[i].SetCoord(at[i]);
  model->TestCurvedSoil();
  for (const TSoilElem* e : elements) ASSERT_FALSE(e->IsCurved()) << "element " << Number(e);
}

TEST(DataModel, SoilMaterialTest) {
  auto model = CreateDataModel();
  // Without clusters there is nothing that could lack a material, so the test passes.
  EXPECT_TRUE(model->TestSoilMat());  // no clusters
  test::BuildTriangleStripModel(*model, 2);
  EXPECT_TRUE(model->TestSoilMat());
  // A new cluster has no material yet, and one such cluster is enough to fail the whole model.
  TCluster* bare = model->AddCluster(3);
  EXPECT_FALSE(model->TestSoilMat());
  // A filtered cluster (soil a curves job does not read) needs none.
  bare->SetIsFiltered(true);
  EXPECT_TRUE(model->TestSoilMat());
}

TEST(DataModel, TheStripModel) {
  auto model = CreateDataModel();
  test::BuildTriangleStripModel(*model, 4);
  EXPECT_FALSE(model->Is3D());
  // Four elements are split two and two, so the second cluster starts with element 3.
  EXPECT_EQ(model->Clusters()[1]->SoilElemList().Count(), 2);
  EXPECT_EQ(Number(model->Clusters()[1]->SoilElemList()[0]), 3);
  EXPECT_EQ(model->SoilElementList()[3]->ClassName(), "TSoilElem2D6Node");
  using enum TStructureType;
  // The order in the list is part of the fixture: other tests take the plate from index 0.
  const TStructureType types[] = {fsPlate2D, fsPlate2D, fsInterface, fsInterface, fsDiscontinuity2D, fsHingePoint};
  ASSERT_EQ(model->StructureList().Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(model->StructureList()[i]->StructureType(), types[i]) << i;
    EXPECT_TRUE(model->GetStructureExists(types[i]));
  }
  const TStructure& plate = *model->StructureList()[0];
  EXPECT_EQ(plate.MP(), (P{0.5, 0, 0}));
  // Plates of plane models have a type of their own, so fsPlate2D entries do not make fsPlate
  // exist.
  EXPECT_FALSE(model->GetStructureExists(TStructureType::fsPlate));
  EXPECT_TRUE(model->HasSoil());
}

TEST(DataModel, TheTetrahedraModelsStructuresLieOnDoubledNodes) {
  auto model = test::CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  using enum TStructureType;
  // Other tests use this order too, for example the plate at index 0 and the count of ten as the
  // index of the next structure added.
  const TStructureType types[] = {fsPlate,           fsInterface, fsInterface, fsAnchorGroutBody, fsNodeToNodeAnchor,
                                  fsDiscontinuity3D, fsPointLoad, fsLineLoad,  fsWDistLoad,       fsRigidBody};
  const TStructureList& list = model->StructureList();
  ASSERT_EQ(list.Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(list[i]->StructureType(), types[i]) << i;
  // Every interface node has its other side on a plate node at the same place, a slot of its own.
  const TStructure& plate = *list[0];
  // Indices 1 and 2 are the two interfaces in the list above.
  for (int k : {1, 2})
    for (std::int32_t i = 0; i < 6; ++i) {
      const TNode node = list[k]->Nodes()[i], other = list[k]->GetNodesW(i);
      // Equal coordinates but different nodes let the two sides of an interface carry different
      // values, so nodes must not be merged by position.
      EXPECT_NE(node, other);
      EXPECT_EQ(node.Coord(), other.Coord());
      EXPECT_GE(plate.GetLocalNodeIndex(other), 0);
      EXPECT_LE(node.ID(), 14);  // a mesh node
    }
  // The anchor runs from a plate node to where its grout body starts, in the soil.
  const TStructure& grout = *list[3];
  const TStructure& anchor = *list[4];
  EXPECT_GE(plate.GetLocalNodeIndex(anchor.Nodes()[0]), 0);
  EXPECT_EQ(anchor.Nodes()[1], grout.Nodes()[0]);
  for (const TNode& node : grout.Nodes()) EXPECT_LE(node.ID(), 14);
  // Two tetrahedra of ten nodes that share a face of six give 10 + 10 - 6 = 14 mesh nodes;
  // structure nodes are added behind them.
  EXPECT_EQ(model->Nodes().Count(), 14 + 6 + 6);
  EXPECT_EQ(model->RigidBodyInfo().Configurations().Count(), 1);
}

TEST(DataModel, MaterialListsByTheLegacyToggleNamedMaterials) {
  test::ScopedToggles toggles;
  auto framework = CreateDataModel();
  // A model fills one of its two material lists and leaves the other null, so callers have to
  // check which one is in use.
  EXPECT_EQ(framework->MaterialList(), nullptr);
  EXPECT_EQ(static_cast<TOwningMaterialXList*>(framework->MaterialXList())->Name(), "Materials");
  // The cluster refers to the model's own list and has no copy.
  EXPECT_EQ(framework->AddCluster(1)->MaterialXList(), framework->MaterialXList());
  toggles.CreateToggleFile("USE_LEGACY_MATERIALS");
  // The first model has already read this setting, so its remembered value is dropped for the
  // second model to see the new toggle file.
  ResetHiddenSetting("USE_LEGACY_MATERIALS");
  auto classic = CreateDataModel();
  EXPECT_EQ(classic->MaterialXList(), nullptr);
  test::BuildTwoTetrahedraModel(*classic);
  EXPECT_EQ(classic->Clusters()[0]->MaterialList(), classic->MaterialList());
  EXPECT_EQ(classic->SoilElementList()[1]->Material()->Name(), "Clay");
  EXPECT_TRUE(classic->TestSoilMat());
  EXPECT_EQ(classic->GenInfo()->GetName(), "GeneralInfo");
  EXPECT_EQ(classic->CalcInfo()->GetName(), "InputSettings");
  EXPECT_EQ(classic->Reached()->GetName(), "Reached");
}

// --- call type, flags and tests ---------------------------------------------------------

TEST(DataModel, CallTypesChooseTheInitialResultGroups) {
  using enum TCallType;
  struct TCase {
    TCallType Type;
    TResultGroupSet Groups;
    bool Preview;
    bool IsoLevel;
  };
  // Groups 1 to 38 make up the full set.
  TResultGroupSet all;
  for (int g = 1; g <= 38; ++g) all.Include(static_cast<TResultGroup>(g));
  const TCase cases[] = {
      {cltGeneratedMesh, {}, true, false},
      {cltMeshPointSelection, {}, true, false},
      {cltWaterPreview, Groups({17, 27, 28}), true, true},
      {cltPreview, Groups({17, 27, 28}), true, true},
      {cltCalculationResults, Groups({1}), false, true},
      {cltCurveResults, all, false, true},
      {cltGeneratedMeshUnnamed, {}, true, false},
      {cltProjectFile, {}, false, true},
      {cltPreviewIntermediateResults, Groups({1}), true, true},
      {cltUndefined, {}, false, true},
  };
  auto model = CreateDataModel();
  // A model without a call type starts with all groups, which differs from setting cltUndefined
  // explicitly: that gives none.
  EXPECT_EQ(model->InitialResultGroups(), all);
  // One model goes through all cases in turn, so each call type must replace the groups of the one
  // before and not add to them.
  for (const TCase& c : cases) {
    model->SetCallType(c.Type);
    EXPECT_EQ(model->InitialResultGroups(), c.Groups) << Ord(c.Type);
    EXPECT_EQ(model->ResultData()->InitialResultGroups(), c.Groups) << Ord(c.Type);
    EXPECT_EQ(model->ResultData()->CallType(), c.Type);
    EXPECT_EQ(model->IsPreviewMode(), c.Preview) << Ord(c.Type);
    EXPECT_EQ(model->ShouldHaveIsoLevel(), c.IsoLevel) << Ord(c.Type);
    // Preview mode is wider than this: cltPreviewIntermediateResults counts as a preview but does
    // not read the preview phase.
    EXPECT_EQ(model->ToReadPreviewPhase(), c.Type == cltWaterPreview || c.Type == cltPreview);
  }
}

TEST(DataModel, ContourTypesAreAvailableWhenTheirGroupsAreLoaded) {
  auto model = CreateDataModel();
  model->SetCallType(TCallType::cltCalculationResults);
  // The reset takes the initial groups of the call type as loaded, here group 1 alone, so ctSigxxE
  // is still missing.
  model->ResultData()->Reset();
  EXPECT_TRUE(model->IsContourTypeAvailable(TContourType::ctUx));
  EXPECT_TRUE(model->IsContourTypeAvailable(TContourType::ctX));
  EXPECT_FALSE(model->IsContourTypeAvailable(TContourType::ctSigxxE));
  // The answer follows the loaded groups at once, without another reset: group 6 brings ctSigxxE.
  model->SetLoadedResultGroups(Groups({6}));
  EXPECT_TRUE(model->IsContourTypeAvailable(TContourType::ctSigxxE));
}

TEST(DataModel, PlasticPointKindsFollowTheSoilModels) {
  auto model = CreateDataModel();
  struct TCase {
    bool CamClay, Softening;
    TSoilModelTypeSet Models;
    bool Expected[6];  // kinds 0, 1, 3, 4, 5, 6 (and 16 as 6)
  };
  using enum TSoilModelType;
  // Read by column: 0 and 1 are there in each case, 3 needs Cam-Clay or softening, 4 needs
  // softening, 5 needs softening or one of the two soil models, and 6 needs softening or
  // smUBC3DPLM.
  const TCase cases[] = {
      {false, false, {}, {true, true, false, false, false, false}},
      {true, false, {}, {true, true, true, false, false, false}},
      {false, true, {}, {true, true, true, true, true, true}},
      {false, false, {smConcrete}, {true, true, false, false, true, false}},
      {false, false, {smUBC3DPLM}, {true, true, false, false, true, true}},
  };
  const std::int32_t kinds[] = {0, 1, 3, 4, 5, 6};
  for (const TCase& c : cases) {
    // The model is shared by the cases, so all three inputs are set each time and nothing carries
    // over from the previous row.
    model->SetCamClay(c.CamClay);
    model->SetSoftening(c.Softening);
    model->SetSoilModelTypes(c.Models);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(model->IsPlasticPointTypeAvailable(kinds[k]), c.Expected[k]) << kinds[k];
    EXPECT_EQ(model->IsPlasticPointTypeAvailable(16), c.Expected[5]);
    // Kind 2 does not depend on the soil models and holds in each row.
    EXPECT_TRUE(model->IsPlasticPointTypeAvailable(2));
  }
}

TEST(DataModel, SwitchesOfSoilAndStructures) {
  auto model = CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  EXPECT_TRUE(model->HasSoil());  // the first tetrahedron is active
  model->SoilElementList()[0]->SetIsActive(false);
  EXPECT_FALSE(model->HasSoil());
  // This also activates the second tetrahedron, which the fixture leaves inactive.
  model->SwitchOnAllSoil();
  EXPECT_TRUE(model->SoilElementList()[1]->IsActive());
  // The second element stays active but is filtered, and the first is switched off, so the active
  // flag alone would still report soil.
  model->SoilElementList()[1]->SetIsFiltered(true);
  model->SoilElementList()[0]->SetIsActive(false);
  EXPECT_FALSE(model->HasSoil());  // filtered elements do not count

  TStructureList& list = model->StructureList();
  // Index of the first structure added below; the fixture's own structures come before it.
  const std::int32_t first = list.Count();
  list.Add(new TPointStructure(1, TStructureType::fsPointLoad));
  list.Add(new TStructureVolumePile(1));
  list.Add(new TStructureBeam(1));
  // Point loads and volume piles stay enabled when structures are switched off, while plates and
  // beams do not.
  model->SwitchOffAllStructures();
  EXPECT_FALSE(list[0]->Enabled());  // the plate
  EXPECT_TRUE(list[first]->Enabled());
  EXPECT_TRUE(list[first + 1]->Enabled());
  EXPECT_FALSE(list[first + 2]->Enabled());
  model->SwitchOnAllStructures();
  EXPECT_TRUE(list[0]->Enabled());
  EXPECT_TRUE(model->HasVisibleStructures());
}

TEST(DataModel, DimensionAndStepReachTheInformationAndTheResultData) {
  test::ScopedFakeResultData results;
  auto model = CreateDataModel();
  model->SetIs3D(true);
  EXPECT_TRUE(model->GenInfo()->Is3D());
  EXPECT_TRUE(model->CalcInfo()->Is3D());
  // Before a step is set the number is -1.
  EXPECT_EQ(model->StepNr(), -1);
  model->SetStepNr(4);
  EXPECT_EQ(model->StepNr(), 4);
  // The change of step clears the result cache once; setting the dimension before it cleared
  // nothing.
  EXPECT_EQ(results.Last().CacheClears, 1);
  EXPECT_EQ(model->GetPhaseData(1), nullptr);  // no phases
}

// --- reset between steps ------------------------------------------------------------------

TEST(DataModel, ResetReInitializedDataClearsWhatBelongsToTheStep) {
  test::ScopedFakeResultData results;
  auto model = CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  model->SetCallType(TCallType::cltCalculationResults);
  const std::int32_t fixtureStructures = model->StructureList().Count();
  // A prescribed displacement and a volume pile on three nodes of their own.
  auto* displacement = new TStructurePrescribedDisplacement(1, 1);
  test::SetStructureNodes(model->Nodes(), *displacement, {{0, 0, 0}});
  model->StructureList().Add(displacement);
  // Fixture structures are registered in the main list and in the list of their type. The reset
  // has to empty both, or the type list would point to removed structures.
  model->GetStructureTypeList(TStructureType::fsPrediscDispl).Add(displacement);
  // Taken before the pile gets its three nodes, so these are exactly the tail from meshNodes + 1
  // on that the reset cuts off.
  const std::int32_t meshNodes = model->Nodes().Count();
  auto* pile = new TStructureVolumePile(1);
  test::SetStructureNodes(model->Nodes(), *pile, {{2, 2, 0}, {2, 2, 1}, {2, 2, 2}});
  model->StructureList().Add(pile);
  model->GetStructureTypeList(TStructureType::fsVolumePile).Add(pile);
  model->SetFirstMshNodeVolumePiles(meshNodes + 1);
  model->SetVolumePileCount(1);
  model->SetAxisStrCount(3);
  // Group 6 is loaded on top of the call type's initial group 1; the reset must fall back to group
  // 1 alone.
  model->ResultData()->SetLoadedResultGroups(Groups({1, 6}));
  TCluster* sand = model->Clusters()[0];
  // A number other than 0, so that the check after the reset shows it was written back.
  sand->SetSoilMatNo(-1);
  model->ClusterBorder3D();  // derived geometry is built on first read
  ASSERT_TRUE(model->HasDerivedGeometry());

  model->ResetReInitializedData();
  // Both added structures are gone, while the ten of the fixture remain.
  ASSERT_EQ(model->StructureList().Count(), fixtureStructures);
  EXPECT_EQ(model->StructureList()[0]->StructureType(), TStructureType::fsPlate);
  EXPECT_EQ(model->StructureList()[0]->Forces().Count(), 0);
  EXPECT_EQ(model->GetStructureTypeList(TStructureType::fsPrediscDispl).Count(), 0);
  EXPECT_EQ(model->GetStructureTypeList(TStructureType::fsVolumePile).Count(), 0);
  EXPECT_EQ(model->Nodes().Count(), meshNodes);
  EXPECT_EQ(model->Nodes().Get(meshNodes).ID(), meshNodes);  // the other nodes stay
  EXPECT_EQ(model->FirstMshNodeVolumePiles(), -1);
  EXPECT_EQ(model->VolumePileCount(), 0);
  // The count was set to 3 above; the reset puts it back to 2, not to 0.
  EXPECT_EQ(model->AxisStrCount(), 2);
  EXPECT_EQ(model->LoadedResultGroups(), Groups({1}));
  EXPECT_FALSE(model->HasDerivedGeometry());
  // The first tetrahedron was active before. After a reset soil stays inactive until a step sets
  // it again.
  EXPECT_FALSE(model->SoilElementList()[0]->IsActive());
  EXPECT_TRUE(sand->DoDraw());
  EXPECT_EQ(sand->SoilMatNo(), 0);
  EXPECT_TRUE(model->SoilModelTypes().Empty());

  // A plane model keeps its prescribed displacements.
  auto plane = CreateDataModel();
  test::BuildTriangleStripModel(*plane);
  // Added in the same way as in the 3D model above, where the reset removed it; the unchanged
  // count shows that the dimension decides.
  plane->StructureList().Add(new TStructurePrescribedDisplacement(1, 2));
  const std::int32_t planeStructures = plane->StructureList().Count();
  plane->ResetReInitializedData();
  EXPECT_EQ(plane->StructureList().Count(), planeStructures);
}

TEST(DataModel, ResetOfAMaterialPointProjectSetsTheUpdatedMeshOutsidePreviews) {
  test::ScopedToggles toggles;
  // The toggle file has to exist before the model is created for the model to report material
  // point mode.
  toggles.CreateToggleFile("MPM_MODE");
  auto model = CreateDataModel();
  EXPECT_TRUE(model->IsMPM());
  model->SetCallType(TCallType::cltCalculationResults);
  model->ResetReInitializedData();
  EXPECT_TRUE(model->CalcInfo()->UpdatedMesh());
  model->SetCallType(TCallType::cltPreview);
  model->ResetReInitializedData();
  // The flag was true from the reset before, so a preview must clear it actively and not just
  // leave it alone.
  EXPECT_FALSE(model->CalcInfo()->UpdatedMesh());
}

// --- units --------------------------------------------------------------------------------

TEST(DataModel, UnitsChangeOnlyWhenThePresentationDiffersAndValuesAreConvertedOnce) {
  test::ScopedFakeResultData results;
  auto model = CreateDataModel();
  test::BuildTwoTetrahedraModel(*model);
  TGenInfo& info = *model->GenInfo();
  // Presentation and storage units are still equal, so the call reports no change and the result
  // data is not told.
  EXPECT_FALSE(model->UnitsChanged());
  EXPECT_EQ(results.Last().UnitsChangedCalls, 0);

  // Storage stays in metres. The unit applies to values on their way out, which is what the loop
  // below checks.
  info.PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  results.Last().Vector = {0.001, 0, 0.002};  // m
  results.Last().Scalar = -10;                // kN/m²
  const TNode node = model->Nodes().Get(2);   // (1, 0, 0)
  TSoilElem* element = model->SoilElementList()[0];
  const P stressPointCoord = element->GetStressPoint(0)->Coord();
  for (int change = 0; change < 2; ++change) {  // twice: still once converted
    // The second pass is true as well, because the comparison is between presentation and storage
    // units and not with the previous call.
    EXPECT_TRUE(model->UnitsChanged());
    EXPECT_EQ(node.Coord(), (P{1, 0, 0}));  // storage units
    EXPECT_DOUBLE_EQ(info.GetPresentationValueFor(node.Coord(), info.PresentationSystemOfUnits()).X, 1000.0);
    const P displacement =
        model->GetSoilNodeContourTypeVector(TContourType::ctUtot, element, node, nullptr, 0, 0, false, nullptr);
    // 0.001 m becomes 1 mm. A second conversion of a stored value would show 1000 in the next
    // pass.
    EXPECT_DOUBLE_EQ(displacement.X, 1.0);
    EXPECT_DOUBLE_EQ(displacement.Z, 2.0);
    const double stress = model->GetSoilStressPointContourTypeData(TContourType::ctSigxxE, element,
                                                                   element->GetStressPoint(0), 0, 0, nullptr);
    // One square metre is 1,000,000 mm², so -10 kN/m² becomes -0.00001 kN/mm².
    EXPECT_NEAR(stress, -1e-5, 1e-20);  // kN/mm²
    EXPECT_EQ(element->GetStressPoint(0)->Coord(), stressPointCoord);
  }
  // One notification and one cache clearing per reported change, so two passes give two of each.
  EXPECT_EQ(results.Last().UnitsChangedCalls, 2);
  EXPECT_EQ(results.Last().CacheClears, 2);
  // A hidden value comes back as it is.
  results.Last().Hidden = true;
  bool hidden = false;
  // The raw -10 comes back unconverted, so callers have to look at the flag before they use the
  // number.
  EXPECT_EQ(model->GetSoilStressPointContourTypeData(TContourType::ctSigxxE, element, nullptr, 0, 0, &hidden), -10.0);
  EXPECT_TRUE(hidden);
}

TEST(DataModel, AChangeOfTheForceUnitAloneRedeterminesTheMagnitudeExtents) {
  test::ScopedFakeResultData results;
  auto model = CreateDataModel();
  auto* load = new TPointStructure(1, TStructureType::fsPointLoad);
  test::SetStructureNodes(model->Nodes(), *load, {{3, 0, 0}});
  model->StructureList().Add(load);
  auto* off = new TPointStructure(2, TStructureType::fsPointLoad);
  test::SetStructureNodes(model->Nodes(), *off, {{4, 0, 0}});
  off->SetEnabled(false);
  model->StructureList().Add(off);
  // The load contributes its static and its dynamic part, 2 + 2 = 4.
  results.Last().Scalar = 2.0;  // kN, for the load and its dynamic part
  model->DetermineAllMagnitudeExtents();
  EXPECT_EQ(model->MagnitudeExtents().GetMaximum(TMagnitudeType::mtPointLoad), 4.0);
  EXPECT_EQ(model->MagnitudeExtents().GetMinimum(TMagnitudeType::mtPointLoad), 0.0);
  // There is no line load, so the maximum keeps its starting value of -1e100, and callers must not
  // take it for a real magnitude.
  EXPECT_EQ(model->MagnitudeExtents().GetMaximum(TMagnitudeType::mtLineLoad), -1e100);
  EXPECT_EQ(model->MagnitudeExtents().GetMinimum(TMagnitudeType::mtBendingMomentX), 4.0);

  model->GenInfo()->PresentationSystemOfUnits()->Force->SetPresentationUnit("N");
  EXPECT_TRUE(model->UnitsChanged());
  EXPECT_EQ(model->Nodes()[0].Coord(), (P{3, 0, 0}));
  // The extents are determined again within UnitsChanged: 4 kN becomes 4000 N, although no length
  // unit changed and the coordinates stay as they were.
  EXPECT_DOUBLE_EQ(model->MagnitudeExtents().GetMaximum(TMagnitudeType::mtPointLoad), 4000.0);
}

TEST(DataModel, MagnitudesFromTheProjectDatabaseAddVectorLengthsAndDropFreeComponents) {
  test::ScopedToggles toggles;
  // Creating the toggle before the model switches it to the project database, which the assertion
  // below confirms before anything is measured.
  toggles.CreateToggleFile("ENABLE_NDM");
  test::ScopedFakeResultData results;
  auto model = CreateDataModel();
  ASSERT_TRUE(model->IsNDMEnabled());
  auto* displacement = new TStructurePrescribedDisplacement(1, 1);
  test::SetStructureNodes(model->Nodes(), *displacement, {{0, 0, 0}});
  model->StructureList().Add(displacement);
  // The first component is left out of the length; kept, it would swamp the other two and give
  // about 1e20.
  results.Last().Vector = {1e20, 0.3, 0.4};
  model->DetermineAllMagnitudeExtents();
  // |(0, 0.3, 0.4)| for the displacement and again for its dynamic part.
  EXPECT_DOUBLE_EQ(model->MagnitudeExtents().GetMaximum(TMagnitudeType::mtPrescDispl), 1.0);
}

}  // namespace data_model_test
}  // namespace qvx
