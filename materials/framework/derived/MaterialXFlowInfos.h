// The soil texture triangles of groundwater flow: a (clay, silt) pair, in
// percent by mass with sand the rest, selects the soil class whose region of
// the triangle contains it. The Standard triangle (five classes, used by the
// Standard and Hypres data sets) and the USDA triangle (twelve classes) share
// one region test; points on an edge shared by two regions go to the region
// tested first.
//
// The triangles also map between fractions and the pixels of a drawn
// equilateral triangle: clay 100 at the top corner, the clay-0 edge at the
// bottom, silt growing to the right; an integer offset on both axes and a scale
// in pixels per percent place it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/ClassesTypes.h"
#include "core/Vector3dList.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"

namespace qvx {

class TFlowRegion {
public:
  virtual ~TFlowRegion() = default;
  std::vector<TPoint> PointsAsArray() const { return DoPointsAsArray(); }
  bool IsInside(double AClay, double ASilt) const { return DoIsInside(AClay, ASilt); }

protected:
  virtual std::vector<TPoint> DoPointsAsArray() const = 0;
  virtual bool DoIsInside(double AClay, double ASilt) const = 0;
};

class TFlowTriangle {
public:
  struct TNode {
    double ClayFraction = 0;
    double SiltFraction = 0;
  };

  // A region with its corners both as fractions and as pixel points.
  class TFlowRegionWithPoints : public TFlowRegion {
  public:
    void Add(double AClay, double ASilt, TPoint APoint);
    const std::vector<TNode>& Nodes() const { return FNodes; }

  protected:
    std::vector<TPoint> DoPointsAsArray() const override { return FPoints; }
    // The even-odd test of the corner polygon; a point exactly on an edge is not
    // treated specially.
    bool DoIsInside(double AClay, double ASilt) const override;

  private:
    std::vector<TNode> FNodes;
    std::vector<TPoint> FPoints;
  };

  using TRegionList = std::vector<std::unique_ptr<TFlowRegion>>;

  virtual ~TFlowTriangle() = default;
  TFlowTriangle(const TFlowTriangle&) = delete;
  TFlowTriangle& operator=(const TFlowTriangle&) = delete;

  TMXSoil_GroundwaterClassificationType GroundwaterDataSet() const { return GetGroundwaterDataSet(); }
  const std::vector<TNode>& Nodes() const { return FNodes; }

  // One region per soil class, in the order the classes are tested, each corner
  // with its pixel point.
  TRegionList CreateRegions(int AOffset, double AScale) const { return DoCreateRegions(AOffset, AScale); }

  bool IsPointInTriangle(int AOffset, double AScale, TPoint APoint) const;
  // Pixel to fractions: true with both clamped to [0, 100] when the point lies
  // in the triangle (within 1e-5 percent); otherwise false and both NaN.
  static bool PointToFractions(int AOffset, double AScale, TPoint APoint, double& AClay, double& ASilt);
  // Fractions to pixel, rounded half to even: false, with the point set to
  // (-1, -1), when the fractions lie outside the triangle. A pixel beyond 32
  // bits raises ERangeError.
  static bool FractionsToPoint(int AOffset, double AScale, double AClay, double ASilt, TPoint& APoint);

protected:
  TFlowTriangle() = default;
  virtual TMXSoil_GroundwaterClassificationType GetGroundwaterDataSet() const = 0;
  virtual TRegionList DoCreateRegions(int AOffset, double AScale) const = 0;
  virtual void CreateNodes() = 0;
  virtual void DefineRegions() = 0;

  // The bounds of a region, widened by the edge tolerance.
  struct TBox {
    double MinClay, MaxClay, MinSilt, MaxSilt;
    bool Holds(double AClay, double ASilt) const {
      return AClay >= MinClay && AClay <= MaxClay && ASilt >= MinSilt && ASilt <= MaxSilt;
    }
  };
  static TBox BoxOf(const TVector3dList& APolygon);

  void AddNode(double AClay, double ASilt) { FNodes.push_back({AClay, ASilt}); }
  // The polygon of the corners given by node index, closed by repeating the first.
  TVector3dList RegionPolygon(std::span<const int> ANodeIndices) const;
  // Inside by the even-odd test, or on an edge (within 1e-12).
  static bool IsPointInRegion(const TVector3dList& APolygon, double AClay, double ASilt);
  [[noreturn]] static void RaiseNoSoilType(double AClay, double ASilt);
  [[noreturn]] static void RaisePointOutOfRange();

private:
  std::vector<TNode> FNodes;
};

// A triangle over the soil-class enumeration T. The concrete triangle lists the
// classes in their test order; DefineRegions adds one region per class.
template <class T>
class TFlowTriangleOf : public TFlowTriangle {
public:
  // The class of the first region, in test order, that holds the point inside
  // or on an edge; the bounds skip the regions far from it.
  T GetSoilType(double AClay, double ASilt) const {
    for (const TRegion& region : FTestOrder)
      if (region.Box.Holds(AClay, ASilt) && IsPointInRegion(region.Polygon, AClay, ASilt)) return region.SoilType;
    RaiseNoSoilType(AClay, ASilt);
  }

  T GetSoilTypeAt(int AOffset, double AScale, TPoint APoint) const {
    double clay = 0, silt = 0;
    if (!PointToFractions(AOffset, AScale, APoint, clay, silt)) RaisePointOutOfRange();
    return GetSoilType(clay, silt);
  }

  // The corner node indices of a class's region (empty for a class without one).
  std::vector<int> RegionNodes(T ASoilType) const {
    const auto found = FRegions.find(ASoilType);
    return found == FRegions.end() ? std::vector<int>{} : found->second;
  }

protected:
  // ATestOrder lists every class with a region, in the order the classes are tested.
  explicit TFlowTriangleOf(std::span<const T> ATestOrder) : FOrder(ATestOrder.begin(), ATestOrder.end()) {}

  // Two-phase start of the concrete triangles: nodes, then regions, then the
  // polygons in test order.
  void Initialise() {
    CreateNodes();
    DefineRegions();
    for (T soilType : FOrder) {
      TVector3dList polygon = RegionPolygon(FRegions.at(soilType));
      const TBox box = BoxOf(polygon);
      FTestOrder.push_back({soilType, std::move(polygon), box});
    }
  }

  void AddRegion(T ASoilType, std::initializer_list<int> ANodeIndices) { FRegions[ASoilType] = ANodeIndices; }

  TRegionList DoCreateRegions(int AOffset, double AScale) const override {
    TRegionList regions;
    for (const TRegion& region : FTestOrder) {
      auto withPoints = std::make_unique<TFlowRegionWithPoints>();
      for (int index : FRegions.at(region.SoilType)) {
        const TNode& node = Nodes()[static_cast<std::size_t>(index)];
        TPoint point;
        FractionsToPoint(AOffset, AScale, node.ClayFraction, node.SiltFraction, point);
        withPoints->Add(node.ClayFraction, node.SiltFraction, point);
      }
      regions.push_back(std::move(withPoints));
    }
    return regions;
  }

private:
  struct TRegion {
    T SoilType;
    TVector3dList Polygon;
    TBox Box;  // a point outside it is neither inside nor on an edge
  };
  std::vector<T> FOrder;
  std::map<T, std::vector<int>> FRegions;
  std::vector<TRegion> FTestOrder;
};

// Coarse to very fine; Organic has no region. Serves the Standard and the
// Hypres data sets.
class TFlowTriangle_Standard : public TFlowTriangleOf<TMXSoil_GroundwaterSoilTypeStandard> {
public:
  explicit TFlowTriangle_Standard(TMXSoil_GroundwaterClassificationType ADataSet);

protected:
  TMXSoil_GroundwaterClassificationType GetGroundwaterDataSet() const override { return FMXSoil_GroundwaterDataSet; }
  void CreateNodes() override;
  void DefineRegions() override;

private:
  TMXSoil_GroundwaterClassificationType FMXSoil_GroundwaterDataSet;
};

class TFlowTriangle_USDA : public TFlowTriangleOf<TMXSoil_GroundwaterSoilTypeUSDA> {
public:
  TFlowTriangle_USDA();

protected:
  TMXSoil_GroundwaterClassificationType GetGroundwaterDataSet() const override { return mxsgctUSDA; }
  void CreateNodes() override;
  void DefineRegions() override;
};

}  // namespace qvx
