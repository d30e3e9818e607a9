#include "materials/views/qt/QtMaterialSelection.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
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
  if (QIcon::hasThemeIcon("folder")) return;
  QStringList paths = QIcon::themeSearchPaths();
  for (const QString& folder :
       QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory))
    if (!paths.contains(folder)) paths << folder;
  QIcon::setThemeSearchPaths(paths);
  QIcon::setThemeName("breeze");
}

}  // namespace

void InstallQtSystemImages() {
  useIconTheme();
  // One picture serves both sizes.
  TSystemImageList::Initialize([](TSystemImageType AType, bool) {
    const char* name = themeNameOf(AType);
    return name && QIcon::hasThemeIcon(QString::fromLatin1(name));
  });
}

QImage QtSystemImage(const TTreeImageList& AImages, int AIndex) {
  TSystemImageType type{};
  if (!TSystemImageList::TypeAt(AIndex, type)) return {};
  const char* name = themeNameOf(type);
  if (!name) return {};
  return QIcon::fromTheme(QString::fromLatin1(name)).pixmap(AImages.Width, AImages.Height).toImage();
}

TfrmMaterialSelection::TfrmMaterialSelection(TQvxMaterialList* AMaterials,
                                             const TMaterialSelectionModel::TMaterialClasses& AMaterialClasses,
                                             QWidget* AParent, TMaterialsTree::TDragDropHandler ADoOnDragDrop,
                                             TMaterialsTree::TDblClickHandler ADoOnDblClick)
    : TfrQvxFrame(nullptr), FUi(std::make_unique<Ui::TfrmMaterialSelection>()) {
  FUi->setupUi(this);
  FUi->lblSetType->setText(QString::fromStdString(TranslateText("Set type")));
  FUi->lblGroupOrder->setText(QString::fromStdString(TranslateText("Group order")));
  FTreeView = new TQtVirtualTreeView(FUi->pnlMaterialsTree);
  FUi->pnlMaterialsTree->layout()->addWidget(FTreeView);
  FTreeView->header()->hide();
  FTreeView->DefaultNodeHeight = static_cast<int>(std::lround(QFontMetrics(font()).height() * 1.8));
  FTreeView->ImageLookup = QtSystemImage;
  TTreeColumn column;
  column.Caption = "";
  column.Width = 400;
  FTreeView->SetColumns({column});
  FMaterialsTree =
      std::make_unique<TMaterialsTree>(FTreeView, AMaterials, std::move(ADoOnDragDrop), std::move(ADoOnDblClick));
  FTreeView->SetTree(FMaterialsTree.get());
  FModel = std::make_unique<TMaterialSelectionModel>(FMaterialsTree.get(), AMaterials, AMaterialClasses);
  FModel->OnRebuilt = [this] {
    if (!FShowing) ShowModel();
  };
  for (const std::string& item : FModel->SetTypeItems()) FUi->cbSetType->addItem(QString::fromStdString(item));
  for (const std::string& item : FModel->GroupOrderItems()) FUi->cbGroupOrder->addItem(QString::fromStdString(item));
  ShowModel();

  QObject::connect(FUi->cbSetType, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (FShowing) return;
    FModel->SetSetTypeIndex(AIndex);
    ShowModel();
  });
  QObject::connect(FUi->cbGroupOrder, &QComboBox::currentIndexChanged, this, [this](int AIndex) {
    if (FShowing || AIndex < 0) return;
    FModel->SetGroupOrderIndex(AIndex);
    FModel->FocusFirstNode();
    ShowModel();
  });
  SetParent(AParent);
}

TfrmMaterialSelection::~TfrmMaterialSelection() {
  FModel.reset();
  FTreeView->SetTree(nullptr);
  FMaterialsTree.reset();
}

QComboBox* TfrmMaterialSelection::SetTypeBox() const { return FUi->cbSetType; }
QComboBox* TfrmMaterialSelection::GroupOrderBox() const { return FUi->cbGroupOrder; }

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

}  // namespace qvx
