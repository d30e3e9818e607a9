// What a cross-section curves chart keeps besides its curves: the property of
// the points that serves as abscissa, and the arranged segments of every step
// with the step titles and the contour type of the values, so that a saved
// chart can be shown again without cutting the model anew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "features/curves/GraphTypeState.h"
#include "visualization/core/CrossSectionCurves.h"

namespace qvx {

class TGenInfo;

// The abscissa of the points of a cross-section curve; stored as its number.
enum class TLineVariableMode : std::uint8_t { lvmLength = 0, lvmAngle = 1, lvmX = 2, lvmY = 3, lvmZ = 4 };

// The abscissa of APoint for AMode; Exception "Fatal error: unknown line
// variable mode %d" for a mode outside the enumeration.
double GetLineVariableValue(const TCrossSectionCurvePoint& APoint, TLineVariableMode AMode);

class TCrossSectionCurvesData {
public:
  // Entry i: the title of curve i (the name of the i-th step computed).
  std::vector<std::string> StepNames;
  // Entry i: the arranged groups of step i.
  TCrossSectionCurveData CrossSectionGeometries;
  TContourType FContourType = TContourType::ctUndefined;
  // The quantity of the values where the source view's is not the contour type's own (qtdmUndefined: the
  // contour type's): a volume pile's shear forces are forces, as its view and table give them.
  TQuantityType_DataModel FValueQuantity = TQuantityType_DataModel::qtdmUndefined;

  // "StepNames", "CrossSectionGeometries", "CsCurveContourType" and, when set, "CsCurveValueQuantity" into
  // AParentNode.
  void SaveToXML(pugi::xml_node& AParentNode) const;
  // Replaces the names and the geometries by those read (empty when missing);
  // the contour type only when present; the value quantity as read (the contour type's when missing or of no
  // quantity this version knows).
  void LoadFromXML(const pugi::xml_node& AParentNode);
};

class TCsCurveGraphState : public TSpecificGraphTypeState {
public:
  // AGenInfo (not owned, may be null) gives the unit texts.
  explicit TCsCurveGraphState(const TGenInfo* AGenInfo) : FGenInfo(AGenInfo) {}

  // X: the translated title of the line variable mode; Y: the caption of the
  // contour type (empty for ctUndefined and ctNone); Exception "Fatal error:
  // unknown axis type: %d" for Z.
  std::string GetAxesDescription(TAxes AAxis) const override;
  // The presentation unit of the axis's quantity (empty without general
  // information, and on Y for ctUndefined and ctNone).
  std::string GetUnit(TAxes AAxis) const override;
  void LoadSettingsFromXML(const pugi::xml_node& AParentNode) override;
  void SaveSettingsToXML(pugi::xml_node& AParentNode) const override;
  void LoadDataFromXML(const pugi::xml_node& AParentNode) override;
  void SaveDataToXML(pugi::xml_node& AParentNode) const override;

  TLineVariableMode LineVariableMode() const { return FLineVariableMode; }
  void SetLineVariableMode(TLineVariableMode AValue) { FLineVariableMode = AValue; }
  // Set when the curves manager shows a saved chart: its steps cannot be chosen anew.
  bool IsLoadedFromCurvesManager() const { return FIsLoadedFromCurvesManager; }
  void SetIsLoadedFromCurvesManager(bool AValue) { FIsLoadedFromCurvesManager = AValue; }
  TCrossSectionCurvesData& CrossSectionCurvesData() { return FCrossSectionCurvesData; }
  const TCrossSectionCurvesData& CrossSectionCurvesData() const { return FCrossSectionCurvesData; }

private:
  TLineVariableMode FLineVariableMode = TLineVariableMode::lvmLength;
  const TGenInfo* FGenInfo = nullptr;
  bool FIsLoadedFromCurvesManager = false;
  TCrossSectionCurvesData FCrossSectionCurvesData;
};

}  // namespace qvx
