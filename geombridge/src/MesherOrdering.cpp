// Completing and ordering the mesher input before it is written: volumes learn the free points,
// free curves and loose surfaces inside them, internal curves of faces join their boundaries
// where they qualify, and points, curves and surfaces are sorted from the top down and numbered.

#include "geombridge/MesherData.h"
#include "geombridge/DiscreteSurfaceFace.h"

#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/SortOrder.h"
#include "geombridge/Tolerances.h"
#include "geombridge/WObject.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <IntTools_FClass2d.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

#include <algorithm>

namespace qvx {

namespace mesher_ordering_detail {

// A short-lived view of a vertex for one comparison; it keeps a reference, so the vertex must
// outlive it. A point has no length or area to offer, hence the constant tie value.
class SortMesherVertex : public QueltoSortObject {
public:
  explicit SortMesherVertex(const MesherVertex& vertex) : FVertex(vertex) {}
  void getSortPoint(double& x, double& y, double& z) const override {
    x = FVertex.x;
    y = FVertex.y;
    z = FVertex.z;
  }
  double getSortTieValue() const override { return 0.0; }

private:
  const MesherVertex& FVertex;
};

// A key point and measure taken from computed properties.
class SortByProperties : public QueltoSortObject {
public:
  // Copies the centre and the measure, so the object does not depend on the properties afterwards.
  SortByProperties(const GProp_GProps& properties, double measure)
      : FCentre(properties.CentreOfMass()), FMeasure(measure) {}
  void getSortPoint(double& x, double& y, double& z) const override {
    x = FCentre.X();
    y = FCentre.Y();
    z = FCentre.Z();
  }
  double getSortTieValue() const override { return FMeasure; }

private:
  gp_Pnt FCentre;
  double FMeasure;
};

// Takes a non-const edge because the first comparison fills the edge's property cache; later
// comparisons of the same edge only read it.
class SortMesherEdge : public SortByProperties {
public:
  explicit SortMesherEdge(MesherEdge& edge)
      : SortByProperties(edgeProperties(edge.properties), edgeProperties(edge.properties).Mass()) {}
};

// The tie value is the area and not the mass, which is a volume for a face classified as closed.
class SortMesherFace : public SortByProperties {
public:
  explicit SortMesherFace(MesherFace& face)
      : SortByProperties(faceProperties(face.properties), faceArea(face.properties)) {}
};

// A point on the shape's boundary does not count as inside.
bool isInside(const TopoDS_Shape& shape, const gp_Pnt& point) {
  return classifyPointInShape(shape, point) == TopAbs_IN;
}

// The point of the edge's curve halfway through its parameter range, else its centre of mass.
gp_Pnt edgeSamplePoint(MesherEdge& edge) {
  double first = 0, last = 0;
  const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge.source, first, last);
  // The midpoint lies on the curve itself, while the centre of mass of an arc lies off it and
  // could fall on the other side of a volume's wall.
  if (!curve.IsNull()) return curve->Value(0.5 * first + 0.5 * last);
  return edgeProperties(edge.properties).CentreOfMass();
}

// Narrows the candidates by bounding box, then classifies one sample point per entity, which
// stands for the whole entity. Entries are appended without clearing, so a second run on the same
// volume would list them twice.
void collectInternals(MesherData& data, MesherVolume& volume) {
  const Bnd_Box box = shapeBox(volume.source);
  for (const MesherVertexRef& vertex : data.vertexSet.query(box)) {
    // Vertices that are soft or already used by something else are not free points of the volume.
    if (vertex->soft != 0 || vertex->usage != MesherUsage::Free) continue;
    if (isInside(volume.source, vertex->point())) volume.internalPoints.push_back(vertex);
  }
  for (const MesherEdgeRef& edge : data.edgeSet.query(box)) {
    if (edge->root().usage != MesherUsage::Free) continue;
    if (isInside(volume.source, edgeSamplePoint(*edge))) volume.internalCurves.push_back(edge);
  }
  for (const MesherFaceRef& face : data.faceSet.query(box)) {
    if (face->boundsVolume) continue;
    if (!isInside(volume.source, faceSamplePoint(*face))) continue;
    // The flag goes to the root, which all uses of the edge share. absorbInternalCurves later
    // reads it to force such a curve into a face's boundary as a slit.
    for (const MesherEdgeRef& use : face->boundary) use->root().onVolumeFace = true;
    volume.internalSurfaces.push_back(face);
  }
}

// The stable sort keeps entities that compare equal in their earlier order, so the numbering is
// repeatable for the same input order.
template <class T, class Compare>
void sortList(std::vector<T>& list, Compare compare) {
  std::stable_sort(list.begin(), list.end(), compare);
}

template <class T>
void numberList(const std::vector<std::shared_ptr<T>>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->index = i;
}

}  // namespace mesher_ordering_detail

// Computed on first use and then kept; a later change of the shape is not noticed. The mass of the
// result is the edge's length.
const GProp_GProps& edgeProperties(ShapeProperties& properties) {
  if (!properties.computed) {
    BRepGProp::LinearProperties(properties.shape, properties.properties, Standard_False, Standard_False);
    properties.computed = true;
  }
  return properties.properties;
}

// The kind must be settled first, as it decides whether the mass is a volume or an area. Callers
// that need an area use faceArea.
const GProp_GProps& faceProperties(FaceProperties& properties) {
  if (!properties.kindComputed) {
    properties.kind = classifyShapeKind(properties.shape);
    properties.kindComputed = true;
  }
  if (!properties.computed) {
    if (properties.kind == shape_kind::ClosedSurfaceOrSolid)
      properties.properties = shapeVolumeProperties(properties.shape, tolerance::PropertiesPrecision);
    else properties.properties = shapeSurfaceProperties(properties.shape, tolerance::PropertiesPrecision);
    properties.computed = true;
  }
  return properties.properties;
}

double faceArea(FaceProperties& properties) {
  if (properties.areaComputed) return properties.area;
  const GProp_GProps& global = faceProperties(properties);
  // The cached mass is a volume here, so the area needs its own computation. For a closed sphere
  // of radius 1 the mass is about 4.19 and the area about 12.57.
  if (properties.kind == shape_kind::ClosedSurfaceOrSolid) {
    properties.area = shapeSurfaceProperties(properties.shape, tolerance::PropertiesPrecision).Mass();
  } else {
    properties.area = global.Mass();
  }
  properties.areaComputed = true;
  return properties.area;
}

bool compareVertices(const MesherVertexRef& a, const MesherVertexRef& b) {
  using mesher_ordering_detail::SortMesherVertex;
  return SortMesherVertex(*a) < SortMesherVertex(*b);
}

bool compareEdges(const MesherEdgeRef& a, const MesherEdgeRef& b) {
  using mesher_ordering_detail::SortMesherEdge;
  return SortMesherEdge(*a) < SortMesherEdge(*b);
}

bool compareFaces(const MesherFaceRef& a, const MesherFaceRef& b) {
  using mesher_ordering_detail::SortMesherFace;
  return SortMesherFace(*a) < SortMesherFace(*b);
}

// Tries three sources in turn: the largest triangle of a discrete face, the first triangle whose
// centre in (u, v) lies within the trimmed face, and at last the centre of mass.
gp_Pnt faceSamplePoint(MesherFace& face) {
  const TopoDS_Face& topoFace = face.source;
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation =
      topoFace.IsNull() ? Handle(Poly_Triangulation)() : BRep_Tool::Triangulation(topoFace, location);
  const Handle(Geom_Surface) surface = topoFace.IsNull() ? Handle(Geom_Surface)() : BRep_Tool::Surface(topoFace);
  if (!triangulation.IsNull() && triangulation->NbTriangles() > 0 && isOnDiscreteSurface(topoFace)) {
    // A face on a discrete surface carries exactly its triangles inside its trim loops: the centre
    // of its largest one lies well inside the face (a sliver left by a cut may lie along its
    // border), with no evaluation of the surface and no 2D classification.
    gp_XYZ centre;
    // Starts below zero so that the first triangle is taken even if its area is zero.
    double largest = -1.0;
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      const gp_XYZ pa = triangulation->Node(a).XYZ(), pb = triangulation->Node(b).XYZ(),
                   pc = triangulation->Node(c).XYZ();
      // Twice the area is enough for comparing: legs of 3 and 4 give 12 for an area of 6. Of equal
      // triangles the first is kept.
      const double doubleArea = (pb - pa).Crossed(pc - pa).Modulus();
      if (doubleArea <= largest) continue;
      largest = doubleArea;
      centre = (pa + pb + pc) / 3.0;
    }
    // The nodes are stored in the triangulation's own frame and need the face's location. The
    // surface used further down already includes it.
    return gp_Pnt(centre).Transformed(location.Transformation());
  }
  if (!triangulation.IsNull() && triangulation->HasUVNodes() && !surface.IsNull()) {
    const IntTools_FClass2d classifier(topoFace, BRep_Tool::Tolerance(topoFace));
    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
      int a = 0, b = 0, c = 0;
      triangulation->Triangle(i).Get(a, b, c);
      const gp_XY uv =
          (triangulation->UVNode(a).XY() + triangulation->UVNode(b).XY() + triangulation->UVNode(c).XY()) / 3.0;
      // A triangle's centre can fall outside the exact trim curves where the mesh only
      // approximates them, so each is checked before use.
      const TopAbs_State state = classifier.Perform(gp_Pnt2d(uv));
      if (state == TopAbs_IN || state == TopAbs_ON) return surface->Value(uv.X(), uv.Y());
    }
  }
  return faceProperties(face.properties).CentreOfMass();
}

// Gives an independent copy of the node and parameter arrays; null stays null. The deflection is
// not a constructor argument and has to be copied separately.
Handle(Poly_PolygonOnTriangulation) copyPolygonOnTriangulation(const Handle(Poly_PolygonOnTriangulation)& source) {
  if (source.IsNull()) return source;
  Handle(Poly_PolygonOnTriangulation) copy =
      source->HasParameters() ? new Poly_PolygonOnTriangulation(source->Nodes(), source->Parameters()->Array1())
                              : new Poly_PolygonOnTriangulation(source->Nodes());
  copy->Deflection(source->Deflection());
  return copy;
}

void MesherData::prepare() {
  using namespace mesher_ordering_detail;
  // Must come first, since it sets the flags on edges that the next step reads. Absorbing in turn
  // must precede sorting, because it removes curves from the internal lists and extends the
  // boundaries.
  for (const MesherVolumeRef& volume : volumes) collectInternals(*this, *volume);
  for (const MesherFaceRef& face : faceSet.list) absorbInternalCurves(*face);
  sortList(vertexSet.list, compareVertices);
  sortList(edgeSet.list, compareEdges);
  sortList(faceSet.list, compareFaces);
  // The boundary itself is not sorted: its order is the path around the face.
  for (const MesherFaceRef& face : faceSet.list) {
    sortList(face->internalCurves, compareEdges);
    sortList(face->internalPoints, compareVertices);
  }
  for (const MesherVolumeRef& volume : volumes) {
    sortList(volume->faces, compareFaces);
    sortList(volume->internalSurfaces, compareFaces);
  }
  // Indices are positions in the sorted lists, so numbering comes last; any later reordering would
  // make the written references disagree with the order of the entries. Volumes keep the order in
  // which they were added.
  numberList(vertexSet.list);
  numberList(edgeSet.list);
  numberList(faceSet.list);
  numberList(volumes);
}

}  // namespace qvx
