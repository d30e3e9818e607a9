// The data of a forces view: the forces that act on the soil body its visible
// selection makes, refilled on every change of the selection (by the 2D or the
// 3D force analysis), with the view's display manager of forces and its scene
// (the 2D or the 3D forces scene). The title names the largest soil force,
// structural force and stress; the description the call type, the step and
// ", forces". A stored view of kind 8 is loaded back as forces view data.
#pragma once

#include <memory>
#include <string>

#include "features/forces/SoilBodyForceBuilder3D.h"
#include "features/forces/SoilBodyForces2D.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {

class TForceData;

// The unit weights of classic material sets by their parameter kinds.
class TClassicMaterialKindParameters : public IClassicMaterialParameters, public IClassicStructureParameters {
public:
  double GetMaterialGammaSat(const TQvxMaterial_Virtual* AMaterial) const override;
  double GetMaterialGammaUnsat(const TQvxMaterial_Virtual* AMaterial) const override;
  double GetMaterialPlateWeight(const TQvxMaterial_Virtual* AMaterial) const override;
  double GetPlateThickness(const TQvxMaterial_Virtual* AMaterial) const override;
  double GetBeamArea(const TQvxMaterial_Virtual* AMaterial) const override;
  double GetStructureUnitWeight(const TQvxMaterial_Virtual* AMaterial) const override;
};

class TVisualizationDataForces : public TVisualizationDataModel {
public:
  static constexpr std::int32_t kViewIdentifier = 8;

  ~TVisualizationDataForces() override;
  std::string ClassName() const override { return "TVisualizationDataForces"; }

  TForceData& ForceData() const { return *FForceData; }

  // "Force results" and the three maxima of the force data.
  TTitleLines DetermineTitleText() const override;
  // "<call type>, <phase and step>, forces", without the step part when there is none.
  std::string GetDescription() const override;
  // Without soil elements nothing happens; else the 2D interfaces follow their
  // soil elements' visibility, the force data is built anew and the scene re-initialised.
  void VisibleSelectionChanged() override;

  // The node values and material parameters the force analysis reads (the data
  // model's and the classic sets' unless a test gives its own; not owned).
  void SetAnalysisSources(const ISoilBodyNodeValues* ANodeValues, const IClassicMaterialParameters* AMaterials,
                          const IClassicStructureParameters* AStructures);

protected:
  friend class TVisualizationData;
  explicit TVisualizationDataForces(TVisualizationProject_Abstract* AProjectManager);
  void CreateVisualization() override;
  // Always a new forces display manager showing "Forces plot"; the arguments are not used.
  std::unique_ptr<TDisplayManager> CreateDisplayManager(const TDisplayManager* ADisplayManager,
                                                        const TReportInformation* ADisplayType) override;
  std::unique_ptr<TVisualizationData> CreateEmptyClone() const override;

private:
  void hideInterfacesOfHiddenSoil();
  // Created before the base's construction asks for the scene.
  std::unique_ptr<TForceData> FForceData;
  const ISoilBodyNodeValues* FNodeValues = nullptr;
  const IClassicMaterialParameters* FMaterials = nullptr;
  const IClassicStructureParameters* FStructures = nullptr;
};

// Registers and unregisters kind 8 with the view-data manager.
void RegisterForcesViewData();
void UnregisterForcesViewData();

}  // namespace qvx
