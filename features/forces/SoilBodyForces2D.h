// The steps of a 2D soil-body force analysis that weigh the body and collect
// what structures, loads and anchors exert on it: the weight and centre of
// gravity of the selected soil and plates (wet soil with its saturated unit
// weight, dry soil with its unsaturated one, elements that the phreatic level
// crosses split by linear interpolation of the pore pressure), the single
// forces of point loads and anchors, the load groups with their equivalent
// forces, the section forces of unselected plates connected to selected ones
// and the reactions at fixed plate ends. The force builder runs them in its
// order; they write into a TForceData.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/QuantityTypeDataModel.h"
#include "core/QvxPoint.h"
#include "features/forces/SoilBodyForceData.h"
#include "model/Nodes.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TResultFilter;
class TQvxMaterial_Virtual;
class TSoilElem;
class TStructure;

// What a forces view shows: the soil body is made of the active, unfiltered
// soil elements it shows, and the structures it shows take part.
class ISoilBodySelection {
public:
  virtual ~ISoilBodySelection() = default;
  virtual bool IsSoilElemVisible(const TSoilElem& ASoilElem) const = 0;
  virtual bool IsStructureVisible(const TStructure& AStructure) const = 0;
};

// Node values of soil elements and structures, in presentation units, and
// whether a result is filtered out for a soil element.
class ISoilBodyNodeValues {
public:
  virtual ~ISoilBodyNodeValues() = default;
  virtual double NodeValue(TContourType AContourType, TSoilElem& ASoilElem, const TNode& ANode) const = 0;
  virtual double StructureNodeValue(TContourType AContourType, TStructure& AStructure, const TNode& ANode) const = 0;
  virtual bool IsResultFiltered(TContourType AContourType, const TSoilElem& ASoilElem) const = 0;
};

// The node values of the data model's loaded results and its result filter.
class TDataModelNodeValues : public ISoilBodyNodeValues {
public:
  explicit TDataModelNodeValues(TDataModel& ADataModel);
  ~TDataModelNodeValues() override;
  double NodeValue(TContourType AContourType, TSoilElem& ASoilElem, const TNode& ANode) const override;
  double StructureNodeValue(TContourType AContourType, TStructure& AStructure, const TNode& ANode) const override;
  bool IsResultFiltered(TContourType AContourType, const TSoilElem& ASoilElem) const override;

private:
  TDataModel& FDataModel;
  std::unique_ptr<TResultFilter> FResultFilter;
};

// Parameters of a classic material set, as the set holds them (standard
// units); 0 for no set.
class IClassicMaterialParameters {
public:
  virtual ~IClassicMaterialParameters() = default;
  virtual double GetMaterialGammaSat(const TQvxMaterial_Virtual* AMaterial) const = 0;
  virtual double GetMaterialGammaUnsat(const TQvxMaterial_Virtual* AMaterial) const = 0;
  // The weight of a plate: its 2D weight per area where the set has one, else its unit weight.
  virtual double GetMaterialPlateWeight(const TQvxMaterial_Virtual* AMaterial) const = 0;
};

// The saturated and unsaturated unit weights of the element's soil in the
// model's presentation units, from the classic sets or the framework's
// materials (whichever the program uses); both 0 without a material.
void SoilUnitWeightsInPresentation(TDataModel& ADataModel, const IClassicMaterialParameters& AParameters,
                                   const TSoilElem& ASoilElem, double& AGammaSat, double& AGammaUnsat);

// Wet and dry area of one soil element.
struct TSoilElemAreas {
  double Wet = 0.0;
  double Dry = 0.0;
};

// How far an element lies below the phreatic level.
enum class TSaturationState : std::uint8_t { ssDry = 0, ssWet = 1, ssPartlyWet = 2 };

class TSoilBodyForces2D {
public:
  TSoilBodyForces2D(TDataModel& ADataModel, const ISoilBodySelection& ASelection,
                    const ISoilBodyNodeValues& ANodeValues, const IClassicMaterialParameters& AMaterialParameters);

  bool IsAxiSymetric() const { return FIsAxiSymetric; }
  // Active, unfiltered and shown.
  bool IsSelectedSoilElem(const TSoilElem& ASoilElem) const;

  // --- weight and centre of gravity -----------------------------------------------------

  // Weight, gravity force (0, -W, 0) and centre of gravity of the selected
  // soil and of the shown, enabled plates.
  void CalculateGravity(TForceData& AForceData) const;
  // ctPActive for a fully coupled calculation, else ctPSteadyWithSuction.
  TContourType GetPhreaticPressureContourType() const;
  // In model units (times the mean radius in axisymmetric models).
  TSoilElemAreas GetSoilElemAreas(TSoilElem& ASoilElem) const;
  TSaturationState GetSaturationState(TSoilElem& ASoilElem) const;
  // The wet part of the element's sub-triangles.
  double GetWetArea(TSoilElem& ASoilElem) const;
  // The wet part of the triangle of element nodes A, B, C.
  double GetWetAreaOfTriangle(TSoilElem& ASoilElem, std::int32_t A, std::int32_t B, std::int32_t C) const;
  // Saturated and unsaturated unit weight of the element's soil, presentation units.
  void GetSoilUnitWeights(const TSoilElem& ASoilElem, double& AGammaSat, double& AGammaUnsat) const;
  // The weight per length of a plate, presentation units.
  double GetPlateWeight(const TStructure& APlate) const;

  // --- structures, loads and anchors ----------------------------------------------------

  // The numbers of the nodes of the selected soil and of the shown, enabled
  // plates and geogrids.
  void CollectSelectedNodes(const TForceData& AForceData);
  const std::vector<std::int32_t>& SelectedNodes() const { return FSelectedNodes; }
  bool IsNodeSelected(const TNode& ANode) const;
  // Clears the structure information, then point loads, line loads,
  // prescribed displacements, fixed-end and node-to-node anchors, the load
  // groups and their equivalent forces.
  void CollectLoadsAndAnchors(TForceData& AForceData) const;
  void CalculateEquivalentLoads(TForceData& AForceData) const;
  // Section forces of unselected plates connected to the ends of shown ones.
  void CalculatePlateConnectionForces(TForceData& AForceData) const;
  // Reactions at fixed ends of shown plates.
  void CalculatePlateSupportReactions(TForceData& AForceData) const;
  // The first other enabled structure of P's type with an end at ANode.
  TStructure* FindConnectedStructure(const TStructure& APlate, const TNode& ANode) const;

  // --- water pressure and soil stress on the boundary ----------------------------------
  // (after the sides are made and linked, their runs built)

  // The side's middle node is fixed in x or in y.
  bool IsSideFixed(const TSFSide& ASide) const;
  // Minus the length of the water load that covers the side exactly, at node
  // AIndex; 0 without one.
  double GetWaterLoadValue(const TSFSide& ASide, std::int32_t AIndex) const;
  // Pore pressure and its force at every side node, merged at shared ends,
  // with the total and the resultant of every run.
  void CalculateWaterPressureForces(TForceData& AForceData) const;
  // Normal and shear stress and their force at every side node, merged at
  // shared ends, with the resultant of every run and the total.
  void CalculateSoilStressForces(TForceData& AForceData) const;
  // Both records of a node that ends one side and begins the next hold the sum of both.
  static void MergeWaterForceAtSideEnds(TSFSideStructure& ASides);
  static void MergeSoilStressAtSideEnds(TSFSideStructure& ASides);
  void CalculateTotalWaterPressure(TForceData& AForceData) const;
  void CalculateTotalSoilStress(TForceData& AForceData) const;
  void CalculateEquivalentWaterPressure(TForceData& AForceData) const;
  void CalculateEquivalentSoilStress(TForceData& AForceData) const;

  // Stored values in presentation units.
  double ToPresentation(double AValue, TQuantityType_DataModel AQuantityType) const;
  TQvxPointRec VectorToPresentation(const TQvxPointRec& AValue, TQuantityType_DataModel AQuantityType) const;

  // The reference pore pressures of an element's nodes.
  struct TNodePressures;

private:
  TNodePressures nodePressures(TSoilElem& ASoilElem, TContourType AContourType) const;
  TSoilElemAreas soilElemAreas(TSoilElem& ASoilElem, TContourType AContourType) const;
  // The first two local axes of a plate at one of its end nodes.
  void endAxes(const TStructure& APlate, const TNode& AEnd, TQvxPointRec& AAxis1, TQvxPointRec& AAxis2) const;
  bool isShownPlate(const TStructure& AStructure) const;
  // The node's part of the side in presentation length, times its radius in axisymmetric models.
  double nodeWeight(const TSFSide& ASide, std::int32_t AIndex) const;
  double radiusFactor(const TNode& ANode) const;

  TDataModel& FDataModel;
  const ISoilBodySelection& FSelection;
  const ISoilBodyNodeValues& FNodeValues;
  const IClassicMaterialParameters& FMaterialParameters;
  std::vector<std::int32_t> FSelectedNodes;
  bool FIsAxiSymetric = false;
  // Stored lengths to presentation lengths.
  double FDistanceFactor = 1.0;
};

}  // namespace qvx
