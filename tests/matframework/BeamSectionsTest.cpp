/*
 * Checks the cross-section parameters derived for beam materials. Most tests set up a section
 * through the fixture, either a predefined shape with its sizes or user-defined values, and read
 * the derived parameters back by name. The expected numbers come from a reference table, from
 * hand-worked sections and from relations between the parameters themselves. The last test calls
 * the constructor functions directly, without a material.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXStructuralFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace beam_sections_test {

using test::MessageOf;
using SMF = TStructMXParametersConstructorFunctions;

struct BeamSectionsTest : ::testing::Test, test::mxstruct::BeamMaterialFixture {};

TEST_F(BeamSectionsTest, SectionsMatchTheReferenceTable) {
  const auto rows = test::ReferenceRows("beam_section");
  // An empty or truncated table would let the loop below pass without checking anything, so the
  // test stops here.
  ASSERT_GE(rows.size(), 5u) << QVX_MATFRAMEWORK_REFERENCE_TABLE;
  // The order must match the table: columns 0 to 4 hold type, D, t, H and W, and column 5 + i
  // holds the expected value of names[i].
  const char* const names[] = {"A", "I2", "I3", "W2", "W3", "H2eq", "H3eq", "Aeq", "W2eq", "W3eq"};
  for (const auto& row : rows) {
    Section(static_cast<TMXStructural_PredefinedCrossSectionType>(row[0]), row[1], row[2], row[3], row[4]);
    // The tolerance is relative above 1 and absolute below it: an expected 250 allows 2.5e-10, an
    // expected 0.18 allows 1e-12.
    for (int i = 0; i < 10; ++i)
      EXPECT_NEAR(Shown(names[i]), row[5 + i], 1e-12 * std::max(1.0, std::fabs(row[5 + i])))
          << names[i] << " of type " << row[0] << " D " << row[1] << " t " << row[2] << " H " << row[3] << " W "
          << row[4];
  }
}

TEST_F(BeamSectionsTest, DocumentedSections) {
  // For D = 0.5 the area is π·0.5²/4, I2 is π·0.5⁴/64, and W3 is that inertia divided by the
  // radius 0.25.
  Section(mxspcstSolidCircularBeam, 0.5, 0.0, 0.0, 0.0);
  EXPECT_NEAR(Shown("A"), 0.19634954, 1e-8);
  EXPECT_NEAR(Shown("I2"), 0.0030679616, 1e-10);
  EXPECT_NEAR(Shown("W3"), 0.012271846, 1e-9);
  // H = 0.6 and W = 0.3 give I2 = 0.6·0.3³/12 = 0.00135 and I3 = 0.3·0.6³/12 = 0.0054. The
  // equivalent heights of a rectangle are its own sides.
  Section(mxspcstSolidRectangularBeam, 0.0, 0.0, 0.6, 0.3);
  EXPECT_NEAR(Shown("A"), 0.18, 1e-15);
  EXPECT_NEAR(Shown("I2"), 0.00135, 1e-15);
  EXPECT_NEAR(Shown("I3"), 0.0054, 1e-15);
  EXPECT_NEAR(Shown("H2eq"), 0.6, 1e-12);
  EXPECT_NEAR(Shown("H3eq"), 0.3, 1e-12);
  // A wall thicker than the radius gives a negative area, which reads 0.
  Section(mxspcstCircularTube, 0.5, 0.6, 0.0, 0.0);
  EXPECT_EQ(Shown("A"), 0.0);
  // A tube without diameter has no section modulus.
  Section(mxspcstCircularTube, 0.0, 0.1, 0.0, 0.0);
  EXPECT_EQ(Shown("W2"), 0.0);
}

TEST_F(BeamSectionsTest, UserDefinedSectionsAndZeroAreas) {
  TMaterialXTools::SetInternalEnumValueFrom(M(), "CrossSectionType", mxscstUserDefined);
  Store("ADirect", 0.18);
  Store("I2Direct", 0.00135);
  Store("I3Direct", 0.0054);
  // The equivalent section follows the shown values, whichever their source.
  EXPECT_NEAR(Shown("Aeq"), 0.18, 1e-12);
  // The inertias stay non-zero, so a division by this area would show as infinity or NaN; exact
  // zeros are expected instead.
  Store("ADirect", 0.0);
  for (const char* name : {"H2eq", "H3eq", "Aeq", "W2eq", "W3eq", "YieldStress_eq", "Npeq", "Mp2eq"})
    EXPECT_EQ(Shown(name), 0.0) << name;
}

TEST_F(BeamSectionsTest, EquivalentYieldStressInTheCriticalDirection) {
  // A user-defined section whose moduli are no rectangle's, so that the two directions differ.
  TMaterialXTools::SetInternalEnumValueFrom(M(), "CrossSectionType", mxscstUserDefined);
  for (const auto& [name, value] : {std::pair<const char*, double>{"ADirect", 0.2},
                                    {"I2Direct", 0.001},
                                    {"I3Direct", 0.004},
                                    {"W2Direct", 0.006},
                                    {"W3Direct", 0.02}})
    Store(name, value);
  Store("YieldStress", 2.0e8);
  TMaterialXTools::SetInternalEnumValueFrom(M(), "CriticalDirection", mxscdLocalDirection2);
  const double eq2 = Shown("YieldStress_eq");
  // The equivalent stress keeps the moment of the critical direction: 0.006 · 2.0e8 = 1.2e6 here,
  // and 0.02 · 2.0e8 = 4.0e6 for direction 3 below.
  EXPECT_NEAR(eq2 * Shown("W2eq"), Shown("W2") * 2.0e8, 1e-3);
  TMaterialXTools::SetInternalEnumValueFrom(M(), "CriticalDirection", mxscdLocalDirection3);
  const double eq3 = Shown("YieldStress_eq");
  EXPECT_NEAR(eq3 * Shown("W3eq"), Shown("W3") * 2.0e8, 1e-3);
  EXPECT_NE(eq2, eq3);
  // Direction 3 is still selected, so its stress applies to the normal force and to both moments.
  // Only Mp3eq therefore equals the real section's value.
  EXPECT_NEAR(Shown("Npeq"), Shown("Aeq") * eq3, 1e-3);
  EXPECT_NEAR(Shown("Mp2eq"), Shown("W2eq") * eq3, 1e-3);
  EXPECT_NEAR(Shown("Mp3eq"), Shown("W3") * 2.0e8, 1e-3);
}

TEST(BeamSectionFunctionsTest, UnknownTypesRaise) {
  // 7 names no predefined shape. The sizes are the same in every call, and the message has to
  // quote the number.
  const auto unknown = static_cast<TMXStructural_PredefinedCrossSectionType>(7);
  EXPECT_EQ(MessageOf([&] { SMF::SectionArea(unknown, 1, 0, 1, 1); }), "Unable to calculate area for beam type of: 7");
  EXPECT_EQ(MessageOf([&] { SMF::SectionW2(unknown, 1, 0, 1, 1); }), "Unable to calculate W2 for beam type of: 7");
  EXPECT_EQ(MessageOf([&] { SMF::SectionW3(unknown, 1, 0, 1, 1); }), "Unable to calculate W3 for beam type of: 7");
  EXPECT_THROW(SMF::SectionI2(unknown, 1, 0, 1, 1), EStructuralMaterialXDerivedParametersConstructor);
  EXPECT_THROW(SMF::SectionI3(unknown, 1, 0, 1, 1), EStructuralMaterialXDerivedParametersConstructor);
}

}  // namespace beam_sections_test
}  // namespace qvx
