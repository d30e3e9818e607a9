// Plot records in the terms a test states them: a triangle batch read back as
// its triangles (corners in stored order, colour, element side), so that a
// scene-builder test compares what it built with a table of expected faces;
// and the two tetrahedra of ModelFixtures as the model that records point to,
// with element sides of its soil faces and structures.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "core/QvxPoint.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/Structure.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/PlotRecIndexedLinePieces.h"
#include "visualization/core/PlotRecIndexedTris.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx::test {

struct TReadTriangle {
  // Vertex 0, 1, 2 as stored (AddTri stores P3, P2, P1), in single precision.
  std::array<TQvxPointRec, 3> Corners;
  TColor Color = 0;
  T3DElemSide* Side = nullptr;

  // Corners equal within 1e-10 per coordinate: state them as values a float holds exactly.
  friend bool operator==(const TReadTriangle& A, const TReadTriangle& B) {
    return A.Corners == B.Corners && A.Color == B.Color && A.Side == B.Side;
  }
  friend std::ostream& operator<<(std::ostream& AStream, const TReadTriangle& ATriangle) {
    AStream << "{";
    for (const TQvxPointRec& corner : ATriangle.Corners) AStream << corner.ToString() << " ";
    return AStream << "colour " << ATriangle.Color << ", side " << static_cast<const void*>(ATriangle.Side) << "}";
  }
};

// The Count triangles of the batch, in order.
inline std::vector<TReadTriangle> ReadTriangles(const TPlotRecTris& ABatch) {
  std::vector<TReadTriangle> result(static_cast<std::size_t>(ABatch.Count()));
  for (std::int32_t t = 0; t < ABatch.Count(); ++t) {
    TReadTriangle& triangle = result[static_cast<std::size_t>(t)];
    for (std::int32_t v = 0; v < 3; ++v) {
      const std::int32_t at = 9 * t + 3 * v;
      triangle.Corners[static_cast<std::size_t>(v)] = {ABatch.GetVectorValueAt(at), ABatch.GetVectorValueAt(at + 1),
                                                       ABatch.GetVectorValueAt(at + 2)};
    }
    triangle.Color = ABatch.GetColorAt(t);
    triangle.Side = ABatch.GetElementSide(t);
  }
  return result;
}

// The same of a batch whose corners index shared vertices.
inline std::vector<TReadTriangle> ReadTriangles(const TPlotRecIndexedTris& ABatch) {
  std::vector<TReadTriangle> result(static_cast<std::size_t>(ABatch.Count()));
  for (std::int32_t t = 0; t < ABatch.Count(); ++t) {
    TReadTriangle& triangle = result[static_cast<std::size_t>(t)];
    for (std::int32_t v = 0; v < 3; ++v) triangle.Corners[static_cast<std::size_t>(v)] = ABatch.CornerAt(t, v);
    triangle.Color = ABatch.GetColorAt(t);
    triangle.Side = ABatch.GetElementSide(t);
  }
  return result;
}

// The Count pieces of a line batch as their end points, in order.
inline std::vector<std::pair<TQvxPointRec, TQvxPointRec>> ReadLinePieces(const TPlotRecLinePieces& ABatch) {
  std::vector<std::pair<TQvxPointRec, TQvxPointRec>> pieces;
  for (std::int32_t i = 0; i < ABatch.Count(); ++i) {
    auto at = [&](std::int32_t k) {
      return TQvxPointRec{ABatch.GetVectorValueAt(6 * i + k), ABatch.GetVectorValueAt(6 * i + k + 1),
                          ABatch.GetVectorValueAt(6 * i + k + 2)};
    };
    pieces.push_back({at(0), at(3)});
  }
  return pieces;
}

// The same of a batch whose pieces index shared vertices.
inline std::vector<std::pair<TQvxPointRec, TQvxPointRec>> ReadLinePieces(const TPlotRecIndexedLinePieces& ABatch) {
  std::vector<std::pair<TQvxPointRec, TQvxPointRec>> pieces;
  for (std::int32_t i = 0; i < ABatch.Count(); ++i) pieces.push_back(ABatch.PieceAt(i));
  return pieces;
}

// The summed area of the batch's triangles per colour (corners in single
// precision, so compare with a relative tolerance of about 1e-6), for band
// tests that check against the exact areas of a linear field.
inline std::map<TColor, double> AreaPerColor(const TPlotRecTris& ABatch) {
  std::map<TColor, double> result;
  for (const TReadTriangle& triangle : ReadTriangles(ABatch))
    result[triangle.Color] += TQvxPointRec::TriArea(triangle.Corners[0], triangle.Corners[1], triangle.Corners[2]);
  return result;
}

// The two tetrahedra as the 3D model an entity model is built over
// (BuildEntityFixtureModel, phase 1, step 1) and element sides on it, owned
// here: faces of its soil elements and sides of its structures.
class TPlotRecModel {
public:
  TPlotRecModel() { BuildEntityFixtureModel(*FData, 1, 1); }
  TDataModel& Data() { return *FData; }

  // A face of the soil element with that global number (1 or 2).
  T3DElemSide* SoilSide(std::int32_t AElement, TModelComponentType AKind) {
    return keep(T3DElemSide::CreateDummySoilSide(FData->SoilElementList()[AElement - 1], AKind));
  }
  // The side of the first structure of that type, its list index AElem.
  T3DElemSide* StructureSide(TStructureType AType, std::int32_t AElem = 0) {
    for (TStructure* structure : FData->StructureList())
      if (structure->StructureType() == AType)
        return keep(T3DElemSide::CreateDummyStructuralElementSide(structure, AElem));
    return nullptr;
  }
  // The side of a structure made for the test (kept with the sides).
  template <class T>
  T3DElemSide* OwnStructureSide(std::int32_t AID, std::int32_t AElem = 0) {
    FStructures.push_back(std::make_unique<T>(AID));
    return keep(T3DElemSide::CreateDummyStructuralElementSide(FStructures.back().get(), AElem));
  }

private:
  T3DElemSide* keep(std::unique_ptr<T3DElemSide> ASide) {
    FSides.push_back(std::move(ASide));
    return FSides.back().get();
  }

  std::unique_ptr<TDataModel> FData = CreateDataModel();
  std::vector<std::unique_ptr<TStructure>> FStructures;
  std::vector<std::unique_ptr<T3DElemSide>> FSides;
};

}  // namespace qvx::test
