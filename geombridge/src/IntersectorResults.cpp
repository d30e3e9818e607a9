// The result objects of the intersector: every piece of the fuse result becomes a SourcedObject,
// every input is traced through its copy and the fuse's images to its pieces and added to them as
// a source, pieces made only of dummy vertices are dropped, and the boxes of the results are
// compared with those of their sources.

#include "geombridge/Intersector.h"

#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/IntersectionLog.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WBaseShape.h"
#include "geombridge/WObject.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <map>

namespace qvx {

namespace intersector_results_detail {

// The box check allows the boxes' gap along the diagonal and the shortest length on top.
constexpr double Sqrt3 = 1.7320508075688772;
constexpr double BoxSlack = tolerance::MinPointDistance;

// The face with triangles: a face on a discrete surface that lost its own is bounded by those its
// surface gives it, on a copy (the caller's shape is left as it is).
TopoDS_Shape withTriangles(const TopoDS_Shape& face) {
  TopLoc_Location location;
  if (!BRep_Tool::Triangulation(TopoDS::Face(face), location).IsNull()) return face;
  const TopoDS_Shape copy = BRepBuilderAPI_Copy(face, Standard_True, Standard_False).Shape();
  attachDiscreteTriangulation(TopoDS::Face(copy));
  return copy;
}

void addToBox(const TopoDS_Shape& shape, bool optimal, bool useTriangles, Bnd_Box& box) {
  if (optimal) BRepBndLib::AddOptimal(shape, box, useTriangles, Standard_False);
  else BRepBndLib::Add(shape, box, useTriangles);
}

// The box of a shape with faces on discrete surfaces. The kernel cannot bound a discrete surface
// (it raises), but such a face's triangles are its exact geometry: they bound it; the other
// faces, and edges and vertices outside faces, are bounded as usual.
Bnd_Box boxWithDiscreteFaces(const TopoDS_Shape& shape, bool optimal) {
  Bnd_Box box;
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    if (isOnDiscreteSurface(faces.Current())) addToBox(withTriangles(faces.Current()), optimal, true, box);
    else addToBox(faces.Current(), optimal, !optimal, box);
  }
  for (TopExp_Explorer edges(shape, TopAbs_EDGE, TopAbs_FACE); edges.More(); edges.Next())
    addToBox(edges.Current(), optimal, !optimal, box);
  for (TopExp_Explorer vertices(shape, TopAbs_VERTEX, TopAbs_EDGE); vertices.More(); vertices.Next())
    addToBox(vertices.Current(), optimal, !optimal, box);
  return box;
}

Bnd_Box boxOf(const TopoDS_Shape& shape, bool optimal) {
  Bnd_Box box;
  if (shape.IsNull()) return box;
  const ShapeArray faces = collectSubShapes(shape, TopAbs_FACE);
  if (std::any_of(faces.begin(), faces.end(), [](const TopoDS_Shape& face) { return isOnDiscreteSurface(face); }))
    return boxWithDiscreteFaces(shape, optimal);
  if (optimal) BRepBndLib::AddOptimal(shape, box, Standard_False, Standard_False);
  else BRepBndLib::Add(shape, box, Standard_True);
  return box;
}

const TopoDS_Shape& shapeOf(const WObject_Export* object) {
  static const TopoDS_Shape none;
  const auto* held = dynamic_cast<const WObject*>(object);
  return held != nullptr ? held->getShape() : none;
}

// Whether the two boxes agree: both corners within sqrt(3) times the larger gap plus the slack.
// A void box agrees only with a void box.
bool boxesAgree(const Bnd_Box& output, const Bnd_Box& input) {
  if (output.IsVoid() || input.IsVoid()) return output.IsVoid() == input.IsVoid();
  const double limit = Sqrt3 * std::max(output.GetGap(), input.GetGap()) + BoxSlack;
  return output.CornerMin().Distance(input.CornerMin()) < limit &&
         output.CornerMax().Distance(input.CornerMax()) < limit;
}

}  // namespace intersector_results_detail

void WIntersector::collectDummyImages() {
  dummyImages.clear();
  for (const TopoDS_Shape& dummy : dummies)
    for (const TopoDS_Shape& piece : imagesOf(dummy, images)) dummyImages.insert(piece);
}

bool WIntersector::extractResults() {
  pieceResults.Clear();
  if (!attachInternalVerticesToFaces(result)) {
    setStatus(IntersectionStatus::EmbeddingVerticesFail);
    log(L"Error: embedding vertices fail");
    return false;
  }
  const int kind = classifyShapeKind(result);
  if (kind == shape_kind::OpenSurface || kind == shape_kind::ClosedSurfaceOrSolid) {
    WGenericShape whole;
    if (!whole.assignShape(result)) {
      setStatus(IntersectionStatus::TriangulationFail);
      log(L"Error: triangulation fail");
      return false;
    }
  }
  if (result.ShapeType() != TopAbs_COMPOUND) return saveSingleResult(result);
  for (TopoDS_Iterator pieces(result); pieces.More(); pieces.Next()) {
    if (!saveSingleResult(pieces.Value())) {
      log(L"Error: cannot save single result");
      return false;
    }
  }
  return true;
}

bool WIntersector::saveSingleResult(const TopoDS_Shape& piece) {
  TopoDS_Shape shape = piece;
  if (!keepOpenShellsFlag) {
    const ShapeArray shells = collectSubShapes(piece, TopAbs_SHELL);
    const bool open = std::any_of(shells.begin(), shells.end(),
                                  [](const TopoDS_Shape& shell) { return !BRep_Tool::IsClosed(shell); });
    if (open) shape = removeOpenShells(piece);
  }
  std::unique_ptr<SourcedObject> object = createSourcedObjectFromShape(shape);
  if (object == nullptr) {
    log(L"Error: Cannot save single result");
    return false;
  }
  results.push_back(object.get());
  SourcedObject* saved = object.release();
  const TopoDS_Shape* fused = fixedToFused.Seek(piece);
  pieceResults.Bind(fused != nullptr ? *fused : piece, saved);
  return true;
}

bool WIntersector::updateParents() {
  for (WObject_Export* input : inputs) {
    const TopoDS_Shape& shape = intersector_results_detail::shapeOf(input);
    const TopoDS_Shape* copy = inputCopies.Seek(shape);
    bool found = false;
    for (const TopoDS_Shape& piece : imagesOf(copy != nullptr ? *copy : shape, images)) {
      if (SourcedObject* const* object = pieceResults.Seek(piece)) {
        (*object)->addSource(input);
        found = true;
      }
    }
    if (!found) {
      setStatus(IntersectionStatus::LostParent);
      log(L"Error: fail on update parents. Lost parent");
      return false;
    }
  }
  return true;
}

void WIntersector::removeDummyResults() {
  std::vector<SourcedObject*> dropped;
  for (const TopoDS_Shape& piece : dummyImages) {
    SourcedObject* const* object = pieceResults.Seek(piece);
    if (object == nullptr || (*object)->getSourceCount() != 0) continue;
    dropped.push_back(*object);
    pieceResults.UnBind(piece);
  }
  if (dropped.empty()) return;
  std::erase_if(results, [&](const SourcedObject* object) {
    return std::find(dropped.begin(), dropped.end(), object) != dropped.end();
  });
  for (SourcedObject* object : dropped) delete object;
}

bool WIntersector::checkBoundingBoxes(bool optimal) {
  using namespace intersector_results_detail;
  // One union box per source, by the source's address.
  std::map<const WObject_Export*, Bnd_Box> unions;
  for (const SourcedObject* object : results) {
    const Bnd_Box box = boxOf(shapeOf(object->getObject()), optimal);
    for (std::size_t i = 0; i < object->getSourceCount(); ++i) unions[object->getSource(i)].Add(box);
  }
  for (const auto& [source, box] : unions) {
    if (!boxesAgree(box, boxOf(shapeOf(source), optimal))) {
      setStatus(IntersectionStatus::BoundingBoxesDoNotMatch);
      log(L"Error: bounding boxes between input and output shapes do not match");
      return false;
    }
  }
  return true;
}

}  // namespace qvx
