/*
 * Turns the settings and curves of a cross-section chart into axis titles, units and abscissa
 * values, and carries both to and from XML. Settings and curve data travel separately: the
 * settings hold the abscissa mode and the contour type, while the data element nests everything
 * needed to draw the curves again. Enumeration numbers are mostly taken from XML unchecked and
 * judged when used: an unknown abscissa mode throws, whereas a contour type that names no quantity
 * gives empty texts.
 */
#include "features/curves/paths/CsCurvesGraphState.h"

#include <pugixml.hpp>

#include "core/Translate.h"
#include "features/curves/CurveXml.h"
#include "features/curves/paths/CsCurvesConnection.h"
#include "model/GenInfo.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace {

// Never returns, so the switches that end here need no value after them. AWithColon picks between
// the two message texts: the axis title and the unit use the colon, the point value does not.
[[noreturn]] void UnknownLineVariableMode(TLineVariableMode AMode, bool AWithColon) {
  throw Exception(
      Format(AWithColon ? "Fatal error: unknown line variable mode: %d" : "Fatal error: unknown line variable mode %d",
             {static_cast<int>(AMode)}));
}

[[noreturn]] void UnknownAxis(TAxes AAxis) {
  throw Exception(Format("Fatal error: unknown axis type: %d", {static_cast<int>(AAxis)}));
}

// A contour type that names a quantity: neither undefined, nor none, nor an
// ordinal beyond the table (a chart stored by another version may carry one).
bool NamesQuantity(TContourType AContourType) {
  // The contour type tables are indexed directly with the type, so callers must ask here before
  // they read a caption or a quantity kind.
  const auto ordinal = static_cast<std::size_t>(AContourType);
  return AContourType != TContourType::ctUndefined && AContourType != TContourType::ctNone &&
         ordinal < ContourTypeCount;
}

}  // namespace

// A mode without a case leaves the switch and reaches the throw below it, which is how a stored
// number such as 7 is reported.
double GetLineVariableValue(const TCrossSectionCurvePoint& APoint, TLineVariableMode AMode) {
  switch (AMode) {
    case TLineVariableMode::lvmLength: return APoint.FDistance;
    case TLineVariableMode::lvmAngle: return APoint.FAngle;
    case TLineVariableMode::lvmX: return APoint.FPosition.X;
    case TLineVariableMode::lvmY: return APoint.FPosition.Y;
    case TLineVariableMode::lvmZ: return APoint.FPosition.Z;
  }
  UnknownLineVariableMode(AMode, false);
}

// ---- the curves data ----------------------------------------------------------------------------------------------

void TCrossSectionCurvesData::SaveToXML(pugi::xml_node& AParentNode) const {
  // Names stay UTF-8: every name survives the round trip.
  pugi::xml_node names = AParentNode.append_child("StepNames");
  // No index is written: entry i of the names and entry i of the geometries belong together by
  // element order alone.
  for (const std::string& name : StepNames) curve_xml::WriteString(names, "StepName", name);
  pugi::xml_node geometries = AParentNode.append_child("CrossSectionGeometries");
  for (const std::vector<TCrossSectionCurveSegmentGroup>& groups : CrossSectionGeometries) {
    // A step without groups still gets its empty element; without it, later steps would move up
    // one place on loading and lose their titles.
    pugi::xml_node geometry = geometries.append_child("CrossSectionGeometry");
    for (const TCrossSectionCurveSegmentGroup& group : groups) {
      pugi::xml_node groupNode = geometry.append_child("CrossSectionSegmentGroup");
      SaveCrossSectionCurveSegmentGroupToXML(group, groupNode);
    }
  }
  curve_xml::WriteInteger(AParentNode, "CsCurveContourType", static_cast<std::int64_t>(FContourType));
  if (FValueQuantity != TQuantityType_DataModel::qtdmUndefined)
    curve_xml::WriteInteger(AParentNode, "CsCurveValueQuantity", static_cast<std::int64_t>(FValueQuantity));
}

// Lists are cleared before the search for their elements, so a second load into the same object
// never mixes old and new curves.
void TCrossSectionCurvesData::LoadFromXML(const pugi::xml_node& AParentNode) {
  StepNames.clear();
  if (const pugi::xml_node names = curve_xml::FindNode(AParentNode, "StepNames"))
    for (const pugi::xml_node& name : names.children("StepName")) StepNames.emplace_back(name.text().get());
  CrossSectionGeometries.clear();
  if (const pugi::xml_node geometries = curve_xml::FindNode(AParentNode, "CrossSectionGeometries"))
    for (const pugi::xml_node& geometry : geometries.children("CrossSectionGeometry")) {
      // The reference stays valid because nothing else is appended to CrossSectionGeometries until
      // this step's groups are read.
      std::vector<TCrossSectionCurveSegmentGroup>& groups = CrossSectionGeometries.emplace_back();
      for (const pugi::xml_node& groupNode : geometry.children("CrossSectionSegmentGroup"))
        groups.push_back(CrossSectionCurveSegmentGroupFromXML(groupNode));
    }
  // Only the low 16 bits are kept and the number is not compared with the table here;
  // NamesQuantity does that before each lookup.
  if (const std::optional<std::int32_t> type = curve_xml::ReadInteger(AParentNode, "CsCurveContourType"))
    FContourType = static_cast<TContourType>(static_cast<std::uint16_t>(*type));
  // Reset first, since the element is absent whenever the contour type's own quantity applies;
  // otherwise a quantity from an earlier load would remain.
  FValueQuantity = TQuantityType_DataModel::qtdmUndefined;
  if (const std::optional<std::int32_t> quantity = curve_xml::ReadInteger(AParentNode, "CsCurveValueQuantity");
      quantity && *quantity > 0 && *quantity < static_cast<std::int32_t>(EnumCount<TQuantityType_DataModel>()))
    FValueQuantity = static_cast<TQuantityType_DataModel>(*quantity);
}

// ---- the graph state ----------------------------------------------------------------------------------------------

std::string TCsCurveGraphState::GetAxesDescription(TAxes AAxis) const {
  switch (AAxis) {
    case TAxes::XAxis:
      switch (FLineVariableMode) {
        case TLineVariableMode::lvmLength: return TranslateText("Length");
        case TLineVariableMode::lvmAngle: return TranslateText("Angle");
        case TLineVariableMode::lvmX: return TranslateText("X coordinate");
        case TLineVariableMode::lvmY: return TranslateText("Y coordinate");
        case TLineVariableMode::lvmZ: return TranslateText("Z coordinate");
      }
      // Reached only when no mode matched. The call does not return, so control cannot run on into
      // the Y axis case.
      UnknownLineVariableMode(FLineVariableMode, true);
    case TAxes::YAxis: {
      const TContourType type = FCrossSectionCurvesData.FContourType;
      return NamesQuantity(type) ? ContourTypeCaptions()[type] : std::string();
    }
    default: UnknownAxis(AAxis);
  }
}

// Works in two steps: the axis first selects a quantity, then the general information turns that
// quantity into a unit text. A bad mode or axis therefore throws even when there is no general
// information.
std::string TCsCurveGraphState::GetUnit(TAxes AAxis) const {
  TQuantityType_DataModel quantity = TQuantityType_DataModel::qtdmUndefined;
  switch (AAxis) {
    case TAxes::XAxis:
      switch (FLineVariableMode) {
        case TLineVariableMode::lvmAngle: quantity = TQuantityType_DataModel::qtdmAngle; break;
        case TLineVariableMode::lvmLength:
        case TLineVariableMode::lvmX:
        case TLineVariableMode::lvmY:
        case TLineVariableMode::lvmZ: quantity = TQuantityType_DataModel::qtdmDistance; break;
        default: UnknownLineVariableMode(FLineVariableMode, true);
      }
      break;
    case TAxes::YAxis: {
      const TContourType type = FCrossSectionCurvesData.FContourType;
      // Comes before the choice below, so a value quantity that is set has no effect while the
      // contour type names none.
      if (!NamesQuantity(type)) return {};
      // The explicit quantity wins over the table: if it is a force and the table lists another
      // kind for this contour type, the axis shows the force unit.
      quantity = FCrossSectionCurvesData.FValueQuantity != TQuantityType_DataModel::qtdmUndefined
                     ? FCrossSectionCurvesData.FValueQuantity
                     : ContourTypeQuantityKinds()[type];
      break;
    }
    default: UnknownAxis(AAxis);
  }
  return FGenInfo ? FGenInfo->QuantityTypeToString(quantity) : std::string();
}

// Elements that are missing leave the current setting alone. The mode is cut to 8 bits and not
// checked: 3 becomes lvmY, while 7 is stored and throws once a title, unit or value is requested.
void TCsCurveGraphState::LoadSettingsFromXML(const pugi::xml_node& AParentNode) {
  if (const std::optional<std::int32_t> mode = curve_xml::ReadInteger(AParentNode, "LineVariableMode"))
    FLineVariableMode = static_cast<TLineVariableMode>(static_cast<std::uint8_t>(*mode));
  // The same field is also filled by LoadDataFromXML, so when both are read and both carry the
  // element, the later call decides.
  if (const std::optional<std::int32_t> type = curve_xml::ReadInteger(AParentNode, "CsCurveContourType"))
    FCrossSectionCurvesData.FContourType = static_cast<TContourType>(static_cast<std::uint16_t>(*type));
}

void TCsCurveGraphState::SaveSettingsToXML(pugi::xml_node& AParentNode) const {
  curve_xml::WriteInteger(AParentNode, "LineVariableMode", static_cast<std::int64_t>(FLineVariableMode));
  curve_xml::WriteInteger(AParentNode, "CsCurveContourType",
                          static_cast<std::int64_t>(FCrossSectionCurvesData.FContourType));
}

// Without the element the curves already held stay as they are, unlike a present but empty
// element, which clears names and geometries.
void TCsCurveGraphState::LoadDataFromXML(const pugi::xml_node& AParentNode) {
  if (const pugi::xml_node data = curve_xml::FindNode(AParentNode, "CrossSectionCurvesData"))
    FCrossSectionCurvesData.LoadFromXML(data);
}

void TCsCurveGraphState::SaveDataToXML(pugi::xml_node& AParentNode) const {
  // The separate child keeps the contour type of the data apart from the one SaveSettingsToXML
  // writes, even if both are given the same parent.
  pugi::xml_node data = AParentNode.append_child("CrossSectionCurvesData");
  FCrossSectionCurvesData.SaveToXML(data);
}

}  // namespace qvx
