// The result data's pile-foot data, framework material index, material spacing,
// elastic zones and loading brackets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "model/datamodel/ResultData.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureEmbeddedBeam.h"
#include "model/datamodel/StructurePiles.h"
#include "tests/support/FakeMaterials.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace result_data_piles_test {

// Two embedded piles (the second disabled) and a pile row, on nodes 1 to 3,
// 4 to 6 and 7 to 8; framework materials: a soil, then the embedded beams
// "Thin" (no section) and "Thick" (spacing 2).
struct TPileModel {
  TNodeList Nodes;
  TStructureList Structures;
  test::TFakeMaterialXList Materials;
  TStructureEmbeddedPile* Pile;
  TStructureEmbeddedPile* DisabledPile;
  TStructureEmbeddedBeam* Row;
  std::unique_ptr<TResultData> Data;

  TPileModel() {
    const ClassInfo* beam = &test::FakeMaterialClasses().EmbeddedBeamMaterialX;
    Materials.Add("Sand", 1);
    Materials.Add("Thin", 2, beam);
    test::TFakeMaterialX* thick = Materials.Add("Thick", 3, beam);
    thick->Set("LSpacing", 2.0);
    thick->Set("A", std::numbers::pi);   // circle radius 1
    thick->Set("I2", std::numbers::pi);  // radius of gyration sqrt(2)
    thick->Set("I3", std::numbers::pi);
    Pile = addPile<TStructureEmbeddedPile>(1, 2, 10, {1, 2, 3});
    DisabledPile = addPile<TStructureEmbeddedPile>(2, 2, 11, {4, 5, 6});
    DisabledPile->SetEnabled(false);
    Row = addPile<TStructureEmbeddedBeam>(3, 2, 12, {7, 8});
    TResultData::TCreateArgs args;
    args.MaterialsX = &Materials;
    args.Structures = &Structures;
    Data = std::make_unique<TResultData>(args);
  }

private:
  template <class T>
  T* addPile(std::int32_t ANo, std::int32_t AMaterial, std::int32_t AChain, std::initializer_list<std::int32_t> AIDs) {
    std::unique_ptr<T> pile;
    if constexpr (std::is_same_v<T, TStructureEmbeddedBeam>)
      pile = std::make_unique<T>(ANo, static_cast<int>(AIDs.size()));
    else pile = std::make_unique<T>(ANo);
    pile->SetMaterialID(AMaterial);
    pile->SetChainNo(AChain);
    pile->SetEnabled(true);
    int i = 0;
    for (const std::int32_t id : AIDs) pile->Nodes().SetItem(i++, Nodes.AddNode(id, 0, 0, -id));
    T* result = pile.get();
    Structures.Add(pile.release());
    return result;
  }
};

TEST(ResultDataPiles, FootDataIsFoundByChainAndRowForcesArePerUnitOfWidth) {
  TPileModel m;
  m.Data->AddEmbeddedPileFootDataForNode(8);
  ASSERT_EQ(m.Data->EmbeddedPileFootDataList().Count(), 1);
  EXPECT_EQ(m.Data->EmbeddedPileFootDataList().Items(0)->Structure(), m.Row);
  m.Data->EmbeddedPileFootDataList().Items(0)->SetFNValue(5.0);
  m.Data->EmbeddedPileFootDataList().Items(0)->SetFSValue(-1.0);
  EXPECT_EQ(m.Data->GetFootForceNodeID(12), 8);
  EXPECT_EQ(m.Data->GetFootForceN(12, m.Row), 10.0);  // spacing 2
  EXPECT_EQ(m.Data->GetFootForceN(12, nullptr), 5.0);
  EXPECT_EQ(m.Data->GetFootForceS(12), -1.0);
  // A chain without foot data.
  EXPECT_EQ(m.Data->GetFootForceNodeID(10), -1);
  EXPECT_EQ(m.Data->GetFootForceN(10, nullptr), 0.0);
  EXPECT_EQ(m.Data->GetFootForceS(10), 0.0);
  EXPECT_EQ(m.Data->GetFootForceT(10), 0.0);
  // Only embedded piles and pile rows own foot nodes.
  EXPECT_EQ(test::MessageOf([&] { m.Data->AddEmbeddedPileFootDataForNode(99); }),
            "Could not find a structure with node id: 99");
  m.Data->Reset();
  EXPECT_EQ(m.Data->EmbeddedPileFootDataList().Count(), 0);
}

TEST(ResultDataPiles, FrameworkMaterialsAreIndexedPerClassByNumber) {
  TPileModel m;
  EXPECT_FALSE(m.Data->GetMaterialXIndex(TStructureType::fsEmbeddedPile, 1).has_value());  // not generated yet
  m.Data->GenerateMaterialXIndexData();
  EXPECT_EQ(m.Data->GetMaterialXIndex(TStructureType::fsEmbeddedPile, 1), 1);
  EXPECT_EQ(m.Data->GetMaterialXIndex(TStructureType::fsEmbeddedPileRow, -2), 2);  // sign ignored
  EXPECT_FALSE(m.Data->GetMaterialXIndex(TStructureType::fsEmbeddedPile, 3).has_value());
  EXPECT_FALSE(m.Data->GetMaterialXIndex(TStructureType::fsEmbeddedPile, 0).has_value());
  EXPECT_FALSE(m.Data->GetMaterialXIndex(TStructureType::fsPlate, 1).has_value());  // no plate material
  EXPECT_EQ(m.Data->GetMaterialXIndex(TStructureType::fsSoil, 1), 0);
}

TEST(ResultDataPiles, TheSpacingNeedsTheStructuresMaterial) {
  TPileModel m;
  EXPECT_EQ(m.Data->GetMaterialLSpacing(m.Row), 2.0);
  m.Row->SetMaterialID(7);
  EXPECT_THROW(m.Data->GetMaterialLSpacing(m.Row), Exception);
}

// Zones of the enabled piles, by their material number: none of a section
// without area, the radius of gyration where it exceeds the circle's radius.
TEST(ResultDataPiles, ElasticZonesSurroundTheEnabledPiles) {
  TPileModel m;
  ASSERT_EQ(m.Data->ElasticZones().size(), 1u);
  const TCylinder& zone = m.Data->ElasticZones()[0].FCylinder;
  EXPECT_DOUBLE_EQ(zone.FRadius, std::sqrt(2.0));
  m.Pile->SetMaterialID(1);  // "Thin": kept until a reset
  EXPECT_DOUBLE_EQ(m.Data->ElasticZones()[0].FCylinder.FRadius, std::sqrt(2.0));
  m.Data->Reset();
  ASSERT_EQ(m.Data->ElasticZones().size(), 1u);
  EXPECT_EQ(m.Data->ElasticZones()[0].FCylinder.FRadius, 0.0);
  m.Pile->SetMaterialID(9);  // no material: no zone
  m.Data->Reset();
  EXPECT_TRUE(m.Data->ElasticZones().empty());
}

TEST(ResultDataPiles, LoadingBracketsNestAndTheDatabaseSwitchIsReadAtCreation) {
  TPileModel m;
  m.Data->BeginDisallowUnloading();
  m.Data->BeginDisallowUnloading();
  EXPECT_EQ(m.Data->DisallowUnloadingDepth(), 2);
  m.Data->EndDisallowUnloading();
  EXPECT_EQ(m.Data->DisallowUnloadingDepth(), 1);
  {
    test::ScopedToggles toggles;
    EXPECT_FALSE(CreateResultData({})->IsNDMEnabled());
  }
  {
    test::ScopedToggles toggles;
    toggles.CreateToggleFile("ENABLE_NDM");
    EXPECT_TRUE(CreateResultData({})->IsNDMEnabled());
  }

  m.Data->MaterialXPropertyCache().SetValue(nullptr, "Rinter", 0.7);
  m.Data->ClearMaterialXPropertyCache();
  EXPECT_EQ(m.Data->MaterialXPropertyCache().Count(), 0u);
}

}  // namespace result_data_piles_test
}  // namespace qvx
