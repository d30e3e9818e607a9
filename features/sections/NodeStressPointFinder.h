// The search for result locations of a loaded model: soil nodes, soil stress
// points, material points and structure nodes that satisfy a criterion, into a
// new node/stress-point list. Two criteria exist: the points closest to a
// location (picking a point in a view or for a curve) and the points with a
// given number (the search by number of the curve-point selection).
//
// Filter kinds and the point sets they search:
//   0: soil nodes, structure nodes, soil stress points, material points
//   1: soil nodes, soil stress points, material points
//   2: soil nodes only
// Material points are searched only in material-point models. Soil nodes are
// the nodes of active, unfiltered soil elements; soil stress points those of
// the same elements; structure nodes those of enabled structures that are no
// node fixity.
//
// The closest-point criterion searches within a radius: the size of the soil
// element that holds the location (else of the element whose centre is
// nearest) times the square root of 3, and sorts what it finds by distance
// (rigid-body points first). A model without soil elements answers an empty
// list.
//
// TNodeStressPointFinder is the search the views and curves reach through
// GetNodeAndStressPointSearch (initializeSections installs it). It keeps, per
// data model, a grid of the soil elements by their boxes, so that a pick asks
// only the elements near it; the grid is made on the first pick and made anew
// when the model's elements change.
//
//   auto list = TNodeStressPointFinder().FindNodesAndStressPoints(model, TClosestPointSearchCriteria(p), 0);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/QvxPoint.h"
#include "model/Nodes.h"
#include "model/MaterialPoints.h"
#include "visualization/scene/SceneServices.h"

namespace qvx {

class TDataModel;
class TNode;
class TNodeStressPointList;
class TStressPoint;

// The points whose number is AId (a node's number or a stress point's).
class TEqualIdSearchCriteria : public TSearchCriteria {
public:
  explicit TEqualIdSearchCriteria(std::int32_t AId) : FId(AId) {}
  std::string ClassName() const override { return "TEqualIdSearchCriteria"; }
  std::int32_t Id() const { return FId; }

private:
  std::int32_t FId;
};

// What the finder asks of a criterion, in this order: Initialize once, the
// tests per point, the material points, Finalize with the filled list.
class IPointSearchCriteria {
public:
  virtual ~IPointSearchCriteria() = default;
  virtual void Initialize(TDataModel& ADataModel, TNodeStressPointList& AList) = 0;
  virtual void Finalize(TNodeStressPointList& AList) = 0;
  virtual bool DoesItPass(const TNode& ANode) = 0;
  virtual bool DoesItPass(const TStressPoint& AStressPoint) = 0;
  virtual std::vector<TMaterialPointWithCoordinateRec> CreatePassingMaterialPointList(TDataModel& ADataModel) = 0;
  // The sphere outside which no point passes (known after Initialize); none
  // when points anywhere may pass. A radius below 0 means none passes.
  struct TSphere {
    TQvxPointRec Centre;
    double Radius = 0;
  };
  virtual std::optional<TSphere> Bounds() const { return std::nullopt; }
};

// The points within the search radius of a location, nearest first.
class TClosestPointCriteria : public IPointSearchCriteria {
public:
  explicit TClosestPointCriteria(const TQvxPointRec& APoint) : FPoint(APoint) {}
  void Initialize(TDataModel& ADataModel, TNodeStressPointList& AList) override;
  void Finalize(TNodeStressPointList& AList) override;
  bool DoesItPass(const TNode& ANode) override;
  bool DoesItPass(const TStressPoint& AStressPoint) override;
  std::vector<TMaterialPointWithCoordinateRec> CreatePassingMaterialPointList(TDataModel& ADataModel) override;
  std::optional<TSphere> Bounds() const override { return TSphere{FPoint, FMaxDistance}; }

  // The radius set by Initialize: the size of the element at the point (else
  // of the element with the nearest centre) times the square root of 3; -1
  // when the model has no soil elements.
  double MaxDistance() const { return FMaxDistance; }
  static double GetClosestPointSearchRadius(TDataModel& ADataModel, const TQvxPointRec& APoint);

private:
  // A point that passed and its distance, kept for the sort.
  struct TPassed {
    TNode Node;
    const TStressPoint* StressPoint = nullptr;
    double Distance = 0;
  };
  // The point is certainly farther than the radius, told by its squared
  // distance alone (the root, asked otherwise, decides as it always did).
  bool FarBeyond(const TQvxPointRec& AAt) const {
    const double dx = FPoint.X - AAt.X, dy = FPoint.Y - AAt.Y, dz = FPoint.Z - AAt.Z;
    return dx * dx + dy * dy + dz * dz > FFarSquared;
  }
  TQvxPointRec FPoint;
  double FMaxDistance = -1;
  double FFarSquared = -1;
  std::vector<TPassed> FPassed;
};

// The points with a number; the list keeps the order they were found in.
class TEqualIdCriteria : public IPointSearchCriteria {
public:
  explicit TEqualIdCriteria(std::int32_t AId) : FId(AId) {}
  void Initialize(TDataModel&, TNodeStressPointList&) override {}
  void Finalize(TNodeStressPointList&) override {}
  bool DoesItPass(const TNode& ANode) override;
  bool DoesItPass(const TStressPoint& AStressPoint) override;
  std::vector<TMaterialPointWithCoordinateRec> CreatePassingMaterialPointList(TDataModel&) override { return {}; }

private:
  std::int32_t FId;
};

class TNodeStressPointFinder : public TNodeAndStressPointSearch_Abstract {
public:
  TNodeStressPointFinder();
  ~TNodeStressPointFinder() override;

  // The criterion made from the seam's: a closest-point or an equal-number
  // search (Exception for another kind of criteria).
  std::unique_ptr<TNodeStressPointList> FindNodesAndStressPoints(TDataModel& ADataModel,
                                                                 const TSearchCriteria& ACriteria,
                                                                 std::int32_t AFilterKind) override;
  // A new list (the caller's). Exception "Fatal error: unexpected node stress
  // point filter type: %d" for a kind other than 0, 1 or 2, before anything is
  // made; an exception of the criterion or the list frees the list and passes on.
  std::unique_ptr<TNodeStressPointList> FindNodesAndStressPoints(TDataModel& ADataModel,
                                                                 IPointSearchCriteria& ACriteria,
                                                                 std::int32_t AFilterKind);

private:
  class TElementGrid;
  // The grid of the model's elements, made anew when they changed.
  const TElementGrid& GridOf(TDataModel& ADataModel);

  std::mutex FLock;
  std::unique_ptr<TElementGrid> FGrid;
};

// Rigid-body points first, then by the distance of their coordinates from APoint
// (equal ones keep their order). AKnown, when given, may answer an entry's
// distance (true) so that its position is not found again.
void SortNodeStressPointListByDistance(const TQvxPointRec& APoint, TNodeStressPointList& AList,
                                       const std::function<bool(const TNodeStressPoint&, double&)>& AKnown = {});

}  // namespace qvx
