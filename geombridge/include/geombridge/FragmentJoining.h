#pragma once

// The general fuse splits curves and surfaces wherever anything touches them. These joiners glue
// fragments of one input back together: curve fragments with the same sources that meet at a vertex
// where nothing else happens become one wire, surface fragments with the same sources that meet
// along an edge of only their two faces become one shell. Each rewrites the result list it is given:
// the other results first, then the fragments left and the joined objects; it frees the fragments it
// joined.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/ShapeUtils.h"

#include <BOPTools_BoxTree.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {

class SourcedObject;

// A fragment under way: consumed once it was joined into another entry.
struct GEOMBRIDGE_API JoinEntry {
  SourcedObject* object = nullptr;
  std::int64_t index = 0;
  bool consumed = false;
};

class GEOMBRIDGE_API CurveJoiner {
public:
  CurveJoiner();
  ~CurveJoiner();
  // Joins curve results; with joinAtAnyVertex at any shared vertex, otherwise only where exactly two
  // curve edges meet and no other result has a vertex. False when a joined wire cannot be wrapped.
  bool joinEdges(std::vector<SourcedObject*>& results, bool joinAtAnyVertex);
  // One join; true when a pair was joined.
  bool joinPass();
  bool canJoin(const SourcedObject& a, const SourcedObject& b) const;
  // How many passes joined something in the last run.
  std::size_t getJoinCount() const { return joins; }

private:
  void setUp(const std::vector<SourcedObject*>& results);

  std::vector<JoinEntry> entries;
  std::vector<SourcedObject*> others;
  TopTools_IndexedDataMapOfShapeListOfShape vertexEdges;
  std::unique_ptr<VertexBoxSet> protectedVertices;
  bool joinAtAnyVertex = false;
  bool failed = false;
  bool changed = false;
  std::size_t joins = 0;
};

// The wire of the distinct edges of both shapes, chained.
GEOMBRIDGE_API TopoDS_Shape joinCurvesIntoWire(const TopoDS_Shape& first, const TopoDS_Shape& second);

class GEOMBRIDGE_API FaceJoinPass {
public:
  FaceJoinPass();
  ~FaceJoinPass();
  // Joins surface results along edges of exactly their two faces (edges of curve results are
  // protected when protectCurveEdges is set; edges shorter than 1e-3 never join). False when a
  // joined shell cannot be wrapped.
  bool joinSurfaces(std::vector<SourcedObject*>& results, bool protectCurveEdges);
  bool joinPass();
  bool canJoin(const SourcedObject& a, const SourcedObject& b) const;

private:
  void rebuildBoxes();
  void mapEdgeFaces(const std::vector<SourcedObject*>& results);
  std::vector<std::int64_t> findBoxCandidates(const JoinEntry& entry) const;

  opencascade::handle<BOPTools_BoxTree> boxes;
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
  TopTools_IndexedMapOfShape protectedEdges;
  bool failed = false;
  bool changed = false;
  bool protectCurveEdges = false;
  std::vector<SourcedObject*> others;
  std::vector<JoinEntry> entries;
};

// The shell of the distinct faces of both shapes.
GEOMBRIDGE_API TopoDS_Shape joinFacesIntoShell(const TopoDS_Shape& first, const TopoDS_Shape& second);

// The shape a result holds (null when its object holds none).
GEOMBRIDGE_API const TopoDS_Shape& resultShape(const SourcedObject& object);
// Adds every non-null source of one result to another.
GEOMBRIDGE_API void addSourcesOf(SourcedObject& to, const SourcedObject& from);

}  // namespace qvx
