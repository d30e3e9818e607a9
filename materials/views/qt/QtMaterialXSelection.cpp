/*
 * Builds the panels from which a material or a group of materials is picked. In the sets panel the
 * two boxes write the user's choice into the selection model, and showModel then copies the
 * model's state back into the widgets, so the model alone decides what is shown. The host panel
 * carries one replaceable frame and passes questions on to it through callbacks. The group panel
 * lists generated groups and keeps a group's pointer in its row, from which the selection is read
 * back.
 */
#include "materials/views/qt/QtMaterialXSelection.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/Translate.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"

namespace qvx {

TfrmMaterialXSetsSelection::TfrmMaterialXSetsSelection(
    TQvxMaterialXList* AMaterials, const TMaterialXSetsSelectionModel::TMaterialClasses& AMaterialClasses,
    QWidget* AParent)
    : TfrQvxFrame(AParent),
      FSetType(new QComboBox(this)),
      FGroupOrder(new QComboBox(this)),
      FTreeView(new TQtVirtualTreeView(this)) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(new QLabel(QString::fromStdString(TranslateText("Set type")), this), 0, 0);
  layout->addWidget(FSetType, 0, 1);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  layout->addWidget(bevel, 1, 0, 1, 2);
  layout->addWidget(new QLabel(QString::fromStdString(TranslateText("Group order")), this), 2, 0);
  layout->addWidget(FGroupOrder, 2, 1);
  layout->addWidget(FTreeView, 3, 0, 1, 2);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(1, 1);
  // The captions must stand in the order of TGroupOrder: the box index is cast straight to that
  // type in the handler below and back in showModel.
  for (const char* caption : kGroupOrderCaptions) FGroupOrder->addItem(QString::fromStdString(TranslateText(caption)));

  FTreeView->header()->hide();
  FTreeView->DefaultNodeHeight = static_cast<int>(std::lround(QFontMetrics(font()).height() * 1.8));
  TTreeColumn column;
  column.Caption = "";
  column.Width = 250;
  FTreeView->SetColumns({column});
  // The view, the tree and the model are built in this order because each is handed a pointer to
  // the one before; the destructor undoes it from the other end.
  FMaterialsTree = std::make_unique<TMaterialXSetsTree>(FTreeView, AMaterials);
  FTreeView->SetTree(FMaterialsTree.get());
  FModel = std::make_unique<TMaterialXSetsSelectionModel>(FMaterialsTree.get(), AMaterialClasses);
  for (const std::string& setType : FModel->SetTypes()) FSetType->addItem(QString::fromStdString(setType));
  // Runs before the signals are connected, so neither filling the boxes nor this first display
  // reaches the handlers.
  showModel();

  QObject::connect(FSetType, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (FShowing) return;
    FModel->SetSetTypeIndex(AIndex);
    showModel();
  });
  QObject::connect(FGroupOrder, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    // Qt reports -1 when a box has no current item, which would cast to no valid group order.
    if (FShowing || AIndex < 0) return;
    FModel->SetGroupOrder(static_cast<TGroupOrder>(AIndex));
    FModel->SelectFirstRow();
    showModel();
  });
}

TfrmMaterialXSetsSelection::~TfrmMaterialXSetsSelection() {
  // The model goes first because it holds a pointer to the tree. The view is a child widget that
  // Qt deletes only after this body and the members are gone, so it has to drop the tree before
  // the tree is freed.
  FModel.reset();
  FTreeView->SetTree(nullptr);
  FMaterialsTree.reset();
}

// Listeners are told only when the model accepted the material; the repaint happens either way.
bool TfrmMaterialXSetsSelection::SelectMaterial(TQvxMaterialX* AMaterial) {
  const bool selected = FModel->SelectMaterial(AMaterial);
  if (selected) FModel->NotifySelection();
  FTreeView->viewport()->update();
  return selected;
}

// setCurrentIndex emits currentIndexChanged at once, so FShowing makes the handlers ignore the
// changes made here. Without it, showing the model would write back into it and call this method
// again.
void TfrmMaterialXSetsSelection::showModel() {
  FShowing = true;
  FSetType->setCurrentIndex(FModel->SetTypeIndex());
  FGroupOrder->setEnabled(FModel->GroupOrderEnabled());
  FGroupOrder->setCurrentIndex(static_cast<int>(FModel->GroupOrder()));
  FTreeView->setIndentation(FMaterialsTree->TreeManager() ? FMaterialsTree->TreeManager()->Indent() : 0);
  FTreeView->setRootIsDecorated(FMaterialsTree->TreeManager() && FMaterialsTree->TreeManager()->IsMultiLevel());
  FTreeView->viewport()->update();
  FShowing = false;
}

TfrMaterialXSelection::TfrMaterialXSelection(QWidget* AParent) : TfrQvxFrame(AParent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

TfrMaterialXSelection::~TfrMaterialXSelection() {
  // The questions reach into the frame inside: they go before it does.
  OnGetSelectedMaterial = {};
  OnGetSelectedMaterialGroup = {};
  OnGetMaterialGroups = {};
}

void TfrMaterialXSelection::SetContent(QWidget* AFrame) {
  // Without this test, placing the same frame again would delete it and then use it. A null frame
  // just empties the host.
  if (FContent == AFrame) return;
  delete FContent;
  FContent = AFrame;
  if (AFrame) {
    AFrame->setParent(this);
    layout()->addWidget(AFrame);
  }
}

TfrMaterialXGroup::TfrMaterialXGroup(TQvxMaterialXList* AMaterials, QWidget* AParent)
    : TfrQvxFrame(AParent),
      FGroups(std::make_unique<TMaterialXGroupGenerator>(AMaterials)),
      FList(new QListWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(new QLabel(QString::fromStdString(TranslateText("Set type:")), this));
  layout->addWidget(FList, 1);
  for (const auto& [caption, group] : FGroups->Groups()) {
    auto* item = new QListWidgetItem(QString::fromStdString(caption));
    // The group stays owned by FGroups; the row only borrows its address, which is valid as long
    // as this panel lives. As the pointer travels with the item, sorting can move rows without
    // breaking the link to their group.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(group.get())));
    FList->addItem(item);
  }
  FList->setSortingEnabled(true);
  FList->sortItems();
  // Selects the first caption in sorted order, not the first group generated. This emits no
  // itemClicked, so the initial choice has to be read through SelectedMaterialGroup.
  if (FList->count() > 0) FList->setCurrentRow(0);
  QObject::connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem*) {
    if (OnMaterialSelectionUpdate) OnMaterialSelectionUpdate(SelectedMaterialGroup());
  });
}

TfrMaterialXGroup::~TfrMaterialXGroup() = default;

TQvxMaterialXList* TfrMaterialXGroup::SelectedMaterialGroup() const {
  QListWidgetItem* item = FList->currentItem();
  return item ? static_cast<TQvxMaterialXList*>(item->data(Qt::UserRole).value<void*>()) : nullptr;
}

TQvxMaterialX* TfrMaterialXGroup::SelectedMaterial() const {
  TQvxMaterialXList* group = SelectedMaterialGroup();
  return group && group->Count() > 0 ? group->GetMaterialX(0) : nullptr;
}

}  // namespace qvx
