// Filtered views of a list of framework materials: the materials of some
// classes (or of some root parameter groups), a range of another view, or
// owned copies of them. A view keeps its own inner list; it owns the members
// only when it was built from copies, so freeing a plain view leaves the
// source materials alone.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/QvxPtr.h"

namespace qvx {

class TMXAssociatedParameterGroupClass;

class TQvxMaterialXListFilter {
public:
  using TMaterialClasses = std::vector<const TQvxMaterialXClass*>;
  using TRootAPGClasses = std::vector<const TMXAssociatedParameterGroupClass*>;

  // The materials whose class is one of AClasses (or, with AAllowSubclasses,
  // derives from one), each once, in list order. A null list gives an empty view.
  TQvxMaterialXListFilter(TQvxMaterialXList* AMaterialList, bool AAllowSubclasses, const TMaterialClasses& AClasses);
  // The materials whose root parameter group is exactly one of ARootAPGClasses.
  TQvxMaterialXListFilter(TQvxMaterialXList* AMaterialList, const TRootAPGClasses& ARootAPGClasses);
  virtual ~TQvxMaterialXListFilter();
  TQvxMaterialXListFilter(const TQvxMaterialXListFilter&) = delete;
  TQvxMaterialXListFilter& operator=(const TQvxMaterialXListFilter&) = delete;

  // As the class filter, but holding copies made by the material factory, owned.
  static std::unique_ptr<TQvxMaterialXListFilter> CreateListFilterOfOwnedCopies(TQvxMaterialXList* AMaterialList,
                                                                                bool AAllowSubclasses,
                                                                                const TMaterialClasses& AClasses);
  // The members of ASource from AStartOffset up to AStartOffset + ACount - 1
  // (clipped to its end; empty from the end on). EIntOverflow "Integer
  // overflow" when the end overflows; ERangeError for a negative offset or count.
  static std::unique_ptr<TQvxMaterialXListFilter> CreateSubset(const TQvxMaterialXListFilter& ASource, int AStartOffset,
                                                               int ACount);
  static std::unique_ptr<TQvxMaterialXListFilter> CreateSubsetOfOwnedCopies(const TQvxMaterialXListFilter& ASource,
                                                                            int AStartOffset, int ACount);

  int GetCount() const { return FMaterialList->Count(); }
  // EListError for an index outside 0..GetCount()-1.
  TQvxMaterialX* GetMaterial(int AIndex) const { return FMaterialList->GetMaterialX(AIndex); }
  TQvxMaterialXList::TEnumerator GetEnumerator() const { return FMaterialList->GetEnumerator(); }
  bool OwnsMaterials() const { return FMaterialList->OwnsObjects(); }

protected:
  // An empty view, owning what it will be given or not.
  explicit TQvxMaterialXListFilter(bool AOwnsMaterials);
  void AddMember(TQvxMaterialX* AMaterial);
  void AddClassMembers(TQvxMaterialXList* AMaterialList, bool AAllowSubclasses, const TMaterialClasses& AClasses,
                       bool ACopies);
  static void CheckedRange(const TQvxMaterialXListFilter& ASource, int AStartOffset, int ACount, int& AFirst,
                           int& AEnd);

private:
  QvxPtr<TQvxMaterialXList> FMaterialList;
};

// A view whose members share one material class.
class TQvxMaterialXListOfSameType : public TQvxMaterialXListFilter {
public:
  TQvxMaterialXListOfSameType(TQvxMaterialXList* AMaterialList, bool AAllowSubclasses,
                              const TQvxMaterialXClass* AMaterialType);
  // A view of exactly AMaterial (empty, of no type, for null).
  explicit TQvxMaterialXListOfSameType(TQvxMaterialX* AMaterial);
  // A new, not owning view with the same members and type.
  std::unique_ptr<TQvxMaterialXListOfSameType> CreateCopy() const;

  const TQvxMaterialXClass* MaterialType() const { return FMaterialType; }

private:
  explicit TQvxMaterialXListOfSameType(const TQvxMaterialXClass* AMaterialType);
  const TQvxMaterialXClass* FMaterialType;
};

}  // namespace qvx
