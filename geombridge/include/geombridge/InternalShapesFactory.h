#pragma once

// The shape factories of the discrete-surface import. A face on a triangulated surface gets its
// boundary segment by segment: for each segment the face builder asks a factory for the end
// vertices, a poly-line curve through the segment's points and an edge on that curve. The factory
// decides what is shared: the single-surface factory shares vertices by position only; the
// grouped factory also gives a segment met once in each direction one curve and one edge, forward
// for the first face and reversed for the second, so that a group of faces closes into a shell.
//
// The volume builder makes the faces of a group of prepared surfaces with one grouped factory and
// closes them into a solid. The tag parser reads the name tags by which OBJ files mark surfaces and
// volumes.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/QvxGeometry.h"
#include "geombridge/TriangleMeshParameterization.h"

#include <NCollection_Array1.hxx>
#include <TopAbs_Orientation.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvx {

// Points ordered by x, then y, then z, compared exactly.
struct GEOMBRIDGE_API PointOrder {
  bool operator()(const gp_Pnt& a, const gp_Pnt& b) const;
};

// Corner decisions per contour point (CornerStatus), shared by the faces of one group so that they
// split their common borders at the same points.
using CornerStatusMap = std::map<gp_Pnt, int, PointOrder>;

// Loops of node indices handed over by the hole filling of the conversion.
using HoleLoops = std::vector<std::vector<std::uint64_t>>;

// The shorter sequence first; at equal length the first differing point decides (PointOrder).
GEOMBRIDGE_API bool comparePointSequences(const std::vector<gp_Pnt>& a, const std::vector<gp_Pnt>& b);

// A curve and the orientation in which the asking segment runs along it.
struct CurveRef {
  Handle(Geom_QVX_PolyLine) curve;
  TopAbs_Orientation orientation = TopAbs_FORWARD;
};

// What an edge is made of: the curve, the segment's orientation on it and the segment's end
// vertices in the segment's own direction.
struct EdgeRequest {
  Handle(Geom_QVX_PolyLine) curve;
  TopAbs_Orientation orientation = TopAbs_FORWARD;
  TopoDS_Vertex firstVertex;
  TopoDS_Vertex lastVertex;
};

class GEOMBRIDGE_API InternalShapesFactory {
public:
  InternalShapesFactory();
  InternalShapesFactory(const InternalShapesFactory&) = delete;
  InternalShapesFactory& operator=(const InternalShapesFactory&) = delete;

  // The one vertex of exactly this point, made on first request.
  virtual TopoDS_Vertex getVertex(const gp_Pnt& point);
  virtual CurveRef makeCurve(const NCollection_Array1<gp_Pnt>& points) = 0;
  virtual TopoDS_Edge makeEdge(const EdgeRequest& request) = 0;
  virtual ~InternalShapesFactory();

private:
  std::map<gp_Pnt, TopoDS_Vertex, PointOrder> vertices;
};

class GEOMBRIDGE_API InternalShapesFactory_SingleSurface : public InternalShapesFactory {
public:
  InternalShapesFactory_SingleSurface();
  ~InternalShapesFactory_SingleSurface() override;

  // A new poly-line through the points, forward.
  CurveRef makeCurve(const NCollection_Array1<gp_Pnt>& points) override;
  // The edge over the whole curve between the two vertices; a request for a reversed edge raises
  // std::logic_error "An edge other than TopAbs_FORWARD was encountered while building the contour.".
  TopoDS_Edge makeEdge(const EdgeRequest& request) override;
};

class GEOMBRIDGE_API InternalShapesFactory_GroupedSurfaces : public InternalShapesFactory {
public:
  InternalShapesFactory_GroupedSurfaces();
  ~InternalShapesFactory_GroupedSurfaces() override;

  // The curve already made for these points (forward) or for them in reverse order (reversed);
  // otherwise a new poly-line, stored and forward.
  CurveRef makeCurve(const NCollection_Array1<gp_Pnt>& points) override;
  // Forward: the curve's edge, made on first request. Reversed: the curve's edge reversed; raises
  // std::out_of_range "invalid map<K, T> key" when it was never made. Any other orientation
  // raises std::logic_error "Unexpected orientation was encountered while building the contour.".
  TopoDS_Edge makeEdge(const EdgeRequest& request) override;

private:
  struct SequenceOrder {
    bool operator()(const std::vector<gp_Pnt>& a, const std::vector<gp_Pnt>& b) const {
      return comparePointSequences(a, b);
    }
  };
  std::map<std::vector<gp_Pnt>, Handle(Geom_QVX_PolyLine), SequenceOrder> curves;
  std::map<const Geom_QVX_PolyLine*, TopoDS_Edge> edges;
};

// The surface and volume tags of an OBJ group name.
struct GEOMBRIDGE_API SurfaceTags {
  struct Volume {
    std::int32_t volumeNumber = 0;
    std::string volumeName;
  };
  // 0 a surface, 1 a surface marked "_vsurface".
  std::int32_t kind = 0;
  std::uint64_t surfaceNumber = 0;
  std::string name;
  std::optional<Volume> volume;
};

// The triangles of one surface prepared for its face: the points, their (u, v) (absent when no
// parameterisation was found), the triangles over the points and the hole loops the preparation
// filled (absent unless hole detection is on).
struct GEOMBRIDGE_API PreparedSurface {
  std::vector<gp_Pnt> points;
  std::optional<std::vector<gp_Pnt2d>> uvPoints;
  MeshTriangles triangles;
  std::optional<HoleLoops> holeLoops;
};

// One surface of an imported file: its prepared triangles (absent until prepared) and its tags.
struct GEOMBRIDGE_API SurfaceRecord {
  std::optional<PreparedSurface> prepared;
  SurfaceTags info;
};

// Makes the face of a prepared surface (that has UV points) with the given factory and corner
// map; a null shape when no face comes out.
using VolumeFaceBuilder = std::function<TopoDS_Shape(const PreparedSurface&, InternalShapesFactory&, CornerStatusMap&)>;

// The volume of a group of surfaces: the face of every record that holds a prepared surface with
// UV points, made in order with one grouped factory and one corner map (by the discrete-surface
// face builder unless another is given), then makeSolidFromFaceList. Records without a prepared
// surface or without UV points are passed over. Nothing when no face was made or no solid can be
// made of them; what the face builder throws leaves the call.
GEOMBRIDGE_API std::optional<TopoDS_Shape> buildVolumeFromSurfaces(const std::vector<const SurfaceRecord*>& records,
                                                                   const VolumeFaceBuilder& buildFace = {});

// The shell of the faces made into a solid and healed (makeSolidFromShells), its faces on
// discrete surfaces carrying their own triangles; nothing for no faces or when the healed shape
// holds no solid (a shell that does not close).
GEOMBRIDGE_API std::optional<TopoDS_Shape> makeSolidFromFaceList(const std::vector<TopoDS_Shape>& faces);

// The words "_surface:x", "_vsurface:x" and "_volume:x" of a name (split at runs of blanks, each
// word at every colon) as tags 0, 1 and 2; a later word replaces an earlier one of the same tag.
GEOMBRIDGE_API std::map<int, std::string> parseNameTags(const std::string& name);
// Without tags the whole name is the surface's; else the "_surface" tag, else the "_vsurface" tag
// (kind 1), else an empty name; a "_volume" tag gives the volume part.
GEOMBRIDGE_API SurfaceTags parseSurfaceTags(std::uint64_t surfaceNumber, const std::string& name);

}  // namespace qvx
