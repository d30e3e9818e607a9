// The list of a project's classic materials and filtered views of it.
//
// TQvxMaterialList numbers its materials with a material index (one above the
// highest handed out or marked used), gives the materials it owns its
// presentation units (shared by reference) and the project's water weight, and
// finds materials by index, material index and unique identifier.
// TQvxMaterialListFilter is a non-owning selection of the materials of a list:
// by class, sorted by kind, a subset or a single material.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/QvxMaterials.h"
#include "model/datamodel/Materials.h"
#include "objects/QvxObservableObjectList.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

class TQvxMaterialListFilter;
class TMatSoil;

// Decides whether a strategy filter takes a soil set (true = accept).
using TShouldAcceptMaterialFuncRef = std::function<bool(TMatSoil* ASoilMaterial)>;

inline constexpr std::int32_t kNoMatIndex = -1;

class TQvxMaterialList : public TQvxObservableObjectList, public TQvxMaterialList_Virtual {
  QVX_METACLASS(TQvxMaterialList, TQvxObservableObjectList)

public:
  std::int32_t MaxMatIndex() const { return FMaxMatIndex; }
  TSystemOfUnits* PresentationSystemOfUnits() const { return FPresentationSystemOfUnits.get(); }
  double ProjectWaterWeight() const { return FProjectWaterWeight; }
  // Every material hears of it, whether or not the list owns it.
  void SetProjectWaterWeight(double AValue);
  const TNotifyEvent& OnNotifyRemoveEmptyGroups() const { return FOnNotifyRemoveEmptyGroups; }
  void SetOnNotifyRemoveEmptyGroups(TNotifyEvent AValue) { FOnNotifyRemoveEmptyGroups = std::move(AValue); }
  void NotifyRemoveEmptyGroups();

  // Adding, inserting and setting number the material and, in an owning list,
  // give it the list's units and water weight.
  int Add(TQvxMaterial* AMaterial);
  void Insert(int Index, TQvxMaterial* AMaterial);
  // Replaces item i (an owning list frees the old one); adds beyond the end.
  void SetMaterial(int i, TQvxMaterial* AMaterial);
  // EInvalidCast for an item that is not a material; the list's index error outside it.
  TQvxMaterial* GetMaterial(std::int32_t AIndex) const override;
  TQvxMaterial* First() const { return GetMaterial(0); }
  TQvxMaterial* Last() const { return GetMaterial(Count() - 1); }
  std::int32_t Count() const override { return TQvxObservableObjectList::Count(); }
  // The materials whose exact class is the given one, or one of the given ones.
  std::int32_t Count(const ClassInfo& AMaterialClass) const;
  std::int32_t Count(const std::vector<const ClassInfo*>& AMaterialClassSet) const;
  // The position among the items of AMaterial's class (subclasses included); -1 when absent.
  int IndexOfTypedMaterial(const TQvxMaterial* AMaterial) const;
  TQvxMaterial* Extract(TQvxMaterial* AMaterial);
  int Remove(TQvxMaterial* AMaterial) { return TQvxObservableObjectList::Remove(AMaterial); }
  // Material indices restart at 0.
  void Clear() override;
  TQvxMaterial* GetMaterialByMatIndex(std::int32_t AMatIndex) const;
  TQvxMaterial* GetMaterialByUniqueID(const TUniqueID& AUniqueID) const;
  // A reader that restores stored indices calls this, so that later additions continue above them.
  void MarkMatIndexAsUsed(std::int32_t AMatIndex);
  // A new material of the class in the list's object manager, added to the
  // list (which must own its materials); a soil class gets the strategy of the
  // classic model number (TMatSoil::CreateSoil), other classes ignore it.
  TQvxMaterial* CreateMaterial(const TQvxMaterialClass& AMaterialClass,
                               classicmat::TSoilModelType ASoilModelType = smNone0);
  // The same without adding: the caller owns the material.
  static QvxPtr<TQvxMaterial> NewMaterial(TQvxObjectManager* AObjectManager, const TQvxMaterialClass& AMaterialClass,
                                          classicmat::TSoilModelType ASoilModelType = smNone0);
  // A new filter of the materials of exactly these classes.
  std::unique_ptr<TQvxMaterialListFilter> CreateFilter(const std::vector<const ClassInfo*>& AWantedMaterialClasses);
  // The list's presentation units take those of ASystemOfUnits; in an owning
  // list every material presents in them.
  void CopyPresentationUnitsFrom(const TSystemOfUnits* ASystemOfUnits);

  void SetName(const std::string& AName) override { TQvxObservableObjectList::SetName(AName); }

protected:
  void ConstructCreateList(TQvxObjectManager* AObjectManager, bool AOwnsObjects) override;
  void ItemAdded(TQvxObject* AObject) override;

private:
  void adopt(TQvxMaterial* AMaterial);

  std::int32_t FMaxMatIndex = kNoMatIndex;
  double FProjectWaterWeight = 0.0;
  std::unique_ptr<TSystemOfUnits> FPresentationSystemOfUnits;
  TNotifyEvent FOnNotifyRemoveEmptyGroups;
};

// What the data model's material-list factory hands out: an owning material list
// of the manager, released as the object model releases its objects (Free) when
// the data model lets go of the handle.
class TQvxMaterialListHandle : public TQvxMaterialList_Virtual {
public:
  explicit TQvxMaterialListHandle(TQvxObjectManager* AObjectManager)
      : FList(TQvxMaterialList::Create(AObjectManager, true)) {}
  std::int32_t Count() const override { return FList->Count(); }
  TQvxMaterial_Virtual* GetMaterial(std::int32_t AIndex) const override { return FList->GetMaterial(AIndex); }
  void SetName(const std::string& AName) override { FList->SetName(AName); }
  TQvxMaterialList& List() const { return *FList; }

private:
  QvxPtr<TQvxMaterialList> FList;
};

// Puts the factory of classic material lists in place (or takes it away),
// keeping the framework factory as it is.
void InstallClassicMaterialListFactory(bool AInstall);

// A non-owning selection of materials; it must not outlive them.
class TQvxMaterialListFilter {
public:
  // The materials of AList in list order whose class is one of the wanted
  // ones or, with AAllowSubclasses, inherits from one; each at most once.
  TQvxMaterialListFilter(const TQvxMaterialList& AList, bool AAllowSubclasses,
                         const std::vector<const ClassInfo*>& AWantedMaterialClasses);
  TQvxMaterialListFilter(const TQvxMaterialList& AList, bool AAllowSubclass, const ClassInfo& AWantedClass);
  // The soil sets of AList in list order whose strategy is of the wanted class
  // (or, with AAllowSubClasses, inherits from it) and that AAcceptMaterialFunc
  // accepts (all when it is empty). Exception "AWantedMaterialStrategyClass %s
  // isn't a %s" for a class that is no strategy class.
  TQvxMaterialListFilter(const TQvxMaterialList& AList, bool AAllowSubClasses,
                         const ClassInfo& AWantedSoilMaterialStrategyClass,
                         const TShouldAcceptMaterialFuncRef& AAcceptMaterialFunc);
  // Just this material.
  explicit TQvxMaterialListFilter(TQvxMaterial* AMaterial);
  // The given materials, in order, that are of the wanted class or inherit from it; each at most once.
  TQvxMaterialListFilter(const std::vector<TQvxMaterial*>& AMaterials, const ClassInfo& AWantedClass);

  // Entries AOffset up to, not including, min(AOffset + ACount, count);
  // EIntOverflow when AOffset + ACount leaves the integer range.
  static std::unique_ptr<TQvxMaterialListFilter> CreateSubset(const TQvxMaterialListFilter& AList, int AOffset,
                                                              int ACount);
  static std::unique_ptr<TQvxMaterialListFilter> CreateCopy(const TQvxMaterialListFilter& AList);
  // Grouped by exact class (soil, 2D plate, geogrid, 2D anchor, 3D anchor,
  // ground anchor, spring, 3D plate, beam, embedded beam, embedded beam row),
  // each group in list order; other classes are left out.
  static std::unique_ptr<TQvxMaterialListFilter> CreateSorted(const TQvxMaterialList& AList);

  int Count() const { return static_cast<int>(FList.size()); }
  // EListError outside 0 .. Count - 1.
  TQvxMaterial* GetMaterial(int Index) const;
  int IndexOf(const TQvxMaterial* AMaterial) const;

private:
  TQvxMaterialListFilter() = default;
  std::vector<TQvxMaterial*> FList;
};

}  // namespace qvx
