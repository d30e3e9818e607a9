/*
 * Builds, for an object class, the list of declarations that its properties have in staged mode.
 * The cache creates a temporary instance of the class, adds the extra declarations and then a copy
 * of each declaration that supports stages. The list owns its items and finds them by position or,
 * through an index built on demand, by name. Positions and name index belong together, so the
 * methods that edit the list call changed() before they touch the items.
 */
#include "model/StagedIPDeclarations.h"

#include "runtime/Format.h"
#include "model/ModelUserFeatures.h"
#include "model/QvxStateObjects.h"
#include "objects/QvxIPObjects.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Staged declarations

TStagedIPDeclaration::TStagedIPDeclaration(int AParentPos, TQvxIntrinsicPropertyDeclaration* ADeclaration)
    : FParentPos(AParentPos), FSourceDeclaration(ADeclaration) {
  if (!ADeclaration) throw EArgumentNilException("No declaration given for a staged copy");
  // Created through the class of the source, so that a descendant declaration class is kept in the
  // copy; Assign then fills it.
  FStagedDeclaration = ADeclaration->ClassType().Create();
  FStagedDeclaration->Assign(ADeclaration);
}

// Takes over a finished declaration that has no counterpart in a parent list, so neither a parent
// position nor a source is set here.
TStagedIPDeclaration::TStagedIPDeclaration(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AStagedDeclaration)
    : FStagedDeclaration(std::move(AStagedDeclaration)) {}

// ---------------------------------------------------------------------------
// Lists

TStagedIPDeclaration* TStagedIPDeclarationList::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  return FItems[static_cast<std::size_t>(Index)].get();
}

// Compares addresses, not names: another item with an equal declaration is not found.
int TStagedIPDeclarationList::IndexOf(const TStagedIPDeclaration* AItem) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AItem) return static_cast<int>(i);
  return -1;
}

int TStagedIPDeclarationList::AddFromUnstagedDeclaration(int AParentPos,
                                                         TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  return Add(std::make_unique<TStagedIPDeclaration>(AParentPos, ADeclaration));
}

int TStagedIPDeclarationList::Add(std::unique_ptr<TStagedIPDeclaration> AItem) {
  changed();
  FItems.push_back(std::move(AItem));
  return Count() - 1;
}

void TStagedIPDeclarationList::Insert(int Index, std::unique_ptr<TStagedIPDeclaration> AItem) {
  // Unlike in GetItem, Index may equal Count(), which appends.
  if (Index < 0 || Index > Count()) throw EListError(Format("List index out of bounds (%d)", {Index}));
  changed();
  FItems.insert(FItems.begin() + Index, std::move(AItem));
}

int TStagedIPDeclarationList::Remove(const TStagedIPDeclaration* AItem) {
  const int index = IndexOf(AItem);
  if (index < 0) return -1;
  changed();
  // Destroys the item, so AItem must not be used afterwards. Later items move down by one
  // position.
  FItems.erase(FItems.begin() + index);
  return index;
}

std::unique_ptr<TStagedIPDeclaration> TStagedIPDeclarationList::Extract(const TStagedIPDeclaration* AItem) {
  const int index = IndexOf(AItem);
  if (index < 0) return nullptr;
  changed();
  // Ownership is moved out first, because erasing the slot would otherwise destroy the item the
  // caller is to receive.
  std::unique_ptr<TStagedIPDeclaration> item = std::move(FItems[static_cast<std::size_t>(index)]);
  FItems.erase(FItems.begin() + index);
  return item;
}

void TStagedIPDeclarationList::BuildNameIndex() const {
  // An existing index is kept without comparing it to the items. It would give old positions if it
  // survived an edit of the list.
  if (FNameToIndexMappings) return;
  auto index = std::make_unique<TRadixTree<int>>(TRadixTreeOptions{rtoCaseInsensitive});
  // A later equal name replaces an earlier one.
  for (std::size_t i = 0; i < FItems.size(); ++i)
    index->AddOrSet(FItems[i]->StagedDeclaration()->OriginalName(), static_cast<int>(i));
  // Stored only when complete, so an exception during the loop leaves no half-filled index behind.
  FNameToIndexMappings = std::move(index);
}

int TStagedIPDeclarationList::GetIndexAndDeclarationFor(const std::string& APropName,
                                                        TQvxIntrinsicPropertyDeclaration*& ADeclaration) const {
  BuildNameIndex();
  int index = -1;
  // A position outside the list counts as not found. Both outcomes set ADeclaration, so the caller
  // never keeps an old value.
  if (!FNameToIndexMappings->TryGetValue(APropName, index) || index < 0 || index >= Count()) {
    ADeclaration = nullptr;
    return -1;
  }
  ADeclaration = FItems[static_cast<std::size_t>(index)]->StagedDeclaration();
  return index;
}

TStagedIPDeclaration* TStagedIPDeclarationList::GetStagedDeclarationByName(const std::string& AName) const {
  TQvxIntrinsicPropertyDeclaration* declaration = nullptr;
  const int index = GetIndexAndDeclarationFor(AName, declaration);
  return index >= 0 ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
}

std::unique_ptr<TIPDeclarationEnumerator_Abstract> TStagedIPDeclarationList::EnumerateStagedDeclarations() const {
  std::vector<TQvxIntrinsicPropertyDeclaration*> declarations;
  declarations.reserve(FItems.size());
  for (const auto& item : FItems) declarations.push_back(item->StagedDeclaration());
  // The enumerator gets a copy of the pointers as they are now, but name lookups go to this list.
  // The list must therefore outlive the enumerator and should not be edited while it is in use.
  return std::make_unique<TIPDeclarationArrayEnumerator>(
      std::move(declarations),
      TGetIndexAndDeclarationByName(this, &TStagedIPDeclarationList::GetIndexAndDeclarationFor));
}

// ---------------------------------------------------------------------------
// The cache

TStagedIPDeclarationList* TStagedIPDeclarationListCache::CreateFlyweight(const TQvxObservableObjectClass* const& AKey) {
  if (!AKey) return nullptr;
  // A temporary instance, without manager, answers the declarations and properties.
  QvxPtr<TQvxObject> created = AKey->Create(static_cast<TQvxObjectManager*>(nullptr));
  // The key is a class of observable objects, which is what makes this unchecked cast valid. The
  // instance must stay alive until the end, since the declarations and properties below are read
  // from it.
  auto* instance = static_cast<TQvxObservableObject*>(created.get());
  auto list = std::make_unique<TStagedIPDeclarationList>();

  // Added first, so Active is at position 0. If a cut object is required and declarations 1 and 3
  // support stages, the list becomes Active, CutObject, copy of 1, copy of 3, and the copies keep
  // 1 and 3 as parent positions.
  auto active = std::make_unique<TQvxIntrinsicPropertyDeclaration>(
      "Active", &TIPActiveState::StaticClassType(), TQvxIntrinsicPropertyConfig{ipkStaged, ipkNotPublished}, "Active");
  list->Add(std::make_unique<TStagedIPDeclaration>(std::move(active)));

  auto* model = dynamic_cast<TModelUserFeature*>(instance);
  // Stays null for classes that are not model user features; they get no CutObject, and their
  // copies are left as AddFromUnstagedDeclaration made them.
  const TModelUserFeatureClass* modelClass = model ? &model->ModelFeatureClassType() : nullptr;
  if (modelClass && modelClass->RequiresCutObjectInStagedMode()) {
    auto cutObject = std::make_unique<TQvxIntrinsicPropertyDeclaration>(
        "CutObject", &TIPQvxObject::StaticClassType(), &TQvxObservableObject::StaticClassType(),
        TQvxIntrinsicPropertyConfig{ipkReadOnly, ipkStaged, ipkNotPublished}, "Cut object");
    cutObject->SetAllowSubclass(true);
    list->Add(std::make_unique<TStagedIPDeclaration>(std::move(cutObject)));
  }

  TQvxIntrinsicPropertyDeclarationList* declarations = instance->IntrinsicPropertyDeclarations();
  for (int i = 0; i < declarations->Count(); ++i) {
    TQvxIntrinsicPropertyDeclaration* declaration = declarations->GetItem(i);
    if (!declaration->GetSupportsStages()) continue;
    // The parent position i and the position in this list differ, because of the leading extra
    // entries and the skipped declarations. The returned one is needed to reach the copy again.
    const int position = list->AddFromUnstagedDeclaration(i, declaration);
    if (!modelClass) continue;
    TQvxIntrinsicProperty* property = instance->GetIntrinsicPropertyByName(declaration->CleanName());
    TQvxIntrinsicPropertyDeclaration* staged = list->GetItem(position)->StagedDeclaration();
    // Both flags are set on the staged copy, so the source declaration keeps its own.
    staged->SetIsPublished(modelClass->ShouldPublishStagedProp(property));
    staged->SetReadOnly(modelClass->ShouldMakeReadOnlyStagedProp(property));
  }
  // Built now, so that the first lookup by name in the finished list does not have to do it.
  list->BuildNameIndex();
  // Until here the unique_ptr frees the list if a step throws; from here on the caller is
  // responsible for it.
  return list.release();
}

// Registers the class used by the Active declaration; FinalizeStagedIPDeclarations is the
// counterpart and takes the same class out again.
void InitializeStagedIPDeclarations() { TQvxObjectClassRegistry::RegisterClass(&TIPActiveState::StaticClassType()); }

void FinalizeStagedIPDeclarations() { TQvxObjectClassRegistry::UnregisterClass(&TIPActiveState::StaticClassType()); }

}  // namespace qvx
