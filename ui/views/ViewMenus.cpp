/*
 * Holds the layout of a view's main and popup menus and the rules that show, hide and grey their
 * items. The design functions yield flat lists; TViewMenus works on the menu entries, finding them
 * by caption and setting their visible and enabled states from a TViewMenuContext. The model and
 * structures variants mostly run the base rule first and then refine it, so the last call on an
 * item wins. The remaining functions serve numbering flags, polylines, the curve entries of the
 * popup and the project data on which menu visibility depends.
 */
#include "ui/views/ViewMenus.h"

#include <cmath>

#include "core/Translate.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/Nodes.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "project/manager/ProjectManager.h"
#include "ui/views/ViewWindowRules.h"

namespace qvx {

namespace view_menus {

// A shortcut is one number: the virtual key code in the low bits and the modifiers in the high
// bits. Ctrl+R is 0x4000 | 0x52 = 0x4052.
constexpr TShortCut kShift = 0x2000;
constexpr TShortCut kCtrl = 0x4000;
constexpr TShortCut kAlt = 0x8000;
// Holds for capital letters and digits, whose character codes equal their key codes; a small
// letter would give another key.
constexpr TShortCut Key(char AKey) { return static_cast<TShortCut>(AKey); }
constexpr TShortCut kF2 = 0x71;
constexpr TShortCut kF9 = 0x78;
constexpr TShortCut kF10 = 0x79;
constexpr TShortCut kEnter = 0x0D;

constexpr int kViewGroup = 2;
constexpr int kOtherGroup = 3;

using D = TViewMenuDesignItem;

// The design is a flat list in which level 0 marks the start of a menu; the items written after it
// keep the default level of TViewMenuDesignItem.
D Menu(std::string_view ACaption, bool AHidden = false) {
  D d;
  d.Level = 0;
  d.Caption = ACaption;
  d.Hidden = AHidden;
  d.GroupIndex = ACaption == "&View" ? kViewGroup : kOtherGroup;
  return d;
}
D Item(std::string_view ACaption, TShortCut AShortCut = 0, bool AHidden = false, bool ADisabled = false) {
  D d;
  d.Caption = ACaption;
  d.ShortCut = AShortCut;
  d.Hidden = AHidden;
  d.Disabled = ADisabled;
  return d;
}
D Flag(std::string_view ACaption, int AFlag, TShortCut AShortCut = 0, bool AHidden = false) {
  D d = Item(ACaption, AShortCut, AHidden);
  d.GeometryFlag = AFlag;
  return d;
}
D Numbers(std::string_view ACaption, int AFlag) {
  D d = Flag(ACaption, AFlag);
  d.Numbers = true;
  return d;
}
D ViewFlag(std::string_view ACaption, TViewFlag AFlag, bool AHidden = false) {
  D d = Item(ACaption, 0, AHidden);
  d.ViewFlag = static_cast<int>(AFlag);
  return d;
}
D Hinted(D AItem, std::string_view AHint) {
  AItem.Hint = AHint;
  return AItem;
}
D Fixed(std::string_view ACaption) {
  D d = Item(ACaption);
  d.Fixed = true;
  return d;
}

// The tip of the number items, which number the materials' elements.
constexpr std::string_view kWithMaterials = "Shown with Mesh > Materials";

// The captions double as keys: the rules below find an item by its exact text, ampersand included,
// and skip one they cannot find. A caption changed here must be changed there too, or the rules
// silently stop working on the item. Position matters as well, since the separator ahead of
// "Shrink" is found by standing right before it.
std::vector<D> MakeMainMenuDesign() {
  using enum TViewFlag;
  return {
      Menu("&View"),
      Item("Zoom &in", 0, true),
      Item("Zoom &out"),
      Item("&Reset view", kCtrl | Key('R')),
      Item("&Viewpoint..."),
      Item("Save view", kCtrl | Key('S')),
      Item("Show saved views..."),
      Item("-"),
      Item("S&cale..."),
      Item("Legend settings..."),
      Item("Scan li&ne"),
      Item("-"),
      Item("Use result smoothing"),
      Item("Ignore transitions", 0, true),
      Item("Show stress for nonporous material", kF9, true),
      Item("Hide items without strength reduction"),
      Item("-"),
      ViewFlag("&Axes", vfAxes),
      ViewFlag("M&odel contour", vfModelContour, true),
      ViewFlag("R&ulers", vfRulers),
      ViewFlag("&Legend", vfLegend),
      ViewFlag("T&itle", vfTitle),
      ViewFlag("Command line", vfCommandLine),
      ViewFlag("Model explorer", vfModelExplorer),
      Flag("Local axes", 62),
      [] {
        // Flag has no parameter for a disabled start, so that is set by hand.
        // AdjustMenuFor3DProject switches the item on where the project has frames.
        D d = Flag("Frames", 74, 0, true);
        d.Disabled = true;
        return d;
      }(),
      Item("Hide all panels", kAlt | kEnter),
      Item("-", 0, true, true),
      Item("Shrink", kCtrl | Key('W'), true, true),
      Item("Expand", kShift | kCtrl | Key('W'), true, true),
      Item("Explode", kCtrl | Key('E'), true, true),
      Item("Implode", kShift | kCtrl | Key('E'), true, true),
      Item("-"),
      Item("&Settings...", kF10),
      Item("-"),
      Menu("&Edit", true),
      Item("&Model"),
      Item("Export to file..."),
      Item("Select &all", kCtrl | Key('A'), true, true),
      Item("&Deselect all", 0, true, true),
      Menu("&Project"),
      Menu("&Geometry"),
      Item("Show structure on cross section"),
      Item("Show whole structures"),
      Flag("P&hreatic level", 4, kCtrl | Key('H')),
      Flag("Frost line", 86, 0, true),
      Item("&Loads", kCtrl | Key('L'), true),
      Flag("&Fixities", 10, kCtrl | Key('F')),
      Item("Prescribed &displacements", kCtrl | Key('D'), true),
      Flag("Connection axes", 73, 0, true),
      Item("Forces"),
      Item("Filter"),
      Menu("&Mesh"),
      Flag("&Element contours", 1),
      Flag("Element deformation &contours", 2),
      Flag("&Materials", 3),
      Flag("Cluster &borders", 15),
      Flag("Element sides", 83),
      Flag("N&ode numbers", 17),
      Hinted(Flag("St&ress point numbers", 19),
             "Numbers the shown stress points: Ctrl+I shows them, as does a picture of plastic points"),
      Hinted(Numbers("Element n&umbers", 20), kWithMaterials),
      Hinted(Numbers("C&hain numbers", 21), kWithMaterials),
      Hinted(Numbers("C&luster numbers", 23), kWithMaterials),
      Hinted(Numbers("Cluster/su&bcluster numbers", 24), kWithMaterials),
      Hinted(Numbers("M&aterial set numbers", 26), kWithMaterials),
      Hinted(Flag("Structure material set numbers", 81), "Shown with Mesh > Material set numbers"),
      Hinted(Flag("Group numbering", 82), "Shown with Mesh > Material set numbers or Cluster numbers"),
      Item("&Nodes", kCtrl | Key('N'), true),
      Flag("In&put points", 12),
      Item("S&tress points", kCtrl | Key('I'), true),
      Hinted(Flag("Selection labels", 75), "Labels the selected points and structures"),
      Menu("&Deformations"),
      Menu("F&orces"),
      Menu("Interface &stresses"),
      Menu("Discontinuity &stresses"),
      Menu("&Stresses"),
      // The tables of a kind of structure: grey where the model has none or the step holds none of its results.
      Hinted(Fixed("Fixed-end anchors"), "Offered where the step holds forces of fixed-end anchors"),
      Hinted(Fixed("Node-to-node anchors"), "Offered where the step holds forces of node-to-node anchors"),
      Hinted(Fixed("Wells"), "Offered where the model has wells"),
      Hinted(Fixed("Drains"), "Offered where the model has drains"),
      Hinted(Fixed("Added mass"), "Offered where the model has added masses"),
      Menu("&Tools"),
      Item("&Copy..."),
      Item("&Select points for curves"),
      Item("C&urves manager...", kF2),
      Item("Custom f&ormulas"),
      Item("&Table", kCtrl | Key('T')),
      Item(kStructuresItem, 0, true, true),
      Item("&Vertical cross section"),
      Item("Horizontal cross section"),
      Item("Free cross section"),
      Item("Line cross section"),
      Item("Cross section curves", 0, true, true),
      Item("&Forces view"),
      Item(kSoilStructureForcesItem),
      Item("Interaction diagram..."),
      Item("&Hint box"),
      Item("&Distance measurement...", kCtrl | Key('D')),
      Item("Cross section &points"),
      Item("Cross section h&eight"),
      Item("&Remove annotations", kCtrl | kAlt | Key('R')),
      Menu("&Develop", true),
      Item("Export menu", kCtrl | kAlt | Key('J')),
      Item("Quick settings", kCtrl | kAlt | Key('Y')),
      Item("OpenGL properties"),
  };
}

// These captions have no ampersands and so differ from the main menu's: "Scale..." here is
// "S&cale..." there.
std::vector<D> MakePopupMenuDesign() {
  return {
      Item("Copy..."),
      Item("Print...", kCtrl | Key('P')),
      Item("Select all", kCtrl | Key('A'), false, true),
      Item("Deselect all", 0, true, true),
      Item("-"),
      Item("Scale..."),
      Item("Legend settings..."),
      Item("Scan line"),
      Item("Settings...", kF10),
      Item("-"),
      Item("Cross section"),
      Item("Table", kCtrl | Key('T')),
      Item("Structures"),
      Item("Cross section structures"),
      Item("Select for curves", 0, true),
      Item("Create chart", 0, true),
  };
}

// Searches depth first, an entry before its own children, and returns the first exact match or
// null. A repeated caption such as the separator's "-" thus leads to its first occurrence only.
// The caption of AMenu itself is not tested, and the pointer refers to the entry in the menu, not
// to a copy.
TMenuEntry* FindCaption(TMenuEntry& AMenu, const std::string& ACaption) {
  for (std::int32_t i = 0; i < AMenu.Count(); ++i) {
    TMenuEntry& entry = AMenu.Items(i);
    if (entry.Caption() == ACaption) return &entry;
    if (TMenuEntry* found = FindCaption(entry, ACaption)) return found;
  }
  return nullptr;
}

// The rules use the English captions of the design; translating them first makes them match menus
// shown in another language.
TMenuEntry* FindIn(TMenuEntry& AMenu, std::string_view ACaption) {
  return FindCaption(AMenu, TranslateText(std::string(ACaption)));
}

bool Is2DCallTypeOfResults(TCallType ACallType) {
  return ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltPreviewIntermediateResults;
}

bool IsDistributionPlotType(TPlotType APlotType) {
  using enum TPlotType;
  return APlotType == ptDistributionPlane || APlotType == ptDistribution || APlotType == ptDistributionOpen ||
         APlotType == ptDistributionEnvelope || APlotType == ptDistributionEnvelopeOpen ||
         APlotType == ptDistributionColor;
}

}  // namespace view_menus

using namespace view_menus;

const std::vector<TViewMenuDesignItem>& ViewMainMenuDesign() {
  // Built on the first call and then kept, so references to it stay valid while the program runs.
  static const std::vector<TViewMenuDesignItem> design = MakeMainMenuDesign();
  return design;
}

const std::vector<TViewMenuDesignItem>& ViewPopupMenuDesign() {
  static const std::vector<TViewMenuDesignItem> design = MakePopupMenuDesign();
  return design;
}

TCallType MenuCallType(TCallType ACallType) {
  // A project file gets the menus of calculation results, so the switches on this value need no
  // case for it.
  return ACallType == TCallType::cltProjectFile ? TCallType::cltCalculationResults : ACallType;
}

bool IsIntervalRulerPlotType(TPlotType APlotType, bool AAfterPlotTypeSwitch) {
  // The plane distribution counts as a ruler plot when UpdateResultMenus asks, but not right after
  // a switch of the plot type; the other distribution types count in both cases.
  if (AAfterPlotTypeSwitch && APlotType == TPlotType::ptDistributionPlane) return false;
  return IsDistributionPlotType(APlotType);
}

// Keeps references to both menus, which must outlive this object. The soil-structure entry is
// looked up by its untranslated caption, unlike the entries found through FindIn.
TViewMenus::TViewMenus(TMenuEntry& AMainMenu, TMenuEntry& APopupMenu, TSetCaption ASetCaption)
    : FMainMenu(AMainMenu),
      FPopupMenu(APopupMenu),
      FSetCaption(std::move(ASetCaption)),
      // Renamed by the dimension's step: kept by the entry, not by its caption.
      FSoilStructureForces(FindCaption(AMainMenu, std::string(kSoilStructureForcesItem))) {}

TMenuEntry* TViewMenus::Find(std::string_view ACaption) const {
  // The 2D and 3D project rules give this item a new caption, after which a search for the old
  // text would fail; the remembered entry answers instead. That entry must therefore not be
  // destroyed while this object is in use.
  if (ACaption == kSoilStructureForcesItem) {
    // Items added after the menus were handed over are found on first need.
    if (!FSoilStructureForces) FSoilStructureForces = FindCaption(FMainMenu, std::string(kSoilStructureForcesItem));
    return FSoilStructureForces;
  }
  return FindIn(FMainMenu, ACaption);
}

TMenuEntry* TViewMenus::FindPopup(std::string_view ACaption) const { return FindIn(FPopupMenu, ACaption); }

void TViewMenus::Hide(std::initializer_list<std::string_view> ACaptions) const {
  // A hidden item is disabled too, so IsOn is false for it and a later Enable alone does not bring
  // it back into the menu.
  for (std::string_view caption : ACaptions) SetOn(caption, false);
}

void TViewMenus::Enable(std::string_view ACaption, bool AEnabled) const {
  // Leaves visibility alone: a visible item turns grey, a hidden one stays hidden. A caption that
  // is not in the menu is ignored.
  if (TMenuEntry* entry = Find(ACaption)) entry->SetEnabled(AEnabled);
}

void TViewMenus::SetOn(std::string_view ACaption, bool AOn) const {
  if (TMenuEntry* entry = Find(ACaption)) {
    entry->SetVisible(AOn);
    entry->SetEnabled(AOn);
  }
}

bool TViewMenus::IsOn(std::string_view ACaption) const {
  const TMenuEntry* entry = Find(ACaption);
  // Looks at the entry's own state only; a hidden parent menu does not count.
  return entry && entry->Visible() && entry->Enabled();
}

void TViewMenus::AdjustMenuForProjectType(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  Hide({"&Remove annotations"});
  // 7 and 11 are laid out for 3D, 3, 4, 12 and 13 for 2D; other types raise.
  if (IsViewProjectType3D(AContext.ProjectType)) AdjustMenuFor3DProject(AContext);
  else AdjustMenuFor2DProject(AContext);
}

void TViewMenus::AdjustMenuForCallType(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  using enum TCallType;
  // Both kinds of generated mesh share a rule set, as do the two previews and the two kinds of
  // results. Curve results have no rules of their own.
  switch (MenuCallType(AContext.CallType)) {
    case cltGeneratedMesh:
    case cltGeneratedMeshUnnamed: AdjustMenuForGeneratedMesh(AContext); break;
    case cltMeshPointSelection: AdjustMenuForMeshPointSelection(AContext); break;
    case cltWaterPreview:
    case cltPreview: AdjustMenuForPreview(AContext); break;
    case cltCalculationResults:
    case cltPreviewIntermediateResults: AdjustMenuForCalculationResults(AContext); break;
    case cltCurveResults: break;
    // The message gives the call type as the caller passed it, before MenuCallType.
    default: throw Exception(Format("Unexpected CallType: %d", {static_cast<int>(AContext.CallType)}));
  }
}

void TViewMenus::AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  Hide({"Scan li&ne", "Save view", "Show saved views...", "&Forces view", kSoilStructureForcesItem, "Connection axes"});
  if (IsViewProjectType3D(AContext.ProjectType)) {
    // Greyed rather than hidden: UpdateResultMenus sets the enabled state again from
    // HasScaleGroups, which would not bring back a hidden item.
    Enable("S&cale...", false);
    Hide({"&Fixities"});
  } else {
    Hide({"&Viewpoint...", "&Vertical cross section", "Filter", "M&odel contour"});
  }
  // A generated mesh carries no calculated results, so the stresses menu, the curve items and the
  // tables of structures go.
  Hide({"&Select points for curves", "C&urves manager...", "&Stresses", "Node-to-node anchors", "Fixed-end anchors",
        "Drains", "Wells", "Added mass"});
}

void TViewMenus::AdjustMenuForPreview(const TViewMenuContext&) {
  AdjustToCurrentView();
  Enable("S&cale...", false);
  // Unlike the generated mesh and the point selection, a preview keeps the scan line and the
  // "&Stresses" menu.
  Hide({"Save view", "Show saved views...", "&Forces view", kSoilStructureForcesItem, "&Select points for curves",
        "C&urves manager...", "Node-to-node anchors", "Fixed-end anchors", "Drains", "Wells", "Added mass"});
}

void TViewMenus::AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  Hide({"S&cale...", "Scan li&ne", "Legend settings...", "Save view", "Show saved views...", "&Vertical cross section",
        "Horizontal cross section", "Free cross section", "Line cross section", "T&itle", "&Legend", "&Forces view",
        kSoilStructureForcesItem, "&Select points for curves", "C&urves manager...", "Connection axes"});
  if (IsViewProjectType3D(AContext.ProjectType)) Hide({"&Fixities"});
  Hide({"&Deformations", "&Stresses", "Node-to-node anchors", "Fixed-end anchors", "Drains", "Wells", "Added mass"});
}

void TViewMenus::AdjustMenuForCalculationResults(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  Hide({"Save view"});
  // Saved views are offered for calculation results and project files, but not for intermediate
  // results.
  SetOn("Show saved views...", AContext.CallType != TCallType::cltPreviewIntermediateResults);
}

void TViewMenus::AdjustMenuFor3DProject(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  Hide({"In&put points", "R&ulers", "&Forces view", kSoilStructureForcesItem, "Cluster/su&bcluster numbers",
        "C&hain numbers", "Group numbering"});
  SetOn("Frames", AContext.HasFrames);
  Hide({"Fixed-end anchors"});
  // The entry was just hidden, yet it is renamed so that it has the right words if it is shown
  // later. This also works after an earlier rename, because Find returns the remembered entry. The
  // last argument is the image index.
  if (TMenuEntry* entry = Find(kSoilStructureForcesItem); entry && FSetCaption)
    FSetCaption(*entry, "Structural forces in volume piles", 42);
  SetOn("Interaction diagram...", AContext.InteractionDiagram);
}

void TViewMenus::AdjustMenuFor2DProject(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  Hide({"Filter", "&Viewpoint..."});
  SetOn("R&ulers", true);
  Hide({"Horizontal cross section", "Free cross section", "Line cross section", "Cluster/su&bcluster numbers"});
  if (TMenuEntry* forces = Find("&Forces view")) {
    // In 2D the item is made visible either way and is only greyed for axisymmetric projects.
    forces->SetVisible(true);
    forces->SetEnabled(!AContext.Axisymmetric);
  }
  Hide({kSoilStructureForcesItem});
  SetOn("Frost line", true);
  // Changes visibility only. Deformations belong to calculation results, final or intermediate,
  // and project files count as such through MenuCallType.
  if (TMenuEntry* deformations = Find("&Deformations"))
    deformations->SetVisible(Is2DCallTypeOfResults(MenuCallType(AContext.CallType)));
  Hide({"&Remove annotations"});
  if (TMenuEntry* entry = Find(kSoilStructureForcesItem); entry && FSetCaption)
    FSetCaption(*entry, "Structural forces in volume plates", 41);
  SetOn("Interaction diagram...", AContext.InteractionDiagram);
}

void TViewMenus::UpdateResultMenus(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  using enum TCallType;
  switch (MenuCallType(AContext.CallType)) {
    case cltGeneratedMesh:
    case cltWaterPreview:
    case cltPreview:
    case cltCalculationResults:
    case cltGeneratedMeshUnnamed:
    case cltPreviewIntermediateResults:
      // The order matters: this call sets the scale item by call type and display, and the next
      // step sets it again by HasScaleGroups, whose value stays.
      UpdateScanLineAndScaleMenus(AContext);
      Enable("S&cale...", AContext.HasScaleGroups);
      FIntervalRulerEnabled = IsIntervalRulerPlotType(AContext.PlotType, false);
      break;
    default: break;
  }
  // Runs for each call type, also for those the switch passes over.
  SetOn("Hide items without strength reduction", AContext.SafetyCalculation && !AContext.IsMPM);
}

void TViewMenus::UpdateScanLineAndScaleMenus(const TViewMenuContext& AContext) {
  AdjustToCurrentView();
  using enum TCallType;
  const TCallType callType = MenuCallType(AContext.CallType);
  // A generated mesh and the point selection are passed over, so their items keep the states their
  // own rules gave them.
  if (callType == cltWaterPreview || callType == cltPreview || callType == cltCalculationResults ||
      callType == cltPreviewIntermediateResults) {
    Enable("Scan li&ne", AContext.CanDisplayScanLine);
    Enable("&Legend", AContext.CanShowLegendPanel);
    // The water preview is missing from this list, so here its scale item goes grey whatever the
    // display can scale.
    const bool scaling =
        callType == cltPreview || callType == cltCalculationResults || callType == cltPreviewIntermediateResults;
    Enable("S&cale...", scaling && AContext.ScalableDisplay);
  }
}

void TViewMenus::AdjustModelMenus(const TViewMenuContext& AContext) {
  // Visibility follows the kind of project and the enabled state follows the model's content: a
  // table with nothing behind it stays visible but grey, and is hidden only in MPM projects.
  // "Added mass" is greyed in the same way, but its visibility is left alone.
  for (std::string_view caption : {"Fixed-end anchors", "Node-to-node anchors", "Wells", "Drains"})
    if (TMenuEntry* entry = Find(caption)) entry->SetVisible(!AContext.IsMPM);
  Enable("Fixed-end anchors", AContext.HasFixedEndAnchorsOrPointSupports);
  Enable("Node-to-node anchors", AContext.HasNodeToNodeAnchors);
  Enable("Wells", AContext.HasWells);
  Enable("Drains", AContext.HasDrains);
  Enable("Added mass", AContext.HasAddedMasses);
  Hide({"Element sides"});
  // "C&urves manager..." is the window's own to hide: the views offer it once its maker is installed.
  // "&Copy..." stays: it copies the view's page through the print-and-copy settings.
  Hide({"Save view", "&Select points for curves", "&Vertical cross section", "Line cross section",
        "Horizontal cross section", "Free cross section"});
}

void TViewMenus::HideEmptyMenu(TMenuEntry& AMenu) {
  bool any = false;
  // Visible items decide, grey ones and separators included, and the loop stops at the first. A
  // menu without entries is hidden as well.
  for (std::int32_t i = 0; i < AMenu.Count() && !any; ++i) any = AMenu.Items(i).Visible();
  AMenu.SetVisible(any);
  AMenu.SetEnabled(any);
}

TMainFormButtonStates TViewMenus::MainFormButtons(const TViewMenuContext& AContext) const {
  // Most buttons mirror the menu, so their states are right only after the adjusting and update
  // rules have run. StepPhases depends on the call type alone, with project files counted as
  // results.
  TMainFormButtonStates states;
  states.ZoomReset = IsOn("&Reset view");
  states.Scale = IsOn("S&cale...");
  states.Table = IsOn("&Table");
  states.StepPhases = MenuCallType(AContext.CallType) == TCallType::cltCalculationResults;
  states.SoilStructureForces = IsOn(kSoilStructureForcesItem);
  states.CrossSectionCurves = IsOn("Cross section curves");
  return states;
}

// --- Model views ------------------------------------------------------------------------------------------

void TModelViewMenus::AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForGeneratedMesh(AContext);
  // Sets the enabled state only, so an item that a 2D project rule has hidden stays hidden.
  Enable("Filter", AContext.HasSoil);
  if (!IsViewProjectType3D(AContext.ProjectType)) {
    // Passes the item's own image index, so that the words change and the picture stays.
    if (TMenuEntry* numbers = Find("Element n&umbers"); numbers && FSetCaption)
      FSetCaption(*numbers, "Element numbers", numbers->ImageIndex());
    Hide({"Cluster/su&bcluster numbers"});
  }
  Hide({"P&hreatic level", "Frost line"});
}

void TModelViewMenus::AdjustMenuForPreview(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForPreview(AContext);
  Enable("Filter", AContext.HasSoil);
}

void TModelViewMenus::AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForMeshPointSelection(AContext);
  Enable("Filter", AContext.HasSoil);
  Hide({"Connection axes"});
  if (IsViewProjectType3D(AContext.ProjectType)) Hide({"&Fixities"});
  Hide({"P&hreatic level", "Frost line"});
}

void TModelViewMenus::AdjustMenuForCalculationResults(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForCalculationResults(AContext);
  if (TMenuEntry* filter = Find("Filter")) {
    filter->SetEnabled(AContext.HasSoil);
    // Without soil the filter is grey in 3D and gone in 2D. With soil this can bring back the item
    // that AdjustMenuFor2DProject hides, so running the two rule sets in another order gives
    // another menu.
    filter->SetVisible(AContext.HasSoil || IsViewProjectType3D(AContext.ProjectType));
  }
}

void TModelViewMenus::AdjustMenuFor3DProject(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuFor3DProject(AContext);
  // The design starts these items hidden, and the base rule for 3D does not switch them on; it is
  // the model view that offers them.
  for (std::string_view caption : {"Shrink", "Expand", "Explode", "Implode", "Connection axes"}) SetOn(caption, true);
  // The explode items' separator stands right before "Shrink".
  if (TMenuEntry* shrink = Find("Shrink"))
    if (TMenuEntry* menu = shrink->Parent(); menu && menu->IndexOf(*shrink) > 0) {
      // Separators share the caption "-", so this one is reached through its neighbour. The test
      // for an index above 0 keeps the access inside the menu.
      TMenuEntry& separator = menu->Items(menu->IndexOf(*shrink) - 1);
      separator.SetVisible(true);
      separator.SetEnabled(true);
    }
}

void TModelViewMenus::AdjustMenuFor2DProject(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuFor2DProject(AContext);
  Hide({"C&hain numbers"});
}

void TModelViewMenus::UpdateResultMenus(const TViewMenuContext& AContext) {
  using enum TCallType;
  switch (MenuCallType(AContext.CallType)) {
    case cltWaterPreview:
    case cltPreview:
    case cltCalculationResults:
    case cltPreviewIntermediateResults:
      // The numbers need points to stand at: either the result has plastic points or the stress
      // points are switched on. The base update follows this step instead of preceding it.
      Enable("St&ress point numbers", AContext.ResultHasPlasticPoints || AContext.StressPointsShown);
      break;
    default: break;
  }
  TViewMenus::UpdateResultMenus(AContext);
}

void TModelViewMenus::UpdateScanLineAndScaleMenus(const TViewMenuContext& AContext) {
  // The base rule decides by CanDisplayScanLine alone; the item is then greyed in 3D, in step with
  // ManipulatorSetTools, which gives model views a scan line in 2D only.
  TViewMenus::UpdateScanLineAndScaleMenus(AContext);
  using enum TCallType;
  const TCallType callType = MenuCallType(AContext.CallType);
  if (callType == cltWaterPreview || callType == cltPreview || callType == cltCalculationResults ||
      callType == cltPreviewIntermediateResults)
    Enable("Scan li&ne", AContext.CanDisplayScanLine && !IsViewProjectType3D(AContext.ProjectType));
}

// --- Structures views ------------------------------------------------------------------------------------

void TStructuresViewMenus::ShowStructureResultMenus(const TStructureTypeSet& AStructureTypes) const {
  using enum TStructureType;
  // Exactly one of the three menus comes on. Interfaces win over discontinuities: a view of both
  // shows "Interface &stresses" only, and a set with neither, an empty one included, shows
  // "F&orces".
  const bool interfaces = AStructureTypes.Contains(fsInterface);
  const bool discontinuities =
      !interfaces && (AStructureTypes.Contains(fsDiscontinuity2D) || AStructureTypes.Contains(fsDiscontinuity3D));
  SetOn("Interface &stresses", interfaces);
  SetOn("Discontinuity &stresses", discontinuities);
  SetOn("F&orces", !interfaces && !discontinuities);
}

void TStructuresViewMenus::HideSoilMenuItems() const {
  Enable("&Legend", false);
  Hide({"&Vertical cross section", "Free cross section", "Horizontal cross section", "&Element contours",
        "Element deformation &contours", "&Materials", "C&hain numbers"});
  // Unlike Hide, this takes visibility only; the enabled state stays as other rules set it.
  for (std::string_view caption : {"Element n&umbers", "M&aterial set numbers", "Structure material set numbers",
                                   "Group numbering", "C&luster numbers", "Cluster/su&bcluster numbers"})
    if (TMenuEntry* entry = Find(caption)) entry->SetVisible(false);
}

void TStructuresViewMenus::HideItemsOfStructuresView() const {
  Hide({"Cross section h&eight", "Cross section &points", "Line cross section", "Show whole structures",
        "Show structure on cross section", "Cluster/su&bcluster numbers", "Forces", "&Stresses", "Connection axes",
        "Cross section structures"});
}

void TStructuresViewMenus::AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForGeneratedMesh(AContext);
  // The base rule leaves these menus alone. A generated mesh has no forces, stresses or
  // deformations to offer, so the structures view takes them away.
  Hide({"F&orces", "Interface &stresses", "Discontinuity &stresses", "&Deformations"});
}

void TStructuresViewMenus::AdjustMenuForPreview(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForPreview(AContext);
  Hide({"F&orces", "Interface &stresses", "Discontinuity &stresses", "&Deformations"});
}

void TStructuresViewMenus::AdjustMenuForMeshPointSelection(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForMeshPointSelection(AContext);
  // "&Deformations" needs no mention here, as the base rule hides it.
  Hide({"F&orces", "Interface &stresses", "Discontinuity &stresses"});
}

void TStructuresViewMenus::AdjustMenuForCalculationResults(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForCalculationResults(AContext);
  // The components on display, not the whole model, decide which result menu the view gets.
  ShowStructureResultMenus(
      ModelComponentsToStructureTypes(IsViewProjectType3D(AContext.ProjectType), AContext.ShownComponents));
}

void TStructuresViewMenus::AdjustMenuFor3DProject(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuFor3DProject(AContext);
  Hide({"&Distance measurement...", "P&hreatic level", "Frost line", "C&luster numbers", "Cluster/su&bcluster numbers",
        "Cross section curves"});
  using enum TModelComponentType;
  // Line-like structures stand alone: the soil's items mean nothing there.
  const TModelComponentSet lineLike{
      esBeam,    esEmbeddedPile, esVolumePile, esNodeToNodeAnchor, esAnchorGroutBody, esEmbeddedPileRow,
      esCable2D, esCable3D};
  // One line-like kind among the shown components is enough, even when other kinds are shown with
  // it.
  if (!(AContext.ShownComponents & lineLike).Empty()) HideSoilMenuItems();
}

void TStructuresViewMenus::AdjustMenuFor2DProject(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuFor2DProject(AContext);
  Hide({"&Vertical cross section", "Free cross section", "Horizontal cross section", "&Distance measurement...",
        "P&hreatic level", "Frost line", "C&luster numbers", "Cluster/su&bcluster numbers"});
  // In 2D the soil items go whatever the view shows, while in 3D that depends on the shown
  // components.
  HideSoilMenuItems();
}

std::vector<std::vector<TQvxPointRec>> SplitPolylineAtSeparators(const std::vector<TQvxPointRec>& APoints) {
  std::vector<std::vector<TQvxPointRec>> lines;
  std::vector<TQvxPointRec> gathered;
  for (const TQvxPointRec& point : APoints) {
    // A NaN in any coordinate makes the point a separator, which is itself dropped. A, B, NaN,
    // NaN, C gives the lines A, B and C; a lone point stays a line of one.
    if (std::isnan(point.X) || std::isnan(point.Y) || std::isnan(point.Z)) {
      // Two separators in a row (or one at the start) gather nothing: no empty line.
      if (!gathered.empty()) lines.push_back(std::move(gathered));
      // After the move the vector is valid but its content is unspecified; clearing makes it
      // surely empty for the next line.
      gathered.clear();
      continue;
    }
    gathered.push_back(point);
  }
  // The last line may have no separator behind it and would be lost without this step.
  if (!gathered.empty()) lines.push_back(std::move(gathered));
  return lines;
}

// --- Flag rules ------------------------------------------------------------------------------------------

void SwitchNumbersFlag(TFlagManager& AFlags, int AFlag) {
  // Clears the other numberings. AFlag itself is skipped, so that the switch below still finds its
  // former state and can turn it off as well as on.
  for (int flag : kNumberingGeometryFlags)
    if (flag != AFlag) AFlags.RemoveGeometryFlag(flag);
  AFlags.SwitchGeometryFlag(AFlag);
}

bool IsFlagItemEnabled(const TFlagManager& AFlags, int AGeometryFlag) {
  // Matches the hints of the menu design: the numbers of elements, chains, clusters and material
  // sets need the materials, 81 needs flag 26, and 82 needs 26 or 23. Each case tests only the
  // flags it names, so 81 is enabled with 26 set whatever the materials flag says.
  switch (AGeometryFlag) {
    case 20:
    case 21:
    case 23:
    case 24:
    case 26: return AFlags.IsGeometryFlagSet(geometry_flags::kMaterials);
    case 81: return AFlags.IsGeometryFlagSet(26);
    case 82: return AFlags.IsGeometryFlagSet(26) || AFlags.IsGeometryFlagSet(23);
    default: return true;
  }
}

// --- Curve entries of the popup -------------------------------------------------------------------

std::vector<TCurvesNodeSubItem> CurvesNodeSubItems(const TDataModel& AModel, const TNode& ANode,
                                                   TModelComponentSet AShown) {
  std::vector<TCurvesNodeSubItem> items;
  if (!ANode) return items;
  for (const TStructure* structure : AModel.StructureList()) {
    const TStructureType type = structure->StructureType();
    if (!CurvePointStructureTypes.Contains(type)) continue;
    // An empty AShown means no restriction, not that nothing is shown.
    if (!AShown.Empty() && !AShown.Contains(StructureTypeToModelComponent(type))) continue;
    const TStructureNodeList& nodes = structure->Nodes();
    bool uses = false;
    // Stops at the first match, so a structure is listed once even where the node occurs in it
    // more than once.
    for (std::int32_t i = 0; i < nodes.Count() && !uses; ++i) uses = nodes.Items(i) == ANode;
    if (!uses) continue;
    // Order and kinds must match the placeholders of the text, in its translations too: for node
    // 12 and structure 3 it reads "Node 12 of", the name of the type, then 3.
    const TVarRec arguments[] = {ANode.ID(), TranslateText(StructureTypeNames()[type]), structure->ID()};
    items.push_back({Format(TranslateText("Node %d of %s %d"), arguments), structure->ID(), type});
  }
  return items;
}

std::optional<TCurvesNodeSubItem> CurvesStressPointOwner(const TDataModel& AModel, const TStressPoint* APoint) {
  // A null point, a soil point and a point no structure uses all give nullopt, so the caller has
  // one case to test.
  if (!APoint || APoint->OriginatesFromSoil()) return std::nullopt;
  const TStructure* owner = AModel.StructureList().GetStructuresUsingStressPoint(APoint);
  if (!owner) return std::nullopt;
  // The caption stays empty, unlike in CurvesNodeSubItems; the ID and type alone identify the
  // owner.
  return TCurvesNodeSubItem{"", owner->ID(), owner->StructureType()};
}

TMenuVisibiltyData SoilViewMenuVisibilityData(const TProjectManager& AProject) {
  TMenuVisibiltyData data;
  data.ProjectType = AProject.ProjectType();
  data.IsMPM = AProject.IsMPM();
  data.CallType = AProject.GetCallType();
  data.ProjectMode = AProject.ProjectMode();
  data.StructureTypeSet = {TStructureType::fsNone, TStructureType::fsSoil};
  // Includes each output type by counting through the enum's values from 0, so the soil view
  // itself rules none out.
  for (std::size_t i = 0; i < EnumCount<TReportOutputType>(); ++i)
    data.OutputTypes.Include(static_cast<TReportOutputType>(i));
  // True for 3D projects as well, not just for axisymmetric analysis.
  data.IsAxissymetricDependent =
      IsViewProjectType3D(AProject.ProjectType()) || AProject.AnalysisType() == TAnalysisType::atAxisymmetric;
  const TDataModel* model = AProject.DataModel();
  // Without a model only the project's own values are filled; the functions assigned below stay
  // unset and the phase number keeps its default.
  if (!model) return data;
  data.SoilModelTypes = model->SoilModelTypes();
  if (const TCalcInfo* calculation = model->CalcInfo())
    data.TestableCalculationType = calculation->TestableCalculationType();
  data.StateParameterCount = model->TotalUDSMStateParameterCount();
  // Captures the bare model pointer, and the functions below capture the model or its results in
  // the same way: they must not be called after the model is gone.
  data.GetStateParameterInfo = [model](std::int32_t AIndex, TStateParameterRec& AStateParam,
                                       TQuantityType_DataModel& AQuantityType) {
    model->GetStateParameterData(AIndex, AStateParam, AQuantityType);
  };
  data.CalcParameterCount = model->MaxNumberCalcParameters();
  data.GetcalcParameterInfo = [model](std::int32_t AIndex, std::string& AParamName, std::string& AParamQuantityType,
                                      TQuantityType_DataModel& AQuantityType) {
    model->GetCalcParameterData(AIndex, AParamName, AParamQuantityType, AQuantityType);
  };
  // Stays unset when there are no results, so it has to be tested before it is called.
  if (const TResultData* results = model->ResultData())
    data.IsContourTypePresent = [results](TContourType AType) { return results->IsContourTypePresent(AType); };
  data.CurrentPhaseNr = AProject.PhaseNr();
  return data;
}

}  // namespace qvx
