/*
 * Checks how connection features of a staged project become structure connections that tie node
 * pairs of two structures together. A test opens a planned database, optionally edited first,
 * selects a phase and runs the connection loader through the shared fixture. It then inspects the
 * list of hinge points, or the error message and the connections that survived it. The class
 * chosen for a pair of structure types is also checked directly, without a database.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/datamodel/StructureConnection.h"
#include "project/manager/NDMConnectionLoader.h"
#include "project/manager/PhaseLoaderUtils.h"
#include "tests/support/MessageOf.h"
#include "tests/support/PhaseLoadFeaturePlan.h"
#include "tests/support/PhaseLoadFixture.h"

namespace qvx {
namespace ndm_connection_loader_test {

using namespace TProjectDB;
using test::MessageOf;
using enum TStructureType;

// Remembers the dimension of the opened plan because the node numbers the tests expect depend on
// it. OpenPlan must therefore run before Node.
class ConnectionLoaderTest : public test::PhaseLoadFixture {
protected:
  void OpenPlan(std::int32_t ADimension, const TPlanEdit& AEdit = {}) {
    FDimension = ADimension;
    test::TFeatureDatabasePlan plan = test::PhaseLoadFeaturePlan(ADimension);
    // The edit changes the plan before it is opened, so the loader meets the changed data as if
    // the project had been stored that way.
    if (AEdit) AEdit(plan);
    Open(plan);
  }
  std::int32_t Node(std::int32_t AExtra) const { return test::PhaseLoadNode(FDimension, AExtra); }
  void RunConnections() { Run(TConnectionLoader::StaticClassType(), fsHingePoint); }
  // Gives a reference into the plan, so assigning to an entry or erasing one changes what will be
  // stored. The edits below rely on the order of the entries: 0 reference feature, 1 connected
  // feature, 2 translational and 3 rotational constraints.
  std::vector<test::TFeatureParameterSpec>& ConnectionParameters(test::TFeatureDatabasePlan& APlan, int APhase = 0) {
    return APlan.Features[test::plConnection].PhaseStates[static_cast<std::size_t>(APhase)].Parameters;
  }

  std::int32_t FDimension = 2;
};

// Brings axis values of different element types to one vector of doubles, so that a single
// comparison covers the three axes.
template <class T>
std::vector<double> Axes(const TAxesValues<T>& AValues) {
  return {static_cast<double>(AValues[0]), static_cast<double>(AValues[1]), static_cast<double>(AValues[2])};
}

TEST_F(ConnectionLoaderTest, ConnectionsJoinTheNodesOfTheirTwoStructuresWithThePhaseFreedoms) {
  struct TCase {
    std::int32_t Dimension;
    std::string ClassName;
    std::vector<std::pair<std::int32_t, std::int32_t>> Pairs;  // extra nodes: reference, custom
    std::vector<double> Stiffness, Moments;
  };
  // The last pair differs between the dimensions: extra node 3 is joined to 6 in the plane model
  // and to 7 in the solid one.
  const std::vector<TCase> cases = {
      {2, "TStructureConnectionPlatePlate2D", {{1, 4}, {2, 5}, {3, 6}}, {1500, 0, 0}, {250, 0, 0}},
      {3, "TStructureConnectionBeamPlate", {{1, 4}, {2, 5}, {3, 7}}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Dimension);
    OpenPlan(c.Dimension);
    Phase(0);
    RunConnections();
    // The type list and the list of all structures are counted separately, because a connection
    // has to be entered in both.
    ASSERT_EQ(List(fsHingePoint).Count(), 1);
    EXPECT_EQ(CountInAll(fsHingePoint), 1);
    auto* connection = dynamic_cast<TStructureConnection*>(List(fsHingePoint).Items(0));
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->ClassName(), c.ClassName);
    EXPECT_EQ(connection->ChainNo(), 1);
    EXPECT_EQ(connection->NDM_GUID(), test::CanonicalGuid(100 + test::plConnection));
    // In the solid model the reference side is a beam and the other side a plate, while in the
    // plane model both sides are 2D plates. The types have to differ with the dimension or nothing
    // would be found.
    const auto a = Of(c.Dimension == 3 ? fsBeam : fsPlate2D, test::plStructureA);
    const auto b = Of(c.Dimension == 3 ? fsPlate : fsPlate2D, test::plStructureB);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(connection->ConnectionNodePairs().Count(), static_cast<std::int32_t>(c.Pairs.size()));
    for (std::int32_t i = 0; i < connection->ConnectionNodePairs().Count(); ++i) {
      const TConnectionNodePair& pair = *connection->ConnectionNodePairs().Items(i);
      EXPECT_EQ(pair.ReferenceNode.ID(), Node(c.Pairs[static_cast<std::size_t>(i)].first)) << i;
      EXPECT_EQ(pair.CustomNode.ID(), Node(c.Pairs[static_cast<std::size_t>(i)].second)) << i;
      EXPECT_EQ(pair.ReferencePart, a[0]);
      EXPECT_EQ(pair.CustomPart, b[0]);
      EXPECT_EQ(Axes(pair.TranslationFreedom), (std::vector<double>{cfFixed, cfFree, cfElastic}));
      EXPECT_EQ(Axes(pair.RotationFreedom), (std::vector<double>{cfElastoplastic, cfFixed, cfFree}));
      // In the plane case 1500 and the moment 250 belong to the first rotation axis, the
      // elastoplastic one; the other axes stay 0. The solid case expects 0 on each axis.
      EXPECT_EQ(Axes(pair.RotationStiffness), c.Stiffness);
      EXPECT_EQ(Axes(pair.RotationMinimalMoment), c.Moments);
      // The minimal and the maximal moment are compared with the same numbers, so 250 is expected
      // for both, with the same sign.
      EXPECT_EQ(Axes(pair.RotationMaximalMoment), c.Moments);
    }
  }
}

TEST_F(ConnectionLoaderTest, TheReferenceSideFollowsTheReferencedFeatureAndReversedTypesMakeNoConnection) {
  OpenPlan(2);
  Phase(1);
  RunConnections();
  ASSERT_EQ(List(fsHingePoint).Count(), 1);
  const auto& pair = *dynamic_cast<TStructureConnection&>(*List(fsHingePoint).Items(0)).ConnectionNodePairs().Items(0);
  // Phase 1 names the two features the other way round, so the first pair, 1 and 4 in phase 0, now
  // has 4 as its reference node.
  EXPECT_EQ(pair.ReferenceNode.ID(), Node(4));
  EXPECT_EQ(pair.CustomNode.ID(), Node(1));

  OpenPlan(3);
  Phase(0);
  RunConnections();
  Phase(1);
  // Reversing beam and plate gives a plate as reference and a beam as custom part, a pair for
  // which no class exists. The message lists the type numbers in that order.
  EXPECT_EQ(MessageOf([&] { RunConnections(); }),
            "Could not create structure connection for types: " + std::to_string(int(Ord(fsPlate))) + " and " +
                std::to_string(int(Ord(fsBeam))));
  // The connection of phase 0 stays.
  EXPECT_EQ(CountInAll(fsHingePoint), 1);
}

TEST_F(ConnectionLoaderTest, APhaseWithoutConnectionsKeepsTheConnectionsItHad) {
  // Removing the last state leaves the connection feature without a state in phase 1.
  OpenPlan(2, [](test::TFeatureDatabasePlan& APlan) { APlan.Features[test::plConnection].PhaseStates.pop_back(); });
  Phase(0);
  RunConnections();
  Phase(1);
  RunConnections();
  EXPECT_EQ(CountInAll(fsHingePoint), 1);
}

TEST_F(ConnectionLoaderTest, ADisabledConnectionIsStillBuiltAndStoresItsState) {
  // Being disabled is no reason to leave the connection out: it is built as usual and only its
  // enabled flag is false.
  OpenPlan(
      2, [](test::TFeatureDatabasePlan& APlan) { APlan.Features[test::plConnection].PhaseStates[0].Enabled = false; });
  Phase(0);
  RunConnections();
  ASSERT_EQ(List(fsHingePoint).Count(), 1);
  EXPECT_FALSE(List(fsHingePoint).Items(0)->Enabled());
}

TEST_F(ConnectionLoaderTest, BadConnectionDataIsReportedByNameAndTheConnectionsStay) {
  // The loader's errors end with the feature name and the phase, so each expected message below is
  // the bare reason plus this text.
  const std::string context = " (staged user feature \"Connection\" in phase 0)";
  struct TCase {
    TPlanEdit Edit;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {[this](test::TFeatureDatabasePlan& APlan) {
         // Four constraint types are given where a direction needs one for each of its three axes.
         ConnectionParameters(APlan)[2] = test::TypesFeatureParameter(
             ptTranslationalConstraintType, {ptRigidConstraint, ptNoConstraint, ptRigidConstraint, ptNoConstraint}, 4);
       },
       "Unexpected constraints data count: 4" + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         // A hinged constraint is a valid parameter type but has no matching connection freedom.
         ConnectionParameters(APlan)[3] =
             test::TypesFeatureParameter(ptRotationalConstraintType, {ptHingedConstraint}, 1);
       },
       "Could not convert parameter type: " + std::to_string(int(Ord(ptHingedConstraint))) + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         // A reference made only of blanks counts as unassigned and gets its own message, unlike
         // the erased parameter in the last case.
         ConnectionParameters(APlan)[0] = test::TextFeatureParameter(ptReferenceFeature, "   ");
       },
       "Connection reference structure is unassigned!" + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         // The text is a well-formed GUID, but not one of the numbers 100 + position that the
         // features carry, so it leads to no structure.
         ConnectionParameters(APlan)[1] =
             test::TextFeatureParameter(ptConnectedFeature, GUIDToString(test::CanonicalGuid(7)));
       },
       "Invalid connection data!" + context},
      {[this](test::TFeatureDatabasePlan& APlan) {
         // Erasing the first entry removes the reference feature altogether.
         ConnectionParameters(APlan).erase(ConnectionParameters(APlan).begin());
       },
       "Invalid connection data!" + context},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    // The phase-1 state (reversed) stays good and makes the connection that must stay.
    OpenPlan(2, c.Edit);
    // Phase 1 has to be loaded first: the edits touch only the state of phase 0, so this load
    // succeeds and leaves one connection for the failing load to preserve.
    Phase(1);
    RunConnections();
    ASSERT_EQ(CountInAll(fsHingePoint), 1);
    Phase(0);
    EXPECT_EQ(MessageOf([&] { RunConnections(); }), c.Message);
    EXPECT_EQ(CountInAll(fsHingePoint), 1);
  }
}

TEST(ConnectionClasses, OnlyThreeTypePairsMakeAConnection) {
  // The order of the arguments matters: beam with plate works, while the 3D test above shows that
  // plate with beam raises.
  EXPECT_EQ(TConnectionLoader::CreateStructureConnection(fsPlate2D, fsPlate2D)->ClassName(),
            "TStructureConnectionPlatePlate2D");
  EXPECT_EQ(TConnectionLoader::CreateStructureConnection(fsBeam, fsPlate)->ClassName(),
            "TStructureConnectionBeamPlate");
  EXPECT_EQ(TConnectionLoader::CreateStructureConnection(fsPlate, fsPlate)->ClassName(),
            "TStructureConnectionPlatePlate");
  // Plane and solid types do not mix, and two beams have no connection class either.
  EXPECT_THROW(TConnectionLoader::CreateStructureConnection(fsPlate2D, fsPlate), Exception);
  EXPECT_THROW(TConnectionLoader::CreateStructureConnection(fsBeam, fsBeam), Exception);
}

}  // namespace ndm_connection_loader_test
}  // namespace qvx
