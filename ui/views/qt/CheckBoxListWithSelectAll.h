// TfrCheckBoxListWithSelectAll: a reusable frame holding an alphabetical list
// of texts with a check box each, above a row of two buttons that check
// ("Select all") or clear ("Select none") every entry. The owner fills it from
// any sequence of strings and reads the checked texts back in list order.
#pragma once

#include <QFrame>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace qvx {

class TfrCheckBoxListWithSelectAll : public QFrame {
public:
  explicit TfrCheckBoxListWithSelectAll(QWidget* AParent = nullptr);

  // Replaces the entries by the strings, all unchecked, sorted alphabetically
  // (case-insensitive, equal texts kept in their order); duplicates stay
  // separate entries.
  void UpdateItems(const std::vector<std::string>& AItems);
  // Clears the target, then appends the text of every checked entry in list order.
  void GetCheckedItemsInto(std::vector<std::string>& AItems) const;

  // Checks (AChecked) or clears every entry, disabled and partly checked ones too.
  void SetAllChecked(bool AChecked);

  QListWidget* Items() const { return FClbItems; }
  QPushButton* AllButton() const { return FBtnAll; }
  QPushButton* NoneButton() const { return FBtnNone; }

private:
  QListWidget* FClbItems = nullptr;
  QPushButton* FBtnAll = nullptr;
  QPushButton* FBtnNone = nullptr;
};

}  // namespace qvx
