// What the user has picked in the views of one open project: the curve points
// (nodes, stress points and material points whose values are drawn as curves
// over the calculation steps) and the selected and highlighted structural
// elements.
//
// Curve points live in two lists that the project's curve data owns and hands
// in: one for points chosen before the calculation, one for points chosen in
// results; the node selection mode picks the active one. A point is a soil
// point (bound to no structure) or a structure point (bound to one structure by
// type and number); one node can stand in the active list once as soil point
// and once for every structure that uses it. A node of an interface brings
// along the rigid-body points of the node on the interface's other face.
//
// Selected elements are copies of element sides; an element is known by its
// element type (a model component) and its number (ElemNo), and the two
// components of a ground anchor count as one type. In one-type selection a new
// element is accepted only when its type matches a selected one. Membership is
// kept in a hash index beside the list, so adding, testing and removing one
// element does not walk the selection; the list keeps the order of selection.
//
// Events are raised synchronously inside the operation that changes something.
// No locks: one caller at a time (the user interface and the project manager).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/MulticastEvent.h"
#include "core/UniqueID.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "model/datamodel/ElementSides.h"
#include "model/datamodel/NodeStressPoints.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TEntityRegistry;
class TStateManager;
class TStructure;
class TStructureGroup;
class TStructureInterface;

#define QVX_NODE_SELECTION_MODE(X) X(nsmNone) X(nsmPreCalc) X(nsmPostCalc) X(nsmPostCalcStructures)
QVX_ENUM(TNodeSelectionMode, std::uint8_t, QVX_NODE_SELECTION_MODE)
#undef QVX_NODE_SELECTION_MODE
#define QVX_SELECTION_AMOUNT(X) X(saSelectOnlyOne) X(saSelectMultiple)
QVX_ENUM(TSelectionAmount, std::uint8_t, QVX_SELECTION_AMOUNT)
#undef QVX_SELECTION_AMOUNT
#define QVX_SELECTION_MODE(X) X(smAddElement) X(smRemoveElement)
QVX_ENUM(TSelectionMode, std::uint8_t, QVX_SELECTION_MODE)
#undef QVX_SELECTION_MODE
#define QVX_ELEMENT_SELECTION_MODE(X) X(esOneTypeSelection) X(esMultiTypeSelection)
QVX_ENUM(TElementSelectionMode, std::uint8_t, QVX_ELEMENT_SELECTION_MODE)
#undef QVX_ELEMENT_SELECTION_MODE

// No preferred structure.
inline constexpr std::int32_t NoPreferredStructure = -1;

// smRemoveElement for a selected element (a click deselects), else smAddElement.
TSelectionMode SelectionModeFromIsSelected(bool AIsSelected);
// Where the points of the mode's list were chosen; Exception "Invalid node
// selection mode: %d" for nsmNone.
TCurvePointCalcOrigin CalcOriginOfNodeSelectionMode(TNodeSelectionMode ANodeSelectionMode);

// The selected elements: an owning list that can drop many items in one pass.
class TSelectedElementList : public T3DElemSideList {
public:
  // Frees every item for which APredicate holds, in one pass; the others keep
  // their order. Returns how many went.
  template <class Predicate>
  std::int32_t DeleteWhere(Predicate APredicate) {
    auto kept = FItems.begin();
    std::vector<T3DElemSide*> gone;
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
      if (APredicate(static_cast<const T3DElemSide*>(*it))) gone.push_back(*it);
      else *kept++ = *it;
    }
    FItems.erase(kept, FItems.end());
    for (T3DElemSide*& item : gone) {
      Notify(item, cnRemoved);
      DisposeRemoved(item);
    }
    return static_cast<std::int32_t>(gone.size());
  }
};

// Where the selection finds the entity registry of the model shown: asked only
// when a structure point is chosen, so that the entity model is built then, for
// the step shown, and not before. May answer null (no entity model).
using TEntityRegistrySource = std::function<TEntityRegistry*()>;

class TSelectionManager : public TObject {
public:
  // Nothing handed in is owned. Registers the manager as an event publisher.
  TSelectionManager(TDataModel* ADataModel, TEntityRegistry* AEntityRegistry, TNodeStressPointList* ACurvePointsPreCalc,
                    TNodeStressPointList* ACurvePointsPostCalc);
  TSelectionManager(TDataModel* ADataModel, TEntityRegistrySource AEntityRegistry,
                    TNodeStressPointList* ACurvePointsPreCalc, TNodeStressPointList* ACurvePointsPostCalc);
  TSelectionManager(const TSelectionManager&) = delete;
  TSelectionManager& operator=(const TSelectionManager&) = delete;
  // Unregisters first; frees the events, the identifiers, the element lists and the interface-node map.
  ~TSelectionManager() override;

  std::string ClassName() const override { return "TSelectionManager"; }

  TDataModel* DataModel() const { return FDataModel; }
  TElementSelectionMode ElementSelectionMode() const { return FElementSelectionMode; }
  void SetElementSelectionMode(TElementSelectionMode AValue) { FElementSelectionMode = AValue; }
  TNodeStressPointList* CurvePointsPreCalc() const { return FCurvePointsPreCalc; }
  TNodeStressPointList* CurvePointsPostCalc() const { return FCurvePointsPostCalc; }
  TNodeSelectionMode NodeSelectionMode() const { return FNodeSelectionMode; }
  // Switches the list the operations act on; clears neither list, raises nothing.
  void SetNodeSelectionMode(TNodeSelectionMode AValue) { FNodeSelectionMode = AValue; }
  // The list of the mode; Exception "Invalid node selection mode: %d" for nsmNone
  // (and a list that was not handed in). Callers that change it directly raise
  // OnSelectionChanged themselves.
  TNodeStressPointList& ActiveCurvePoints() const;

  // After curve points or selected elements changed.
  TMulticastEventNoArgs& OnSelectionChanged() { return *FOnSelectionChanged; }
  // After the highlight list changed.
  TMulticastEventNoArgs& OnElementHighlighted() { return *FOnElementHighlighted; }

  // Empties the selected elements (raising OnSelectionChanged), the active
  // curve-point list and, silently, the highlight list; then raises
  // OnSelectionChanged again.
  void Clear();

  // --- curve points ---------------------------------------------------------------------------
  // Unless told otherwise the result tells whether anything changed. Every
  // operation that reaches the active list raises "Invalid node selection
  // mode: %d" in nsmNone before it changes anything. AStructureId names the
  // structure the caller prefers (the one under the mouse), or
  // NoPreferredStructure; with saSelectOnlyOne the point is bound to it when it
  // uses the point, whatever its kind.

  // A copy of a ready curve point (none in nsmPreCalc when the point is there
  // and the data model was made on the project-database route).
  bool Add(const TNodeStressPoint* ANSP);
  // That curve point.
  bool Remove(const TNodeStressPoint* APoint);
  // The node as soil point (pre-calculation; in results when it is a soil node)
  // and as point of the structures that use it (in results).
  bool AddNode(const TNode& ANode, std::int32_t AStructureId, TSelectionAmount ASelectionAmount);
  // The same, limited to the structures of the model components; the soil point
  // is added when the components hold a soil side. Exception "Structure type
  // ambiguous." when the components stand for more than one structure type.
  bool AddNode(const TNode& ANode, TModelComponentSet ASelectableComponents, std::int32_t AStructureId,
               TSelectionAmount ASelectionAmount);
  // Every entry of the node and of the rigid-body node it brought along.
  bool RemoveNode(const TNode& ANode);
  // Only the entries of the rigid-body node an interface node brought along; raises no event.
  bool RemoveDependentNode(const TNode& ANode);
  bool AddStressPoint(TStressPoint* AStressPoint);
  bool RemoveStressPoint(TStressPoint* AStressPoint);
  // Adds the point where it is absent and removes it where it is present: as
  // soil point and, by mode, amount and components, as structure point. False
  // in nsmNone, touching nothing.
  bool TogglePoint(const TPointVariant& APoint, TModelComponentSet ASelectableComponents, std::int32_t AStructureId,
                   TSelectionAmount ASelectionAmount);
  // The identifier of that curve-point object, the same for the life of the manager.
  TUniqueID GetCurvePointGUID(const TNodeStressPoint* ACurvePoint);

  // --- selected structural elements --------------------------------------------------------------
  // An element type is a model component; element, chain and group numbers are
  // numbers of the data model. A state manager may be null; when given, only
  // structures visible in it take part.

  std::int32_t ElementCount() const { return FElements.Count(); }
  const T3DElemSideList& Elements() const { return FElements; }
  // A copy of the side, unless it is selected or (one-type selection) of another type.
  bool AddElement(const T3DElemSide* AElement);
  // The selection rectangle: for each new side of a matching type, the curved
  // group of its structure. Raises OnSelectionChanged per changed group and once
  // more when any changed.
  bool AddElements(const T3DElemSideList* AElements, TStateManager* AStateManager);
  // The selected element of that type and number, or null.
  T3DElemSide* GetElement(TModelComponentType AElementType, std::int32_t AElementNo) const;
  bool RemoveElement(const T3DElemSide* AElement);
  bool RemoveElement(TModelComponentType AElementType, std::int32_t AElementNo);
  // Every selected element identical to an element of the list.
  bool RemoveElements(const T3DElemSideList* AElements);
  // Empties the selection; always raises OnSelectionChanged.
  void RemoveAllElements();
  // The types of the selected elements (those up to 63).
  TModelComponentSet GetSelectedElementTypes() const;
  // The type matches that of some selected element (the anchor's two parts match each other).
  bool IsSelectedElementsType(TModelComponentType AElementType) const;
  bool IsElementSelected(const T3DElemSide* AElement) const;
  bool IsElementSelected(TModelComponentType AElementType, std::int32_t AElementNo) const;
  // A new selection of every structure of the types (OnSelectionChanged for the
  // emptying too); False, selecting nothing, for no types or only esNone.
  bool SelectStructuralElementAll(TModelComponentSet AElementTypes, TStateManager* AStateManager);
  // Adds every structure of the types already selected.
  bool SelectStructuralElementAll(TStateManager* AStateManager);
  // The chain and group family acts only when the type is selected or nothing
  // is; a structure takes part when its type matches.
  bool SelectStructuralElementChain(TModelComponentType AElementType, std::int32_t AChainNo,
                                    TStateManager* AStateManager);
  // Every structure of the matching type; False at once for a group number below 1.
  bool SelectStructuralElementGroup(TModelComponentType AElementType, std::int32_t AGroupNo,
                                    TStateManager* AStateManager);
  bool RemoveStructuralElementChain(TModelComponentType AElementType, std::int32_t AChainNo);
  bool RemoveStructuralElementGroup(TModelComponentType AElementType);
  // Adds or removes the element of each structure, in order.
  bool SelectStructuralElements(std::span<TStructure* const> AStructures, TStateManager* AStateManager,
                                TSelectionMode ASelectionMode);
  // The same over the group's structures; False for null.
  bool SelectStructuralElementGroup(const TStructureGroup* AStructureGroup, TStateManager* AStateManager,
                                    TSelectionMode ASelectionMode);
  // The selected element at that position (selection order), or null.
  T3DElemSide* GetElementWithIndex(std::int32_t AIndex) const;

  // --- highlighting ------------------------------------------------------------------------------

  std::int32_t HighLightElementCount() const { return FHighLightElements.Count(); }
  // Takes the side itself over; raises OnElementHighlighted (null adds nothing).
  void HighLightAddElement(std::unique_ptr<T3DElemSide> AElement);
  // Raises OnElementHighlighted.
  void HighLightClear();
  // EArgumentOutOfRangeException outside the list.
  T3DElemSide* GetHighLightElement(std::int32_t AIndex) const { return FHighLightElements.Items(AIndex); }

private:
  // The identity of a selected element: its type and ElemNo.
  using TElementKey = std::uint64_t;
  static TElementKey KeyOf(TModelComponentType AElementType, std::int32_t AElementNo);
  static TElementKey KeyOf(const T3DElemSide& AElement) { return KeyOf(AElement.Side(), AElement.ElemNo()); }
  // A curve point's object: its address and serial.
  struct TCurvePointKey {
    const TNodeStressPoint* Object;
    std::uint64_t Serial;
    bool operator==(const TCurvePointKey&) const = default;
  };
  struct TCurvePointKeyHash {
    std::size_t operator()(const TCurvePointKey& AKey) const noexcept;
  };
  using TStructureAction = bool (TSelectionManager::*)(const TPointVariant& APoint, TStructure* AStructure);

  // --- curve points
  void notifySelectionChanged() { FOnSelectionChanged->Notify(); }
  bool ToggleSoilPoint(const TPointVariant& APoint);
  bool AddStructurePoint(const TPointVariant& APoint, std::int32_t AStructureId, TModelComponentSet AComponents,
                         TSelectionAmount ASelectionAmount);
  bool ToggleStructurePoint(const TPointVariant& APoint, std::int32_t AStructureId, TModelComponentSet AComponents,
                            TSelectionAmount ASelectionAmount);
  bool addPointOfStructure(const TPointVariant& APoint, TStructure* AStructure);
  bool TogglePointOfStructure(const TPointVariant& APoint, TStructure* AStructure);
  // Removes the entry (and the rigid-body node its node brought along).
  bool removeEntry(TNodeStressPoint* AEntry);
  bool ApplyToStructuresUsingPoint(const TPointVariant& APoint, std::int32_t AStructureId, TStructureAction AAction,
                                   TModelComponentSet AComponents, TSelectionAmount ASelectionAmount);
  void AddLinkedRigidBodyNodes(std::int32_t ANodeID, const TStructureInterface& AInterface);
  std::unordered_map<std::int32_t, TNode>& GetInterfaceNodeToRigidBodyNodeMap();
  // AddNode once the kind a known node would have (AKnownType) and whether it
  // gets a soil point in results are settled.
  bool addNodeAs(const TNode& ANode, TStructureType AKnownType, bool AAddSoilPoint, TModelComponentSet AComponents,
                 std::int32_t AStructureId, TSelectionAmount ASelectionAmount);

  // --- selected elements
  // Appends the side (taken over) unless it is selected or of another type in
  // one-type selection; raises nothing.
  bool addElementSide(std::unique_ptr<T3DElemSide> AElement);
  bool AddElementCopy(const T3DElemSide* AElement);
  bool acceptsType(TModelComponentType AElementType) const;
  bool DeleteElement(TModelComponentType AElementType, std::int32_t AElementNo);
  // Deletes the selected elements of the keys in one pass; whether any was selected.
  template <class Keys>
  bool deleteElements(const Keys& AKeys);
  void forgetElement(const T3DElemSide& AElement);
  bool SelectStructuralElement(TStructure* AStructure, TStateManager* AStateManager, TSelectionMode ASelectionMode);
  // The precondition of the chain and group family: the type is selected or nothing is.
  bool familyMayAct(TModelComponentType AElementType) const;
  // Adds the sides of the visible structures of a matching type for which
  // AFilter holds; raises OnSelectionChanged when any was added.
  template <class Filter>
  bool selectMatching(TModelComponentType AElementType, TStateManager* AStateManager, Filter AFilter);
  template <class Filter>
  bool removeMatching(TModelComponentType AElementType, Filter AFilter);
  bool selectAll(TModelComponentSet AElementTypes, TStateManager* AStateManager);

  TDataModel* FDataModel = nullptr;       // not owned
  TEntityRegistrySource FEntityRegistry;  // its registry is not owned
  TElementSelectionMode FElementSelectionMode = TElementSelectionMode::esOneTypeSelection;
  TSelectedElementList FElements;
  T3DElemSideList FHighLightElements;
  TNodeStressPointList* FCurvePointsPreCalc = nullptr;   // not owned
  TNodeStressPointList* FCurvePointsPostCalc = nullptr;  // not owned
  std::unordered_map<TCurvePointKey, TUniqueID, TCurvePointKeyHash> FCurvePointGUIDs;
  TNodeSelectionMode FNodeSelectionMode = TNodeSelectionMode::nsmNone;
  // Interface node number -> the rigid-body node added with it; made on first use.
  std::unique_ptr<std::unordered_map<std::int32_t, TNode>> FInterfaceNodeToRigidBodyNodeMap;
  std::unique_ptr<TMulticastEventNoArgs> FOnSelectionChanged;
  std::unique_ptr<TMulticastEventNoArgs> FOnElementHighlighted;
  // The selected elements by identity, and how many of each type are selected.
  std::unordered_map<TElementKey, T3DElemSide*> FElementIndex;
  std::array<std::int32_t, 256> FTypeCounts{};
};

}  // namespace qvx
