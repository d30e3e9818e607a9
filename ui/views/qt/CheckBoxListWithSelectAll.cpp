/*
 * Shows a list of checkable texts and hands back the checked ones. UpdateItems sorts the strings
 * and rebuilds the rows, so earlier check marks are lost. The two buttons go through
 * SetAllChecked, and the list items themselves hold the only record of what is checked, which
 * GetCheckedItemsInto reads.
 */
#include "ui/views/qt/CheckBoxListWithSelectAll.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Translate.h"

namespace qvx {

namespace check_box_list {

QString TrText(const char* AText) { return QString::fromStdString(TranslateText(AText)); }

}  // namespace check_box_list

TfrCheckBoxListWithSelectAll::TfrCheckBoxListWithSelectAll(QWidget* AParent) : QFrame(AParent) {
  setObjectName("frCheckBoxListWithSelectAll");
  FClbItems = new QListWidget(this);
  FClbItems->setObjectName("clbItems");
  FClbItems->setFrameShape(QFrame::NoFrame);
  FClbItems->setSelectionMode(QAbstractItemView::SingleSelection);

  auto* buttons = new QWidget(this);
  buttons->setObjectName("flwpnlSelectButtons");
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(3, 3, 3, 3);
  FBtnAll = new QPushButton(check_box_list::TrText("Select all"), buttons);
  FBtnAll->setObjectName("btnAll");
  FBtnNone = new QPushButton(check_box_list::TrText("Select none"), buttons);
  FBtnNone->setObjectName("btnNone");
  for (QPushButton* button : {FBtnAll, FBtnNone}) {
    // In a dialog, push buttons are auto-default and Enter could click one; this leaves Enter to
    // the dialog's own default button.
    button->setAutoDefault(false);
    row->addWidget(button);
  }
  row->addStretch(1);
  connect(FBtnAll, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
  connect(FBtnNone, &QPushButton::clicked, this, [this] { SetAllChecked(false); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FClbItems, 1);
  layout->addWidget(buttons);
}

void TfrCheckBoxListWithSelectAll::UpdateItems(const std::vector<std::string>& AItems) {
  std::vector<QString> texts;
  texts.reserve(AItems.size());
  for (const std::string& item : AItems) texts.push_back(QString::fromStdString(item));
  // "b", "A", "a" becomes "A", "a", "b": the two equal under the comparison keep their order.
  std::stable_sort(texts.begin(), texts.end(), [](const QString& ALeft, const QString& ARight) {
    return QString::compare(ALeft, ARight, Qt::CaseInsensitive) < 0;
  });
  // Spares a repaint per row; updates must be switched on again below or the list stops painting.
  FClbItems->setUpdatesEnabled(false);
  FClbItems->clear();
  for (const QString& text : texts) {
    // Passing the list as parent appends the item and gives the list ownership.
    auto* item = new QListWidgetItem(text, FClbItems);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item shows a check box only once it has a check state.
    item->setCheckState(Qt::Unchecked);
  }
  FClbItems->setUpdatesEnabled(true);
}

void TfrCheckBoxListWithSelectAll::GetCheckedItemsInto(std::vector<std::string>& AItems) const {
  AItems.clear();
  for (int row = 0; row < FClbItems->count(); ++row)
    if (const QListWidgetItem* item = FClbItems->item(row); item->checkState() == Qt::Checked)
      AItems.push_back(item->text().toStdString());
}

void TfrCheckBoxListWithSelectAll::SetAllChecked(bool AChecked) {
  for (int row = 0; row < FClbItems->count(); ++row)
    FClbItems->item(row)->setCheckState(AChecked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace qvx
