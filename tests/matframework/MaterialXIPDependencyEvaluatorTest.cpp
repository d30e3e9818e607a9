#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"
#include "tests/support/MaterialXFixtures.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace dependency_evaluator_test {

using namespace test;
using namespace test::mxbuild;
using E = TMaterialXIPDependencyEvaluator;
using R = TMaterialXRegistries;
using TNames = std::vector<std::string>;

TNames FlatOf(const std::vector<std::pair<std::string, std::string>>& AEdges, const TNames& ANodes = {}) {
  TNameGraph graph;
  for (const std::string& node : ANodes) graph.AddNode(node);
  for (const auto& [from, to] : AEdges) graph.AddEdge(from, to);
  return graph.Flattened(&E::CompareNames);
}

TEST(NameGraph, FlattensComponentByComponentAndLevelByLevel) {
  // Without edges: every name is a component, in name order (letter case aside).
  EXPECT_EQ(FlatOf({}, {"b", "A", "c", "a"}), (TNames{"A", "a", "b", "c"}));
  EXPECT_EQ(FlatOf({{"Z", "Y"}, {"Y", "X"}}), (TNames{"Z", "Y", "X"}));
  EXPECT_EQ(FlatOf({{"A", "C"}, {"A", "B"}, {"B", "D"}, {"C", "D"}}), (TNames{"A", "B", "C", "D"}));
  // A name waits for every predecessor, not for the first one only.
  EXPECT_EQ(FlatOf({{"A", "D"}, {"A", "B"}, {"B", "C"}, {"C", "D"}}), (TNames{"A", "B", "C", "D"}));
  // The component of the smaller entry point comes first, with all its names.
  EXPECT_EQ(FlatOf({{"M", "a"}, {"B", "z"}}), (TNames{"B", "z", "M", "a"}));
  // A shorter name before a longer one it begins; "_" after every letter.
  EXPECT_EQ(FlatOf({}, {"Ab", "A", "A_", "AZ"}), (TNames{"A", "Ab", "AZ", "A_"}));
}

TEST(NameGraph, CyclesAndTooManyLevelsFail) {
  const std::string cycle = "Cycle detected in MaterialX dependencies.";
  EXPECT_EQ(MessageRaisedBy([] { FlatOf({{"A", "A"}}); }), cycle);
  EXPECT_EQ(MessageRaisedBy([] { FlatOf({{"A", "B"}, {"B", "A"}}); }), cycle);
  // A cycle behind an entry point.
  EXPECT_EQ(MessageRaisedBy([] { FlatOf({{"A", "B"}, {"B", "C"}, {"C", "B"}}); }), cycle);
  std::vector<std::pair<std::string, std::string>> chain;
  for (int i = 0; i < TNameGraph::MaxLevels - 1; ++i) chain.emplace_back(std::to_string(i), std::to_string(i + 1));
  EXPECT_EQ(FlatOf(chain).size(), static_cast<std::size_t>(TNameGraph::MaxLevels));
  chain.emplace_back(std::to_string(TNameGraph::MaxLevels - 1), std::to_string(TNameGraph::MaxLevels));
  EXPECT_EQ(MessageRaisedBy([&] { FlatOf(chain); }), cycle);
}

TEST(NameGraph, EdgesAreKeptOncePerPairAndRemovedFromBothSides) {
  TNameGraph graph;
  graph.AddEdge("A", "B");
  graph.AddEdge("A", "B");
  graph.AddEdge("C", "B");
  EXPECT_EQ(graph.EdgeCount(), 2);
  EXPECT_TRUE(graph.HasEdge("A", "B"));
  EXPECT_FALSE(graph.HasEdge("B", "A"));
  EXPECT_EQ(graph.CreateNodesFromSet("B"), (std::set<std::string>{"A", "C"}));
  graph.RemoveEdge("A", "B");
  graph.RemoveEdge("A", "Nope");
  EXPECT_FALSE(graph.HasEdge("A", "B"));
  EXPECT_TRUE(graph.HasNode("A"));
  EXPECT_EQ(graph.CreateNodesFromSet("B"), (std::set<std::string>{"C"}));
  EXPECT_TRUE(graph.CreateNodesToSet("A").empty());
  EXPECT_TRUE(graph.CreateNodesFromSet("Nope").empty());
  ScopedTempFolder temp;
  graph.SaveAsDOT(temp.Folder() + "graph.dot");
  std::ifstream file(temp.Folder() + "graph.dot");
  std::stringstream text;
  text << file.rdbuf();
  const std::string dot = text.str();
  EXPECT_EQ(dot.rfind("digraph \"\" {\n", 0), 0u) << dot;
  EXPECT_NE(dot.find("B [label=\"B\", shape=\"box\"]\n"), std::string::npos) << dot;
  EXPECT_NE(dot.find("C -> B\n"), std::string::npos) << dot;
  EXPECT_EQ(dot.substr(dot.size() - 2), "}\n");
}

// The build family with relations registered for its groups, and fresh caches.
struct EvaluatorFixture : BuildFamilyFixture {
  EvaluatorFixture() { E::ClearCaches(); }
  ~EvaluatorFixture() { E::ClearCaches(); }
  TNames OrderOf(TQvxMaterialX* AMaterial) {
    TNames names;
    E::EnumerateDependencyOrderedMaterialProperties(AMaterial, [&](const std::string& AName) {
      names.push_back(AName);
      return true;
    });
    return names;
  }
};

TEST(MaterialXIPDependencyEvaluator, RelationsOfTheReachableGroupsOrderTheDerivedParameters) {
  EvaluatorFixture f;
  // G's getter reads E and nu; c's setter writes phi; gammaUnsat configures DrainageType.
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Stiffness>(), "G", {"E", "nu"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Strength>(), "phi", {"c"});
  R::RegisterAPGParameterConfigRelation(APGClass<TBuildMX_APG_General>(), "DrainageType", {"gammaUnsat"});
  // A group the Mohr-Coulomb root does not reach changes nothing.
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_DilatancyA>(), "G", {"Identification"});
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  const TNames order = f.OrderOf(soil.get());
  // Components by their first entry point (Curve, E, gammaUnsat, Identification,
  // phi, psi), each level by level; special, structure-changing ("SoilModel")
  // and stored names are left out.
  EXPECT_EQ(order,
            (TNames{"Curve", "E", "nu", "G", "gammaUnsat", "DrainageType", "Identification", "phi", "c", "psi"}));
  EXPECT_EQ(order, E::ResolveCreateMaterialIPDependency(soil.get()));
  // Asked again, the cached order; the function ends the walk with its first false.
  int calls = 0;
  E::EnumerateDependencyOrderedMaterialProperties(soil.get(), [&](const std::string&) {
    ++calls;
    return false;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(E::CacheKeyOf(soil.get()), "TBuildMX_SoilRoot_B: SoilModel=2");
}

TEST(MaterialXIPDependencyEvaluator, LaterPassesReverseEarlierEdges) {
  EvaluatorFixture f;
  // Get: E reads nu (nu before E); then a set relation of E writing nu turns the edge round.
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Stiffness>(), "E", {"nu"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Stiffness>(), "E", {"nu"});
  // A get relation of the same pair the other way removes the first one's edge and adds none.
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Strength>(), "c", {"phi"});
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Strength>(), "phi", {"c"});
  // Config: the slave before the master, whatever an earlier pass left.
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_General>(), "Identification", {"gammaUnsat"});
  R::RegisterAPGParameterConfigRelation(APGClass<TBuildMX_APG_General>(), "Identification", {"gammaUnsat"});
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  EXPECT_EQ(f.OrderOf(soil.get()),
            (TNames{"c", "Curve", "DrainageType", "E", "nu", "G", "gammaUnsat", "Identification", "phi", "psi"}));
}

TEST(MaterialXIPDependencyEvaluator, ACycleFailsEveryTimeAndCachesNothing) {
  EvaluatorFixture f;
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Strength>(), "c", {"phi"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Strength>(), "phi", {"E"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Stiffness>(), "E", {"c"});
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_EQ(MessageRaisedBy([&] { f.OrderOf(soil.get()); }), "Cycle detected in MaterialX dependencies.");
  // The linear elastic root has no strength group: no cycle there.
  QvxPtr<TQvxMaterialX> elastic = f.Soil(1);
  EXPECT_EQ(MessageRaisedBy([&] { f.OrderOf(elastic.get()); }), "(nothing raised)");
}

TEST(MaterialXIPDependencyEvaluator, AliasesTheMaterialHasCarryTheEdgesOfTheirGroup) {
  EvaluatorFixture f;
  R::RegisterAlias("E", "psi");
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Stiffness>(), "G", {"E"});
  // E writing its own alias adds no edge between the two.
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Stiffness>(), "E", {"psi"});
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  EXPECT_EQ(E::CreateIPAndValidAliasesSet(soil.get(), "E"), (std::set<std::string>{"E", "psi"}));
  EXPECT_EQ(E::CreateIPAndValidAliasesSet(soil.get(), "Nope"), (std::set<std::string>{"Nope"}));
  // psi takes E's edge to G: it comes with E, before G.
  EXPECT_EQ(f.OrderOf(soil.get()),
            (TNames{"c", "Curve", "DrainageType", "E", "psi", "G", "gammaUnsat", "Identification", "nu", "phi"}));
  // An alias the material has no property of stays out.
  R::RegisterAlias("E", "Young");
  E::ClearCaches();
  EXPECT_EQ(E::CreateIPAndValidAliasesSet(soil.get(), "E"), (std::set<std::string>{"E", "psi"}));
}

TEST(MaterialXIPDependencyEvaluator, ModifierListsPerRootGroup) {
  EvaluatorFixture f;
  R::RegisterAPGParameterGetRelation(APGClass<TBuildMX_APG_Stiffness>(), "G", {"E", "nu"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Strength>(), "phi", {"G"});
  R::RegisterAPGParameterConfigRelation(APGClass<TBuildMX_APG_General>(), "G", {"gammaUnsat"});
  R::RegisterAPGParameterSetRelation(APGClass<TBuildMX_APG_Strength>(), "Gone", {"G"});
  QvxPtr<TQvxMaterialX> soil = f.Soil(2);
  const std::vector<std::string>& modifiers = E::GetIPModifierListForIntrinsicProperty(soil.get(), "g");
  EXPECT_EQ(modifiers, (TNames{"E", "nu", "phi", "Gone"}));
  EXPECT_EQ(&E::GetIPModifierListForIntrinsicProperty(soil.get(), "G"), &modifiers);
  const std::vector<std::string>& none = E::GetIPModifierListForIntrinsicProperty(soil.get(), "Curve");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(&E::GetIPModifierListForIntrinsicProperty(soil.get(), "curve"), &none);
  // The modifiers the material has, last first, then the name.
  EXPECT_EQ(E::GetUserIPModifierListForIntrinsicProperty(soil.get(), "G"), (TNames{"phi", "nu", "E", "G"}));
  EXPECT_TRUE(E::GetUserIPModifierListForIntrinsicProperty(soil.get(), "Nope").empty());
}

}  // namespace dependency_evaluator_test
}  // namespace qvx
