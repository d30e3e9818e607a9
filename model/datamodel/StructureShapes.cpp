/*
 * Supplies the geometry shared by structure elements of one node and triangles of six. The shape
 * functions hand out constant shape data built on first use, and CalculateArea reads the
 * triangle's faces from it. The area is stored for GetAreaLength to report later, so it has to be
 * calculated before anything asks for it. Stress points are placed from the original corners and
 * later moved to the updated ones with the same weights.
 */
#include "model/datamodel/StructureShapes.h"

#include <cmath>

#include "core/Math3D.h"
#include "model/ShapeData2D.h"
#include "model/datamodel/ShapeData1D.h"

namespace qvx {

namespace structure_shapes {

// The three-point rule: row k weighs corners 1, 2 and 0 (nodes 2, 4, 0) for stress point k + 1.
constexpr double A = 0.166666666666667;
constexpr double B = 0.666666666666667;
// Each row adds up to 1 and has only positive weights, so a stress point lies inside the triangle
// and follows its corners.
constexpr double Rule[3][3] = {{A, B, A}, {A, A, B}, {B, A, A}};

TQvxPointRec RulePoint(int k, const TQvxPointRec& ACorner0, const TQvxPointRec& ACorner1,
                       const TQvxPointRec& ACorner2) {
  const auto& w = Rule[k];
  // With corners (0, 0), (1, 0) and (0, 1), k = 0 gives them the weights 1/6, 1/6 and 2/3 and
  // yields (1/6, 2/3), nearest corner 2; k = 1 lies nearest corner 0 and k = 2 nearest corner 1.
  return w[2] * ACorner0 + w[0] * ACorner1 + w[1] * ACorner2;
}

}  // namespace structure_shapes

const TShapeData& PointShapeData() {
  static const TShapeDataPoint shape;
  return shape;
}

const TShapeData& Triangle6ClockWiseShapeData() {
  // One object serves all triangles, so the pointer that GetShapeData returns must not be deleted.
  static const TShapeData2DDeformed6NodesClockWise shape;
  return shape;
}

const TShapeData& Triangle6ShapeData() {
  static const TShapeData2DDeformed6Nodes shape;
  return shape;
}

const TShapeData& Quad8ClockWiseShapeData() {
  static const TShapeData2DDeformed8NodesClockWise shape;
  return shape;
}

// --- TPointStructure ------------------------------------------------------------------

bool TPointStructure::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return SinglePointFactors(NodeCoord(0), P, Xi, Eta, Zeta);
}

bool TPointStructure::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                              double& Xi, double& Eta, double& Zeta) const {
  return SinglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

TShapeArray TPointStructure::GetShapeArray(double, double) const { return GetSingleNodeShapeArray(); }

// --- TTriangleStructure ---------------------------------------------------------------

void TTriangleStructure::CalculateArea() {
  const TShapeData* shape = GetShapeData();
  // Starting from zero lets the area be recalculated after nodes move without adding to the old
  // value.
  FHArea = 0.0;
  for (int f = 0; f < shape->NrFaces(); ++f)
    FHArea += TQvxPointRec::TriArea(NodeCoord(shape->GetFaceNode(f, 0)), NodeCoord(shape->GetFaceNode(f, 1)),
                                    NodeCoord(shape->GetFaceNode(f, 2)));
}

void TTriangleStructure::CalculateMP() {
  TQvxPointRec sum;
  for (std::int32_t i = 0; i < 6; ++i) sum = sum + NodeCoord(i);
  // With every middle node halfway along its edge this equals the mean of the three corners; a
  // bent edge pulls the point towards its middle node.
  SetMP((1.0 / 6.0) * sum);
}

void SetTriangleStructureAxes(TStructureCoordSystem& AAxes, const TQvxPointRec& ALocation,
                              const TQvxPointRec& ANormal) {
  AAxes.Location = ALocation;
  AAxes.Axis1 = {1.0, 0.0, 0.0};
  AAxes.Axis2 = {0.0, 0.0, -1.0};
  // Signs are dropped per component and X keeps its own: (0.6, -0.8, 0) becomes (0.6, 0.8, 0).
  AAxes.Axis3 = {ANormal.X, std::fabs(ANormal.Y), std::fabs(ANormal.Z)};
  AAxes.Normalize();
}

void TTriangleStructure::InitializeLocalAxes() { SetTriangleStructureAxes(FLocalCoords, MPChain(), TriangleNormal()); }

void TTriangleStructure::DetermineIsCurved() {
  auto curved = [this](int a, int b, int c) { return TMath3D::IsCurved(NodeCoord(a), NodeCoord(b), NodeCoord(c)); };
  // The third edge closes the contour, from corner 4 over middle node 5 back to corner 0.
  FIsCurved = curved(0, 1, 2) || curved(2, 3, 4) || curved(4, 5, 0);
}

void TTriangleStructure::GetLinkNodes(std::int32_t& N1, std::int32_t& N2, std::int32_t& N3, std::int32_t& N4) const {
  N1 = GetConnec(1);
  N2 = GetConnec(3);
  N3 = GetConnec(5);
  // A triangle has only three edges, so the fourth output is set to 0 rather than left unassigned.
  N4 = 0;
}

bool TTriangleStructure::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TTriangleStructure::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                 double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

TShapeArray TTriangleStructure::GetShapeArray(double Xi, double Eta) const { return GetTriangle6ShapeArray(Xi, Eta); }

void TTriangleStructure::CreateTriangleStressPoints() {
  const TQvxPointRec c0 = NodeCoord(0), c1 = NodeCoord(2), c2 = NodeCoord(4);
  const TQvxPointRec positions[3] = {structure_shapes::RulePoint(0, c0, c1, c2),
                                     structure_shapes::RulePoint(1, c0, c1, c2),
                                     structure_shapes::RulePoint(2, c0, c1, c2)};
  SetStressPointPositions(positions);
}

void TTriangleStructure::InitializeUpdatedTriangleStressPoints() {
  // The loop below addresses stress points 0 to 2, so an element without a full set is left as it
  // is.
  if (NrStressPoints() < 3) return;
  const TQvxPointRec c0 = NodeCoord(0, true), c1 = NodeCoord(2, true), c2 = NodeCoord(4, true);
  for (int k = 0; k < 3; ++k) GetStressPoints(k)->SetUpdatedCoord(structure_shapes::RulePoint(k, c0, c1, c2));
}

}  // namespace qvx
