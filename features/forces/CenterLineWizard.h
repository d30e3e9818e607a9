// What the automatic centre-line wizard knows without its widgets:
//
// - the strategies, one per kind of view: whether the view offers symmetry
//   planes and the text of the command that starts the detection;
// - TMaterialClusterSelectionModel, the criteria frame's state: the soil
//   materials and the soil clusters with their check marks, the rule that a
//   cluster is ticked and enabled exactly when its material is, and what goes
//   into the criteria object;
// - TCenterLinesModelExplorer, the tree of the project's automatic centre
//   lines, whose check boxes show or hide them through the "set" command;
// - TCenterLineWizardModel, the form's tabs, its tool bar and its events.
//
// The Qt form (features/forces/qt/FrmCenterLineWizard.h) binds them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "runtime/Enum.h"
#include "ui/views/ModelExplorer.h"

namespace qvx {

class TObserver;

class TBaseCrossSection;
class TCalculationPhase;
class TCenterLine;
class TCenterLineCriteriaObject;
class TDataModel;
class TEntityProxy;
class TObservableCenterLines;
class TObservablePlot;
class TQvxInterpreter_Virtual;

#define QVX_CENTER_LINE_WIZARD_STRATEGY_TYPE(X) X(cws2DVolume) X(cws3DCrossSection) X(cws3DVolume)
QVX_ENUM(TCenterLineWizardStrategyType, std::uint8_t, QVX_CENTER_LINE_WIZARD_STRATEGY_TYPE)
#undef QVX_CENTER_LINE_WIZARD_STRATEGY_TYPE
using enum TCenterLineWizardStrategyType;

// --- strategies ------------------------------------------------------------------------

class TCenterLineWizardStrategy {
public:
  virtual ~TCenterLineWizardStrategy() = default;
  virtual TCenterLineWizardStrategyType Kind() const = 0;
  virtual bool AreSymmetryPlanesSupported() const = 0;
  // The text of the "generate" command of the project's centre lines, made by
  // the interpreter's command-text builder.
  virtual std::string MakeGenerateCenterlineCommand(TCalculationPhase* APhase, TObservablePlot* APlot,
                                                    TCenterLineCriteriaObject* ACriteria) const = 0;
};

// "generate" with the phase and the criteria object (the plot is not used).
class T2DVolumeCenterLineWizardStrategy : public TCenterLineWizardStrategy {
public:
  TCenterLineWizardStrategyType Kind() const override { return cws2DVolume; }
  bool AreSymmetryPlanesSupported() const override { return false; }
  std::string MakeGenerateCenterlineCommand(TCalculationPhase* APhase, TObservablePlot* APlot,
                                            TCenterLineCriteriaObject* ACriteria) const override;
};

class T3DVolumeCenterLineWizardStrategy : public T2DVolumeCenterLineWizardStrategy {
public:
  TCenterLineWizardStrategyType Kind() const override { return cws3DVolume; }
  bool AreSymmetryPlanesSupported() const override { return true; }
};

// "generate" with the plot, the phase and the criteria object.
class T3DCrossSectionCenterLineWizardStrategy : public TCenterLineWizardStrategy {
public:
  TCenterLineWizardStrategyType Kind() const override { return cws3DCrossSection; }
  bool AreSymmetryPlanesSupported() const override { return false; }
  std::string MakeGenerateCenterlineCommand(TCalculationPhase* APhase, TObservablePlot* APlot,
                                            TCenterLineCriteriaObject* ACriteria) const override;
};

// The strategy of the kind; Exception "Fatal error: unexpected center line
// strategy type %d" for a value that names none.
std::unique_ptr<TCenterLineWizardStrategy> CreateCenterLineWizardStrategy(TCenterLineWizardStrategyType AType);

// --- the criteria frame ----------------------------------------------------------------

class TMaterialClusterSelectionModel {
public:
  // The project's soil-cluster proxies, in the project's order.
  using TClusterProxiesSource = std::function<std::vector<TEntityProxy*>()>;

  struct TMaterialItem {
    std::string Name;
    // The material's identity: its unique identifier and the material itself.
    TUniqueID ID;
    const void* Material = nullptr;
    bool Checked = false;
  };
  struct TClusterItem {
    std::string Name;
    std::int32_t Number = 0;
    bool Checked = false;
    bool Enabled = false;
  };

  TMaterialClusterSelectionModel(TDataModel* ADataModel, TClusterProxiesSource AClusterProxies);

  // Keeps the object (not owned) and fills both lists again: nothing ticked,
  // every cluster disabled. The check boxes of "Specify clusters" stay.
  void SetCriteriaObject(TCenterLineCriteriaObject* ACriteriaObject);
  // Writes the selection into the object and returns it; Exception "criteria
  // object is not assigned" without one.
  TCenterLineCriteriaObject* CriteriaObject();
  TCenterLineCriteriaObject* AssignedCriteriaObject() const { return FCriteriaObject; }
  // Only the clusters this section's plane cuts are offered (read at the next
  // assignment of a criteria object); not owned.
  const TBaseCrossSection* CrossSection() const { return FCrossSection; }
  void SetCrossSection(const TBaseCrossSection* AValue) { FCrossSection = AValue; }

  const std::vector<TMaterialItem>& Materials() const { return FMaterials; }
  const std::vector<TClusterItem>& Clusters() const { return FClusters; }

  // A material ticked or unticked by the user: then every material in order
  // ticks and enables, or unticks and disables, the clusters of its material.
  void SetMaterialChecked(int AIndex, bool AValue);
  // A cluster ticked or unticked; a disabled cluster does not change.
  void SetClusterChecked(int AIndex, bool AValue);
  // The box "Specify clusters": the clusters list is usable while it is ticked.
  bool SpecifyClusters() const { return FSpecifyClusters; }
  void SetSpecifyClusters(bool AValue) { FSpecifyClusters = AValue; }
  // The space key in a list: the focused item is toggled, then every other
  // selected item that is enabled, so a selection changes together. Nothing
  // for a focused index outside the list.
  void ToggleMaterials(int AFocused, const std::vector<int>& ASelected);
  void ToggleClusters(int AFocused, const std::vector<int>& ASelected);

  // Told after the lists or their states changed.
  std::function<void()> OnChanged;

private:
  void applyMaterialsToClusters();
  void changed() const {
    if (OnChanged) OnChanged();
  }

  TDataModel* FDataModel = nullptr;
  TClusterProxiesSource FClusterProxies;
  TCenterLineCriteriaObject* FCriteriaObject = nullptr;
  const TBaseCrossSection* FCrossSection = nullptr;
  std::vector<TMaterialItem> FMaterials;
  std::vector<TClusterItem> FClusters;
  bool FSpecifyClusters = false;
};

// --- the centre-lines explorer ---------------------------------------------------------

// "Automatic" at the root; under it every automatic centre line of the list
// in list order, ticked while it is shown. Lines drawn by hand are not listed.
class TCenterLinesModelExplorer final : public TBaseModelExplorer<TCenterLine*> {
public:
  // Follows the list's added and deleted lines (not owned; nor is the
  // interpreter that runs the "set" commands); built at once.
  TCenterLinesModelExplorer(TObservableCenterLines* ACenterLines, TQvxInterpreter_Virtual* AInterpreter);
  ~TCenterLinesModelExplorer() override;
  TCenterLinesModelExplorer(const TCenterLinesModelExplorer&) = delete;
  TCenterLinesModelExplorer& operator=(const TCenterLinesModelExplorer&) = delete;

  // Null once the list is gone.
  TObservableCenterLines* CenterLines() const;

protected:
  void BuildTree() override;
  std::string GetNodeText(TCenterLine* const& ALine) const override;
  std::uint32_t GetNodeColor(TCenterLine* const&) const override { return 0; }
  bool HasNodeColor(TCenterLine* const&) const override { return false; }
  std::int32_t GetCheckTriState(TCenterLine* const& ALine) const override;
  std::int32_t GetActiveTriState(TCenterLine* const&) const override { return 2; }
  bool GetAutomaticState(TCenterLine* const&) const override { return false; }
  // Runs "set" on the line's "Visible" with the opposite of what it shows.
  void NodeChecked(TExplorerNode& ANode) override;

private:
  void detach();

  TObservableCenterLines* FCenterLines = nullptr;
  TQvxInterpreter_Virtual* FInterpreter = nullptr;
  std::shared_ptr<const std::function<void(TCenterLine* const&)>> FOnListChanged;
  std::unique_ptr<TObserver> FListWatcher;
};

// --- the form ------------------------------------------------------------------------

class TCenterLineWizardModel {
public:
  static constexpr const char* kCaption = "Automatic center lines wizard";
  static constexpr const char* kUnderConstruction = "Feature is under construction";

  struct TTab {
    std::string Caption;
    bool Separator = false;
  };
  enum TTabPage : std::uint8_t { tpCriteria, tpSymmetry, tpSeparator, tpCenterLines };

  explicit TCenterLineWizardModel(TCenterLineWizardStrategyType AStrategyType);

  TCenterLineWizardStrategy& WizardStrategy() const { return *FStrategy; }
  // "Criteria", "Symmetry" (only where symmetry planes are offered), a
  // separator and "Center lines", in that order.
  const std::vector<TTab>& Tabs() const { return FTabs; }
  // The tab index of a page; -1 for the symmetry page where it is missing.
  int TabIndex(TTabPage APage) const;
  int ActiveTab() const { return FActiveTab; }
  // A selectable tab becomes the active one; true when it is (indices
  // outside the strip and the separator change nothing).
  bool SetActiveTab(int ATabIndex);
  // The tool bar with "Load criteria" and "Save criteria" shows only with the
  // hidden toggle TEST_AUTOMATIC_CENTERLINE_FEATURE (read at creation).
  bool ToolBarVisible() const { return FToolBarVisible; }

  // "&Detect": the handler, then the "Center lines" tab (unless the handler refused); nothing without one.
  void Accept();
  // Called by the accept handler that detects nothing (it has said why): the wizard stays on its page.
  void RefuseAccept() { FAcceptRefused = true; }
  // "&Close" and the closing window: the handler decides what happens.
  void Close();
  // Exception "Feature is under construction".
  [[noreturn]] void LoadCriteria();
  [[noreturn]] void SaveCriteria();

  std::function<void()> OnAccept;
  std::function<void()> OnClose;
  // Told when the active tab changed.
  std::function<void(int ATabIndex)> OnActiveTabChanged;

private:
  std::unique_ptr<TCenterLineWizardStrategy> FStrategy;
  std::vector<TTab> FTabs;
  int FActiveTab = -1;
  bool FAcceptRefused = false;
  bool FToolBarVisible = false;
};

}  // namespace qvx
