// The force analysis of a 2D soil body: from the data model of the loaded
// step and a forces view's selection, fills a TForceData with the weight of
// the body, the forces of loads, anchors and connected plates, the boundary of
// the body as linked sides (soil sides where the body meets unselected or
// excavated soil, the model boundary or an interface; structure faces along
// selected plates) and the water pressure and soil stress on it.
#pragma once

#include "features/forces/SoilBodyForces2D.h"

namespace qvx {

class TStateManager;

// The selection of a forces view: its visibility states.
class TViewSoilBodySelection : public ISoilBodySelection {
public:
  // AVisibilityManager is not owned; null shows everything.
  explicit TViewSoilBodySelection(const TStateManager* AVisibilityManager) : FVisibilityManager(AVisibilityManager) {}
  bool IsSoilElemVisible(const TSoilElem& ASoilElem) const override;
  bool IsStructureVisible(const TStructure& AStructure) const override;

private:
  const TStateManager* FVisibilityManager;
};

class TForceDataBuilder {
public:
  TForceDataBuilder(TDataModel& ADataModel, const ISoilBodySelection& ASelection,
                    const ISoilBodyNodeValues& ANodeValues, const IClassicMaterialParameters& AMaterialParameters);

  // Gravity, selected nodes, loads and anchors, soil sides, structure sides,
  // plate connections and reactions, topology, corner nodes, water pressure,
  // soil stress: in that order, every part of AForceData written anew.
  void Build(TForceData& AForceData);

  // The steps of Build.
  void BuildSoilSides(TForceData& AForceData) const;
  void BuildStructureSides(TForceData& AForceData) const;
  static void BuildSideTopology(TForceData& AForceData);
  void BuildCornerNodes(TForceData& AForceData) const;

  // A side along side AKind of the element, in the element's node order.
  static std::unique_ptr<TSFSide> CreateSoilElemSide(TSoilElem& ASoilElem, TModelComponentType AKind);
  static std::unique_ptr<TSFSide> CreateStructureSide(const TStructure& AStructure);
  // The unselected active neighbour of AElement at ANode that the corner sees next.
  TSoilElem* GetNextOutsideSoilElem(TSoilElem* AElement, const TNode& ANode) const;

  TSoilBodyForces2D& Steps() { return FSteps; }

private:
  bool hasSelectedStructureOnSide(const TSoilElem& AElement, TModelComponentType AKind) const;
  bool isShownStructure(const TStructure* AStructure) const;
  TSFSide& addStructureSide(TForceData& AForceData, const TStructure& AStructure, std::unique_ptr<TSFSide> ASide) const;
  void addStructureSoilSide(TForceData& AForceData, const TStructure& AStructure, TSoilElem* AElement,
                            TModelComponentType AKind) const;
  static bool hasSameNormalAsSoilSide(const TSFSide& ASide, TSoilElem& AElement, TModelComponentType AKind);
  void markCircularSides(TForceData& AForceData) const;

  TDataModel& FDataModel;
  const ISoilBodySelection& FSelection;
  TSoilBodyForces2D FSteps;
};

}  // namespace qvx
