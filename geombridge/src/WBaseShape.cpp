/*
 * Holds a surface or solid together with one WFace and one axis definition per face, and a mesh
 * built over those faces. The face and definition lists match by index, in the order
 * collectSubShapes gives. Assigning a shape classifies it, stores it, fills the definitions and
 * then calls rebuild(), which triangulates where needed and creates the faces and the mesh. Shape
 * kind and centre of mass are computed on demand and cached until the shape changes. Teardown goes
 * from mesh to faces to definitions.
 */
#include "geombridge/WBaseShape.h"

#include "OcctExtensions.h"
#include "geombridge/DiscreteSurfaceFace.h"
#include "geombridge/LocalAxisDefinition.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/SubObjects.h"
#include "geombridge/TextForm.h"
#include "geombridge/TextKeys.h"
#include "geombridge/Tolerances.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <TopoDS.hxx>
#include <gp_Trsf.hxx>

#include <memory>

namespace qvx {

namespace base_shape_detail {

// The relative precision of the kernel's integration of areas, volumes and centres of mass.
constexpr double PropertiesPrecision = tolerance::PropertiesPrecision;

}  // namespace base_shape_detail

WBaseShape_Export::~WBaseShape_Export() = default;

WBaseShape::WBaseShape() = default;

// Clearing by hand makes the mesh go before the faces it refers to, whatever order the members are
// declared in.
WBaseShape::~WBaseShape() {
  clearFaces();
  clearAxisDefinitions();
}

int WBaseShape::getObjectType() const { return object_type::BaseShape; }

// Classified on first use after the shape changes; storeShape() and rebuild() mark the cached kind
// as stale.
int WBaseShape::getShapeKind() const {
  if (!shapeKindValid) {
    shapeKind = classifyShapeKind(shape);
    shapeKindValid = true;
  }
  return shapeKind;
}

std::size_t WBaseShape::getFaceCount() const { return faces.size(); }

// The pointer is borrowed and ends with the next clearFaces(), which any rebuild performs. Null
// for an index past the end.
WFace* WBaseShape::getFace(std::size_t index) const { return index < faces.size() ? faces[index].get() : nullptr; }

double WBaseShape::getArea() const {
  if (isNull()) return 0.0;
  return shapeSurfaceProperties(shape, base_shape_detail::PropertiesPrecision).Mass();
}

double WBaseShape::getVolume() const {
  if (isNull()) return 0.0;
  return shapeVolumeProperties(shape, base_shape_detail::PropertiesPrecision).Mass();
}

bool WBaseShape::getCentreOfMass(double& x, double& y, double& z) const {
  if (isNull()) {
    x = y = z = NoValue;
    return false;
  }
  if (!centreOfMassValid) {
    // A closed shape is weighted by volume, an open one by area, and the results differ: a half
    // ball of radius 1 resting on z = 0 has its centre at z = 0.375, its open round shell alone at
    // z = 0.5.
    const GProp_GProps properties = getShapeKind() == shape_kind::ClosedSurfaceOrSolid
                                        ? shapeVolumeProperties(shape, base_shape_detail::PropertiesPrecision)
                                        : shapeSurfaceProperties(shape, base_shape_detail::PropertiesPrecision);
    const gp_Pnt centre = properties.CentreOfMass();
    centreOfMass[0] = centre.X();
    centreOfMass[1] = centre.Y();
    centreOfMass[2] = centre.Z();
    centreOfMassValid = true;
  }
  x = centreOfMass[0];
  y = centreOfMass[1];
  z = centreOfMass[2];
  return true;
}

bool WBaseShape::getLowestVertex(double& x, double& y, double& z) const { return getLowestVertexPoint(shape, x, y, z); }

bool WBaseShape::getBoundingBox(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                                double& zmax) const {
  return getShapeBounds(shape, xmin, ymin, zmin, xmax, ymax, zmax);
}

// Finds the face nearest to the point and returns the local axes there. The outputs are set to the
// global axes first, so these are what the caller holds whenever the result is false.
bool WBaseShape::getLocalAxesAtPoint(double x, double y, double z, double& a1x, double& a1y, double& a1z, double& a2x,
                                     double& a2y, double& a2z, double& a3x, double& a3y, double& a3z) {
  a1x = 1.0, a1y = 0.0, a1z = 0.0;
  a2x = 0.0, a2y = 1.0, a2z = 0.0;
  a3x = 0.0, a3y = 0.0, a3z = 1.0;
  if (isNull()) return false;
  std::vector<const GeomAdaptor_Surface*> otherSurfaces;
  WFace* bestFace = nullptr;
  double bestDistance = 0.0, bestU = 0.0, bestV = 0.0;
  for (const std::unique_ptr<WFace>& face : faces) {
    const WSurface* surface = face->getSurface();
    // Several faces can lie on the same general surface. One with the same definition as an
    // earlier one is skipped, which saves repeating the projection.
    if (surface != nullptr && !surface->isNull() && surface->getAdaptor().GetType() == GeomAbs_OtherSurface) {
      bool seen = false;
      for (const GeomAdaptor_Surface* other : otherSurfaces)
        if (ShapeCompare::hasSameSurfaceDefinition_(surface->getAdaptor(), *other)) {
          seen = true;
          break;
        }
      if (seen) continue;
      otherSurfaces.push_back(&surface->getAdaptor());
    }
    double u = 0, v = 0;
    if (!face->getParameters(x, y, z, u, v, NoValue)) continue;
    double px = 0, py = 0, pz = 0;
    if (!face->getPointAt(u, v, px, py, pz)) continue;
    // Squared distances are enough for a comparison: offsets of 3, 4 and 0 give 25. On a tie the
    // earlier face stays.
    const double distance = (px - x) * (px - x) + (py - y) * (py - y) + (pz - z) * (pz - z);
    if (bestFace == nullptr || distance < bestDistance) {
      bestFace = face.get();
      bestDistance = distance;
      bestU = u;
      bestV = v;
    }
  }
  if (bestFace == nullptr) return false;
  // Collected aside, so that a failed call cannot overwrite part of the default axes.
  double r[9];
  if (!bestFace->getLocalAxes(bestU, bestV, r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8])) return false;
  a1x = r[0], a1y = r[1], a1z = r[2];
  a2x = r[3], a2y = r[4], a2z = r[5];
  a3x = r[6], a3y = r[7], a3z = r[8];
  return true;
}

// Applies to open surfaces alone. The faces and mesh were made from the old orientation and must
// be rebuilt; the axis definitions stay, since createDefaultAxisDefinitions() leaves a filled list
// alone.
bool WBaseShape::reverse() {
  if (isNull() || getShapeKind() != shape_kind::OpenSurface) return false;
  storeShape(shape.Reversed());
  rebuild();
  return true;
}

BRepShapeMesh* WBaseShape::getMesh() { return &mesh; }

bool WBaseShape::assignShape(const TopoDS_Shape& newShape) { return assignShapeAndAxes(newShape, {}); }

// A shape of the wrong kind is refused before anything is cleared: the previous shape, faces and
// definitions remain, and just the status changes.
bool WBaseShape::assignShapeAndAxes(const TopoDS_Shape& newShape,
                                    const std::vector<LocalAxisDefinition*>& definitions) {
  const int kind = classifyShapeKind(newShape);
  if (kind != shape_kind::OpenSurface && kind != shape_kind::ClosedSurfaceOrSolid) {
    status = shape_status::NotASurfaceOrSolid;
    return false;
  }
  // The axis definitions belong to the faces of the previous shape.
  clearFaces();
  clearAxisDefinitions();
  storeShape(unwrapSingleSolidOrFace(newShape));
  createDefaultAxisDefinitions();
  // Given definitions replace the defaults by position and are cloned, so the caller keeps its
  // own. A null entry keeps the default and surplus ones are ignored: with three faces and {A,
  // null}, face 0 gets a clone of A, faces 1 and 2 keep their defaults.
  for (std::size_t i = 0; i < definitions.size() && i < axisDefinitions.size(); ++i)
    if (definitions[i] != nullptr) axisDefinitions[i].reset(definitions[i]->clone());
  // A failed rebuild must not leave the status of an earlier success behind.
  status = rebuild() ? shape_status::Valid : shape_status::NotBuilt;
  return status == shape_status::Valid;
}

// Drops the cached values but neither the faces nor the mesh, which still describe the old shape;
// callers clear or rebuild those.
void WBaseShape::storeShape(const TopoDS_Shape& newShape) {
  setShape(newShape);
  centreOfMassValid = false;
  shapeKindValid = false;
}

// Definitions are matched to faces by index, so they survive just when the face count is
// unchanged; otherwise the next buildFaces() creates defaults. The faces stay empty until
// rebuild() is called.
void WBaseShape::storeNewSolid(const TopoDS_Shape& solid) {
  clearFaces();
  if (axisDefinitions.size() != collectSubShapes(solid, TopAbs_FACE).size()) clearAxisDefinitions();
  storeShape(solid);
}

// The axis definitions are left in place, so a later storeNewSolid() with the same face count
// takes them up again.
void WBaseShape::dropShape() {
  clearFaces();
  storeShape(TopoDS_Shape());
}

// The numbers are the rows of a 3 by 4 matrix whose fourth column is the translation. SetValues
// raises for a singular matrix. The definitions receive the same numbers, so that the axes move
// along with the shape.
void WBaseShape::transformShapeAndAxes(double a11, double a12, double a13, double a14, double a21, double a22,
                                       double a23, double a24, double a31, double a32, double a33, double a34) {
  if (isNull()) return;
  gp_Trsf trsf;
  trsf.SetValues(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
  BRepBuilderAPI_Transform transformer(shape, trsf, Standard_False);
  // The faces refer to the old shape; they are rebuilt by the caller.
  clearFaces();
  storeShape(transformer.Shape());
  for (const std::unique_ptr<LocalAxisDefinition>& definition : axisDefinitions)
    definition->transform(a11, a12, a13, a14, a21, a22, a23, a24, a31, a32, a33, a34);
}

void WBaseShape::clearFaces() {
  // The mesh's facets refer to the face objects; they go first.
  mesh.clear();
  faces.clear();
}

void WBaseShape::clearAxisDefinitions() { axisDefinitions.clear(); }

const LocalAxisDefinition* WBaseShape::getAxisDefinition(std::size_t index) const {
  return index < axisDefinitions.size() ? axisDefinitions[index].get() : nullptr;
}

// A filled list is left untouched, which is how assigned, loaded or transformed definitions
// survive a rebuild. To get fresh defaults, clear the list first.
void WBaseShape::createDefaultAxisDefinitions() {
  if (!axisDefinitions.empty()) return;
  const bool partOfVolume = getShapeKind() == shape_kind::ClosedSurfaceOrSolid;
  for (const TopoDS_Shape& faceShape : collectSubShapes(shape, TopAbs_FACE)) {
    const TopoDS_Face& face = TopoDS::Face(faceShape);
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    const bool planar = !surface.IsNull() && GeomAdaptor_Surface(surface).GetType() == GeomAbs_Plane;
    if (planar) axisDefinitions.push_back(std::make_unique<PlaneAxisDefinition>(face, partOfVolume));
    else axisDefinitions.push_back(std::make_unique<LocalAxisDefinition>(face, partOfVolume));
  }
}

// One clone goes into the list, where the next rebuild finds it, and another to the live face if
// there is one. A face that already has an equal definition is not touched.
void WBaseShape::setAxisDefinition(std::size_t index, const LocalAxisDefinition& definition) {
  if (index >= axisDefinitions.size()) return;
  axisDefinitions[index].reset(definition.clone());
  WFace* face = getFace(index);
  if (face == nullptr) return;
  const LocalAxisDefinition* own = face->getAxisDefinition();
  if (own != nullptr && own->isSame(definition)) return;
  face->replaceAxisDefinition(definition.clone());
}

// Appends to the face list, so that list must be empty on entry. Fails if there are fewer
// definitions than faces, if a face cannot be initialised, or if the shape has no face; faces made
// before a failure stay in the list.
bool WBaseShape::buildFaces() {
  createDefaultAxisDefinitions();
  std::size_t i = 0;
  for (const TopoDS_Shape& faceShape : collectSubShapes(shape, TopAbs_FACE)) {
    if (i >= axisDefinitions.size()) return false;
    auto face = std::make_unique<WFace>();
    if (!face->init(TopoDS::Face(faceShape), this, axisDefinitions[i].get())) return false;
    faces.push_back(std::move(face));
    ++i;
  }
  return !faces.empty();
}

// Brings faces and mesh into line with the stored shape. After a false result either may be empty
// or partly filled.
bool WBaseShape::rebuild() {
  clearFaces();
  if (isNull()) return false;
  centreOfMassValid = false;
  shapeKindValid = false;
  bool meshed = true;
  // An existing triangulation is kept; meshing runs just for a shape that lacks one.
  if (!isTriangulated(shape)) {
    cleanTriangulationKeepingDiscreteFaces(shape);
    Inc_Mesh_7_2_IncrementalMesh mesher(shape, 0.01, true, 0.17453292519943295, true, false);
    meshed = mesher.IsDone();
  }
  if (!meshed || !buildFaces()) return false;
  mesh.clear();
  for (const std::unique_ptr<WFace>& face : faces)
    if (!mesh.addFace(face.get())) return false;
  return true;
}

// Writes the shape, the number of definitions and then each definition; readShape() reads in this
// same order, so both must change together.
void WBaseShape::writeShape(StringWriter& writer) const {
  if (isNull()) return;
  writer.writeShape(keys::OCCObject, shape);
  writer.writeInt(keys::NumberOfAxisDefintions, static_cast<int>(axisDefinitions.size()));
  for (const std::unique_ptr<LocalAxisDefinition>& definition : axisDefinitions) definition->write(writer);
}

// On a failure after the shape was read, the shape and the definitions read so far remain, but no
// faces are built.
bool WBaseShape::readShape(StringReader& reader) {
  clearFaces();
  clearAxisDefinitions();
  TopoDS_Shape read;
  if (!reader.readShape(keys::OCCObject, read)) {
    storeShape(TopoDS_Shape());
    return false;
  }
  storeShape(read);
  int count = 0;
  if (!reader.readInt(keys::NumberOfAxisDefintions, count) || count < 0) return false;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<LocalAxisDefinition> definition(readAxisDefinition(reader));
    if (!definition || reader.hasFailed()) return false;
    axisDefinitions.push_back(std::move(definition));
  }
  // Comes after the definitions are in place, because buildFaces() would otherwise create
  // defaults. A stored count of 0 leads to exactly that.
  rebuild();
  return true;
}

}  // namespace qvx
