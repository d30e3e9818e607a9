/*
 * Keeps a graph of named entities in which a collection and its children point at each other, and
 * packs leaf entities into a store made of chunks. A child joins through AddChild, which first
 * builds the collection's own children and then calls the child's AddParent; the parent iterator
 * walks those links upward. An entity list can show a run of store slots without a pointer per
 * leaf, followed by single pointers. Reading a slot through At may construct the waiting objects
 * of its whole chunk, so even a search through a list can make leaves.
 */
#include "model/datamodel/Entity.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <algorithm>
#include <mutex>
#include <new>

#include "model/datamodel/EntityRegistry.h"
#include "platform/os/LargePages.h"

namespace qvx {

// --- TEntityList ---------------------------------------------------------------------------------

TEntity* TEntityList::Items(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseListIndexError(AIndex);
  // The store range comes first, the single pointers after it: with a range of 5, index 7 is
  // FItems[2].
  if (AIndex < FRangeCount) return FStore->At(FRangeFirst + AIndex);
  return FItems[static_cast<std::size_t>(AIndex - FRangeCount)];
}

TEntity* TEntityList::const_iterator::operator*() const { return FList->Items(FIndex); }

// Gives the first match, or -1. The search goes through Items, so it makes any waiting leaves of
// the range it passes.
std::int32_t TEntityList::IndexOf(const TEntity* AEntity) const {
  const std::int32_t count = Count();
  for (std::int32_t i = 0; i < count; ++i)
    if (Items(i) == AEntity) return i;
  return -1;
}

// Replaces the store range by one pointer per leaf, in the same order, so that every index keeps
// its meaning. Insert and Remove need this because a range can only describe consecutive slots.
// Making the pointers goes through At and so constructs waiting leaves. The extra place reserved
// is for the entity Insert may add.
void TEntityList::materialize() {
  if (!FStore) return;
  std::vector<TEntity*> items;
  items.reserve(static_cast<std::size_t>(Count()) + 1);
  for (std::int32_t i = 0; i < FRangeCount; ++i) items.push_back(FStore->At(FRangeFirst + i));
  items.insert(items.end(), FItems.begin(), FItems.end());
  FStore = nullptr;
  FRangeFirst = FRangeCount = 0;
  FItems = std::move(items);
}

// Appending leaves a store range as it is, since single pointers follow the range anyway.
void TEntityList::Add(TEntity* AEntity) { FItems.push_back(AEntity); }

// AIndex may equal Count(), which appends.
void TEntityList::Insert(std::int32_t AIndex, TEntity* AEntity) {
  if (AIndex < 0 || AIndex > Count()) lists_detail::RaiseListIndexError(AIndex);
  materialize();
  FItems.insert(FItems.begin() + AIndex, AEntity);
}

// Drops the first occurrence only and returns the index it had, or -1. The index found before
// materialize is still right after it, because the order is kept. An entity that is not in the
// list leaves the range in place.
std::int32_t TEntityList::Remove(const TEntity* AEntity) {
  const std::int32_t index = IndexOf(AEntity);
  if (index < 0) return -1;
  materialize();
  FItems.erase(FItems.begin() + index);
  return index;
}

void TEntityList::Clear() {
  FStore = nullptr;
  FRangeFirst = FRangeCount = 0;
  FItems.clear();
}

// Discards the former contents; the entities themselves are not destroyed. The list reads the
// store on every access, so the store must outlive the range.
void TEntityList::SetRange(const TLeafEntityStore* AStore, std::int32_t AFirst, std::int32_t ACount) {
  FItems.clear();
  FStore = AStore;
  FRangeFirst = AFirst;
  FRangeCount = ACount;
}

const TEntityList& EmptyEntityList() {
  static const TEntityList empty;
  return empty;
}

// --- TEntity ---------------------------------------------------------------------------------------

void TEntity::UpdateIdxInPreviousPhase() { SetIdxInPreviousPhase(SharedData()->FirstTimeConstruction() ? -1 : Idx()); }

std::string TEntity::Description() { return {}; }
std::string TEntity::Caption() { return Description(); }
std::string TEntity::Ref() { return {}; }
const TEntityList& TEntity::Children() { return EmptyEntityList(); }
const TEntityList& TEntity::ChildrenForModelExplorer() { return Children(); }

std::string TEntity::GetUniqueStringIdentification() {
  if (HasPhaseDependentState())
    throw Exception(
        "The use of GetUniqueStringIdentification() requires that HasPhaseDependentState() always returns FALSE.");
  // Reads the caches directly instead of calling Name() or EntityType(), so a text that has not
  // been cached yet appears as empty.
  std::string* type = EntityTypeCache();
  std::string* name = NameCache();
  // Two hex digits per byte of a pointer, 16 for 8 bytes. to_chars writes no terminator, so the
  // string is built from the end it returns.
  char address[2 * sizeof(void*) + 1] = {};
  auto end = std::to_chars(address, address + sizeof(address) - 1, reinterpret_cast<std::uintptr_t>(this), 16).ptr;
  std::string hex(address, end);
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return (type ? *type : std::string()) + " \"" + (name ? *name : std::string()) + "\" at " + hex;
}

// An empty cache means "not created yet"; a CreateName that returns an empty text is therefore
// called again each time. EntityType works the same way.
std::string TEntity::Name() {
  std::string* cache = NameCache();
  if (!cache) return CreateName();
  if (cache->empty()) *cache = CreateName();
  return *cache;
}

std::string TEntity::EntityType() {
  std::string* cache = EntityTypeCache();
  if (!cache) return CreateEntityType();
  if (cache->empty()) *cache = CreateEntityType();
  return *cache;
}

// Follows first parents only and puts each description in front, giving for example
// "Root.Group.Leaf". Other parents do not show in the path.
std::string TEntity::Path() {
  std::string result = Description();
  for (TEntity* current = FirstParent(); current; current = current->FirstParent())
    result = current->Description() + "." + result;
  return result;
}

void TEntity::AddParent(TEntityCollection* AParent) {
  appendParent(AParent);
  // A first parent leaves the tree flags alone; only an entity reachable by two ways breaks the
  // tree above it.
  if (ParentsCount() <= 1) return;
  // The ancestors reached through any parent no longer head a tree.
  std::vector<TEntity*> pending;
  for (std::int32_t i = 0; i < ParentsCount(); ++i) pending.push_back(GetParent(i));
  while (!pending.empty()) {
    TEntity* entity = pending.back();
    pending.pop_back();
    // An ancestor whose flag is already cleared is not expanded again, so ancestors shared by
    // several parents are walked once.
    if (!entity->IsSubTree()) continue;
    entity->SetIsSubTree(false);
    for (std::int32_t i = 0; i < entity->ParentsCount(); ++i) pending.push_back(entity->GetParent(i));
  }
}

void TEntity::RemoveParent(TEntityCollection* AParent) { removeParent(AParent); }

// A depth of 1 looks at the direct parents only, the largest int at all ancestors. The entity
// itself is never compared as the starting point, since MoveNext steps past it first.
bool TEntity::HasParent(const TEntity* AParent, bool ARecurse) const {
  TEntityIterator_Parents walk(const_cast<TEntity*>(this), ARecurse ? 2147483647 : 1);
  while (walk.MoveNext())
    if (walk.Current() == AParent) return true;
  return false;
}

namespace entity_detail {
void AttachToParent(TEntityCollection* AParent, TEntity* AChild) { AParent->AddChild(AChild); }
}  // namespace entity_detail

// --- TEntityCollection, TLeafEntity ------------------------------------------------------------------

TEntityCollection::TEntityCollection(TEntityCollection* AParent) : TEntityFields<TEntity>(AParent) {}

const TEntityList& TEntityCollection::Children() {
  if (!FChildren) {
    // The list must exist before CreateChildren runs: AddChild calls Children() again, and without
    // the list that call would start CreateChildren anew without end.
    FChildren = std::make_unique<TEntityList>();
    CreateChildren();
  }
  return *FChildren;
}

void TEntityCollection::AddChild(TEntity* AChild) {
  // Builds the collection's own children first, so that they come before the added one and
  // FChildren is not null.
  Children();
  FChildren->Add(AChild);
  AChild->AddParent(this);
}

void TEntityCollection::InsertChild(std::int32_t AIndex, TEntity* AChild) {
  Children();
  // A bad index throws here, before the child has been given this parent.
  FChildren->Insert(AIndex, AChild);
  AChild->AddParent(this);
}

// Unlinks both directions but does not destroy the child. RemoveParent is called even when the
// list did not hold it.
void TEntityCollection::RemoveChild(TEntity* AChild) {
  Children();
  FChildren->Remove(AChild);
  AChild->RemoveParent(this);
}

// The base gets only the shared data, not the parent; the link is made once, by AddChild in the
// body, when the name and caption are already set.
TLeafEntity::TLeafEntity(TEntityCollection* AParent, std::string AName, std::string ACaption)
    : TEntityFields<TEntity>(AParent->SharedData()), FLeafName(std::move(AName)), FLeafCaption(std::move(ACaption)) {
  AParent->AddChild(this);
}

// --- TSharedEntityData ----------------------------------------------------------------------------------

TSharedEntityData::TSharedEntityData(TDataModel* ADataModel)
    : FDataModel(ADataModel), FEntityRegistry(std::make_unique<TEntityRegistry>(ADataModel, this)) {}

// The registry goes here in the body, while the other members still exist for the entities it
// destroys.
TSharedEntityData::~TSharedEntityData() {
  FDeferredEntities.clear();
  FEntityRegistry.reset();
}

// Notes how many children the parent has now, which is the index its next appended child will get:
// 3 for a parent with three children. Asking for the count builds the children if need be.
void TSharedEntityData::AddRefEntity(const std::string& AName, TEntityCollection* AParent) {
  FRefEntities.push_back({AName, AParent, AParent->Children().Count()});
}

// Each collection is kept once, in the order of first request.
void TSharedEntityData::AddDeferredEntity(TEntityCollection* AParent) {
  for (TEntityCollection* entity : FDeferredEntities)
    if (entity == AParent) return;
  FDeferredEntities.push_back(AParent);
}

TEntity* TSharedEntityData::own(std::unique_ptr<TEntity> AEntity) { return FEntityRegistry->Own(std::move(AEntity)); }

std::string GetParentDescription(TEntity* AEntity) {
  TEntity* parent = AEntity ? AEntity->FirstParent() : nullptr;
  return parent ? parent->Description() : std::string();
}

// --- TEntityIterator_Parents ------------------------------------------------------------------------------

TEntityIterator_Parents::TEntityIterator_Parents(TEntity* AReferenceEntity, std::int32_t AMaxTraverseDepth)
    : FMaxTraverseDepth(AMaxTraverseDepth) {
  Visit(AReferenceEntity);
  FStack.emplace_back(AReferenceEntity, 0);
}

// Takes the top entity off the stack and pushes its parents one level deeper, as long as the depth
// limit allows and Visit accepts them. The new top is the next entity, so the walk goes depth
// first and starts with the last parent. The stack is empty when the walk ends.
bool TEntityIterator_Parents::MoveNext() {
  if (FStack.empty()) return false;
  auto [entity, depth] = FStack.back();
  FStack.pop_back();
  if (depth + 1 <= FMaxTraverseDepth)
    for (std::int32_t i = 0; i < entity->ParentsCount(); ++i) {
      TEntity* parent = entity->GetParent(i);
      if (Visit(parent)) FStack.emplace_back(parent, depth + 1);
    }
  return !FStack.empty();
}

// --- TLeafEntityStore ---------------------------------------------------------------------------------------

TLeafEntityStore::TLeafEntityStore(TSharedEntityData* ASharedData) : FSharedData(ASharedData) {}

TLeafEntityStore::~TLeafEntityStore() {
  const auto destroy = [this](std::int32_t AFrom, std::int32_t ATo) {
    for (std::int32_t i = AFrom; i < ATo; ++i) std::launder(static_cast<TEntity*>(slotAt(i)))->~TEntity();
  };
  // Chunk by chunk: the slots of a chunk whose objects still wait to be made hold none, but those made before
  // or after the run made on use.
  for (std::int32_t first = 0; first < FCount;) {
    const std::int32_t end = std::min(FCount, (first / kSlotsPerChunk + 1) * kSlotsPerChunk);
    if (FMakeOnUse && headerOf(slotAt(first)).Waiting.load(std::memory_order_acquire) != 0) {
      // Example with 100 slots per chunk, a run made on use at 0 to 229 and ten leaves appended at
      // 230 to 239: if the chunk at 200 still waits, the first call covers nothing (200 up to 0)
      // and the second destroys 230 to 239.
      destroy(first, std::min(end, FOnUseFirst));
      destroy(std::max(first, FOnUseEnd), end);
    } else {
      destroy(first, end);
    }
    first = end;
  }
  // The memory goes after the objects in it. A size of 0 marks a heap block, any other size a
  // mapping, and each has to be returned the way it was obtained.
  for (const auto& [region, mapped] : FRegions) {
    if (mapped) UnmapBlock(region, mapped);
    else std::free(region);
  }
}

TEntity* TLeafEntityStore::At(std::int32_t APosition) const {
  if (APosition < 0 || APosition >= FCount) lists_detail::RaiseListIndexError(APosition);
  void* slot = slotAt(APosition);
  if (FMakeOnUse) {
    TChunkHeader& header = headerOf(slot);
    // The acquire load pairs with the release store in makeWaiting: a thread that reads 0 also
    // sees the finished objects, and needs no lock.
    if (header.Waiting.load(std::memory_order_acquire) != 0) makeWaiting(header);
  }
  return std::launder(static_cast<TEntity*>(slot));
}

// Tells whether the object exists without making it, unlike At. Positions outside the run made on
// use count as made.
bool TLeafEntityStore::madeAt(std::int32_t APosition) const {
  if (!FMakeOnUse || APosition < FOnUseFirst || APosition >= FOnUseEnd) return true;
  return headerOf(slotAt(APosition)).Waiting.load(std::memory_order_acquire) == 0;
}

void TLeafEntityStore::makeWaiting(TChunkHeader& AHeader) const {
  const std::lock_guard lock(FMakeLock);
  // Another thread may have made the chunk while this one waited for the lock; making it twice
  // would construct over live objects.
  if (AHeader.Waiting.load(std::memory_order_relaxed) == 0) return;
  // Clamped to the run, so leaves appended behind it in the same chunk are not overwritten.
  const std::int32_t first = std::max(AHeader.FirstPosition, FOnUseFirst);
  const std::int32_t end = std::min(AHeader.FirstPosition + kSlotsPerChunk, FOnUseEnd);
  for (std::int32_t i = first; i < end; ++i) FMakeOnUse(slotAt(i));
  // Cleared only after every object is made, since readers skip the lock as soon as they see 0.
  AHeader.Waiting.store(0, std::memory_order_release);
}

void TLeafEntityStore::emplaceManyOnUse(std::int32_t ACount, TSlotMaker AMake, TActiveAt AActiveAt) {
  if (ACount <= 0) return;
  // Compared by subtraction, because FCount + ACount could itself overflow.
  if (ACount > 2147483647 - FCount) throw EIntOverflow("Integer overflow");
  // Rounds up: 250 leaves at 100 slots per chunk give 349 / 100 = 3 chunks.
  const std::size_t chunks = (static_cast<std::size_t>(ACount) + kSlotsPerChunk - 1) / kSlotsPerChunk;
  // Untouched memory: a chunk's slots are written when their objects are made; its header alone before.
  addRegion(chunks, false);
  for (std::size_t c = 0; c < chunks; ++c) headerOf(addChunk(false)).Waiting.store(1, std::memory_order_relaxed);
  if (!FFirstParents.empty()) FFirstParents.resize(static_cast<std::size_t>(FCount + ACount), 0);
  FOnUseFirst = FCount;
  FOnUseEnd = FCount + ACount;
  FCount += ACount;
  FMakeOnUse = AMake;
  FActiveAt = AActiveAt;
}

// A range that starts outside the store or is empty is ignored, and one that runs past the end is
// cut: from 8 for 5 in a store of 10 covers slots 8 and 9.
void TLeafEntityStore::AddParentToRange(TEntityCollection* AParent, std::int32_t AFirst, std::int32_t ACount) {
  if (AFirst < 0 || ACount <= 0 || AFirst >= FCount) return;
  ACount = std::min(ACount, FCount - AFirst);
  // When no slot has a parent yet and the range starts at slot 0, one pointer and a count describe
  // it all. This takes the same time for any size and makes no waiting leaf.
  if (AParent && AFirst == 0 && FFirstParents.empty() && FUniformParentCount == 0 && FMoreParents.empty()) {
    FUniformParent = AParent;
    FUniformParentCount = ACount;
    return;
  }
  // A slot's first parent is kept by the store: setting it needs no object (AddParent would add no more for
  // a leaf that had none: its ancestors head trees still).
  for (std::int32_t i = AFirst; i < AFirst + ACount; ++i) {
    if (AParent && !FirstParentOf(i)) SetFirstParentOf(i, AParent);
    else At(i)->AddParent(AParent);
  }
}

void TLeafEntityStore::Reserve(std::int32_t ACount) {
  const std::size_t chunks = (static_cast<std::size_t>(std::max(ACount, 0)) + kSlotsPerChunk - 1) / kSlotsPerChunk;
  // The new region also replaces the spare chunks, which addRegion gives up: with 3 chunks in use,
  // 1 spare and 6 needed, it holds 3.
  if (chunks > FChunks.size() + FSpareChunks) addRegion(chunks - FChunks.size());
  if (!FFirstParents.empty()) FFirstParents.reserve(static_cast<std::size_t>(std::max(ACount, 0)));
}

void TLeafEntityStore::addRegion(std::size_t AChunks, bool ALargePages) {
  // One aligned region for many chunks: the allocator's cost of the alignment is paid once.
  void* region = nullptr;
  if (ALargePages) {
    // StoreOf finds a chunk's header by masking a slot address, so every chunk has to start at a
    // multiple of kChunkBytes.
    region = std::aligned_alloc(kChunkBytes, AChunks * kChunkBytes);
    if (!region) throw std::bad_alloc();
    AdviseLargePages(region, AChunks * kChunkBytes);
    FRegions.push_back({region, 0});
  } else {
    // A mapping of its own, in small pages (the heap may give its large blocks huge pages).
    region = MapAlignedBlock(AChunks * kChunkBytes, LargePageSize, false);
    FRegions.push_back({region, AChunks * kChunkBytes});
  }
  // Spare chunks of an earlier region are given up: a store grows by whole regions.
  FNextChunk = static_cast<char*>(region);
  FSpareChunks = AChunks;
  FChunks.reserve(FChunks.size() + FSpareChunks);
}

void* TLeafEntityStore::addChunk(bool ALargePages) {
  // Each new region is as large as all chunks so far, giving regions of 1, 1, 2 and 4 chunks, so a
  // growing store allocates rarely.
  if (FSpareChunks == 0) addRegion(std::max<std::size_t>(1, FChunks.size()), ALargePages);
  void* chunk = FNextChunk;
  // The first position is taken before the chunk joins FChunks: the fourth chunk of 100 slots
  // starts at 300.
  new (chunk) TChunkHeader{this, static_cast<std::int32_t>(FChunks.size()) * kSlotsPerChunk};
  FChunks.push_back(chunk);
  FNextChunk += kChunkBytes;
  --FSpareChunks;
  return chunk;
}

// Returns the place for the next leaf without counting it; until FCount grows, another call
// returns the same slot. With 100 slots per chunk and two chunks, a count of 199 still fits and
// 200 adds a chunk.
void* TLeafEntityStore::nextSlot() {
  if (FCount == 2147483647) throw EIntOverflow("Integer overflow");
  if (FCount / kSlotsPerChunk >= static_cast<std::int32_t>(FChunks.size())) addChunk(true);
  return slotAt(FCount);
}

// Works from the address alone, so ASlot must point into a slot of some store. The mask needs
// kChunkBytes to be a power of two. With a 64-byte header and 128-byte slots, an address 448 bytes
// into its chunk gives (448 - 64) / 128 = 3, added to the chunk's first position.
TLeafEntityStore* TLeafEntityStore::StoreOf(const void* ASlot, std::int32_t& APosition) {
  const auto address = reinterpret_cast<std::uintptr_t>(ASlot);
  const auto* header = reinterpret_cast<const TChunkHeader*>(address & ~(kChunkBytes - 1));
  const std::size_t offset = (address & (kChunkBytes - 1)) - sizeof(TChunkHeader);
  APosition = header->FirstPosition + static_cast<std::int32_t>(offset / kSlotBytes);
  return header->Store;
}

// Only a base is stored, set by slot 0; the others are checked against it. With base 100, slot 7
// must come with 107, and any other number throws.
void TLeafEntityStore::SetIdxOf(std::int32_t APosition, std::int32_t AIdx) {
  if (FIdxBase < 0 && APosition == 0) {
    FIdxBase = AIdx;
    return;
  }
  if (FIdxBase < 0 || FIdxBase + APosition != AIdx)
    throw EInvalidOperation("The leaves of one store are registered together, in store order.");
}

// A value set for the single slot wins over the store's mode. -2 means that nothing was set, -1
// that there is no counterpart in the previous phase.
std::int32_t TLeafEntityStore::explicitIdxInPreviousPhaseOf(std::int32_t APosition) const {
  if (auto it = FPrevIdx.find(APosition); it != FPrevIdx.end()) return it->second;
  switch (FPrevMode) {
    case TPrevMode::Unset: return -2;
    case TPrevMode::None: return -1;
    case TPrevMode::Own: return FIdxBase < 0 ? -2 : FIdxBase + APosition;
  }
  return -2;
}

// Checks the first slot only, the rest following by position. Single values in the range are
// dropped so that the new mode applies to them; the loop ends early once none are left.
void TLeafEntityStore::RegisterRange(std::int32_t AFirst, std::int32_t ACount, std::int32_t AIdx) {
  if (ACount <= 0) return;
  SetIdxOf(AFirst, AIdx);
  FPrevMode = FSharedData->FirstTimeConstruction() ? TPrevMode::None : TPrevMode::Own;
  for (std::int32_t i = AFirst; i < AFirst + ACount && !FPrevIdx.empty(); ++i) FPrevIdx.erase(i);
}

void TLeafEntityStore::SetIdxInPreviousPhaseOf(std::int32_t APosition, std::int32_t AValue) {
  FPrevIdx[APosition] = AValue;
}

// The mode belongs to the whole store, so this also changes the answer for every other slot
// without a value of its own.
void TLeafEntityStore::UpdateIdxInPreviousPhaseOf(std::int32_t APosition) {
  FPrevMode = FSharedData->FirstTimeConstruction() ? TPrevMode::None : TPrevMode::Own;
  if (!FPrevIdx.empty()) FPrevIdx.erase(APosition);
}

std::vector<TEntityCollection*>* TLeafEntityStore::MoreParents(std::int32_t APosition, bool ACreate) {
  auto it = FMoreParents.find(APosition);
  if (it != FMoreParents.end()) return &it->second;
  return ACreate ? &FMoreParents[APosition] : nullptr;
}

void TLeafEntityStore::DropMoreParents(std::int32_t APosition) { FMoreParents.erase(APosition); }

// Parents are stored as places in a table, 0 standing for none, so entry 0 must be taken before
// the first real parent. A new parent gets the table's present size as its place, a known one
// keeps its own.
std::uint32_t TLeafEntityStore::firstParentPlace(TEntityCollection* AParent) {
  if (!AParent) return 0;
  const auto [it, added] =
      FFirstParentPlaces.try_emplace(AParent, static_cast<std::uint32_t>(FFirstParentTable.size()));
  if (added) FFirstParentTable.push_back(AParent);
  return it->second;
}

void TLeafEntityStore::SetFirstParentOf(std::int32_t APosition, TEntityCollection* AParent) {
  if (FFirstParents.empty()) {
    // Still one run of one parent from slot 0 on: kept so while the change extends or shortens it.
    if (AParent && AParent == FUniformParent && APosition < FUniformParentCount) return;
    const bool sameParent = FUniformParentCount == 0 || AParent == FUniformParent;
    if (AParent && sameParent && APosition == FUniformParentCount) {
      FUniformParent = AParent;
      ++FUniformParentCount;
      return;
    }
    if (!AParent && APosition >= FUniformParentCount) return;
    // Taking the parent from the last slot of the run just shortens it. At a count of 0 the old
    // parent no longer matters, and any parent may start a new run at slot 0.
    if (!AParent && APosition == FUniformParentCount - 1) {
      --FUniformParentCount;
      return;
    }
    // The change breaks the run, so every slot gets an entry of its own. With 5 leaves, a run of 3
    // under P and slot 1 going to Q, the table becomes P P P none none, then P Q P none none. The
    // room reserved covers all chunks FChunks can take without growing.
    FFirstParents.reserve(FChunks.capacity() * static_cast<std::size_t>(kSlotsPerChunk));
    FFirstParents.resize(static_cast<std::size_t>(FCount), 0);
    const std::uint32_t uniform = firstParentPlace(FUniformParentCount > 0 ? FUniformParent : nullptr);
    std::fill_n(FFirstParents.begin(), FUniformParentCount, uniform);
    FUniformParentCount = 0;
  }
  FFirstParents[static_cast<std::size_t>(APosition)] = firstParentPlace(AParent);
}

}  // namespace qvx
