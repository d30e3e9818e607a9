/*
 * Implements two modeless windows over the project's classic materials: one shows a single
 * material picked in a selection frame, the other shows a whole group of materials side by side.
 * In both, a choice destroys the current material view, makes a new one, attaches the form's
 * observer to it and then hands it the materials; the view's notices come back through updateNext
 * to the Next button. The multi-materials form also watches the project list and builds its groups
 * again when that changes. Views, filters and groups refer to one another, so they are released in
 * a fixed order.
 */
#include "materials/views/qt/QtClassicMaterialForms.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/Translate.h"
#include "materials/classic/QvxMaterialList.h"
#include "materials/classic/QvxMaterials.h"
#include "materials/views/classic/MaterialGroups.h"
#include "materials/views/qt/QtDisplayUnitsSelector.h"
#include "materials/views/qt/QtMaterialSelection.h"
#include "materials/views/qt/QtMaterialViews.h"
#include "materials/views/qt/QtFormPropertyPanel.h"
#include "ui/views/qt/PrintOrCopyRun.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "visualization/core/PlotOutputDevices.h"
#include "ui_ClassicMaterialsForm.h"
#include "ui_ClassicMultiMaterialsForm.h"

namespace qvx {

namespace qt_classic_material_forms {

QString trClassic(const QString& AText) { return QString::fromStdString(TranslateText(AText.toStdString())); }

// The form's texts in the user's language, its shortcuts its own; modeless, on top, freed when closed.
void prepareForm(QWidget& AForm) {
  // Closing destroys the form, so whoever opened it must not use the pointer after that.
  AForm.setAttribute(Qt::WA_DeleteOnClose);
  // The window flag makes a top-level window of a widget that has an owner. Qt hides a widget when
  // its flags are set, so this belongs before the form is shown.
  AForm.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  CloseOnEscape(AForm);
  AForm.setWindowTitle(trClassic(AForm.windowTitle()));
  // The actions exist only after setupUi, so prepareForm must follow it. Adding each action to the
  // form lets its shortcut work anywhere in the window.
  for (QAction* action : AForm.findChildren<QAction*>()) {
    action->setText(trClassic(action->text()));
    AForm.addAction(action);
  }
}

// Window updates of the form are off until the bracket ends (also on failure).
class TUpdatesLock {
public:
  // The earlier state is stored before updates go off. With nested locks the inner one therefore
  // restores "off", and only the outermost one switches painting on again.
  explicit TUpdatesLock(QWidget& AForm) : FForm(AForm), FWas(AForm.updatesEnabled()) { AForm.setUpdatesEnabled(false); }
  ~TUpdatesLock() { FForm.setUpdatesEnabled(FWas); }
  TUpdatesLock(const TUpdatesLock&) = delete;
  TUpdatesLock& operator=(const TUpdatesLock&) = delete;

private:
  QWidget& FForm;
  bool FWas;
};

}  // namespace qt_classic_material_forms

using namespace qt_classic_material_forms;

// Gives the distinct classes in order of first appearance, compared by address: materials of
// classes A, B, A give A, B. A null list gives an empty result.
std::vector<const TQvxMaterialClass*> ClassicMaterialClassesOf(const TQvxMaterialList* AMaterials) {
  std::vector<const TQvxMaterialClass*> classes;
  for (int i = 0; AMaterials && i < AMaterials->Count(); ++i)
    if (TQvxMaterial* material = AMaterials->GetMaterial(i)) {
      const TQvxMaterialClass* type = &material->MaterialClassType();
      if (std::find(classes.begin(), classes.end(), type) == classes.end()) classes.push_back(type);
    }
  return classes;
}

// ---- the material sets form ----------------------------------------------------------------------

TfrmVistarMaterials::TfrmVistarMaterials(QWidget* AOwner, TQvxMaterialList* AProjectMaterials,
                                         std::function<void()> APageSetup, const TSystemOfUnits* ASystemOfUnits,
                                         bool AReadOnly)
    : QWidget(AOwner),
      FUi(std::make_unique<Ui::TfrmVistarMaterials>()),
      FReadOnly(AReadOnly),
      FProjectMaterials(AProjectMaterials),
      FPrinterPageSetupProcedure(std::move(APageSetup)),
      FMaterialClasses(ClassicMaterialClassesOf(AProjectMaterials)) {
  FUi->setupUi(this);
  prepareForm(*this);
  FUi->btnNext->setText(trClassic("&Next"));
  FUi->btnOk->setText(trClassic("C&lose"));
  FUi->SplitterLeft->setSizes({280, 712});
  FUi->SplitterLeft->setStretchFactor(1, 1);
  FUi->SplitterRight->setStretchFactor(0, 1);
  QObject::connect(FUi->btnNext, &QPushButton::clicked, this, [this] {
    if (FMaterialView) FMaterialView->Next();
  });
  QObject::connect(FUi->btnOk, &QPushButton::clicked, this, [this] { close(); });
  // The observer and the panel must exist before the selection callback is set further down,
  // because that callback runs ShowMaterial at once and ShowMaterial uses both.
  FNextObserver = std::make_unique<TObserver>([this](TObject*) { updateNext(); });
  FPanel = std::make_unique<TFormPropertyPanel>(FUi->SplitterRight, FUi->pnlRight);
  // The units are also in place before the first material is shown, so its view starts with the
  // right ones. The form works on copies; without given units both systems keep the presentation
  // system's initial ones.
  if (ASystemOfUnits) FPresentationSystemOfUnits.CopyUnitsFrom(ASystemOfUnits);
  FProjectSystemOfUnits.CopyUnitsFrom(&FPresentationSystemOfUnits);
  // The project's values are shown in the form's units.
  if (FProjectMaterials) FProjectMaterials->CopyPresentationUnitsFrom(&FPresentationSystemOfUnits);
  if (FProjectMaterials) {
    FMaterialSelectionFrame = new TfrmMaterialSelection(FProjectMaterials, FMaterialClasses, FUi->pnlMaterialList);
    FUi->pnlMaterialList->layout()->addWidget(FMaterialSelectionFrame);
    // Runs at once for the material the frame focuses.
    FMaterialSelectionFrame->Model().SetOnMaterialSelectionUpdate(
        [this](TQvxMaterial* AMaterial) { ShowMaterial(AMaterial); });
  }
  // Needed when there was no material to show: ShowMaterial then returned early or was never
  // called, and the Next button has yet to be hidden.
  updateNext();
  // Wholly on the main window's screen, at the size the user gave it when there is one.
  PlaceTopLevelWindow(this);
}

TfrmVistarMaterials::~TfrmVistarMaterials() {
  // The callback captures this form, so it is cut off before anything it uses goes away. The view
  // and the selection frame are deleted here, while the form's members still exist, and not left
  // to Qt's deletion of child widgets, which comes after the members are gone.
  if (FMaterialSelectionFrame) FMaterialSelectionFrame->Model().SetOnMaterialSelectionUpdate({});
  FPanel.reset();
  FNextObserver.reset();
  FMaterialView.reset();
  delete FMaterialSelectionFrame;
}

QPushButton* TfrmVistarMaterials::NextButton() const { return FUi->btnNext; }

void TfrmVistarMaterials::ShowMaterial(TQvxMaterial* AMaterial) {
  // Selecting the shown material again keeps its view and the page it is on. A null material
  // removes an existing view, and does nothing when there is none.
  if (FMaterialView && FMaterialView->Material() == AMaterial && AMaterial) return;
  if (!FMaterialView && !AMaterial) return;
  TUpdatesLock lock(*this);
  // The old view leaves the layout before the new one enters, so the middle panel never holds two.
  FMaterialView.reset();
  if (AMaterial) {
    FMaterialView = CreateMaterialView(AMaterial, true);
    ++FViewsCreated;
    FUi->pnlMiddle->layout()->addWidget(FMaterialView.get());
    // Attached before the material is set, so that a notice sent while the view fills already
    // reaches updateNext.
    FMaterialView->NextObservable().AttachObserver(FNextObserver.get());
    FMaterialView->SetMaterial(AMaterial);
    FMaterialView->show();
  }
  updateNext();
  FPanel->SetPanelWidth(0);
}

void TfrmVistarMaterials::updateNext() {
  // Without a view both conditions are false and the button is hidden, which covers the case of a
  // null material.
  FUi->btnNext->setVisible(FMaterialView && FMaterialView->GetNextVisible());
  FUi->btnNext->setEnabled(FMaterialView && FMaterialView->GetNextEnabled());
}

// ---- the multi-materials form --------------------------------------------------------------------

TfrmVistarMultiMaterials::TfrmVistarMultiMaterials(QWidget* AOwner, TQvxMaterialList* AProjectMaterials,
                                                   std::function<void()> APageSetup,
                                                   const TSystemOfUnits* ASystemOfUnits, bool AReadOnly)
    : QWidget(AOwner),
      FUi(std::make_unique<Ui::TfrmVistarMultiMaterials>()),
      FReadOnly(AReadOnly),
      FProjectMaterials(AProjectMaterials),
      FPrinterPageSetupProcedure(std::move(APageSetup)) {
  FUi->setupUi(this);
  prepareForm(*this);
  FUi->lblSetType->setText(trClassic(FUi->lblSetType->text()));
  FUi->btnDisplayUnits->setText(trClassic("Display units"));
  FUi->btnNext->setText(trClassic("&Next"));
  FUi->btnSetup->setText(trClassic("&Print setup..."));
  // Taken from the actions after prepareForm has translated them, so button and action show the
  // same text.
  FUi->btnPrint->setText(FUi->actPrint->text());
  FUi->btnCopyToClipboard->setText(FUi->actCopyToClipboard->text());
  FUi->btnOk->setText(trClassic("C&lose"));
  FUi->SplitterLeft->setSizes({217, 775});
  FUi->SplitterLeft->setStretchFactor(1, 1);
  FUi->SplitterRight->setStretchFactor(0, 1);
  QObject::connect(FUi->btnNext, &QPushButton::clicked, this, [this] {
    if (FMaterialView) FMaterialView->Next();
  });
  QObject::connect(FUi->btnOk, &QPushButton::clicked, this, [this] { close(); });
  QObject::connect(FUi->lbxMaterialTypes, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem*) { ShowSelectedGroup(); });

  fillGroups();
  // A material leaving or joining the list: the groups are made again (no view keeps a freed material).
  FListObserver = std::make_unique<TObserver>([this](TObject*) { rebuildGroups(); });
  if (FProjectMaterials) FProjectMaterials->AttachObserver(FListObserver.get());
  // ShowSelectedGroup attaches this observer and sets the panel's width, so both are made before
  // the first group is shown.
  FNextObserver = std::make_unique<TObserver>([this](TObject*) { updateNext(); });
  FPanel = std::make_unique<TFormPropertyPanel>(FUi->SplitterRight, FUi->pnlRight);
  if (FUi->lbxMaterialTypes->count() > 0) {
    FUi->lbxMaterialTypes->setCurrentRow(0);
    // Called directly because setting the current row does not emit itemClicked, the signal that
    // otherwise leads here.
    ShowSelectedGroup();
  }
  if (ASystemOfUnits) FPresentationSystemOfUnits.CopyUnitsFrom(ASystemOfUnits);
  FProjectSystemOfUnits.CopyUnitsFrom(&FPresentationSystemOfUnits);
  FUnitsSelector = std::make_unique<TdmUnitsSelector>();
  // The list gets the new units first and the view refreshes after that; the other way round it
  // would redraw with the old ones. The selector keeps pointers to both unit systems, which
  // therefore have to outlive it.
  FUnitsSelector->Bind(&FPresentationSystemOfUnits, &FProjectSystemOfUnits, [this] {
    if (FProjectMaterials) FProjectMaterials->CopyPresentationUnitsFrom(&FPresentationSystemOfUnits);
    if (FMaterialView) FMaterialView->Refresh();
  });
  if (FUi->lbxMaterialTypes->count() > 0) FUi->lbxMaterialTypes->setCurrentRow(0);
  // The display units: the pop-up under the button; a unit chosen shows in the form's values at once.
  QObject::connect(FUi->btnDisplayUnits, &QPushButton::clicked, this, [this] {
    // The lower left corner of the button in screen coordinates, as PopUp expects: a button 25
    // pixels high at (100, 200) gives (100, 225).
    const QPoint at = FUi->btnDisplayUnits->mapToGlobal(QPoint(0, FUi->btnDisplayUnits->height()));
    FUnitsSelector->PopUp(at.x(), at.y());
  });
  // Print set-up: the caller's page set-up when given, else the printer of the form's next prints.
  QObject::connect(FUi->btnSetup, &QPushButton::clicked, this, [this] {
    // A null result from the chooser keeps the printer chosen before. The printer is used only
    // when the next print request is built.
    if (FPrinterPageSetupProcedure) FPrinterPageSetupProcedure();
    else if (const auto& choose = PrintOrCopyServices().ChoosePrinter)
      if (std::shared_ptr<TPagePrinter> printer = choose(this)) FChosenPrinter = std::move(printer);
  });
  // Print and copy: the group's materials side by side as the form shows them.
  QObject::connect(FUi->btnPrint, &QPushButton::clicked, this, [this] {
    // Built at each click, so it picks up the latest chosen printer. The callback holds the title
    // by reference and has to run before this handler returns.
    const TPrintOrCopyRequest request = FormPrintRequest(this, FChosenPrinter);
    const std::string title = windowTitle().toStdString();
    RunPrintOrCopy(request, [this, &title](const TPrintRecord& ARecord) {
      // One page, so the page number is ignored and the middle panel is what gets printed.
      PrintWidgetPages(
          title, 1, [this](std::int32_t) { return FUi->pnlMiddle; },
          ARecord.PrintFrame ? PageFrameOf(this) : TPageFrame());
    });
  });
  QObject::connect(FUi->btnCopyToClipboard, &QPushButton::clicked, this, [this] {
    TPrintOrCopyRequest request;
    request.Owner = this;
    request.Destination = TCopyDestination::cdClipBoard;
    request.ShowLayout = false;
    request.Record.ProjectDescription = PageFrameDescriptionOf(this);
    RunPrintOrCopy(request, [this](const TPrintRecord&) { CopyWidgetToClipboard(*FUi->pnlMiddle); });
  });
  updateNext();
  PlaceTopLevelWindow(this);
}

TfrmVistarMultiMaterials::~TfrmVistarMultiMaterials() {
  // Detached first, so that a change in the list cannot start rebuildGroups while the form is
  // being taken down. The list belongs to the project, not to the form.
  if (FProjectMaterials && FListObserver) FProjectMaterials->DetachObserver(FListObserver.get());
  FListObserver.reset();
  FPanel.reset();
  FNextObserver.reset();
  // The view shows the filter's materials; the filter lists the groups'.
  FMaterialView.reset();
  FMaterialListFilter.reset();
  FUnitsSelector.reset();
  FMaterialGroups.reset();
}

void TfrmVistarMultiMaterials::fillGroups() {
  // One item per group (the list sorts the captions).
  FUi->lbxMaterialTypes->clear();
  // The items hold plain pointers to the groups, so the list is emptied before the groups are
  // freed. Callers must already have dropped the view and the filter, as rebuildGroups does.
  FMaterialGroups.reset();
  if (!FProjectMaterials) return;
  FMaterialGroups = std::make_unique<TMaterialsGroupList>(*FProjectMaterials);
  for (int i = 0; i < FMaterialGroups->Count(); ++i) {
    TMaterialsGroup* group = FMaterialGroups->Group(i);
    auto* item = new QListWidgetItem(QString::fromStdString(group->FullyQualifiedName()));
    // The group travels with its item because sorting breaks the link between row and index: with
    // captions "Soil" and "Anchor" added in that order, row 0 ends up as group 1. The pointer is
    // valid until the next fillGroups.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(group)));
    FUi->lbxMaterialTypes->addItem(item);
  }
  FUi->lbxMaterialTypes->sortItems();
}

void TfrmVistarMultiMaterials::rebuildGroups() {
  // The caption is copied because the items are about to be deleted. It is also the only thing
  // that identifies the group afterwards, since all group objects are made anew.
  const QString selected =
      FUi->lbxMaterialTypes->currentItem() ? FUi->lbxMaterialTypes->currentItem()->text() : QString();
  {
    // The inner block ends this lock before ShowSelectedGroup takes its own.
    TUpdatesLock lock(*this);
    FMaterialView.reset();
    FMaterialListFilter.reset();
    fillGroups();
  }
  const QList<QListWidgetItem*> same = FUi->lbxMaterialTypes->findItems(selected, Qt::MatchExactly);
  // When the old group is gone, for instance because its last material left, the first row takes
  // over. With no groups at all, ShowSelectedGroup finds no selection and the middle stays empty.
  if (!same.isEmpty()) FUi->lbxMaterialTypes->setCurrentItem(same.front());
  else if (FUi->lbxMaterialTypes->count() > 0) FUi->lbxMaterialTypes->setCurrentRow(0);
  ShowSelectedGroup();
  updateNext();
}

QListWidget* TfrmVistarMultiMaterials::GroupList() const { return FUi->lbxMaterialTypes; }

QPushButton* TfrmVistarMultiMaterials::NextButton() const { return FUi->btnNext; }

TMaterialsGroup* TfrmVistarMultiMaterials::SelectedGroup() const {
  QListWidgetItem* item = FUi->lbxMaterialTypes->currentItem();
  // The cast must name the same type that fillGroups turned into a void pointer.
  return item ? static_cast<TMaterialsGroup*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TfrmVistarMultiMaterials::ShowSelectedGroup() {
  TMaterialsGroup* group = SelectedGroup();
  // Without a selection the present view and filter stay as they are.
  if (!group) return;
  TUpdatesLock lock(*this);
  // The previous view and filter go before the new view is made.
  FMaterialView.reset();
  // The filter is a member because the view works on it after this method returns. It is replaced
  // only once the old view, which used the previous filter, is gone.
  FMaterialListFilter = std::make_unique<TQvxMaterialListFilter>(group->Models(), TQvxMaterial::StaticClassType());
  FMaterialView = CreateMaterialView(*FMaterialListFilter, true);
  if (FMaterialView) {
    FUi->pnlMiddle->layout()->addWidget(FMaterialView.get());
    FMaterialView->NextObservable().AttachObserver(FNextObserver.get());
    FMaterialView->SetMaterials(*FMaterialListFilter);
    FMaterialView->show();
    FPanel->SetPanelWidth(0);
  }
  updateNext();
}

void TfrmVistarMultiMaterials::updateNext() {
  // Shown and enabled as the view says; with no view the button stays as designed.
  if (FMaterialView) {
    FUi->btnNext->setVisible(FMaterialView->GetNextVisible());
    FUi->btnNext->setEnabled(FMaterialView->GetNextEnabled());
  }
}

}  // namespace qvx
