/*
 * Checks how legacy material sets, their lists and soil model definitions are numbered, found and
 * bounded. A list makes an entry on the first Add of a key and returns the same pointer
 * afterwards, so the tests prove identity by comparing pointers. Bad set numbers and bad array
 * positions raise the same range error, which is checked by its message.
 */
#include "model/datamodel/MaterialSets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestChecks.h"

using namespace qvx;
using qvx::test::MessageRaisedBy;

TEST(LegacyMaterialSets, SoilSetNumbersAreSixteenBitAndNewSetsStartEmpty) {
  EXPECT_EQ(MessageRaisedBy<ERangeError>([] { TSoilMatSet set(65536); }), "Range check error");
  EXPECT_EQ(MessageRaisedBy<ERangeError>([] { TSoilMatSet set(-1); }), "Range check error");
  // 65535 is the largest number sixteen bits hold; 65536 and -1 above are the nearest values
  // outside.
  const TSoilMatSet set(65535);
  EXPECT_EQ(set.No, 65535);
  EXPECT_EQ(set.dBaseID, 15262367);
  EXPECT_EQ(set.Name(), "");
  EXPECT_EQ(set.GetModelDef(), nullptr);
  EXPECT_EQ(set.NStateParam(), 0);
  // ProLay counts from 1 to 500, so positions 0 and 501 below must raise.
  for (int i = 1; i <= 500; ++i) ASSERT_EQ(set.ProLay[i], 0.0) << i;
  EXPECT_EQ(MessageRaisedBy<ERangeError>([&] { (void)set.ProLay[0]; }), "Range check error");
  EXPECT_EQ(MessageRaisedBy<ERangeError>([&] { (void)set.ProLay[501]; }), "Range check error");
}

TEST(LegacyMaterialSets, InitialVoidRatioFollowsThePorosity) {
  TSoilMatSet set(1);
  // The ratio is n / (1 - n): 0.2 / 0.8 = 0.25. Within 1e-11 of 1, on either side, the result is
  // 1e100 instead of a huge or negative quotient.
  const struct {
    double Porosity;
    double VoidRatio;
  } cases[] = {{0.5, 1.0}, {0.2, 0.25}, {1.0, 1e100}, {1.0 - 1e-11, 1e100}, {1.0 + 1e-11, 1e100}, {0.0, 0.0}};
  for (const auto& c : cases) {
    set.ProLay[TSoilMatSet::kPorosityPosition] = c.Porosity;
    EXPECT_DOUBLE_EQ(set.InitialVoidRatio(), c.VoidRatio) << c.Porosity;
  }
}

TEST(LegacyMaterialSets, ModelNumbersAboveTwentyAreUserDefined) {
  TSoilMatSet set(3);
  set.SetSoilModel(20);
  EXPECT_FALSE(set.IsUserDefinedSoilModel());
  set.SetSoilModel(21);
  EXPECT_TRUE(set.IsUserDefinedSoilModel());
}

TEST(LegacyMaterialSets, NamesAreShortStringsInTheAnsiCodePage) {
  TSoilMatSetList list;
  TSoilMatSet* set = list.Add(7);
  set->SetName(std::string(300, 'x'));
  EXPECT_EQ(set->Name().size(), 255u);
  // The literal is split because a hex escape takes in following hex digits, and the b of "ber" is
  // one. The name holds the single byte FC; the description returns it as the UTF-8 pair C3 BC.
  set->SetName(
      "Ton \xFC"
      "ber Sand");  // u-umlaut in Windows-1252
  EXPECT_EQ(list.GetMatDescription(7),
            "Ton \xC3\xBC"
            "ber Sand");
  EXPECT_EQ(list.GetMatDescription(8), "Unknown");
}

TEST(LegacyMaterialSets, ListsFindOrMakeEntriesByNumber) {
  TSoilMatSetList soils;
  TSoilMatSet* first = soils.Add(4);
  EXPECT_EQ(soils.Add(4), first);
  soils.Add(2);
  EXPECT_EQ(soils.Count(), 2);
  EXPECT_EQ(soils.Get(2)->No, 2);
  EXPECT_EQ(soils.Get(3), nullptr);
  // Get takes a set number, GetSoilMatSet a position from 0: position 0 is set 4, which was added
  // first.
  EXPECT_EQ(soils.GetSoilMatSet(0), first);

  std::vector<int> numbers;
  for (auto it = soils.GetEnumerator(); it.MoveNext();) numbers.push_back(it.Current()->No);
  EXPECT_EQ(numbers, (std::vector<int>{4, 2}));
  TSoilMatSetList empty;
  EXPECT_FALSE(empty.GetEnumerator().MoveNext());

  TBeamMatSetList beams;
  TBeamMatSet* beam = beams.Add(-3);  // beam numbers are plain integers
  EXPECT_EQ(beams.Add(-3), beam);
  EXPECT_EQ(beam->EIx, 0.0);
  EXPECT_EQ(beams.Get(1), nullptr);
}

TEST(LegacyMaterialSets, ModelDefinitionsMatchLibraryNamesExactly) {
  TSoilModelDefList models;
  TSoilModelDef* model = models.Add("Hypo", 2, "usermod64.so");
  // Library name and model number form the key. The display name is not part of it, and the first
  // one given stays.
  EXPECT_EQ(models.Add("Other name", 2, "usermod64.so"), model);
  EXPECT_EQ(models.Get("usermod64.so", 2), model);
  EXPECT_EQ(models.Get("UserMod64.so", 2), nullptr);
  EXPECT_EQ(models.Get("usermod64.so", 1), nullptr);
  EXPECT_EQ(model->Name, "Hypo");
  // The names start at position 31, so 30 raises below.
  EXPECT_EQ(model->ProLayNames[31], "");
  model->ProLayUnits[500] = "kPa";
  EXPECT_EQ(model->ProLayUnits[500], "kPa");
  EXPECT_EQ(MessageRaisedBy<ERangeError>([&] { (void)model->ProLayNames[30]; }), "Range check error");

  TSoilMatSet set(1);
  set.SetModelDef(model);
  EXPECT_EQ(set.GetModelDef(), model);  // the set refers to the list's definition, never owns it
}
