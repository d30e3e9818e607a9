// The entity hierarchy: the model objects that the model explorer shows and
// whose visibility, activity and filter states the views track. The phase is
// the root; below it clusters, structures, loads, groups of nodes, stress
// points and materials; at the bottom the soil elements, nodes, stress points
// and structural elements of the loaded mesh. An entity may have several
// parents (a cluster sits under its volume and under its material), so the
// hierarchy is a directed acyclic graph and every entity keeps its parents in
// the order they were attached.
//
// Every entity belongs to the entity registry of its model, which frees them
// all at the next rebuild; collections, parent lists and adapters own nothing.
//
// The leaves that stand for soil elements, nodes and stress points are the
// bulk (several per element, rebuilt for every phase and step). They are not
// objects of their own with a full set of fields: they live in compact stores
// (TLeafEntityStore) as 8-byte slots (no field beyond the virtual table); their
// position, index and adaptee follow from the slot's place in the store, and
// their parents are kept by the store (most leaves have none).
#pragma once

#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Lists.h"
#include "model/Nodes.h"

namespace qvx {

class TDataModel;
class TEntity;
class TEntityCollection;
class TEntityRegistry;
class TLeafEntityStore;
class TQvxMaterial_Virtual;
class TQvxMaterialX_Virtual;
class TSharedEntityData;
class TSoilElem;
class TStressPoint;
class TStructure;

// A list of entities that owns none of them. A list may also begin with a run
// of consecutive slots of a leaf store (the groups of all nodes or all stress
// points), which costs nothing per entity; appending keeps the run, inserting
// or removing first turns the list into a plain one.
class TEntityList {
public:
  TEntityList() = default;
  TEntityList(const TEntityList&) = delete;
  TEntityList& operator=(const TEntityList&) = delete;

  std::int32_t Count() const { return FRangeCount + static_cast<std::int32_t>(FItems.size()); }
  bool IsEmpty() const { return Count() == 0; }
  // EListError "List index out of bounds (%d)" outside 0 .. Count - 1.
  TEntity* Items(std::int32_t AIndex) const;
  TEntity* operator[](std::int32_t AIndex) const { return Items(AIndex); }
  TEntity* First() const { return Items(0); }
  TEntity* Last() const { return Items(Count() - 1); }
  std::int32_t IndexOf(const TEntity* AEntity) const;
  bool Contains(const TEntity* AEntity) const { return IndexOf(AEntity) >= 0; }

  void Add(TEntity* AEntity);
  // EListError outside 0 .. Count.
  void Insert(std::int32_t AIndex, TEntity* AEntity);
  // Removes the first occurrence; its position, or -1.
  std::int32_t Remove(const TEntity* AEntity);
  void Clear();
  // The list stands for ACount slots of AStore from AFirst on (and nothing else).
  void SetRange(const TLeafEntityStore* AStore, std::int32_t AFirst, std::int32_t ACount);
  // The run of store slots the list begins with (RangeCount 0 when none).
  const TLeafEntityStore* RangeStore() const { return FStore; }
  std::int32_t RangeFirst() const { return FRangeFirst; }
  std::int32_t RangeCount() const { return FRangeCount; }

  class const_iterator {
  public:
    const_iterator(const TEntityList* AList, std::int32_t AIndex) : FList(AList), FIndex(AIndex) {}
    TEntity* operator*() const;
    const_iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const const_iterator& AOther) const { return FIndex != AOther.FIndex; }

  private:
    const TEntityList* FList;
    std::int32_t FIndex;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }

private:
  void materialize();

  std::vector<TEntity*> FItems;
  const TLeafEntityStore* FStore = nullptr;
  std::int32_t FRangeFirst = 0;
  std::int32_t FRangeCount = 0;
};

// The children of every entity without children of its own; always empty.
const TEntityList& EmptyEntityList();

// The base of every entity.
class TEntity {
public:
  TEntity() = default;
  TEntity(const TEntity&) = delete;
  TEntity& operator=(const TEntity&) = delete;
  virtual ~TEntity() = default;

  // Position in the entity registry and the state tables; -2 until registered.
  virtual std::int32_t Idx() const = 0;
  virtual void SetIdx(std::int32_t AValue) = 0;
  // Position the same entity had in the previous build; -1 when none, -2 before registration.
  virtual std::int32_t IdxInPreviousPhase() const = 0;
  virtual void SetIdxInPreviousPhase(std::int32_t AValue) = 0;
  // -1 while the model builds its first hierarchy, else the entity's own Idx;
  // the registry calls it when it registers a leaf.
  virtual void UpdateIdxInPreviousPhase();
  // True until an entity below this one gets a second parent: while it is true
  // the entities below form a tree.
  virtual bool IsSubTree() const = 0;
  virtual void SetIsSubTree(bool AValue) = 0;
  virtual std::int32_t ParentsCount() const = 0;
  // EListError outside 0 .. ParentsCount - 1.
  virtual TEntityCollection* GetParent(std::int32_t AIndex) const = 0;
  virtual TSharedEntityData* SharedData() const = 0;

  virtual std::string Description();
  // The Description.
  virtual std::string Caption();
  virtual std::string Ref();
  // The shared empty list.
  virtual const TEntityList& Children();
  // The Children.
  virtual const TEntityList& ChildrenForModelExplorer();
  virtual TQvxMaterial_Virtual* Material() = 0;
  virtual TQvxMaterialX_Virtual* MaterialX() { return nullptr; }
  virtual bool IsActive() { return true; }
  virtual bool IsLeaf() { return true; }
  // Whether the entity's states belong to the build it was made in (true) or
  // outlive rebuilds under GetUniqueStringIdentification (false). Answered per class.
  virtual bool HasPhaseDependentState() const { return true; }
  // A text that names the entity; only for classes without phase-dependent
  // state (Exception otherwise).
  virtual std::string GetUniqueStringIdentification();

  // Computed by CreateName on the first read that finds it empty.
  std::string Name();
  // Computed by CreateEntityType on the first read that finds it empty.
  std::string EntityType();
  // The descriptions from the root over the first parents down to this one, joined by ".".
  std::string Path();
  TEntityCollection* FirstParent() const { return ParentsCount() > 0 ? GetParent(0) : nullptr; }
  // Appends a parent; when the entity then has several, the ancestors reached
  // through any parent are no longer sub-trees. Called by the collections.
  void AddParent(TEntityCollection* AParent);
  void RemoveParent(TEntityCollection* AParent);
  // A direct parent (ARecurse false) or any ancestor (true); never the entity itself.
  bool HasParent(const TEntity* AParent, bool ARecurse) const;

protected:
  virtual std::string CreateName() = 0;
  virtual std::string CreateEntityType() { return {}; }
  // Where Name and EntityType are cached; null for entities that compute them each time.
  virtual std::string* NameCache() { return nullptr; }
  virtual std::string* EntityTypeCache() { return nullptr; }
  virtual void appendParent(TEntityCollection* AParent) = 0;
  virtual void removeParent(TEntityCollection* AParent) = 0;
};

namespace entity_detail {
// AParent.AddChild(AChild): what the constructors that take a parent do last.
void AttachToParent(TEntityCollection* AParent, TEntity* AChild);
}  // namespace entity_detail

// The fields of an entity that is an object of its own.
template <class Base>
class TEntityFields : public Base {
public:
  std::int32_t Idx() const override { return FIdx; }
  void SetIdx(std::int32_t AValue) override { FIdx = AValue; }
  std::int32_t IdxInPreviousPhase() const override { return FIdxInPreviousPhase; }
  void SetIdxInPreviousPhase(std::int32_t AValue) override { FIdxInPreviousPhase = AValue; }
  bool IsSubTree() const override { return FIsSubTree; }
  void SetIsSubTree(bool AValue) override { FIsSubTree = AValue; }
  std::int32_t ParentsCount() const override { return static_cast<std::int32_t>(FParents.size()); }
  TEntityCollection* GetParent(std::int32_t AIndex) const override;
  TSharedEntityData* SharedData() const override { return FSharedData; }

protected:
  // Without a parent.
  explicit TEntityFields(TSharedEntityData* ASharedData) : FSharedData(ASharedData) {}
  // The shared data of AParent; added as AParent's last child.
  explicit TEntityFields(TEntityCollection* AParent);

  std::string* NameCache() override { return &FName; }
  std::string* EntityTypeCache() override { return &FEntityType; }
  void appendParent(TEntityCollection* AParent) override { FParents.push_back(AParent); }
  void removeParent(TEntityCollection* AParent) override;

private:
  std::int32_t FIdx = -2;
  std::int32_t FIdxInPreviousPhase = -2;
  std::vector<TEntityCollection*> FParents;
  bool FIsSubTree = true;
  std::string FName;
  std::string FEntityType;
  TSharedEntityData* FSharedData = nullptr;
};

// An entity with children, made when they are first read.
class TEntityCollection : public TEntityFields<TEntity> {
public:
  explicit TEntityCollection(TEntityCollection* AParent);

  const TEntityList& Children() override;
  TQvxMaterial_Virtual* Material() override { return nullptr; }
  bool IsLeaf() override { return false; }
  // Called once per build for every collection that asked for it.
  virtual void PostProcessChildren() {}

  void AddChild(TEntity* AChild);
  // EListError outside 0 .. Count.
  void InsertChild(std::int32_t AIndex, TEntity* AChild);
  void RemoveChild(TEntity* AChild);
  // Whether the children exist yet (reading Children makes them).
  bool HasChildrenList() const { return FChildren != nullptr; }

protected:
  explicit TEntityCollection(TSharedEntityData* ASharedData) : TEntityFields<TEntity>(ASharedData) {}
  std::string CreateName() override { return Description(); }
  // Fills the children when Children is first read.
  virtual void CreateChildren() = 0;
  TEntityList& ChildList() { return *FChildren; }

private:
  std::unique_ptr<TEntityList> FChildren;
};

// A fixed leaf: its name is its description.
class TLeafEntity : public TEntityFields<TEntity> {
public:
  TLeafEntity(TEntityCollection* AParent, std::string AName, std::string ACaption);
  std::string Description() override { return FLeafName; }
  std::string Caption() override { return FLeafCaption; }
  TQvxMaterial_Virtual* Material() override { return nullptr; }

protected:
  std::string CreateName() override { return FLeafName; }

private:
  std::string FLeafName;
  std::string FLeafCaption;
};

// How an entity refers to the data-model object it stands for.
template <class T>
struct TAdapteeOf {
  using Type = T*;
};
template <>
struct TAdapteeOf<TNode> {
  using Type = TNode;
};

// An entity that stands for one data-model object (not owned).
template <class T>
class TEntityAdapter : public TEntity {
public:
  virtual typename TAdapteeOf<T>::Type Adaptee() const = 0;
};

// A collection that stands for one data-model object (not owned).
template <class T>
class TEntityCollectionAdapter : public TEntityCollection {
public:
  TEntityCollectionAdapter(T* AAdaptee, TSharedEntityData* ASharedData)
      : TEntityCollection(ASharedData), FAdaptee(AAdaptee) {}
  T* Adaptee() const { return FAdaptee; }

private:
  T* FAdaptee;
};

// A reference by name, read from the description, still to be resolved.
struct TRefEntityRec {
  std::string Name;
  TEntityCollection* Parent = nullptr;
  // The number of children the parent had when the reference was read.
  std::int32_t Index = 0;
};

// What every entity of one model shares.
class TSharedEntityData {
public:
  explicit TSharedEntityData(TDataModel* ADataModel);
  TSharedEntityData(const TSharedEntityData&) = delete;
  TSharedEntityData& operator=(const TSharedEntityData&) = delete;
  ~TSharedEntityData();

  TDataModel* DataModel() const { return FDataModel; }
  TEntityRegistry& EntityRegistry() const { return *FEntityRegistry; }
  std::vector<TRefEntityRec>& RefEntities() { return FRefEntities; }
  bool FirstTimeConstruction() const { return FFirstTimeConstruction; }
  void SetFirstTimeConstruction(bool AValue) { FFirstTimeConstruction = AValue; }
  std::vector<TEntityCollection*>& DeferredEntities() { return FDeferredEntities; }

  void AddRefEntity(const std::string& AName, TEntityCollection* AParent);
  // Unless it is there already.
  void AddDeferredEntity(TEntityCollection* AParent);

  // A new entity of class T, owned by the registry from the start (so that a
  // build that fails half-way loses nothing); registered only by the build.
  template <class T, class... A>
  T* New(A&&... AArgs);

private:
  TEntity* own(std::unique_ptr<TEntity> AEntity);

  TDataModel* FDataModel;
  std::unique_ptr<TEntityRegistry> FEntityRegistry;
  std::vector<TRefEntityRec> FRefEntities;
  bool FFirstTimeConstruction = false;
  std::vector<TEntityCollection*> FDeferredEntities;
};

template <class T, class... A>
T* TSharedEntityData::New(A&&... AArgs) {
  auto entity = std::make_unique<T>(std::forward<A>(AArgs)...);
  T* result = entity.get();
  own(std::move(entity));
  return result;
}

// The Description of the entity's first parent, empty without one.
std::string GetParentDescription(TEntity* AEntity);

// Walks the ancestors of an entity depth-first, each once: Current is the
// reference entity first; every MoveNext steps to the next.
class TEntityIterator {
public:
  virtual ~TEntityIterator() = default;
  virtual TEntity* Current() const = 0;
  virtual bool MoveNext() = 0;

protected:
  // True when AEntity was not visited before (and marks it).
  bool Visit(const TEntity* AEntity) { return FVisitedEntities.insert(AEntity).second; }

private:
  std::unordered_set<const TEntity*> FVisitedEntities;
};

class TEntityIterator_Parents : public TEntityIterator {
public:
  TEntityIterator_Parents(TEntity* AReferenceEntity, std::int32_t AMaxTraverseDepth);
  TEntity* Current() const override { return FStack.empty() ? nullptr : FStack.back().first; }
  bool MoveNext() override;

private:
  std::vector<std::pair<TEntity*, std::int32_t>> FStack;
  std::int32_t FMaxTraverseDepth;
};

// --- the compact leaves ----------------------------------------------------------------------

// A leaf class whose slots can be made on use: it keeps TEntity's IsActive
// (true), or answers it from its store and position (a static IsActiveAt).
template <class T>
concept TLeafMadeOnUse =
    std::is_same_v<decltype(&T::IsActive), decltype(&TEntity::IsActive)> || requires(const TLeafEntityStore& AStore) {
      { T::IsActiveAt(AStore, 0) } -> std::same_as<bool>;
    };

// Slots of one leaf class, in chunks of 64 KiB aligned to their size: a slot
// finds its store and position from its own address, so that it needs no
// field for them.
class TLeafEntityStore {
public:
  static constexpr std::size_t kSlotBytes = 8;
  // What a slot's leaf answers to IsActive, from its store and position.
  using TActiveAt = bool (*)(const TLeafEntityStore& AStore, std::int32_t APosition);

  explicit TLeafEntityStore(TSharedEntityData* ASharedData);
  TLeafEntityStore(const TLeafEntityStore&) = delete;
  TLeafEntityStore& operator=(const TLeafEntityStore&) = delete;
  ~TLeafEntityStore();

  TSharedEntityData* SharedData() const { return FSharedData; }
  std::int32_t Count() const { return FCount; }
  // EListError outside 0 .. Count - 1.
  TEntity* At(std::int32_t APosition) const;
  // Room for ACount slots in all.
  void Reserve(std::int32_t ACount);
  // Makes ACount slots of class T, which the registry then takes in one step.
  template <class T>
  void EmplaceMany(std::int32_t ACount) {
    Reserve(FCount + ACount);
    for (std::int32_t i = 0; i < ACount; ++i) Emplace<T>();
  }
  // The same, but each chunk's objects are made when one of its slots is
  // first asked for (At): the memory of slots nobody asks for is never
  // touched, which for the millions of soil elements, nodes and stress points
  // of a large mesh is most of the store. T answers IsActive without its
  // object (TLeafMadeOnUse). Made as EmplaceMany does when the store holds
  // slots already.
  template <class T>
  void EmplaceManyOnUse(std::int32_t ACount) {
    static_assert(sizeof(T) == kSlotBytes, "a stored leaf is one slot");
    static_assert(alignof(T) <= kSlotBytes);
    static_assert(TLeafMadeOnUse<T>, "leaves made on use answer IsActive without their objects");
    if (FCount > 0 || FMakeOnUse) return EmplaceMany<T>(ACount);
    TActiveAt activeAt = [](const TLeafEntityStore&, std::int32_t) { return true; };
    if constexpr (requires(const TLeafEntityStore& AStore) { T::IsActiveAt(AStore, 0); }) activeAt = &T::IsActiveAt;
    emplaceManyOnUse(
        ACount, [](void* ASlot) { ::new (ASlot) T(); }, activeAt);
  }
  // The slots were made by EmplaceManyOnUse.
  bool MakesLeavesOnUse() const { return FMakeOnUse != nullptr; }
  // What the leaf at APosition answers to IsActive, without its object (MakesLeavesOnUse).
  bool IsActiveAt(std::int32_t APosition) const { return FActiveAt(*this, APosition); }
  // AParent becomes the first parent of the slots 0 .. ACount - 1, as AddParent
  // on each of them in order would make it, but without their objects where no
  // slot has a parent yet.
  void AddParentToFirst(TEntityCollection* AParent, std::int32_t ACount) { AddParentToRange(AParent, 0, ACount); }
  // The same for the slots AFirst .. AFirst + ACount - 1: a slot without a parent
  // gets AParent without its object, one with a parent has it added.
  void AddParentToRange(TEntityCollection* AParent, std::int32_t AFirst, std::int32_t ACount);

  // A new slot of class T (exactly kSlotBytes large) at position Count.
  template <class T, class... A>
  T* Emplace(A&&... AArgs) {
    static_assert(sizeof(T) == kSlotBytes, "a stored leaf is one slot");
    static_assert(alignof(T) <= kSlotBytes);
    void* slot = nextSlot();
    if (!FFirstParents.empty()) FFirstParents.push_back(0);
    T* result = new (slot) T(std::forward<A>(AArgs)...);
    ++FCount;
    return result;
  }

  // The store and position of a slot.
  static TLeafEntityStore* StoreOf(const void* ASlot, std::int32_t& APosition);

  // Index of position 0 in the registry (-2 until the first slot is registered).
  std::int32_t IdxBase() const { return FIdxBase; }
  void SetIdxOf(std::int32_t APosition, std::int32_t AIdx);
  std::int32_t IdxInPreviousPhaseOf(std::int32_t APosition) const {
    if (!FPrevIdx.empty()) return explicitIdxInPreviousPhaseOf(APosition);
    return FPrevMode == TPrevMode::Own && FIdxBase >= 0 ? FIdxBase + APosition : FPrevMode == TPrevMode::None ? -1 : -2;
  }
  void SetIdxInPreviousPhaseOf(std::int32_t APosition, std::int32_t AValue);
  void UpdateIdxInPreviousPhaseOf(std::int32_t APosition);
  // Registers ACount slots from AFirst on at once, the first at AIdx (as if
  // each had been registered and had updated its previous index).
  void RegisterRange(std::int32_t AFirst, std::int32_t ACount, std::int32_t AIdx);

  // The first parent of a slot, null for none.
  TEntityCollection* FirstParentOf(std::int32_t APosition) const {
    if (FFirstParents.empty()) return APosition < FUniformParentCount ? FUniformParent : nullptr;
    return FFirstParentTable[FFirstParents[static_cast<std::size_t>(APosition)]];
  }
  void SetFirstParentOf(std::int32_t APosition, TEntityCollection* AParent);
  // The parents beyond the first one a slot holds.
  std::vector<TEntityCollection*>* MoreParents(std::int32_t APosition, bool ACreate);
  void DropMoreParents(std::int32_t APosition);

  // Room for what a leaf class keeps beside its slot (the structure of a
  // structure's stress point).
  std::vector<std::pair<TStructure*, TStressPoint*>>& StructurePoints() { return FStructurePoints; }
  const std::vector<std::pair<TStructure*, TStressPoint*>>& StructurePoints() const { return FStructurePoints; }

private:
  struct alignas(kSlotBytes) TChunkHeader {
    TLeafEntityStore* Store;
    std::int32_t FirstPosition;
    // Set while the chunk's slots made on use wait for their objects.
    std::atomic<std::uint8_t> Waiting{0};
  };
  static constexpr std::size_t kChunkBytes = std::size_t{1} << 16;
  static constexpr std::int32_t kSlotsPerChunk =
      static_cast<std::int32_t>((kChunkBytes - sizeof(TChunkHeader)) / kSlotBytes);

  using TSlotMaker = void (*)(void* ASlot);

  void* nextSlot();
  // A new chunk at the end of the last region (a new region when none is left).
  void* addChunk(bool ALargePages);
  void emplaceManyOnUse(std::int32_t ACount, TSlotMaker AMake, TActiveAt AActiveAt);
  static TChunkHeader& headerOf(const void* ASlot) {
    return *reinterpret_cast<TChunkHeader*>(reinterpret_cast<std::uintptr_t>(ASlot) & ~(kChunkBytes - 1));
  }
  // Makes the objects of the chunk's slots made on use.
  void makeWaiting(TChunkHeader& AHeader) const;
  bool madeAt(std::int32_t APosition) const;
  void* slotAt(std::int32_t APosition) const {
    auto* chunk = static_cast<char*>(FChunks[static_cast<std::size_t>(APosition / kSlotsPerChunk)]);
    return chunk + sizeof(TChunkHeader) + static_cast<std::size_t>(APosition % kSlotsPerChunk) * kSlotBytes;
  }
  // Makes room for AChunks more chunks in one aligned region (in huge pages
  // when ALargePages: every slot of it is touched soon).
  void addRegion(std::size_t AChunks, bool ALargePages = true);
  // The place of AParent in FFirstParentTable (added when new); 0 for null.
  std::uint32_t firstParentPlace(TEntityCollection* AParent);

  TSharedEntityData* FSharedData;
  // The regions own the memory; the chunks lie in them, each aligned to its size. Each with the size of
  // its mapping, 0 for one from the heap.
  std::vector<std::pair<void*, std::size_t>> FRegions;
  std::vector<void*> FChunks;
  std::size_t FSpareChunks = 0;
  char* FNextChunk = nullptr;
  std::int32_t FCount = 0;
  // The slots FOnUseFirst .. FOnUseEnd - 1 get their objects from FMakeOnUse when first asked for.
  TSlotMaker FMakeOnUse = nullptr;
  TActiveAt FActiveAt = nullptr;
  std::int32_t FOnUseFirst = 0;
  std::int32_t FOnUseEnd = 0;
  mutable std::mutex FMakeLock;
  std::int32_t FIdxBase = -2;
  // How positions without an entry of their own answer IdxInPreviousPhase: -2, -1 or their Idx.
  enum class TPrevMode : std::uint8_t { Unset, None, Own } FPrevMode = TPrevMode::Unset;
  std::unordered_map<std::int32_t, std::int32_t> FPrevIdx;
  std::unordered_map<std::int32_t, std::vector<TEntityCollection*>> FMoreParents;
  // The first parent of each slot as its place in FFirstParentTable (0: none);
  // empty while the slots from 0 to FUniformParentCount - 1 have FUniformParent
  // and the others none (leaves given one parent in store order).
  TLargeVector<std::uint32_t> FFirstParents;
  TEntityCollection* FUniformParent = nullptr;
  std::int32_t FUniformParentCount = 0;
  std::vector<TEntityCollection*> FFirstParentTable{nullptr};
  std::unordered_map<const TEntityCollection*, std::uint32_t> FFirstParentPlaces;
  std::vector<std::pair<TStructure*, TStressPoint*>> FStructurePoints;

  std::int32_t explicitIdxInPreviousPhaseOf(std::int32_t APosition) const;
};

// A leaf kept in a slot of a TLeafEntityStore: its store keeps its parents.
template <class Base>
class TStoredLeaf : public Base {
public:
  std::int32_t Idx() const override {
    std::int32_t position = 0;
    const TLeafEntityStore* store = TLeafEntityStore::StoreOf(this, position);
    return store->IdxBase() < 0 ? -2 : store->IdxBase() + position;
  }
  void SetIdx(std::int32_t AValue) override {
    std::int32_t position = 0;
    TLeafEntityStore::StoreOf(this, position)->SetIdxOf(position, AValue);
  }
  std::int32_t IdxInPreviousPhase() const override {
    std::int32_t position = 0;
    return TLeafEntityStore::StoreOf(this, position)->IdxInPreviousPhaseOf(position);
  }
  void SetIdxInPreviousPhase(std::int32_t AValue) override {
    std::int32_t position = 0;
    TLeafEntityStore::StoreOf(this, position)->SetIdxInPreviousPhaseOf(position, AValue);
  }
  void UpdateIdxInPreviousPhase() override {
    std::int32_t position = 0;
    TLeafEntityStore::StoreOf(this, position)->UpdateIdxInPreviousPhaseOf(position);
  }
  // Nothing below a leaf can get a second parent.
  bool IsSubTree() const override { return true; }
  void SetIsSubTree(bool) override {}
  std::int32_t ParentsCount() const override;
  TEntityCollection* GetParent(std::int32_t AIndex) const override;
  TSharedEntityData* SharedData() const override { return Store()->SharedData(); }

protected:
  TStoredLeaf() = default;
  TLeafEntityStore* Store() const {
    std::int32_t position = 0;
    return TLeafEntityStore::StoreOf(this, position);
  }
  std::int32_t Position() const {
    std::int32_t position = 0;
    TLeafEntityStore::StoreOf(this, position);
    return position;
  }
  void appendParent(TEntityCollection* AParent) override;
  void removeParent(TEntityCollection* AParent) override;
};

// --- template members --------------------------------------------------------------------------

template <class Base>
TEntityFields<Base>::TEntityFields(TEntityCollection* AParent) : FSharedData(AParent->SharedData()) {
  entity_detail::AttachToParent(AParent, this);
}

template <class Base>
TEntityCollection* TEntityFields<Base>::GetParent(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ParentsCount()) lists_detail::RaiseListIndexError(AIndex);
  return FParents[static_cast<std::size_t>(AIndex)];
}

template <class Base>
void TEntityFields<Base>::removeParent(TEntityCollection* AParent) {
  for (auto it = FParents.begin(); it != FParents.end(); ++it)
    if (*it == AParent) {
      FParents.erase(it);
      return;
    }
}

template <class Base>
std::int32_t TStoredLeaf<Base>::ParentsCount() const {
  std::int32_t position = 0;
  const TLeafEntityStore* store = TLeafEntityStore::StoreOf(this, position);
  if (!store->FirstParentOf(position)) return 0;
  auto* more = const_cast<TLeafEntityStore*>(store)->MoreParents(position, false);
  return 1 + (more ? static_cast<std::int32_t>(more->size()) : 0);
}

template <class Base>
TEntityCollection* TStoredLeaf<Base>::GetParent(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ParentsCount()) lists_detail::RaiseListIndexError(AIndex);
  std::int32_t position = 0;
  TLeafEntityStore* store = TLeafEntityStore::StoreOf(this, position);
  if (AIndex == 0) return store->FirstParentOf(position);
  return (*store->MoreParents(position, false))[static_cast<std::size_t>(AIndex - 1)];
}

template <class Base>
void TStoredLeaf<Base>::appendParent(TEntityCollection* AParent) {
  std::int32_t position = 0;
  TLeafEntityStore* store = TLeafEntityStore::StoreOf(this, position);
  if (!store->FirstParentOf(position)) {
    store->SetFirstParentOf(position, AParent);
    return;
  }
  store->MoreParents(position, true)->push_back(AParent);
}

template <class Base>
void TStoredLeaf<Base>::removeParent(TEntityCollection* AParent) {
  std::int32_t position = 0;
  TLeafEntityStore* store = TLeafEntityStore::StoreOf(this, position);
  TEntityCollection* first = store->FirstParentOf(position);
  if (!first) return;
  auto* more = store->MoreParents(position, false);
  if (first == AParent) {
    if (more && !more->empty()) {
      store->SetFirstParentOf(position, more->front());
      more->erase(more->begin());
    } else {
      store->SetFirstParentOf(position, nullptr);
    }
  } else if (more) {
    for (auto it = more->begin(); it != more->end(); ++it)
      if (*it == AParent) {
        more->erase(it);
        break;
      }
  }
  if (more && more->empty()) store->DropMoreParents(position);
}

}  // namespace qvx
