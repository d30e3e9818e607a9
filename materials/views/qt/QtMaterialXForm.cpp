/*
 * Shows copies of a list of materials in a window, with a selection frame on the left and, in the
 * middle, a stack of pages kept for each material or, in the multi-material form, each group. A
 * selection calls ShowMaterial or ShowMaterialGroup, which find or build the page in a map keyed
 * by pointer, move the next-button observer to it and raise it. Printing all materials and pasting
 * go through the same functions, so FShown and the stack's current widget stay in step. Pages
 * refer to the copies and groups, so they have to be deleted before these.
 */
#include "materials/views/qt/QtMaterialXForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

#include "core/FileHelpers.h"
#include "core/Translate.h"
#include "materials/framework/commands/MaterialXCommandHandler.h"
#include "materials/framework/commands/MaterialXDefinitionText.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "materials/views/mx/MaterialXSelection.h"
#include "materials/views/mx/MaterialXViewFrameModel.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "materials/views/qt/QtMaterialXViewFrame.h"
#include "materials/views/qt/QtFormPropertyPanel.h"
#include "runtime/Format.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/PlotOutputDevices.h"
#include "ui_MaterialXForm.h"

namespace qvx {

namespace material_x_form {

QString Tr(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

// The button shows its action's text and runs it when clicked.
void bind(QPushButton* AButton, QAction* AAction) {
  // The text is taken once, so the actions must be translated before they are bound, as the
  // constructor does.
  AButton->setText(AAction->text());
  QObject::connect(AButton, &QPushButton::clicked, AAction, &QAction::trigger);
}

}  // namespace material_x_form

using namespace material_x_form;

TfrmVistarMaterialX::TfrmVistarMaterialX(TQvxMaterialXList* AMaterialsX, const TSystemOfUnits* ASystemOfUnits,
                                         bool AReadOnly, QWidget* AParent, bool AMultiMaterial)
    : QWidget(AParent, Qt::Window | Qt::WindowStaysOnTopHint),
      FUi(std::make_unique<Ui::TfrmVistarMaterialX>()),
      FReadOnly(AReadOnly),
      FProjectMaterials(TQvxMaterialXList::Create(nullptr, true)),
      FMiddle(nullptr) {
  FUi->setupUi(this);
  // Closing the form deletes it, so it must be created with new and not be used after close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Tr(windowTitle()));
  for (QAction* action : findChildren<QAction*>()) {
    action->setText(Tr(action->text()));
    // Adding the action to the window lets its shortcut work although no menu or toolbar holds it.
    addAction(action);
  }
  // The kept frames lie on top of each other: switching shows another one without laying any out again.
  auto* stack = new QStackedWidget(FUi->pnlMiddle);
  FUi->pnlMiddle->layout()->addWidget(stack);
  // FMiddle is cast back to QStackedWidget wherever pages are switched, so it must not be set to
  // another kind of widget.
  FMiddle = stack;
  FNext = FUi->btnNext;
  FStatusBar = FUi->StatusBar;
  bind(FUi->btnNext, FUi->actNext);
  bind(FUi->btnSetup, FUi->actPrintSetup);
  bind(FUi->btnPrint, FUi->actPrint);
  bind(FUi->btnPrintAll, FUi->actPrintAll);
  bind(FUi->btnCopyToClipboard, FUi->actCopyToClipboard);
  bind(FUi->btnOk, FUi->actClose);
  FUi->SplitterLeft->setSizes({280, 712});
  FUi->SplitterLeft->setStretchFactor(1, 1);
  FUi->SplitterRight->setStretchFactor(0, 1);
  if (ASystemOfUnits) FPresentationSystemOfUnits.CopyUnitsFrom(ASystemOfUnits);
  FProjectSystemOfUnits.CopyUnitsFrom(&FPresentationSystemOfUnits);
  // The form shows copies: a project list changing meanwhile is never touched.
  std::vector<const TQvxMaterialXClass*> classes;
  if (AMaterialsX)
    for (int i = 0; i < AMaterialsX->Count(); ++i) {
      TQvxMaterialX* material = AMaterialsX->GetMaterialX(i);
      QvxPtr<TQvxMaterialX> copy = TMaterialXFactory::CreateCopy(nullptr, material);
      const TQvxMaterialXClass* materialClass = &copy->MaterialXClassType();
      // Collects each class once, in order of first appearance: materials of classes A, B, A give
      // A, B. The copy's class is read before release empties the pointer.
      if (std::find(classes.begin(), classes.end(), materialClass) == classes.end()) classes.push_back(materialClass);
      FProjectMaterials->Add(copy.release());
    }

  // The left panel: the host, and the frame that answers for it.
  FHost = new TfrMaterialXSelection(FUi->pnlMaterialList);
  FUi->pnlMaterialList->layout()->addWidget(FHost);
  if (AMultiMaterial) {
    // Exactly one of FGroupFrame and FSelection is set from here on, and later code tests them to
    // tell the two forms apart.
    FGroupFrame = new TfrMaterialXGroup(FProjectMaterials.get());
    FHost->SetContent(FGroupFrame);
    FHost->OnGetSelectedMaterialGroup = [this] { return FGroupFrame->SelectedMaterialGroup(); };
    FHost->OnGetSelectedMaterial = [this] { return FGroupFrame->SelectedMaterial(); };
    FHost->OnGetMaterialGroups = [this] { return FGroupFrame->MaterialGroups(); };
  } else {
    FSelection = new TfrmMaterialXSetsSelection(FProjectMaterials.get(), classes);
    FHost->SetContent(FSelection);
    FHost->OnGetSelectedMaterial = [this] { return FSelection->SelectedMaterial(); };
  }

  // Must exist before the first page is shown below, since showFrame attaches it.
  FNextObserver = std::make_unique<TObserver>([this](TObject*) { updateNext(); });
  QObject::connect(FUi->actNext, &QAction::triggered, this, [this] { NextTab(); });
  QObject::connect(FUi->actClose, &QAction::triggered, this, [this] { close(); });
  QObject::connect(FUi->actPrint, &QAction::triggered, this, [this] { Print(false); });
  QObject::connect(FUi->actPrintAll, &QAction::triggered, this, [this] { Print(true); });
  QObject::connect(FUi->actPrintSetup, &QAction::triggered, this, [this] { PrintSetup(); });
  QObject::connect(FUi->actCopyToClipboard, &QAction::triggered, this, [this] { CopyToClipboard(); });
  if (FSelection) {
    // The popup works on the material under the mouse, which is selected first.
    FMaterialPopup = new QMenu(this);
    FMaterialPopup->setObjectName("MaterialPopup");
    QAction* copy = FMaterialPopup->addAction(Tr("&Copy"));
    QAction* paste = FMaterialPopup->addAction(Tr("&Paste"));
    // They act on the material the popup opened for, whatever is selected by the time they run.
    QObject::connect(copy, &QAction::triggered, this, [this] { CopyMaterial(FPopupMaterial); });
    QObject::connect(paste, &QAction::triggered, this, [this] { (void)PasteMaterial(FPopupMaterial); });
    TQtVirtualTreeView* tree = FSelection->TreeView();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint& AAt) {
      TVirtualNode* node = tree->NodeOf(tree->indexAt(AAt));
      // A click on empty space or on a row that is no material leaves the selection alone; the
      // popup then opens for the material already selected.
      for (int i = 0; node && i < FProjectMaterials->Count(); ++i)
        if (TQvxMaterialX* material = FProjectMaterials->GetMaterialX(i);
            FSelection->MaterialsTree().FindMaterialNode(material) == node)
          FSelection->SelectMaterial(material);
      FPopupMaterial = FHost->SelectedMaterial();
      // The position of the request is in viewport coordinates for a scrolling view, so it is
      // mapped from the viewport and not from the tree.
      if (FPopupMaterial) FMaterialPopup->popup(tree->viewport()->mapToGlobal(AAt));
    });
    FSelection->Model().OnMaterialSelectionUpdate = [this](TQvxMaterialX* AMaterial) { ShowMaterial(AMaterial); };
    // The handler was not yet set while the selection frame was built, so the first material is
    // shown explicitly.
    ShowMaterial(FHost->SelectedMaterial());
  } else {
    FGroupFrame->OnMaterialSelectionUpdate = [this](TQvxMaterialXList* AGroup) { ShowMaterialGroup(AGroup); };
    ShowMaterialGroup(FHost->SelectedMaterialGroup());
  }
  // The side panel hosts the property controls of the focused parameter; hidden until one shows.
  FPanel = std::make_unique<TFormPropertyPanel>(FUi->SplitterRight, FUi->pnlRight);
  // The group form needs no generator: its groups come from the group frame through the host.
  if (!AMultiMaterial) FMaterialGroupGenerator = std::make_unique<TMaterialXGroupGenerator>(FProjectMaterials.get());
  // Wholly on the main window's screen, at the size the user gave it when there is one.
  PlaceTopLevelWindow(this, AMultiMaterial ? "Multi" : "");
  CloseOnEscape(*this);
}

TfrmVistarMaterialX::~TfrmVistarMaterialX() {
  FPanel.reset();
  // With the handlers cleared, a selection change while the frames are torn down can't build a new
  // page in a form that is going away.
  if (FSelection) FSelection->Model().OnMaterialSelectionUpdate = {};
  if (FGroupFrame) FGroupFrame->OnMaterialSelectionUpdate = {};
  FNextObserver.reset();
  // The frames show the copies: they go before the copies (and the groups) do.
  for (auto& [material, frame] : FMaterialTreeViews) delete frame;
  for (auto& [group, frame] : FMaterialGroupTreeViews) delete frame;
  FMaterialTreeViews.clear();
  FMaterialGroupTreeViews.clear();
  // Left to Qt, the host and the selection frame in it would be deleted by the base class
  // destructor, after FProjectMaterials is gone.
  delete FHost;
  FMaterialGroupGenerator.reset();
}

void TfrmVistarMaterialX::Print(bool AAllMaterials) {
  auto* stack = static_cast<QStackedWidget*>(FMiddle);
  const TPrintOrCopyRequest request = FormPrintRequest(this, FChosenPrinter);
  const std::string title = windowTitle().toStdString();
  // The function captures locals by reference, so it has to run before Print returns.
  RunPrintOrCopy(request, [&](const TPrintRecord& ARecord) {
    const TPageFrame frame = ARecord.PrintFrame ? PageFrameOf(this) : TPageFrame();
    if (!AAllMaterials) {
      PrintWidgetPages(
          title, 1, [stack](std::int32_t) { return stack->currentWidget(); }, frame);
      return;
    }
    // Each material (in the group form: each group) shown in turn and printed on its own page; the one shown
    // before is shown again afterwards.
    TVistarMaterialXViewFrame* shownBefore = FShown;
    const std::string statusBefore = FStatusBar->currentMessage().toStdString();
    // Goes through hideFrame and showFrame so the observer moves back with the page. The status
    // text is saved apart because a page does not keep it. Nothing is done when no page was shown
    // before or the same one still is.
    const auto restore = [&] {
      if (!shownBefore || FShown == shownBefore) return;
      hideFrame();
      showFrame(shownBefore, statusBefore);
    };
    const std::vector<TQvxMaterialXList*> groups =
        FGroupFrame ? GetMaterialGroups() : std::vector<TQvxMaterialXList*>{};
    // One page per group or per material: a group form with three groups prints three pages,
    // however many materials they hold.
    const std::int32_t count = FGroupFrame ? static_cast<std::int32_t>(groups.size()) : FProjectMaterials->Count();
    try {
      PrintWidgetPages(
          title, count,
          [&](std::int32_t AIndex) -> QWidget* {
            // The index counts from 0. Pages not yet visited are built here and kept, so later
            // selections find them ready.
            if (FGroupFrame) ShowMaterialGroup(groups[static_cast<std::size_t>(AIndex)]);
            else ShowMaterial(FProjectMaterials->GetMaterialX(AIndex));
            return stack->currentWidget();
          },
          frame);
    } catch (...) {
      // A failed print must also put the earlier page back before the error travels on.
      restore();
      throw;
    }
    restore();
  });
}

// An installed PrinterPageSetupProc takes the whole job. Otherwise the chosen printer is kept for
// later calls of Print, and a null choice leaves the earlier printer in place.
void TfrmVistarMaterialX::PrintSetup() {
  if (PrinterPageSetupProc) {
    PrinterPageSetupProc();
    return;
  }
  if (const auto& choose = PrintOrCopyServices().ChoosePrinter)
    if (std::shared_ptr<TPagePrinter> printer = choose(this)) FChosenPrinter = std::move(printer);
}

void TfrmVistarMaterialX::CopyToClipboard() {
  auto* stack = static_cast<QStackedWidget*>(FMiddle);
  QWidget* page = stack->currentWidget();
  if (!page) return;
  // The request is filled in by hand rather than by FormPrintRequest, because the destination is
  // fixed to the clipboard and the chosen printer plays no part.
  TPrintOrCopyRequest request;
  request.Owner = this;
  request.Destination = TCopyDestination::cdClipBoard;
  request.ShowLayout = false;
  request.Record.ProjectDescription = PageFrameDescriptionOf(this);
  RunPrintOrCopy(request, [page](const TPrintRecord&) { CopyWidgetToClipboard(*page); });
}

// Finds the action by its object name in the form; null when there is none of that name.
QAction* TfrmVistarMaterialX::Action(const char* AName) const {
  return findChild<QAction*>(QString::fromLatin1(AName));
}

void TfrmVistarMaterialX::CopyMaterial(TQvxMaterialX* AMaterial) {
  if (AMaterial) SetClipboardText(MaterialXDefinitionText(AMaterial));
}

// Returns false before any page is touched when there is no material or the clipboard could not be
// pasted into it.
bool TfrmVistarMaterialX::PasteMaterial(TQvxMaterialX* AMaterial) {
  if (!AMaterial || !TMaterialXMaterialCommandHandler::PasteFromClipboard(AMaterial)) return false;
  // The pasted values may have given the material other tabs: its page is built again.
  if (auto kept = FMaterialTreeViews.find(AMaterial); kept != FMaterialTreeViews.end()) {
    if (FShown == kept->second) {
      // The observer must be detached while the page still exists, and FShown cleared so that the
      // next hideFrame does not reach for a deleted page.
      hideFrame();
      FShown = nullptr;
    }
    delete kept->second;
    FMaterialTreeViews.erase(kept);
  }
  // The pasted values may group the materials differently, so the groups are worked out again.
  // Group pointers obtained earlier from GetMaterialGroups should be fetched anew.
  if (FMaterialGroupGenerator)
    FMaterialGroupGenerator = std::make_unique<TMaterialXGroupGenerator>(FProjectMaterials.get());
  if (FSelection) FSelection->TreeView()->viewport()->update();
  // Shows the material when its page was just removed from view or when it is the selected one; a
  // paste into another material leaves the shown page alone.
  if (!FShown || FHost->SelectedMaterial() == AMaterial) ShowMaterial(AMaterial);
  return true;
}

std::vector<TQvxMaterialXList*> TfrmVistarMaterialX::GetMaterialGroups() const {
  if (FMaterialGroupGenerator) return FMaterialGroupGenerator->MaterialGroups();
  return FHost ? FHost->MaterialGroups() : std::vector<TQvxMaterialXList*>{};
}

// Only detaches the observer: FShown and the stack stay as they are. The caller must go on to
// showFrame or clear FShown.
void TfrmVistarMaterialX::hideFrame() {
  if (!FShown) return;
  FShown->Model().NextObservable().DetachObserver(FNextObserver.get());
}

// FShown is set before updateNext, which reads it. Updates are switched on last, so the middle is
// repainted once with the new page in place.
void TfrmVistarMaterialX::showFrame(TVistarMaterialXViewFrame* AFrame, const std::string& AStatus) {
  FShown = AFrame;
  static_cast<QStackedWidget*>(FMiddle)->setCurrentWidget(FShown);
  FShown->Model().NextObservable().AttachObserver(FNextObserver.get());
  updateNext();
  FStatusBar->showMessage(QString::fromStdString(AStatus));
  // The first page is shown from the constructor before FPanel exists, hence the test. The panel
  // is closed because its controls belonged to a parameter of the page just left.
  if (FPanel) FPanel->SetPanelWidth(0);
  FMiddle->setUpdatesEnabled(true);
}

void TfrmVistarMaterialX::ShowMaterial(TQvxMaterialX* AMaterial) {
  if (!AMaterial) return;
  FMiddle->setUpdatesEnabled(false);
  hideFrame();
  // A reference to the map's slot: a first visit inserts null, and the assignment below stores the
  // new page in the map itself.
  TVistarMaterialXViewFrame*& frame = FMaterialTreeViews[AMaterial];
  if (!frame) {
    frame = new TVistarMaterialXViewFrame(pcatAddMaterialSet, FMiddle);
    static_cast<QStackedWidget*>(FMiddle)->addWidget(frame);
    frame->SetPresentationSystemOfUnits(&FPresentationSystemOfUnits);
    frame->SetMaterial(AMaterial, GetMaterialEditorController(AMaterial));
  }
  showFrame(frame, AMaterial->GetName());
}

void TfrmVistarMaterialX::ShowMaterialGroup(TQvxMaterialXList* AGroup) {
  // Checked before updates are switched off, since returning later would leave the middle frozen.
  // The group can't be empty because its first material chooses the controller.
  if (!AGroup || AGroup->Count() == 0) return;
  FMiddle->setUpdatesEnabled(false);
  hideFrame();
  TVistarMaterialXViewFrame*& frame = FMaterialGroupTreeViews[AGroup];
  if (!frame) {
    frame = new TVistarMaterialXViewFrame(pcatAddMaterialSet, FMiddle);
    static_cast<QStackedWidget*>(FMiddle)->addWidget(frame);
    frame->SetPresentationSystemOfUnits(&FPresentationSystemOfUnits);
    frame->SetMaterials(AGroup, GetMaterialEditorController(AGroup->GetMaterialX(0)));
  }
  // The status bar shows the number of materials in the group, so a group of three gives "3".
  showFrame(frame, Format("%d", {static_cast<std::int32_t>(AGroup->Count())}));
}

void TfrmVistarMaterialX::NextTab() {
  if (FShown) FShown->Next();
}

// Called by the observer and on each page switch; without a page the button is hidden and
// disabled.
void TfrmVistarMaterialX::updateNext() {
  FNext->setVisible(FShown && FShown->Model().NextVisible());
  FNext->setEnabled(FShown && FShown->Model().NextEnabled());
}

}  // namespace qvx
