// The force analysis of a 3D soil body: from the data model of the loaded step
// and a forces view's selection (the visible, active soil elements and the
// visible plates), fills a TForceData with the weight and centre of gravity of
// the body, the loads that act on it, its boundary as six-node element,
// interface and plate faces grouped into plane runs, and the pore pressure and
// soil stress at every face node as forces, with a resultant per run and
// totals. Lengths, areas, volumes, stresses and unit weights are converted into
// the presentation system of units; coordinates stay model coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "core/QvxPoint.h"
#include "features/forces/SoilBodyForces2D.h"

namespace qvx {

// A six-node triangular face: corners 0, 1, 2, then the middle nodes 3 (between
// 0 and 1), 4 (1 and 2) and 5 (2 and 0).
class TSFSide3D : public TSFSide {
public:
  using TSFSide::TSFSide;

  // The unit vector of (N2 - N0) x (N1 - N0), held in the side's own point.
  const TQvxPoint& GetNormal() const override;
  // The area of the face that belongs to node APart by the median-dual split
  // of its four sub-triangles; the six parts add up to the face's area.
  // Exception for a part outside 0 .. 5.
  double PartSize(std::int32_t APart) const override;
  // Turns the face over and keeps its layout: node 0 stays, 1 and 2 swap,
  // 3 and 5 swap (with their outside nodes).
  void ReverseFace();
};

// The parameters of classic structural material sets that weigh plates and
// beams, as the set holds them (standard units); 0 for no set.
class IClassicStructureParameters {
public:
  virtual ~IClassicStructureParameters() = default;
  virtual double GetPlateThickness(const TQvxMaterial_Virtual* AMaterial) const = 0;
  virtual double GetBeamArea(const TQvxMaterial_Virtual* AMaterial) const = 0;
  // The unit weight of a plate or beam material.
  virtual double GetStructureUnitWeight(const TQvxMaterial_Virtual* AMaterial) const = 0;
};

struct TSoilElemVolumes {
  double Wet = 0.0;
  double Dry = 0.0;
};

class TForceDataBuilder3D {
public:
  TForceDataBuilder3D(TDataModel& ADataModel, const ISoilBodySelection& ASelection,
                      const ISoilBodyNodeValues& ANodeValues, const IClassicMaterialParameters& AMaterialParameters,
                      const IClassicStructureParameters& AStructureParameters);

  // Gravity, selected nodes, loads, soil faces, plate faces, plane runs,
  // water pressure, soil stress: in that order, every part of AForceData
  // written anew. Errors pass to the caller; AForceData keeps what was written.
  void Build(TForceData& AForceData);

  // The steps of Build.
  void CalculateGravity(TForceData& AForceData) const;
  void CollectSelectedNodes();
  void CollectLoads(TForceData& AForceData) const;
  void BuildSoilSides(TForceData& AForceData) const;
  void BuildPlateSides(TForceData& AForceData) const;
  void CalculateWaterPressureForces(TForceData& AForceData) const;
  void CalculateSoilStressForces(TForceData& AForceData) const;
  void CalculateEquivalentWaterPressure(TForceData& AForceData) const;
  void CalculateEquivalentSoilStress(TForceData& AForceData) const;
  static void CalculateTotalWaterPressure(TForceData& AForceData);
  static void CalculateTotalSoilStress(TForceData& AForceData);

  // Active, unfiltered and shown.
  bool IsSelectedSoilElem(const TSoilElem& ASoilElem) const;
  const std::vector<std::int32_t>& SelectedNodes() const { return FSelectedNodes; }
  bool IsNodeSelected(const TNode& ANode) const;
  // ctPActive for a fully coupled calculation, else ctPSteadyWithSuction.
  TContourType GetPhreaticPressureContourType() const;
  TSaturationState GetSaturationState(TSoilElem& ASoilElem) const;
  // In model units.
  TSoilElemVolumes GetSoilElemVolumes(TSoilElem& ASoilElem) const;
  // The part of the corner tetrahedron where the reference pore pressure is below 0.
  double GetWetVolume(TSoilElem& ASoilElem) const;
  // The part of the tetrahedron where the pressure, linear between its
  // corners, is below 0.
  static double WetVolumeOfTetrahedron(const std::array<TQvxPointRec, 4>& APoints,
                                       const std::array<double, 4>& APressures);

  // A face along face AKind of the element, in the element's face order.
  static std::unique_ptr<TSFSide3D> CreateSoilElemSide(TSoilElem& ASoilElem, TModelComponentType AKind);
  // A face over the structure's nodes, corners first.
  static std::unique_ptr<TSFSide3D> CreateStructureSide(const TStructure& AStructure);

private:
  bool isShownStructure(const TStructure* AStructure) const;
  bool isKeptSoil(const TSoilElem* ASoilElem) const;
  void addPlateSide(TForceData& AForceData, TStructure& APlate, TSoilElem* AThis, TModelComponentType AThisKind,
                    TSoilElem* AOther, TModelComponentType AOtherKind) const;
  void soilUnitWeights(const TSoilElem& ASoilElem, double& AGammaSat, double& AGammaUnsat) const;
  double structureWeight(const TStructure& AStructure) const;
  double toPresentation(double AValue, TQuantityType_DataModel AQuantityType) const;
  // The part of a face node in presentation area.
  double nodeArea(const TSFSide& ASide, std::int32_t AIndex) const;

  TDataModel& FDataModel;
  const ISoilBodySelection& FSelection;
  const ISoilBodyNodeValues& FNodeValues;
  const IClassicMaterialParameters& FMaterialParameters;
  const IClassicStructureParameters& FStructureParameters;
  std::vector<std::int32_t> FSelectedNodes;
  double FAreaFactor = 1.0;
};

}  // namespace qvx
