/*
 * Moves a stored view between memory and its XML element. Loading parses the numbers into locals
 * before it touches a field, then asks the registry for the kind behind the identifier, lets that
 * kind make an empty view and has the view read its own element. Saving goes the other way,
 * turning the view's class name into the identifier.
 */
#include "visualization/core/StoredView.h"

#include <exception>
#include <pugixml.hpp>
#include <utility>

#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationDataManager.h"

namespace qvx {

namespace stored_view {

constexpr const char* kStepAttribute = "Step";
constexpr const char* kPhaseAttribute = "Phase";
constexpr const char* kIdentifierAttribute = "ID";
constexpr const char* kDescriptionElement = "Description";
constexpr const char* kDataElement = "VisualizationData";

// The integer value of the attribute, ADefault when it is missing.
std::int32_t IntegerAttribute(const pugi::xml_node& AElement, const char* AName, std::int32_t ADefault) {
  // Only an absent attribute takes the default; one that is present must parse once trimmed,
  // otherwise the error names it.
  const pugi::xml_attribute attribute = AElement.attribute(AName);
  if (!attribute) return ADefault;
  const std::string_view text = Trim(std::string_view(attribute.value()));
  std::int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw EConvertError(Format("'%s' is not a valid integer value (attribute %s of element %s)",
                               {std::string(text), AName, std::string(AElement.name())}));
  return value;
}

}  // namespace stored_view

using namespace stored_view;

// Defined here and not in the header, where TVisualizationDataBase is only declared: the
// unique_ptr needs the complete type to delete it.
TStoredView::TStoredView() = default;
TStoredView::~TStoredView() = default;

void TStoredView::SetVisualizationDataBase(std::unique_ptr<TVisualizationDataBase> AValue) {
  FVisualizationDataBase = std::move(AValue);
}

std::string TStoredView::StepPhaseDescription() const {
  return Format(TranslateText("Step %d (phase %d)"), {FStepNr, FPhaseNr});
}

std::string TStoredView::TypeDescription() const {
  return FVisualizationDataBase ? TVisualizationDataManager::GetDescription(FVisualizationDataBase->ClassName())
                                : TVisualizationDataManager::DescriptionOfIdentifier(-1);
}

std::int32_t TStoredView::IconID() const {
  return FVisualizationDataBase
             ? TVisualizationDataManager::GetIconID(FVisualizationDataBase->ClassName(), FVisualizationDataBase->Is3D())
             : 0;
}

void TStoredView::LoadFromXML(const pugi::xml_node& AElement, TVisualizationProject_Abstract* AProjectManager) {
  // IntegerAttribute can throw, so all three numbers are read before the first field is assigned.
  const std::int32_t step = IntegerAttribute(AElement, kStepAttribute, 0);
  const std::int32_t phase = IntegerAttribute(AElement, kPhaseAttribute, 0);
  const pugi::xml_node data = FindXmlElement(AElement, kDataElement);
  // A missing data element and one without an identifier both give -1.
  const std::int32_t identifier = data ? IntegerAttribute(data, kIdentifierAttribute, -1) : -1;
  const pugi::xml_node description = FindXmlElement(AElement, kDescriptionElement);

  FStepNr = step;
  FPhaseNr = phase;
  FDescription = description ? description.text().get() : "";
  // The former view data goes first, so a load that fails below cannot leave it beside the new
  // step and description.
  FVisualizationDataBase.reset();
  const auto kind = TVisualizationDataManager::GetVisualizationDataBaseClass(identifier);
  if (!kind || !kind->CreateEmpty) return;
  try {
    // The view is built in a local and moved in only once its own load succeeded; a half-read one
    // is freed on the way out.
    std::unique_ptr<TVisualizationDataBase> view = kind->CreateEmpty(AProjectManager);
    view->LoadFromXML(data);
    FVisualizationDataBase = std::move(view);
  } catch (const std::exception&) {
    // A view that cannot be rebuilt is stored without view data.
  }
}

// ARoot is the stored-view element itself. Attributes and children are appended, not replaced, so
// it should come in without them.
void TStoredView::SaveToXML(pugi::xml_node& ARoot) const {
  ARoot.append_attribute(kStepAttribute).set_value(IntToStr(FStepNr).c_str());
  ARoot.append_attribute(kPhaseAttribute).set_value(IntToStr(FPhaseNr).c_str());
  ARoot.append_child(kDescriptionElement).text().set(FDescription.c_str());
  if (!FVisualizationDataBase) return;
  const std::int32_t identifier = TVisualizationDataManager::GetIdentifier(FVisualizationDataBase->ClassName());
  // Checked before the child is made, so no data element without an identifier is written.
  if (identifier < 0) return;
  pugi::xml_node data = ARoot.append_child(kDataElement);
  data.append_attribute(kIdentifierAttribute).set_value(IntToStr(identifier).c_str());
  FVisualizationDataBase->SaveToXML(data);
}

}  // namespace qvx
