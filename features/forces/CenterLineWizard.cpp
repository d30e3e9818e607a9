/*
 * Holds the logic behind the centre-line wizard: a strategy writes the generation command, a
 * selection model turns checked materials and clusters into criteria, an explorer lists the
 * project's automatic lines, and a tab model links the pages to the accept and close callbacks.
 * Checks flow one way, from materials to their clusters, and reach the criteria object only when
 * CriteriaObject is called. The explorer follows the project's list by its events, asks an
 * observer whether the list still exists, and changes a line's visibility by an interpreted
 * command rather than directly.
 */
#include "features/forces/CenterLineWizard.h"

#include "core/Observers.h"

#include <algorithm>
#include <utility>

#include "commands/QvxCommandText.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLinesGenerate.h"
#include "features/forces/ElementsFilters.h"
#include "features/sections/CenterLine.h"
#include "model/QvxInterpreter_Virtual.h"
#include "model/datamodel/EntityKinds.h"
#include "model/datamodel/EntityProxies.h"
#include "model/datamodel/MaterialLookups.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/CalculationStage.h"
#include "visualization/scene/ObservablePlot.h"
#include "objects/QvxIntrinsicProperty.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace center_line_wizard {

// A classic or framework material's identity as a model object (none for others).
TUniqueID IdentityOf(const TQvxObject* AObject) { return AObject ? AObject->UniqueID() : TUniqueID(); }

}  // namespace center_line_wizard

using namespace center_line_wizard;

// --- strategies ------------------------------------------------------------------------

std::string T2DVolumeCenterLineWizardStrategy::MakeGenerateCenterlineCommand(
    TCalculationPhase* APhase, TObservablePlot*, TCenterLineCriteriaObject* ACriteria) const {
  const TConstArray parameters{static_cast<TObject*>(APhase), static_cast<TObject*>(ACriteria)};
  return InterpreterCommandText().MakeCommandText(GenerateCenterLinesCommandName().Name, parameters);
}

std::string T3DCrossSectionCenterLineWizardStrategy::MakeGenerateCenterlineCommand(
    TCalculationPhase* APhase, TObservablePlot* APlot, TCenterLineCriteriaObject* ACriteria) const {
  // The cross-section variant puts the plot first, so the same command name gets three parameters
  // instead of two.
  const TConstArray parameters{static_cast<TObject*>(APlot), static_cast<TObject*>(APhase),
                               static_cast<TObject*>(ACriteria)};
  return InterpreterCommandText().MakeCommandText(GenerateCenterLinesCommandName().Name, parameters);
}

std::unique_ptr<TCenterLineWizardStrategy> CreateCenterLineWizardStrategy(TCenterLineWizardStrategyType AType) {
  switch (AType) {
    case cws2DVolume: return std::make_unique<T2DVolumeCenterLineWizardStrategy>();
    case cws3DCrossSection: return std::make_unique<T3DCrossSectionCenterLineWizardStrategy>();
    case cws3DVolume: return std::make_unique<T3DVolumeCenterLineWizardStrategy>();
  }
  throw Exception(Format("Fatal error: unexpected center line strategy type %d", {static_cast<int>(AType)}));
}

// --- the criteria frame ----------------------------------------------------------------

TMaterialClusterSelectionModel::TMaterialClusterSelectionModel(TDataModel* ADataModel,
                                                               TClusterProxiesSource AClusterProxies)
    : FDataModel(ADataModel), FClusterProxies(std::move(AClusterProxies)) {}

void TMaterialClusterSelectionModel::SetCriteriaObject(TCenterLineCriteriaObject* ACriteriaObject) {
  FCriteriaObject = ACriteriaObject;
  FMaterials.clear();
  if (FDataModel) {
    if (UseLegacyMaterials()) {
      if (const TQvxMaterialList_Virtual* list = FDataModel->MaterialList())
        for (std::int32_t i = 0; i < list->Count(); ++i)
          if (const TQvxMaterial_Virtual* material = list->GetMaterial(i))
            FMaterials.push_back({material->Name(), IdentityOf(dynamic_cast<const TQvxObject*>(material)), material});
    } else if (const TQvxMaterialXList_Virtual* list = FDataModel->MaterialXList()) {
      for (std::int32_t i = 0; i < list->Count(); ++i) {
        const TQvxMaterialX_Virtual* material = list->GetMaterialX(i);
        // Framework materials are narrowed to soil classes, whereas the classic list above is
        // taken whole except for null entries.
        if (material && ClassIsOrInheritsFrom(material->MaterialClass(), material_classes::SoilMaterialX))
          FMaterials.push_back({material->Name(), IdentityOf(dynamic_cast<const TQvxObject*>(material)), material});
      }
    }
  }
  FClusters.clear();
  std::vector<TEntityProxy*> proxies = FClusterProxies ? FClusterProxies() : std::vector<TEntityProxy*>();
  // Runs on the proxies before the rows are made, so a cluster that the section misses gets no row
  // and cannot be chosen.
  if (FCrossSection) RemoveClustersNotIntersectingCrossSection(proxies, FCrossSection);
  for (TEntityProxy* proxy : proxies) {
    auto* cluster = proxy ? dynamic_cast<TSoilClusterEntity*>(proxy->Entity()) : nullptr;
    if (!cluster) continue;
    // Rows start unchecked and disabled; checking the cluster's material is what enables them.
    FClusters.push_back({cluster->Name(), cluster->SoilClusterID(), false, false});
  }
  changed();
}

TCenterLineCriteriaObject* TMaterialClusterSelectionModel::CriteriaObject() {
  if (!FCriteriaObject) throw Exception("criteria object is not assigned");
  // Cleared on each call, so asking twice does not double the entries, and left empty when
  // clusters are not specified, even if rows are checked.
  FCriteriaObject->ClustersIDs().clear();
  if (FSpecifyClusters)
    for (const TClusterItem& cluster : FClusters)
      if (cluster.Checked) FCriteriaObject->ClustersIDs().push_back(cluster.Number);
  if (UseLegacyMaterials()) {
    FCriteriaObject->MaterialsIDs().Clear();
    for (const TMaterialItem& material : FMaterials)
      if (material.Checked) FCriteriaObject->MaterialsIDs().Add(material.ID);
  } else {
    FCriteriaObject->MaterialsXNames().clear();
    for (const TMaterialItem& material : FMaterials)
      if (material.Checked) FCriteriaObject->MaterialsXNames().push_back(material.Name);
  }
  return FCriteriaObject;
}

// Each material's state is written over its clusters, including choices made by hand: with
// material A checked and its cluster 3 unchecked by the user, checking material B passes over A
// again and checks cluster 3 anew. Clusters whose material is not in the list keep their state.
void TMaterialClusterSelectionModel::applyMaterialsToClusters() {
  const bool legacy = UseLegacyMaterials();
  for (const TMaterialItem& material : FMaterials) {
    // The numbers of the model's clusters of this material (by identity).
    std::vector<std::int32_t> numbers;
    if (FDataModel) {
      const TClusterList& clusters = FDataModel->Clusters();
      for (int i = 0; i < clusters.Count(); ++i) {
        const TCluster* cluster = clusters.Items(i);
        // Both kinds are compared by address, not by name, so two materials with equal names keep
        // their clusters apart; a cluster without a material matches none.
        const void* own =
            legacy ? static_cast<const void*>(cluster->Material()) : static_cast<const void*>(cluster->MaterialX());
        if (own && own == material.Material) numbers.push_back(cluster->ID());
      }
    }
    for (TClusterItem& cluster : FClusters)
      if (std::find(numbers.begin(), numbers.end(), cluster.Number) != numbers.end()) {
        cluster.Checked = material.Checked;
        cluster.Enabled = material.Checked;
      }
  }
}

void TMaterialClusterSelectionModel::SetMaterialChecked(int AIndex, bool AValue) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FMaterials.size())) return;
  FMaterials[static_cast<std::size_t>(AIndex)].Checked = AValue;
  applyMaterialsToClusters();
  changed();
}

void TMaterialClusterSelectionModel::SetClusterChecked(int AIndex, bool AValue) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FClusters.size())) return;
  TClusterItem& cluster = FClusters[static_cast<std::size_t>(AIndex)];
  if (!cluster.Enabled) return;
  cluster.Checked = AValue;
  changed();
}

void TMaterialClusterSelectionModel::ToggleMaterials(int AFocused, const std::vector<int>& ASelected) {
  if (AFocused < 0 || AFocused >= static_cast<int>(FMaterials.size())) return;
  const auto toggle = [this](int AIndex) {
    TMaterialItem& material = FMaterials[static_cast<std::size_t>(AIndex)];
    material.Checked = !material.Checked;
  };
  // The focused row flips once even if the selection contains it: with row 2 focused and 1, 2, 3
  // selected, a second flip of 2 would undo the first. Each row inverts its own state, so a mixed
  // selection stays mixed.
  toggle(AFocused);
  for (int index : ASelected)
    if (index != AFocused && index >= 0 && index < static_cast<int>(FMaterials.size())) toggle(index);
  // Runs once after all flips, since it reads the state of the whole list.
  applyMaterialsToClusters();
  changed();
}

void TMaterialClusterSelectionModel::ToggleClusters(int AFocused, const std::vector<int>& ASelected) {
  if (AFocused < 0 || AFocused >= static_cast<int>(FClusters.size())) return;
  const auto toggle = [this](int AIndex) {
    TClusterItem& cluster = FClusters[static_cast<std::size_t>(AIndex)];
    if (cluster.Enabled) cluster.Checked = !cluster.Checked;
  };
  toggle(AFocused);
  for (int index : ASelected)
    if (index != AFocused && index >= 0 && index < static_cast<int>(FClusters.size())) toggle(index);
  changed();
}

// --- the centre-lines explorer ---------------------------------------------------------

TCenterLinesModelExplorer::TCenterLinesModelExplorer(TObservableCenterLines* ACenterLines,
                                                     TQvxInterpreter_Virtual* AInterpreter)
    : FCenterLines(ACenterLines), FInterpreter(AInterpreter) {
  if (FCenterLines) {
    // The handler is kept in a field because detach must remove the very same one from both
    // events; it captures this, so it may not outlive the explorer.
    FOnListChanged =
        TObservableCenterLines::TCenterLineEvent::MakeAnonymousHandler([this](TCenterLine* const&) { Rebuild(); });
    FCenterLines->CenterLineAdded().AddHandler(FOnListChanged);
    FCenterLines->CenterLineDeleted().AddHandler(FOnListChanged);
    // The list goes with its project, which may close before the wizard: the watcher then has no list.
    FListWatcher = std::make_unique<TObserver>();
    FCenterLines->AttachObserver(FListWatcher.get());
  }
  Rebuild();
}

TCenterLinesModelExplorer::~TCenterLinesModelExplorer() { detach(); }

TObservableCenterLines* TCenterLinesModelExplorer::CenterLines() const {
  // The raw pointer may refer to a list already destroyed, so the watcher decides: once the list
  // is gone it observes nothing, the count is 0 and the result is null.
  return FListWatcher && FListWatcher->ObservableCount() > 0 ? FCenterLines : nullptr;
}

void TCenterLinesModelExplorer::detach() {
  // Goes through CenterLines(), so a list that is already gone is not touched; the fields are
  // cleared either way.
  if (TObservableCenterLines* lines = CenterLines()) {
    lines->CenterLineAdded().RemoveHandler(FOnListChanged);
    lines->CenterLineDeleted().RemoveHandler(FOnListChanged);
    lines->DetachObserver(FListWatcher.get());
  }
  FOnListChanged.reset();
  FCenterLines = nullptr;
}

void TCenterLinesModelExplorer::BuildTree() {
  Clear();
  TExplorerNode* automatic = AddFixedTextNode(nullptr, TranslateText("Automatic"), nullptr);
  SetHasCheckBox(*automatic, false);
  TObservableCenterLines* lines = CenterLines();
  if (!lines) return;
  for (int i = 0; i < lines->Count(); ++i) {
    auto* line = dynamic_cast<TCenterLine*>(lines->GetItem(i));
    // Manual lines, such as those TCenterLineVisualization adds, do not appear in the tree.
    if (line && line->CenterLineType() == TCenterLineType::cltAutomatic) AddNode(automatic, line);
  }
}

std::string TCenterLinesModelExplorer::GetNodeText(TCenterLine* const& ALine) const {
  return ALine ? ALine->GetName() : std::string();
}

std::int32_t TCenterLinesModelExplorer::GetCheckTriState(TCenterLine* const& ALine) const {
  return ALine && ALine->IsVisible() ? 2 : 0;
}

void TCenterLinesModelExplorer::NodeChecked(TExplorerNode& ANode) {
  // Tested first because a fixed-text node such as "Automatic" stands for no line.
  TCenterLine* line = ANode.HasFixedText() ? nullptr : Item(ANode);
  if (!line || !FInterpreter) return;
  TQvxIntrinsicProperty* visible = line->Property<TQvxIntrinsicProperty>("Visible");
  if (!visible) return;
  // The new value is the inverse of the current one, so a visible line gets a command with false.
  // The check box takes its state from IsVisible through GetCheckTriState, so it shows what the
  // command achieved, not what was clicked.
  const TConstArray parameters{static_cast<TObject*>(visible), !line->IsVisible()};
  FInterpreter->Interpret(FInterpreter->MakeCommandText(TQvxInterpreter_Virtual::CommandSet().Name, parameters));
  Repaint();
}

// --- the form ------------------------------------------------------------------------

TCenterLineWizardModel::TCenterLineWizardModel(TCenterLineWizardStrategyType AStrategyType)
    : FStrategy(CreateCenterLineWizardStrategy(AStrategyType)),
      FToolBarVisible(GetHiddenSetting("TEST_AUTOMATIC_CENTERLINE_FEATURE")) {
  // The push order must agree with TabIndex, which computes positions instead of searching: with
  // symmetry the pages are 0, 1, 2 and 3; without it the separator is 1 and the centre lines are
  // 2.
  FTabs.push_back({TranslateText("Criteria"), false});
  if (FStrategy->AreSymmetryPlanesSupported()) FTabs.push_back({TranslateText("Symmetry"), false});
  FTabs.push_back({std::string(), true});
  FTabs.push_back({TranslateText("Center lines"), false});
  FActiveTab = 0;
}

int TCenterLineWizardModel::TabIndex(TTabPage APage) const {
  const int symmetry = FStrategy->AreSymmetryPlanesSupported() ? 1 : 0;
  switch (APage) {
    case tpCriteria: return 0;
    // A page that the strategy does not offer gives -1, which SetActiveTab refuses.
    case tpSymmetry: return symmetry ? 1 : -1;
    case tpSeparator: return 1 + symmetry;
    case tpCenterLines: return 2 + symmetry;
  }
  return -1;
}

bool TCenterLineWizardModel::SetActiveTab(int ATabIndex) {
  if (ATabIndex < 0 || ATabIndex >= static_cast<int>(FTabs.size())) return false;
  if (FTabs[static_cast<std::size_t>(ATabIndex)].Separator) return false;
  // Choosing the active tab again succeeds without a callback; otherwise the index is stored
  // first, so that the handler already sees the new tab.
  if (ATabIndex != FActiveTab) {
    FActiveTab = ATabIndex;
    if (OnActiveTabChanged) OnActiveTabChanged(ATabIndex);
  }
  return true;
}

void TCenterLineWizardModel::Accept() {
  if (!OnAccept) return;
  // Reset before the callback so that a refusal from an earlier attempt does not count; the page
  // changes only if the flag is still false afterwards, and an exception from the callback skips
  // the change of page.
  FAcceptRefused = false;
  OnAccept();
  if (!FAcceptRefused) SetActiveTab(TabIndex(tpCenterLines));
}

void TCenterLineWizardModel::Close() {
  if (OnClose) OnClose();
}

void TCenterLineWizardModel::LoadCriteria() { throw Exception(TranslateText(kUnderConstruction)); }

void TCenterLineWizardModel::SaveCriteria() { throw Exception(TranslateText(kUnderConstruction)); }

}  // namespace qvx
