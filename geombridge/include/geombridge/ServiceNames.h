#pragma once

// The names under which the tools and queries know some functions of the object model and of the
// modelling operations. Each name refers to the one function that does the work; nothing here has
// a body of its own. Object operations go by their own names:
//   isEmpty = WObject::isNull, getType = getObjectType, getKind / space type = getShapeKind,
//   getSubObjectCount / getFaceObjectCount = WBaseShape::getFaceCount,
//   setFaceDefinition = WBaseShape::setAxisDefinition,
//   assignShapeWithAxisDefinitions = WBaseShape::assignShapeAndAxes,
//   the reference point of an object = getObjectReferencePoint,
//   isPointOnFirstFace = WObject::isPointOnFace,
//   the snap result = NearestPoint,
//   haveSameSources = SourcedObject::hasSameSources,
//   hasConsistentSpaceType = SourcedObject::sourcesMatchKind,
//   sorting results by compareResultObjects = sortSourcedObjects,
//   computeFailingOutputs = logging::getFailingOutputs,
//   EdgeJoiner = CurveJoiner (its run = joinEdges, a non-zero mode joining at any vertex; its
//   joinStep = joinPass).

#include "geombridge/DebugToggles.h"
#include "geombridge/Decomposer.h"
#include "geombridge/DistanceFunctions.h"
#include "geombridge/Curves.h"
#include "geombridge/EdgeOverlap.h"
#include "geombridge/HeightLevelGenerator.h"
#include "geombridge/LoftSections.h"
#include "geombridge/ModellingSupport.h"
#include "geombridge/NearestPoints.h"
#include "geombridge/ObjectChecks.h"
#include "geombridge/ObjectServices.h"
#include "geombridge/OrphanVertexRepair.h"
#include "geombridge/PolyCurve.h"
#include "geombridge/SegmentCrossing.h"
#include "geombridge/ShapeClassification.h"
#include "geombridge/ShapeCompare.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/ShapeUtils.h"
#include "geombridge/SurfaceFitting.h"

namespace qvx {

inline constexpr auto& unwrapSingleChild = unwrapSingleSolidOrFace;
inline constexpr auto& copyShapeWithMesh = copyShapeWithTriangulation;
inline constexpr auto& edgeLength = getEdgeLength;
inline constexpr auto& getMinimumEdgeLength = shortestEdgeLength;
inline constexpr auto& isPlanar = isPlanarShape;
inline constexpr auto& findPlaneNormal = getPlaneNormal;
inline constexpr auto& curveTypeCode = toCurveTypeCode;
inline constexpr auto& lowestVertexPoint = getLowestVertexPoint;
inline constexpr auto& evaluateSurfaceNormal = getSurfaceFrameAt;
inline constexpr auto& getWireExplorerEdges = getWireEdgesInConnectionOrder;
inline constexpr auto& haveSameSurfaceGeometry = ShapeCompare::hasSameSurfaceDefinition;
inline constexpr auto& hasSameCurveDefinition = ShapeCompare::hasSameCurveDefinition_;
inline constexpr auto& createWPolyCurveFromContainer = createWPolyCurveFromCurves;
inline constexpr auto& getMiddleTriangleCentroid = getFaceInnerPoint;
inline constexpr auto& locatePointOnWire = findEdgeAtPoint;
inline constexpr auto& getShapeDistance = shapeSolutionDistance;
inline constexpr auto& maxShapeTolerance = getMaxTolerance;
inline constexpr auto& formatElapsedTime = formatElapsedSeconds;
inline constexpr auto& crossesSurface = segmentCrossesShape;
inline constexpr auto& probePointsOfFaces = facePoints;
inline constexpr auto& pointToShapeDistance = distanceToShapeFromPoint;
inline constexpr auto& findEdgeContact = lineEdgeNearest;
inline constexpr auto& findNearestOtherFeature = nearestElementToVertex;
inline constexpr auto& snapToNearestVertex = nearestVertex;
inline constexpr auto& snapToNearestEdge = nearestEdgePoint;
inline constexpr auto& snapToNearestFace = nearestFacePoint;
inline constexpr auto& snapToNearestEdgeWithoutVertex = nearestEdgePointAwayFromVertex;
inline constexpr auto& snapToNearestFaceWithoutVertex = nearestFacePointAwayFromVertex;
inline constexpr auto& allFacesTriangulated = isTriangulated;
inline constexpr auto& isFreeOfSelfIntersection = isSelfIntersectionFree;
inline constexpr auto& isEmptyObject = isMissingOrUndefined;
inline constexpr auto& createSweptObject = wrapSweptShape;
inline constexpr auto& wrapShapeAsObject = createObjectFromShape;
inline constexpr auto& makeLineBetweenPoints = createWLineFromPoints;
inline constexpr auto& buildFaceEdgeTable = buildFaceEdgeGraph;
inline constexpr auto& findLoftSections = sectionsFromFaces;
inline constexpr auto& isMeshSingleValuedOverXY = isHeightField;
inline constexpr auto& faceInteriorPoint = getFaceInnerPoint;
inline constexpr auto& makeSourcedObject = createSourcedObjectFromShape;
inline constexpr auto& embedFaceVertices = attachInternalVerticesToFaces;
inline constexpr auto& hasC0Faces = hasC0NonDiscreteFace;
inline constexpr auto& hasC0Surfaces = hasC0NonDiscreteFace;
inline constexpr auto& isSurfaceObjectValid = isShapeObjectValid;
using SnapResult = NearestPoint;
// The plan triangulation of height points; cellAverages of a PointGrid are the cell averages of
// binned points, and RouteFinder's route the chain order of points.
using TriangulatedPointFace = PointTriangulation;

}  // namespace qvx
