/*
 * Chooses which tree controllers make up the pages of a material's view and keeps the state of
 * those pages. The choice depends on the material's class and on the 3D and MPM settings. The view
 * model holds one caption per page, where a trailing star marks a modified page, and the active
 * index. Page changes go through SetActivePage, which clears the star and notifies observers.
 */
#include "materials/views/classic/MaterialViews.h"

#include <algorithm>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/MaterialsStructural.h"
#include "materials/views/classic/MaterialTreeControllers.h"
#include "materials/views/classic/StructuralTreeControllers.h"
#include "runtime/AsciiText.h"

namespace qvx {

std::vector<const ClassInfo*> TStandardMaterialViewCreators::PageControllerClasses(const TQvxMaterial* AMaterial,
                                                                                   bool AIs3D, bool AIsMPM) {
  if (!AMaterial) return {};
  const ClassInfo& type = AMaterial->ClassType();
  // InheritsFrom also accepts descendants, so classes derived from the soil class get the soil
  // pages.
  if (type.InheritsFrom(TMatSoil::StaticClassType())) {
    // Tested before 3D, so the MPM pages win when both flags are set.
    if (AIsMPM)
      return {&TSoilGeneralTreeController::StaticClassType(), &TSoilParametersTreeController::StaticClassType(),
              &TSoilInitialTreeController::StaticClassType(), &TSoilContactTreeController::StaticClassType()};
    if (AIs3D)
      return {&TSoilGeneralTreeController::StaticClassType(), &TSoilParametersTreeController::StaticClassType(),
              &TSoilFlowParametersTreeController::StaticClassType(), &TSoilInterfacesTreeController::StaticClassType(),
              &TSoilInitialTreeController::StaticClassType()};
    return {
        &TSoilGeneralTreeController::StaticClassType(),        &TSoilParametersTreeController::StaticClassType(),
        &TSoilFlowParametersTreeController::StaticClassType(), &TSoilThermalParametersTreeController::StaticClassType(),
        &TSoilInterfacesTreeController::StaticClassType(),     &TSoilInitialTreeController::StaticClassType()};
  }
  const ClassInfo* mechanical = &TNonSoilTreeController::StaticClassType();
  // Embedded beams (their rows too) have no thermal page; nor has any structure in 3D.
  if (AIs3D || type.InheritsFrom(TMatEmbeddedPile::StaticClassType())) return {mechanical};
  if (type.InheritsFrom(TMatGeoGrid::StaticClassType()))
    return {mechanical, &TNonSoilThermalParametersWithAreaTreeController<TMatGeoGrid>::StaticClassType()};
  if (type.InheritsFrom(TMatAnchor2D::StaticClassType()))
    return {mechanical, &TNonSoilThermalParametersWithAreaTreeController<TMatAnchor2D>::StaticClassType()};
  // Every other non-soil class ends up here, with the thermal page that is not tied to a material
  // class.
  return {mechanical, &TNonSoilThermalParametersTreeController::StaticClassType()};
}

std::vector<const ClassInfo*> TStandardMaterialViewCreators::PageControllerClasses(const TQvxMaterial* AMaterial) {
  const TMaterialClient* client = MaterialClient();
  // Without a client the model counts as 3D and not MPM, so a structural material gets just the
  // mechanical page.
  return PageControllerClasses(AMaterial, client ? client->Is3D() : true, client && client->IsMPM());
}

// Turns a class name into an identifier: "TA<qvx.TB, TC>" becomes "TA_qvx_TB_TC".
std::string TStandardMaterialViewCreators::PageComponentName(const std::string& AControllerClassName) {
  std::string name;
  name.reserve(AControllerClassName.size());
  for (const char c : AControllerClassName) {
    if (c == '<' || c == '.' || c == ',') name += '_';
    else if (c != ' ' && c != '>') name += c;
  }
  return name;
}

bool CaptionIsModified(const std::string& ACaption) {
  // The first star must also be the last character: "Soil *" counts as modified, "a*b" and an
  // empty caption do not.
  const std::size_t star = ACaption.find('*');
  return star != std::string::npos && star + 1 == ACaption.size();
}

std::string CaptionWithModified(const std::string& ACaption, bool AModified) {
  if (AModified == CaptionIsModified(ACaption)) return ACaption;
  if (AModified) return ACaption + " *";
  // A star is known to be last here, so the caption is not empty and the subtraction cannot wrap.
  // "Soil *" loses the star, then Trim removes the space.
  return std::string(Trim(std::string_view(ACaption).substr(0, ACaption.size() - 1)));
}

TMaterialViewModel::TMaterialViewModel(std::vector<const ClassInfo*> AControllerClasses)
    : FNextObservable(std::make_unique<TObservable>()) {
  for (const ClassInfo* type : AControllerClasses) FPages.push_back({type, std::string()});
}

void TMaterialViewModel::SetCaption(int APage, const std::string& ACaption) {
  FPages.at(static_cast<std::size_t>(APage)).Caption = CaptionWithModified(ACaption, false);
}

void TMaterialViewModel::MarkModified(int APage) {
  // The active page gets no star, in line with SetActivePage, which removes it on arrival.
  if (!IsPageControlView() || APage == FActivePage) return;
  TPage& page = FPages.at(static_cast<std::size_t>(APage));
  page.Caption = CaptionWithModified(page.Caption, true);
}

void TMaterialViewModel::SetActivePage(int APage) {
  TPage& page = FPages.at(static_cast<std::size_t>(APage));
  // Done before the early return, so selecting the active page again still clears its star. A bad
  // index throws in at() before anything changes.
  page.Caption = CaptionWithModified(page.Caption, false);
  if (APage == FActivePage) return;
  FActivePage = APage;
  // Sent after the index is stored, so observers read the new page.
  FNextObservable->NotifyObservers();
}

void TMaterialViewModel::Next() {
  // Guards the remainder below against division by zero.
  if (FPages.empty()) return;
  SetActivePage((FActivePage + 1) % PageCount());
}

void TMaterialViewModel::Previous() {
  if (FPages.empty()) return;
  // Adding the page count keeps the value from going negative: with three pages, page 0 gives (0 +
  // 3 - 1) % 3 = 2.
  SetActivePage((FActivePage + PageCount() - 1) % PageCount());
}

}  // namespace qvx
