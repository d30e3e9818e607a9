/*
 * Checks a record of the forces at a structure's foot and the list that finds such records by
 * chain number. A record is built from a structure and a node number and takes its chain number
 * from the structure. Its force getters answer from the stored values until a result source is
 * registered, and from that source afterwards.
 */
#include "model/datamodel/StructureFootData.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructurePiles.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "tests/support/FakeResultProviders.h"

namespace qvx {
namespace structure_foot_data_test {

// Every pile gets the number 1, so only the chain number tells them apart. The foot record is
// given a raw pointer, so the caller keeps the returned pile alive.
std::unique_ptr<TStructureEmbeddedPile> PileOfChain(std::int32_t AChainNo) {
  auto pile = std::make_unique<TStructureEmbeddedPile>(1);
  pile->SetChainNo(AChainNo);
  return pile;
}

// Records the result variable it is asked for.
class TRecordingFootSource : public test::TFakeResultProvider {
public:
  // Mutable because the overridden getters are const. Both write it, so it holds the latest
  // request only.
  mutable std::int32_t AskedVariable = -1;
  double GetStructureResultScalar(const TStructure* S, std::int32_t N, std::int32_t AVariable) const override {
    AskedVariable = AVariable;
    return test::TFakeResultProvider::GetStructureResultScalar(S, N, AVariable);
  }
  TQvxPointRec GetStructureResultVector(const TStructure* S, std::int32_t N, std::int32_t AVariable) const override {
    AskedVariable = AVariable;
    return test::TFakeResultProvider::GetStructureResultVector(S, N, AVariable);
  }
};

TEST(StructureFootData, StartsAtZeroAndAnswersItsStoredForcesWithoutASource) {
  test::ScopedResultProviders scope;
  auto pile = PileOfChain(4);
  TStructureFootData foot(pile.get(), 17);
  EXPECT_EQ(foot.NodeNo(), 17);
  EXPECT_EQ(foot.ChainNo(), 4);
  EXPECT_EQ(foot.FNValue(), 0.0);
  EXPECT_EQ(foot.FN().X, 0.0);
  foot.SetFNValue(1.5);
  foot.SetFSValue(-2.5);
  foot.SetFTValue(3.5);
  EXPECT_EQ(foot.FNValue(), 1.5);
  EXPECT_EQ(foot.FSValue(), -2.5);
  EXPECT_EQ(foot.FTValue(), 3.5);
}

TEST(StructureFootData, ARegisteredSourceAnswersTheAxialFootForce) {
  test::ScopedResultProviders scope;
  TRecordingFootSource source;
  // Distinct components show which one each getter takes: X for FN, Y for FS, Z for FT.
  source.Vector = {10, 20, 30};
  source.Scalar = 7;
  TResultProviderWithoutContourTypeRegistry::RegisterResultProvider(&source);

  auto pile = PileOfChain(1);
  TStructureFootData pileFoot(pile.get(), 3);
  pileFoot.SetFNValue(-1);  // the stored value is not used while a source is registered
  EXPECT_EQ(pileFoot.FNValue(), 10.0);
  EXPECT_EQ(pileFoot.FSValue(), 20.0);
  EXPECT_EQ(pileFoot.FTValue(), 30.0);
  // The latest request came from FTValue, so this shear component too is read through the axial
  // foot force variable.
  EXPECT_EQ(source.AskedVariable, static_cast<std::int32_t>(TProjectDB::rvAxialFootForce));

  // A pile row's source answers a scalar: the normal force, no shear.
  TStructureEmbeddedBeam row(1, 3);
  TStructureFootData rowFoot(&row, 3);
  EXPECT_EQ(rowFoot.FNValue(), 7.0);
  EXPECT_EQ(rowFoot.FSValue(), 0.0);
  EXPECT_EQ(rowFoot.FTValue(), 0.0);
}

TEST(StructureFootDataList, FindsTheFirstRecordOfAChain) {
  auto first = PileOfChain(2), second = PileOfChain(2), other = PileOfChain(5);
  TStructureFootDataList list;
  // Chain 2 occurs twice, at nodes 2 and 3, behind a record of chain 5; the lookup must give node
  // 2, the one added earlier.
  list.Add(std::make_unique<TStructureFootData>(other.get(), 1));
  list.Add(std::make_unique<TStructureFootData>(first.get(), 2));
  list.Add(std::make_unique<TStructureFootData>(second.get(), 3));
  ASSERT_NE(list.GetStructureFootDataByChainNo(2), nullptr);
  EXPECT_EQ(list.GetStructureFootDataByChainNo(2)->NodeNo(), 2);
  EXPECT_EQ(list.GetStructureFootDataByChainNo(5)->NodeNo(), 1);
  EXPECT_EQ(list.GetStructureFootDataByChainNo(9), nullptr);
}

}  // namespace structure_foot_data_test
}  // namespace qvx
