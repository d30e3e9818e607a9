/*
 * Runs the window of a cross section: it builds the window around the cut's data and keeps menus,
 * keys, panels and dialogs in step with the cut. The constructor's order matters, because the
 * menus, the plot and the picture of the cut build on the display manager and data set up before
 * them. Commands that move the cut initialize the data again, repaint the plot and then tell the
 * cross-section observers. Commands that change what is drawn flip a geometry flag in the display
 * manager, which is also where the menu check marks are read from. Handlers fetch the data when
 * they run and skip the work that needs it when it is null.
 */
#include "features/sections/qt/FrmVisualizationCrossSection.h"

#include <QStatusBar>

#include <QLabel>

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <span>

#include "core/MulticastEvent.h"
#include "core/Translate.h"
#include "features/sections/CrossSectionHelper.h"
#include "features/sections/CrossSectionWindowHooks.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "features/sections/qt/FrmCSManipulation.h"
#include "features/sections/qt/FrmCrossSectionPoints.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "project/manager/SelectionManager.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/ViewMenus.h"
#include "ui/views/VistarViewList.h"
#include "ui/views/qt/VistarImageResources.h"
#include "ui/views/qt/ManipulatorListBuilder.h"
#include "ui/views/qt/PlasticPointsDialogs.h"
#include "ui/views/qt/Plot.h"
#include "ui/views/qt/QtMenuEntry.h"
#include "ui/views/qt/ViewFactory.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/KeyboardInput.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationBase.h"

namespace qvx {

namespace frm_visualization_cross_section {

// The selected kinds a structure cut can show.
constexpr TModelComponentSet kStructureCutKinds{
    TModelComponentType::esPlate,           TModelComponentType::esInterface, TModelComponentType::esGeoGrid,
    TModelComponentType::esEmbeddedPileRow, TModelComponentType::esAddedMass, TModelComponentType::esDiscontinuity3D};

// The captions serve as keys for finding the items again. Two of them, for structures on the cut
// and whole structures, are repeated as literals in kHiddenIn2D, so a new spelling has to be made
// in both places.
constexpr const char* kEquivalentForcesItem = "Show equivalent forces";
constexpr const char* kStructureOnCutItem = "Show structure on cross section";
constexpr const char* kWholeStructuresItem = "Show whole structures";
constexpr const char* kCurvesItem = "Cross section curves";

// Taken out for every kind of cut, from the main menu and from the popup menu, each time the menus
// are adjusted. The ampersands belong to the captions and must match the menu's own.
constexpr std::string_view kHiddenItems[] = {"F&orces",
                                             "Interface &stresses",
                                             "Discontinuity &stresses",
                                             "Element deformation &contours",
                                             "Forces",
                                             "Line cross section",
                                             "&Select points for curves",
                                             "C&urves manager...",
                                             "Fixed-end anchors",
                                             "Node-to-node anchors",
                                             "Wells",
                                             "Drains",
                                             "Connection axes",
                                             "Create chart",
                                             "Select for curves"};
// Hidden in 3D projects on top of what the general menu rules decide.
constexpr std::string_view kHiddenIn3D[] = {"Element deformation &contours",
                                            "&Vertical cross section",
                                            "Free cross section",
                                            "Horizontal cross section",
                                            "&Distance measurement...",
                                            "Filter",
                                            "&Fixities",
                                            "Element n&umbers",
                                            "Selection labels",
                                            "M&aterial set numbers",
                                            "Structure material set numbers",
                                            "Group numbering",
                                            "C&luster numbers",
                                            "Cluster/su&bcluster numbers",
                                            "C&hain numbers"};
// Hidden in 2D projects, in addition to the list written out in AdjustMenuFor2DProject.
constexpr std::string_view kHiddenIn2D[] = {
    "P&hreatic level", "Frost line",        "Show whole structures",   "Show structure on cross section",
    "In&put points",   "&Element contours", "Cross section structures"};

}  // namespace frm_visualization_cross_section

namespace fvc = frm_visualization_cross_section;

// The general rules run first in each of these overrides, so that the hiding done here has the
// last word.
void TCrossSectionViewMenus::AdjustMenuForGeneratedMesh(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForGeneratedMesh(AContext);
  Hide({"Element deformation &contours", "&Deformations"});
}

void TCrossSectionViewMenus::AdjustMenuForPreview(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuForPreview(AContext);
  Hide({"Element deformation &contours", "&Deformations"});
}

void TCrossSectionViewMenus::AdjustMenuFor3DProject(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuFor3DProject(AContext);
  for (const std::string_view caption : fvc::kHiddenIn3D) Hide({caption});
  // The item is renamed only when it exists and a caption setter was supplied; otherwise it keeps
  // its general caption.
  if (TMenuEntry* entry = Find(kSoilStructureForcesItem); entry && FSetCaption)
    FSetCaption(*entry, "Structural forces in volume plates", 41);
}

// Two lists are hidden one after the other: the items named here, which are largely those a 3D
// project hides too, and then kHiddenIn2D with the items left out in 2D alone.
void TCrossSectionViewMenus::AdjustMenuFor2DProject(const TViewMenuContext& AContext) {
  TViewMenus::AdjustMenuFor2DProject(AContext);
  Hide({"Element deformation &contours", "&Vertical cross section", "Free cross section", "Horizontal cross section",
        "&Distance measurement...", "Filter", "Element n&umbers", "Selection labels", "M&aterial set numbers",
        "Structure material set numbers", "Group numbering", "C&luster numbers", "Cluster/su&bcluster numbers",
        "C&hain numbers", "&Fixities"});
  for (const std::string_view caption : fvc::kHiddenIn2D) Hide({caption});
}

// The window takes over the data: it is released from its derived pointer and handed to the base
// as a plain TVisualizationData. From here on the derived type is reached through
// GetVisualizationDataCrossSection.
TFrmVisualizationCrossSection::TFrmVisualizationCrossSection(QWidget* AOwner,
                                                             std::unique_ptr<TVisualizationDataCrossSection> AData,
                                                             TProjectManager* AProjectManager)
    : TFrmVisualization(AOwner, std::unique_ptr<TVisualizationData>(AData.release()), AProjectManager) {
  // Put in place before the constructor looks up entries through Menus().
  UseMenuRules<TCrossSectionViewMenus>();
  setObjectName("TFrmVisualizationCrossSection");
  setWindowTitle(QString::fromStdString(TranslateText("Cross section")));
  // 1. The data's display manager and scene builder; the display manager's plot types are its owner's to set,
  // and without them the cut draws no result.
  KeepVisualization();
  if (TDisplayManager* display = DisplayManager()) display->SetPlotTypes();
  // 2. The panels follow the display manager's flags and legend range.
  if (TDisplayManager* display = DisplayManager()) {
    // The handlers are kept in members because the destructor needs the same objects to remove
    // them.
    FOnFlagChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] { UpdatePanelLayout(); });
    FOnMinMaxChanged = TMulticastEventNoArgs::MakeAnonymousHandler([this] {
      // Queued, so the panels are laid out from the event loop after the notification has
      // finished, not in the middle of it. With this window as the context object, Qt drops a call
      // still waiting when the window is destroyed.
      QMetaObject::invokeMethod(
          this, [this] { UpdatePanelLayout(); }, Qt::QueuedConnection);
    });
    display->OnFlagChanged().AddHandler(FOnFlagChanged);
    display->OnMinMaxChanged().AddHandler(FOnMinMaxChanged);
  }
  // 3. The mouse tools.
  BuildManipulatorList(*this);
  // 4. The cut's own menu items.
  if (auto* view = static_cast<TQtMenuEntry*>(Menus().Find("&View"))) {
    // The item starts hidden; AdjustMenuToCurrentView shows it and enables it only when the cut
    // has forces to show.
    TQtMenuEntry& forces = view->AddItem(TranslateText(fvc::kEquivalentForcesItem),
                                         [this](TMenuEntry&) { mnuShowEquivalentForcesClick(); });
    forces.Action()->setCheckable(true);
    forces.SetVisible(false);
    // The menu items take the same path as the keys, with the coarse step of either sign, so a
    // menu move is undone in the same cases as a key move.
    view->AddItem(TranslateText("Move cross section forward"), [this](TMenuEntry&) { MoveCrossSection(kMoveStep); });
    view->AddItem(TranslateText("Move cross section backward"), [this](TMenuEntry&) { MoveCrossSection(-kMoveStep); });
  }
  if (auto* develop = static_cast<TQtMenuEntry*>(Menus().Find("&Develop")))
    develop->AddItem(TranslateText("CS options"), [this](TMenuEntry&) { mnuCSOptionsClick(); });
  // An item that the menu does not hold is passed over, so a caption that matches nothing leaves
  // its command unconnected without any message.
  const auto bind = [this](const char* ACaption, auto AHandler) {
    if (QAction* action = MenuAction(ACaption)) connect(action, &QAction::triggered, this, AHandler);
  };
  // A cut's element contours and local axes are flags of their own.
  BindGeometryFlag("&Element contours", cross_section_flags::kCSElementContours);
  BindGeometryFlag("Local axes", cross_section_flags::kStructureAxes);
  bind("Cross section h&eight", [this] { mnuCrossSectionHeightClick(); });
  bind("Cross section &points", [this] { mnuCrossSectionPointsClick(); });
  bind(fvc::kCurvesItem, [this] { mnuCSCurveClick(); });
  bind(fvc::kStructureOnCutItem, [this] { mnuShowStructureonCrossSectionClick(); });
  bind(fvc::kWholeStructuresItem, [this] { mnuShowWholeStructuresClick(); });
  // Made checkable here, since the handlers and AdjustMenuToCurrentView set check marks on both.
  for (const char* caption : {fvc::kStructureOnCutItem, fvc::kWholeStructuresItem})
    if (QAction* action = MenuAction(caption)) action->setCheckable(true);
  // The model tables of the cut in its project menu.
  FillProjectMenu(TProjectMenuItems::pmiCrossSection);
  // 5. The panels, the plot and its render data; 6. the cut built and the scene.
  AttachPlot();
  if (TVisualizationData* data = GetVisualizationData()) data->Initialize();
  // Seen face-on, as its picture without windows is, so that the rulers measure the cut.
  if (TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection()) data->LookAtCut();
  ShowViewpointInStatusBar();
  // 7. The mesh's sizes and the panels.
  if (TVisualizationData* data = GetVisualizationData()) data->UpdateMeshDimensions();
  UpdatePanelLayout();
  DetermineCaption();
  CreatePlasticPointsDialog();
  // 8. The cut's kind as a picture in the bottom bar.
  SetViewKindImage(CrossSectionViewKindImage(CrossSectionType()));
}

// A negative image number, as given for a cut of no kind, leaves the bar as it is.
void TFrmVisualizationCrossSection::SetViewKindImage(std::int32_t AImage) {
  if (QStatusBar* bar = StatusBar(); bar && AImage >= 0)
    FViewKindPicture = ShowViewKindPicture(*bar, FViewKindPicture, AImage);
}

// Call it again with the label it returned to change the picture in place; passing null adds
// another label at the left of the bar. The bar is the label's parent and deletes it. The image
// number is also kept as a property, because it cannot be read back from the pixmap.
QLabel* ShowViewKindPicture(QStatusBar& ABar, QLabel* APicture, std::int32_t AImage) {
  if (!APicture) {
    APicture = new QLabel(&ABar);
    APicture->setObjectName("ImgViewType");
    ABar.insertWidget(0, APicture);
  }
  APicture->setProperty("ImageIndex", AImage);
  APicture->setPixmap(
      GetVistarImageResources().Icon(TVistarImageList::VisualizationMenuImages, AImage).pixmap(QSize(16, 16)));
  return APicture;
}

// The numbers index the menu image list that ShowViewKindPicture reads, so a change in that list's
// order must be followed here. A free cut gives 18, and a cut of no kind gives -1, which
// SetViewKindImage skips.
std::int32_t CrossSectionViewKindImage(TCrossSectionType AType) {
  switch (AType) {
    case TCrossSectionType::cstHorizontal: return 17;
    case TCrossSectionType::cstVertical: return 12;
    case TCrossSectionType::cstFree: return 18;
    case TCrossSectionType::cst2D: return 29;
    case TCrossSectionType::cst3DLine: return 30;
    case TCrossSectionType::cstNone: break;
  }
  return -1;
}

void TFrmVisualizationCrossSection::FormDeactivate() {
  TFrmVisualization::FormDeactivate();
  TFrmPlasticPointsDialogBase* dialog = PlasticPointsDialog();
  // A click into the dialog deactivates this window too. The isActiveWindow test keeps the dialog
  // open in that case, where hiding it would take it away just as the user turns to it.
  if (dialog && dialog->isVisible() && !dialog->isActiveWindow()) dialog->hide();
}

// Both handlers capture this window. They are removed while the window is still whole, so that a
// flag or range change during the rest of the teardown cannot call into it.
TFrmVisualizationCrossSection::~TFrmVisualizationCrossSection() {
  if (TDisplayManager* display = DisplayManager()) {
    display->OnFlagChanged().RemoveHandler(FOnFlagChanged);
    display->OnMinMaxChanged().RemoveHandler(FOnMinMaxChanged);
  }
}

// Gives null when there is no data or when it is of another type, so callers have to test the
// result.
TVisualizationDataCrossSection* TFrmVisualizationCrossSection::GetVisualizationDataCrossSection() const {
  return dynamic_cast<TVisualizationDataCrossSection*>(GetVisualizationData());
}

// The base check stands first, and Visualization() is used only if it succeeds. Swapping the two
// would use the pointer before that check.
bool TFrmVisualizationCrossSection::CanShowForm() const {
  return TFrmVisualization::CanShowForm() && Visualization()->HasCorrectData();
}

// A window without cut data reports -1.
std::int32_t TFrmVisualizationCrossSection::CrossSectionNumber() const {
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  return data ? data->CrossSectionData().CrossSectionNumber() : -1;
}

TCrossSectionType TFrmVisualizationCrossSection::CrossSectionType() const {
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  return data ? data->CrossSectionType() : TCrossSectionType::cstNone;
}

// Without a display manager every flag counts as not set.
bool TFrmVisualizationCrossSection::Flag(int AFlag) const {
  return DisplayManager() && DisplayManager()->FlagManager().IsGeometryFlagSet(AFlag);
}

// --- menus ----------------------------------------------------------------------------------

void TFrmVisualizationCrossSection::AdjustMenuToCurrentView() {
  const TProjectManager* project = ProjectManager();
  const TReportInfoManager_Abstract* catalogue = GetReportInfoManager();
  const TCrossSectionType kind = CrossSectionType();
  // The catalogue sets the general visibilities first, with the kind of cut filled in. The steps
  // below refine that result, so they have to stay after it.
  if (catalogue && project) {
    TMenuVisibiltyData data = SoilViewMenuVisibilityData(*project);
    data.CSType = kind;
    catalogue->SetMainMenuVisibilities(MainMenuEntries(), data);
  }
  const TViewMenus& menus = Menus();
  for (const std::string_view caption : fvc::kHiddenItems) {
    menus.Hide({caption});
    // The popup menu has an action of its own for some captions; hiding the main entry alone would
    // leave that one on screen.
    if (QAction* twin = PopupAction(caption)) twin->setVisible(false);
  }
  // A cut along a line or through a 2D model is not a plane through a 3D model, so the item for
  // structures on the cut is switched off for those kinds.
  const bool plane = kind == TCrossSectionType::cstHorizontal || kind == TCrossSectionType::cstVertical ||
                     kind == TCrossSectionType::cstFree;
  menus.SetOn(fvc::kStructureOnCutItem, plane);
  // Comes after SetOn so that a 2D project hides the item whatever the kind of cut.
  if (!Is3DProject()) menus.Hide({fvc::kStructureOnCutItem});
  // The check marks are taken from the flags each time, so they stay right when a flag was changed
  // by something other than its menu item.
  if (QAction* item = MenuAction(fvc::kStructureOnCutItem))
    item->setChecked(Flag(cross_section_flags::kStructuresInCrossSection));
  if (QAction* item = MenuAction(fvc::kWholeStructuresItem))
    item->setChecked(Flag(cross_section_flags::kWholeStructuresInCrossSection));
  // Always visible, but greyed unless the data holds equivalent forces that are marked as present.
  // Having no record and having one without forces are treated alike.
  if (QAction* item = MenuAction(fvc::kEquivalentForcesItem)) {
    const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
    const TEquivalentForcesRec* forces = data ? data->EquivalentForces() : nullptr;
    item->setVisible(true);
    item->setEnabled(forces && forces->Present);
    item->setChecked(Flag(cross_section_flags::kShowEquivalentForces));
  }
  // A horizontal cut is defined by its height and the other kinds by points, so one of the two
  // items is on and the other off.
  menus.SetOn("Cross section h&eight", kind == TCrossSectionType::cstHorizontal);
  menus.SetOn("Cross section &points", kind != TCrossSectionType::cstHorizontal);
  // The curves window is reached through a hook; until an opener is registered the item is
  // switched off.
  menus.SetOn(fvc::kCurvesItem, HasCsCurvesOpener());
  menus.Enable(kSoilStructureForcesItem, kind != TCrossSectionType::cst3DLine);
}

// Flips AFlag and keeps the pair exclusive. If AOther is on and AFlag off, AFlag is set, AOther is
// cleared and its item loses the check mark. If AFlag was on, it is just cleared and AOther is
// left alone, so both can be off but this method never leaves both on.
void TFrmVisualizationCrossSection::ToggleFlag(int AFlag, int AOther, const char* AOtherCaption) {
  TDisplayManager* display = DisplayManager();
  if (!display) return;
  TFlagManager& flags = display->FlagManager();
  if (flags.IsGeometryFlagSet(AFlag)) flags.RemoveGeometryFlag(AFlag);
  else flags.AddGeometryFlag(AFlag);
  if (flags.IsGeometryFlagSet(AFlag)) {
    flags.RemoveGeometryFlag(AOther);
    // setChecked does not emit triggered, the signal the handlers are bound to, so unchecking the
    // other item does not run its command.
    if (QAction* other = MenuAction(AOtherCaption)) other->setChecked(false);
  }
  if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  if (PlotPanel()) PlotPanel()->update();
}

void TFrmVisualizationCrossSection::mnuShowStructureonCrossSectionClick() {
  ToggleFlag(cross_section_flags::kStructuresInCrossSection, cross_section_flags::kWholeStructuresInCrossSection,
             fvc::kWholeStructuresItem);
  // Qt has already flipped the check mark of the clicked item. Setting it from the flag makes the
  // two agree even when ToggleFlag changed nothing for want of a display manager.
  if (QAction* item = MenuAction(fvc::kStructureOnCutItem))
    item->setChecked(Flag(cross_section_flags::kStructuresInCrossSection));
}

void TFrmVisualizationCrossSection::mnuShowWholeStructuresClick() {
  ToggleFlag(cross_section_flags::kWholeStructuresInCrossSection, cross_section_flags::kStructuresInCrossSection,
             fvc::kStructureOnCutItem);
  if (QAction* item = MenuAction(fvc::kWholeStructuresItem))
    item->setChecked(Flag(cross_section_flags::kWholeStructuresInCrossSection));
}

// This flag excludes no other, so it is flipped here and not through ToggleFlag, which needs a
// partner to clear.
void TFrmVisualizationCrossSection::mnuShowEquivalentForcesClick() {
  TDisplayManager* display = DisplayManager();
  if (!display) return;
  TFlagManager& flags = display->FlagManager();
  if (flags.IsGeometryFlagSet(cross_section_flags::kShowEquivalentForces))
    flags.RemoveGeometryFlag(cross_section_flags::kShowEquivalentForces);
  else flags.AddGeometryFlag(cross_section_flags::kShowEquivalentForces);
  if (QAction* item = MenuAction(fvc::kEquivalentForcesItem))
    item->setChecked(Flag(cross_section_flags::kShowEquivalentForces));
  // Invalidate reports that the drawn content has changed, and update asks Qt for the repaint that
  // shows it.
  if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmAllChanged});
  if (PlotPanel()) PlotPanel()->update();
}

// --- keys and moves -------------------------------------------------------------------------

bool TFrmVisualizationCrossSection::FormKeyDown(int AKey, TShiftState AShift) {
  const double move = CrossSectionKeyMove(AKey, AShift, kMoveStep, kFineMoveStep);
  if (move != 0) MoveCrossSection(move);
  // The base call stands on the left of the "or" so that it runs even after a move. With the
  // operands swapped, a move would keep the key from the base window. The key counts as handled if
  // either of them used it.
  return TFrmVisualization::FormKeyDown(AKey, AShift) || move != 0;
}

// If the project manager or its view list is of another type, there is no observer list to reach
// and the call does nothing.
void TFrmVisualizationCrossSection::NotifyCrossSectionObservers() {
  if (auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager()))
    if (auto* list = dynamic_cast<TVistarViewList*>(project->ViewList()))
      list->CrossSectionObserver().NotifyObservers();
}

void TFrmVisualizationCrossSection::MoveCrossSection(double AFraction) {
  TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  if (!data || !data->DataModel()) return;
  const double distance = AFraction * data->DataModel()->MeshDiag();
  TBaseCrossSection& cut = data->CrossSectionData();
  cut.Move(distance);
  // The scan line is switched off before each rebuild, so none set for the earlier position is
  // carried over to the new one.
  if (DisplayManager()) DisplayManager()->SetScanLineType(TScanLineType::sltOFF);
  data->Initialize();
  // Whether the cut still meets soil is known only after Initialize has rebuilt its element list.
  // An empty list means the cut has left the model, so the same distance is taken back and the
  // data is built once more.
  if (cut.CrossSectionSoilElemList().Count() == 0) {
    cut.Move(-distance);
    if (DisplayManager()) DisplayManager()->SetScanLineType(TScanLineType::sltOFF);
    data->Initialize();
  }
  UpdatePanelLayout();
  if (PlotPanel()) PlotPanel()->update();
  // The observers are told after the rebuild, and also when the move was taken back.
  NotifyCrossSectionObservers();
}

// The form's model has changed the cut before this is called, so what remains is to rebuild from
// the new state, repaint and tell the observers.
void TFrmVisualizationCrossSection::OnManipulationChanged() {
  if (TVisualizationData* data = GetVisualizationData()) data->Initialize();
  if (PlotPanel()) PlotPanel()->update();
  NotifyCrossSectionObservers();
}

void TFrmVisualizationCrossSection::mnuCSOptionsClick() {
  TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  if (!data) return;
  // The form works directly on the cut inside this window's data. As a child of the window it is
  // deleted along with it, and the member lets SuspendInteraction and ResumeInteraction reach it.
  auto* form = new TCrossectionManipulationForm(this);
  FCrossectionManipulationForm = form;
  form->SetData(&data->CrossSectionData());
  form->SetOnChange([this] { OnManipulationChanged(); });
  form->show();
}

void TFrmVisualizationCrossSection::SuspendInteraction() {
  TFrmVisualization::SuspendInteraction();
  if (FCrossectionManipulationForm && FCrossectionManipulationForm->isVisible()) FCrossectionManipulationForm->hide();
}

void TFrmVisualizationCrossSection::ResumeInteraction() {
  TFrmVisualization::ResumeInteraction();
  if (FCrossectionManipulationForm) FCrossectionManipulationForm->show();
}

// --- tables, results, structure cuts and curves --------------------------------------------------------

void TFrmVisualizationCrossSection::OnTableClick() {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  if (!project || !data || !DisplayManager()) return;
  // The table shows the result the window shows now: the display manager supplies the result type
  // and state parameter, while the number and points identify the cut.
  TViewFactory::AddCrossSectionTableView(project, &DisplayManager()->DisplayType(),
                                         DisplayManager()->StateParameterIndex(), CrossSectionNumber(),
                                         data->CrossSectionData().GetCSPoints());
}

void TFrmVisualizationCrossSection::HandleTableReportInformationClicked(const TReportInformation& AItem) {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  if (!project || !data) return;
  // Here the result type comes from the clicked item and the state parameter index is 0, so no
  // display manager is needed.
  TViewFactory::AddCrossSectionTableView(project, &AItem, 0, CrossSectionNumber(),
                                         data->CrossSectionData().GetCSPoints());
}

void TFrmVisualizationCrossSection::OnPopupMenuPopup() {
  TFrmVisualization::OnPopupMenuPopup();
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  const TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  // Greyed without a selection. This is coarser than HandleSelection, which also looks at the
  // kinds of the selected elements.
  if (QAction* structures = PopupAction("Structures"))
    structures->setEnabled(selection && selection->Elements().Count() > 0);
}

// The base takes in the chosen result first; the data is then initialized again on that new
// choice.
void TFrmVisualizationCrossSection::HandlePlotReportInformationClicked(const TReportInformation& AItem) {
  TFrmVisualization::HandlePlotReportInformationClicked(AItem);
  if (TVisualizationData* data = GetVisualizationData()) data->ReInitialize();
}

void TFrmVisualizationCrossSection::HandleSelection(TObject* Sender) {
  auto* project = dynamic_cast<TVistarProjectManager*>(ProjectManager());
  TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  const TSelectionManager* selection = project ? project->SelectionManager() : nullptr;
  const TModelComponentSet kinds = selection ? selection->GetSelectedElementTypes() : TModelComponentSet{};
  // Passes the selection to the general handling unless at least one selected kind can be shown on
  // a structure cut. A selection of soil alone goes to the base, while plates together with soil
  // go on to the switch below.
  if (!data || !selection || selection->Elements().Count() == 0 || (kinds & fvc::kStructureCutKinds).Empty()) {
    TFrmVisualization::HandleSelection(Sender);
    return;
  }
  // Plane cuts open a structure cross section at the same points, with all the selected kinds
  // passed on. A cut through a 2D model uses the general handling, and for the remaining kinds
  // nothing is opened.
  switch (CrossSectionType()) {
    case TCrossSectionType::cstHorizontal:
    case TCrossSectionType::cstVertical:
    case TCrossSectionType::cstFree:
      TViewFactory::AddCSStructureView(project, DisplayManager(), &data->VisibilityManager(), kinds, {},
                                       data->CrossSectionData().GetCSPoints());
      break;
    case TCrossSectionType::cst2D: TFrmVisualization::HandleSelection(Sender); break;
    default: break;
  }
}

void TFrmVisualizationCrossSection::mnuCSCurveClick() {
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  TProjectManager* project = ProjectManager();
  // Tested before interaction is suspended, so an early return has nothing to restore.
  if (!HasCsCurvesOpener() || !data || !project) return;
  SuspendInteraction();
  // Interaction comes back however the command ends.
  struct TResume {
    TFrmVisualizationCrossSection* Window;
    ~TResume() { Window->ResumeInteraction(); }
  } resume{this};
  auto connection = std::make_unique<TCsCurvesConnectionData>(data->CreateCrossSectionCurveDataFactory());
  // The curves window is given the deformation and stress menus of this window, from which its
  // result choices are made.
  connection->ResultMenus = CsCurvesResultMenusOf(Menus(), {"&Deformations", "&Stresses"});
  // The connection data is moved into the call and must not be used after it.
  OpenCsCurvesView(*project, DisplayManager(), std::move(connection));
}

// --- the cut's dialogs -------------------------------------------------------------------------

void TFrmVisualizationCrossSection::ShowDialog(TFrmCrossSectionDialog* ADialog) {
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  // Remembered before it is shown, so that the last dialog can be reached as soon as it is on
  // screen.
  FLastDialog = ADialog;
  ShowViewCrossSectionDialog(*ADialog, data ? data->DataModel() : nullptr);
}

void TFrmVisualizationCrossSection::mnuCrossSectionHeightClick() {
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  if (!data) return;
  ShowDialog(MakeViewCrossSectionHeightDialog(this, data->DataModel(), data->CrossSectionData()));
  // Reports a change of interaction only, a narrower notice than the vcmAllChanged sent when a
  // flag is flipped.
  if (Visualization()) Visualization()->Invalidate({TVisChangeModes::vcmInteractionChanged});
}

void TFrmVisualizationCrossSection::mnuCrossSectionPointsClick() {
  const TVisualizationDataCrossSection* data = GetVisualizationDataCrossSection();
  if (!data) return;
  const TDataModel* model = data->DataModel();
  const TGenInfo* info = model ? model->GenInfo() : nullptr;
  const TBaseCrossSection& cut = data->CrossSectionData();
  // The cut's ID is a single UTF-16 character. It is made into a string of length one and
  // converted to UTF-8, the form the dialog takes; an ID of B ends up in a caption such as "First
  // point (B)".
  const std::string label = Utf16ToUtf8(std::u16string(1, cut.ID()));
  TFrmCrossSectionDialog* dialog = nullptr;
  switch (CrossSectionType()) {
    // Two points with two coordinates each are enough for these kinds. SetIs3D then picks the
    // caption that fits the second coordinate.
    case TCrossSectionType::cstVertical:
    case TCrossSectionType::cst2D: {
      auto* points = new TFrmCrossSectionPoints(this, info);
      points->SetIs3D(data->Is3D());
      points->SetPoints(cut.StartPoint().X, cut.StartPoint().Y, cut.EndPoint().X, cut.EndPoint().Y);
      dialog = points;
      break;
    }
    // A line in space needs all three coordinates of both its ends.
    case TCrossSectionType::cst3DLine: {
      auto* points = new TFrmCrossSectionTwoPoints(this, info);
      points->SetPoints(cut.StartPoint(), cut.EndPoint());
      dialog = points;
      break;
    }
    // A free plane is fixed by three points, so P3 is read in addition to the start and end.
    case TCrossSectionType::cstFree: {
      auto* points = new TFrmCrossSectionThreePoints(this, info);
      points->SetPoints(cut.StartPoint(), cut.EndPoint(), cut.P3());
      dialog = points;
      break;
    }
    // A horizontal cut has the height dialog instead. Leaving here also keeps the null dialog from
    // being used below.
    default: return;
  }
  // Set after the dialog is constructed, since the group boxes that carry the label are known to
  // it only from then on.
  dialog->SetCrossSectionLabelID(label);
  ShowDialog(dialog);
}

}  // namespace qvx
