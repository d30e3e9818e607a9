/*
 * Runs the intersector on small shapes with known volumes and checks the pieces, their sources and
 * order, the status, the error details and the log. Inputs owns the source objects and must
 * outlive the run, because pieces are traced back to them by address; Results takes over the
 * pieces afterwards. Failures come either from the geometry itself or from ScriptedIntersector,
 * which replaces the post-processing step to spoil results. Where the number of attempts matters,
 * it is read from a call counter or from the log.
 */
#include "DiscreteShapeFixtures.h"
#include "GeomBridgeTestSupport.h"

#include "geombridge/Curves.h"
#include "geombridge/Factories.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Points.h"
#include "geombridge/Polygons.h"
#include "geombridge/SortOrder.h"
#include "geombridge/SourcedObject.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx::test {
namespace intersector_test {

// Named input objects kept alive for a run; they are created in the order of the list.
struct Inputs {
  // Parallel lists: names[i] belongs to objects[i], so both must grow together, as add does.
  std::vector<std::unique_ptr<WObject_Export>> objects;
  std::vector<std::wstring> names;

  // Takes ownership of the object and returns the same pointer, which tests keep to compare with
  // the sources of a result.
  WObject_Export* add(WObject_Export* object, const std::wstring& name) {
    objects.emplace_back(object);
    names.push_back(name);
    return object;
  }
  WObject_Export* box(const std::wstring& name, gp_Pnt corner, double dx, double dy, double dz) {
    return add(createWGenericShapeFromShape(BRepPrimAPI_MakeBox(corner, dx, dy, dz).Shape()), name);
  }
  // Expects each object to be accepted, so the intersector must not hold one of them already. The
  // same inputs may go to several intersectors in turn.
  void addTo(WIntersector& intersector) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
      EXPECT_TRUE(intersector.addShape(objects[i].get(), names[i].c_str()));
  }
  std::wstring nameOf(const WObject_Export* object) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (objects[i].get() == object) return names[i];
    // A source that is not among the inputs shows up as a readable mismatch in the name sets.
    return L"?";
  }
};

// The results of a run, owned by the test once the run is over.
struct Results {
  std::vector<std::unique_ptr<SourcedObject_Export>> items;

  explicit Results(const WIntersector& intersector) {
    // Each index is fetched once, since the unique_ptr deletes what getResult hands out. Fetching
    // a result again for a second Results would delete it twice.
    for (std::size_t i = 0; i < intersector.getResultCount(); ++i) items.emplace_back(intersector.getResult(i));
  }
  double volume(std::size_t i) const {
    const auto* shape = dynamic_cast<const WBaseShape*>(items[i]->getObject());
    // Points, curves and open surfaces count as zero, so totalVolume can run over a mixed result
    // list.
    return shape != nullptr && items[i]->getShapeKind() == shape_kind::ClosedSurfaceOrSolid ? shape->getVolume() : 0.0;
  }
  double totalVolume() const {
    double sum = 0;
    for (std::size_t i = 0; i < items.size(); ++i) sum += volume(i);
    return sum;
  }
  std::set<std::wstring> sourceNames(std::size_t i, const Inputs& inputs) const {
    std::set<std::wstring> names;
    // The set sorts the names and merges equal ones, so neither comparisons nor signatures depend
    // on the order in which sources were attached.
    for (std::size_t k = 0; k < items[i]->getSourceCount(); ++k) names.insert(inputs.nameOf(items[i]->getSource(k)));
    return names;
  }
  // What a run gives, in result order: kind, sources and the reference point rounded to 1e-6.
  std::vector<std::string> signature(const Inputs& inputs) const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < items.size(); ++i) {
      double x = 0, y = 0, z = 0;
      getObjectReferencePoint(items[i]->getObject(), x, y, z);
      std::string line = std::to_string(items[i]->getShapeKind()) + ":";
      for (const std::wstring& name : sourceNames(i, inputs)) line += toUtf8(name) + ",";
      // Rounding to whole millionths hides numeric noise between runs: 1.5 and 1.5000000001 both
      // give 1500000.
      for (double value : {x, y, z}) line += " " + std::to_string(std::lround(value * 1e6));
      lines.push_back(line);
    }
    return lines;
  }
};

// Logs the intersector's runs below the host's work folder, under the host's toggles.
void logBelow(WIntersector& intersector, const ToggleHost& host) {
  // Called before the inputs are added, because the log is expected to hold a line for each added
  // input.
  intersector.setDebugToggles(host.get());
  intersector.setLogFolder(host.work().string().c_str());
}

std::wstring statusText(const WIntersector& intersector) {
  // The length excludes a terminator. The filler makes characters that getStatusText leaves
  // unwritten visible in a comparison.
  std::wstring text(intersector.getStatusTextLength(), L'#');
  intersector.getStatusText(text.data());
  return text;
}

std::wstring errorDetails(const WIntersector& intersector) {
  // The odd start value shows whether the call writes the length. When there are no details it
  // must return false and also set 0; a leftover 99 yields the marker text, which no test expects.
  std::size_t length = 99;
  if (!intersector.getErrorDetailsLength(length)) return length == 0 ? L"" : L"<length without text>";
  std::wstring text(length, L'#');
  intersector.getErrorDetails(text.data());
  return text;
}

// Every input has a piece, every piece a source of its own kind, and the pieces come in the
// canonical spatial order.
void expectSoundResults(const Results& results, const Inputs& inputs) {
  std::set<const WObject_Export*> traced;
  for (const auto& item : results.items) {
    EXPECT_GT(item->getSourceCount(), 0u);
    // The cast to a reference throws std::bad_cast if an item is not a SourcedObject, so a wrong
    // type cannot pass unnoticed.
    EXPECT_TRUE(dynamic_cast<const SourcedObject&>(*item).sourcesMatchKind());
    for (std::size_t k = 0; k < item->getSourceCount(); ++k) traced.insert(item->getSource(k));
  }
  for (const auto& input : inputs.objects) EXPECT_TRUE(traced.count(input.get())) << toUtf8(inputs.nameOf(input.get()));
  // Asks that no piece sorts before its predecessor. Pieces that compare equal are accepted in
  // either order.
  for (std::size_t i = 1; i < results.items.size(); ++i)
    EXPECT_FALSE(compareWObjects(results.items[i]->getObject(), results.items[i - 1]->getObject())) << i;
}

TEST(Intersector, OverlappingBoxesFallIntoPiecesThatSumToTheUnion) {
  Inputs inputs;
  inputs.box(L"A", gp_Pnt(0, 0, 0), 2, 2, 2);
  inputs.box(L"B", gp_Pnt(1, 0, 0), 2, 2, 2);
  inputs.box(L"C", gp_Pnt(5, 5, 5), 1, 1, 1);
  WIntersector intersector;
  inputs.addTo(intersector);
  ASSERT_TRUE(intersector.intersect());
  EXPECT_EQ(statusText(intersector), L"Done");
  EXPECT_EQ(errorDetails(intersector), L"");
  // The count itself is the first invalid index.
  EXPECT_THROW(intersector.getResult(intersector.getResultCount()), std::out_of_range);

  Results results(intersector);
  // A spans x 0 to 2 and B spans 1 to 3, with a cross-section of 4. That gives a rest of A, a
  // common piece and a rest of B of volume 4 each, plus C with 1: four pieces and 13 in total.
  ASSERT_EQ(results.items.size(), 4u);
  EXPECT_NEAR(results.totalVolume(), 13.0, 1e-6);
  expectSoundResults(results, inputs);
  // C lies highest and comes first; the common piece knows both its sources.
  EXPECT_EQ(results.sourceNames(0, inputs), std::set<std::wstring>{L"C"});
  int common = 0;
  for (std::size_t i = 0; i < results.items.size(); ++i) {
    if (results.sourceNames(i, inputs) != std::set<std::wstring>{L"A", L"B"}) continue;
    ++common;
    EXPECT_NEAR(results.volume(i), 4.0, 1e-6);
  }
  // Guards the loop above, which would pass without checking a volume if no piece had both
  // sources.
  EXPECT_EQ(common, 1);
}

TEST(Intersector, MixedKindsKeepTheirSpaceTypesAndTheSameOrderAcrossRuns) {
  Inputs inputs;
  inputs.box(L"box", gp_Pnt(0, 0, 0), 2, 2, 2);
  inputs.add(createWGenericShapeFromShape(horizontalRectangle(-1, 3, -1, 3, 1)), L"plane");
  inputs.add(createWLineFromPoints(0.5, 1.5, -1, 0.5, 1.5, 3), L"line");
  // Lies inside the lower half of the box, off both the plane at z = 1 and the line, so it must
  // come out as one point.
  inputs.add(StructureFactory::createPoint(1.5, 0.5, 0.5).release(), L"point");
  std::vector<std::string> first;
  // Both runs use the same input objects with a fresh intersector, so a run that changed its
  // inputs would show up in the second signature.
  for (int run = 0; run < 2; ++run) {
    WIntersector intersector;
    inputs.addTo(intersector);
    ASSERT_TRUE(intersector.intersect()) << toUtf8(statusText(intersector));
    Results results(intersector);
    expectSoundResults(results, inputs);
    // The plane cuts the box in two; the volumes still make up the box.
    EXPECT_NEAR(results.totalVolume(), 8.0, 1e-6);
    std::map<int, int> kinds;
    for (const auto& item : results.items) ++kinds[item->getShapeKind()];
    EXPECT_EQ(kinds[shape_kind::ClosedSurfaceOrSolid], 2);
    // At least the part of the plane inside the box and the part around it.
    EXPECT_GE(kinds[shape_kind::OpenSurface], 2);
    // The line passes z = 0, 1 and 2 and can fall into up to four parts. Wires and curves are
    // added up because either kind may represent a part.
    EXPECT_GE(kinds[shape_kind::Wire] + kinds[shape_kind::Curve], 3);
    EXPECT_EQ(kinds[shape_kind::Point], 1);
    if (run == 0) first = results.signature(inputs);
    else EXPECT_EQ(results.signature(inputs), first);
  }
}

TEST(Intersector, InputsAreTakenOnceUnderTheirFirstName) {
  Inputs inputs;
  WObject_Export* a = inputs.box(L"A", gp_Pnt(0, 0, 0), 1, 1, 1);
  WObject_Export* b = inputs.box(L"", gp_Pnt(0, 0, 1), 1, 1, 1);
  WIntersector intersector;
  EXPECT_TRUE(intersector.addShape(a, L"A"));
  // Identity is the object's address: a second name does not make it a new input. A missing name
  // is accepted, a missing object is not.
  EXPECT_FALSE(intersector.addShape(a, L"renamed"));
  EXPECT_TRUE(intersector.addShape(b, nullptr));
  EXPECT_FALSE(intersector.addShape(nullptr, L"none"));
  ASSERT_TRUE(intersector.intersect());
  Results results(intersector);
  // Two boxes that touch along a face: two pieces, each with its own source.
  ASSERT_EQ(results.items.size(), 2u);
  // The upper box comes first although it was added last; the order of results follows position,
  // not insertion.
  EXPECT_EQ(results.items[0]->getSource(0), b);
  EXPECT_EQ(results.items[1]->getSource(0), a);
  // Both pieces have a source at index 0, so a sum of 2 means exactly one source each.
  EXPECT_EQ(results.items[0]->getSourceCount() + results.items[1]->getSourceCount(), 2u);
}

TEST(Intersector, ASingleInputIsItsOwnResultWithoutAFuse) {
  Inputs inputs;
  WObject_Export* box = inputs.box(L"only", gp_Pnt(0, 0, 0), 1, 2, 3);
  WIntersector intersector;
  inputs.addTo(intersector);
  ASSERT_TRUE(intersector.intersect());
  EXPECT_EQ(statusText(intersector), L"Done");
  Results results(intersector);
  ASSERT_EQ(results.items.size(), 1u);
  EXPECT_EQ(results.items[0]->getSourceCount(), 1u);
  EXPECT_EQ(results.items[0]->getSource(0), box);
  EXPECT_NEAR(results.volume(0), 6.0, 1e-9);

  // An empty object alone: no result, and the status stays where the run started.
  WGenericShape empty;
  WIntersector nothing;
  EXPECT_TRUE(nothing.addShape(&empty, L"empty"));
  EXPECT_FALSE(nothing.intersect());
  EXPECT_EQ(statusText(nothing), L"Init");
  EXPECT_EQ(nothing.getResultCount(), 0u);
}

// A flat face on a surface that is only C0 (a bilinear patch with a kink line), far from the rest.
TopoDS_Shape c0Face() {
  // A grid of three by two poles at (i, j, 10), which makes the surface flat although it is built
  // from two spans in u.
  TColgp_Array2OfPnt poles(1, 3, 1, 2);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 2; ++j) poles.SetValue(i, j, gp_Pnt(i, j, 10));
  TColStd_Array1OfReal uKnots(1, 3), vKnots(1, 2);
  TColStd_Array1OfInteger uMults(1, 3), vMults(1, 2);
  // At degree 1 an inner knot of multiplicity 1 leaves continuity C0, which is the kink. The
  // multiplicities must add up to poles + degree + 1: 2 + 1 + 2 = 5 for three poles in u, 2 + 2 =
  // 4 for two in v.
  uKnots(1) = 0, uKnots(2) = 1, uKnots(3) = 2, uMults(1) = 2, uMults(2) = 1, uMults(3) = 2;
  vKnots(1) = 0, vKnots(2) = 1, vMults(1) = 2, vMults(2) = 2;
  return BRepBuilderAPI_MakeFace(new Geom_BSplineSurface(poles, uKnots, vKnots, uMults, vMults, 1, 1), 1e-7).Face();
}

// A compound of two squares that cross each other, far from the rest: a valid shape whose faces
// intersect.
TopoDS_Shape crossingFaces() {
  // Stands at x = 21 and meets the horizontal square at z = 21 along a line from y = 20 to 22. The
  // squares share no edge there, so the compound intersects itself although each face is sound.
  const TopoDS_Face upright =
      BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(gp_Pnt(21, 20, 20), gp_Pnt(21, 22, 20), gp_Pnt(21, 22, 22),
                                                         gp_Pnt(21, 20, 22), Standard_True)
                                  .Wire())
          .Face();
  return surfaceOf({horizontalRectangle(20, 22, 20, 22, 21), upright})->getShape();
}

TEST(Intersector, FailuresTellTheirStatus) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  // Touching the box's corner in a piece of 5e-5 × 1e-4 × 1e-4: a common volume of 5e-13.
  const TopoDS_Shape corner = BRepPrimAPI_MakeBox(gp_Pnt(1 - 5e-5, 1 - 1e-4, 1 - 1e-4), 1, 1, 1).Shape();
  // A face of 5e-9 away from the box.
  const TopoDS_Shape speck = horizontalRectangle(5, 5 + 5e-5, 5, 5 + 1e-4, 5);
  gp_Trsf away;
  // Ten units along x take the cube out of the failure, which comes from box and corner.
  away.SetTranslation(gp_Vec(10, 0, 0));
  const TopoDS_Shape farDiscreteCube = makeDiscreteCube().Moved(TopLoc_Location(away));
  struct Case {
    const char* what;
    std::vector<TopoDS_Shape> shapes;  // a null shape stands for an empty object
    std::wstring status;
  };
  // The last three cases carry box and corner, so the run fails with SmallVolumes by itself. The
  // expected status then tells whether the diagnosis of the further inputs replaces it. In the C0
  // case an empty object follows the C0 face, and the earlier of the two must win.
  const std::vector<Case> cases = {
      // The fuse of nothing fails at every tolerance and nothing sets a status.
      {"no inputs", {}, L"Init"},
      // An empty object ends every attempt; the diagnosis names it.
      {"empty input", {box, TopoDS_Shape()}, L"InvalidInput"},
      {"tiny common piece", {box, corner}, L"SmallVolumes"},
      {"tiny face", {box, speck}, L"SmallFaces"},
      // The first bad input decides the diagnosis.
      {"C0 face among failing inputs", {box, corner, c0Face(), TopoDS_Shape()}, L"InputwithC0Faces"},
      {"self-intersecting input among failing inputs", {box, corner, crossingFaces()}, L"SelfIntersectingInput"},
      // A sound solid of discrete faces passes the diagnosis; the failure keeps its status.
      {"discrete solid among failing inputs", {box, corner, farDiscreteCube}, L"SmallVolumes"},
  };
  for (const Case& c : cases) {
    // Declared before the intersector so that the inputs are destroyed after it.
    std::vector<std::unique_ptr<WGenericShape>> objects;
    WIntersector intersector;
    for (const TopoDS_Shape& shape : c.shapes) {
      objects.emplace_back(shape.IsNull() ? new WGenericShape() : createWGenericShapeFromShape(shape));
      // Inputs may share a name; they are told apart by address.
      intersector.addShape(objects.back().get(), L"input");
    }
    EXPECT_FALSE(intersector.intersect()) << c.what;
    EXPECT_EQ(statusText(intersector), c.status) << c.what;
    // None of these failures keeps a validation record.
    EXPECT_EQ(errorDetails(intersector), L"") << c.what;
    // Takes over whatever results a failed run left behind, so that they are deleted.
    Results results(intersector);
  }
}

TEST(Intersector, ErrorTextNamesTheInputsOfTheFailure) {
  EXPECT_EQ(intersectionErrorText(13, {L"A", L"B"}),
            L"Intersection failed with this error: InvalidIntersectedWire\n"
            L"The following objects are producing non valid shapes: A B ");
  // An empty name set gives the fallback text instead of a list of names.
  EXPECT_EQ(intersectionErrorText(2, {}),
            L"Intersection failed with this error: LostParent\n"
            L"The following objects are producing non valid shapes: (Error) Parents are not found");
  try {
    // A code without a text throws rather than giving a message with a gap.
    intersectionErrorText(17, {});
    FAIL() << "no exception";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "invalid map<K, T> key");
  }
  WIntersector intersector;
  try {
    intersector.setStatus(static_cast<IntersectionStatus>(42));
    FAIL() << "no exception";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Missing status string");
  }
  // The value is stored although setStatus threw, so the text functions keep throwing until a
  // known status is set.
  EXPECT_EQ(intersector.getStatus(), static_cast<IntersectionStatus>(42));
  EXPECT_THROW(intersector.getStatusTextLength(), std::logic_error);
}

// An intersector whose post-processing does what a test asks of it.
class ScriptedIntersector : public WIntersector {
public:
  // Must be set before intersect runs, since calling an empty std::function throws. Its return
  // value becomes the result of post-processing.
  std::function<bool(ScriptedIntersector&)> step;
  int postProcessCalls = 0;
  // Hands out the list itself, so a step can replace entries in place and the intersector goes on
  // with the replacements.
  std::vector<SourcedObject*>& resultList() { return results; }
  void recordFailure(int code, const SourceNameSet& names) {
    postProcessFailure->recorded = PostProcessFailure::Recorded{code, names};
  }

protected:
  bool postProcessResults(bool) override {
    // Counted before the step runs, so a step sees 1 during the first attempt and can behave
    // differently in the second.
    ++postProcessCalls;
    return step(*this);
  }
};

// A new result holding the object, with the sources of the given result.
SourcedObject* withSourcesOf(const SourcedObject& result, WObject_Export* object) {
  // The sources are read from the old result, so that one may be deleted only after this call. The
  // const_cast is needed because getSource returns const pointers while addSource takes plain
  // ones; the objects themselves are the inputs, which are not const.
  auto* made = new SourcedObject(object);
  for (std::size_t i = 0; i < result.getSourceCount(); ++i)
    made->addSource(const_cast<WObject_Export*>(result.getSource(i)));
  return made;
}

// Two overlapping boxes A and B given to a scripted intersector that logs below its own host.
struct ScriptedRun {
  // Members are destroyed in reverse order: first the intersector, then the inputs it points to,
  // and last the host with the log folder.
  ToggleHost host{"LOG_INTERSECTION_DETAILS"};
  Inputs inputs;
  ScriptedIntersector intersector;

  explicit ScriptedRun(std::function<bool(ScriptedIntersector&)> step) {
    inputs.box(L"A", gp_Pnt(0, 0, 0), 2, 2, 2);
    inputs.box(L"B", gp_Pnt(1, 0, 0), 2, 2, 2);
    // Logging is set up before the inputs are added, so their lines land in the log of this host.
    logBelow(intersector, host);
    intersector.step = std::move(step);
    inputs.addTo(intersector);
  }
};

TEST(Intersector, ARecordedPostProcessingFailureIsTheErrorDetail) {
  Inputs inputs;
  inputs.box(L"A", gp_Pnt(0, 0, 0), 2, 2, 2);
  inputs.box(L"B", gp_Pnt(1, 1, 1), 2, 2, 2);
  ScriptedIntersector intersector;
  intersector.step = [](ScriptedIntersector& self) {
    // Records a failure without setting a status. The error details must be built from this
    // record, with the same text as intersectionErrorText gives for the code and names.
    self.recordFailure(13, {L"A", L"B"});
    return false;
  };
  inputs.addTo(intersector);
  EXPECT_FALSE(intersector.intersect());
  // A recorded failure with an unchanged status is not a reason for another attempt.
  EXPECT_EQ(intersector.postProcessCalls, 1);
  // The step sets no status of its own: the status of the fuse attempt stays.
  EXPECT_EQ(statusText(intersector), L"Init");
  EXPECT_EQ(errorDetails(intersector), intersectionErrorText(13, {L"A", L"B"}));
  Results results(intersector);
}

TEST(Intersector, ResultsThatLeaveTheirSourcesBoxesAreMadeOnceMore) {
  // Every result is replaced by a small box in the middle, with the same sources.
  ScriptedRun run([](ScriptedIntersector& self) {
    // A reference to the pointer, so that the assignment below changes the list and not a local
    // copy.
    for (SourcedObject*& result : self.resultList()) {
      // The box spans 1 to 1.1 on each axis. A reaches from 0 to 2, so the pieces traced to it no
      // longer fill its bounding box, and likewise for B.
      SourcedObject* shrunk = withSourcesOf(
          *result, createWGenericShapeFromShape(BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), 0.1, 0.1, 0.1).Shape()));
      delete result;
      result = shrunk;
    }
    return true;
  });
  ScriptedIntersector& intersector = run.intersector;
  // The second attempt skips the box check and succeeds.
  EXPECT_TRUE(intersector.intersect());
  EXPECT_EQ(intersector.postProcessCalls, 2);
  EXPECT_EQ(statusText(intersector), L"Done");
  Results results(intersector);
  // The rest of A, the common piece and the rest of B. Results of the first attempt must not be
  // left in the list.
  EXPECT_EQ(results.items.size(), 3u);
  const std::string log = run.host.intersectionLog();
  EXPECT_NE(log.find("Status set: BoundingBoxesDoNotMatch"), std::string::npos);
  EXPECT_NE(log.find("Error: bounding boxes between input and output shapes do not match"), std::string::npos);
  EXPECT_NE(log.find("It is possible that the intersector is randomly failing. Trying to intersect once again"),
            std::string::npos);
  // First and last position agree, so the line does not occur twice: the rejected first attempt
  // must not report success.
  EXPECT_EQ(log.find("Intersection succeeded"), log.rfind("Intersection succeeded"));

  // A failure with any other status is not repeated.
  ScriptedIntersector once;
  once.step = [](ScriptedIntersector&) { return false; };
  // A new intersector accepts the inputs that the first one already used.
  run.inputs.addTo(once);
  EXPECT_FALSE(once.intersect());
  EXPECT_EQ(once.postProcessCalls, 1);
  Results none(once);
}

TEST(Intersector, ResultsWithoutSourcesOrOfAnotherKindAreMadeOnceMore) {
  struct Case {
    const char* what;
    // Spoils the first result of the first attempt.
    std::function<SourcedObject*(const SourcedObject&)> spoil;
    const char* status;
  };
  // Each case breaks one rule of expectSoundResults: a piece must have a source, and a source of
  // its own kind. The first clones the object because the original result is deleted afterwards.
  const std::vector<Case> cases = {
      {"a result without sources", [](const SourcedObject& result) { return new SourcedObject(result.cloneObject()); },
       "LostParent"},
      {"a point made of volumes",
       [](const SourcedObject& result) {
         return withSourcesOf(result, StructureFactory::createPoint(1, 1, 1).release());
       },
       "UnExpectedSpaceType"},
  };
  for (const Case& c : cases) {
    ScriptedRun run([&c](ScriptedIntersector& self) {
      // Later attempts go through untouched, so the second one can pass the same check that
      // rejected the first.
      if (self.postProcessCalls == 1) {
        SourcedObject*& first = self.resultList().front();
        // Made before the delete, since the spoiling function still reads the old result.
        SourcedObject* spoilt = c.spoil(*first);
        delete first;
        first = spoilt;
      }
      return true;
    });
    ScriptedIntersector& intersector = run.intersector;
    EXPECT_TRUE(intersector.intersect()) << c.what;
    EXPECT_EQ(intersector.postProcessCalls, 2) << c.what;
    EXPECT_EQ(statusText(intersector), L"Done") << c.what;
    Results results(intersector);
    EXPECT_EQ(results.items.size(), 3u) << c.what;
    expectSoundResults(results, run.inputs);
    // The log is the place where the first status can still be seen, as the final status is Done.
    const std::string log = run.host.intersectionLog();
    for (const std::string& expected :
         {std::string("Status set: ") + c.status + "\n", std::string("Error: wrong source objects\n"),
          std::string("It is possible that the intersector is randomly failing. Trying to intersect once again")})
      EXPECT_NE(log.find(expected), std::string::npos) << c.what << ": " << expected;
  }
}

TEST(Intersector, FailedAttemptsTryTheLargerTolerances) {
  const std::vector<std::vector<const char*>> cases = {
      {"LOG_INTERSECTION_DETAILS"},
      // Without the validity check the small-volume test still runs.
      {"LOG_INTERSECTION_DETAILS", "SKIP_INTERSECTION_VALIDITY_CHECK"},
  };
  for (const std::vector<const char*>& toggles : cases) {
    const ToggleHost host(toggles);
    Inputs inputs;
    inputs.box(L"box", gp_Pnt(0, 0, 0), 1, 1, 1);
    // A common volume of 5e-13 at the box's corner.
    inputs.box(L"corner", gp_Pnt(1 - 5e-5, 1 - 1e-4, 1 - 1e-4), 1, 1, 1);
    WIntersector intersector;
    logBelow(intersector, host);
    inputs.addTo(intersector);
    EXPECT_FALSE(intersector.intersect());
    EXPECT_EQ(statusText(intersector), L"SmallVolumes") << toggles.back();
    const std::string log = host.intersectionLog();
    std::vector<std::string> tried;
    const std::string start = "Intersection with tolerance ";
    // Cuts out the text between the phrase and the next space: "Intersection with tolerance 1e-07
    // is starting at" gives "1e-07". Searching on from at + 1 finds the next attempt.
    for (std::size_t at = log.find(start); at != std::string::npos; at = log.find(start, at + 1))
      tried.push_back(log.substr(at + start.size(), log.find(' ', at + start.size()) - at - start.size()));
    // Each tolerance is ten times the one before and is tried once, in rising order. The small
    // common piece fails at all three, so the list shows the whole sequence.
    EXPECT_EQ(tried, (std::vector<std::string>{"1e-07", "1e-06", "1e-05"})) << toggles.back();
    EXPECT_NE(log.find("Tolerant intersection failed\n"), std::string::npos);
    EXPECT_EQ(log.find("Tolerant intersection succeeded"), std::string::npos);
  }
}

TEST(Intersector, OpenShellsInsideSolidsGoUnlessKept) {
  for (bool keep : {false, true}) {
    Inputs inputs;
    inputs.box(L"box", gp_Pnt(0, 0, 0), 2, 2, 2);
    // Lies at z = 1 with a margin of 0.5 to the walls, so it touches no face of the box and cannot
    // cut the solid in two.
    inputs.add(createWGenericShapeFromShape(horizontalRectangle(0.5, 1.5, 0.5, 1.5, 1)), L"inner");
    WIntersector intersector;
    // Set before the run, as it decides how the solids are built.
    if (keep) intersector.keepOpenShells();
    inputs.addTo(intersector);
    ASSERT_TRUE(intersector.intersect()) << keep;
    Results results(intersector);
    expectSoundResults(results, inputs);
    for (const auto& item : results.items) {
      // The square may also appear as an open surface of its own; the shell count concerns the
      // solid.
      if (item->getShapeKind() != shape_kind::ClosedSurfaceOrSolid) continue;
      const auto* solid = dynamic_cast<const WObject*>(item->getObject());
      // One shell is the skin of the box. With keepOpenShells the inner square stays in the solid
      // as a second one.
      EXPECT_EQ(collectSubShapes(solid->getShape(), TopAbs_SHELL).size(), keep ? 2u : 1u);
    }
  }
}

TEST(Intersector, TheLogAndTheDumpsFollowTheToggles) {
  for (const bool dumps : {false, true}) {
    const ToggleHost host = dumps ? ToggleHost({"LOG_INTERSECTION_DETAILS", "DUMP_INTERSECTION_SHAPES"})
                                  : ToggleHost({"LOG_INTERSECTION_DETAILS"});
    Inputs inputs;
    // A name outside ASCII shows that names reach the log as UTF-8: this letter must appear as the
    // bytes C3 84.
    inputs.box(L"\u00C4", gp_Pnt(0, 0, 0), 2, 2, 2);
    inputs.box(L"B", gp_Pnt(1, 0, 0), 2, 2, 2);
    WIntersector intersector;
    logBelow(intersector, host);
    inputs.addTo(intersector);
    ASSERT_TRUE(intersector.intersect());
    Results results(intersector);
    const std::filesystem::path folder = host.logFolder();
    const std::string log = host.intersectionLog();
    // These texts are expected with and without dumps, since the descriptions depend on the log
    // toggle. The line with both parent names belongs to the common piece.
    for (const char* expected :
         {"Logging session started at ", "): Added input object \xC3\x84\n",
          "Intersection with tolerance 1e-07 is starting at ", "Number of input objects: 2\n",
          "!!!________________________START_DUMPING_INPUT_SHAPES________________________!!!",
          "!!!___________________________END_DUMPING_INPUT_SHAPES________________________!!!",
          "Quelto name: \xC3\x84\nQuelto space type: Volume\n", "Tolerant intersection succeeded",
          "START_DUMPING_OUTPUT_SHAPES", "Quelto parents names: \xC3\x84 B \n", "Intersection succeeded\n",
          "Status set: Done\n"})
      EXPECT_NE(log.find(expected), std::string::npos) << expected;
    // One tolerance sufficed.
    EXPECT_EQ(log.find("Intersection with tolerance 1e-06"), std::string::npos);
    // Two inputs dumped first (each with its shell and six faces), then the three outputs.
    EXPECT_EQ(std::filesystem::exists(folder / "input_1_Solid.brep"), dumps);
    // The third shape written is the first face of the first box, after its solid and its shell.
    EXPECT_EQ(std::filesystem::exists(folder / "subshapes" / "input_3_sub_2_Face.brep"), dumps);
    // Inputs and outputs share one counter. Each box takes 1 + 1 + 6 = 8 numbers, the two inputs
    // take 16, and the first output is therefore 17. Dumping another kind of subshape would shift
    // this number.
    EXPECT_EQ(std::filesystem::exists(folder / "output_17_Solid.brep"), dumps);
  }
}

}  // namespace intersector_test
}  // namespace qvx::test
