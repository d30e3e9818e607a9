#include "ui/views/qt/StoredViewsForm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <utility>

#include "core/Translate.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/StoredViews.h"
#include "ui/views/qt/QtFormPlacement.h"
#include "ui/views/qt/ViewFactory.h"
#include "ui/views/qt/VistarImageResources.h"
#include "visualization/core/StoredView.h"
#include "ui/views/qt/ModalDialogs.h"

namespace qvx {

namespace stored_views_form {

QString Tr(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

enum TRole { rlIndex = Qt::UserRole, rlDescription, rlType, rlStepPhase };

// Three lines beside the type icon: description, type text, step and phase.
class TStoredViewDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex&) const override {
    const QFontMetrics metrics(AOption.font);
    return {AOption.rect.width(), 3 * metrics.boundingRect(QStringLiteral("Wg")).height() + 4};
  }

  void paint(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
    const QRect rect = AOption.rect;
    const bool selected = AOption.state.testFlag(QStyle::State_Selected);
    const QPalette& palette = AOption.palette;
    APainter->save();
    APainter->fillRect(rect, selected ? palette.highlight() : palette.base());
    const QIcon icon = qvariant_cast<QIcon>(AIndex.data(Qt::DecorationRole));
    if (!icon.isNull()) icon.paint(APainter, QRect(rect.left() + 2, (rect.top() + rect.bottom()) / 2 - 10, 20, 20));
    APainter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
    const int h = QFontMetrics(AOption.font).boundingRect(QStringLiteral("Wg")).height();
    const int left = rect.left() + 28;
    const int width = rect.right() - left;
    const auto line = [&](int ATop, TRole ARole) {
      APainter->drawText(QRect(left, ATop, width, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         AIndex.data(ARole).toString());
    };
    line(rect.top() + 2, rlDescription);
    line(rect.top() + h + 2, rlType);
    line(rect.top() + 2 * h + 2, rlStepPhase);
    APainter->restore();
  }
};

}  // namespace stored_views_form

TStoredViewsForm::TStoredViewsForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("StoredViewsForm"));
  setWindowTitle(stored_views_form::Tr("Stored views"));
  FLbViews = new QListWidget(this);
  FLbViews->setObjectName(QStringLiteral("lbViews"));
  FLbViews->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FLbViews->setItemDelegate(new stored_views_form::TStoredViewDelegate(FLbViews));
  FLbViews->setIconSize(QSize(20, 20));
  FLbViews->setMinimumSize(320, 240);
  FBtnRestore = new QPushButton(stored_views_form::Tr("Open view"), this);
  FBtnSave = new QPushButton(stored_views_form::Tr("Save"), this);
  FBtnLoad = new QPushButton(stored_views_form::Tr("Load"), this);
  FBtnDelete = new QPushButton(stored_views_form::Tr("Delete"), this);
  FBtnCancel = new QPushButton(stored_views_form::Tr("Close"), this);
  FBtnRestore->setDefault(true);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {FBtnRestore, FBtnSave, FBtnLoad, FBtnDelete}) buttons->addWidget(button);
  buttons->addStretch();
  buttons->addWidget(FBtnCancel);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(FLbViews, 1);
  layout->addLayout(buttons);
  // Neither storing nor deleting views is offered.
  FBtnSave->setVisible(false);
  FBtnLoad->setVisible(false);
  FBtnDelete->setVisible(false);
  FBtnDelete->setEnabled(false);
  QObject::connect(FBtnRestore, &QPushButton::clicked, this, [this] { OpenSelectedViews(); });
  QObject::connect(FLbViews, &QListWidget::itemDoubleClicked, this, [this] { OpenSelectedViews(); });
  QObject::connect(FBtnDelete, &QPushButton::clicked, this, [this] { DeleteSelectedViews(); });
  QObject::connect(FBtnLoad, &QPushButton::clicked, this, [this] { LoadViews(); });
  QObject::connect(FBtnSave, &QPushButton::clicked, this, [this] {
    if (FStoredViewList) FStoredViewList->SaveToFile(FLoadFileName);
  });
  QObject::connect(FBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 380);
  RestoreFormPlacement(this, {});
}

TStoredViewsForm::~TStoredViewsForm() { SaveFormPlacement(this, {}); }

int TStoredViewsForm::ShowStoredViews(TVistarProjectManager* AProjectManager) {
  FProjectManager = AProjectManager;
  auto* list = AProjectManager ? dynamic_cast<TStoredViewList*>(AProjectManager->StoredViewList()) : nullptr;
  std::string fileName;
  if (AProjectManager && AProjectManager->ProjectDir()) fileName = AProjectManager->ProjectDir()->SVS();
  SetStoredViews(
      list,
      [AProjectManager](const TVisualizationDataBase& AData) {
        return TViewFactory::AddFromStoredView(AProjectManager, AData);
      },
      fileName);
  return ExecModal(*this);
}

void TStoredViewsForm::SetStoredViews(TStoredViewList* AList, TViewOpener AOpener, std::string ALoadFileName) {
  FStoredViewList = AList;
  FOpener = std::move(AOpener);
  FLoadFileName = std::move(ALoadFileName);
  FillList();
}

void TStoredViewsForm::FillList() {
  FLbViews->clear();
  if (!FStoredViewList) return;
  TVistarImageResources& images = GetVistarImageResources();
  for (std::int32_t i = 0; i < FStoredViewList->Count(); ++i) {
    const TStoredView& view = *FStoredViewList->StoredViews(i);
    auto* item = new QListWidgetItem(QString::fromStdString(FStoredViewList->Strings(i)), FLbViews);
    item->setData(stored_views_form::rlIndex, i);
    item->setData(stored_views_form::rlDescription, QString::fromStdString(view.Description()));
    // A name wider than the list shows whole in the line's hint.
    item->setToolTip(QString::fromStdString(view.Description()));
    item->setData(stored_views_form::rlType, QString::fromStdString(view.TypeDescription()));
    item->setData(stored_views_form::rlStepPhase, QString::fromStdString(view.StepPhaseDescription()));
    item->setIcon(images.Icon(TVistarImageList::SavedViewsImages, view.IconID()));
  }
}

void TStoredViewsForm::OpenSelectedViews() {
  if (!FStoredViewList || !FOpener) return;
  for (int row = 0; row < FLbViews->count(); ++row) {
    QListWidgetItem* item = FLbViews->item(row);
    if (!item->isSelected()) continue;
    const TStoredView* view = FStoredViewList->StoredViews(item->data(stored_views_form::rlIndex).toInt());
    if (view && view->VisualizationDataBase()) FOpener(*view->VisualizationDataBase());
  }
}

void TStoredViewsForm::DeleteSelectedViews() {
  if (!FStoredViewList) return;
  for (int row = FLbViews->count() - 1; row >= 0; --row)
    if (FLbViews->item(row)->isSelected())
      FStoredViewList->Delete(FLbViews->item(row)->data(stored_views_form::rlIndex).toInt());
  FillList();
}

void TStoredViewsForm::LoadViews() {
  if (!FStoredViewList) return;
  if (FProjectManager) FStoredViewList->LoadFromFile(FLoadFileName, *FProjectManager);
  FillList();
}

}  // namespace qvx
