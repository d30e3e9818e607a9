/*
 * Cuts a water surface with a volume and records the resulting patches. The surface is first
 * clipped to the volume's outline seen from above, then intersected with the volume itself; each
 * piece that stems from the water is stored with an inside flag, its boundary curves and, on
 * request, an extruded slab. Both shapes, and the extrusion range if slabs are wanted, must be set
 * before compute(), and the patch accessors read the records it adds. Repeated calls append to
 * those records.
 */
#include "geombridge/WaterVisualizer.h"

#include "geombridge/Curves.h"
#include "geombridge/Intersector.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/Polygons.h"
#include "geombridge/ShapeQueries.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SourcedObject.h"
#include "geombridge/WObject.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <Bnd_Box.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_PolyAlgo.hxx>
#include <HLRBRep_PolyHLRToShape.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp.hxx>

#include <cmath>
#include <memory>

namespace qvx {

namespace water_visualizer_detail {

// An extrusion height up to this size, upward or downward, gives no slab.
constexpr double kThinSlab = 1e-7;

// The volume's outline seen from above, in z = 0, as a face; null unless it closes into one wire.
TopoDS_Shape topViewOutline(const TopoDS_Shape& volume) {
  // This algorithm works on the triangulation and not on the exact surfaces, so the volume must
  // already be meshed.
  Handle(HLRBRep_PolyAlgo) algorithm = new HLRBRep_PolyAlgo();
  algorithm->Load(volume);
  algorithm->Projector(HLRAlgo_Projector(gp::XOY()));
  algorithm->Update();
  HLRBRep_PolyHLRToShape toShape;
  toShape.Update(algorithm);
  // Seen from above, the border of a volume with vertical sides (a box, a prism) consists of the
  // visible sharp edges, which the polygonal algorithm does not count as outlines; smooth sides
  // give outlines. Both are taken.
  TopTools_ListOfShape edges;
  for (const TopoDS_Shape& part : {toShape.OutLineVCompound(), toShape.VCompound()})
    if (!part.IsNull())
      for (TopExp_Explorer it(part, TopAbs_EDGE); it.More(); it.Next()) edges.Append(it.Current());
  if (edges.IsEmpty()) return {};
  BRepBuilderAPI_MakeWire wire;
  wire.Add(edges);
  // Edges that do not all connect leave an error code here, and the outline is then given up
  // instead of being closed over a gap.
  if (!wire.IsDone() || wire.Wire().IsNull() || wire.Error() != BRepBuilderAPI_WireDone) return {};
  BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_False);
  return face.IsDone() ? face.Shape() : TopoDS_Shape();
}

// The outline face moved to one unit below the water surface and extruded to one unit above it.
TopoDS_Shape footprintPrism(const TopoDS_Shape& outline, const TopoDS_Shape& waterSurface) {
  Bnd_Box box;
  BRepBndLib::Add(waterSurface, box, Standard_True);
  if (box.IsVoid()) return {};
  double xmin, ymin, zmin, xmax, ymax, zmax;
  box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
  gp_Trsf shift;
  // The outline lies in z = 0, so the shift is also its final height. For water between z = 4 and
  // z = 6 it moves to 3 and is extruded by 4, up to 7, apart from the box's small tolerance. The
  // margin gives level water a prism of some height and keeps the water off its end caps.
  shift.SetTranslation(gp_Vec(0, 0, zmin - 1.0));
  const TopoDS_Shape moved = outline.Moved(TopLoc_Location(shift));
  BRepPrimAPI_MakePrism prism(moved, gp_Vec(0, 0, zmax - zmin + 2.0), Standard_True, Standard_True);
  return prism.IsDone() ? prism.Shape() : TopoDS_Shape();
}

// Extrudes the first face of the patch along z, downward for a negative thickness. Null when the
// height is negligible, the patch has no face or the extrusion fails.
std::unique_ptr<WGenericShape> slabOf(const TopoDS_Shape& patch, double thickness) {
  if (std::abs(thickness) <= kThinSlab) return nullptr;
  TopExp_Explorer face(patch, TopAbs_FACE);
  if (!face.More()) return nullptr;
  BRepPrimAPI_MakePrism prism(face.Current(), gp_Vec(0, 0, thickness), Standard_True, Standard_True);
  if (!prism.IsDone()) return nullptr;
  return std::unique_ptr<WGenericShape>(createWGenericShapeFromShape(prism.Shape()));
}

// The edges of at most one face, in the patch's edge order, chained into a wire; one curve per
// wire edge in connection order.
std::vector<WGenericCurve*> boundaryCurvesOf(const TopoDS_Shape& patch) {
  TopTools_IndexedDataMapOfShapeListOfShape facesOfEdge;
  TopExp::MapShapesAndAncestors(patch, TopAbs_EDGE, TopAbs_FACE, facesOfEdge);
  TopTools_ListOfShape freeEdges;
  for (const TopoDS_Shape& edge : getOrderedEdges(patch)) {
    // An edge between two faces is listed with both and is therefore interior. A square made of
    // two triangles has five edges; the diagonal has two faces, which leaves the four sides.
    const int index = facesOfEdge.FindIndex(edge);
    if (index == 0 || facesOfEdge.FindFromIndex(index).Extent() <= 1) freeEdges.Append(edge);
  }
  std::vector<WGenericCurve*> curves;
  if (freeEdges.IsEmpty()) return curves;
  BRepBuilderAPI_MakeWire wire;
  wire.Add(freeEdges);
  // The explorer follows the connections, so the curves come in walking order even if the free
  // edges were found in another. The curves are raw pointers handed to the caller.
  for (BRepTools_WireExplorer it(wire.Wire()); it.More(); it.Next())
    if (WGenericCurve* curve = createWGenericCurveFromShape(it.Current())) curves.push_back(curve);
  return curves;
}

}  // namespace water_visualizer_detail

WaterVisualizer_Export::~WaterVisualizer_Export() = default;
WaterVisualizer::~WaterVisualizer() = default;

void WaterVisualizer::setWaterSurface(WObject_Export* object) { waterSurface = heldShape(object); }

void WaterVisualizer::setVolume(WObject_Export* object) { volume = heldShape(object); }

// Calling this is what turns slabs on; without it the patches are recorded with a null slab. It
// affects later compute() calls, not patches already recorded.
void WaterVisualizer::setExtrusionRange(double newFrom, double newTo) {
  from = newFrom;
  to = newTo;
  makeSlabs = true;
}

// True just when this call added at least one patch. Missing input, an outline that does not
// close, or no water within the outline ends it early with the records unchanged.
bool WaterVisualizer::compute() {
  using namespace water_visualizer_detail;
  if (waterSurface.IsNull() || volume.IsNull()) return false;
  const TopoDS_Shape outline = topViewOutline(volume);
  if (outline.IsNull()) return false;
  const TopoDS_Shape prism = footprintPrism(outline, waterSurface);
  if (prism.IsNull()) return false;
  // Water beyond the outline is discarded here, so a patch later marked as outside still lies
  // within the volume's outline seen from above.
  const TopoDS_Shape clipped = facesInsideShape(waterSurface, prism);
  // The clipping may return a shape that is not null and yet holds no faces.
  if (clipped.IsNull() || !TopExp_Explorer(clipped, TopAbs_FACE).More()) return false;

  const std::unique_ptr<WGenericShape> water(createWGenericShapeFromShape(clipped));
  const std::unique_ptr<WGenericShape> body(createWGenericShapeFromShape(volume));
  if (!water || !body) return false;
  WIntersector intersector;
  intersector.addShape(water.get(), nullptr);
  intersector.addShape(body.get(), nullptr);
  const bool intersected = intersector.intersect();
  // The result pieces are ours: each record keeps a copy of its piece.
  std::vector<std::unique_ptr<SourcedObject_Export>> results;
  // Collected before the outcome is tested, so that the pieces are freed even when the
  // intersection failed.
  for (std::size_t i = 0; i < intersector.getResultCount(); ++i) results.emplace_back(intersector.getResult(i));
  if (!intersected) return false;
  bool added = false;
  for (const auto& result : results) {
    // The intersector returns pieces of both inputs. Those whose first source is the water object,
    // compared by address, are the patches; pieces of the volume are skipped.
    if (result == nullptr || result->getSourceCount() == 0 || result->getSource(0) != water.get()) continue;
    const auto* patch = dynamic_cast<const WObject*>(result->getObject());
    if (patch == nullptr) continue;
    PatchRecord record;
    record.inside = body->containsPointOf(*patch);
    std::unique_ptr<WGenericShape> slab;
    // The slab height is the length of the range: from 2 to 5 gives 3, and a reversed range gives
    // a negative height.
    if (makeSlabs) slab = slabOf(patch->getShape(), to - from);
    std::unique_ptr<WObject_Export> copy(result->cloneObject());
    if (!copy) continue;
    record.boundaryCurves = boundaryCurvesOf(heldShape(copy.get()));
    // Up to here smart pointers hold the slab and the copy, so skipping a piece that cannot be
    // cloned frees its slab. The record takes over plain pointers.
    record.slab = slab.release();
    record.patch = copy.release();
    records.push_back(std::move(record));
    added = true;
  }
  return added;
}

std::size_t WaterVisualizer::getPatchCount() const { return records.size(); }
// Here and in the accessors below, an index past the end raises std::out_of_range.
WObject_Export* WaterVisualizer::getPatch(std::size_t i) const { return records.at(i).patch; }
bool WaterVisualizer::isPatchInsideVolume(std::size_t i) const { return records.at(i).inside; }
// Null if no extrusion range was set before compute(), or if no slab could be made for this patch.
WGenericShape* WaterVisualizer::getPatchSlab(std::size_t i) const { return records.at(i).slab; }
std::size_t WaterVisualizer::getPatchBoundaryCurveCount(std::size_t i) const {
  return records.at(i).boundaryCurves.size();
}
WGenericCurve* WaterVisualizer::getPatchBoundaryCurve(std::size_t i, std::size_t j) const {
  return records.at(i).boundaryCurves.at(j);
}

}  // namespace qvx

// The caller receives a new object and must delete it.
qvx::WaterVisualizer_Export* CreateWaterVisualizer() { return new qvx::WaterVisualizer(); }
