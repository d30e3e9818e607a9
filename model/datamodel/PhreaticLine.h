// The phreatic line of a plane model, written as segments (pairs of points, see
// IsoLines.h) into a node list: the zero line of the pore pressure inside the
// soil, then the free water level drawn above the water loads on the upper
// boundary of the wetted soil (the load's pressure head above each of its
// nodes).
#pragma once

namespace qvx {

class TDataModel;
class TNodeList;
class TSoilElem;
class TStructure;

class TPhreaticLineBuilder {
public:
  explicit TPhreaticLineBuilder(TDataModel* ADataModel) : FDataModel(ADataModel) {}

  // Empties ALine, then adds the pore-pressure zero line (ctPActive for a fully
  // coupled calculation, else ctPSteadyWithSuction) and the water-load levels.
  void Build(TNodeList& ALine);

private:
  void addWaterLoadLevels(TNodeList& ALine);
  // The water load on the element's side, directly or on a structure linked to the side; null when none.
  TStructure* findWaterLoad(TSoilElem& AElement, int ASide, int AFirstNode, int ALastNode);
  void addWaterLoadLevel(TNodeList& ALine, TStructure& ALoad);

  TDataModel* FDataModel;
};

}  // namespace qvx
