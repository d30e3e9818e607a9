#include "materials/views/qt/QtMaterialXForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/views/mx/MaterialXEditorControllers.h"
#include "materials/views/mx/MaterialXViewFrameModel.h"
#include "materials/views/qt/QtMaterialXSelection.h"
#include "materials/views/qt/QtMaterialXViewFrame.h"

namespace qvx {

TfrmVistarMaterialX::TfrmVistarMaterialX(TQvxMaterialXList* AMaterialsX, const TSystemOfUnits* ASystemOfUnits,
                                         bool AReadOnly, QWidget* AParent, bool AMultiMaterial)
    : QWidget(AParent, Qt::Window | Qt::WindowStaysOnTopHint),
      FReadOnly(AReadOnly),
      FProjectMaterials(TQvxMaterialXList::Create(nullptr, true)),
      FMiddle(new QWidget(this)),
      FNext(new QPushButton(QString::fromStdString(TranslateText("&Next")), this)),
      FClose(new QPushButton(QString::fromStdString(TranslateText("C&lose")), this)),
      FStatusBar(new QStatusBar(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(TranslateText("Material sets")));
  setMinimumSize(700, 556);
  resize(992, 522);
  if (ASystemOfUnits) FPresentationSystemOfUnits.CopyUnitsFrom(ASystemOfUnits);
  // The form shows copies: a project list changing meanwhile is never touched.
  std::vector<const TQvxMaterialXClass*> classes;
  if (AMaterialsX)
    for (int i = 0; i < AMaterialsX->Count(); ++i) {
      TQvxMaterialX* material = AMaterialsX->GetMaterialX(i);
      QvxPtr<TQvxMaterialX> copy = TMaterialXFactory::CreateCopy(nullptr, material);
      const TQvxMaterialXClass* materialClass = &copy->MaterialXClassType();
      if (std::find(classes.begin(), classes.end(), materialClass) == classes.end()) classes.push_back(materialClass);
      FProjectMaterials->Add(copy.release());
    }

  auto* splitter = new QSplitter(this);
  if (AMultiMaterial) {
    FGroupFrame = new TfrMaterialXGroup(FProjectMaterials.get(), splitter);
    splitter->addWidget(FGroupFrame);
  } else {
    FSelection = new TfrmMaterialXSetsSelection(FProjectMaterials.get(), classes, splitter);
    splitter->addWidget(FSelection);
  }
  auto* middleLayout = new QVBoxLayout(FMiddle);
  middleLayout->setContentsMargins(0, 0, 0, 0);
  splitter->addWidget(FMiddle);
  splitter->setSizes({280, 712});
  splitter->setStretchFactor(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {FNext, FClose}) {
    button->setFixedSize(80, 25);
    buttons->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter, 1);
  auto* bottom = new QWidget(this);
  bottom->setFixedHeight(35);
  bottom->setLayout(buttons);
  layout->addWidget(bottom);
  layout->addWidget(FStatusBar);

  FNextObserver = std::make_unique<TObserver>([this](TObject*) { updateNext(); });
  QObject::connect(FNext, &QPushButton::clicked, this, [this] { NextTab(); });
  QObject::connect(FClose, &QPushButton::clicked, this, [this] { close(); });
  if (FSelection) {
    FSelection->Model().OnMaterialSelectionUpdate = [this](TQvxMaterialX* AMaterial) { ShowMaterial(AMaterial); };
    ShowMaterial(FSelection->SelectedMaterial());
  } else {
    FGroupFrame->OnMaterialSelectionUpdate = [this](TQvxMaterialXList* AGroup) { ShowMaterialGroup(AGroup); };
    ShowMaterialGroup(FGroupFrame->SelectedMaterialGroup());
  }
}

TfrmVistarMaterialX::~TfrmVistarMaterialX() {
  if (FSelection) FSelection->Model().OnMaterialSelectionUpdate = {};
  if (FGroupFrame) FGroupFrame->OnMaterialSelectionUpdate = {};
  FNextObserver.reset();
  // The frames show the copies: they go before the copies (and the groups) do.
  for (auto& [material, frame] : FMaterialTreeViews) delete frame;
  for (auto& [group, frame] : FMaterialGroupTreeViews) delete frame;
  FMaterialTreeViews.clear();
  FMaterialGroupTreeViews.clear();
  delete FSelection;
  delete FGroupFrame;
}

void TfrmVistarMaterialX::showFrame(TVistarMaterialXViewFrame* AFrame, const std::string& AStatus) {
  FShown = AFrame;
  FShown->show();
  FShown->Model().NextObservable().AttachObserver(FNextObserver.get());
  updateNext();
  FStatusBar->showMessage(QString::fromStdString(AStatus));
  setUpdatesEnabled(true);
}

void TfrmVistarMaterialX::ShowMaterial(TQvxMaterialX* AMaterial) {
  if (!AMaterial) return;
  setUpdatesEnabled(false);
  if (FShown) {
    FShown->Model().NextObservable().DetachObserver(FNextObserver.get());
    FShown->hide();
  }
  TVistarMaterialXViewFrame*& frame = FMaterialTreeViews[AMaterial];
  if (!frame) {
    frame = new TVistarMaterialXViewFrame(pcatAddMaterialSet, FMiddle);
    FMiddle->layout()->addWidget(frame);
    frame->SetPresentationSystemOfUnits(&FPresentationSystemOfUnits);
    frame->SetMaterial(AMaterial, GetMaterialEditorController(AMaterial));
  }
  showFrame(frame, AMaterial->GetName());
}

void TfrmVistarMaterialX::ShowMaterialGroup(TQvxMaterialXList* AGroup) {
  if (!AGroup || AGroup->Count() == 0) return;
  setUpdatesEnabled(false);
  if (FShown) {
    FShown->Model().NextObservable().DetachObserver(FNextObserver.get());
    FShown->hide();
  }
  TVistarMaterialXViewFrame*& frame = FMaterialGroupTreeViews[AGroup];
  if (!frame) {
    frame = new TVistarMaterialXViewFrame(pcatAddMaterialSet, FMiddle);
    FMiddle->layout()->addWidget(frame);
    frame->SetPresentationSystemOfUnits(&FPresentationSystemOfUnits);
    frame->SetMaterials(AGroup, GetMaterialEditorController(AGroup->GetMaterialX(0)));
  }
  showFrame(frame, Format("%d", {static_cast<std::int32_t>(AGroup->Count())}));
}

void TfrmVistarMaterialX::NextTab() {
  if (FShown) FShown->Next();
}

void TfrmVistarMaterialX::updateNext() {
  FNext->setVisible(FShown && FShown->Model().NextVisible());
  FNext->setEnabled(FShown && FShown->Model().NextEnabled());
}

}  // namespace qvx
