/*
 * Checks the plate and geogrid parameters that are derived from stored ones: thickness, moduli,
 * stiffnesses, capacities and diagram slopes. Tests put raw values in with Store, read the derived
 * value with Shown, write through a parameter with Type and look at what that left behind with
 * Stored. Two switches steer the derivation: the geometry of the current client decides where d
 * and the moduli come from, and Isotropic ties the second direction to the first. Both are state
 * shared by the calls of a test, so the order of the statements matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/matframework/ReferenceTable.h"
#include "tests/support/MaterialXStructuralFixtures.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace plate_geogrid_test {

using test::MessageOf;

// The test base and the material fixture are separate bases, which lets the tests call Store,
// Shown, Type and the other helpers without a prefix.
struct PlateGeogridTest : ::testing::Test, test::mxstruct::PlateMaterialFixture {};

TEST_F(PlateGeogridTest, ThicknessAndYoungsModulusFollowTheClientGeometry) {
  Store("EA1Direct", 1.2e7);
  Store("EA2Direct", 6.0e6);
  Store("EIDirect", 1.0e5);
  Store("E1Direct", 2.1e8);
  Store("E2Direct", 1.1e8);
  // Differs on purpose from the 2D thickness of 0.316, as the stored moduli differ from the 2D
  // ones, so a value shown tells which geometry it was read from.
  Store("D3d", 0.25);
  {
    test::ScopedMaterialXClient client(mxcgt2D);
    // In 2D, d = √(12 EI / EA1) = √(12 · 1e5 / 1.2e7) = √0.1 = 0.3162278. The moduli are the axial
    // stiffnesses over d: 1.2e7 / 0.3162278 = 3.7947e7 for E1.
    EXPECT_NEAR(Shown("D2d"), 0.3162278, 1e-7);
    EXPECT_NEAR(Shown("d"), 0.3162278, 1e-7);
    EXPECT_NEAR(Shown("E1"), 3.7947332e7, 1.0);
    EXPECT_NEAR(Shown("E2"), 6.0e6 / std::sqrt(0.1), 1e-6);
    // Without axial stiffness there is no 2D thickness, and so no modulus.
    Store("EA1Direct", 0.0);
    EXPECT_EQ(Shown("D2d"), 0.0);
    EXPECT_EQ(Shown("E1"), 0.0);
    // Puts the axial stiffness back after the zero case, before d is written.
    Store("EA1Direct", 1.2e7);
    // Writing d stores the 3D thickness in either geometry.
    Type("d", 0.4);
    EXPECT_EQ(Stored("D3d"), 0.4);
  }
  // The 2D client has gone out of scope, so d is again the stored 3D thickness, here the 0.4 typed
  // under 2D, and the moduli are the stored ones.
  EXPECT_EQ(Shown("d"), 0.4);
  EXPECT_EQ(Shown("E1"), 2.1e8);
  EXPECT_EQ(Shown("E2"), 1.1e8);
  Type("E1", 2.0e8);
  EXPECT_EQ(Stored("E1Direct"), 2.0e8);
  // Without a client there is no geometry to choose by.
  test::ScopedMaterialXClient none(mxcgtNone);
  EXPECT_EQ(MessageOf([&] { Shown("d"); }), "TMaterialXClient_Abstract is not instantiated yet");
}

TEST_F(PlateGeogridTest, TwoDimensionalPlatesMatchTheReferenceTable) {
  const auto rows = test::ReferenceRows("plate_2d");
  // Without this check an empty table would let the loop below pass with nothing compared.
  ASSERT_GE(rows.size(), 3u) << QVX_MATFRAMEWORK_REFERENCE_TABLE;
  test::ScopedMaterialXClient client(mxcgt2D);
  // Needed for the G12 column, which is derived from E1 and nu; for an anisotropic plate the
  // stored G12 would be shown.
  Isotropic(true);
  for (const auto& row : rows) {
    Store("EA1Direct", row[0]);
    Store("EIDirect", row[1]);
    Store("StructNu12", row[2]);
    // Columns 0 to 2 are the inputs EA, EI and nu; columns 3 to 5 are the results, in the order of
    // the names below.
    const double expected[] = {row[3], row[4], row[5]};
    const char* names[] = {"d", "E1", "G12"};
    // The tolerance is absolute for results up to 1 and relative above that: an expected 8e7 may
    // be off by 8e-5.
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(Shown(names[i]), expected[i], 1e-12 * std::max(1.0, std::fabs(expected[i])))
          << names[i] << " of EA " << row[0] << " EI " << row[1] << " nu " << row[2];
  }
}

TEST_F(PlateGeogridTest, AnIsotropicPlateDerivesItsShearModuliFromE1AndNu) {
  Store("E1Direct", 2.1e8);
  Store("E2Direct", 1.0e8);
  Store("StructNu12", 0.3);
  // Two Poisson's ratios with different values: StructNu shows this one, while G12 is derived with
  // the 0.3 of StructNu12.
  Store("StructNuDirect", 0.25);
  Store("G12Direct", 7.0e6);
  Store("G13Direct", 6.0e6);
  Store("G23Direct", 5.0e6);
  // Anisotropic: the stored values, and no Poisson's ratio whatever is stored.
  EXPECT_EQ(Shown("G12"), 7.0e6);
  EXPECT_EQ(Shown("G13"), 6.0e6);
  EXPECT_EQ(Shown("G23"), 5.0e6);
  EXPECT_EQ(Shown("StructNu"), 0.0);
  EXPECT_EQ(Shown("E2"), 1.0e8);
  Isotropic(true);
  EXPECT_EQ(Shown("StructNu"), 0.25);
  EXPECT_EQ(Shown("E2"), 2.1e8);
  // G12 = E1 / (2 (1 + nu)) = 2.1e8 / 2.6 = 8.0769e7. With the ratio 0.25 it would be 8.4e7.
  EXPECT_NEAR(Shown("G12"), 8.0769231e7, 1.0);
  EXPECT_EQ(Shown("G13"), Shown("G12"));
  EXPECT_EQ(Shown("G23"), Shown("G12"));
  // Typing G12 stores it and moves E1 to match.
  Type("G12", 8.0e7);
  EXPECT_EQ(Stored("G12Direct"), 8.0e7);
  // The same relation solved for E1: 8.0e7 · 2.6 = 2.08e8. Reading G12 back therefore gives the
  // typed value.
  EXPECT_NEAR(Stored("E1Direct"), 2.08e8, 1e-6);
  EXPECT_NEAR(Shown("G12"), 8.0e7, 1e-6);
  // Makes 2 (1 + nu) zero. The derivation raises here, unlike the zero thickness and zero
  // stiffness cases elsewhere, which show 0.
  Store("StructNu12", -1.0);
  EXPECT_EQ(MessageOf([&] { Shown("G12"); }), "Calculation failed due to division by zero.");
  // Anisotropic, typing G12 leaves E1 alone.
  Isotropic(false);
  Type("G12", 9.0e7);
  // The ratio is still -1, so a tied E1 would have become 9.0e7 · 0 = 0.
  EXPECT_NEAR(Stored("E1Direct"), 2.08e8, 1e-6);
}

TEST_F(PlateGeogridTest, StiffnessesCapacitiesAndEquivalentForcesOfThePlateSection) {
  Store("D3d", 0.2);
  Store("E1Direct", 3.0e7);
  Store("E2Direct", 1.0e7);
  // Stiffness per direction is E · d, 3.0e7 · 0.2 = 6.0e6, and rigidity is E · d³ / 12, 3.0e7 ·
  // 0.008 / 12 = 2.0e4.
  EXPECT_NEAR(Shown("AxialStiffness1"), 6.0e6, 1e-6);
  EXPECT_NEAR(Shown("AxialStiffness2"), 2.0e6, 1e-6);
  EXPECT_NEAR(Shown("FlexuralRigidity1"), 0.008 / 12.0 * 3.0e7, 1e-6);
  EXPECT_NEAR(Shown("FlexuralRigidity2"), 0.008 / 12.0 * 1.0e7, 1e-6);
  Store("YieldStress11", 2.4e5);
  Store("YieldStress22Direct", 1.2e5);
  Store("W11", 0.006);
  Store("W22Direct", 0.004);
  EXPECT_EQ(Shown("YieldStress22"), 1.2e5);
  EXPECT_EQ(Shown("W22"), 0.004);
  // The plastic moment is yield stress times W: 2.4e5 · 0.006 = 1440 and 1.2e5 · 0.004 = 480.
  EXPECT_NEAR(Shown("MP11eq"), 1440.0, 1e-9);
  EXPECT_NEAR(Shown("MP22eq"), 480.0, 1e-9);
  // Np = d M / (√3/6 d²): the rectangle of thickness d whose plastic moment is M.
  EXPECT_NEAR(Shown("Np1eq"), 1440.0 / (std::sqrt(3.0) / 6.0 * 0.2), 1e-6);
  Isotropic(true);
  EXPECT_EQ(Shown("YieldStress22"), 2.4e5);
  EXPECT_EQ(Shown("W22"), 0.006);
  EXPECT_NEAR(Shown("Np2eq"), Shown("Np1eq"), 1e-9);
  // The equivalent force divides by the thickness, so a zero thickness is answered with 0 instead
  // of a division.
  Store("D3d", 0.0);
  EXPECT_EQ(Shown("Np1eq"), 0.0);
  EXPECT_EQ(Shown("Np2eq"), 0.0);
}

TEST_F(PlateGeogridTest, DiagramStiffnessesAreTheSlopesOfTheFirstSegment) {
  // Rows are laid out flat as strain or curvature followed by force or moment. The slope is (400 -
  // 100) / (0.003 - 0.001) = 150000; the third row has no part in it.
  Diagram("MkappaDiagram", {0.001, 100.0, 0.003, 400.0, 0.01, 500.0});
  EXPECT_NEAR(Shown("EIMK"), 150000.0, 1e-6);
  Diagram("N1eps1", {0.0, 0.0, 0.02, 300.0});
  Diagram("N2eps2", {0.0, 0.0, 0.01, 50.0});
  EXPECT_NEAR(Shown("EA1NEps"), 15000.0, 1e-9);
  EXPECT_NEAR(Shown("EA2NEps"), 5000.0, 1e-9);
  Store("EA1Direct", 7000.0);
  Isotropic(true);
  // The isotropic value comes from the stored EA1Direct, 7000, and not from the slope of the first
  // diagram, 15000.
  EXPECT_EQ(Shown("EA2NEps"), 7000.0);
  // Two rows at one strain, or no rows, give no stiffness.
  Diagram("MkappaDiagram", {0.002, 100.0, 0.002, 400.0});
  EXPECT_EQ(Shown("EIMK"), 0.0);
  // A single row: the missing second row reads as zeros.
  Diagram("N1eps1", {0.01, 300.0});
  // With zeros as second row the slope is (0 - 300) / (0 - 0.01) = 30000.
  EXPECT_NEAR(Shown("EA1NEps"), 300.0 / 0.01, 1e-9);
  Diagram("N1eps1", {});
  EXPECT_EQ(Shown("EA1NEps"), 0.0);
}

TEST_F(PlateGeogridTest, AnMKappaBeamsModulusIsTheDiagramStiffnessOverI) {
  Store("I", 2e-4);
  Diagram("MkappaDiagram", {0.0, 0.0, 1.0, 1000.0});
  // EMK = EIMK / I = 1000 / 2e-4 = 5e6. The next diagram gives 50 / 0.002 = 25000, and 25000 /
  // 2e-4 = 1.25e8.
  EXPECT_NEAR(Shown("EMK"), 5e6, 1e-6);
  Diagram("MkappaDiagram", {0.0, 0.0, 0.002, 50.0, 0.01, 80.0});
  EXPECT_NEAR(Shown("EIMK"), 25000.0, 1e-6);
  EXPECT_NEAR(Shown("EMK"), 1.25e8, 1e-3);
  // No first segment: equal curvatures, a single row, no rows.
  const std::vector<double> noSegment[] = {{0.002, 10.0, 0.002, 50.0}, {0.002, 50.0}, {}};
  for (const std::vector<double>& rows : noSegment) {
    SCOPED_TRACE(rows.size());
    Diagram("MkappaDiagram", rows);
    EXPECT_EQ(Shown("EIMK"), 0.0);
    EXPECT_EQ(Shown("EMK"), 0.0);
  }
  // A section without second moment has no modulus rather than an infinite one.
  Diagram("MkappaDiagram", {0.0, 0.0, 1.0, 1000.0});
  // Values within 1e-13 of zero count as no second moment, whatever their sign; dividing 1000 by
  // 1e-13 would show 1e16.
  for (double i : {0.0, 1e-13, -1e-13}) {
    Store("I", i);
    EXPECT_EQ(Shown("EMK"), 0.0) << i;
  }
}

TEST_F(PlateGeogridTest, AnIsotropicGeogridTiesItsSecondDirectionToTheFirst) {
  Store("EA1Direct", 1000.0);
  Store("EA2Direct", 400.0);
  Store("EA1Short", 800.0);
  Store("EA1Long", 200.0);
  Store("EA2ShortDirect", 300.0);
  Store("EA2LongDirect", 100.0);
  Store("GAShortDirect", 90.0);
  Store("GADirect", 70.0);
  Store("Np1Direct", 50.0);
  Store("Np2Direct", 20.0);
  const char* names[] = {"EA2", "EA2Short", "EA2Long", "Np2", "GAShort", "GA"};
  const double anisotropic[] = {400.0, 300.0, 100.0, 20.0, 90.0, 70.0};
  // EA2, EA2Short and EA2Long repeat the first direction. GAShort and GA are half of EA1Short and
  // EA1: 800 / 2 = 400 and 1000 / 2 = 500. Np2 is 60, the Np1 typed below, not the 50 stored
  // above.
  const double isotropic[] = {1000.0, 800.0, 200.0, 60.0, 400.0, 500.0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(names[i]), anisotropic[i]) << names[i];
  // GALong scales GAShort by the long to short ratio of EA1: 90 · 200 / 800 = 22.5. A zero
  // EA1Short, tried at the end, gives 0.
  EXPECT_NEAR(Shown("GALong"), 90.0 * 200.0 / 800.0, 1e-12);
  Type("Np1", 60.0);
  EXPECT_EQ(Stored("Np2Direct"), 20.0);
  Isotropic(true);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Shown(names[i]), isotropic[i]) << names[i];
  // Typing Np1 on an isotropic geogrid writes both stored forces, while the anisotropic 60 before
  // it left Np2Direct at 20.
  Type("Np1", 65.0);
  EXPECT_EQ(Stored("Np1Direct"), 65.0);
  EXPECT_EQ(Stored("Np2Direct"), 65.0);
  Store("EA1Short", 0.0);
  EXPECT_EQ(Shown("GALong"), 0.0);
}

TEST_F(PlateGeogridTest, TypingEA1WithinAThousandthKeepsTheStoredValue) {
  Store("EA1Direct", 1000.0);
  // Off by 0.0005, so the edit is dropped and the stored 1000 stays exact. The next one is off by
  // 0.01 and is stored.
  Type("EA1", 1000.0005);
  EXPECT_EQ(Stored("EA1Direct"), 1000.0);
  Type("EA1", 1000.01);
  EXPECT_EQ(Stored("EA1Direct"), 1000.01);
}

}  // namespace plate_geogrid_test
}  // namespace qvx
