#pragma once

// WIntersector cuts a set of named input objects into pieces that do not overlap and tells, for
// every piece, which inputs it came from. A run puts tolerance-raised copies of all inputs into
// one general fuse (trying three tolerances), validates and if need be repairs the fused result,
// turns each piece into a SourcedObject that lists its sources, checks sources and bounding boxes
// and returns the results in the canonical spatial order. A run that fails with LostParent,
// UnExpectedSpaceType or BoundingBoxesDoNotMatch is repeated once without the bounding-box check.
//
// Texts: status and error texts are wide (wchar_t, that is UTF-32 on Linux) and are handed over
// in two steps: ask for the length, then copy into a buffer of at least that many characters (no
// terminating zero is written). Input names are wide as well.
//
// Ownership: inputs stay the caller's and must outlive the intersector and its results (results
// point at their sources). Result objects belong to the caller once a run has made them; the
// intersector never frees them, not even in its destructor. An intersector serves one thread.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/TextKeys.h"
#include "geombridge/WObjectContainer.h"

#include <NCollection_DataMap.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopTools_DataMapOfShapeListOfShape.hxx>
#include <TopTools_DataMapOfShapeShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

class BOPAlgo_Builder;

namespace qvx {

class DebugToggles;
class DiscreteFuseAdapter;
class SourcedObject;
class SourcedObject_Export;
class WObject_Export;

namespace logging {
class IntersectionLogger;
}

// The names of input objects, ordered.
using SourceNameSet = std::set<std::wstring>;
// The name given to each input object.
using InputNameMap = std::map<const WObject_Export*, std::wstring>;
// Each piece (compared as IsSame does) with the input objects it came from.
using PieceSourceMap = NCollection_DataMap<TopoDS_Shape, std::vector<const WObject_Export*>, TopTools_ShapeMapHasher>;

// Shapes held once per underlying TShape (location and orientation do not count), in the order
// they were first inserted.
class GEOMBRIDGE_API ShapeSetByTShape {
public:
  // False when a shape with the same TShape is held already.
  bool insert(const TopoDS_Shape& shape);
  bool contains(const TopoDS_Shape& shape) const;
  void clear();
  std::size_t size() const { return shapes.size(); }
  bool empty() const { return shapes.empty(); }
  std::vector<TopoDS_Shape>::const_iterator begin() const { return shapes.begin(); }
  std::vector<TopoDS_Shape>::const_iterator end() const { return shapes.end(); }

private:
  std::vector<TopoDS_Shape> shapes;
  std::unordered_set<const void*> identities;
};

// What the fuse of a successful attempt knew, kept to trace pieces back to their inputs later.
struct GEOMBRIDGE_API ResultContext {
  TopTools_DataMapOfShapeListOfShape images;
  TopTools_DataMapOfShapeShape inputCopies;
  WObjectContainer inputs;
  InputNameMap inputNames;
};

// A fuse result that failed its validation.
struct GEOMBRIDGE_API ValidationRecord {
  TopoDS_Shape shape;
  // TriangulationFail or InvalidIntersectionResults.
  int code = 0;
  // True for a good piece.
  std::function<bool(const TopoDS_Shape&)> validityTest;
  TopTools_DataMapOfShapeShape fusedToFixed;
};

struct GEOMBRIDGE_API ValidationRecordHolder {
  std::optional<ValidationRecord> record;
  ResultContext context;
};

// What the post-processing of the results recorded when it failed.
struct GEOMBRIDGE_API PostProcessFailure {
  struct Recorded {
    int code = 0;
    SourceNameSet names;
  };
  std::optional<Recorded> recorded;
};

// The pieces of the shape after the fuse: its list in the images (found as IsSame finds it), or
// the shape itself when the fuse did not split it.
GEOMBRIDGE_API std::vector<TopoDS_Shape> imagesOf(const TopoDS_Shape& shape,
                                                  const TopTools_DataMapOfShapeListOfShape& images);
// Every name of the set in order, each followed by one blank; "(Error) Parents are not found"
// for an empty set.
GEOMBRIDGE_API std::wstring joinParentNames(const SourceNameSet& names);
// "Intersection failed with this error: " + the status text + a line feed + "The following
// objects are producing non valid shapes: " + joinParentNames. A code without a status text raises
// std::out_of_range "invalid map<K, T> key".
GEOMBRIDGE_API std::wstring intersectionErrorText(int code, const SourceNameSet& names);
// Each piece of the context's fuse (repaired pieces in place of the fused ones) with the inputs
// it came from, in input order.
GEOMBRIDGE_API PieceSourceMap mapPiecesToSources(const ResultContext& context,
                                                 const TopTools_DataMapOfShapeShape& fusedToFixed);

class GEOMBRIDGE_API WIntersector_Export {
public:
  virtual ~WIntersector_Export();
  // Adds an input under a name (null: the empty name). False for a null object and for one added
  // already (its first name stays).
  virtual bool addShape(WObject_Export* object, const wchar_t* name) = 0;
  // Starts a log below the folder (UTF-8 path) when LOG_INTERSECTION_DETAILS is on; the previous
  // log is closed.
  virtual void setLogFolder(const char* folder) = 0;
  virtual bool intersect() = 0;
  // As intersect, keeping the holes of volumes and joining curves at any vertex.
  virtual bool intersectForCombination() = 0;
  virtual void getStatusText(wchar_t* buffer) const = 0;
  virtual std::size_t getStatusTextLength() const = 0;
  // The length of the error details; false when there are none.
  virtual bool getErrorDetailsLength(std::size_t& length) const = 0;
  virtual void getErrorDetails(wchar_t* buffer) const = 0;
  virtual std::size_t getResultCount() const = 0;
  // The result at the index; an index at or past getResultCount raises std::out_of_range.
  virtual SourcedObject_Export* getResult(std::size_t index) const = 0;
  // From now on result solids keep their open shells.
  virtual void keepOpenShells() = 0;
};

class GEOMBRIDGE_API WIntersector : public WIntersector_Export {
public:
  WIntersector();
  WIntersector(const WIntersector&) = delete;
  WIntersector& operator=(const WIntersector&) = delete;
  ~WIntersector() override;

  bool addShape(WObject_Export* object, const wchar_t* name) override;
  void setLogFolder(const char* folder) override;
  bool intersect() override;
  bool intersectForCombination() override;
  void getStatusText(wchar_t* buffer) const override;
  std::size_t getStatusTextLength() const override;
  bool getErrorDetailsLength(std::size_t& length) const override;
  void getErrorDetails(wchar_t* buffer) const override;
  std::size_t getResultCount() const override;
  SourcedObject_Export* getResult(std::size_t index) const override;
  void keepOpenShells() override;

  // Runs once and, after a failure with a retry status, once more without the bounding-box check.
  bool runWithRetry(bool forCombination);
  IntersectionStatus getStatus() const { return status; }
  // Sets the status and logs "Status set: " + its text; a status without a text raises
  // std::logic_error "Missing status string" (the status is set already).
  void setStatus(IntersectionStatus code);
  // The error details: the recorded post-processing failure, else the failing pieces of a failed
  // validation, else the empty text.
  std::wstring buildErrorDetails() const;
  // The debug toggles this intersector follows (by default those of the process); they must
  // outlive it. A log folder set afterwards follows them as well.
  void setDebugToggles(const DebugToggles& newToggles);

protected:
  // The steps of a run; the protected ones may be overridden by the operations built on this one.
  bool runOnce(bool forCombination, bool checkBoundingBoxes);
  // The post-processing of the results (holes, wire and shell splits, joins of fragments); true
  // when it succeeded.
  virtual bool postProcessResults(bool forCombination);
  // Turns results to face and run as their sources do.
  virtual void orientResults();
  // Volumes keep only their largest shell.
  bool removeVolumeHoles();
  // Wires of several edges become one result per edge, shells of several faces one per face; a
  // part shared by several results becomes one result with all their sources.
  bool splitWires();
  bool splitShells();
  bool splitResults(TopAbs_ShapeEnum wholeType, TopAbs_ShapeEnum partType, IntersectionStatus failure, int code);
  // Records the code with the names of the object's sources (a source without a name raises
  // std::out_of_range "invalid map<K, T> key").
  void recordFailure(const SourcedObject& object, int code);

  // Fuse preparation, fuse, validation and repair.
  void addOverlapDummies();
  bool tolerantIntersection();
  bool intersectWithTolerance(double tolerance);
  // The general fuse of the arguments through the discrete fuse adapter: the fused shape with the
  // faces on discrete surfaces rebuilt and the images of the arguments in it. False when the fuse
  // fails or the adapter cannot take or rebuild a face.
  bool fuseThroughAdapter(const std::vector<TopoDS_Shape>& arguments, BOPAlgo_Builder& builder,
                          DiscreteFuseAdapter& adapter, TopoDS_Shape& shape,
                          TopTools_DataMapOfShapeListOfShape& fusedImages);
  bool validateResult(const TopoDS_Shape& shape, bool isRetry);
  bool recordFixedPieces(const TopoDS_Shape& fused, const TopoDS_Shape& fixed);
  void diagnoseInputs();

  // Result pieces and their sources.
  void collectDummyImages();
  bool extractResults();
  bool saveSingleResult(const TopoDS_Shape& piece);
  bool updateParents();
  void removeDummyResults();
  bool checkBoundingBoxes(bool optimal);
  // Deletes every result object and empties the list.
  void destroyResults();

  void log(const std::wstring& message);

  WObjectContainer inputs;
  InputNameMap inputNames;
  // Not owned: the results are the caller's once made (a repeated run frees those of the failed
  // attempt itself).
  std::vector<SourcedObject*> results;
  NCollection_DataMap<TopoDS_Shape, SourcedObject*, TopTools_ShapeMapHasher> pieceResults;
  TopTools_DataMapOfShapeShape fixedToFused;
  TopTools_DataMapOfShapeShape fusedToFixed;
  TopTools_DataMapOfShapeShape inputCopies;
  IntersectionStatus status = IntersectionStatus::Init;
  TopoDS_Shape result;
  TopTools_DataMapOfShapeListOfShape images;
  bool keepOpenShellsFlag = false;
  std::unique_ptr<logging::IntersectionLogger> logger;
  std::unique_ptr<ValidationRecordHolder> validationHolder;
  std::unique_ptr<PostProcessFailure> postProcessFailure;
  ShapeSetByTShape dummies;
  ShapeSetByTShape dummyImages;
  const DebugToggles* toggles = nullptr;
};

}  // namespace qvx

// A new intersector, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WIntersector_Export* CreateWIntersector();
