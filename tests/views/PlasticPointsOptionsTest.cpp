// The plastic-point boxes and the geometry flags they stand for, both ways.
#include "ui/views/PlasticPointsOptions.h"

#include <gtest/gtest.h>

namespace qvx {
namespace plastic_points_options_test {

using namespace plastic_point_flags;

// Each kind has an accurate and an inaccurate flag. A checked kind gives both, or just the
// inaccurate one when OnlyInaccurate is on. That box adds no flag by itself, so without a kind the
// set stays empty.
TEST(PlasticPointsOptionsTest, BoxesGiveTheirAccurateAndInaccurateFlags) {
  struct Case {
    const char* Name;
    TPlasticPointsChoice Choice;
    TGeometryFlagSet Expected;
  };
  TPlasticPointsChoice all;
  // Fills the kinds only and leaves Elastic off. That is why "every kind" expects 12 flags, two
  // for each of six kinds, and no kElastic.
  all.Kinds.fill(true);
  TPlasticPointsChoice allInaccurate = all;
  allInaccurate.OnlyInaccurate = true;
  TPlasticPointsChoice failureInaccurate;
  failureInaccurate.Kind(TPlasticKind::Failure) = true;
  failureInaccurate.OnlyInaccurate = true;
  TPlasticPointsChoice onlyInaccurateBox;
  onlyInaccurateBox.OnlyInaccurate = true;
  const Case cases[] = {
      {"nothing checked", {}, {}},
      {"only the inaccurate box", onlyInaccurateBox, {}},
      {"elastic", {true, {}, false}, {kElastic}},
      {"every kind", all, {40, 76, 41, 77, 42, 78, 43, 79, 44, 80, 92, 93}},
      {"every kind, inaccurate only", allInaccurate, {76, 77, 78, 79, 80, 93}},
      {"failure, inaccurate only", failureInaccurate, {kInaccurateFailure}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlasticPointsFlagsOf(c.Choice), c.Expected) << c.Name;
}

// Either flag of a kind checks its box. OnlyInaccurate comes on when an inaccurate flag is there
// and no kind has its accurate one. Elastic does not count: beside kInaccurateLiquefaction it
// leaves the box on.
TEST(PlasticPointsOptionsTest, FlagsCheckTheirBoxes) {
  struct Case {
    const char* Name;
    TGeometryFlagSet Flags;
    bool Elastic, Failure, Liquefaction, OnlyInaccurate;
  };
  // The mixed set {kCap, kInaccurateFailure} cannot be kept by the boxes. It reads as both kinds
  // with OnlyInaccurate off, and writing that back gives four flags.
  const Case cases[] = {
      {"empty", {}, false, false, false, false},
      {"inaccurate failure only", {kInaccurateFailure}, false, true, false, true},
      {"accurate and inaccurate failure", {kFailure, kInaccurateFailure}, false, true, false, false},
      {"an accurate kind beside an inaccurate one", {kCap, kInaccurateFailure}, false, true, false, false},
      {"inaccurate liquefaction", {kElastic, kInaccurateLiquefaction}, true, false, true, true},
      {"elastic alone", {kElastic}, true, false, false, false},
  };
  for (const Case& c : cases) {
    const TPlasticPointsChoice choice = PlasticPointsChoiceOf(c.Flags);
    EXPECT_EQ(choice.Elastic, c.Elastic) << c.Name;
    EXPECT_EQ(choice.Kind(TPlasticKind::Failure), c.Failure) << c.Name;
    EXPECT_EQ(choice.Kind(TPlasticKind::Liquefaction), c.Liquefaction) << c.Name;
    EXPECT_EQ(choice.OnlyInaccurate, c.OnlyInaccurate) << c.Name;
  }
  // Whatever the boxes read from a set, they give it back when it is one the boxes can make.
  for (const TGeometryFlagSet flags : {TGeometryFlagSet{kInaccurateFailure, kInaccurateCap},
                                       TGeometryFlagSet{kElastic, kTensionCutoff, kInaccurateTensionCutoff}})
    EXPECT_EQ(PlasticPointsFlagsOf(PlasticPointsChoiceOf(flags)), flags);
}

TEST(PlasticPointsOptionsTest, OptionBitsMakeKindsAvailable) {
  // These two kinds need no option bit, so they are available even with 0.
  for (TPlasticKind kind : {TPlasticKind::Failure, TPlasticKind::TensionCutoff}) {
    EXPECT_TRUE(IsPlasticKindAvailable(0, kind));
  }
  const std::pair<TPlasticKind, std::uint8_t> bits[] = {{TPlasticKind::Cap, 0x01},
                                                        {TPlasticKind::CapHardening, 0x02},
                                                        {TPlasticKind::Hardening, 0x04},
                                                        {TPlasticKind::Liquefaction, 0x08}};
  for (const auto& [kind, bit] : bits) {
    EXPECT_TRUE(IsPlasticKindAvailable(bit, kind)) << int(bit);
    // Turns on the other three bits instead. For 0x02 the mask is 0x0D, and CapHardening must
    // still be unavailable, so no bit opens a kind other than its own.
    EXPECT_FALSE(IsPlasticKindAvailable(static_cast<std::uint8_t>(0x0F & ~bit), kind)) << int(bit);
  }
}

TEST(PlasticPointsOptionsTest, PlateBoxesMapOneFlagEach) {
  // Plates have no accurate and inaccurate pairs, so four boxes give exactly four flags.
  EXPECT_EQ(PlatePlasticPointsFlagsOf({true, true, true, true}),
            (TGeometryFlagSet{kElastic, kDirection1, kDirection2, kDirectionBoth}));
  EXPECT_TRUE(PlatePlasticPointsFlagsOf({}).Empty());
  // kFailure belongs to no plate box and is passed over, leaving just the third box checked.
  EXPECT_EQ(PlatePlasticPointsChoiceOf({kDirection2, kFailure}),
            (TPlatePlasticPointsChoice{false, false, true, false}));
}

}  // namespace plastic_points_options_test
}  // namespace qvx
