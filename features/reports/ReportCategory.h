// The categories of the report catalogue: the named nodes of its tree (main
// menu entries, submenus and groups of the result menus) and the list that owns them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class TReportCategory : public TObject {
public:
  TReportCategory() = default;
  ~TReportCategory() override = default;
  TReportCategory(const TReportCategory&) = delete;
  TReportCategory& operator=(const TReportCategory&) = delete;

  std::string ClassName() const override { return "TReportCategory"; }

  // -1, 0 or 1 as the sort order of ALeft is below, equal to or above that of ARight.
  static int Comparer(const TReportCategory* ALeft, const TReportCategory* ARight);

  TReportCategory* FParent = nullptr;  // null at the top; not owned
  std::string FName;                   // internal name ("MeshData"); other code finds categories by it
  std::string FDescription;
  bool FIsMainMenuItem = false;     // an entry of a window's main menu
  bool FIsChildMenuSpawner = true;  // holds its children in a submenu of its own
  std::int32_t FSortOrder = 0;      // position among its siblings
  std::string FMenuText;
};

// The categories in the order they were added; frees those it removes while it owns them.
class TReportCategoryList : public TObject {
public:
  TReportCategoryList() = default;
  TReportCategoryList(const TReportCategoryList&) = delete;
  TReportCategoryList& operator=(const TReportCategoryList&) = delete;

  std::string ClassName() const override { return "TReportCategoryList"; }

  // Appends the category and answers it.
  TReportCategory* Add(TReportCategory* AReportCategory);
  TReportCategory* Add(std::unique_ptr<TReportCategory> AReportCategory);
  // EListError "List index out of bounds (%d)" outside the list (also for Items and SetItems).
  void Delete(std::int32_t AIndex) { FList.Delete(AIndex); }
  void Clear() { FList.Clear(); }
  std::int32_t Count() const { return FList.Count(); }
  TReportCategory* Items(std::int32_t AIndex) const { return FList.Items(AIndex); }
  // Replaces the category at AIndex; the replaced one is freed while the list owns its categories.
  void SetItems(std::int32_t AIndex, TReportCategory* AReportCategory) { FList.SetItem(AIndex, AReportCategory); }
  // The index of the category; -1 when it is not in the list.
  std::int32_t IndexOf(const TReportCategory* AReportCategory) const;
  bool OwnsObjects() const { return FList.OwnsObjects(); }
  void SetOwnsObjects(bool AValue) { FList.SetOwnsObjects(AValue); }

  auto begin() const { return FList.begin(); }
  auto end() const { return FList.end(); }

private:
  TClassicObjectList<TReportCategory> FList;
};

}  // namespace qvx
