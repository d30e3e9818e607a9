#pragma once

// The sweeper: sweeps points, curves and planar faces along one path poly-curve, optionally split
// at path points (distances along the path from its start). For every profile it returns the
// sections (the profile placed at the path start, at each path point inside the path and at the
// path end) and one swept object per path segment.

#include "geombridge/GeomBridgeExport.h"
#include "geombridge/PolyCurveQuery.h"
#include "geombridge/ShapeUtilities.h"

#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qvx {

class WGenericShape;
class WObject;
class WObject_Export;
class WPolyCurve;

// Status codes of the sweeper and of its builders (getStatus).
namespace sweeper_status {
inline constexpr int NotRun = 0;
inline constexpr int Running = 1;
inline constexpr int Succeeded = 2;
inline constexpr int NoPath = 3;
inline constexpr int NoProfile = 4;
inline constexpr int ProfileParallelToPath = 5;
inline constexpr int PlaneParallelToPath = 6;
inline constexpr int ProfileOnPathEdge = 7;
// Also reported when the pipe builder does not accept the profile.
inline constexpr int SectionMissesGuide = 8;
inline constexpr int ImpossibleContact = 9;
inline constexpr int PipeFailed = 10;
inline constexpr int NoShapeOrBuilder = 11;
inline constexpr int PathPointsTooClose = 13;
inline constexpr int SplitFailed = 14;
inline constexpr int PathNotTangentContinuous = 15;
inline constexpr int ResultsFailed = 17;
}  // namespace sweeper_status

// Distances along the path closer than this are the same place.
inline constexpr double SweepDistanceTolerance = 1e-9;

// The objects one profile's sweep made, owned by whoever holds the record.
struct GEOMBRIDGE_API SweepResult {
  std::vector<WObject*> sectionObjects;
  std::vector<WObject*> sweptObjects;
  // Frees every object of both lists and empties them.
  void freeObjects();
};

// The path of a sweep: a copy of the path poly-curve, the path points and the segments between
// them. Shared by the sweeper and every builder of a sweep.
class GEOMBRIDGE_API SweeperPath {
public:
  SweeperPath();
  virtual ~SweeperPath();

  // Takes a copy of the path (not null, holding a shape).
  void setPath(const WPolyCurve* newPath);
  // The wire of the copy; a null wire without a usable copy (none, empty or not built).
  TopoDS_Wire pathWire() const;
  // The summed length of the path's ordered edges.
  double pathLength();
  // Sorts the path points, drops those beyond the path end and ends the list at the path end.
  void normalisePathPoints();
  // Splits the path at the path points; false when a segment wire cannot be built.
  bool splitIntoSegments();
  // The part of ordered edge i from distance `from` to `to` along it; null for a missing or
  // vanishing edge.
  TopoDS_Edge trimPathEdge(std::size_t index, double from, double to);
  // The path between the distances from and to (from below to); a null wire when it cannot be built.
  TopoDS_Wire subPath(double from, double to);
  // Whether an edge of the shape coincides with an edge of the path.
  bool profileSharesEdgeWithPath(const TopoDS_Shape& profile);
  // The path tangent at section i (the start of segment i, the last section at the path end).
  bool tangentAtSection(std::size_t index, gp_Dir& direction);
  bool isTangentContinuous();

  std::vector<double> pathPoints;
  std::vector<TopoDS_Wire> segments;

private:
  const ShapeArray& orderedEdges();

  std::unique_ptr<WPolyCurve> path;
  WPolyCurveQuery query;
  ShapeArray edges;
  bool edgesValid = false;
};

using SweeperPathPtr = std::shared_ptr<SweeperPath>;

// What the pipe sweeps of one builder produce: the section wires and the faces of each swept part,
// turned into result objects at the end.
class GEOMBRIDGE_API SweeperIntermediateResults {
public:
  virtual ~SweeperIntermediateResults();
  void addSweptShape(const TopoDS_Shape& shape);
  void addSection(const TopoDS_Wire& wire);
  TopoDS_Wire section(std::size_t index) const;

  std::vector<TopoDS_Wire> sections;
  std::vector<std::vector<TopoDS_Face>> sweptParts;
};

// A point profile: the points where the point travels to and its trajectories.
class GEOMBRIDGE_API SweeperIntermediateResultsPoint : public SweeperIntermediateResults {
public:
  bool collectPointVertices(SweeperPath& path);
  bool collectTrajectories(SweeperPath& path);

  std::vector<TopoDS_Vertex> pointVertices;
  std::vector<TopoDS_Wire> trajectories;
};

// A curve profile: section poly-curves and swept surfaces.
class GEOMBRIDGE_API SweeperIntermediateResultsWire : public SweeperIntermediateResults {
public:
  virtual void addHoleResults(SweeperIntermediateResultsWire* results);
  virtual bool collectSectionObjects(SweeperPath& path, SweepResult& record);
  virtual bool collectSweptObjects(SweeperPath& path, SweepResult& record);
  std::unique_ptr<WGenericShape> makeSweptSurface(std::size_t index, const TopoDS_Wire& segment);
};

// A curve profile swept with an extra edge from the path start: drops what that edge made.
class GEOMBRIDGE_API SweeperIntermediateResultsWireDeleteExtra : public SweeperIntermediateResultsWire {
public:
  bool removeExtraSectionEdges(const SweeperIntermediateResults& extra);
  bool removeExtraFaces(const SweeperIntermediateResults& extra);
};

// A face profile: section faces (with holes) and closed solids.
class GEOMBRIDGE_API SweeperIntermediateResultsSolid : public SweeperIntermediateResultsWire {
public:
  void addHoleResults(SweeperIntermediateResultsWire* results) override;
  bool collectSectionObjects(SweeperPath& path, SweepResult& record) override;
  bool collectSweptObjects(SweeperPath& path, SweepResult& record) override;
  bool makeSectionFace(std::size_t index, TopoDS_Face& face) const;
  std::unique_ptr<WGenericShape> makeSolid(std::size_t index, const TopoDS_Wire& segment);

  // Not owned: each lives in its hole builder.
  std::vector<SweeperIntermediateResultsWire*> holeResults;
};

// The faces sewn for a swept surface or solid (tolerance 1e-6, working tolerance 1.2 times the
// largest tolerance of the faces, their edges and vertices).
GEOMBRIDGE_API TopoDS_Shape sewSweepFaces(const std::vector<TopoDS_Shape>& faces);

// The profile as placed on the built pipe at the distance along its spine: the first section at 0,
// the last at the spine length, between them the last section of a pipe with the same profile
// built on the spine cut at the distance. A null shape when that pipe cannot be built.
GEOMBRIDGE_API TopoDS_Shape pipeSectionAt(BRepOffsetAPI_MakePipeShell& pipe, SweeperPath& path,
                                          const TopoDS_Shape& profile, double distance);

// Sweeps one profile along the path of a sweep; driven by validate, build, prepare and
// collectResults in this order. The status tells why a step failed.
class GEOMBRIDGE_API SweeperBuilder {
public:
  SweeperBuilder(SweeperPathPtr sweepPath, const TopoDS_Shape& profileShape);
  virtual ~SweeperBuilder();
  SweeperBuilder(const SweeperBuilder&) = delete;
  SweeperBuilder& operator=(const SweeperBuilder&) = delete;

  virtual bool validate();
  virtual bool isParallelToPath();
  virtual bool isPlaneParallelToPath();
  virtual bool prepare();
  virtual bool collectResults(SweepResult& record);
  virtual void addSweptShape(const TopoDS_Shape& shape) = 0;
  virtual void addSection(const TopoDS_Wire& wire) = 0;
  virtual TopoDS_Wire section(std::size_t index) = 0;
  virtual bool build();

  bool sweepAlongPath(const TopoDS_Wire& spine, const TopoDS_Shape& sweptProfile, bool withSections,
                      TopoDS_Shape& result);
  bool sweepSegments();
  int getStatus() const { return status; }

protected:
  void collectSections(BRepOffsetAPI_MakePipeShell& pipe, const TopoDS_Shape& sweptProfile);
  // The plane test shared by the wire and face builders.
  bool profilePlaneParallelToPath();

  int status = 0;
  SweeperPathPtr path;
  TopoDS_Shape profile;
};

// A builder whose sweeps go into a results object of type R.
template <class R>
class GEOMBRIDGE_API SweeperBuilderWithResults : public SweeperBuilder {
public:
  using SweeperBuilder::SweeperBuilder;
  void addSweptShape(const TopoDS_Shape& shape) override { results.addSweptShape(shape); }
  void addSection(const TopoDS_Wire& wire) override { results.addSection(wire); }
  TopoDS_Wire section(std::size_t index) override { return results.section(index); }
  R& getResults() { return results; }

protected:
  R results;
};

class GEOMBRIDGE_API SweeperBuilderPoint : public SweeperBuilderWithResults<SweeperIntermediateResultsPoint> {
public:
  using SweeperBuilderWithResults::SweeperBuilderWithResults;
  bool collectResults(SweepResult& record) override;
};

// The point lies at the path start: it travels along the path itself, nothing is swept.
class GEOMBRIDGE_API SweeperBuilderPathPoint : public SweeperBuilder {
public:
  explicit SweeperBuilderPathPoint(SweeperPathPtr sweepPath);
  bool collectResults(SweepResult& record) override;
  void addSweptShape(const TopoDS_Shape&) override {}
  void addSection(const TopoDS_Wire&) override {}
  TopoDS_Wire section(std::size_t) override { return TopoDS_Wire(); }
  bool build() override { return true; }
};

class GEOMBRIDGE_API SweeperBuilderWire : public SweeperBuilderWithResults<SweeperIntermediateResultsWire> {
public:
  using SweeperBuilderWithResults::SweeperBuilderWithResults;
  bool isParallelToPath() override;
  bool isPlaneParallelToPath() override;
  bool collectResults(SweepResult& record) override;
};

// Sweeps a wire whose results another builder reads (a hole, an extra edge).
class GEOMBRIDGE_API SweeperBuilderWireNoResults : public SweeperBuilderWithResults<SweeperIntermediateResultsWire> {
public:
  using SweeperBuilderWithResults::SweeperBuilderWithResults;
};

class GEOMBRIDGE_API SweeperBuilderWireExtraEdge
    : public SweeperBuilderWithResults<SweeperIntermediateResultsWireDeleteExtra> {
public:
  SweeperBuilderWireExtraEdge(SweeperPathPtr sweepPath, const TopoDS_Shape& profileShape, const TopoDS_Wire& extra);
  bool prepare() override;
  bool collectResults(SweepResult& record) override;

private:
  TopoDS_Wire extraWire;
};

class GEOMBRIDGE_API SweeperBuilderFace : public SweeperBuilderWithResults<SweeperIntermediateResultsSolid> {
public:
  using SweeperBuilderWithResults::SweeperBuilderWithResults;
  bool isPlaneParallelToPath() override;
  bool collectResults(SweepResult& record) override;
};

class GEOMBRIDGE_API SweeperBuilderFaceWithHoles : public SweeperBuilderFace {
public:
  using SweeperBuilderFace::SweeperBuilderFace;
  bool prepare() override;

  std::vector<std::unique_ptr<SweeperBuilderWireNoResults>> holeBuilders;
};

// What the sweeper sweeps: a point, a curve, or a planar face with or without holes.
class GEOMBRIDGE_API SweeperProfile {
public:
  explicit SweeperProfile(const TopoDS_Shape& profileShape);
  virtual ~SweeperProfile();
  virtual std::unique_ptr<SweeperBuilder> createBuilder(const SweeperPathPtr& path) = 0;

  TopoDS_Shape shape;
};

class GEOMBRIDGE_API SweeperProfilePoint : public SweeperProfile {
public:
  explicit SweeperProfilePoint(const TopoDS_Vertex& point);
  std::unique_ptr<SweeperBuilder> createBuilder(const SweeperPathPtr& path) override;

  TopoDS_Vertex vertex;
};

class GEOMBRIDGE_API SweeperProfileWire : public SweeperProfile {
public:
  using SweeperProfile::SweeperProfile;
  std::unique_ptr<SweeperBuilder> createBuilder(const SweeperPathPtr& path) override;
};

class GEOMBRIDGE_API SweeperProfileFace : public SweeperProfile {
public:
  using SweeperProfile::SweeperProfile;
  std::unique_ptr<SweeperBuilder> createBuilder(const SweeperPathPtr& path) override;
};

class GEOMBRIDGE_API SweeperProfileFaceWithHoles : public SweeperProfile {
public:
  using SweeperProfile::SweeperProfile;
  std::unique_ptr<SweeperBuilder> createBuilder(const SweeperPathPtr& path) override;

  std::vector<std::unique_ptr<SweeperProfileWire>> holes;
};

// The profile for an object: a point; a line, circle, generic curve or poly-curve whose edges are
// all longer than 1e-5; a polygon, poly-curve surface or open generic shape of one planar face
// whose boundary and hole edges are all longer than 1e-5. Null for anything else.
GEOMBRIDGE_API std::unique_ptr<SweeperProfile> makeProfile(const WObject_Export* object);
// Whether every edge of the shape is a line along the first edge's line (either sense).
GEOMBRIDGE_API bool isStraightWire(const TopoDS_Shape& shape);

class GEOMBRIDGE_API WSweeper_Export {
public:
  virtual ~WSweeper_Export();
  virtual bool addProfile(WObject_Export* profile) = 0;
  virtual void setPath(WPolyCurve* path) = 0;
  virtual std::size_t addPathPoint(double distance) = 0;
  virtual bool sweep() = 0;
  virtual int getStatus() = 0;
  virtual bool isSuccessful() = 0;
  virtual bool reverseResultSurfaces() = 0;
  virtual WObject_Export* getSweptObject(std::size_t profile, std::size_t index) = 0;
  virtual WObject_Export* getSectionObject(std::size_t profile, std::size_t index) = 0;
  virtual std::size_t getPathPointCount() = 0;
  virtual std::size_t getProfileCount() = 0;
};

class GEOMBRIDGE_API WSweeper : public WSweeper_Export {
public:
  WSweeper();
  ~WSweeper() override;
  bool addProfile(WObject_Export* profile) override;
  void setPath(WPolyCurve* path) override;
  std::size_t addPathPoint(double distance) override;
  bool sweep() override;
  int getStatus() override;
  bool isSuccessful() override;
  bool reverseResultSurfaces() override;
  WObject_Export* getSweptObject(std::size_t profile, std::size_t index) override;
  WObject_Export* getSectionObject(std::size_t profile, std::size_t index) override;
  std::size_t getPathPointCount() override;
  std::size_t getProfileCount() override;

private:
  bool fail(int code);

  SweeperPathPtr path;
  std::vector<std::unique_ptr<SweeperProfile>> profiles;
  std::vector<SweepResult> results;
  int status = sweeper_status::NotRun;
};

}  // namespace qvx

// A new sweeper, owned by the caller (freed through its virtual destructor).
GEOMBRIDGE_C qvx::WSweeper_Export* CreateWSweeper();
