#pragma once

// WCombiner joins objects of one kind into as few objects as the geometry allows: curves that
// meet end to end become one wire (merged where they lie on one curve), surfaces that share
// boundaries are sewn into shells (a group that closes becomes a solid), and volumes that overlap or
// touch are fused into one solid. Every result is a SourcedObject listing the inputs it came from.
// The inputs may be intersected first, so that crossing inputs are split before they are joined.
//
// Ownership: inputs stay the caller's and must outlive the results (results point at their
// sources). Results belong to the caller as soon as a run has made them; neither a new run nor the
// destructor frees them. A combiner serves one thread at a time.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/ShapeUtilities.h"
#include "geombridge/WObjectContainer.h"

#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace qvx {

class SourcedObject;
class WFace;

// Outcome of the last run.
namespace combiner_status {
inline constexpr int Running = 0;
inline constexpr int Done = 1;
inline constexpr int NoInput = 2;
inline constexpr int SingleInputUnusable = 3;
inline constexpr int IntersectionFailed = 4;
inline constexpr int NotCombinable = 6;
inline constexpr int ResultNotMade = 7;
}  // namespace combiner_status

// One work item of a run: a shape with the inputs it came from (not owned).
struct GEOMBRIDGE_API CombineItem {
  TopoDS_Shape shape;
  // The WSpaceType the item was made with; items made by a join are Undefined.
  int kind = 0;
  WObjectContainer sources;

  static std::unique_ptr<CombineItem> fromShape(const TopoDS_Shape& shape);
  static std::unique_ptr<CombineItem> fromSourcedObject(const SourcedObject& object);
  // Adds the other item's sources that are not held yet.
  void addSourcesFrom(const CombineItem& other);
  // Adds every non-null source to the object's sources.
  void copySourcesTo(SourcedObject& object) const;
};

class GEOMBRIDGE_API WCombiner_Export {
public:
  virtual ~WCombiner_Export();
  // Replaces the inputs by the container's objects (duplicates dropped); false for a null
  // container or when no input results.
  virtual bool setObjects(WObjectContainer_Export* objects) = 0;
  virtual bool combine() = 0;
  // As combine, cutting the inputs against each other first.
  virtual bool intersectAndCombine() = 0;
  virtual int getStatus() const = 0;
  // Whether surface and volume results are simplified (on by default); applies to later runs.
  virtual void setSimplify(bool on) = 0;
  virtual std::size_t getResultCount() const = 0;
  // Null at or past the count.
  virtual SourcedObject* getResult(std::size_t index) const = 0;
};

class GEOMBRIDGE_API WCombiner : public WCombiner_Export {
public:
  WCombiner();
  WCombiner(const WCombiner&) = delete;
  WCombiner& operator=(const WCombiner&) = delete;
  ~WCombiner() override;

  bool setObjects(WObjectContainer_Export* objects) override;
  bool combine() override;
  bool intersectAndCombine() override;
  int getStatus() const override;
  void setSimplify(bool on) override;
  std::size_t getResultCount() const override;
  SourcedObject* getResult(std::size_t index) const override;

  // Joins curve items end to end where no third end meets; two wires whose ends coincide within
  // their vertex tolerances join into one wire with the first's edges, then the second's.
  static bool tryJoinWires(const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& joined,
                           const std::vector<std::unique_ptr<CombineItem>>& items);
  // More than two wire ends of the items coincide with the vertex.
  static bool isBranchVertex(const TopoDS_Vertex& vertex, const std::vector<std::unique_ptr<CombineItem>>& items);

private:
  bool run(bool intersect);
  bool combineSingleObject();
  void prepareDirect();
  bool prepareByIntersection();
  bool combineVolumes();
  void fuseVolumes();
  bool combineCurves();
  void joinWires();
  bool combineSurfaces();
  void sewPairs();
  // Joins two shapes into the third; false when they do not join.
  using PairJoin = std::function<bool(const TopoDS_Shape&, const TopoDS_Shape&, TopoDS_Shape&)>;
  // Tries the pairs of items in order; each join replaces its pair by the joined item, and the
  // pairs are tried again from the first, until no pair joins.
  void joinPairs(const PairJoin& join);
  // Replaces items i and j (j after i) by the item of the joined shape with j's, then i's sources.
  void replacePair(std::size_t i, std::size_t j, const TopoDS_Shape& joined);
  // Wraps the shape as a result with the item's sources; status 7 and false when it cannot be made.
  bool appendResult(const TopoDS_Shape& shape, const CombineItem* sourcesOf);
  void orderResults();

  WObjectContainer objects;
  std::vector<std::unique_ptr<CombineItem>> items;
  bool simplify = true;
  int status = combiner_status::Running;
  std::vector<SourcedObject*> results;
};

// For a shape of more than one shell, a solid of the shell with the largest bounding-box diagonal
// (the first of equal ones), or a null shape when no solid can be made; other shapes unchanged.
GEOMBRIDGE_API TopoDS_Shape keepLargestShell(const TopoDS_Shape& shape);

// Faces connected through shared edges.
struct GEOMBRIDGE_API FaceGroup {
  // A compound of the group's faces, in order.
  TopoDS_Shape shape;
  ShapeArray nonManifoldEdges;
  // The seed face first, then the faces in the order they were reached.
  ShapeArray faces;
};

struct GEOMBRIDGE_API FaceGrouping {
  TopoDS_Shape shape;
  // An edge of more than two faces borders the groups.
  bool stopAtNonManifoldEdges = false;
  std::vector<FaceGroup> groups;
};

GEOMBRIDGE_API void groupConnectedFaces(FaceGrouping& grouping);
// Sews the two shapes (tolerance 1e-6, non-manifold); true when the sewn faces form one group.
GEOMBRIDGE_API bool sewTwoShapes(const TopoDS_Shape& first, const TopoDS_Shape& second, TopoDS_Shape& sewn);
// The groups of faces (split at non-manifold edges): a group with a free edge stays a compound, a
// closed group becomes a healed solid, the rest shells. True when a solid was made.
GEOMBRIDGE_API bool splitIntoFragments(const TopoDS_Shape& shape, ShapeArray& fragments);
// An edge with a 3D curve bounds exactly one face of the shape.
GEOMBRIDGE_API bool hasFreeCurveEdge(const TopoDS_Shape& shape);
GEOMBRIDGE_API bool makeSolidFromFaces(const TopoDS_Shape& shape, TopoDS_Shape& solid);
GEOMBRIDGE_API TopoDS_Shape copyFacesAsShell(const TopoDS_Shape& shape);
// The first face of a surface or volume source on the same surface as the face; null when none.
GEOMBRIDGE_API WFace* findSourceFace(const SourcedObject& result, const WFace& face);
// The normals of the two faces agree within 1e-3 rad at the centre of the source surface's
// parameter box; true when either face is missing or a normal cannot be computed.
GEOMBRIDGE_API bool normalsAgreeAtCentre(const WFace* sourceFace, const WFace* face);

}  // namespace qvx

// A new combiner, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WCombiner_Export* CreateWCombiner();
