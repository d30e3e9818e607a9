// The intersector's post-processing: volume holes removed, wires and shells split into their parts,
// fragments of one input joined again, and results oriented like their sources.

#include "geombridge/Intersector.h"

#include "geombridge/Combiner.h"
#include "geombridge/FragmentJoining.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrientationAlignment.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/WObject.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>

#include <memory>
#include <stdexcept>

namespace qvx {

namespace intersector_post_process_detail {

// A solid with one cavity counts two shells, the outer one and that of the cavity.
std::size_t countShells(const TopoDS_Shape& shape, bool closedOnly = false) {
  std::size_t count = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_SHELL); explorer.More(); explorer.Next())
    if (!closedOnly || BRep_Tool::IsClosed(explorer.Current())) ++count;
  return count;
}

// The solid itself, or the one solid a compound holds and nothing else; otherwise a null shape.
TopoDS_Shape singleSolidOf(const TopoDS_Shape& shape) {
  // Asking a null shape for its type would throw, so this test comes first.
  if (shape.IsNull()) return TopoDS_Shape();
  if (shape.ShapeType() == TopAbs_SOLID) return shape;
  if (shape.ShapeType() != TopAbs_COMPOUND && shape.ShapeType() != TopAbs_COMPSOLID) return TopoDS_Shape();
  TopoDS_Iterator child(shape);
  if (!child.More()) return TopoDS_Shape();
  const TopoDS_Shape only = child.Value();
  child.Next();
  // Nested compounds are unwrapped one level per call: a compound in a compound around one solid
  // gives that solid, but a solid beside a loose edge gives a null shape.
  return child.More() ? TopoDS_Shape() : singleSolidOf(only);
}

// The solid with the open shells of the original added.
TopoDS_Shape withOpenShellsOf(const TopoDS_Shape& solid, const TopoDS_Shape& original) {
  // An empty copy has a TShape of its own, so adding shells to it leaves the given solid
  // unchanged.
  TopoDS_Shape extended = solid.EmptyCopied();
  BRep_Builder builder;
  for (TopoDS_Iterator shell(solid); shell.More(); shell.Next()) builder.Add(extended, shell.Value());
  for (TopExp_Explorer shell(original, TopAbs_SHELL); shell.More(); shell.Next())
    if (!BRep_Tool::IsClosed(shell.Current())) builder.Add(extended, shell.Current());
  return extended;
}

// The kept results in their order, then the new ones; the replaced ones are freed.
void replaceResults(std::vector<SourcedObject*>& results, const std::vector<SourcedObject*>& replaced,
                    std::vector<std::unique_ptr<SourcedObject>>& made) {
  // With results A, B, C, where B is replaced by B1 and B2, the list becomes A, C, B1, B2.
  std::vector<SourcedObject*> kept;
  for (SourcedObject* result : results) {
    bool gone = false;
    for (const SourcedObject* old : replaced) gone = gone || old == result;
    if (gone) delete result;
    else kept.push_back(result);
  }
  // Ownership passes from the unique pointers to the raw pointers of the result list.
  for (std::unique_ptr<SourcedObject>& object : made) kept.push_back(object.release());
  results.swap(kept);
}

}  // namespace intersector_post_process_detail

// Needs the failure holder that runOnce creates before post-processing. The names come from
// addShape, and a later failure overwrites an earlier one.
void WIntersector::recordFailure(const SourcedObject& object, int code) {
  PostProcessFailure::Recorded recorded;
  recorded.code = code;
  for (std::size_t i = 0; i < object.getSourceCount(); ++i) {
    const auto name = inputNames.find(object.getSource(i));
    if (name == inputNames.end()) throw std::out_of_range("invalid map<K, T> key");
    recorded.names.insert(name->second);
  }
  postProcessFailure->recorded = recorded;
}

// Replacements are gathered first and swapped in at the end, so a failure midway leaves the result
// list as it was and the new objects free themselves.
bool WIntersector::removeVolumeHoles() {
  using namespace intersector_post_process_detail;
  std::vector<SourcedObject*> replaced;
  std::vector<std::unique_ptr<SourcedObject>> made;
  for (SourcedObject* result : results) {
    const TopoDS_Shape shape = singleSolidOf(resultShape(*result));
    // Results that are not a single solid are left alone, and so is a solid whose only shell is
    // the outer one.
    if (shape.IsNull() || countShells(shape) == 1) continue;
    // Open shells that the run was asked to keep are no holes: they stay with the outer shell.
    if (keepOpenShellsFlag && countShells(shape, true) <= 1) continue;
    TopoDS_Shape outer = keepLargestShell(shape);
    // Only the largest shell is left at this point. For a solid with an outer shell, a closed
    // cavity and an open shell, the cavity stays removed and the open shell is put back.
    if (keepOpenShellsFlag && !outer.IsNull()) outer = withOpenShellsOf(outer, shape);
    std::unique_ptr<SourcedObject> object = outer.IsNull() ? nullptr : createSourcedObjectFromShape(outer);
    if (object == nullptr) {
      setStatus(IntersectionStatus::FailsRemovingHoles);
      recordFailure(*result, static_cast<int>(IntersectionStatus::FailsRemovingHoles));
      return false;
    }
    addSourcesOf(*object, *result);
    made.push_back(std::move(object));
    replaced.push_back(result);
  }
  replaceResults(results, replaced, made);
  return true;
}

// Replaces each whole of two or more parts by one object per distinct part. For wires with edges
// a, b and b, c the first makes a and b; the second adds its sources to b and makes only c.
bool WIntersector::splitResults(TopAbs_ShapeEnum wholeType, TopAbs_ShapeEnum partType, IntersectionStatus failure,
                                int code) {
  using namespace intersector_post_process_detail;
  // Seeded with the results that already are single parts, so that such a part gains sources
  // instead of a second object. The hasher ignores orientation, so an edge used reversed in
  // another wire is found as the same one.
  NCollection_DataMap<TopoDS_Shape, SourcedObject*, TopTools_ShapeMapHasher> partObjects;
  for (SourcedObject* result : results) {
    const TopoDS_Shape& shape = resultShape(*result);
    if (!shape.IsNull() && shape.ShapeType() == partType) partObjects.Bind(shape, result);
  }
  std::vector<SourcedObject*> replaced;
  std::vector<std::unique_ptr<SourcedObject>> made;
  for (SourcedObject* result : results) {
    const TopoDS_Shape& shape = resultShape(*result);
    if (shape.IsNull() || shape.ShapeType() != wholeType) continue;
    const ShapeArray parts = wholeType == TopAbs_WIRE ? getOrderedEdges(shape) : collectSubShapes(shape, partType);
    // A whole with a single part is kept as it is, as a wire or a shell.
    if (parts.size() < 2) continue;
    for (const TopoDS_Shape& part : parts) {
      if (SourcedObject* const* held = partObjects.Seek(part)) {
        addSourcesOf(**held, *result);
        continue;
      }
      std::unique_ptr<SourcedObject> object = createSourcedObjectFromShape(part);
      if (object == nullptr) {
        setStatus(failure);
        recordFailure(*result, code);
        return false;
      }
      addSourcesOf(*object, *result);
      // The raw pointer is taken before the move below. It stays valid, as moving the unique
      // pointer does not move the object, and lets later wholes find this part.
      partObjects.Bind(part, object.get());
      made.push_back(std::move(object));
    }
    replaced.push_back(result);
  }
  replaceResults(results, replaced, made);
  return true;
}

bool WIntersector::splitWires() {
  return splitResults(TopAbs_WIRE, TopAbs_EDGE, IntersectionStatus::InvalidIntersectedWire,
                      static_cast<int>(IntersectionStatus::InvalidIntersectedWire));
}

bool WIntersector::splitShells() {
  return splitResults(TopAbs_SHELL, TopAbs_FACE, IntersectionStatus::InvalidIntersectedSurface,
                      static_cast<int>(IntersectionStatus::InvalidIntersectedSurface));
}

// Splitting comes before joining, so the joiners receive separate edges and faces and can reunite
// fragments across the old wires and shells. Runs for a combination keep their volume holes.
bool WIntersector::postProcessResults(bool forCombination) {
  if (!forCombination && !removeVolumeHoles()) {
    log(L"Error: fail on removing volume holes");
    return false;
  }
  if (!splitWires()) {
    log(L"Error: fail on splitting wires");
    return false;
  }
  if (!splitShells()) {
    log(L"Error: fail on splitting shells");
    return false;
  }
  if (!CurveJoiner().joinEdges(results, forCombination)) {
    log(L"Error: fail on joining edges");
    return false;
  }
  // The flag is passed inverted here: in a run for a combination joinEdges receives true and
  // joinSurfaces false.
  if (!FaceJoinPass().joinSurfaces(results, !forCombination)) {
    log(L"Error: fail on joining faces");
    return false;
  }
  return true;
}

// Relies on the sources being attached already, which both paths of runOnce see to before calling
// it.
void WIntersector::orientResults() {
  for (SourcedObject* result : results) alignWithSources(*result);
}

}  // namespace qvx
