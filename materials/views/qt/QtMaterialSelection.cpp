/*
 * Shows the materials tree with boxes for set type and group order, and lets materials be dragged
 * from one such frame to another. A choice in a box goes to TMaterialSelectionModel, and ShowModel
 * then brings the boxes and the tree view in line with it. FShowing marks that phase, so that the
 * changes it makes are not taken for the user's. The viewport's event filter turns mouse moves
 * into drags and leaves the decision on a drop to the target's TMaterialsTree. The tree's stock
 * pictures come from the desktop icon theme.
 */
#include "materials/views/qt/QtMaterialSelection.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>

#include <cmath>

#include "core/Translate.h"
#include "ui/explorer/qt/QtVirtualTreeView.h"
#include "ui_MaterialSelectionFrame.h"

namespace qvx {

namespace {

// The freedesktop names of the stock types the theme may have; none for the others.
const char* themeNameOf(TSystemImageType AType) {
  switch (AType) {
    case TSystemImageType::sitFolder: return "folder";
    case TSystemImageType::sitFolderOpen: return "folder-open";
    case TSystemImageType::sitDocNoAssoc: return "text-x-generic";
    case TSystemImageType::sitApplication: return "application-x-executable";
    case TSystemImageType::sitZipFile: return "application-zip";
    case TSystemImageType::sitPrinter: return "printer";
    case TSystemImageType::sitFind: return "edit-find";
    case TSystemImageType::sitDelete: return "edit-delete";
    case TSystemImageType::sitHelp: return "help-contents";
    case TSystemImageType::sitWarning: return "dialog-warning";
    case TSystemImageType::sitInfo: return "dialog-information";
    case TSystemImageType::sitError: return "dialog-error";
    case TSystemImageType::sitLock: return "object-locked";
    default: return nullptr;
  }
}

// Platforms without a desktop theme (offscreen, bare X servers) look in the system's icon folders.
void useIconTheme() {
  // A theme that has a folder icon is kept; the search paths and the theme name change only when
  // it has none.
  if (QIcon::hasThemeIcon("folder")) return;
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
    if (!paths.contains(folder)) paths << folder;
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName("breeze");
}

// What a drag out of a selection frame's tree carries: the frame it came from.
// A drop from outside the program never carries this object, so it is never taken.
class TMaterialsTreeDragData : public QMimeData {
public:
  explicit TMaterialsTreeDragData(TfrmMaterialSelection* ASource) : Source(ASource) {
    setData(QString::fromLatin1(TfrmMaterialSelection::DragFormat), {});
  }
  // Turns null if the source frame is deleted during the drag; the drop is then refused.
  QPointer<TfrmMaterialSelection> Source;
};

}  // namespace

const char* const TfrmMaterialSelection::DragFormat = "application/x-qvx-classic-materials";

// The theme has to be settled first, because Initialize is given a test that asks the theme for
// its icons.
void InstallQtSystemImages() {
  useIconTheme();
  // One picture serves both sizes.
  TSystemImageList::Initialize([](TSystemImageType AType, bool) {
    // A type counts as available when it has a theme name and the theme in use has that icon.
    const char* name = themeNameOf(AType);
    return name && QIcon::hasThemeIcon(QString::fromLatin1(name));
  });
}

// Goes from index to type to theme name to picture, scaled for the size of the image list. An
// index without a type, or a type without a theme name, gives an empty image.
QImage QtSystemImage(const TTreeImageList& AImages, int AIndex) {
  TSystemImageType type{};
  if (!TSystemImageList::TypeAt(AIndex, type)) return {};
  const char* name = themeNameOf(type);
  if (!name) return {};
  return QIcon::fromTheme(QString::fromLatin1(name)).pixmap(AImages.Width, AImages.Height).toImage();
}

// The parts are built in order of dependence: the view, the materials tree on it, then the model
// over the tree. The frame starts without a parent and gets it in the last step, when all is in
// place.
TfrmMaterialSelection::TfrmMaterialSelection(TQvxMaterialList* AMaterials,
                                             const TMaterialSelectionModel::TMaterialClasses& AMaterialClasses,
                                             QWidget* AParent, QMenu* APopupMenu,
                                             TMaterialsTree::TDragDropHandler ADoOnDragDrop,
                                             TMaterialsTree::TDblClickHandler ADoOnDblClick)
    : TfrQvxFrame(nullptr), FUi(std::make_unique<Ui::TfrmMaterialSelection>()), FPopupMenu(APopupMenu) {
  FUi->setupUi(this);
  FUi->lblSetType->setText(QString::fromStdString(TranslateText("Set type")));
  FUi->lblGroupOrder->setText(QString::fromStdString(TranslateText("Group order")));
  FTreeView = new TQtVirtualTreeView(FUi->pnlMaterialsTree);
  FUi->pnlMaterialsTree->layout()->addWidget(FTreeView);
  FTreeView->header()->hide();
  // Rows are 1.8 times the font height: 16 pixels give 28.8, rounded to 29.
  FTreeView->DefaultNodeHeight = static_cast<int>(std::lround(QFontMetrics(font()).height() * 1.8));
  FTreeView->ImageLookup = QtSystemImage;
  TTreeColumn column;
  column.Caption = "";
  column.Width = 400;
  FTreeView->SetColumns({column});
  FMaterialsTree =
      std::make_unique<TMaterialsTree>(FTreeView, AMaterials, std::move(ADoOnDragDrop), std::move(ADoOnDblClick));
  FTreeView->SetTree(FMaterialsTree.get());
  // Several materials at once: Ctrl adds a row to the selection or takes it out.
  FTreeView->SetOnMouseDown(
      [this](bool ACtrl, int, int, const THitInfo& AHit, const std::function<void(const THitInfo&)>& AInherited) {
        // A plain click, or one beside the rows, takes the view's normal course. With Ctrl on a
        // row that course is skipped, and the row's own selection is toggled instead.
        if (!ACtrl || !AHit.HitNode) {
          AInherited(AHit);
          return;
        }
        FMaterialsTree->SetSelected(AHit.HitNode, !FMaterialsTree->IsSelected(AHit.HitNode));
        FTreeView->viewport()->update();
      });
  // The popup menu at the click; the drags start and end in the viewport.
  FTreeView->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(FTreeView, &QWidget::customContextMenuRequested, this, [this](const QPoint& AAt) {
    // The position is relative to the viewport, so the viewport maps it to the screen. No menu
    // appears if none was given or it has been deleted since.
    if (FPopupMenu) FPopupMenu->popup(FTreeView->viewport()->mapToGlobal(AAt));
  });
  FTreeView->viewport()->setAcceptDrops(true);
  // Mouse and drop events of a scroll area arrive at its viewport, not at the view itself.
  FTreeView->viewport()->installEventFilter(this);
  FModel = std::make_unique<TMaterialSelectionModel>(FMaterialsTree.get(), AMaterials, AMaterialClasses);
  FModel->OnRebuilt = [this] {
    // A rebuild set off while ShowModel runs must not start it again.
    if (!FShowing) ShowModel();
  };
  // Filled before the signals are connected: the first item added moves a box from index -1 to 0,
  // which would otherwise pass for a choice by the user.
  for (const std::string& item : FModel->SetTypeItems()) FUi->cbSetType->addItem(QString::fromStdString(item));
  for (const std::string& item : FModel->GroupOrderItems()) FUi->cbGroupOrder->addItem(QString::fromStdString(item));
  ShowModel();

  QObject::connect(FUi->cbSetType, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (FShowing) return;
    FModel->SetSetTypeIndex(AIndex);
    ShowModel();
  });
  QObject::connect(FUi->cbGroupOrder, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    // The index is -1 when the box has no current item, which is no group order to pass on.
    if (FShowing || AIndex < 0) return;
    FModel->SetGroupOrderIndex(AIndex);
    FModel->FocusFirstNode();
    ShowModel();
  });
  SetParent(AParent);
}

// Takes things down against the order of their building. The filter and the mouse handler use the
// tree, so they go first; the model works on the tree and goes before it; and the view lets go of
// the tree before it is freed. The view itself is a child widget and lives until the base class
// destructor.
TfrmMaterialSelection::~TfrmMaterialSelection() {
  FTreeView->viewport()->removeEventFilter(this);
  FTreeView->SetOnMouseDown(nullptr);
  FModel.reset();
  FTreeView->SetTree(nullptr);
  FMaterialsTree.reset();
}

QMenu* TfrmMaterialSelection::PopupMenu() const { return FPopupMenu.data(); }

QComboBox* TfrmMaterialSelection::SetTypeBox() const { return FUi->cbSetType; }
QComboBox* TfrmMaterialSelection::GroupOrderBox() const { return FUi->cbGroupOrder; }

// Setting an index emits the same signal as a choice by the user, so FShowing stays set until both
// boxes are done. Indentation and root decoration are read again because they depend on the tree's
// present grouping.
void TfrmMaterialSelection::ShowModel() {
  FShowing = true;
  FUi->cbSetType->setCurrentIndex(FModel->SetTypeIndex());
  FUi->cbGroupOrder->setEnabled(FModel->GroupOrderEnabled());
  FUi->cbGroupOrder->setCurrentIndex(FModel->GetSelectedGroupingOrder());
  FTreeView->setIndentation(FMaterialsTree->TreeIndent());
  FTreeView->setRootIsDecorated(FMaterialsTree->IsMultiLevel());
  FTreeView->viewport()->update();
  FShowing = false;
}

// Recognises a drag by the type of its data object, not by the DragFormat name. Null means foreign
// data or a source frame that no longer exists.
TfrmMaterialSelection* TfrmMaterialSelection::dragSource(const QMimeData* AData) {
  const auto* data = dynamic_cast<const TMaterialsTreeDragData*>(AData);
  return data ? data->Source.data() : nullptr;
}

// StartDrag and EndDrag enclose the whole drag: exec returns after the drop has been handled, so
// EndDrag comes after the target's DragDrop. If RunDrag is set it replaces Qt's drag, with data
// that lives for that call only.
void TfrmMaterialSelection::startDrag(TVirtualNode* ANode) {
  if (!FMaterialsTree->DragAllowed(ANode)) return;
  FMaterialsTree->StartDrag();
  if (RunDrag) {
    TMaterialsTreeDragData data(this);
    RunDrag(data);
  } else {
    // The drag owns its data and frees itself once it has ended.
    auto* drag = new QDrag(FTreeView->viewport());
    drag->setMimeData(new TMaterialsTreeDragData(this));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
  }
  FMaterialsTree->EndDrag();
}

bool TfrmMaterialSelection::eventFilter(QObject* AObject, QEvent* AEvent) {
  if (AObject != FTreeView->viewport()) return false;
  switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(AEvent);
      // Notes the press as a possible start of a drag and lets the view handle it too, so that a
      // click still selects.
      FPressed = mouse->button() == Qt::LeftButton;
      FPressedAt = mouse->position().toPoint();
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(AEvent);
      // The way is the sum of both directions: with a start distance of 10, a move by (6, 3) is
      // still a click and one by (6, 4) starts the drag.
      if (!FPressed || !(mouse->buttons() & Qt::LeftButton) ||
          (mouse->position().toPoint() - FPressedAt).manhattanLength() < QApplication::startDragDistance())
        return false;
      // Cleared before the drag, so that one press starts at most one drag and the flag is not
      // left set if the release never arrives here.
      FPressed = false;
      // The row under the press as the tree is now (a list change may have rebuilt it since).
      TVirtualNode* node = FTreeView->GetHitTestInfoAt(FPressedAt.x(), FPressedAt.y()).HitNode;
      if (!node) return false;
      startDrag(node);
      return true;
    }
    case QEvent::MouseButtonRelease: FPressed = false; return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so the cast fits both cases.
      auto* drag = static_cast<QDragMoveEvent*>(AEvent);
      TfrmMaterialSelection* source = dragSource(drag->mimeData());
      // The target's tree is asked on entering and on moving, with the source's tree as argument.
      // True is returned either way, which keeps the view's own drag handling out.
      if (source && FMaterialsTree->DragOver(&source->MaterialsTree())) drag->acceptProposedAction();
      else drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(AEvent);
      TfrmMaterialSelection* source = dragSource(drop->mimeData());
      // Asked again at the drop, since the source may have gone or the answer changed since the
      // last move.
      if (!source || !FMaterialsTree->DragOver(&source->MaterialsTree())) {
        drop->ignore();
        return true;
      }
      drop->acceptProposedAction();
      FMaterialsTree->DragDrop(&source->MaterialsTree());
      return true;
    }
    default: return false;
  }
}

}  // namespace qvx
