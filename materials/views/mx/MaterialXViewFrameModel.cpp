/*
 * Keeps the tabs for the shown materials and stars those whose values changed since they were last
 * in front. SetMaterial and SetMaterials both lead to showMaterials, which builds tabs from the
 * controller's editor data only when the controller differs or no tabs exist. Each tab holds two
 * snapshots of its property collection: UpdateTabCaptions refreshes CurrentState and compares it
 * with LastSeenState, and activating a tab makes the two equal. Snapshots and property searches
 * read the first material only, even when the list holds several.
 */
#include "materials/views/mx/MaterialXViewFrameModel.h"

#include <algorithm>

#include "core/Translate.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "objects/QvxIntrinsicProperty.h"

namespace qvx {

// Drops every '*' with the spaces around it before adding the mark, so repeated calls do not pile
// up stars: "Basic *" shrinks to "Basic", then ends as "Basic *" for true or "Basic" for false.
void TTabSheetWithModifiedProperty::SetModified(bool AValue) {
  std::string caption;
  for (std::size_t i = 0; i < FCaption.size(); ++i) {
    if (FCaption[i] != '*') {
      caption += FCaption[i];
      continue;
    }
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    while (i + 1 < FCaption.size() && FCaption[i + 1] == ' ') ++i;
  }
  if (AValue) caption += " *";
  FCaption = caption;
  FModified = AValue;
}

TMaterialXViewFrameModel::TMaterialXViewFrameModel() = default;
TMaterialXViewFrameModel::~TMaterialXViewFrameModel() = default;

void TMaterialXViewFrameModel::Clear() {
  FTabs.clear();
  FActiveTab = -1;
  FMaterials.reset();
  FController = nullptr;
}

void TMaterialXViewFrameModel::SetMaterial(TQvxMaterialX* AMaterial, const TMaterialXEditorController* AController) {
  // Compares the first material only; a match leaves tabs and marks untouched and notifies nobody.
  if (FMaterials && FMaterials->GetCount() > 0 && FMaterials->GetMaterial(0) == AMaterial) return;
  if (!AMaterial || !AController) {
    Clear();
    FNextObservable.NotifyObservers();
    return;
  }
  showMaterials(std::make_unique<TQvxMaterialXListOfSameType>(AMaterial), AController);
}

void TMaterialXViewFrameModel::SetMaterials(TQvxMaterialXList* AMaterials,
                                            const TMaterialXEditorController* AController) {
  // Unlike a null material in SetMaterial, a null or empty list does not clear: the current tabs
  // stay and observers hear nothing.
  if (!AMaterials || AMaterials->Count() == 0) return;
  showMaterials(std::make_unique<TQvxMaterialXListOfSameType>(AMaterials, false,
                                                              &AMaterials->GetMaterialX(0)->MaterialXClassType()),
                AController);
}

void TMaterialXViewFrameModel::showMaterials(std::unique_ptr<TQvxMaterialXListOfSameType> AMaterials,
                                             const TMaterialXEditorController* AController) {
  // Has to precede buildTabs, whose snapshots read the first material from FMaterials.
  FMaterials = std::move(AMaterials);
  // FController survives this branch, so the FTabs.empty() test below is what forces a rebuild
  // when the same controller returns with materials.
  if (FMaterials->GetCount() == 0) {
    FTabs.clear();
    FActiveTab = -1;
  } else if (AController != FController || FTabs.empty()) {
    FTabs.clear();
    FActiveTab = -1;
    FController = AController;
    buildTabs();
  }
  for (TTab& tab : FTabs) tab.Sheet->SetModified(false);
  FNextObservable.NotifyObservers();
}

void TMaterialXViewFrameModel::buildTabs() {
  if (!FController) return;
  ++FTabBuilds;
  for (int i = 0; i < FController->EditorDataCount(); ++i) {
    const TMaterialEditorData& data = FController->EditorData(i);
    TTab tab;
    tab.Sheet = std::make_unique<TTabSheetWithModifiedProperty>(TranslateText(data.TabCaption));
    tab.CollectionClass = data.RootPropertyCollectionClass;
    // Taken from the untranslated caption, so it does not vary with the language: "Heat Data"
    // gives "HeatData".
    tab.Name = data.TabCaption;
    tab.Name.erase(std::remove(tab.Name.begin(), tab.Name.end(), ' '), tab.Name.end());
    // snapshotOf needs the CollectionClass set above. Both states start equal, so a new tab shows
    // no difference.
    tab.CurrentState = snapshotOf(tab);
    tab.LastSeenState = tab.CurrentState->Clone();
    FTabs.push_back(std::move(tab));
  }
  FActiveTab = FTabs.empty() ? -1 : 0;
}

// Never returns null, which lets callers dereference and clone the states unchecked.
std::unique_ptr<TMaterialXParameterValueDict> TMaterialXViewFrameModel::snapshotOf(const TTab& ATab) const {
  TQvxMaterialX* first = FMaterials && FMaterials->GetCount() > 0 ? FMaterials->GetMaterial(0) : nullptr;
  TMXPropertyCollection* collection = first && ATab.CollectionClass
                                          ? TMaterialXTools::GetPropertyCollectionByType(first, ATab.CollectionClass)
                                          : nullptr;
  // A value that cannot be read (a model whose groups lack a property another
  // one derives from) leaves the tab without snapshot rather than without tabs.
  try {
    return std::make_unique<TMaterialXParameterValueDict>(collection);
  } catch (const std::exception&) {
    return std::make_unique<TMaterialXParameterValueDict>();
  }
}

void TMaterialXViewFrameModel::SetActiveTab(int AIndex) {
  if (AIndex < 0 || AIndex >= TabCount() || AIndex == FActiveTab) return;
  FActiveTab = AIndex;
  TTab& tab = FTabs[static_cast<std::size_t>(AIndex)];
  // Copies the snapshot of the last build or UpdateTabCaptions; the material is not read again
  // here.
  tab.LastSeenState = tab.CurrentState->Clone();
  tab.Sheet->SetModified(false);
  FNextObservable.NotifyObservers();
}

void TMaterialXViewFrameModel::Next() {
  if (FTabs.empty()) return;
  SetActiveTab((FActiveTab + 1) % TabCount());
}

void TMaterialXViewFrameModel::Previous() {
  if (FTabs.empty()) return;
  // Adding TabCount() keeps the dividend from going negative: with 3 tabs, 0 becomes (0 + 3 - 1) %
  // 3 = 2.
  SetActiveTab((FActiveTab + TabCount() - 1) % TabCount());
}

void TMaterialXViewFrameModel::UpdateTabCaptions() {
  if (!FController || FTabs.empty() || FController->EditorDataCount() != TabCount() || !FMaterials ||
      FMaterials->GetCount() == 0)
    return;
  for (int i = 0; i < TabCount(); ++i) {
    TTab& tab = FTabs[static_cast<std::size_t>(i)];
    tab.CurrentState = snapshotOf(tab);
    // The active tab counts as seen, so its reference moves along with each update. Another tab
    // keeps its old reference and loses the star once its values match that again.
    if (i == FActiveTab) tab.LastSeenState = tab.CurrentState->Clone();
    else tab.Sheet->SetModified(!tab.LastSeenState->IsSame(*tab.CurrentState));
  }
}

int TMaterialXViewFrameModel::FindTabOfIP(const std::string& AIPName, std::string& AFoundName) const {
  if (!FMaterials || FMaterials->GetCount() == 0) return -1;
  TQvxMaterialX* first = FMaterials->GetMaterial(0);
  std::vector<std::string> names{AIPName};
  TMaterialXRegistries::EnumerateAliasesOf(AIPName, [&](const std::string& AName) {
    if (std::find(names.begin(), names.end(), AName) == names.end()) names.push_back(AName);
  });
  // Names form the outer loop, so the requested name in a later tab wins over an alias in an
  // earlier one. Unpublished or read-only matches are passed over, and AFoundName stays unchanged
  // when -1 is returned.
  for (const std::string& name : names)
    for (int i = 0; i < TabCount(); ++i) {
      TMXPropertyCollection* collection = TMaterialXTools::GetPropertyCollectionByType(first, Tab(i).CollectionClass);
      TQvxIntrinsicProperty* property =
          collection ? TMaterialXTools::GetUserPropertyFromPropertyCollection(collection, name) : nullptr;
      if (property && property->IsPublished() && !property->ReadOnly()) {
        AFoundName = name;
        return i;
      }
    }
  return -1;
}

}  // namespace qvx
