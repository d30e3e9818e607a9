// Helpers that turn point lists into centre lines and prepare their geometry:
// the local axes of a stretch of centre line, centre lines from (drawn or
// detected) point lists, and the extension of 2D centre lines to the model's
// boundary; and the automatic detection of centre lines in a volume or a
// cutting plane through the centre-line library (SpineFindLibrary.h).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Box.h"
#include "core/QvxPoint.h"
#include "core/QvxVectorTypes.h"
#include "features/forces/SoilElemUtils.h"
#include "features/sections/CenterLine.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

class TCenterLineCriteriaObject;
class TCrossSectionSoilElem;
class TNodeList;
class TQvxObjectManager;
class TSoilStructureLink;

// A side of a soil element on the boundary of a structure's volume.
using TBoundaryFace = std::pair<TSoilElem*, TModelComponentType>;
using TBoundaryFaceList = std::vector<TBoundaryFace>;
// The polylines of a detection (each of at least two points, model
// coordinates); a null result means that no detection ran.
using TDetectedCenterLines = std::vector<TQvxPointRecList>;
using TDetectedCenterLinesPtr = std::unique_ptr<TDetectedCenterLines>;

// The symmetry planes a structure may lie on: the model's bounds at minimum and
// maximum x and y (the flags of a centre-line criteria object).
struct TSymmetryFlags {
  bool XMinSymmetry = false;
  bool XMaxSymmetry = false;
  bool YMinSymmetry = false;
  bool YMaxSymmetry = false;
};

class TCenterLineHelper {
public:
  TCenterLineHelper() = delete;

  // Axis 1 along APoint1 − APoint0, axes 2 and 3 across it. 2D: axis 2 is axis
  // 1 turned by 90° in the plane, axis 3 their cross product (+z). 3D: a
  // reference direction from the largest component of axis 1 (y for x, z for
  // y, x for z, signed against it; a horizontal direction at 45° takes z),
  // axis 3 := axis 1 × reference, axis 2 := axis 3 × axis 1, all of unit length.
  static TLocalAxes EstimateLocalAxes(const TQvxPointRec& APoint0, const TQvxPointRec& APoint1, bool AIs3D);
  // One entry per consecutive pair of points; none for fewer than two.
  static TLocalAxesList CreateLocalAxes(const TQvxPointRecList& APoints, bool AIs3D);
  // The values of the line's observable points, in order.
  static TQvxPointRecList CreatePointsListRecFrom(const TCenterLine& ACenterLine);
  // A centre line through the points, leaving out each point whose distance to
  // the point kept before it is within the tolerance (0: 1e-12); null when
  // fewer than two points remain.
  static QvxPtr<TCenterLine> PointsToCenterLine(const TQvxPointRecList& APoints, TQvxObjectManager* AObjectManager,
                                                TCenterLineType ACenterLineType, bool AIs3D,
                                                double ARejectVeryClosePointsTolerance);
  // PointsToCenterLine on every list in order; the lines made (the caller's).
  static std::vector<QvxPtr<TCenterLine>> PointsListToCenterLines(const std::vector<TQvxPointRecList>& APointsList,
                                                                  TQvxObjectManager* AObjectManager,
                                                                  TCenterLineType ACenterLineType, bool AIs3D,
                                                                  double ARejectVeryClosePointsTolerance);
  // Extends each open polyline (of at least two points) in the xy plane to the
  // boundary of the box: the end nearer to the boundary, or both when they are
  // equally near within 0.01. The new points continue the end's direction in
  // steps of the line's length over its point count; the last lies on the
  // boundary.
  static void Extend2DCenterLines(std::vector<TQvxPointRecList>& ACenterLines, const TBox& AGeometryBounds);

  // The region of the criteria object's structure the line runs through (the
  // object's), or null: see TCenterLineCriteriaObject.
  static const TElementDictionary* GetRegionIntersectsWithCenterLine(const TCenterLine& ACenterLine,
                                                                     TCenterLineCriteriaObject& ACriteriaObject);

  // One plane per flag set, in the order x minimum, x maximum, y minimum, y
  // maximum: x = v or y = v with v the bound.
  static std::vector<TVector4d> CreateSymmetryPlanes(const TSymmetryFlags& AFlags, const TBox& AGeometryBounds);
  // The planes on which at least one of the elements lies, in order.
  static std::vector<TVector4d> CreateIntersectionPlanesWithElements(const std::vector<TVector4d>& APlanes,
                                                                     const TElementDictionary& AElements);
  // Moves the points onto the symmetry plane the structure's elements touch,
  // or onto the vertical line of two perpendicular ones (within 1°); nothing
  // with none, with more than two, or with two that are not perpendicular.
  static void SnapToSymmetryPlane(TQvxPointRecList& APoints, const TElementDictionary& AElements,
                                  const TSymmetryFlags& AFlags, const TBox& AGeometryBounds);
  static void SnapToSymmetryPlane(std::vector<TQvxPointRecList>& APointsList, const TElementDictionary& AElements,
                                  const TSymmetryFlags& AFlags, const TBox& AGeometryBounds);

  // --- automatic detection ---------------------------------------------------------

  // The coordinates of the nodes, in list order.
  static std::vector<TQvxPointRec> CreatePoints(const TNodeList& ANodes);
  // Per element, per node in node order: node ID − 1.
  static std::vector<std::int32_t> CreateElementsIndices(const std::vector<TSoilElem*>& AElements);
  // The sides (kinds 0 to 46 ascending) of the dictionary's elements among
  // ASoilElements across which the volume does not go on: no neighbour (also
  // none on the far side of a structure or interface, through the link), or
  // one outside the dictionary.
  static TBoundaryFaceList CreateSoilElementsContour(const TSoilStructureLink* ASoilStructureLink,
                                                     const std::vector<TSoilElem*>& ASoilElements,
                                                     const TElementDictionary& AFilteredElements);
  // 2D: the n − 1 edges of each side (two indices each). 3D: three indices per
  // sub-face of each side in reversed order (the side's corners alone with
  // AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY); Exception "Expected 3 nodes per
  // subface." for a sub-face of another size.
  static std::vector<std::int32_t> CreateContourIndices(const TBoundaryFaceList& AFaces, bool AIs3D);
  // 2D: the nodes of each face of the elements' shapes. 3D: four per
  // sub-tetrahedron of each ten-node tetrahedron (32), or its four corners with
  // AUTOMATIC_CENTERLINE_CORNER_NODES_ONLY.
  static std::vector<std::int32_t> CreateFiniteMeshIndices(const std::vector<TSoilElem*>& AElements, bool AIs3D);
  // The centre lines of the volume of AElementsInfo's elements (their
  // boundary among AElements); null without points, cells or boundary, and
  // then the library is not called.
  static TDetectedCenterLinesPtr CreateCenterLines(const TSoilStructureLink* ASoilStructureLink,
                                                   const TNodeList& ANodes, const std::vector<TSoilElem*>& AElements,
                                                   const TElementDictionary& AElementsInfo, bool AIs3D);
  // The centre lines of the cut polygons of the active, unfiltered elements in
  // AElementResultsFilter on the plane (corners merged within 1e-5, triangles
  // that lose a corner dropped), thinned; null without triangles.
  static TDetectedCenterLinesPtr CreateCenterLinesForCrossSection(const std::vector<TCrossSectionSoilElem*>& AElements,
                                                                  const TElementDictionary& AElementResultsFilter,
                                                                  const TVector4d& AIntersectingPlane);
  // The centre lines of the faces of AElementsInfo's elements lying on the
  // plane (nodes within 1e-7 of it); null when none lies there. Not thinned.
  static TDetectedCenterLinesPtr CreateCenterLinesForCrossSection(const TNodeList& ANodes,
                                                                  const std::vector<TSoilElem*>& AElements,
                                                                  const TElementDictionary& AElementsInfo,
                                                                  const TVector4d& AIntersectingPlane);
  // The centre lines of the triangles on the plane: mapped onto z = 0,
  // detected there and mapped back. With STRUCTURAL_FORCES_CROSS_SECTION_DEBUG
  // the mapped triangles are written to "CrossSectionGeometry.vtk" first.
  static TDetectedCenterLinesPtr DetectCenterLinesInPlane(const std::vector<TQvxPointRec>& APoints,
                                                          const std::vector<std::int32_t>& ATriangles,
                                                          const TVector4d& APlane);
  // Each polyline to about 32 points (straight) or 128 (curved): points
  // closer than its length over that number to the last one kept are left
  // out; the ends stay.
  static void ThinCenterLines(TDetectedCenterLines& ACenterLines);
  // The points and triangles as a legacy VTK file (CR LF) named AFileName.
  static void WriteCrossSectionGeometry(const std::vector<TQvxPointRec>& APoints,
                                        const std::vector<std::int32_t>& ATriangles,
                                        const std::string& AFileName = "CrossSectionGeometry.vtk");
};

}  // namespace qvx
