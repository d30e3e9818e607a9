// The phreatic surface of a 3D model: the triangulated surface on which the
// pore pressure of the loaded step is zero, together with the free water level
// above the faces that carry a water load. The data model builds it on first
// use through the kind that suits its elements (TPhreaticSurfaceTetra for
// 10-node tetrahedra) and frees it whenever another step is loaded; cross
// sections and scene builders read the points and the triangles.
//
// Points and triangles are in the model's storage units, like the node
// coordinates they are computed from.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TBox;
class TDataModel;
class TSoilElem;

class TPhreaticSurface {
public:
  // Three point numbers (indices into Coordinates).
  struct TTriangle {
    std::int32_t P1 = -1;
    std::int32_t P2 = -1;
    std::int32_t P3 = -1;
    friend bool operator==(const TTriangle&, const TTriangle&) = default;
  };

  explicit TPhreaticSurface(TDataModel* ADataModel) : FDataModel(ADataModel) {}
  TPhreaticSurface(const TPhreaticSurface&) = delete;
  TPhreaticSurface& operator=(const TPhreaticSurface&) = delete;
  virtual ~TPhreaticSurface() = default;

  // Builds the surface of the data model's loaded step.
  virtual void InitializeSurface(const TBox& AGeometryBounds) = 0;

  TDataModel* DataModel() const { return FDataModel; }
  const std::vector<TQvxPointRec>& Coordinates() const { return FCoordinates; }
  std::int32_t TriangleCount() const { return static_cast<std::int32_t>(FConnectivities.size()); }
  // The triangle of that index; (-1, -1, -1) outside 0 .. TriangleCount - 1.
  TTriangle GetConnectivities(std::int32_t AIndex) const;

  // The pore pressure the surface is the zero level of: ctPActive for a fully
  // coupled calculation, else ctPSteadyWithSuction.
  TContourType GetPorePressureContourType() const;

protected:
  void ClearSurface();
  // Appends the three points as new points and a triangle of them; nothing when
  // two of them are the same point.
  void AddTriangleOfNewPoints(const TQvxPointRec& A, const TQvxPointRec& B, const TQvxPointRec& C);
  // The node's position: its updated coordinate for an updated-mesh calculation,
  // else its coordinate; (0, 0, 0) when no node has that number.
  TQvxPointRec GetNodePosition(std::int32_t ANodeNumber) const;
  // The pore pressure (of AContourType) of the element at its local node
  // ALocalNode, in storage units; NaN when the result data has none.
  double GetNodePressure(TSoilElem& AElement, std::int32_t ALocalNode, TContourType AContourType) const;

private:
  TDataModel* FDataModel;
  std::vector<TQvxPointRec> FCoordinates;
  std::vector<TTriangle> FConnectivities;
};

}  // namespace qvx
