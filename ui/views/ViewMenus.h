// The menus of a view window: their design (menus, items, short cuts, which
// items the design hides or disables) and how a view fits them to the project
// and the call type, the result shown and the data model's contents each time
// it becomes active. The rules act on the menu-entry tree (TMenuEntry), so
// that they hold for the Qt menus of the windows and for a menu in memory.
//
// Items are found by their caption as the design spells it ("S&cale...");
// the popup menu's items are found in the popup. Where the rules say "hide",
// the item is hidden and disabled; "on" is visible and enabled.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/GlobalGUIDefinitions.h"
#include "visualization/core/MenuEntry.h"

namespace qvx {

class TDataModel;
class TNode;
class TProjectManager;
class TStressPoint;

// One entry of the design: a menu of the menu bar (Level 0) or an item of the
// last menu (Level 1); "-" is a separator.
struct TViewMenuDesignItem {
  int Level = 1;
  std::string_view Caption;
  TShortCut ShortCut = 0;
  bool Hidden = false;
  bool Disabled = false;
  // The geometry flag the item switches (0: none) and whether it is one of the exclusive numbering flags.
  int GeometryFlag = 0;
  bool Numbers = false;
  // The view flag the item switches (-1: none).
  int ViewFlag = -1;
  // The menu's merge group in the main form's menu bar (menus only).
  int GroupIndex = 0;
  // Stays at the end of its menu: result entries of the catalogue go before it.
  bool Fixed = false;
  // The item's tip (English): for an item that is grey at times, what it needs.
  std::string_view Hint;
};

// The design of a view's main menu and of its popup menu, in order; the 39
// plot-type items follow at the end of "&View" (TPlotType order).
const std::vector<TViewMenuDesignItem>& ViewMainMenuDesign();
const std::vector<TViewMenuDesignItem>& ViewPopupMenuDesign();

// The caption of the soil-structure forces item, which the design leaves without one.
inline constexpr std::string_view kSoilStructureForcesItem = "\x01SoilStructureForces";
// The Tools item that opens a structures view of the model's structures (a model view's, hidden elsewhere).
inline constexpr std::string_view kStructuresItem = "Structures...";

// What the rules read of the project, the view and its data.
struct TViewMenuContext {
  TProjectType ProjectType = TProjectType::ptQuelto3DComplete;
  TCallType CallType = TCallType::cltCalculationResults;
  bool IsMPM = false;
  bool Axisymmetric = false;
  bool InteractionDiagram = false;  // the hidden toggle "INTERACTION_DIAGRAM"
  // The data model.
  bool HasFrames = false;
  bool HasFixedEndAnchorsOrPointSupports = false;
  bool HasNodeToNodeAnchors = false;
  bool HasWells = false;
  bool HasDrains = false;
  bool HasAddedMasses = false;
  // The display.
  bool SafetyCalculation = false;
  bool CanDisplayScanLine = false;
  bool CanShowLegendPanel = false;
  bool ScalableDisplay = false;
  bool HasScaleGroups = false;
  TPlotType PlotType = TPlotType::ptNone;
  // A structures view: the model components it shows.
  TModelComponentSet ShownComponents;
  // A model view: the data model has soil.
  bool HasSoil = true;
  // The data model has structures that a structure selection takes.
  bool HasStructures = false;
  // The view shows the model's stress points; the result shows plastic points.
  bool StressPointsShown = true;
  bool ResultHasPlasticPoints = false;
};

// The tool buttons of the main form that follow the active view.
struct TMainFormButtonStates {
  bool ZoomReset = false;
  bool Scale = false;
  bool Table = false;
  bool StepPhases = false;
  bool SoilStructureForces = false;
  bool CrossSectionCurves = false;
};

// The call type as the menus read it: 10 is shown as calculation results (5).
TCallType MenuCallType(TCallType ACallType);
// Whether the interval ruler suits the plot type: after a result switch or an
// activation the distribution plane counts too, after a plot-type switch not.
bool IsIntervalRulerPlotType(TPlotType APlotType, bool AAfterPlotTypeSwitch);

// The menus of one view: its main menu and popup menu (not owned) and the
// rules over them. A descendant view extends a step by running the base's and
// then its own hiding.
class TViewMenus {
public:
  // Renames an item and gives it an image (the menus' own setter).
  using TSetCaption = std::function<void(TMenuEntry& AEntry, const std::string& ACaption, std::int32_t AImageIndex)>;

  TViewMenus(TMenuEntry& AMainMenu, TMenuEntry& APopupMenu, TSetCaption ASetCaption = {});

  // The first item of that caption (the design's, as translated), depth first; null for none.
  TMenuEntry* Find(std::string_view ACaption) const;
  TMenuEntry* FindPopup(std::string_view ACaption) const;
  // Hides and disables each item found.
  void Hide(std::initializer_list<std::string_view> ACaptions) const;
  void Enable(std::string_view ACaption, bool AEnabled) const;
  // Visible and enabled, or hidden and disabled.
  void SetOn(std::string_view ACaption, bool AOn) const;
  bool IsOn(std::string_view ACaption) const;
  // The soil-structure forces item as earlier rules found it (renamed since, it is no longer found by caption).
  void SetSoilStructureForcesEntry(TMenuEntry* AEntry) { FSoilStructureForces = AEntry; }

  // The dispatchers: "Unexpected ProjectType: %d" and "Unexpected CallType: %d" for others.
  void AdjustMenuForProjectType(const TViewMenuContext& AContext);
  void AdjustMenuForCallType(const TViewMenuContext& AContext);
  // The steps.
  virtual void AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext);
  virtual void AdjustMenuForPreview(const TViewMenuContext& AContext);
  virtual void AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext);
  virtual void AdjustMenuForCalculationResults(const TViewMenuContext& AContext);
  virtual void AdjustMenuFor3DProject(const TViewMenuContext& AContext);
  virtual void AdjustMenuFor2DProject(const TViewMenuContext& AContext);
  virtual void UpdateResultMenus(const TViewMenuContext& AContext);
  virtual void UpdateScanLineAndScaleMenus(const TViewMenuContext& AContext);
  void AdjustModelMenus(const TViewMenuContext& AContext);
  // Shows and enables a menu exactly when one of its items is visible.
  static void HideEmptyMenu(TMenuEntry& AMenu);
  TMainFormButtonStates MainFormButtons(const TViewMenuContext& AContext) const;

  // Before every step: the view's own visibilities (the descendants' menu rules).
  std::function<void()> OnAdjustToCurrentView;
  // Whether the interval ruler is enabled after the last result switch or activation.
  bool IntervalRulerEnabled() const { return FIntervalRulerEnabled; }

  virtual ~TViewMenus() = default;

protected:
  void AdjustToCurrentView() const {
    if (OnAdjustToCurrentView) OnAdjustToCurrentView();
  }
  TMenuEntry& FMainMenu;
  TMenuEntry& FPopupMenu;
  TSetCaption FSetCaption;
  mutable TMenuEntry* FSoilStructureForces = nullptr;
  bool FIntervalRulerEnabled = false;
};

// The menus of a view of the whole model: the filter needs soil, the explode
// items are 3D's, and the scan line is for 2D models only.
class TModelViewMenus : public TViewMenus {
public:
  using TViewMenus::TViewMenus;

  void AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) override;
  void AdjustMenuForPreview(const TViewMenuContext& AContext) override;
  void AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext) override;
  void AdjustMenuForCalculationResults(const TViewMenuContext& AContext) override;
  void AdjustMenuFor3DProject(const TViewMenuContext& AContext) override;
  void AdjustMenuFor2DProject(const TViewMenuContext& AContext) override;
  // Stress point numbers of previews and results need plastic points or shown stress points.
  void UpdateResultMenus(const TViewMenuContext& AContext) override;
  void UpdateScanLineAndScaleMenus(const TViewMenuContext& AContext) override;
};

// The menus of a view of chosen structures: the structure result menu that
// fits the shown kinds, and no soil items where the structures stand alone.
class TStructuresViewMenus : public TViewMenus {
public:
  using TViewMenus::TViewMenus;

  // Exactly one of "Interface &stresses" (interfaces shown), "Discontinuity
  // &stresses" (else discontinuities) and "F&orces" (else) is on.
  void ShowStructureResultMenus(const TStructureTypeSet& AStructureTypes) const;
  void HideSoilMenuItems() const;
  // The view's own hiding (after the catalogue's visibilities).
  void HideItemsOfStructuresView() const;

  void AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) override;
  void AdjustMenuForPreview(const TViewMenuContext& AContext) override;
  void AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext) override;
  void AdjustMenuForCalculationResults(const TViewMenuContext& AContext) override;
  void AdjustMenuFor3DProject(const TViewMenuContext& AContext) override;
  void AdjustMenuFor2DProject(const TViewMenuContext& AContext) override;
};

// What a view of the soil tells the report catalogue's visibility pass: the
// project's type, mode, call type and phase; the soil and structure types
// {fsNone, fsSoil}; every output type; the data model's soil models, its
// testable calculation type, its state parameters of user-defined soil models
// and its calculated results (counts and the getters of their names), and the
// results' presence test; 3D or axisymmetric models. The cut's kind is left
// cstNone for the caller to set. The getters read the project's data model and
// hold only while it lives. Without a data model the project's part alone.
TMenuVisibiltyData SoilViewMenuVisibilityData(const TProjectManager& AProject);

// A sub-item "Node %d of %s %d" of a popup's curve entries: a structure that
// uses the node (Tag its identifier, HelpContext its structure type).
struct TCurvesNodeSubItem {
  std::string Caption;
  std::int32_t StructureID = 0;
  TStructureType StructureType = TStructureType::fsNone;
};
// The structures of the kinds that take curve points and use ANode, in the
// model's list order (only those whose model component is in AShown unless it
// is empty), with their translated captions.
std::vector<TCurvesNodeSubItem> CurvesNodeSubItems(const TDataModel& AModel, const TNode& ANode,
                                                   TModelComponentSet AShown = {});
// The structure that owns a structural stress point (no caption; identifier and type); none for a soil
// stress point, a point no structure of the model holds, and a null point.
std::optional<TCurvesNodeSubItem> CurvesStressPointOwner(const TDataModel& AModel, const TStressPoint* APoint);

// A drawn polyline's points with separators (a point with a NaN coordinate
// ends one line): the lines, none empty.
std::vector<std::vector<TQvxPointRec>> SplitPolylineAtSeparators(const std::vector<TQvxPointRec>& APoints);

// --- Flag rules of the flag items --------------------------------------------------------------------

// The numbering flags (element, material set, cluster, cluster/subcluster, chain numbers): exclusive.
inline constexpr int kNumberingGeometryFlags[] = {20, 26, 23, 24, 21};
// Switches a numbering flag, clearing the other four.
void SwitchNumbersFlag(TFlagManager& AFlags, int AFlag);
// Whether a flag item is enabled by the flags that it depends on (true for the others).
bool IsFlagItemEnabled(const TFlagManager& AFlags, int AGeometryFlag);

}  // namespace qvx
