// The declarations a staged user feature shows per phase: "Active" (is the
// feature switched on in the phase), "CutObject" for feature classes that need
// it, and a staged copy of every declaration of the source feature class that
// supports stages. The list is the same for every feature of a class, so it is
// built once per class and cached (TStagedIPDeclarationListCache); every
// per-phase value set makes its properties from it, in its order, and finds them
// by name through its case-insensitive index.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/FlyweightFactory.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxObservableObject.h"
#include "objects/RadixTree.h"

namespace qvx {

// The Boolean "Active" of a staged feature.
class TIPActiveState : public TIPBoolean {
  QVX_METACLASS(TIPActiveState, TIPBoolean)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ActiveState"; }
};

// One staged declaration: the position of its source in the feature class's
// declaration list (-1 for the added "Active" and "CutObject"), the source (not
// owned; none for the added ones) and the staged copy (owned).
class TStagedIPDeclaration : public TObject {
public:
  // The staged copy is a new declaration of ADeclaration's class assigned from it.
  TStagedIPDeclaration(int AParentPos, TQvxIntrinsicPropertyDeclaration* ADeclaration);
  // A declaration added in staged mode only (position -1, no source).
  explicit TStagedIPDeclaration(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> AStagedDeclaration);
  std::string ClassName() const override { return "TStagedIPDeclaration"; }

  int ParentPos() const { return FParentPos; }
  TQvxIntrinsicPropertyDeclaration* SourceDeclaration() const { return FSourceDeclaration; }
  TQvxIntrinsicPropertyDeclaration* StagedDeclaration() const { return FStagedDeclaration.get(); }
  bool HasSourceDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) const {
    return FSourceDeclaration == ADeclaration;
  }

private:
  int FParentPos = -1;
  TQvxIntrinsicPropertyDeclaration* FSourceDeclaration = nullptr;
  std::unique_ptr<TQvxIntrinsicPropertyDeclaration> FStagedDeclaration;
};

class TStagedIPDeclarationList : public TObject {
public:
  TStagedIPDeclarationList() = default;
  TStagedIPDeclarationList(const TStagedIPDeclarationList&) = delete;
  TStagedIPDeclarationList& operator=(const TStagedIPDeclarationList&) = delete;
  std::string ClassName() const override { return "TStagedIPDeclarationList"; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "List index out of bounds (%d)" outside the list.
  TStagedIPDeclaration* GetItem(int Index) const;
  TStagedIPDeclaration* First() const { return GetItem(0); }
  TStagedIPDeclaration* Last() const { return GetItem(Count() - 1); }
  int IndexOf(const TStagedIPDeclaration* AItem) const;

  // Appends a staged copy of the declaration; its position.
  int AddFromUnstagedDeclaration(int AParentPos, TQvxIntrinsicPropertyDeclaration* ADeclaration);
  int Add(std::unique_ptr<TStagedIPDeclaration> AItem);
  void Insert(int Index, std::unique_ptr<TStagedIPDeclaration> AItem);
  // The first occurrence is freed; its former position or -1.
  int Remove(const TStagedIPDeclaration* AItem);
  std::unique_ptr<TStagedIPDeclaration> Extract(const TStagedIPDeclaration* AItem);

  // The position of the staged declaration of that name (any letter case), -1
  // when none; ADeclaration is its staged declaration (null for none). The name
  // lookup of every per-phase value set of the class.
  int GetIndexAndDeclarationFor(const std::string& APropName, TQvxIntrinsicPropertyDeclaration*& ADeclaration) const;
  TStagedIPDeclaration* GetStagedDeclarationByName(const std::string& AName) const;
  // An enumerator over the staged declarations, in order, with this list's name lookup.
  std::unique_ptr<TIPDeclarationEnumerator_Abstract> EnumerateStagedDeclarations() const;
  // Builds the name index now (the cache does so before it hands a list out).
  void BuildNameIndex() const;

private:
  void changed() { FNameToIndexMappings.reset(); }

  std::vector<std::unique_ptr<TStagedIPDeclaration>> FItems;
  // Built on first lookup, dropped on every change.
  mutable std::unique_ptr<TRadixTree<int>> FNameToIndexMappings;
};

// Observable class to its staged declarations, built on first request per
// class; owns the lists, thread-safe.
class TStagedIPDeclarationListCache
    : public TObjectFlyweightFactory<const TQvxObservableObjectClass*, TStagedIPDeclarationList*> {
  using TBase = TObjectFlyweightFactory<const TQvxObservableObjectClass*, TStagedIPDeclarationList*>;

public:
  TStagedIPDeclarationListCache() : TBase({doOwnsValues}, true) {}
  std::string ClassName() const override { return "TStagedIPDeclarationListCache"; }

protected:
  // "Active" first; "CutObject" second for a model feature class that requires
  // it; then every stage-supporting declaration of the class, with the published
  // and read-only flags the class chooses for its staged properties.
  TStagedIPDeclarationList* CreateFlyweight(const TQvxObservableObjectClass* const& AKey) override;
};

// Unit start and end: "ActiveState" by type name.
void InitializeStagedIPDeclarations();
void FinalizeStagedIPDeclarations();

}  // namespace qvx
