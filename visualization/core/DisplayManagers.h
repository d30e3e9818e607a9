// The display managers of the kinds of view: model views, the forces view,
// structure views, structures in a cross section, cross-section views and the
// base of the structural-forces views. Each decides its flag manager, how a
// requested display type becomes one the view can show (following the report
// items' chains of alternatives to a fixed fallback), which plot types every
// display type offers and which is chosen first, and its default scale groups.
//
// Made through TDisplayManager::Create<Kind>(display type, manager to copy,
// project data, model components); the owner then calls SetPlotTypes (the
// structures' manager calls it itself).
#pragma once

#include <cstdint>
#include <memory>

#include "core/MulticastEvent.h"
#include "visualization/core/DisplayManager.h"

namespace qvx {

// The toggle that adds the experimental grid plots to model views.
inline constexpr std::string_view kExperimentalPlotsToggle = "VISTAR_EXPERIMENTAL_PLOTS";

class TDisplayManagerModel : public TDisplayManager {
public:
  std::string ClassName() const override { return "TDisplayManagerModel"; }
  TScaleGroupArray GetDefaultScaleGroups() const override;
  void SetPlotTypes() override;
  // The item a model view shows for the request (see the head of the file).
  virtual const TReportInformation* ResolveDisplayType(const TReportInformation* ARequest,
                                                       const TDisplayManProjectData& AProjectData) const;

protected:
  friend class TDisplayManager;
  TDisplayManagerModel() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const override;
  // The plastic-point flags the call type shows; Exception "Unexpected CallType: %d" for others.
  void ApplyCallTypeFlags();
};

class TDisplayManagerForces : public TDisplayManagerModel {
public:
  std::string ClassName() const override { return "TDisplayManagerForces"; }
  void SetPlotTypes() override;
  const TReportInformation* ResolveDisplayType(const TReportInformation* ARequest,
                                               const TDisplayManProjectData& AProjectData) const override;

protected:
  friend class TDisplayManager;
  TDisplayManagerForces() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const override;
};

// The force shown by a structural-forces view, saved as "ForceType".
class TDisplayManagerStructuralForcesBase : public TDisplayManagerModel {
public:
  using TContourTypeChangeEvent = TMulticastEvent<TContourType>;
  // The families of GetContourScaleGroup.
  static constexpr std::int32_t kForces2DScaleFamily = 0;
  static constexpr std::int32_t kStructureForcesScaleFamily = 1;

  std::string ClassName() const override { return "TDisplayManagerStructuralForcesBase"; }
  void SetPlotTypes() override;
  const TReportInformation* ResolveDisplayType(const TReportInformation* ARequest,
                                               const TDisplayManProjectData& AProjectData) const override;
  // The scale group of the force in the family; the display type's for other forces.
  TScaleGroup GetScaleGroup() const override;

  TContourType GetContourType() const { return FContourType; }
  // Notifies OnContourTypeChanged when the force changes.
  void SetContourType(TContourType AValue);
  TContourTypeChangeEvent& OnContourTypeChanged() { return FContourTypeChangeEvent; }

protected:
  TDisplayManagerStructuralForcesBase() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  void SaveAdditionalToXML(pugi::xml_node& ANode) const override;
  void LoadAdditionalFromXML(const pugi::xml_node& ANode) override;
  void CheckAdditionalXML(const pugi::xml_node& ANode) const override;
  virtual TContourType GetDefaultContourType() const = 0;
  virtual std::int32_t GetContourScaleGroup() const = 0;

private:
  TContourTypeChangeEvent FContourTypeChangeEvent{this};
  TContourType FContourType = TContourType::ctNone;
};

class TDisplayManagerStructures : public TDisplayManager {
public:
  std::string ClassName() const override { return "TDisplayManagerStructures"; }
  TScaleGroupArray GetDefaultScaleGroups() const override;
  void SetPlotTypes() override;
  // The item, or the first alternative for the view's structures, else "Total displacements".
  void SelectDisplayType(const TReportInformation* ARequest);

protected:
  friend class TDisplayManager;
  TDisplayManagerStructures() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const override;
};

class TDisplayManagerCSStructures : public TDisplayManager {
public:
  std::string ClassName() const override { return "TDisplayManagerCSStructures"; }
  // Displacements including the relative displacements of interfaces.
  bool IsDisplacement() const override;
  void SetPlotTypes() override;
  // The item, or the first alternative for the view's structures, else "Deformed mesh".
  void SelectDisplayType(const TReportInformation* ARequest);

protected:
  friend class TDisplayManager;
  TDisplayManagerCSStructures() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const override;
};

class TDisplayManagerCrossSection : public TDisplayManager {
public:
  std::string ClassName() const override { return "TDisplayManagerCrossSection"; }
  // The item when it may be shown in cross sections, else its first such alternative,
  // else "Deformed mesh" (calculation results) or "Connectivity plot".
  void SetDisplayType(const TReportInformation* AValue) override;
  void SetPlotTypes() override;
  TCrossSectionType CrossSectionType() const { return FCrossectionType; }

protected:
  friend class TDisplayManager;
  TDisplayManagerCrossSection() = default;
  void Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                 const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) override;
  std::unique_ptr<TFlagManager> CreateFlagManager(TCallType ACallType, bool AIs3D) const override;

private:
  TCrossSectionType FCrossectionType = TCrossSectionType::cstNone;
};

}  // namespace qvx
