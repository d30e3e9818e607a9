// Curve points and their collection over the two tetrahedra: generated names
// that skip taken and reserved ones, the default identification, the captions
// of views and charts, the hidden "z" of 2D projects, the lookup of a selected
// point (with the soil twin of a structure node when the database is on), the
// synchronisation with the selection, the combined lists and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/curves/CurvePoints.h"
#include "model/GenInfo.h"
#include "model/MaterialPoints.h"
#include "objects/QvxIPObjects.h"
#include "tests/support/CurvePointFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace curve_points_test {

using test::CurvePointProject;
// These aliases are of type TCurvePointCalcOrigin, the origin under which the collection keeps its
// separate lists.
constexpr auto PreCalc = TCurvePointCalcOrigin::cpcoPreCalc;
constexpr auto PostCalc = TCurvePointCalcOrigin::cpcoPostCalc;

// Wraps an identifier and fixed coordinates as a selectable point, so a material point can be
// added without one being present in the model.
TNodeStressPoint MaterialPoint(std::uint64_t AID) {
  TMaterialPointWithCoordinateRec point;
  point.Initialize(AID, 0.1, 0.2, 0.3);
  return TNodeStressPoint(TPointVariant(point));
}

// Keeps the list's own order and does not sort, so comparing against the result checks the order
// of the points as well as their names.
std::vector<std::string> Names(TQvxObservableObjectList& AList) {
  std::vector<std::string> names;
  for (int i = 0; i < AList.Count(); ++i) names.push_back(AList.GetItem(i)->Name());
  return names;
}

TEST(CurvePoints, GeneratedNamesSkipTakenAndReservedNames) {
  CurvePointProject project;
  TCurvePoints& points = *project.Points;
  // The three texts are the identification, the name and the unique ID, in that order. An empty
  // name asks for a generated one.
  points.AddPoint(project.Node(1), PreCalc, "", "", "");
  points.AddPoint(project.StressPoint(1), PreCalc, "", "", "");
  points.AddPoint(MaterialPoint(7), PostCalc, "", "", "");
  // Numbering runs separately for each prefix: the node, the stress point and the material point
  // all get number 1, although they were added one after another.
  EXPECT_EQ(points.GetPoints(TCurvePointType::cptNode, PreCalc).GetItem(0)->Name(), "CN_1");
  EXPECT_EQ(points.GetPoints(TCurvePointType::cptStressPoint, PreCalc).GetItem(0)->Name(), "CS_1");
  EXPECT_EQ(points.GetPoints(TCurvePointType::cptMaterialPoint, PostCalc).GetItem(0)->Name(), "CM_1");

  // CN_2 is a name of the calculation files; a name given is kept, one taken
  // already is replaced by a generated one.
  project.Model->ReservedObjectNames().insert("CN_2");
  // CN_1 is taken and CN_2 is reserved, so this node becomes CN_3. The number in the name is a
  // counter and not the node number, which is 2 here.
  points.AddPoint(project.Node(2), PreCalc, "", "", "");
  points.AddPoint(project.Node(3), PostCalc, "", "Top", "");
  // "Top" goes to node 3, so node 4 needs a generated name. CN_1 and CN_3 are used in the pre-calc
  // list and CN_2 is reserved, which gives CN_4: names are unique across both origins, not just
  // within one list.
  points.AddPoint(project.Node(4), PostCalc, "", "Top", "");
  EXPECT_EQ(Names(points.GetPoints(TCurvePointType::cptNode, PreCalc)), (std::vector<std::string>{"CN_1", "CN_3"}));
  EXPECT_EQ(Names(points.GetPoints(TCurvePointType::cptNode, PostCalc)), (std::vector<std::string>{"Top", "CN_4"}));
}

TEST(CurvePoints, TheUniqueIDGivenIsTakenAndADamagedOneIgnored) {
  CurvePointProject project;
  const std::string id = "{0A1B2C3D-0000-4000-8000-00000000002A}";
  project.Points->AddPoint(project.Node(1), PreCalc, "", "", id);
  // An ID text that cannot be read does not reject the point. It is added all the same and carries
  // a non-empty ID of its own, hence the count of 2 below.
  project.Points->AddPoint(project.Node(2), PreCalc, "", "", "not an identifier");
  TCurvePointList& list = project.Points->GetPoints(TCurvePointType::cptNode, PreCalc);
  EXPECT_EQ(list.GetItem(0)->UniqueID().AsText(), id);
  EXPECT_FALSE(list.GetItem(1)->UniqueID().IsEmpty());
  EXPECT_EQ(list.Count(), 2);
}

TEST(CurvePoints, TheIdentificationDefaultsToTypeAndNumber) {
  CurvePointProject project;
  project.Points->AddPoint(project.Node(12), PostCalc, "", "", "");
  project.Points->AddPoint(project.StressPoint(3), PostCalc, "Deep", "", "");
  TCurvePoint* node = project.Points->GetPoints(TCurvePointType::cptNode, PostCalc).GetCurvePoint(0);
  TCurvePoint* stress = project.Points->GetPoints(TCurvePointType::cptStressPoint, PostCalc).GetCurvePoint(0);
  EXPECT_EQ(node->Identification(), "Node 12");
  EXPECT_EQ(node->Caption(), "Node 12");
  EXPECT_EQ(stress->Identification(), "Deep");
  // The descriptive caption joins both texts: the generated name first, then the identification in
  // brackets.
  EXPECT_EQ(stress->DescriptiveCaption(), "CS_1 [Deep]");
  node->SetIdentification("Crest");
  EXPECT_EQ(node->Identification(), "Crest");
  // Setting an empty identification removes the custom text, and the default built from type and
  // number shows again. "Crest" therefore gives way to "Node 12", not to an empty caption.
  node->SetIdentification("");
  EXPECT_EQ(node->Identification(), "Node 12");
  EXPECT_EQ(node->Number(), 12);
  EXPECT_EQ(node->PointType(), TCurvePointType::cptNode);
  EXPECT_EQ(FormatCurvePointIdentification(TCurvePointType::cptMaterialPoint, 5), "Material point 5");
}

TEST(CurvePoints, CaptionsMarkPreCalcPointsAndEscapeChartCharacters) {
  CurvePointProject project;
  // The two identifications together contain the four characters that get a backslash in the
  // formatted caption: _ @ # and ^. The trailing " *" marks a pre-calc point and is added without
  // escaping, so "a_b" turns into a\_b followed by the plain mark.
  project.Points->AddPoint(project.Node(1), PreCalc, "a_b", "", "");
  project.Points->AddPoint(project.Node(2), PostCalc, "x@y#z^", "", "");
  TCurvePoint& pre = *project.Points->GetPoints(TCurvePointType::cptNode, PreCalc).GetCurvePoint(0);
  TCurvePoint& post = *project.Points->GetPoints(TCurvePointType::cptNode, PostCalc).GetCurvePoint(0);
  EXPECT_EQ(GetCurvePointCaption(pre), "a_b *");
  EXPECT_EQ(GetCurvePointFormattedCaption(pre), "a\\_b *");
  EXPECT_EQ(GetCurvePointCaption(post), "x@y#z^");
  EXPECT_EQ(GetCurvePointFormattedCaption(post), "x\\@y\\#z\\^");
  // The view's interface reads the same point.
  const TCurvePoint_Abstract* view = project.Points->GetPoint(project.Node(1), TCurvePointOrigin::cpcoPreCalc);
  // Pointer equality shows that the lookup hands out the stored point itself and not a copy, so
  // the view sees later changes to it.
  ASSERT_EQ(view, &pre);
  EXPECT_TRUE(view->IsPreCalc());
  EXPECT_EQ(view->Identification(), "a_b");
}

TEST(CurvePoints, In2DTheZPropertyIsHiddenAndCoordinatesHaveTwoNumbers) {
  std::unique_ptr<TDataModel> strip = test::CreateDataModel();
  test::BuildTriangleStripModel(*strip);
  ASSERT_FALSE(strip->Is3D());
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  manager.LockRevert();
  // Locals are destroyed in reverse order, so this handle goes before the manager, the ID register
  // and the model whose addresses were passed on. Declaring them in another order could leave
  // those addresses dangling.
  QvxPtr<TCurvePoints> points = TCurvePoints::Create(&manager, strip.get());
  const TNode node = strip->Nodes().Get(2);
  points->AddPoint(TNodeStressPoint(TPointVariant(node)), PostCalc, "P", "", "");
  TCurvePoint& point = *points->GetPoints(TCurvePointType::cptNode, PostCalc).GetCurvePoint(0);
  // In 2D the property still exists and can be looked up by name; only its published flag is off.
  // Code that searches for "z" must not take a non-null result to mean that it is shown.
  TQvxIntrinsicProperty* z = point.GetIntrinsicPropertyByName("z");
  ASSERT_NE(z, nullptr);
  EXPECT_FALSE(z->IsPublished());
  // The second argument is the length factor, and 1.0 leaves the coordinates as stored. The point
  // is post-calc, so no star follows the "P".
  EXPECT_EQ(GetCurvePointCaptionWithCoordinates(point, 1.0),
            Format("P (%.3f; %.3f)", {node.Coord().X, node.Coord().Y}));

  CurvePointProject project;  // 3D
  project.Points->AddPoint(project.Node(1), PreCalc, "Q", "", "");
  TCurvePoint& point3D = *project.Points->GetPoints(TCurvePointType::cptNode, PreCalc).GetCurvePoint(0);
  EXPECT_TRUE(point3D.GetIntrinsicPropertyByName("z")->IsPublished());
  const TQvxPointRec c = project.Node(1).Coord();
  // Lengths presented in millimetres.
  TGenInfo& info = *project.Model->GenInfo();
  // This overload takes its factor from the presentation unit. With millimetres a stored 0.5 reads
  // 500.000, while the coordinates of the node itself stay as they are.
  info.PresentationSystemOfUnits()->Length->SetPresentationUnit("mm");
  EXPECT_EQ(GetCurvePointCaptionWithCoordinates(point3D, info.PresentationSystemOfUnits(), info),
            Format("Q * (%.3f; %.3f; %.3f)", {c.X * 1000, c.Y * 1000, c.Z * 1000}));
}

TEST(CurvePoints, WithTheDatabaseAPreCalcStructureNodeFindsItsSoilTwin) {
  CurvePointProject project;
  project.Points->AddPoint(project.Node(3), PreCalc, "", "", "");
  project.Points->AddPoint(project.Node(3), PostCalc, "", "", "");
  // Without the database only an equal point matches, so the plate node finds nothing even though
  // soil node 3 is in the list.
  EXPECT_EQ(project.Points->GetPoint(project.PlateNode(3), PreCalc), nullptr);
  EXPECT_NE(project.Points->GetPoint(project.Node(3), PreCalc), nullptr);
  project.Points->SetNDMEnabled(true);
  TCurvePoint* twin = project.Points->GetPoint(project.PlateNode(3), PreCalc);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->Number(), 3);
  EXPECT_EQ(project.Points->GetPoint(project.PlateNode(3), PostCalc), nullptr);  // post-calc: equal points only
  // Node 4 was never added as a curve point, so its plate node has no twin to find even with the
  // database on.
  EXPECT_EQ(project.Points->GetPoint(project.PlateNode(4), PreCalc), nullptr);
  // Sharing the number is not enough: stress point 3 must not be answered with the curve point of
  // node 3.
  EXPECT_EQ(project.Points->GetPoint(project.StressPoint(3), PreCalc), nullptr);
}

TEST(CurvePoints, SynchronisationFollowsTheSelectionOfOneType) {
  CurvePointProject project;
  TCurvePoints& points = *project.Points;
  // The selection mode decides which lists are synchronised: nsmPostCalc fills the post-calc list
  // and leaves the pre-calc one empty.
  project.Select(TNodeSelectionMode::nsmPostCalc, {project.Node(1), project.Node(2), project.StressPoint(1)});
  points.SyncWithSelection(project.Selection, TCurvePointType::cptNode);
  TCurvePointList& nodes = points.GetPoints(TCurvePointType::cptNode, PostCalc);
  ASSERT_EQ(nodes.Count(), 2);
  EXPECT_EQ(points.GetPoints(TCurvePointType::cptStressPoint, PostCalc).Count(), 0);  // other type ignored
  EXPECT_EQ(points.GetPoints(TCurvePointType::cptNode, PreCalc).Count(), 0);
  // The identification, name and address of node 2's point are remembered so that a point deleted
  // and created again would be noticed, even if it stood for the same node.
  nodes.GetCurvePoint(1)->SetIdentification("Kept");
  const std::string name = nodes.GetItem(1)->Name();
  TQvxObservableObject* kept = nodes.GetItem(1);

  // Node 1 leaves, node 5 comes; node 2 stays untouched.
  project.Select(TNodeSelectionMode::nsmPostCalc, {project.Node(2), project.Node(5), project.StressPoint(1)});
  points.SyncWithSelection(project.Selection, TCurvePointType::cptNode);
  ASSERT_EQ(nodes.Count(), 2);
  // With node 1 gone the kept point moves from index 1 to index 0, and node 5 is appended behind
  // it. Indices are therefore not stable across a synchronisation, but the surviving objects are.
  EXPECT_EQ(nodes.GetItem(0), kept);
  EXPECT_EQ(nodes.GetItem(0)->Name(), name);
  EXPECT_EQ(nodes.GetCurvePoint(0)->Identification(), "Kept");
  EXPECT_EQ(nodes.GetCurvePoint(1)->Number(), 5);
  // The stress point was selected all along, but it enters its list only now that its own type is
  // synchronised.
  points.SyncWithSelection(project.Selection, TCurvePointType::cptStressPoint);
  EXPECT_EQ(points.GetPoints(TCurvePointType::cptStressPoint, PostCalc).Count(), 1);

  // Without a node selection mode nothing changes.
  project.Selection.SetNodeSelectionMode(TNodeSelectionMode::nsmNone);
  points.SyncWithSelection(project.Selection, TCurvePointType::cptNode);
  EXPECT_EQ(nodes.Count(), 2);
}

TEST(CurvePoints, ThePointsListPreCalcBeforePostCalc) {
  CurvePointProject project;
  TCurvePoints& points = *project.Points;
  // The post-calc node is added first on purpose: the combined list must put "Pre" ahead of it,
  // which the order of adding alone would not do.
  points.AddPoint(project.Node(4), PostCalc, "", "Post", "");
  points.AddPoint(project.Node(1), PreCalc, "", "Pre", "");
  points.AddPoint(project.StressPoint(2), PostCalc, "", "SPost", "");
  auto* nodes = dynamic_cast<TIPQvxObject*>(points.GetIntrinsicPropertyByName("Nodes"));
  auto* stress = dynamic_cast<TIPQvxObject*>(points.GetIntrinsicPropertyByName("StressPoints"));
  ASSERT_NE(nodes, nullptr);
  ASSERT_NE(stress, nullptr);
  auto* list = dynamic_cast<TQvxObservableObjectList*>(nodes->GetValue());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Pre", "Post"}));
  points.AddPoint(project.Node(2), PreCalc, "", "Pre2", "");
  // The value is fetched again after the addition. "Pre2" lands after "Pre" but before "Post":
  // origin decides first, then the order of adding.
  EXPECT_EQ(Names(*dynamic_cast<TQvxObservableObjectList*>(nodes->GetValue())),
            (std::vector<std::string>{"Pre", "Pre2", "Post"}));
  EXPECT_EQ(Names(*dynamic_cast<TQvxObservableObjectList*>(stress->GetValue())), (std::vector<std::string>{"SPost"}));
}

TEST(CurvePoints, AChangedPointNotifiesTheCollection) {
  CurvePointProject project;
  int changes = 0;
  // The handler is attached before the first point is added, and the counter is captured by
  // reference so that the test sees each call.
  project.Points->OnCurvePointsChanged().AddHandler(
      TMulticastEventNoArgs::MakeAnonymousHandler([&changes] { ++changes; }));
  project.Points->AddPoint(project.Node(1), PostCalc, "", "", "");
  TCurvePoint& point = *project.Points->GetPoints(TCurvePointType::cptNode, PostCalc).GetCurvePoint(0);
  // The checks ask only for more calls than before, so a single change may raise the event more
  // than once without failing the test.
  const int afterAdd = changes;
  point.SetIdentification("Renamed");
  EXPECT_GT(changes, afterAdd);
  const int afterRename = changes;
  point.SetName("Other");
  EXPECT_GT(changes, afterRename);
}

TEST(CurvePoints, InvalidArgumentsRaiseClearErrors) {
  CurvePointProject project;
  // The cast makes a value outside the three point types. The lookup must report it with its
  // number and not fall through to one of the lists.
  EXPECT_EQ(test::MessageOf([&] { project.Points->GetPoints(static_cast<TCurvePointType>(3), PreCalc); }),
            "Invalid curve point type: 3.");
  EXPECT_EQ(test::MessageOf([] { CalcOriginOfCurveNodeSelectionMode(TNodeSelectionMode::nsmNone); }),
            "Invalid TNodeSelectionMode: 0");
  EXPECT_EQ(CalcOriginOfCurveNodeSelectionMode(TNodeSelectionMode::nsmPreCalc), PreCalc);
  EXPECT_EQ(CalcOriginOfCurveNodeSelectionMode(TNodeSelectionMode::nsmPostCalc), PostCalc);
  // The structures mode has no origin of its own and shares the post-calc lists.
  EXPECT_EQ(CalcOriginOfCurveNodeSelectionMode(TNodeSelectionMode::nsmPostCalcStructures), PostCalc);
}

}  // namespace curve_points_test
}  // namespace qvx
