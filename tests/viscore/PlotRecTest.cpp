// The plot record model: the defaults and drawing switches of a record, colours
// resolved to RGB, the descriptions and groups of model records over the two
// tetrahedra's entity model, and the search for the first describable record
// among picked ones.
#include "visualization/core/PlotRec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SystemColors.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureGroups.h"
#include "tests/support/EntityFixtures.h"
#include "tests/support/PlotRecFixtures.h"
#include "visualization/core/PlotRecLines.h"
#include "visualization/core/PlotRecSymbols.h"
#include "visualization/core/PlotRecTris.h"

namespace qvx {
namespace plot_rec_test {

using enum TModelComponentType;

// Volumes with one cluster each and the plate's chain.
constexpr const char* kDescription = R"({
  "uid": "{6B1F4C2A-0000-4000-8000-000000000001}", "type": "Phase", "description": "Initial phase",
  "objects": [
    {"uid": "soils", "description": "Soils", "objects": [
      {"uid": "v1", "description": "Soil_1", "objects": [{"uid": "c1", "type": "Soil", "ref": "1", "description": "Soil_1_1"}]},
      {"uid": "v2", "description": "Soil_2", "objects": [{"uid": "c2", "type": "Soil", "ref": "2", "description": "Soil_2_1"}]}
    ]},
    {"uid": "structures", "description": "Structures", "objects": [
      {"uid": "plate", "type": "Plate", "ref": "1", "description": "Plate_1"}
    ]}
  ]
})";

// Members are built in declaration order, and FModel's initialiser uses both FRecords and FFolder,
// so those two have to stay declared above it. They are also destroyed after it.
class PlotRecTest : public ::testing::Test {
protected:
  // Runs once the members exist, so the description reaches the folder only after FModel was
  // constructed on it. The bracketed names expected with a model come from this text.
  void SetUp() override { FFolder.Write(1, kDescription); }

  test::TPlotRecModel FRecords;
  test::TEntityDescriptionFolder FFolder;
  TModel FModel{&FRecords.Data(), FFolder.ProjectDir()};
};

TEST_F(PlotRecTest, ANewRecordIsOpaqueBlackOfWidthOneAndWritesDepthOnlyWhileTestingIt) {
  TPlotRecLine line;
  EXPECT_EQ(line.Color(), 0);
  EXPECT_EQ(line.LineWidth(), 1.0);
  EXPECT_FALSE(line.GetIsTransparent());
  EXPECT_TRUE(line.GetIsDepthSensitive());
  EXPECT_TRUE(line.GetIsDepthLeading());
  EXPECT_FALSE(line.UseSymbolSize());
  EXPECT_EQ(line.GetNrSubItems(), 1);
  EXPECT_EQ(line.GetSubItem(0), nullptr);

  // Switching the depth test off leaves the stored leading flag true, but the Get variant combines
  // both switches and answers false. Drawing code that asked IsDepthLeading alone would miss that.
  line.SetIsDepthSensitive(false);
  EXPECT_TRUE(line.IsDepthLeading());
  EXPECT_FALSE(line.GetIsDepthLeading());
}

TEST_F(PlotRecTest, BasicPropertiesResolveSystemColours) {
  TPlotRecLine line;
  // clBtnFace carries the clSystemColor marker bits. The setter has to resolve it to plain RGB at
  // once, which the masked comparison with 0 checks; the second overload then takes colour and
  // width from another record.
  line.SetBasicProperties(clBtnFace, 2.5);
  EXPECT_EQ(line.Color(), ColorToRGB(clBtnFace));
  EXPECT_EQ(line.Color() & clSystemColor, 0);
  EXPECT_EQ(line.LineWidth(), 2.5);

  TPlotRecLine copy;
  copy.SetBasicProperties(line);
  EXPECT_EQ(copy.Color(), line.Color());
  EXPECT_EQ(copy.LineWidth(), 2.5);
}

TEST_F(PlotRecTest, AModelRecordWithoutSideStandsForNothing) {
  TPlotRecLine line;
  EXPECT_EQ(line.GetSide(), esNone);
  EXPECT_EQ(line.GetShortDescription(&FModel), "");
  EXPECT_EQ(line.ChainNo(), 0);
  EXPECT_EQ(line.ElemNo(), 0);
  EXPECT_EQ(line.LargeGroup(), nullptr);
  // The list is not empty and its record is not null, yet the search answers null: a model record
  // without a side does not count as describable.
  TPlotRecList picked{&line};
  EXPECT_EQ(FindFirstModelPlotRec(&picked), nullptr);
}

TEST_F(PlotRecTest, ModelRecordsDescribeTheirSideByKind) {
  struct TCase {
    T3DElemSide* Side;
    bool WithModel;
    std::string Description;
  };
  // The bracket holds the name that the description gives the object with the same ref, so soil 1
  // becomes [Soil_1_1]. Without a model a soil side falls back to its material, while the
  // discontinuity and the anchor drop the bracket. The 2D triangle has no bracket even with a
  // model, and a point load gives an empty text.
  const TCase cases[] = {
      {FRecords.SoilSide(1, esSoil_Triangle_2D), true, "Soil 1 (cluster 1)"},
      {FRecords.SoilSide(1, esSoil_TSide_1), true, "Soil 1 (cluster 1) [Soil_1_1]"},
      {FRecords.SoilSide(2, esSoil_TSide_4), true, "Soil 2 (cluster 2) [Soil_2_1]"},
      {FRecords.SoilSide(1, esSoil_TSide_1), false, "Soil 1 (cluster 1) [Sand]"},  // no model: its material
      {FRecords.StructureSide(TStructureType::fsPlate), true, "Plate 1 [Plate_1]"},
      {FRecords.StructureSide(TStructureType::fsDiscontinuity3D), false, "Discontinuity 1"},
      {FRecords.OwnStructureSide<TStructureFixedAnchor>(7), false, "Fixed-end anchor 7"},
      {FRecords.StructureSide(TStructureType::fsPointLoad), true, ""},
  };
  for (const TCase& c : cases) {
    TPlotRecLine line;
    line.SetElemSide(c.Side);
    EXPECT_EQ(line.GetSide(), c.Side->Side());
    EXPECT_EQ(line.GetShortDescription(c.WithModel ? &FModel : nullptr), c.Description);
  }
}

TEST_F(PlotRecTest, OnlyGroupedStructureKindsAnswerTheirStructuresGroups) {
  T3DElemSide* plateSide = FRecords.StructureSide(TStructureType::fsPlate);
  T3DElemSide* anchorSide = FRecords.OwnStructureSide<TStructureFixedAnchor>(7);
  TStructureGroup large(plateSide->Structure());
  TStructureGroup small(plateSide->Structure());
  // Plate and anchor structures receive the same two groups, so the different answers below can
  // come only from the kind of structure, not from a group that was left unset.
  for (T3DElemSide* side : {plateSide, anchorSide}) {
    side->Structure()->SetLargeGroup(&large);
    side->Structure()->SetSmallGroup(&small);
  }
  TPlotRecLine plate;
  plate.SetElemSide(plateSide);
  EXPECT_EQ(plate.LargeGroup(), &large);
  EXPECT_EQ(plate.SmallGroup(), &small);
  EXPECT_EQ(plate.ChainNo(), 1);
  EXPECT_EQ(plate.ElemNo(), 1);

  TPlotRecLine anchor;
  anchor.SetElemSide(anchorSide);
  EXPECT_EQ(anchor.GetShortDescription(nullptr), "Fixed-end anchor 7");
  EXPECT_EQ(anchor.LargeGroup(), nullptr);
  EXPECT_EQ(anchor.SmallGroup(), nullptr);
  // The groups are locals of this test, while the structures were handed pointers to them.
  // Resetting both pointers here keeps the structures from pointing at destroyed groups once the
  // test body ends.
  for (T3DElemSide* side : {plateSide, anchorSide}) {
    side->Structure()->SetLargeGroup(nullptr);
    side->Structure()->SetSmallGroup(nullptr);
  }
}

TEST_F(PlotRecTest, ModelPropertiesPassTheSideThroughItsSetter) {
  TPlotRecLine source;
  source.SetBasicProperties(0x123456, 3);
  source.SetElemSide(FRecords.StructureSide(TStructureType::fsPlate));
  TPlotRecTriangle triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, false, false, nullptr);
  // The triangle has to start one-sided for the last check to mean anything. Taking over the
  // plate's side through SetElemSide derives two-sidedness anew; copying the bare pointer would
  // leave it false.
  ASSERT_FALSE(triangle.IsTwoSided());
  triangle.SetModelProperties(source);
  EXPECT_EQ(triangle.ElemSide(), source.ElemSide());
  EXPECT_EQ(triangle.Color(), 0x123456);
  EXPECT_EQ(triangle.LineWidth(), 3);
  EXPECT_TRUE(triangle.IsTwoSided());
}

TEST_F(PlotRecTest, TheFirstDescribableRecordPassesOverThoseLackingTheirModelObject) {
  TPlotRecSymbolNode noNode;
  TPlotRecSymbolNode node;
  node.SetNode(FRecords.Data().Nodes()[0]);
  TPlotRecSymbolStressPoint noStressPoint;
  TPlotRecSymbolPointSupport noSpring;
  TPlotRecSymbolAnchor noAnchor;
  TPlotRecLine noSide;
  TPlotRecText text;
  TPlotRecArrow arrow;

  EXPECT_EQ(FindFirstModelPlotRec(nullptr), nullptr);
  struct TCase {
    TPlotRecList Picked;
    TPlotRec* Found;
  };
  // A text and an arrow count as they are, whereas a node symbol needs its node and a line its
  // side. List order decides between candidates: with an empty node, an empty line, a filled node
  // and a text, the filled node wins.
  const TCase cases[] = {
      {{}, nullptr},
      {{&noNode, &text}, &text},
      {{&noSide, &noStressPoint, &noSpring, &noAnchor, &noNode}, nullptr},
      {{&noNode, &noSide, &node, &text}, &node},
      {{&arrow, &node}, &arrow},
  };
  for (const TCase& c : cases) EXPECT_EQ(FindFirstModelPlotRec(&c.Picked), c.Found);
}

}  // namespace plot_rec_test
}  // namespace qvx
