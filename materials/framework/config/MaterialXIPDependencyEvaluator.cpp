/*
 * Works out an order in which the derived parameters of a material can be set one after the other,
 * each after those it depends on. The relations registered for the material's parameter groups
 * become edges of a graph of names, where an edge from A to B means that A comes first, and
 * flattening the graph level by level gives the order. Finished orders are cached by the
 * structure-changing values and modifier lists by root group, for the whole process and without
 * locks. A cycle ends in an exception, not in a partial order.
 */
#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "core/TextHelpers.h"
#include "materials/framework/core/MaterialXAssociatedParameterGroup.h"
#include "materials/framework/core/MaterialXRegistries.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "runtime/Format.h"
#include "runtime/VarRec.h"

namespace qvx {

namespace material_x_ip_dependency_evaluator {

[[noreturn]] void raiseCycle() {
  throw EMaterialXIPDependencyEvaluatorException("Cycle detected in MaterialX dependencies.");
}

// Changes a to z only and ignores the locale, so the order of names is the same on every machine.
char upperAscii(char AChar) { return AChar >= 'a' && AChar <= 'z' ? static_cast<char>(AChar - 'a' + 'A') : AChar; }

std::string lowerAscii(const std::string& AText) {
  std::string result = AText;
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// One weakly connected component while the graph is flattened.
struct TIsolatedSet {
  // Merging moves all nodes into one of the two sets; an empty FNodes marks a set that was
  // absorbed.
  std::vector<TNameGraph::TNode*> FNodes;
  std::vector<TNameGraph::TNode*> FEntryPointNodes;
};

// Names that never become nodes of a material's graph.
std::set<std::string> specialNamesOf(TQvxMaterialX* AMaterialX) {
  std::set<std::string> names{"Name",    "Parent", "UserFeatures", "TypeName", "Metadata", "GravityAcceleration",
                              "RhoWater"};
  // The structure-changing names depend on the material, so the set is made anew for each one.
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(names, AMaterialX);
  return names;
}

// Every group that a group reachable from the root reports, depth first; the
// root only when some group reports it.
std::set<TMXAPGClassRef> registeredAPGsOf(TQvxMaterialX* AMaterialX) {
  std::set<TMXAPGClassRef> result;
  std::function<void(TMXAPGClassRef)> visit = [&](TMXAPGClassRef AClass) {
    AClass->EnumAPGDependencies([&](TMXAPGClassRef ADependency) {
      // A group is visited only when it is new to the result, which ends the recursion even if
      // groups report each other in a circle.
      if (ADependency && result.insert(ADependency).second) visit(ADependency);
    });
  };
  if (TMXAPGClassRef root = AMaterialX->RootAPGClass()) visit(root);
  return result;
}

void forEachRelation(
    const std::set<TMXAPGClassRef>& AGroups,
    const std::function<void(const std::string&, const std::string&, TMXParameterRelationType)>& AProc) {
  TMaterialXRegistries::EnumInterAPGParameterRelations([&](TMXAPGClassRef AClass, const std::string& AMaster,
                                                           const std::string& ASlave, TMXParameterRelationType AType) {
    // The registry holds the relations of all groups; those of groups this material does not use
    // are passed over.
    if (AGroups.count(AClass)) AProc(AMaster, ASlave, AType);
    return false;
  });
}

// Depth-first pre-order over the user features below AObject.
void forEachFeature(TQvxObservableObject* AObject, const std::function<void(TQvxObservableObject*)>& AProc) {
  // AObject itself is not handed to AProc, only what lies below it. The recursion has no guard
  // against repeats, so the features have to form a tree.
  for (int i = 0; i < AObject->GetUserFeaturesCount(); ++i) {
    TQvxObservableObject* feature = AObject->GetUserFeature(i);
    if (!feature) continue;
    AProc(feature);
    forEachFeature(feature, AProc);
  }
}

// An order is shared, not copied, with each enumeration: a function that asks
// for other orders meanwhile (or empties the cache) leaves the running one whole.
std::map<std::string, std::shared_ptr<const std::vector<std::string>>>& orderCache() {
  static std::map<std::string, std::shared_ptr<const std::vector<std::string>>> cache;
  return cache;
}

using TModifierDictionary = std::map<std::string, std::unique_ptr<std::vector<std::string>>>;

std::map<TMXAPGClassRef, TModifierDictionary>& modifierCache() {
  static std::map<TMXAPGClassRef, TModifierDictionary> cache;
  return cache;
}

enum class TNeighbourDirection { Predecessors, Successors };

}  // namespace material_x_ip_dependency_evaluator

using namespace material_x_ip_dependency_evaluator;

// ---------------------------------------------------------------------------
// TNameGraph

TNameGraph::TNode* TNameGraph::nodeOf(const std::string& AName) const {
  const auto found = FNodes.find(AName);
  return found == FNodes.end() ? nullptr : found->second.get();
}

TNameGraph::TNode* TNameGraph::ensureNode(const std::string& AName) {
  // Nodes are held by pointer, so the TNode addresses kept in the edge tables stay valid while the
  // map grows.
  std::unique_ptr<TNode>& slot = FNodes[AName];
  if (!slot) slot = std::make_unique<TNode>(TNode{AName});
  return slot.get();
}

bool TNameGraph::HasNode(const std::string& AName) const { return nodeOf(AName) != nullptr; }

bool TNameGraph::HasEdge(const std::string& AFrom, const std::string& ATo) const {
  TNode* from = nodeOf(AFrom);
  TNode* to = nodeOf(ATo);
  if (!from || !to) return false;
  const auto outgoing = FEdgesFrom.find(from);
  return outgoing != FEdgesFrom.end() && outgoing->second.count(to) > 0;
}

void TNameGraph::AddNode(const std::string& AName) { ensureNode(AName); }

void TNameGraph::AddEdge(const std::string& AFrom, const std::string& ATo) {
  TNode* from = ensureNode(AFrom);
  TNode* to = ensureNode(ATo);
  std::unordered_map<TNode*, TEdge*>& outgoing = FEdgesFrom[from];
  // A repeated edge is ignored. Counting it twice would leave the target waiting for a predecessor
  // that is released only once.
  if (outgoing.count(to)) return;
  auto edge = std::make_unique<TEdge>(TEdge{from, to});
  TEdge* raw = edge.get();
  // FEdges owns the edge; the tables by source and by target hold plain pointers to it and have to
  // be changed together with it.
  FEdges.emplace(raw, std::move(edge));
  outgoing.emplace(to, raw);
  FEdgesTo[to].emplace(from, raw);
}

void TNameGraph::RemoveEdge(const std::string& AFrom, const std::string& ATo) {
  TNode* from = nodeOf(AFrom);
  TNode* to = nodeOf(ATo);
  if (!from || !to) return;
  const auto outgoing = FEdgesFrom.find(from);
  if (outgoing == FEdgesFrom.end()) return;
  const auto edge = outgoing->second.find(to);
  if (edge == outgoing->second.end()) return;
  // Fetched before the erase below, which invalidates the iterator; the edge itself is freed last,
  // when neither table refers to it.
  TEdge* raw = edge->second;
  outgoing->second.erase(edge);
  // Empty entries are removed from both tables, because Flattened takes the mere presence of a
  // node in FEdgesTo as proof that it has a predecessor.
  if (outgoing->second.empty()) FEdgesFrom.erase(outgoing);
  const auto incoming = FEdgesTo.find(to);
  incoming->second.erase(from);
  if (incoming->second.empty()) FEdgesTo.erase(incoming);
  FEdges.erase(raw);
}

// Returns copies of the names, so the caller can add or remove edges while it walks through them.
// An unknown name gives an empty set.
std::set<std::string> TNameGraph::CreateNodesFromSet(const std::string& AName) const {
  std::set<std::string> result;
  TNode* node = nodeOf(AName);
  const auto incoming = node ? FEdgesTo.find(node) : FEdgesTo.end();
  if (incoming != FEdgesTo.end())
    for (const auto& [source, edge] : incoming->second) result.insert(source->FName);
  return result;
}

std::set<std::string> TNameGraph::CreateNodesToSet(const std::string& AName) const {
  std::set<std::string> result;
  TNode* node = nodeOf(AName);
  const auto outgoing = node ? FEdgesFrom.find(node) : FEdgesFrom.end();
  if (outgoing != FEdgesFrom.end())
    for (const auto& [target, edge] : outgoing->second) result.insert(target->FName);
  return result;
}

// Lists each connected component as a whole, and within it level by level. With the edges A to C,
// B to C and C to D, the first round gives A and B, the second C and the third D. Since all
// choices are sorted by the comparer, the order in which the tables store nodes and edges does not
// affect the result.
std::vector<std::string> TNameGraph::Flattened(const TNameComparer& AComparer) const {
  // 1. and 2.: the weakly connected components.
  std::vector<std::unique_ptr<TIsolatedSet>> sets;
  std::unordered_map<TNode*, TIsolatedSet*> setOf;
  for (const auto& [name, node] : FNodes) {
    sets.push_back(std::make_unique<TIsolatedSet>());
    sets.back()->FNodes.push_back(node.get());
    setOf[node.get()] = sets.back().get();
  }
  for (const auto& [raw, edge] : FEdges) {
    TIsolatedSet* source = setOf[edge->FFrom];
    TIsolatedSet* target = setOf[edge->FTo];
    // The ends are already together, through an earlier edge or because the edge leads back to its
    // own node. Without this test the loop below would append to the list it is reading.
    if (source == target) continue;
    for (TNode* node : target->FNodes) {
      source->FNodes.push_back(node);
      setOf[node] = source;
    }
    target->FNodes.clear();
  }
  std::erase_if(sets, [](const std::unique_ptr<TIsolatedSet>& ASet) { return ASet->FNodes.empty(); });
  // 3. and 4.
  const auto byName = [&](TNode* ALeft, TNode* ARight) { return AComparer(ALeft->FName, ARight->FName); };
  for (const auto& set : sets) {
    for (TNode* node : set->FNodes)
      if (!FEdgesTo.count(node)) set->FEntryPointNodes.push_back(node);
    // A component where every node has a predecessor contains a cycle. This also guarantees the
    // first entry point that the sort of the sets reads.
    if (set->FEntryPointNodes.empty()) raiseCycle();
    std::sort(set->FEntryPointNodes.begin(), set->FEntryPointNodes.end(), byName);
  }
  // A component's place is decided by its smallest entry point, not by its smallest name: one that
  // starts at B and leads to A comes after one that starts at AB.
  std::sort(sets.begin(), sets.end(), [&](const auto& ALeft, const auto& ARight) {
    return byName(ALeft->FEntryPointNodes.front(), ARight->FEntryPointNodes.front());
  });
  // 5.
  std::vector<std::string> result;
  result.reserve(FNodes.size());
  for (const auto& set : sets) {
    std::unordered_map<TNode*, std::size_t> pending;
    for (TNode* node : set->FNodes) {
      const auto incoming = FEdgesTo.find(node);
      // Counts the predecessors that have not been listed yet; a node is ready at zero.
      pending[node] = incoming == FEdgesTo.end() ? 0 : incoming->second.size();
    }
    int level = 0;
    while (!pending.empty() && level <= MaxLevels) {
      // The ready nodes are collected before any count is lowered, so a successor released in this
      // round waits for the next one and the levels stay apart.
      std::vector<TNode*> ready;
      for (const auto& [node, count] : pending)
        if (count == 0) ready.push_back(node);
      for (TNode* node : ready) {
        const auto outgoing = FEdgesFrom.find(node);
        if (outgoing == FEdgesFrom.end()) continue;
        for (const auto& [successor, edge] : outgoing->second) {
          const auto waiting = pending.find(successor);
          if (waiting != pending.end() && waiting->second > 0) --waiting->second;
        }
      }
      std::sort(ready.begin(), ready.end(), byName);
      for (TNode* node : ready) {
        result.push_back(node->FName);
        pending.erase(node);
      }
      ++level;
    }
    // The nodes of a cycle never reach zero, so rounds pass with nothing ready until the level
    // limit ends the loop and leads here.
    if (level > MaxLevels) raiseCycle();
  }
  return result;
}

void TNameGraph::SaveAsDOT(const std::string& AFileName) const {
  std::ofstream file(AFileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EFCreateError(Format("Cannot create file \"%s\".", {AFileName}));
  file << "digraph \"\" {\n";
  // Each node has a line of its own, so nodes without edges appear in the drawing too.
  for (const auto& [name, node] : FNodes) file << name << " [label=\"" << name << "\", shape=\"box\"]\n";
  for (const auto& [raw, edge] : FEdges) file << edge->FFrom->FName << " -> " << edge->FTo->FName << "\n";
  file << "}\n";
  if (!file) throw EFCreateError(Format("Cannot create file \"%s\".", {AFileName}));
}

// ---------------------------------------------------------------------------
// TMaterialXIPDependencyEvaluator

bool TMaterialXIPDependencyEvaluator::CompareNames(const std::string& ALeft, const std::string& ARight) {
  // Compares in upper case, which places the underscore after the letters: "Kax" comes before
  // "K_x", since A is 65 and the underscore 95. In lower case, with a at 97, it would be the other
  // way round.
  const std::size_t count = std::min(ALeft.size(), ARight.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto left = static_cast<unsigned char>(upperAscii(ALeft[i]));
    const auto right = static_cast<unsigned char>(upperAscii(ARight[i]));
    if (left != right) return left < right;
  }
  // When one name is the beginning of the other, the shorter comes first: "E" before "E50".
  if (ALeft.size() != ARight.size()) return ALeft.size() < ARight.size();
  // Names alike but for letter case: the exact names decide, so every run gives one order.
  return ALeft < ARight;
}

std::set<std::string> TMaterialXIPDependencyEvaluator::CreateIPAndValidAliasesSet(TQvxMaterialX* AMaterialX,
                                                                                  const std::string& AIPName) {
  std::set<std::string> result;
  TMaterialXRegistries::EnumerateAliasesOf(AIPName, [&](const std::string& AName) {
    if (AName == AIPName || TMaterialXTools::GetUserPropertyFrom(AMaterialX, AName)) result.insert(AName);
  });
  // The name itself belongs to the set even if the registry reports nothing for it.
  result.insert(AIPName);
  return result;
}

// With the root group R and the values P=1 and Q=2 the key is "R: P=1, R: Q=2". Materials with
// equal keys share one cached order, so whatever changes the order has to show in these values.
std::string TMaterialXIPDependencyEvaluator::CacheKeyOf(TQvxMaterialX* AMaterialX) {
  std::vector<std::string> names;
  TMaterialXRegistries::PopulateWithStructuralChangingProperties(names, AMaterialX);
  const std::string root = AMaterialX->RootAPGClass() ? AMaterialX->RootAPGClass()->ClassName() : std::string();
  std::string key;
  for (const std::string& name : names) {
    // Stays empty when the material lacks the property or its value cannot be saved; the name
    // still enters the key.
    std::string value;
    if (TQvxIntrinsicProperty* property = TMaterialXTools::GetUserPropertyFrom(AMaterialX, name)) {
      TVarRec saved;
      if (property->SaveValue(saved)) value = VarRecToString(saved);
    }
    key += root + ": " + name + "=" + value + ", ";
  }
  // Cuts the separator after the last entry. The test is needed because subtracting 2 from a size
  // of zero would wrap around.
  if (!key.empty()) key.resize(key.size() - 2);
  return key;
}

std::vector<std::string> TMaterialXIPDependencyEvaluator::ResolveCreateMaterialIPDependency(TQvxMaterialX* AMaterialX) {
  // 1. to 3.
  const std::set<std::string> special = specialNamesOf(AMaterialX);
  TNameGraph graph;
  std::set<std::string> allDerivedIPsAndAliases;
  // Collects the nodes from the features below the material; stored properties and the special
  // names are left out. Aliases that the material has become nodes of their own.
  forEachFeature(AMaterialX, [&](TQvxObservableObject* AFeature) {
    for (int i = 0; i < AFeature->GetIntrinsicPropertiesCount(); ++i) {
      TQvxIntrinsicProperty* property = AFeature->GetIntrinsicProperty(i);
      if (!property || special.count(property->Name()) || !property->IsDerived()) continue;
      for (const std::string& name : CreateIPAndValidAliasesSet(AMaterialX, property->Name())) {
        graph.AddNode(name);
        allDerivedIPsAndAliases.insert(name);
      }
    }
  });
  // 4. and 5.
  const std::set<TMXAPGClassRef> groups = registeredAPGsOf(AMaterialX);
  // A master that is read from its slave comes after it. Two parameters that read each other
  // cancel out: the relation a from b adds the edge b to a, and the relation b from a finds that
  // edge and removes it, leaving the two unordered.
  forEachRelation(groups, [&](const std::string& AMaster, const std::string& ASlave, TMXParameterRelationType AType) {
    if (AType != mxprtGet || !graph.HasNode(AMaster) || !graph.HasNode(ASlave)) return;
    if (graph.HasEdge(AMaster, ASlave)) graph.RemoveEdge(AMaster, ASlave);
    else graph.AddEdge(ASlave, AMaster);
  });
  // Runs after the get pass because setting outweighs reading: an edge from slave to master is
  // replaced by one from master to slave. Only the slave has to be a node already; AddEdge creates
  // a missing master.
  forEachRelation(groups, [&](const std::string& AMaster, const std::string& ASlave, TMXParameterRelationType AType) {
    if (AType != mxprtSet || !graph.HasNode(ASlave)) return;
    graph.RemoveEdge(ASlave, AMaster);
    graph.AddEdge(AMaster, ASlave);
  });
  // Runs last, so configuration outweighs both other kinds: the slave has to be set before the
  // master that it configures, even where the set pass decided the opposite.
  forEachRelation(groups, [&](const std::string& AMaster, const std::string& ASlave, TMXParameterRelationType AType) {
    if (AType != mxprtConfig || !graph.HasNode(AMaster)) return;
    graph.RemoveEdge(AMaster, ASlave);
    graph.AddEdge(ASlave, AMaster);
  });
  // 6. The aliases of a neighbour take its edges.
  const auto carry = [&](const std::string& AName, TNeighbourDirection ADirection) {
    std::set<std::string> neighbours;
    switch (ADirection) {
      case TNeighbourDirection::Predecessors: neighbours = graph.CreateNodesFromSet(AName); break;
      case TNeighbourDirection::Successors: neighbours = graph.CreateNodesToSet(AName); break;
      default:
        throw EMaterialXIPDependencyEvaluatorException(Format("Unexpected type: %d", {static_cast<int>(ADirection)}));
    }
    for (const std::string& neighbour : neighbours) {
      const std::set<std::string> aliases = CreateIPAndValidAliasesSet(AMaterialX, neighbour);
      // Skips neighbours that are aliases of the name itself. Carrying such an edge over would
      // link the name to itself, which is a cycle.
      if (aliases.count(AName)) continue;
      for (const std::string& alias : aliases) {
        if (ADirection == TNeighbourDirection::Predecessors) graph.AddEdge(alias, AName);
        else graph.AddEdge(AName, alias);
      }
    }
  };
  // The loop runs over a finished list of names, so carry can add edges meanwhile. Flattening here
  // also reports a cycle that exists before the aliases are linked.
  for (const std::string& name : graph.Flattened(&CompareNames)) {
    carry(name, TNeighbourDirection::Predecessors);
    carry(name, TNeighbourDirection::Successors);
  }
  // 7.
  std::vector<std::string> result = graph.Flattened(&CompareNames);
  // Drops names that entered only as an end of a relation. They are removed after flattening, so
  // the order they impose between the remaining names is kept.
  std::erase_if(result, [&](const std::string& AName) { return !allDerivedIPsAndAliases.count(AName); });
  return result;
}

void TMaterialXIPDependencyEvaluator::EnumerateDependencyOrderedMaterialProperties(
    TQvxMaterialX* AMaterialX, const TDependencyOrderedPropertyFunc& AEnumFunc) {
  // Built on every call, so a material whose structure has changed gets another order without the
  // cache being cleared.
  const std::string key = CacheKeyOf(AMaterialX);
  auto found = orderCache().find(key);
  // A failed order (a cycle) is not kept: the next call tries again.
  if (found == orderCache().end())
    found =
        orderCache()
            .emplace(key,
                     std::make_shared<const std::vector<std::string>>(ResolveCreateMaterialIPDependency(AMaterialX)))
            .first;
  const std::shared_ptr<const std::vector<std::string>> order = found->second;
  for (const std::string& name : *order)
    if (!AEnumFunc(name)) return;
}

// The reference points into the cache and is valid only until ClearCaches. The first call for a
// root group gathers the lists of all names at once, and later materials with that root reuse
// them.
const std::vector<std::string>& TMaterialXIPDependencyEvaluator::GetIPModifierListForIntrinsicProperty(
    TQvxMaterialX* AMaterialX, const std::string& AName) {
  TMXAPGClassRef root = AMaterialX->RootAPGClass();
  auto found = modifierCache().find(root);
  if (found == modifierCache().end()) {
    TModifierDictionary dictionary;
    forEachRelation(registeredAPGsOf(AMaterialX),
                    [&](const std::string& AMaster, const std::string& ASlave, TMXParameterRelationType AType) {
                      const std::string* key = nullptr;
                      const std::string* modifier = nullptr;
                      // In a set relation the master modifies the slave, in a get relation the
                      // slave modifies the master. Configuration relations change no value here
                      // and are left out.
                      if (AType == mxprtSet) key = &ASlave, modifier = &AMaster;
                      else if (AType == mxprtGet) key = &AMaster, modifier = &ASlave;
                      else return;
                      // Keys are in lower case, so lookups ignore the case of ASCII letters; the
                      // modifiers keep their spelling. They stand in the order of the relations,
                      // and repeated ones are kept.
                      std::unique_ptr<std::vector<std::string>>& list = dictionary[lowerAscii(*key)];
                      if (!list) list = std::make_unique<std::vector<std::string>>();
                      list->push_back(*modifier);
                    });
    found = modifierCache().emplace(root, std::move(dictionary)).first;
  }
  // A name without modifiers gets an empty list that stays in the cache, so there is always
  // something to refer to.
  std::unique_ptr<std::vector<std::string>>& list = found->second[lowerAscii(AName)];
  if (!list) list = std::make_unique<std::vector<std::string>>();
  return *list;
}

std::vector<std::string> TMaterialXIPDependencyEvaluator::GetUserIPModifierListForIntrinsicProperty(
    TQvxMaterialX* AMaterialX, const std::string& AName) {
  std::vector<std::string> result;
  // Everything is inserted at the front, so the name ends up last and its modifiers in reverse:
  // for X with the modifiers A and B the result is B, A, X. Names the material lacks are left out.
  if (TMaterialXTools::GetUserPropertyFrom(AMaterialX, AName)) result.insert(result.begin(), AName);
  // Walks the cached list itself, so nothing called in this loop may clear the caches.
  for (const std::string& modifier : GetIPModifierListForIntrinsicProperty(AMaterialX, AName))
    if (TMaterialXTools::GetUserPropertyFrom(AMaterialX, modifier)) result.insert(result.begin(), modifier);
  return result;
}

// Needed after the registered relations or aliases change, since neither cache notices that by
// itself. Orders being enumerated survive this, modifier lists held by reference do not.
void TMaterialXIPDependencyEvaluator::ClearCaches() {
  orderCache().clear();
  modifierCache().clear();
}

}  // namespace qvx
