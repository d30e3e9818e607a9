#pragma once

// Edges drawn or imported apart that belong to one line but do not touch: their end points lie a
// small gap apart. The selector tool finds the chain reached from a start edge by hopping from each
// free end point to the nearest free end point of another edge within a gap tolerance, the chain
// of largest extent and the edge at which to start it; the combiner tool walks such a chain in one
// direction and joins its edges into one wire, moving each following edge so that it begins where
// the previous one ends.
//
// The tools reference the objects added to them (each should hold a single edge); every index
// they report is an object's position in the order of adding, from 0.

#include "geombridge/GeomBridgeExport.h"

#include <Bnd_Box.hxx>
#include <NCollection_DataMap.hxx>
#include <NCollection_UBTree.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <cstddef>
#include <memory>
#include <vector>

namespace qvx {

class WObject;
class WPolyCurve;

// The walking machinery shared by the two tools. Vertices and edges are compared as shapes
// (same underlying shape and location, orientation ignored).
class GEOMBRIDGE_API DistantEdgesManipulator {
public:
  using VertexEdgeMap = NCollection_DataMap<TopoDS_Shape, TopoDS_Edge, TopTools_ShapeMapHasher>;

  // Takes the objects' shapes and puts both end vertices of every edge into the vertex tree.
  // Objects without an edge keep their index but offer no vertex.
  explicit DistantEdgesManipulator(const std::vector<WObject*>& objects);
  DistantEdgesManipulator(const DistantEdgesManipulator&) = delete;
  DistantEdgesManipulator& operator=(const DistantEdgesManipulator&) = delete;

  // The point from which a walk continues after passing the edge it entered at the vertex.
  virtual gp_Pnt stepAlongEdge(const TopoDS_Vertex& entry, const TopoDS_Edge& edge) = 0;
  // Forgets the last walk.
  virtual void reset();
  virtual ~DistantEdgesManipulator();

  // The indices of the edges reached by the last walk, in the order reached.
  const std::vector<std::size_t>& getVisited() const { return visited; }
  std::size_t getEdgeCount() const { return edges.size(); }

protected:
  // The candidate vertex nearest to the point, when its distance is at most the tolerance (a
  // negative tolerance finds nothing, 0 only coincident points).
  bool findNearestFreeVertex(const gp_Pnt& point, const VertexEdgeMap& candidates, double tolerance,
                             TopoDS_Vertex& vertex, TopoDS_Edge& edge) const;
  // Both end vertices of every listed edge other than the start edge become free.
  void collectFreeVertices(const TopoDS_Shape& start);
  // Hops from the point to the nearest free vertex, passes its edge and goes on while one is found.
  void walk(gp_Pnt point, double tolerance);
  // The listed edge at an index; raises Standard_TypeMismatch "TopoDS::Edge" for an object without
  // an edge with two vertices, std::out_of_range past the end.
  TopoDS_Edge edgeAt(std::size_t index) const;

  std::vector<std::size_t> visited;
  NCollection_DataMap<TopoDS_Shape, std::size_t, TopTools_ShapeMapHasher> edgeIndex;
  std::vector<TopoDS_Shape> edges;
  NCollection_UBTree<TopoDS_Vertex, Bnd_Box> vertexTree;
  VertexEdgeMap freeVertices;
};

class GEOMBRIDGE_API DistantEdgesSelector : public DistantEdgesManipulator {
public:
  using DistantEdgesManipulator::DistantEdgesManipulator;
  ~DistantEdgesSelector() override;

  // The point of the edge's other end vertex.
  gp_Pnt stepAlongEdge(const TopoDS_Vertex& entry, const TopoDS_Edge& edge) override;

  // The chain reached from both ends of the start edge (listed first when it is one of the edges);
  // the result is getVisited().
  void selectFrom(const TopoDS_Shape& start, double tolerance);
  // The chain of largest extent (its bounding-box diagonal), ascending; the earlier of equals.
  std::vector<std::size_t> selectLargest(double tolerance);
  // Where to start the largest chain: for a closed chain the edge with the vertex nearest to the
  // origin, for an open one the end nearer to the origin. atFirstVertex tells whether the chosen
  // end is that edge's first vertex. Raises std::out_of_range without edges.
  void findStart(double tolerance, std::size_t& index, bool& atFirstVertex);

private:
  // Walks from the vertex through the map's vertices to the chain's end; the end vertex and the
  // index of its edge (0 when no step was made).
  void walkToChainEnd(TopoDS_Vertex& vertex, VertexEdgeMap& candidates, double tolerance, std::size_t& index) const;
};

class GEOMBRIDGE_API DistantEdgesCombiner : public DistantEdgesManipulator {
public:
  using DistantEdgesManipulator::DistantEdgesManipulator;
  ~DistantEdgesCombiner() override;

  // Copies the edge, oriented so that it starts at the entry vertex, appends it to the chain and
  // returns its end point.
  gp_Pnt stepAlongEdge(const TopoDS_Vertex& entry, const TopoDS_Edge& edge) override;
  void reset() override;

  // Walks from the end of the (possibly reversed) start edge and joins the chain into one wire
  // with every gap closed by moving the edges behind it.
  TopoDS_Wire combine(const TopoDS_Shape& start, bool reverseStart, double tolerance);

  // The listed edges the last chain does not hold, ascending.
  const std::vector<std::size_t>& getRemainingIndices() const { return remainingIndices; }
  const std::vector<TopoDS_Edge>& getChain() const { return chain; }

  // The edges placed end to start: each following edge translated so that it begins where the
  // previous one ends; a null wire for no edges. BRepLib_MakeWire's failure propagates.
  static TopoDS_Wire joinWithClosedGaps(const std::vector<TopoDS_Edge>& edges);

private:
  std::vector<std::size_t> remainingIndices;
  std::vector<TopoDS_Edge> chain;
};

class GEOMBRIDGE_API WDistantEdgesSelectorUtil_Export {
public:
  virtual ~WDistantEdgesSelectorUtil_Export();
  // The object stays the caller's; the selector is rebuilt with all objects at the next query.
  virtual void addObject(WObject* object) = 0;
  // The chain reached from the start object, ascending indices. The start object need not be added.
  virtual void selectChain(const WObject* startEdge, double tolerance) = 0;
  virtual std::size_t getChainSize() const = 0;
  // Raises std::runtime_error "Edges selector is not constructed yet" before a query,
  // std::out_of_range past the end.
  virtual std::size_t getChainIndex(std::size_t i) const = 0;
  virtual void selectLargestChain(double tolerance) = 0;
  virtual std::size_t getLargestChainSize() const = 0;
  virtual std::size_t getLargestChainIndex(std::size_t i) const = 0;
  // The edge at which the largest chain is to be started and whether the start lies at its first
  // vertex; combine from it with reverseStart = !atFirstVertex to cover the chain in one pass.
  virtual void findChainStart(double tolerance, std::size_t* index, bool* atFirstVertex) = 0;
};

class GEOMBRIDGE_API WDistantEdgesSelectorUtil : public WDistantEdgesSelectorUtil_Export {
public:
  WDistantEdgesSelectorUtil();
  WDistantEdgesSelectorUtil(const WDistantEdgesSelectorUtil&) = delete;
  WDistantEdgesSelectorUtil& operator=(const WDistantEdgesSelectorUtil&) = delete;
  ~WDistantEdgesSelectorUtil() override;

  void addObject(WObject* object) override;
  void selectChain(const WObject* startEdge, double tolerance) override;
  std::size_t getChainSize() const override;
  std::size_t getChainIndex(std::size_t i) const override;
  void selectLargestChain(double tolerance) override;
  std::size_t getLargestChainSize() const override;
  std::size_t getLargestChainIndex(std::size_t i) const override;
  void findChainStart(double tolerance, std::size_t* index, bool* atFirstVertex) override;

private:
  DistantEdgesSelector& ensureSelector();

  std::unique_ptr<DistantEdgesSelector> selector;
  std::vector<WObject*> objects;
  std::vector<std::size_t> chainIndices;
  std::vector<std::size_t> largestIndices;
};

class GEOMBRIDGE_API WDistantEdgesCombiner_Export {
public:
  virtual ~WDistantEdgesCombiner_Export();
  virtual void addObject(WObject* object) = 0;
  // A new poly-curve owned by the caller (null when none can be made of the wire). Raises
  // "TopoDS::Edge" when the start object or a reached object holds no edge.
  virtual WPolyCurve* combine(const WObject* startEdge, bool reverseStart, double tolerance) = 0;
  virtual std::size_t getRemainingCount() const = 0;
  // Raises std::runtime_error "Edges combiner is not constructed yet" before a combination,
  // std::out_of_range past the end.
  virtual std::size_t getRemainingIndex(std::size_t i) const = 0;
};

class GEOMBRIDGE_API WDistantEdgesCombiner : public WDistantEdgesCombiner_Export {
public:
  WDistantEdgesCombiner();
  WDistantEdgesCombiner(const WDistantEdgesCombiner&) = delete;
  WDistantEdgesCombiner& operator=(const WDistantEdgesCombiner&) = delete;
  ~WDistantEdgesCombiner() override;

  void addObject(WObject* object) override;
  WPolyCurve* combine(const WObject* startEdge, bool reverseStart, double tolerance) override;
  std::size_t getRemainingCount() const override;
  std::size_t getRemainingIndex(std::size_t i) const override;

private:
  std::unique_ptr<DistantEdgesCombiner> combiner;
  std::vector<WObject*> objects;
};

}  // namespace qvx

GEOMBRIDGE_C qvx::WDistantEdgesSelectorUtil_Export* CreateWDistantEdgesSelector();
GEOMBRIDGE_C qvx::WDistantEdgesCombiner_Export* CreateWDistantEdgesCombiner();
