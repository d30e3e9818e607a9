/*
 * Maps a contour type to its scale group and runs the cross-section view of structural forces. The
 * force held in FContourType drives the rest: SetContourType announces a change and derives a
 * display type from the report catalogue, GetScaleGroup maps the force, and the XML methods save,
 * check and restore it. Construct and the XML load write the field directly, so neither goes
 * through the change event or the catalogue lookup here.
 */
#include "features/forces/DisplayManagerStructuralForces.h"

#include <memory>
#include <optional>

#include <pugixml.hpp>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

TScaleGroup StructuralForcesScaleGroup(std::int32_t AFamily, TContourType AContourType) {
  using enum TScaleGroup;
  using enum TContourType;
  // The family decides before the contour type does: ct2DQ gives sgStructuralForcesShearForce
  // here, but sgUndefined in the structure family below.
  if (AFamily == TDisplayManagerStructuralForcesBase::kForces2DScaleFamily) {
    switch (AContourType) {
      case ct2DNx: return sgStructuralForcesNormalForce;
      case ct2DQ: return sgStructuralForcesShearForce;
      case ct2DM: return sgStructuralForcesBendingMoment;
      default: return sgUndefined;
    }
  }
  if (AFamily == TDisplayManagerStructuralForcesBase::kStructureForcesScaleFamily) {
    switch (AContourType) {
      case ctLinearStructureN:
      case ctPlaneStructureN11:
      case ctPlaneStructureN22: return sgStructuralForcesNormalForce;
      case ctPlaneStructureQ12:
      case ctPlaneStructureQ23:
      case ctPlaneStructureQ13: return sgStructuralForcesShearForce;
      case ctLinearStructureM2:
      case ctLinearStructureM3:
      case ctPlaneStructureM11:
      case ctPlaneStructureM22:
      case ctPlaneStructureM12:
      case ctLinearStructureM1: return sgStructuralForcesBendingMoment;
      default: return sgUndefined;
    }
  }
  // Reached for a family that is neither of the two, whatever the contour type. A contour type
  // that does not fit a known family returns sgUndefined instead.
  throw Exception(Format("Fatal error: unknown contour scale group %d", {AFamily}));
}

void TDisplayManagerCrossSectionStructuralForces::Construct(const TReportInformation* ADisplayType,
                                                            const TDisplayManager* ADisplayManager,
                                                            const TDisplayManProjectData& AProjectData,
                                                            TModelComponentSet AStructureTypes) {
  TDisplayManagerCrossSection::Construct(ADisplayType, ADisplayManager, AProjectData, AStructureTypes);
  // The legend follows the computed extremes of the diagrams.
  FMinMaxLocked = false;
  FContourType = TContourType::ctPlaneStructureN11;
}

void TDisplayManagerCrossSectionStructuralForces::SetContourType(TContourType AContourType) {
  if (AContourType != FContourType) {
    // The field is set before the event, so a handler that asks GetContourType gets the new force.
    // The display type is still the old one at that moment.
    FContourType = AContourType;
    FContourTypeChangeEvent.Notify(AContourType);
  }
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  const TReportInformation* found =
      catalogue ? catalogue->FindInformationOfContourType(TReportOutputType::otImage, AContourType) : nullptr;
  // Without an item of the force the view keeps showing what it shows.
  const TReportInformation& source = found ? *found : DisplayType();
  // The cut modes are narrowed on a private copy, since the source is a const catalogue item or
  // the display type in use, which the comparison below still needs unchanged.
  auto item = std::make_unique<TReportInformation>();
  item->Assign(source);
  item->FCrossSectionModeSet = TCrossSectionSet{TCrossSectionType::cstFree};
  if (DisplayType().IsEqual(item.get())) {
    // The item shown already: it still takes the copy's cut modes and starts
    // its legend and extremes anew, as a new display type does.
    FDisplayType->Assign(*item);
    FLegendData->ResetSettings();
    ResetMinMaxValues();
  } else {
    // The copy is destroyed when this method returns, so the pointer passed here is valid for the
    // length of the call only.
    SetDisplayType(item.get());
  }
}

TScaleGroup TDisplayManagerCrossSectionStructuralForces::GetScaleGroup() const {
  const TScaleGroup group =
      StructuralForcesScaleGroup(TDisplayManagerStructuralForcesBase::kStructureForcesScaleFamily, FContourType);
  // A force outside the structure family falls back to the base class: ct2DM or ctNone maps to
  // sgUndefined and takes that path, while ctLinearStructureM2 gives the bending moment group
  // directly.
  return group != TScaleGroup::sgUndefined ? group : TDisplayManagerCrossSection::GetScaleGroup();
}

void TDisplayManagerCrossSectionStructuralForces::SetPlotTypes() {
  SetAllowedPlotTypes({TPlotType::ptDistribution, TPlotType::ptDistributionOpen}, TPlotType::ptDistribution);
}

void TDisplayManagerCrossSectionStructuralForces::SaveAdditionalToXML(pugi::xml_node& ANode) const {
  TDisplayManagerCrossSection::SaveAdditionalToXML(ANode);
  // The force is stored as its enum number, so reordering TContourType would change what saved
  // views mean.
  WriteXmlInteger(ANode, "ForceType", static_cast<std::int64_t>(FContourType));
}

void TDisplayManagerCrossSectionStructuralForces::CheckAdditionalXML(const pugi::xml_node& ANode) const {
  TDisplayManagerCrossSection::CheckAdditionalXML(ANode);
  const std::optional<std::int32_t> force = ReadXmlInteger(ANode, "ForceType");
  // A missing element passes. The lowest number accepted is 0 and the highest is ContourTypeCount
  // - 1, which keeps the enum cast in LoadAdditionalFromXML within the known types.
  if (force && (*force < 0 || *force >= static_cast<std::int32_t>(ContourTypeCount)))
    throw EConvertError(Format("'%d' is not a valid contour type (element ForceType)", {*force}));
}

void TDisplayManagerCrossSectionStructuralForces::LoadAdditionalFromXML(const pugi::xml_node& ANode) {
  TDisplayManagerCrossSection::LoadAdditionalFromXML(ANode);
  CheckAdditionalXML(ANode);
  // Read only after the check has passed, so a bad number throws while FContourType still holds
  // its old value; the base class has loaded its part by then.
  const std::optional<std::int32_t> force = ReadXmlInteger(ANode, "ForceType");
  FContourType = force ? static_cast<TContourType>(*force) : TContourType::ctNone;
}

}  // namespace qvx
