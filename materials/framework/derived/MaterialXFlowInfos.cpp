/*
 * Maps clay and silt percentages to soil classes and to the pixels of a drawn triangle. Each
 * concrete constructor runs Initialise, which fills the node table, names every region by node
 * index and then builds one closed polygon with a widened box per class. A lookup walks those
 * regions in test order, so the node tables, the index lists and the order arrays depend on each
 * other and must change together. The two pixel conversions share one convention for offset and
 * scale and undo each other up to pixel rounding.
 */
#include "materials/framework/derived/MaterialXFlowInfos.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace flow_infos {

constexpr double kHalfSqrt3 = 0.8660254037844386;  // height of the triangle per percent
// Reciprocal of kHalfSqrt3, so that PointToFractions multiplies where FractionsToPoint used the
// height factor.
constexpr double kTwoBySqrt3 = 1.1547005383792515;
constexpr double kHeight = 86.60254037844386;
constexpr double kPointTolerance = 1e-5;

// a equals b within 1e-12, taken relative to the smaller magnitude when that is above 1.
bool SameValue(double a, double b) {
  const double smaller = std::min(std::fabs(a), std::fabs(b));
  const double tolerance = smaller > 1 ? 1e-12 * smaller : 1e-12;
  return std::fabs(a - b) <= tolerance;
}

// Less by more than the tolerance, so that a bound reached up to rounding error does not count as
// crossed.
bool Below(double value, double bound) { return value < bound && !SameValue(value, bound); }

std::int32_t PixelOf(int offset, double value) {
  const double rounded = std::nearbyint(offset + value);  // to nearest, ties to even
  // The negated form also catches NaN, for which both comparisons are false; casting a NaN or an
  // oversized value to an integer would be undefined.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("Range check error");
  return static_cast<std::int32_t>(rounded);
}

}  // namespace flow_infos

void TFlowTriangle::TFlowRegionWithPoints::Add(double AClay, double ASilt, TPoint APoint) {
  FNodes.push_back({AClay, ASilt});
  FPoints.push_back(APoint);
}

bool TFlowTriangle::TFlowRegionWithPoints::DoIsInside(double AClay, double ASilt) const {
  TVector3dList polygon;
  for (const TNode& node : FNodes) polygon.Add(node.ClayFraction, node.SiltFraction, 0.0);
  // Repeats the first corner to close the outline; without corners there is no front element to
  // read.
  if (!FNodes.empty()) polygon.Add(FNodes.front().ClayFraction, FNodes.front().SiltFraction, 0.0);
  return polygon.PointInPolygon({AClay, ASilt, 0.0});
}

TVector3dList TFlowTriangle::RegionPolygon(std::span<const int> ANodeIndices) const {
  TVector3dList polygon;
  for (int index : ANodeIndices) {
    // at() raises std::out_of_range for an index without a node, so a wrong region list fails
    // during construction.
    const TNode& node = FNodes.at(static_cast<std::size_t>(index));
    polygon.Add(node.ClayFraction, node.SiltFraction, 0.0);
  }
  // A temporary copy is passed, so the argument does not refer into the list that Add may be
  // growing.
  if (!ANodeIndices.empty()) polygon.Add(TVector3d(polygon.At(0)));
  return polygon;
}

TFlowTriangle::TBox TFlowTriangle::BoxOf(const TVector3dList& APolygon) {
  constexpr double kEdgeTolerance = 1e-9;  // wider than the edge test's 1e-12
  TVector3d lo, hi;
  APolygon.CalculateBoundingBox(lo, hi);
  // GetSoilType asks the box first, so it may not reject a point that the edge test would still
  // accept.
  return {lo[0] - kEdgeTolerance, hi[0] + kEdgeTolerance, lo[1] - kEdgeTolerance, hi[1] + kEdgeTolerance};
}

bool TFlowTriangle::IsPointInRegion(const TVector3dList& APolygon, double AClay, double ASilt) {
  const TVector3d point{AClay, ASilt, 0.0};
  return APolygon.PointInPolygon(point) || APolygon.PointOnPolygonBoundary(point);
}

void TFlowTriangle::RaiseNoSoilType(double AClay, double ASilt) {
  throw Exception(Format("Soil type cannot be determined for percentages: Clay %.3f %%, Silt %.3f %%", {AClay, ASilt}));
}

void TFlowTriangle::RaisePointOutOfRange() { throw Exception("Cannot determine soil type- Point out of range"); }

bool TFlowTriangle::IsPointInTriangle(int AOffset, double AScale, TPoint APoint) const {
  double clay = 0, silt = 0;
  return PointToFractions(AOffset, AScale, APoint, clay, silt);
}

bool TFlowTriangle::PointToFractions(int AOffset, double AScale, TPoint APoint, double& AClay, double& ASilt) {
  using namespace flow_infos;
  // Undoes FractionsToPoint, clay first because silt needs it. With offset 10 and scale 4, pixel
  // (170, 287) gives clay 100 - 69.25 * 1.1547 = 20.04 and silt 40 - 10.02 = 29.98.
  const double clay = 100.0 - (APoint.Y - AOffset) / AScale * kTwoBySqrt3;
  const double silt = (APoint.X - AOffset) / AScale - clay * 0.5;
  const bool inside = !(clay < -kPointTolerance || silt < -kPointTolerance || clay > 100 + kPointTolerance ||
                        silt > 100 + kPointTolerance || clay + silt > 100 + kPointTolerance);
  if (!inside) {
    AClay = ASilt = std::numeric_limits<double>::quiet_NaN();
    return false;
  }
  // Removes the overshoot of up to 1e-5 that the test above lets through.
  AClay = std::clamp(clay, 0.0, 100.0);
  ASilt = std::clamp(silt, 0.0, 100.0);
  return true;
}

bool TFlowTriangle::FractionsToPoint(int AOffset, double AScale, double AClay, double ASilt, TPoint& APoint) {
  using namespace flow_infos;
  // Clay 20 and silt 30 give a = 40 and b = 80 * 0.8660 = 69.28; offset 10 and scale 4 then place
  // the pixel at (170, 287).
  const double a = AClay * 0.5 + ASilt;
  const double b = (100.0 - AClay) * kHalfSqrt3;
  // Converted before the range test, so ERangeError can also come from fractions that would be
  // refused below.
  APoint = {PixelOf(AOffset, a * AScale), PixelOf(AOffset, b * AScale)};
  const bool inside = !(Below(a, 0) || Below(b, 0) || Below(100, a) || Below(kHeight, b));
  if (!inside) APoint = {-1, -1};
  return inside;
}

namespace flow_infos {

// The order settles shared edges: clay 35, silt 20 lies on the edge of Fine and Medium and becomes
// Fine, which is tested first.
constexpr std::array kStandardTestOrder{mxsgstCoarse, mxsgstFine, mxsgstVeryFine, mxsgstMedium, mxsgstMediumFine};

// Every class listed here needs an AddRegion call, since Initialise looks its region up with at().
constexpr std::array kUSDATestOrder{mxsgstSand,          mxsgstSiltLoam,  mxsgstLoam,      mxsgstSilt,
                                    mxsgstSandyClay,     mxsgstSandyLoam, mxsgstClayLoam,  mxsgstSiltyClayLoam,
                                    mxsgstSandyClayLoam, mxsgstClay,      mxsgstLoamySand, mxsgstSiltyClay};

}  // namespace flow_infos

TFlowTriangle_Standard::TFlowTriangle_Standard(TMXSoil_GroundwaterClassificationType ADataSet)
    : TFlowTriangleOf(flow_infos::kStandardTestOrder), FMXSoil_GroundwaterDataSet(ADataSet) {
  // Called from this body because the node and region methods are virtual and reach this class's
  // versions only after the base constructor has ended.
  Initialise();
}

void TFlowTriangle_Standard::CreateNodes() {
  // Pairs of clay and silt. The position in the table is the node index used by the region lists,
  // so new nodes belong at the end.
  static constexpr double kNodes[][2] = {{0, 0},   {100, 0}, {0, 100},  {60, 0},      {60, 40},  {35, 0},
                                         {35, 50}, {35, 65}, {17.5, 0}, {17.5, 17.5}, {0, 37.5}, {0, 85}};
  for (const auto& node : kNodes) AddNode(node[0], node[1]);
}

void TFlowTriangle_Standard::DefineRegions() {
  // Corners follow the outline in turn: (0, 0), (0, 37.5), (17.5, 17.5), (17.5, 0). Another
  // sequence would make the polygon cross itself.
  AddRegion(mxsgstCoarse, {0, 10, 9, 8});
  AddRegion(mxsgstMedium, {10, 11, 6, 5, 8, 9});
  AddRegion(mxsgstMediumFine, {11, 2, 7, 6});
  AddRegion(mxsgstFine, {5, 6, 7, 4, 3});
  AddRegion(mxsgstVeryFine, {3, 4, 1});
}

TFlowTriangle_USDA::TFlowTriangle_USDA() : TFlowTriangleOf(flow_infos::kUSDATestOrder) { Initialise(); }

void TFlowTriangle_USDA::CreateNodes() {
  static constexpr double kNodes[][2] = {
      {0, 0},    {100, 0},     {0, 100},     {10, 0},      {15, 0},  {20, 0},  {35, 0},  {55, 0},    {60, 40},
      {40, 60},  {27.5, 72.5}, {11.5, 88.5}, {0, 80},      {0, 50},  {0, 30},  {0, 15},  {20, 27.5}, {7.5, 40},
      {7.5, 50}, {27.5, 27.5}, {27.5, 50},   {27.5, 52.5}, {35, 20}, {40, 15}, {40, 40}, {11.5, 80}};
  for (const auto& node : kNodes) AddNode(node[0], node[1]);
}

void TFlowTriangle_USDA::DefineRegions() {
  AddRegion(mxsgstSand, {0, 15, 3});
  AddRegion(mxsgstLoamySand, {15, 14, 4, 3});
  AddRegion(mxsgstSandyLoam, {14, 13, 18, 17, 16, 5, 4});
  AddRegion(mxsgstLoam, {17, 18, 20, 19, 16});
  AddRegion(mxsgstSilt, {12, 2, 11, 25});
  AddRegion(mxsgstSiltLoam, {13, 12, 25, 11, 10, 20});
  AddRegion(mxsgstSandyClayLoam, {16, 19, 22, 6, 5});
  // The edge from node 19 to 21 runs over node 20, where Loam and SiltLoam meet; neighbours share
  // the line without listing the same nodes.
  AddRegion(mxsgstClayLoam, {19, 21, 24, 23});
  AddRegion(mxsgstSiltyClayLoam, {21, 10, 9, 24});
  AddRegion(mxsgstSandyClay, {6, 22, 7});
  AddRegion(mxsgstSiltyClay, {24, 9, 8});
  AddRegion(mxsgstClay, {7, 23, 24, 8, 1});
}

}  // namespace qvx
