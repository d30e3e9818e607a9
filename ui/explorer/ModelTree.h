// The model tree behind the explorer's tree view. Every node of the view
// carries a TModelTreeNodeData record saying what it stands for (an observable
// object, an intrinsic property, a controller or a translation record). Behind
// the view stands the memory tree: a plain tree of TMemoryTreeNode mirroring
// the model as it should be shown, rebuilt from the controllers and then
// reconciled with the view by a fixed sequence of passes (pair nodes by object,
// delete obsolete nodes, insert missing ones, reorder, set states, record
// translations).
//
// Model objects may be freed while the view still refers to them. The memory
// tree keeps a cache of what it saw alive in the current population (objects,
// memory nodes and view nodes, each remembered with its serial number), and
// every step from a view node to a model object goes through that cache.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "commands/OAQvxObservable.h"
#include "core/Observers.h"
#include "runtime/Enum.h"
#include "ui/explorer/ClassTranslators.h"
#include "ui/explorer/ModelTreeView.h"

namespace qvx {

class TController;
class TControllerList;
class TQvxBasePhase;
class TQvxIntrinsicProperty;
class TQvxObject;
class TQvxObservableObject;
inline namespace model_explorer {
class TVisibilityManager;
}
class TModelGroup;

#define QVX_MODEL_TREE_NODE_TYPE(X) \
  X(mtntUndefined) X(mtntObservableObject) X(mtntIntrinsicProperty) X(mtntController) X(mtntObjectTranslation)
QVX_ENUM(TModelTreeNodeType, std::uint8_t, QVX_MODEL_TREE_NODE_TYPE)
#undef QVX_MODEL_TREE_NODE_TYPE
using enum TModelTreeNodeType;
using TModelTreeNodeTypeSet = EnumSet<TModelTreeNodeType>;

// True when the object may be used.
using TEnsuringSafetyProc = std::function<bool(TQvxObject* AObject)>;

// The translation record of the controller-to-tree translator: a controller and
// the view node showing it.
class TObjectTranslationControllerToTreeNode : public TObjectTranslation {
public:
  explicit TObjectTranslationControllerToTreeNode(TQvxObservableObject* ASource = nullptr,
                                                  TVirtualNode* ATreeNode = nullptr)
      : FTreeNode(ATreeNode) {
    Construct(ASource, nullptr);
  }
  std::string ClassName() const override { return "TObjectTranslationControllerToTreeNode"; }
  // Exception "GetController: FSource is not a TController object!" when the
  // source is set but is no controller.
  TController* Controller() const;
  TVirtualNode* TreeNode() const { return FTreeNode; }
  void SetTreeNode(TVirtualNode* AValue) { FTreeNode = AValue; }

private:
  TVirtualNode* FTreeNode = nullptr;
};

// What a node stands for. The object is remembered with its serial number.
class TTreeNodeDataValue {
public:
  TTreeNodeDataValue() = default;
  TTreeNodeDataValue(const TTreeNodeDataValue& AOther);
  TTreeNodeDataValue(TTreeNodeDataValue&& AOther) noexcept;
  TTreeNodeDataValue& operator=(const TTreeNodeDataValue& AOther);
  TTreeNodeDataValue& operator=(TTreeNodeDataValue&& AOther) noexcept;
  ~TTreeNodeDataValue();

  // How many values of the translation kind exist (in any thread): when none
  // does, no view node holds a translation record.
  static long TranslationValueCount();

  TModelTreeNodeType Kind() const { return FKind; }
  void SetUndefined();
  void SetAsObservableObject(TQvxObservableObject* AObject);
  void SetAsIntrinsicProperty(TQvxIntrinsicProperty* AProperty);
  void SetAsIntrinsicPropertyWithAdditionalController(TQvxIntrinsicProperty* AProperty, TController* AController);
  void SetAsController(TController* AController);
  void SetAsObjectTranslation(TObjectTranslationControllerToTreeNode* ATranslation);
  // By the object's class: translation, controller, property, observable
  // object, anything else (null included) undefined.
  void SetBestTypeAndValueFrom(TObject* AObject);

  // The getters answer null for an object that fails the safety function or is
  // freed or being destroyed. Exception "Unexpected ModelTreeNodeType
  // encountered (%d)" for a kind out of range.
  TController* SafeGetController(const TEnsuringSafetyProc& ASafe = nullptr) const;
  TQvxIntrinsicProperty* SafeGetIntrinsicProperty(const TEnsuringSafetyProc& ASafe = nullptr) const;
  TQvxObservableObject* SafeGetObservableObject(const TEnsuringSafetyProc& ASafe = nullptr) const;
  TObjectTranslationControllerToTreeNode* GetAsObjectTranslation() const;
  TQvxObject* ExplicitlySetModelObject() const { return FExplicitlySetModelObject; }
  const std::string& ExplicitlySetModelObjectName() const { return FExplicitlySetModelObjectName; }
  // False when the explicitly set object and the safe observable object differ
  // (a property referring to exactly that object excepted).
  bool Validate(const TEnsuringSafetyProc& ASafe) const;
  // One step towards the undefined kind.
  void Downgrade();
  void DowngradeTo(TModelTreeNodeType AKind);

  // Forgets an object that is being destroyed (called when the view hears of it).
  void ForgetObject(const TObject* AObject);
  // Tests and fuzzing: a raw kind, as a corrupted record would hold it.
  void SetRawKindForTesting(std::uint8_t AKind) { setKind(static_cast<TModelTreeNodeType>(AKind)); }

private:
  void set(TModelTreeNodeType AKind, TObject* AObject, TController* AAdditional, TQvxObject* AExplicit);
  void setKind(TModelTreeNodeType AKind);
  void checkKind() const;

  friend class TMemoryTreeCache;
  TModelTreeNodeType FKind = mtntUndefined;
  TObject* FObject = nullptr;
  TController* FAdditionalController = nullptr;
  TQvxObject* FExplicitlySetModelObject = nullptr;
  std::string FExplicitlySetModelObjectName;
};

class TMemoryTreeNode;

// The record each node of the view carries. It watches the objects its value
// stands for and forgets one as it is destroyed, so that a value never refers
// to freed memory.
struct TModelTreeNodeData {
  TModelTreeNodeData() = default;
  TModelTreeNodeData(const TModelTreeNodeData&) = delete;
  TModelTreeNodeData& operator=(const TModelTreeNodeData&) = delete;
  // Exception "Node level must be >= 0" for a negative level.
  void SetLevel(int AValue);
  int Level() const { return FLevel; }
  int ChildCount() const { return FChildCount; }
  void SetChildCount(int AValue) { FChildCount = AValue; }
  const TTreeNodeDataValue& Value() const { return FNodeValue; }
  // Copies the value and watches its controller and observable object.
  void SetValue(const TTreeNodeDataValue& AValue);
  void SetValue(TTreeNodeDataValue&& AValue);
  void Clear();
  // Makes the data usable: cleared when new, with its destruction observer.
  void DoCreate();
  // Stops watching and forgets the value.
  void DoDestroy();
  bool Validate(const TEnsuringSafetyProc& ASafe) const { return FNodeValue.Validate(ASafe); }
  void DowngradeTo(TModelTreeNodeType AKind);
  // The first assigned of the safe controller, property and observable object,
  // each only when its kind is in the set.
  TQvxObject* SafeGetObject(TModelTreeNodeTypeSet ATypes, const TEnsuringSafetyProc& ASafe) const;

  int FLevel = -1;
  int FChildCount = -1;
  TTreeNodeDataValue FNodeValue;
  // Kept in the record (a view makes one record per node); watching only
  // between DoCreate and DoDestroy. It calls the record directly, so that a
  // record costs no handler of its own on the heap.
  class TDestructionObserver final : public TObserver {
  public:
    explicit TDestructionObserver(TModelTreeNodeData* AData) : FData(AData) {}
    void Notify(TObject* ASender) override {
      if (Enabled()) FData->objectDestroyed(ASender);
    }
    void Notify(TObject* ASender, std::int32_t) override { Notify(ASender); }

  private:
    TModelTreeNodeData* FData;
  };
  TDestructionObserver FDestructionObserver{this};
  bool FWatching = false;
  int FNodeWidth = 0;
  // Marks of the memory tree's cache (see TMemoryTreeCache): the node was
  // validated in the synchronisation of that stamp, and the object it stands
  // for was known good in that epoch.
  mutable std::uint64_t FKnownNodeStamp = 0;
  mutable std::uint64_t FKnownObjectEpoch = 0;
  mutable const TObject* FKnownObject = nullptr;
  // The pair one synchronisation found for the node under a memory node (for
  // its stamp): the node's object and its memory node.
  std::uint64_t FPairStamp = 0;
  const TMemoryTreeNode* FPairParent = nullptr;
  TQvxObject* FPairObject = nullptr;
  TMemoryTreeNode* FPairNode = nullptr;

private:
  void reattach();
  void objectDestroyed(TObject* ASender);
};

// Node-data accessors (null data reads as nothing).
TController* GetController(const TModelTreeNodeData* AData);
bool HasController(const TModelTreeNodeData* AData);
TQvxIntrinsicProperty* GetIntrinsicProperty(const TModelTreeNodeData* AData);
bool HasIntrinsicProperty(const TModelTreeNodeData* AData);
TQvxObservableObject* GetObservableObject(const TModelTreeNodeData* AData);
bool HasObservableObject(const TModelTreeNodeData* AData);
TObjectTranslationControllerToTreeNode* GetObjectTranslation(const TModelTreeNodeData* AData);
std::string GetExplicitlySetModelObjectName(const TModelTreeNodeData* AData);

class TMemoryTree;
template <class T>
class TObjectsInNodeMap;

class TMemoryTreeNode {
public:
  TMemoryTreeNode(TMemoryTree* ATree, TMemoryTreeNode* AParent);

  TMemoryTree* MemoryTree() const { return FMemoryTree; }
  TMemoryTreeNode* Parent() const { return FParent; }
  TVirtualNode* VirtualTreeNode() const { return FVirtualTreeNode; }
  void SetVirtualTreeNode(TVirtualNode* AValue) { FVirtualTreeNode = AValue; }
  TQvxObject* ModelObject() const { return FModelObject; }
  // Empties the cached key and path when the object differs.
  void SetModelObject(TQvxObject* AValue);
  // The model object, a controller replaced by its model object; null when
  // freed or being destroyed.
  TQvxObject* ResolvedModelObject() const;
  // The model object while the tree's cache knows it alive, else null.
  TQvxObject* knownModelObject() const;
  TController* SupplementaryController() const { return FSupplementaryController; }
  void SetSupplementaryController(TController* AValue) { FSupplementaryController = AValue; }
  int ChildCount() const { return static_cast<int>(FChildren.size()); }
  // EListError outside the range.
  TMemoryTreeNode* Child(int I) const;
  std::vector<TMemoryTreeNode*>& Children() { return FChildren; }
  // -1 for the root.
  int Level() const;
  bool AllowChildren() const;
  // Natural sort key of caption then name; cached.
  const std::string& NumberValidCaption();
  // Parent's path, a dot, the resolved object's name; cached.
  const std::string& FullNodePath();
  // A hash of FullNodePath() (FNV-1a of its bytes), found without making the
  // path; cached like it.
  std::uint64_t FullNodePathHash();
  TMemoryTreeNode* CreateChild();
  int IndexOfChild(TVirtualNode* AVirtualChild) const;
  // Writes this node into a view node's data.
  void AssignTo(TModelTreeNodeData* AData) const;

private:
  TMemoryTree* FMemoryTree;
  TMemoryTreeNode* FParent;
  std::vector<TMemoryTreeNode*> FChildren;
  TVirtualNode* FVirtualTreeNode = nullptr;
  TQvxObject* FModelObject = nullptr;
  TController* FSupplementaryController = nullptr;
  // The name this node adds to the path, taken once (with the path or its
  // hash, whichever is asked for first), so that both tell of the same path.
  const std::string& pathSegment();

  // The texts above, kept apart: most nodes never make any of them, and a
  // large tree stays small in memory without them.
  struct TTexts {
    std::string NumberValidCaption;
    std::string CachedFullNodePath;
    std::string PathSegment;
  };
  TTexts& texts() {
    if (!FTexts) FTexts = std::make_unique<TTexts>();
    return *FTexts;
  }
  std::unique_ptr<TTexts> FTexts;
  std::uint64_t FPathHash = 0;
  // Whether the path is a proper prefix of an expanded path (a dot follows it
  // there), for the cache's hash generation FPrefixGeneration.
  std::uint64_t FPrefixGeneration = 0;
  bool FIsExpandedPrefix = false;
  bool FHasCaption = false;
  bool FHasPath = false;
  bool FHasPathSegment = false;
  bool FHasPathHash = false;
  // The cache that knows this node as good (0: none).
  mutable std::uint64_t FKnownGeneration = 0;
  // The epoch of the cache in which the model object was last found known good.
  mutable std::uint64_t FKnownObjectEpoch = 0;
  // The resolved model object as one synchronisation found it (for its stamp).
  std::uint64_t FSyncStamp = 0;
  TQvxObject* FSyncResolved = nullptr;
  // The view node whose children one synchronisation made, all of them, in
  // this node's order (for its stamp).
  std::uint64_t FInOrderStamp = 0;
  const TVirtualNode* FInOrderView = nullptr;
  // The view node one synchronisation paired with the node under a view node.
  std::uint64_t FPairStamp = 0;
  const TVirtualNode* FPairParent = nullptr;
  TVirtualNode* FPairNode = nullptr;
  friend class TMemoryTreeCache;
  friend class TMemoryTree;
};

// A set of addresses, kept in one array (open addressing with linear probing),
// so that adding and asking take no allocation and at most a few probes.
class TAddressSet {
public:
  // True when the address was not in the set yet.
  bool Insert(const void* AAddress);
  bool Contains(const void* AAddress) const;
  // True when the address was in the set.
  bool Erase(const void* AAddress);
  void Clear();
  // Room for the given number of addresses without growing.
  void Reserve(std::size_t ACount);
  std::size_t Count() const { return FCount; }

private:
  std::size_t slotOf(std::uintptr_t AAddress) const;
  void grow();

  std::vector<std::uintptr_t> FSlots;  // 0: empty
  std::size_t FCount = 0;
};

// Addresses with a number each, kept as TAddressSet keeps its addresses. An
// address stays entered once asked for; its number may be set to kNone.
class TAddressIndex {
public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // The number of the address, entered as kNone when it is new.
  std::uint32_t& At(const void* AAddress);
  // Null when the address was never entered.
  std::uint32_t* Find(const void* AAddress);

private:
  void grow();

  std::vector<std::uintptr_t> FKeys;  // 0: empty
  std::vector<std::uint32_t> FValues;
  std::size_t FCount = 0;
};

// What the current population saw alive. It watches the observable objects it
// records (and the owners of recorded properties) and forgets each as it is
// destroyed, so a known-good object is always safe to dereference.
//
// View nodes are marked in their node data (a node without data, the root, is
// kept in a set): a node is known good while its mark is the cache's current
// stamp, so that forgetting them all is one new stamp. Only nodes the passes
// reach through the view are asked about. Memory nodes and node data also
// remember in which epoch their object was found known good; the epoch changes
// whenever an object is forgotten, so a remembered answer never outlives it.
class TMemoryTreeCache {
public:
  TMemoryTreeCache();
  TMemoryTreeCache(const TMemoryTreeCache&) = delete;
  TMemoryTreeCache& operator=(const TMemoryTreeCache&) = delete;
  // Whether the object is known good afterwards (a dead one is not entered).
  bool AddLastKnownGood(const TObject* AObject);
  // Memory nodes carry the mark of the cache that knows them.
  void AddLastKnownGood(const TMemoryTreeNode* ANode);
  void AddLastKnownGood(IModelTreeView* ATree, TVirtualNode* ANode);
  void RemoveLastKnownGood(IModelTreeView* ATree, TVirtualNode* ANode);
  void ClearLastKnownGoodVirtualTreeNodes();
  // Seen alive in this population and not destroyed since.
  bool IsKnownGood(const TObject* AObject) const;
  bool IsKnownGood(const TMemoryTreeNode* ANode) const;
  bool IsKnownGood(IModelTreeView* ATree, TVirtualNode* ANode) const;
  // Null for a node not validated in this synchronisation.
  TQvxObject* GetKnownGoodObjectFrom(IModelTreeView* ATree, TVirtualNode* ANode) const;
  TQvxObject* GetKnownGoodObjectFrom(const TModelTreeNodeData* AData) const;

  void MarkAsExpanded(const std::string& APath) {
    if (FExpandedPaths.insert(APath).second) FExpandedHashesValid = false;
  }
  void MarkAsNotExpanded(const std::string& APath) {
    if (FExpandedPaths.erase(APath) > 0) FExpandedHashesValid = false;
  }
  bool IsExpanded(const std::string& APath) const { return FExpandedPaths.count(APath) > 0; }
  // IsExpanded(ANode->FullNodePath()), making the path only when its hash is
  // that of an expanded path.
  bool IsExpanded(TMemoryTreeNode* ANode);
  void ClearExpandedPaths() {
    FExpandedPaths.clear();
    FExpandedHashesValid = false;
  }
  void CopyExpandedPathsFrom(const TMemoryTreeCache& AOther);
  const std::unordered_set<std::string>& ExpandedPaths() const { return FExpandedPaths; }

  // Changes whenever a known-good object is forgotten (destroyed): what was
  // derived from the known-good objects is then out of date. Unique among all
  // caches.
  std::uint64_t ObjectEpoch() const { return FObjectEpoch; }
  std::size_t ObjectCount() const { return FObjects.Count(); }
  void ReserveObjects(std::size_t ACount) {
    FObjects.Reserve(ACount);
    FOwnedProperties.reserve(ACount);
  }

private:
  void objectDestroyed(TObject* ASender);

  // The known-good objects. Only what was seen alive is entered, and an object
  // leaves as it is destroyed.
  TAddressSet FObjects;
  // Recorded properties by their owner, as they go with it: one array of all
  // of them, each owner's linked from its last recorded one back to its first.
  struct TOwnedProperty {
    const TObject* Property;
    std::uint32_t Previous;  // of the same owner; TAddressIndex::kNone for none
  };
  std::vector<TOwnedProperty> FOwnedProperties;
  TAddressIndex FLastPropertyOf;
  std::unique_ptr<TObserver> FDestructionObserver;
  std::uint64_t FGeneration;
  std::uint64_t FObjectEpoch;
  std::uint64_t FNodeStamp;
  TAddressSet FDatalessNodes;
  std::unordered_set<std::string> FExpandedPaths;
  // The hashes of the expanded paths and of their parts before each dot, made
  // again after a change (a new generation each time).
  void makeExpandedHashes();
  bool isExpandedPrefix(TMemoryTreeNode* ANode);
  std::unordered_set<std::uint64_t> FExpandedHashes;
  std::unordered_set<std::uint64_t> FExpandedPrefixHashes;
  bool FExpandedHashesValid = false;
  std::uint64_t FExpandedHashGeneration = 0;
};

// The accessor of model groups: hides an empty group that asks for it.
class TOAModelGroup : public TOAQvxObservableObject {
  QVX_ASSOCIATION_CLASS(TOAModelGroup, TOAQvxObservableObject)

public:
  explicit TOAModelGroup(TConstructKey AKey) : TOAQvxObservableObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override;
  bool IsForcefullyHidden(TModelGroup* AModelGroup) const;
};
void RegisterModelGroupAccessor();
void UnregisterModelGroupAccessor();

class TMemoryTree {
public:
  explicit TMemoryTree(const std::vector<model_explorer::TVisibilityManager*>* AVisibilityManagers);
  ~TMemoryTree();
  TMemoryTree(const TMemoryTree&) = delete;
  TMemoryTree& operator=(const TMemoryTree&) = delete;

  TMemoryTreeNode* Root() const { return FRoot; }
  TMemoryTreeCache& Cache() { return *FCache; }
  TMemoryTreeNode* NewNode(TMemoryTreeNode* AParent);
  bool HasValidRoot() const;
  bool IsObjectVisible(TQvxObject* AObject) const;
  void CopyExpandedPathsFrom(const TMemoryTree& AOther) { FCache->CopyExpandedPathsFrom(*AOther.FCache); }

  // Fills the tree from the model below the start node (the whole tree for a
  // null node). Deeper, collapsed parts are filled when expanded.
  void Populate(IModelTreeView* ATree, TControllerList* AControllerList, TQvxBasePhase* ACurrentPhase,
                TVirtualNode* ASpecificNode);
  // Reorders a node's children: objects, properties and user features.
  void SortChildren(TMemoryTreeNode* ANode, TChildrenSortOrderType AOrder);

  // The synchronisation passes.
  bool FindStartNodes(IModelTreeView* ATree, TVirtualNode* ASpecific, TVirtualNode*& AV, TMemoryTreeNode*& AM);
  void MatchVirtualTree(IModelTreeView* ATree, TVirtualNode* ASpecific);
  void RebuildVirtualTreeCache(IModelTreeView* ATree, TVirtualNode* ASpecific);
  void DeleteObsoleteVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific);
  void InsertMissingVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific);
  void SortVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* ASpecific);
  void UpdateVirtualTreeNodeStates(IModelTreeView* ATree, TVirtualNode* ASpecific);
  void FillTranslationList(IModelTreeView* ATree, TObjectTranslationList* AList, TVirtualNode* ASpecific);
  void MarkNodeExpandedState(IModelTreeView* ATree, TVirtualNode* ANode, bool AIsExpanded);

  // Writes the tree as indented text ("memtree_debug.txt" in the temporary
  // folder when no name is given).
  void DebugOutput(const std::string& AFileName = {});
  std::vector<std::string> DebugLines();

  // Result codes of a walk step.
  enum class TStep : std::uint8_t { Stop = 0, Skip = 1, Descend = 2, Done = 3 };
  using TNodeIteratorFunc = std::function<TStep(TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O)>;
  bool IterateMemoryTreeNodes(IModelTreeView* ATree, TVirtualNode* AV, TMemoryTreeNode* AM,
                              const TNodeIteratorFunc& AFunc);
  bool IterateVirtualTreeNodes(IModelTreeView* ATree, TVirtualNode* AV, TMemoryTreeNode* AM,
                               const TNodeIteratorFunc& AFunc);

  // Between these two (nested by level) the passes keep the maps that pair a
  // node's children by object from one pass to the next, instead of building
  // them for every visit. Only the passes may change the view meanwhile.
  void BeginSynchronisation();
  void EndSynchronisation();
  // Drops the kept maps (the view may have been changed by someone else).
  void ForgetChildMaps();

private:
  struct TChildMaps;
  TChildMaps* childMaps();
  // A child's resolved model object, found once per synchronisation.
  TQvxObject* resolvedOf(TMemoryTreeNode* M);
  std::shared_ptr<TObjectsInNodeMap<TMemoryTreeNode*>> memoryMapOf(TMemoryTreeNode* M);
  std::shared_ptr<TObjectsInNodeMap<TVirtualNode*>> virtualMapOf(IModelTreeView* ATree, TVirtualNode* V);
  void forgetVirtualMapOf(const TVirtualNode* V);

  void populateChildren(TMemoryTreeNode* ANode, TControllerList* AList, TQvxBasePhase* APhase);
  bool isRecursiveChild(TMemoryTreeNode* ANode, TObject* ACandidate) const;
  void link(IModelTreeView* ATree, TMemoryTreeNode* AM, TVirtualNode* AV);
  TStep visitMemory(IModelTreeView* ATree, TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O,
                    const TNodeIteratorFunc& AFunc);
  TStep visitVirtual(IModelTreeView* ATree, TMemoryTreeNode* M, TVirtualNode* V, TQvxObject* O,
                     const TNodeIteratorFunc& AFunc);
  std::string virtualPath(IModelTreeView* ATree, TVirtualNode* V);
  void addFromVirtual(IModelTreeView* ATree, TVirtualNode* V);
  void debugLines(TMemoryTreeNode* ANode, int AIndent, std::vector<std::string>& ALines);

  std::unique_ptr<TMemoryTreeCache> FCache;
  // Every node made for the tree, freed with it: in blocks, so that a large
  // tree takes few allocations. The first node is the root.
  struct TNodeBlock;
  std::vector<std::unique_ptr<TNodeBlock>> FNodeBlocks;
  TMemoryTreeNode* FRoot = nullptr;
  const std::vector<model_explorer::TVisibilityManager*>* FVisibilityManagers;
  std::shared_ptr<TChildMaps> FChildMaps;
  int FSynchronisationLevel = 0;
};

}  // namespace qvx
