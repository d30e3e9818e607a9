// Shape data of zero- and one-dimensional pieces: a single point, lines of 2, 3
// and 5 nodes (line structures, loads, plane interfaces), and the three sides
// of the 6- and 15-node triangles, which are lines whose node indices point
// into the triangle's node list.
//
// Lines run along the local X axis from 0 to 1 with their nodes equally spaced
// in index order; an n-node line has the edges (0, 1), (1, 2), ... and no
// faces. The point has neither. The objects hold no per-element data: one per
// kind is shared.
#pragma once

#include <memory>

#include "model/ShapeData.h"

namespace qvx {

// Shared answers of pieces without faces.
class TShapeDataWithoutFaces : public TShapeData {
public:
  int GetNrFaces() const override { return 0; }
  int GetNrFaceEdges(int) const override { return 0; }
  int GetFaceEdges(int, int) const override { return 0; }
  int GetFaceNode(int, int) const override { return 0; }
  int GetNrFaceNodes(int) const override { return 0; }
};

class TShapeDataPoint : public TShapeDataWithoutFaces {
public:
  std::string ClassName() const override { return "TShapeDataPoint"; }
  int GetNrNodeIndices() const override { return 1; }
  int GetNodeIndices(int) const override { return 0; }
  TQvxPointRec GetShapeLocations(int) const override { return {}; }
  int GetNrEdges() const override { return 0; }
  TEdge GetEdges(int) const override { return {}; }
};

// A line of two nodes; its descendants have more. Indices are not checked.
class TShapeData1DNodes : public TShapeDataWithoutFaces {
public:
  std::string ClassName() const override { return "TShapeData1DNodes"; }
  int GetNrNodeIndices() const override { return 2; }
  int GetNodeIndices(int Index) const override { return Index; }
  // (Index / (NrNodeIndices − 1), 0, 0).
  TQvxPointRec GetShapeLocations(int Index) const override {
    return {static_cast<double>(Index) / (GetNrNodeIndices() - 1), 0.0, 0.0};
  }
  int GetNrEdges() const override { return GetNrNodeIndices() - 1; }
  TEdge GetEdges(int Index) const override { return {Index, Index + 1}; }
};

class TShapeData1D2Nodes : public TShapeData1DNodes {
public:
  std::string ClassName() const override { return "TShapeData1D2Nodes"; }
};

class TShapeData1D3Nodes : public TShapeData1DNodes {
public:
  std::string ClassName() const override { return "TShapeData1D3Nodes"; }
  int GetNrNodeIndices() const override { return 3; }
};

class TShapeData1D5Nodes : public TShapeData1DNodes {
public:
  std::string ClassName() const override { return "TShapeData1D5Nodes"; }
  int GetNrNodeIndices() const override { return 5; }
};

// A side of the 6-node triangle: side 0 runs over the triangle nodes 0, 3, 1,
// side 1 over 1, 4, 2 and side 2 over 2, 5, 0.
class TShapeData2D6NSideBase : public TShapeData1D3Nodes {
public:
  explicit TShapeData2D6NSideBase(int ASide) : FSide(ASide) {}
  int Side() const { return FSide; }

protected:
  int FSide;
};

class TShapeData2D6NSide : public TShapeData2D6NSideBase {
public:
  using TShapeData2D6NSideBase::TShapeData2D6NSideBase;
  std::string ClassName() const override { return "TShapeData2D6NSide"; }
  // ERangeError for a side above 2 or an index above 2.
  int GetNodeIndices(int Index) const override;
};

// The sides of the 15-node triangle: 0, 6, 3, 7, 1 / 1, 8, 4, 9, 2 / 2, 10, 5, 11, 0.
// GetNodeIndices raises ERangeError for an index above 4.
class TShapeData2D15NSide1 : public TShapeData1D5Nodes {
public:
  std::string ClassName() const override { return "TShapeData2D15NSide1"; }
  int GetNodeIndices(int Index) const override;
};

class TShapeData2D15NSide2 : public TShapeData1D5Nodes {
public:
  std::string ClassName() const override { return "TShapeData2D15NSide2"; }
  int GetNodeIndices(int Index) const override;
};

class TShapeData2D15NSide3 : public TShapeData1D5Nodes {
public:
  std::string ClassName() const override { return "TShapeData2D15NSide3"; }
  int GetNodeIndices(int Index) const override;
};

std::unique_ptr<TShapeData> CreateShapeData2D6NSide(int ASide);

}  // namespace qvx
