// Material points of a material-point-method model for the tests of the
// material-point tools and of cross sections over them: an in-memory
// new-kernel mesh and result set whose elements hold the given material
// points, installed into a data model over a fake result data that answers
// each material point's value from its position.
//
// TwoTetrahedraMaterialPoints: the two tetrahedra of the canonical geometry
// with ten material points per element (identifications 100·e + k) at fixed
// barycentric positions; MaterialPointValue gives the analytic values (linear
// in the position, one gradient per quantity).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/QvxPoint.h"
#include "model/MaterialPoints.h"
#include "model/VistarXInMemory.h"
#include "model/datamodel/MshGeometry.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/FakeResultData.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

struct TPlacedMaterialPoint {
  std::uint64_t ID = 0;
  TQvxPointRec Position;
};

struct TMaterialPointKernel {
  std::shared_ptr<IMesh> Mesh;
  std::shared_ptr<IResults> Results;
  std::map<std::uint64_t, TQvxPointRec> Positions;  // by identification
};

// A mesh whose element e holds the material points AElements[e], in order.
inline TMaterialPointKernel MakeMaterialPointKernel(const std::vector<std::vector<TPlacedMaterialPoint>>& AElements) {
  TVistarMemoryMesh* mesh = TVistarMemoryMesh::Create();
  TVistarMemoryResults* results = TVistarMemoryResults::Create();
  TMaterialPointKernel kernel;
  for (std::size_t e = 0; e < AElements.size(); ++e) {
    TVistarMemoryMesh::TElement element;
    for (const TPlacedMaterialPoint& point : AElements[e]) {
      element.MaterialPoints.push_back(point.ID);
      results->MaterialPointCoordinates[point.ID] = point.Position;
      results->MaterialPointElements[point.ID] = e;
      kernel.Positions[point.ID] = point.Position;
    }
    mesh->Elements.push_back(element);
  }
  kernel.Mesh = AdoptVistarObject<IMesh>(mesh);
  kernel.Results = AdoptVistarObject<IResults>(results);
  return kernel;
}

// The analytic value of a quantity at a material point's position.
inline double MaterialPointValue(TContourType AContourType, const TQvxPointRec& P) {
  const double k = static_cast<double>(static_cast<std::uint16_t>(AContourType) % 7);
  return 1.0 + k + (2.0 + k) * P.X - 3.0 * P.Y + (0.5 + k) * P.Z;
}

// Installs the kernel into the data model (its mesh, the result data's
// results) and lets the fake answer AValue (default MaterialPointValue) per
// material point by its position; an unknown identification gives NaN.
inline void InstallMaterialPoints(
    TDataModel& AModel, TFakeResultData& AResults, const TMaterialPointKernel& AKernel,
    std::function<double(TContourType, const TQvxPointRec&)> AValue = MaterialPointValue) {
  AModel.SetTessikMesh(AKernel.Mesh);
  AResults.SetTessikResults(AKernel.Results);
  AResults.MaterialPointScalar = [positions = AKernel.Positions, AValue](TContourType AType,
                                                                         const TMaterialPoint& APoint) {
    const auto it = positions.find(APoint.FID);
    return it == positions.end() ? NAN : AValue(AType, it->second);
  };
}

// The corners of the canonical two tetrahedra.
inline std::vector<std::array<TQvxPointRec, 4>> CanonicalTetrahedronCorners() {
  const sample::canonical::TMesh mesh = sample::canonical::TwoTetrahedra();
  std::vector<std::array<TQvxPointRec, 4>> corners;
  for (std::uint64_t e = 0; e < mesh.ElementCount(); ++e) {
    std::array<TQvxPointRec, 4> c;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& p = mesh.Node(mesh.Connectivity[e * 10 + k]);
      c[k] = {p.X, p.Y, p.Z};
    }
    corners.push_back(c);
  }
  return corners;
}

// Ten material points per tetrahedron, at barycentric positions inside it.
inline TMaterialPointKernel TwoTetrahedraMaterialPoints() {
  static constexpr double weights[10][4] = {
      {0.25, 0.25, 0.25, 0.25}, {0.7, 0.1, 0.1, 0.1}, {0.1, 0.7, 0.1, 0.1}, {0.1, 0.1, 0.7, 0.1}, {0.1, 0.1, 0.1, 0.7},
      {0.4, 0.4, 0.1, 0.1},     {0.1, 0.4, 0.4, 0.1}, {0.1, 0.1, 0.4, 0.4}, {0.4, 0.1, 0.1, 0.4}, {0.3, 0.2, 0.4, 0.1}};
  std::vector<std::vector<TPlacedMaterialPoint>> elements;
  std::uint64_t e = 0;
  for (const auto& c : CanonicalTetrahedronCorners()) {
    std::vector<TPlacedMaterialPoint> points;
    for (std::uint64_t k = 0; k < 10; ++k) {
      TQvxPointRec p;
      for (std::size_t n = 0; n < 4; ++n) {
        p.X += weights[k][n] * c[n].X;
        p.Y += weights[k][n] * c[n].Y;
        p.Z += weights[k][n] * c[n].Z;
      }
      points.push_back({100 * e + k, p});
    }
    elements.push_back(points);
    ++e;
  }
  return MakeMaterialPointKernel(elements);
}

}  // namespace qvx::test
