// The outline of the soil volumes of a 3D model, as lines along the edges of
// their border faces. Border faces are the faces of active, unfiltered soil
// elements that lie on the model boundary, next to an inactive element or next
// to another material. For each edge of each border face the builder finds the
// border face across the edge (walking around the edge through the elements of
// the same volume) and classifies the edge by the angle between the two face
// normals: above 60 degrees a hard line, above 1 degree a soft line that keeps
// both normals, flatter edges no line. Elements with curved edges give two
// pieces per edge, through the edge's middle node.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TClusterBorder3D;
class TDataModel;
class TSoilElem;

class TClusterBorderBuilder3D {
public:
  // Not owned.
  explicit TClusterBorderBuilder3D(TDataModel& ADataModel) : FDataModel(ADataModel) {}

  // Empties the data model's cluster border and fills it anew. The elements
  // are walked in blocks side by side, each block listing its pieces; the lists
  // are then added in element order, so the border (first normals kept, the
  // sets' order) is what one sequential walk gives. Errors of the elements'
  // side data are passed on.
  void Execute();

private:
  struct TBorderSide {
    TSoilElem* Element = nullptr;
    TModelComponentType Side = TModelComponentType::esNone;
  };
  // A piece found by the walk, before it goes into the border's sets.
  struct TFoundPiece {
    bool Hard = false;
    std::int32_t P1 = 0;
    std::int32_t P2 = 0;
    TQvxPointRec Normal1;
    TQvxPointRec Normal2;
  };
  using TFoundPieces = std::vector<TFoundPiece>;

  void addElement(TFoundPieces& APieces, TSoilElem* AElement) const;
  void addBorderSide(TFoundPieces& APieces, TSoilElem& AElement, TModelComponentType ASide) const;
  void addBorderEdge(TFoundPieces& APieces, TSoilElem& AElement, TModelComponentType ASide, std::int32_t A,
                     std::int32_t B, std::int32_t M) const;
  // The border face across the edge A-B of AElement's side AExcluded; none when
  // the walk around the edge finds none within 100 steps.
  std::optional<TBorderSide> findAdjacentBorderSide(TSoilElem* AElement, TModelComponentType AExcluded, std::int32_t A,
                                                    std::int32_t B) const;
  // The neighbour across the side has another material.
  bool isAdjacentToOtherMaterial(const TSoilElem& AElement, TModelComponentType ASide) const;
  static TQvxPointRec sideNormal(const TSoilElem& AElement, TModelComponentType ASide);
  static bool isDegenerateSide(const TSoilElem& AElement, TModelComponentType ASide);

  TDataModel& FDataModel;
};

}  // namespace qvx
