// The display managers of the structural-forces views: the 3D view of volume
// piles (normal force first, the 3D scale groups), the 2D view of volume plates
// (bending moment first, the 2D scale groups) and the cross-section view of
// structural forces. Each keeps the force or moment shown, announces a change
// of it, saves it with the view as "ForceType" and offers the two diagram plot
// types only.
#pragma once

#include <cstdint>

#include "core/MulticastEvent.h"
#include "visualization/core/DisplayManagers.h"

namespace qvx {

// The scale group of a force in the family (kForces2DScaleFamily or
// kStructureForcesScaleFamily); sgUndefined for a force outside it. Exception
// "Fatal error: unknown contour scale group %d" for another family.
TScaleGroup StructuralForcesScaleGroup(std::int32_t AFamily, TContourType AContourType);

class TDisplayManagerStructuralForces : public TDisplayManagerStructuralForcesBase {
public:
  std::string ClassName() const override { return "TDisplayManagerStructuralForces"; }

protected:
  friend class TDisplayManager;
  TDisplayManagerStructuralForces() = default;
  TContourType GetDefaultContourType() const override { return TContourType::ctLinearStructureN; }
  std::int32_t GetContourScaleGroup() const override { return kStructureForcesScaleFamily; }
};

class TDisplayManagerSoilStructureForces : public TDisplayManagerStructuralForcesBase {
public:
  std::string ClassName() const override { return "TDisplayManagerSoilStructureForces"; }

protected:
  friend class TDisplayManager;
  TDisplayManagerSoilStructureForces() = default;
  TContourType GetDefaultContourType() const override { return TContourType::ct2DM; }
  std::int32_t GetContourScaleGroup() const override { return kForces2DScaleFamily; }
};

class TDisplayManagerCrossSectionStructuralForces : public TDisplayManagerCrossSection {
public:
  using TContourTypeChangeEvent = TMulticastEvent<TContourType>;

  std::string ClassName() const override { return "TDisplayManagerCrossSectionStructuralForces"; }

  TContourType GetContourType() const { return FContourType; }
  // Notifies OnContourTypeChanged when the force changes; in every case the
  // catalogue's image item of the force (free cuts only) becomes the display type.
  void SetContourType(TContourType AContourType);
  TContourTypeChangeEvent& OnContourTypeChanged() { return FContourTypeChangeEvent; }

  // The 3D scale group of the force; the display type's for other forces.
  TScaleGroup GetScaleGroup() const override;
  // ptDistribution and ptDistributionOpen; the current one kept when it is one of them.
  void SetPlotTypes() override;

protected:
  friend class TDisplayManager;
  TDisplayManagerCrossSectionStructuralForces() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  void SaveAdditionalToXML(pugi::xml_node& ANode) const override;
  // The stored force (ctNone without one), without the event or a new display type.
  void LoadAdditionalFromXML(const pugi::xml_node& ANode) override;
  void CheckAdditionalXML(const pugi::xml_node& ANode) const override;

private:
  TContourTypeChangeEvent FContourTypeChangeEvent{this};
  TContourType FContourType = TContourType::ctPlaneStructureN11;
};

}  // namespace qvx
