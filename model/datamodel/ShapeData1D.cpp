/*
 * Translates a position along a triangle side into the index of that node in the triangle, by
 * constant tables read behind a range check.
 */
#include "model/datamodel/ShapeData1D.h"

namespace qvx {

namespace shape_data_1d_detail {
// Each row begins at the corner where the row before it ended; for the 15-node triangle, side 1 at
// index 2 gives node 4.
constexpr int Triangle6Sides[3][3] = {{0, 3, 1}, {1, 4, 2}, {2, 5, 0}};
constexpr int Triangle15Sides[3][5] = {{0, 6, 3, 7, 1}, {1, 8, 4, 9, 2}, {2, 10, 5, 11, 0}};

int Triangle15SideNode(int ASide, int AIndex) { return Triangle15Sides[ASide][CheckShapeDataIndex(AIndex, 5)]; }
}  // namespace shape_data_1d_detail

int TShapeData2D6NSide::GetNodeIndices(int Index) const {
  // The constructor stores the side unchecked, so a wrong side is reported only here, at the first
  // lookup.
  return shape_data_1d_detail::Triangle6Sides[CheckShapeDataIndex(FSide, 3)][CheckShapeDataIndex(Index, 3)];
}

int TShapeData2D15NSide1::GetNodeIndices(int Index) const { return shape_data_1d_detail::Triangle15SideNode(0, Index); }
int TShapeData2D15NSide2::GetNodeIndices(int Index) const { return shape_data_1d_detail::Triangle15SideNode(1, Index); }
int TShapeData2D15NSide3::GetNodeIndices(int Index) const { return shape_data_1d_detail::Triangle15SideNode(2, Index); }

std::unique_ptr<TShapeData> CreateShapeData2D6NSide(int ASide) { return std::make_unique<TShapeData2D6NSide>(ASide); }

}  // namespace qvx
