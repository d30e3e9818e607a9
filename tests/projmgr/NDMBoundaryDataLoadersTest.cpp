/*
 * Checks the loaders that bring a phase's boundary data from the project database into the model:
 * fixities with prescribed displacements, loads, and external water loads. Each test opens a
 * database made from a plan, picks a phase, runs a loader, and compares the structures with the
 * plan. Structures are looked up both in the list of their type and in the list of all, which have
 * to agree. Running a loader again must replace its structures and not add to them. Phase 0 holds
 * the boundary data and phase 1 does not, which shows what each loader does when nothing is
 * staged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "model/datamodel/StructureFixity.h"
#include "platform/os/Guid.h"
#include "model/datamodel/StructureForces.h"
#include "model/datamodel/StructurePrescribedDisplacement.h"
#include "project/manager/NDMBoundaryDataLoaders.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseLoadFeaturePlan.h"
#include "tests/support/PhaseLoadFixture.h"

namespace qvx {
namespace ndm_boundary_data_loaders_test {

using namespace TProjectDB;
using test::MessageOf;
using enum TStructureType;
using TVector = TStructureForcesResultTypeVector;

class BoundaryDataLoaderTest : public test::PhaseLoadFixture {
protected:
  // FDimension is set before the edit runs, because an edit may call Node, whose result depends on
  // it. An empty edit is skipped.
  void OpenPlan(std::int32_t ADimension, const TPlanEdit& AEdit = {}, const std::string& ASql = {}) {
    FDimension = ADimension;
    test::TFeatureDatabasePlan plan = test::PhaseLoadFeaturePlan(ADimension);
    if (AEdit) AEdit(plan);
    Open(plan, ASql);
  }
  // Tests name nodes by their extra number, k7 for example; the real node number differs between
  // the 2D and the 3D mesh.
  std::int32_t Node(std::int32_t AExtra) const { return test::PhaseLoadNode(FDimension, AExtra); }
  // Directions 0, 1 and 2 are x, y and z.
  std::vector<std::int32_t> Fixations(std::size_t ADirection) const {
    std::vector<std::int32_t> values;
    const TQvxIntegerList& list = FData.FFixationsArray[ADirection];
    for (std::int32_t i = 0; i < list.Count(); ++i) values.push_back(list[i]);
    return values;
  }
  // One run for the prescribed displacement type also fills the fixation lists and the node fixity
  // structure.
  void RunFixities() { Run(TPrescribedDisplacementLoader::StaticClassType(), fsPrediscDispl); }

  std::int32_t FDimension = 2;
};

std::vector<double> Values(const TQvxPointRec& APoint) { return {APoint.X, APoint.Y, APoint.Z}; }

// --- prescribed displacements and fixities ---

TEST_F(BoundaryDataLoaderTest, PrescribedConditionsGiveFixationsCodesAndStructuresOrderedByNode) {
  struct TCase {
    std::int32_t Dimension;
    // Fixed nodes (extra node numbers) in x, y, z.
    std::vector<std::vector<std::int32_t>> Fixed;
    // Per prescribed structure (extra node, local number): value and condition codes.
    struct TStructureCase {
      std::int32_t Node, LocalNumber;
      std::vector<double> Value, Codes;
    };
    std::vector<TStructureCase> Structures;
  };
  // Stands in the value vector wherever a direction has no prescribed displacement, be it fixed or
  // free. The condition code tells the two apart.
  const double free = NoPrescribedDisplacement;
  // The codes are 1 for free, 2 for fixed and 3 for prescribed. Node k9 has 0.01 in x and is fixed
  // in y, which gives 3, 2, 1. A prescribed value of 0 counts as fixed, so k7 appears in the
  // fixations but gets no structure. In 2D the z direction stays free with no fixations.
  const std::vector<TCase> cases = {
      // k9 (P 0.01, F), k7 (P 0, P 0), k8 free, k10 (F, P -0.02).
      {2, {{7, 10}, {9, 7}, {}}, {{9, 1, {0.01, free, free}, {3, 2, 1}}, {10, 4, {free, -0.02, free}, {2, 3, 1}}}},
      // z: k9 free, k7 fixed, k10 prescribed 0.03.
      {3, {{7, 10}, {9, 7}, {7}}, {{9, 1, {0.01, free, free}, {3, 2, 1}}, {10, 4, {free, -0.02, 0.03}, {2, 3, 3}}}},
  };
  for (const TCase& c : cases) {
    OpenPlan(c.Dimension);
    Phase(0);
    RunFixities();
    for (std::size_t i = 0; i < 3; ++i) {
      std::vector<std::int32_t> expected;
      for (const std::int32_t k : c.Fixed[i]) expected.push_back(Node(k));
      // The fixations follow the node numbers (k7 < k9 < k10).
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Fixations(i), expected) << c.Dimension << " direction " << i;
    }
    // One node fixity of every node fixed in some direction: k7, k9, k10, not the free k8.
    ASSERT_EQ(List(fsNodeFixity).Count(), 1) << c.Dimension;
    // However many nodes are fixed, they share a single structure, which takes the GUID of the
    // fixity feature.
    const TStructure& fixity = *List(fsNodeFixity).Items(0);
    EXPECT_EQ(fixity.ID(), 1);
    EXPECT_EQ(fixity.NDM_GUID(), test::CanonicalGuid(100 + test::plFixity));
    std::vector<std::int32_t> fixed;
    for (std::int32_t i = 0; i < fixity.Nodes().Count(); ++i) fixed.push_back(fixity.Nodes()[i].ID());
    EXPECT_EQ(fixed, (std::vector<std::int32_t>{Node(7), Node(9), Node(10)})) << c.Dimension;

    TStructureList& prescribed = List(fsPrediscDispl);
    ASSERT_EQ(prescribed.Count(), static_cast<std::int32_t>(c.Structures.size())) << c.Dimension;
    // Equal counts show that each structure in the list of its type is also in the list of all,
    // and that none is left over there.
    EXPECT_EQ(CountInAll(fsPrediscDispl), prescribed.Count());
    for (std::size_t s = 0; s < c.Structures.size(); ++s) {
      const auto& expected = c.Structures[s];
      auto* structure = dynamic_cast<TStructurePrescribedDisplacement*>(prescribed.Items(static_cast<std::int32_t>(s)));
      ASSERT_NE(structure, nullptr);
      // The ID is the node's number and the local number is the node's place in the feature,
      // counted from 1. The feature lists k9, k7, k8, k10, so k9 has 1 and k10 has 4, although two
      // structures exist.
      EXPECT_EQ(structure->ID(), Node(expected.Node)) << c.Dimension;
      EXPECT_EQ(structure->LocalNumber(), expected.LocalNumber) << c.Dimension;
      EXPECT_EQ(structure->Nodes()[0].ID(), Node(expected.Node));
      ASSERT_EQ(structure->Forces().Count(), 1);
      const TStructureForces& forces = *structure->Forces().Items(0);
      EXPECT_EQ(forces.NodeID(), Node(expected.Node));
      EXPECT_EQ(Values(forces.GetResultVector(TVector::rtvPrescribedDisplacement)), expected.Value) << c.Dimension;
      EXPECT_EQ(Values(forces.GetResultVector(TVector::rtvPrescribedDisplacementCondition)), expected.Codes)
          << c.Dimension;
    }
  }
}

TEST_F(BoundaryDataLoaderTest, APhaseWithoutFixityRemovesTheStructuresAndEmptiesTheFixations) {
  OpenPlan(2);
  Phase(0);
  RunFixities();
  // Makes sure there is something to remove, or the zeros after phase 1 would prove nothing.
  ASSERT_GT(CountInAll(fsPrediscDispl), 0);
  Phase(1);
  RunFixities();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Fixations(i).empty()) << i;
  EXPECT_EQ(CountInAll(fsPrediscDispl), 0);
  EXPECT_EQ(CountInAll(fsNodeFixity), 0);
  EXPECT_EQ(List(fsNodeFixity).Count(), 0);
}

TEST_F(BoundaryDataLoaderTest, BadFixityDataIsReportedBeforeAnythingChanges) {
  // The fixity feature keeps its conditions as parameter 0 and its values as parameter 1; the
  // edits below rely on that order.
  const auto conditions = [](std::vector<test::TFeatureParameterSpec>& AParameters) -> test::TFeatureParameterSpec& {
    return AParameters[0];
  };
  struct TCase {
    std::int32_t Dimension;
    TPlanEdit Edit;
    std::string Message;
    std::string Sql;
  };
  const std::vector<TCase> cases = {
      // Ten nodes in 3D with two conditions and values per node.
      {3,
       [&](test::TFeatureDatabasePlan& APlan) {
         auto& fixity = APlan.Features[test::plFixity];
         fixity.Nodes.clear();
         for (int k = 1; k <= 10; ++k) fixity.Nodes.push_back(static_cast<std::uint64_t>(test::PhaseLoadNode(3, k)));
         // Two conditions for each of ten nodes give 20, which divides evenly by the nodes, but 3D
         // needs three for each, that is 30. A check for an even division alone would let this
         // through.
         conditions(fixity.PhaseStates[0].Parameters) = test::TypesFeatureParameter(
             ptPrescribedCondition, std::vector<TSUFParameterType>(20, ptFreeType), 2, dlElement);
         fixity.PhaseStates[0].Parameters[1] =
             test::DoubleFeatureParameter(ptPrescribedValue, std::vector<double>(20, 0.0), 2, dlElement);
       },
       "Incorrect count for prescribed conditions: 20", ""},
      {2,
       [](test::TFeatureDatabasePlan& APlan) {
         // Four nodes in two directions need 8 values.
         APlan.Features[test::plFixity].PhaseStates[0].Parameters[1] =
             test::DoubleFeatureParameter(ptPrescribedValue, {1, 2, 3, 4}, 1, dlElement);
       },
       "Incorrect count for prescribed values: 4", ""},
      {2,
       [](test::TFeatureDatabasePlan& APlan) { APlan.Features[test::plFixity].PhaseStates[0].Parameters.pop_back(); },
       "Staged user feature \"Fixity\" in phase 0 has prescribed conditions but no values.", ""},
      {2,
       [](test::TFeatureDatabasePlan& APlan) {
         auto& parameters = APlan.Features[test::plFixity].PhaseStates[0].Parameters;
         parameters.erase(parameters.begin());
       },
       "Staged user feature \"Fixity\" in phase 0 has prescribed values but no conditions.", ""},
      {2,
       [](test::TFeatureDatabasePlan& APlan) {
         auto& fixity = APlan.Features[test::plFixity];
         // Puts k9 in the place of k8, so the message has to name k9.
         fixity.Nodes[2] = fixity.Nodes[0];
       },
       "Staged user feature \"Fixity\" in phase 0 lists node " + std::to_string(test::PhaseLoadNode(2, 9)) + " twice.",
       ""},
      // A condition of another kind at a node with a prescribed value.
      {2,
       [](test::TFeatureDatabasePlan& APlan) {
         // The conditions go in pairs, one pair for each node. The first node, k9, is prescribed
         // in x and gets the unexpected kind in y.
         APlan.Features[test::plFixity].PhaseStates[0].Parameters[0] =
             test::TypesFeatureParameter(ptPrescribedCondition,
                                         {ptPrescribedType, ptNoConstraint, ptPrescribedType, ptPrescribedType,
                                          ptFreeType, ptFreeType, ptFixedType, ptPrescribedType},
                                         2, dlElement);
       },
       "Unexpected prescribed displacement condition: " + std::to_string(static_cast<int>(Ord(ptNoConstraint))), ""},
  };
  for (const TCase& c : cases) {
    // Opening has to succeed, so that the message below comes from the fixity loader and not from
    // reading the plan.
    ASSERT_EQ(MessageOf([&] { OpenPlan(c.Dimension, c.Edit, c.Sql); }), "") << c.Message;
    Phase(0);
    FData.FFixationsArray[0].Clear();
    // A marker that no loader writes here. If it is still there after the error, the fixations
    // were not touched.
    FData.FFixationsArray[0].Add(42);
    const std::int32_t structures = FModel->StructureList().Count();
    EXPECT_EQ(MessageOf([&] { RunFixities(); }), c.Message);
    // Count and pairing errors are raised before the fixations are emptied, so 42 remains. The
    // unexpected condition is met while the nodes are being worked through, when the marker has
    // already gone, hence -1. The number of structures stays the same in both cases.
    EXPECT_EQ(FData.FFixationsArray[0].Count() == 1 ? FData.FFixationsArray[0][0] : -1,
              c.Message.starts_with("Unexpected") ? -1 : 42)
        << c.Message;
    EXPECT_EQ(FModel->StructureList().Count(), structures) << c.Message;
  }
}

TEST(NodeOfNumber, ANumberThatNamesNoNodeIsAnErrorNamingFeaturePhaseAndNumber) {
  TNodeList nodes;
  nodes.Add(0, 0, 0);
  nodes.AddNode(7, 1, 0, 0);
  // Without a feature and a phase the error still has to be formed: it then shows an empty name
  // and phase -1.
  EXPECT_EQ(NodeOfNumber(&nodes, 1, nullptr, nullptr).ID(), 1);
  // Number 2 sits at position 1 under another number: found by search, or not at all.
  EXPECT_EQ(MessageOf([&] { NodeOfNumber(&nodes, 2, nullptr, nullptr); }),
            "Staged user feature \"\" in phase -1 refers to node 2, which the mesh does not have.");
  for (const std::int32_t number : {0, -1, 3, 7})
    EXPECT_FALSE(MessageOf([&] { NodeOfNumber(&nodes, number, nullptr, nullptr); }).empty()) << number;
}

// --- loads and water loads ---

TEST_F(BoundaryDataLoaderTest, LoadsAreRebuiltByTheTypeTheirElementsMapTo) {
  for (const std::int32_t dimension : {2, 3}) {
    OpenPlan(dimension);
    Phase(0);
    // All three types are run, as for a full phase. The rebuild covers every load type at once, so
    // a repeat must not double them.
    for (const TStructureType type : {fsPointLoad, fsLineLoad, fsDistLoad}) Run(TLoadsLoader::StaticClassType(), type);
    EXPECT_EQ(Of(fsPointLoad, test::plPointLoad).size(), 1u) << dimension;
    EXPECT_EQ(Of(fsLineLoad, test::plLineLoad).size(), 1u) << dimension;
    EXPECT_EQ(Of(fsDistLoad, test::plAreaLoad).size(), 1u) << dimension;
    // Each instance rebuilt them: still one structure per element in the list of all.
    EXPECT_EQ(CountInAll(fsPointLoad), 1) << dimension;
    EXPECT_EQ(CountInAll(fsLineLoad), 1) << dimension;
    EXPECT_EQ(CountInAll(fsDistLoad), 1) << dimension;
    const auto line = Of(fsLineLoad, test::plLineLoad);
    ASSERT_EQ(line[0]->Forces().Count(), 3);
    // The force values have to be rebuilt along with the structure, not just the structure itself.
    EXPECT_EQ(line[0]->Forces().Items(0)->GetResultVector(TVector::rtvLoad).Y, -2.0);
  }
}

TEST_F(BoundaryDataLoaderTest, RebuiltLoadsAreNumberedAndChainedAsTheMeshLoaderNumbersThem) {
  // A second line load: before, each feature's loads were numbered from 1 in chain 1.
  OpenPlan(2, [this](test::TFeatureDatabasePlan& APlan) {
    test::TFeatureSpec second = APlan.Features[test::plLineLoad];
    second.Name = "Second line load";
    // Its own GUID index keeps the loads of the copied feature apart from those of the first in
    // the comparison below.
    second.GuidIndex = 150;
    second.Nodes = {static_cast<std::uint64_t>(Node(14)), static_cast<std::uint64_t>(Node(16)),
                    static_cast<std::uint64_t>(Node(15))};
    APlan.Features.push_back(second);
  });
  // Lists GUID, ID and chain number in list order, so a change of order fails the comparison just
  // as a change of number does.
  const auto numbering = [this] {
    std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> loads;
    for (const TStructureType type : {fsPointLoad, fsLineLoad, fsDistLoad})
      for (std::int32_t i = 0; i < List(type).Count(); ++i) {
        const TStructure& load = *List(type).Items(i);
        loads.emplace_back(GUIDToString(load.NDM_GUID()), load.ID(), load.ChainNo());
      }
    return loads;
  };
  // Taken before a phase is chosen and a loader runs, so it holds the numbers the mesh loader
  // gave.
  const auto fromMesh = numbering();
  ASSERT_EQ(List(fsLineLoad).Count(), 2);
  Phase(0);
  for (const TStructureType type : {fsPointLoad, fsLineLoad, fsDistLoad}) Run(TLoadsLoader::StaticClassType(), type);
  EXPECT_EQ(numbering(), fromMesh);
  ASSERT_EQ(List(fsLineLoad).Count(), 2);
  // Two features must not share IDs or chains, which numbering each feature from 1 would cause.
  EXPECT_NE(List(fsLineLoad).Items(0)->ID(), List(fsLineLoad).Items(1)->ID());
  EXPECT_NE(List(fsLineLoad).Items(0)->ChainNo(), List(fsLineLoad).Items(1)->ChainNo());
}

TEST_F(BoundaryDataLoaderTest, OnlyTheInstanceOfTheFirstLoadTypeOfTheTableRebuildsTheLoads) {
  OpenPlan(2);
  Phase(0);
  const auto rebuilds = [this](TStructureType AType) {
    // The loader is only created here, not run: the question is answered from the structure table
    // and the loader's type.
    const auto loader = TLoadsLoader::StaticClassType().Create(FData, FFacade.get(), FPhaseReader.get(), AType);
    return dynamic_cast<const TLoadsLoader&>(*loader).RebuildsTheLoads();
  };
  // The structure table meets point loads before line and distributed loads.
  EXPECT_TRUE(rebuilds(fsPointLoad));
  EXPECT_FALSE(rebuilds(fsLineLoad));
  EXPECT_FALSE(rebuilds(fsDistLoad));
  TStructure* line = List(fsLineLoad).Items(0);
  Run(TLoadsLoader::StaticClassType(), fsLineLoad);
  // The same pointer as before the run shows that this instance left the loads alone.
  EXPECT_EQ(List(fsLineLoad).Items(0), line);
  // Without point loads in the table the line loads' instance does the work.
  FData.FStructures.Remove(fsPointLoad);
  EXPECT_TRUE(rebuilds(fsLineLoad));
  Run(TLoadsLoader::StaticClassType(), fsLineLoad);
  EXPECT_EQ(List(fsLineLoad).Count(), 1);
  EXPECT_NE(List(fsLineLoad).Items(0), line);
}

TEST_F(BoundaryDataLoaderTest, LoadTypesWithoutAFeatureInThePhaseKeepTheirStructures) {
  OpenPlan(2);
  Phase(1);
  const std::int32_t points = CountInAll(fsPointLoad);
  // The point load comes from the mesh, since no loader has run yet.
  ASSERT_EQ(points, 1);
  Run(TLoadsLoader::StaticClassType(), fsPointLoad);
  // Unlike prescribed displacements and water loads, which a phase without them removes, these
  // loads stay as they were.
  EXPECT_EQ(CountInAll(fsPointLoad), points);
  EXPECT_EQ(List(fsPointLoad).Count(), points);
}

TEST_F(BoundaryDataLoaderTest, ExternalWaterLoadsGetOneForceRecordPerNodeInNodeOrder) {
  struct TCase {
    std::int32_t Dimension;
    std::vector<std::vector<std::int32_t>> Nodes;  // extra node numbers per structure
  };
  // In 2D the nodes k13 to k16 form a line of three two-node loads that share their inner nodes.
  // In 3D there is one load, with corners 4, 5, 6 and middle nodes 7, 8, 9 taken alternately.
  const std::vector<TCase> cases = {{2, {{13, 14}, {14, 15}, {15, 16}}}, {3, {{4, 7, 5, 8, 6, 9}}}};
  // The 6-node water load takes corners and middle nodes in turn.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dimension);
    OpenPlan(c.Dimension);
    Phase(0);
    ASSERT_EQ(MessageOf([&] { TExternalWaterLoadBoundaryLoader::Load(FData, FFacade.get()); }), "");
    // The second call must replace what the first made; if it added instead, the counts below
    // would be doubled.
    TExternalWaterLoadBoundaryLoader::Load(FData, FFacade.get());
    const auto loads = Of(fsWDistLoad, test::plWaterLoad);
    ASSERT_EQ(loads.size(), c.Nodes.size()) << c.Dimension;
    EXPECT_EQ(CountInAll(fsWDistLoad), static_cast<std::int32_t>(c.Nodes.size())) << c.Dimension;
    for (std::size_t e = 0; e < loads.size(); ++e) {
      std::vector<std::int32_t> expected, actual;
      for (const std::int32_t k : c.Nodes[e]) expected.push_back(Node(k));
      for (std::int32_t n = 0; n < loads[e]->Forces().Count(); ++n) {
        actual.push_back(loads[e]->Forces().Items(n)->NodeID());
        // Each force record has to point back to the structure that holds it.
        EXPECT_EQ(loads[e]->Forces().Items(n)->Structure(), loads[e]);
      }
      EXPECT_EQ(actual, expected) << c.Dimension;
    }
    // Phase 1 has none: they are all removed.
    Phase(1);
    TExternalWaterLoadBoundaryLoader::Load(FData, FFacade.get());
    EXPECT_EQ(CountInAll(fsWDistLoad), 0) << c.Dimension;
  }
}

}  // namespace ndm_boundary_data_loaders_test
}  // namespace qvx
