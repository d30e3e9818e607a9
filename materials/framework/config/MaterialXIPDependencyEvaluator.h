// The order in which the derived parameters of a material are applied when the
// values of one material are carried onto another: a parameter whose setter
// writes another comes before it, one whose getter reads another after it.
//
// The order comes from a graph of property names (TNameGraph): the derived
// properties the material has (with the aliases it has properties of), the
// get, set and configuration relations registered for the groups reachable
// from its root group, and the aliases, which carry the edges of their
// group. It is sorted topologically, one weakly connected component after the
// other, and cached per material structure: the root group and the values of
// the structure-changing properties. The same unit tells which properties
// modify a property, cached per root group. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

class TQvxMaterialX;

QVX_DECLARE_EXCEPTION(EMaterialXIPDependencyEvaluatorException, Exception);

// Orders two names; true when the first comes first.
using TNameComparer = std::function<bool(const std::string& ALeft, const std::string& ARight)>;

// A directed graph of names (compared exactly); at most one edge per ordered
// pair, an edge from a node to itself allowed.
class TNameGraph {
public:
  struct TNode {
    std::string FName;
  };
  struct TEdge {
    TNode* FFrom = nullptr;
    TNode* FTo = nullptr;
  };

  TNameGraph() = default;
  TNameGraph(const TNameGraph&) = delete;
  TNameGraph& operator=(const TNameGraph&) = delete;

  bool HasNode(const std::string& AName) const;
  bool HasEdge(const std::string& AFrom, const std::string& ATo) const;
  void AddNode(const std::string& AName);
  // Missing nodes first; no second edge for one pair.
  void AddEdge(const std::string& AFrom, const std::string& ATo);
  // Nothing unless both nodes and the edge exist; the nodes stay.
  void RemoveEdge(const std::string& AFrom, const std::string& ATo);
  // The names of the nodes with an edge into AName, or that AName has an edge to.
  std::set<std::string> CreateNodesFromSet(const std::string& AName) const;
  std::set<std::string> CreateNodesToSet(const std::string& AName) const;
  int NodeCount() const { return static_cast<int>(FNodes.size()); }
  int EdgeCount() const { return static_cast<int>(FEdges.size()); }

  // The names in dependency order: the weakly connected components ordered by
  // their first entry point (a node without incoming edges), each sorted by
  // levels, the names of a level in AComparer's order.
  // EMaterialXIPDependencyEvaluatorException "Cycle detected in MaterialX
  // dependencies." for a component without entry point or of more than 250
  // levels.
  std::vector<std::string> Flattened(const TNameComparer& AComparer) const;
  // The graph in the DOT language, UTF-8 (EFCreateError when the file cannot be written).
  void SaveAsDOT(const std::string& AFileName) const;

  static constexpr int MaxLevels = 250;

private:
  TNode* nodeOf(const std::string& AName) const;
  TNode* ensureNode(const std::string& AName);

  std::unordered_map<std::string, std::unique_ptr<TNode>> FNodes;
  std::unordered_map<TEdge*, std::unique_ptr<TEdge>> FEdges;
  std::unordered_map<TNode*, std::unordered_map<TNode*, TEdge*>> FEdgesFrom;
  std::unordered_map<TNode*, std::unordered_map<TNode*, TEdge*>> FEdgesTo;
};

// True goes on, false ends the enumeration.
using TDependencyOrderedPropertyFunc = std::function<bool(const std::string& APropertyName)>;

class TMaterialXIPDependencyEvaluator {
public:
  TMaterialXIPDependencyEvaluator() = delete;

  // Each name of the material's dependency order, first to last, until AEnumFunc answers false.
  static void EnumerateDependencyOrderedMaterialProperties(TQvxMaterialX* AMaterialX,
                                                           const TDependencyOrderedPropertyFunc& AEnumFunc);
  // The names of the properties that modify the property: the masters of the
  // set relations it is the slave of and the slaves of the get relations it is
  // the master of, in registration order, over the groups reachable from the
  // material's root group; cached per root group, the name matched without
  // regard to case. The list lives as long as the cache.
  static const std::vector<std::string>& GetIPModifierListForIntrinsicProperty(TQvxMaterialX* AMaterialX,
                                                                               const std::string& AName);
  // The modifiers the material has properties of, in reverse order, then the
  // name itself when the material has it.
  static std::vector<std::string> GetUserIPModifierListForIntrinsicProperty(TQvxMaterialX* AMaterialX,
                                                                            const std::string& AName);

  // The key of the material's structure: per structure-changing property
  // "<root group>: <name>=<value>", joined by ", "; empty without any.
  static std::string CacheKeyOf(TQvxMaterialX* AMaterialX);
  // A fresh order (no cache).
  static std::vector<std::string> ResolveCreateMaterialIPDependency(TQvxMaterialX* AMaterialX);
  // The name and those of its alias group the material has properties of.
  static std::set<std::string> CreateIPAndValidAliasesSet(TQvxMaterialX* AMaterialX, const std::string& AIPName);
  // Ordinal with a to z taken as A to Z; ties of that broken by the exact names.
  static bool CompareNames(const std::string& ALeft, const std::string& ARight);
  // Empties both caches (a registration changed what they were made from).
  static void ClearCaches();
};

}  // namespace qvx
