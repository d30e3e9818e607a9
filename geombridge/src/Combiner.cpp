/*
 * Combines several objects of one kind group into fewer ones and remembers which inputs each
 * result came from. The inputs become work items, either directly or as pieces of their mutual
 * intersection, and each item carries a shape, a kind and its sources. The items must all belong
 * to one group, whose routine then joins them and turns them into results. Input has to be set
 * before a run; each run drops the previous items and results and leaves its outcome in the
 * status.
 */
#include "geombridge/Combiner.h"

#include "geombridge/FaceMerging.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectCompare.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/SortOrder.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/WObject.h"

#include <BRepLib_MakeSolid.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

namespace qvx {

namespace combiner_detail {

enum class KindGroup { Points, Curves, Surfaces, Volumes };

// Curve and PolyCurve share a group, so they can be mixed in one run. Undefined and any kind not
// listed fall to Points, which run() refuses to combine.
KindGroup groupOf(int kind) {
  switch (static_cast<WSpaceType>(kind)) {
    case WSpaceType::Curve:
    case WSpaceType::PolyCurve: return KindGroup::Curves;
    case WSpaceType::Surface: return KindGroup::Surfaces;
    case WSpaceType::Volume: return KindGroup::Volumes;
    default: return KindGroup::Points;
  }
}

// A null shape counts 0, and a solid that occurs twice in a compound counts twice.
std::size_t countSolids(const TopoDS_Shape& shape) {
  std::size_t count = 0;
  for (TopExp_Explorer explorer(shape, TopAbs_SOLID); explorer.More(); explorer.Next()) ++count;
  return count;
}

// Gives a null shape when the object is null or not a WObject; callers test IsNull() instead of
// the cast.
TopoDS_Shape storedShape(const WObject_Export* object) {
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr ? held->getShape() : TopoDS_Shape();
}

}  // namespace combiner_detail

// ---- CombineItem ----

std::unique_ptr<CombineItem> CombineItem::fromShape(const TopoDS_Shape& shape) {
  auto item = std::make_unique<CombineItem>();
  item->shape = shape;
  item->kind = static_cast<int>(WSpaceType::Undefined);
  return item;
}

// The item takes over shape, kind and sources, so the wrapper can be destroyed afterwards.
std::unique_ptr<CombineItem> CombineItem::fromSourcedObject(const SourcedObject& object) {
  auto item = std::make_unique<CombineItem>();
  item->shape = combiner_detail::storedShape(object.getObject());
  item->kind = object.getShapeKind();
  // The container only refers to the sources; they stay the caller's.
  for (std::size_t i = 0; i < object.getSourceCount(); ++i)
    item->sources.add(const_cast<WObject_Export*>(object.getSource(i)));
  return item;
}

void CombineItem::addSourcesFrom(const CombineItem& other) {
  for (WObject_Export* source : other.sources) sources.add(source);
}

void CombineItem::copySourcesTo(SourcedObject& object) const {
  for (WObject_Export* source : sources)
    if (source != nullptr) object.addSource(source);
}

// ---- free functions ----

TopoDS_Shape keepLargestShell(const TopoDS_Shape& shape) {
  const ShapeArray shells = collectSubShapes(shape, TopAbs_SHELL);
  // With one shell there is no void to drop, and a shape without shells passes through unchanged.
  if (shells.size() <= 1) return shape;
  const TopoDS_Shape* largest = nullptr;
  // Starting below zero lets even a shell with a diagonal of 0 be chosen, so largest is set before
  // it is dereferenced.
  double largestDiagonal = -1.0;
  for (const TopoDS_Shape& shell : shells) {
    const double diagonal = boundingBoxDiagonal(shell);
    // A void lies inside its outer shell and so has the smaller box: a 10-unit cube with a 2-unit
    // cubic cavity has diagonals of about 17.3 and 3.5, and the outer shell wins. On a tie the
    // first shell stays.
    if (diagonal > largestDiagonal) {
      largest = &shell;
      largestDiagonal = diagonal;
    }
  }
  BRepLib_MakeSolid maker(TopoDS::Shell(*largest));
  if (!maker.IsDone()) return TopoDS_Shape();
  return maker.Solid();
}

// ---- WCombiner ----

WCombiner_Export::~WCombiner_Export() = default;

WCombiner::WCombiner() = default;

WCombiner::~WCombiner() = default;

bool WCombiner::setObjects(WObjectContainer_Export* given) {
  // Null leaves the earlier input in place, whereas an empty container replaces it and also
  // returns false.
  if (given == nullptr) return false;
  objects.clear();
  for (std::uint64_t i = 0; i < given->size(); ++i) objects.add(given->get(i));
  return !objects.isEmpty();
}

bool WCombiner::combine() { return run(false); }

bool WCombiner::intersectAndCombine() { return run(true); }

int WCombiner::getStatus() const { return status; }

void WCombiner::setSimplify(bool on) { simplify = on; }

std::size_t WCombiner::getResultCount() const { return results.size(); }

SourcedObject* WCombiner::getResult(std::size_t index) const {
  return index < results.size() ? results[index] : nullptr;
}

// Shared path of combine() and intersectAndCombine(). Steps that return false set the status
// themselves, so it is passed on untouched.
bool WCombiner::run(bool intersect) {
  using namespace combiner_detail;
  status = combiner_status::Running;
  results.clear();
  items.clear();
  if (objects.isEmpty()) {
    status = combiner_status::NoInput;
    return false;
  }
  // A lone object needs no partner, so it skips both the intersection and the kind check.
  if (objects.size() == 1) return combineSingleObject();
  if (intersect) {
    if (!prepareByIntersection()) return false;
  } else {
    prepareDirect();
  }
  if (items.empty()) {
    status = combiner_status::NotCombinable;
    return false;
  }
  // Kinds are compared before any joining, because a joined item is created with kind Undefined
  // and would no longer match its group.
  const KindGroup group = groupOf(items.front()->kind);
  for (const std::unique_ptr<CombineItem>& item : items)
    if (groupOf(item->kind) != group) {
      status = combiner_status::NotCombinable;
      return false;
    }
  switch (group) {
    case KindGroup::Curves: return combineCurves();
    case KindGroup::Surfaces: return combineSurfaces();
    case KindGroup::Volumes: return combineVolumes();
    case KindGroup::Points: break;
  }
  status = combiner_status::NotCombinable;
  return false;
}

bool WCombiner::combineSingleObject() {
  WObject_Export* input = objects.get(0);
  const TopoDS_Shape shape = combiner_detail::storedShape(input);
  // A missing shape and a shape that cannot be wrapped both end as a null result and share one
  // status.
  std::unique_ptr<SourcedObject> result = shape.IsNull() ? nullptr : createSourcedObjectFromShape(shape);
  if (result == nullptr) {
    status = combiner_status::SingleInputUnusable;
    return false;
  }
  result->addSource(input);
  results.push_back(result.release());
  status = combiner_status::Done;
  return true;
}

// Wrapping each shape is what determines its kind. Inputs that yield no object are skipped
// silently, so three inputs with one unusable still combine as two.
void WCombiner::prepareDirect() {
  for (WObject_Export* input : objects) {
    const TopoDS_Shape shape = combiner_detail::storedShape(input);
    const std::unique_ptr<SourcedObject> wrapped = shape.IsNull() ? nullptr : createSourcedObjectFromShape(shape);
    if (wrapped == nullptr) continue;
    wrapped->addSource(input);
    items.push_back(CombineItem::fromSourcedObject(*wrapped));
  }
}

bool WCombiner::prepareByIntersection() {
  WIntersector intersector;
  for (WObject_Export* input : objects) intersector.addShape(input, nullptr);
  const bool done = intersector.runWithRetry(true);
  std::vector<std::unique_ptr<SourcedObject>> pieces;
  // The pieces are put into unique_ptr before the outcome is checked, so they are deleted on the
  // failure path too.
  for (std::size_t i = 0; i < intersector.getResultCount(); ++i)
    pieces.emplace_back(dynamic_cast<SourcedObject*>(intersector.getResult(i)));
  if (!done) {
    status = combiner_status::IntersectionFailed;
    return false;
  }
  for (const std::unique_ptr<SourcedObject>& piece : pieces) {
    const auto kind = static_cast<WSpaceType>(piece->getShapeKind());
    // Pieces of other kinds are dropped here, so they cannot fail the one-group check in run().
    if (kind == WSpaceType::PolyCurve || kind == WSpaceType::Surface || kind == WSpaceType::Volume)
      items.push_back(CombineItem::fromSourcedObject(*piece));
  }
  return true;
}

// Requires i < j. Sources are copied before the old items go, and appending first leaves both
// positions valid. Erasing j before i matters: with i = 1 and j = 3, removing 1 first would move
// the other item to 2.
void WCombiner::replacePair(std::size_t i, std::size_t j, const TopoDS_Shape& joined) {
  std::unique_ptr<CombineItem> item = CombineItem::fromShape(joined);
  item->addSourcesFrom(*items[j]);
  item->addSourcesFrom(*items[i]);
  items.push_back(std::move(item));
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
}

// sourcesOf may be null, and the result then gets no sources. On failure only the status changes;
// results appended earlier stay in the list until the next run.
bool WCombiner::appendResult(const TopoDS_Shape& shape, const CombineItem* sourcesOf) {
  std::unique_ptr<SourcedObject> result = createSourcedObjectFromShape(shape);
  if (result == nullptr) {
    status = combiner_status::ResultNotMade;
    return false;
  }
  if (sourcesOf != nullptr) sourcesOf->copySourcesTo(*result);
  results.push_back(result.release());
  return true;
}

void WCombiner::orderResults() { sortSourcedObjects(results); }

// Tries pairs until none can be joined. A success shifts the indices, so the search restarts; it
// ends because each join leaves one item fewer. With A, B and C, where only A and C join at first,
// the list becomes B, AC, and B is then tried against AC, which may succeed where A alone did not.
void WCombiner::joinPairs(const PairJoin& join) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (std::size_t i = 0; i < items.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < items.size() && !joined; ++j) {
        TopoDS_Shape result;
        if (!join(items[i]->shape, items[j]->shape, result)) continue;
        replacePair(i, j, result);
        joined = true;
      }
  }
}

void WCombiner::fuseVolumes() {
  joinPairs([](const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& fused) {
    // Faces on discrete surfaces go through the fuse adapter and come back as faces on their
    // surfaces; a failed fuse leaves the pair apart.
    fused = fuseShapeWithTool(first, second);
    // Exactly one solid means the two really merged. Separate boxes fuse into two solids, so the
    // count is 2 and both items stay as they were.
    return combiner_detail::countSolids(fused) == 1;
  });
}

bool WCombiner::combineVolumes() {
  fuseVolumes();
  for (const std::unique_ptr<CombineItem>& item : items) {
    TopoDS_Shape shape = item->shape;
    // Merging and sewing work on one shell: a volume that keeps its voids is left as fused.
    if (simplify) {
      shape = keepLargestShell(shape);
      // One merge can make further faces mergeable, so this repeats until a pass reports no
      // change.
      while (mergeFacePairs(shape, true)) {}
      sewFacesIntoSolid(shape);
    }
    if (!appendResult(shape, item.get())) return false;
  }
  // Joined items move to the end of the list, so until this sort the order of the results depends
  // on which pairs were joined.
  orderResults();
  status = combiner_status::Done;
  return true;
}

}  // namespace qvx

qvx::WCombiner_Export* CreateWCombiner() { return new qvx::WCombiner(); }
