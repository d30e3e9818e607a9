/*
 * Checks the unit system through its public calls: factors and offsets, unit texts, the link from
 * simple units to the compounds built on them, notifications, and copying between systems. Two
 * tables indexed by quantity drive the broad tests, one for a system with changed units and one
 * for a new system; the other tests take one rule at a time with worked values. A system lives
 * inside a single test, so a unit set in one test cannot reach another. What the tests do share is
 * the process-wide superscript flag, which shapes exponent texts at the moment they are built, so
 * it is changed here only through SuperscriptDigitsScope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "objects/SystemOfUnits.h"
#include "tests/support/TestChecks.h"

namespace qvx {
namespace system_of_units_test {

constexpr double pi = std::numbers::pi;

// The tolerance is relative for expected values above 1 and an absolute 1e-12 below that. For 2e9
// it is 2e-3, which leaves room for the rounding of several multiplied factors; for 0.5 it is
// 1e-12.
void ExpectClose(double AActual, double AExpected, const std::string& AWhat) {
  EXPECT_NEAR(AActual, AExpected, 1e-12 * std::max(1.0, std::fabs(AExpected))) << AWhat;
}

// Restores the process-wide superscript flag.
struct SuperscriptDigitsScope {
  // The member initializer runs before the constructor body, so this reads the old flag before the
  // new value is set. Moving the read into the body after the set would restore the wrong value.
  bool Saved = SuperscriptDigitsEnabled();
  explicit SuperscriptDigitsScope(bool AValue) { SetSuperscriptDigitsEnabled(AValue); }
  // Restoring in the destructor also covers a test that leaves early through a failed ASSERT.
  ~SuperscriptDigitsScope() { SetSuperscriptDigitsEnabled(Saved); }
};

// Counts the notifications that reach its observer. The lambda captures this, so a Counter has to
// stay where it was created: a copy's observer would go on counting in the original.
struct Counter {
  int Count = 0;
  TObserver Observer{[this](TObject*) { ++Count; }};
};

// ---------------------------------------------------------------------------
// Every quantity, both ways, in a system whose simple units are all changed.

// Force kN, time h, length mm, mass t, temperature °C, temperature interval °F,
// power kW, energy kJ, angle (stored in degrees) rad, angle stored in radians °,
// atomic angle (stored in radians) rad.
void SetUserUnits(TSystemOfUnits& s) {
  s.Force->SetPresentationUnit("kN");
  s.Time->SetPresentationUnit("h");
  s.Length->SetPresentationUnit("mm");
  s.Mass->SetPresentationUnit("t");
  // The level and the interval get different units on purpose, so that mixing them up shows. A
  // level of 20 °C is stored as 293.15 K, offset included, while an interval of 9 °F is stored as
  // 5 K, by the factor 5/9 alone.
  s.Temperature->SetPresentationUnit("\u00B0C");
  s.TemperatureInterval->SetPresentationUnit("\u00B0F");
  s.Power->SetPresentationUnit("kW");
  s.Energy->SetPresentationUnit("kJ");
  s.Angle->SetPresentationUnit("rad");
  s.AngleRad->SetPresentationUnit("\u00B0");
  s.AtomicAngle->SetPresentationUnit("rad");
}

// One row pairs a value in the user unit with the same value in storage, and the test converts it
// in both directions. Text has to match exactly, including the order of the members and the
// separators.
struct QuantityCase {
  TQuantityType Quantity;
  const char* Text;     // presentation unit in the user units
  double Presentation;  // a value in that unit ...
  double SI;            // ... and the same value in the storage unit
};

// Dividing by a small angle gives a large number per radian: 2 kN/° is 2000 N per pi/180 rad,
// which is 2000 * 180 / pi N/rad.
constexpr double perDeg = 180.0 / pi;  // storage units per degree-based unit when stored per radian
// Rows stand in the order of TQuantityType, since the test uses the row index as the quantity.
// Values follow from the members: 2 kN·h/mm² is 2 * 1000 * 3600 / 1e-6 = 7.2e12. Many rows per
// hour start from 3600 so that the hour cancels: 3600 mm/h is 0.001 m/s. In a compound °C counts
// with factor 1 and no offset. The rows per second keep s although the time unit is h, so 9810
// mm/s² is 9.81. Texts such as mm4 hold only while superscript digits are off.
const QuantityCase kQuantityCases[] = {
    {qtDummy, "", 2, 2},
    {qtForce, "kN", 2, 2000},
    {qtTime, "h", 2, 7200},
    {qtLength, "mm", 2, 0.002},
    {qtMass, "t", 2, 2000},
    {qtTemperature, "\u00B0C", 20, 293.15},
    {qtTemperatureInterval, "\u00B0F", 9, 5},
    {qtPower, "kW", 2, 2000},
    {qtEnergy, "kJ", 2, 2000},
    {qtAngle, "rad", pi, 180},
    {qtAngleRad, "\u00B0", 180, pi},
    {qtAccelerationG, "g", 2, 2},
    {qtPercentage, "%", 2, 2},
    {qtFrequencyHertz, "Hz", 2, 2},
    {qtLinload, "kN/mm", 2, 2e6},
    {qtLinloadPerAngleRad, "kN/mm/\u00B0", 2, 2e6 * perDeg},
    {qtForcePerAngleRad, "kN/\u00B0", 2, 2000 * perDeg},
    {qtPressure, "kN/mm\u00B2", 2, 2e9},
    {qtPerPressure, "mm\u00B2/kN", 2, 2e-9},
    {qtSpeed, "mm/h", 3600, 0.001},
    {qtSpeedPerLength, "mm/h/mm", 3600, 1},
    {qtAcceleration, "mm/h\u00B2", 2, 2e-3 / (3600.0 * 3600.0)},
    {qtFlowrate, "mm\u00B3/h", 3600, 1e-9},
    {qtMassDensity, "t/mm\u00B3", 2, 2e12},
    {qtThermalConductivity, "kW/mm/\u00B0C", 2, 2e6},
    {qtSpecificHeat, "kJ/t/\u00B0C", 2, 2},
    {qtHeatInteraction, "kW/mm\u00B2/\u00B0C", 2, 2e9},
    {qtKinematicViscosity, "mm\u00B2/h", 3600, 1e-6},
    {qtDynamicViscosity, "kN\u00B7h/mm\u00B2", 2, 7.2e12},
    {qtDynamicViscosity_Mass, "t/mm/h", 3600, 1e6},
    {qtBendingStiffnessPerLength, "kN\u00B7mm\u00B2/mm", 2, 2},
    {qtBendingMoment, "kN\u00B7mm", 2, 2},
    {qtBendingMomentPerLength, "kN\u00B7mm/mm", 2, 2000},
    {qtBendingMomentPerLengthPerRad, "kN\u00B7mm/mm/\u00B0", 2, 2000 * perDeg},
    {qtVolumetricWeight, "kN/mm\u00B3", 2, 2e12},
    {qtPressurePerLength, "kN/mm\u00B2/mm", 2, 2e12},
    {qtSurface, "mm\u00B2", 2, 2e-6},
    {qtArea, "mm\u00B2", 2, 2e-6},
    {qtVolume, "mm\u00B3", 2, 2e-9},
    {qtLength4, "mm4", 2, 2e-12},
    {qtPerLength, "1/mm", 2, 2000},
    {qtMomentOfForce, "kN\u00B7mm", 2, 2},
    {qtLinloadPerLength, "kN/mm/mm", 2, 2e9},
    {qtLinloadPerLengthPerLength, "kN/mm/mm/mm", 2, 2e12},
    {qtLengthPerLength, "mm/mm", 2, 2},
    {qtPercentagePerLength, "%/mm", 2, 2000},
    {qtPerTime, "1/h", 3600, 1},
    {qtFlowratePerLength, "mm\u00B3/h/mm", 3600, 1e-6},
    {qtFlowratePerAngleRad, "mm\u00B3/h/\u00B0", 3600, 1e-9 * perDeg},
    {qtPerTemperature, "1/\u00B0C", 2, 2},
    {qtVapourDiffusion, "mm\u00B2/h", 3600, 1e-6},
    {qtThermalInsulance, "mm\u00B2\u00B7\u00B0C/kW", 2, 2e-9},
    {qtPowerCU, "kN\u00B7mm/h", 3600, 1},
    {qtHeatFlux, "kW/mm\u00B2", 2, 2e9},
    {qtHeatFluxInc, "kW/mm\u00B2/mm", 2, 2e12},
    {qtVapourFlux, "t/mm\u00B2/h", 3600, 1e9},
    {qtTemperatureInc, "\u00B0C/mm", 2, 2000},
    {qtTransferCoefficient, "kW/mm\u00B2/\u00B0C", 2, 2e9},
    {qtSpecificHeatCapacity, "kJ/t/\u00B0C", 2, 2},
    {qtLatentHeat, "kJ/t", 2, 2},
    {qtHeatGeneration, "kW/mm\u00B3", 2, 2e12},
    {qtDeltaHeatFlux, "kW/mm\u00B2", 2, 2e9},
    {qtTotalHeatFlux, "kW/mm", 2, 2e6},
    {qtTotalHeatFluxPerAngleRad, "kW/\u00B0", 2, 2000 * perDeg},
    {qtTotalVapourFlux, "t/h", 3600, 1000},
    {qtTotalVapourFluxPerLength, "t/h/mm", 3600, 1e6},
    {qtTotalVapourFluxPerAngleRad, "t/h/\u00B0", 3600, 1000 * perDeg},
    {qtSpecificSurfaceArea, "m\u00B2/g", 2, 2},
    {qtSpeedAlwaysPerSecond, "mm/s", 2, 0.002},
    {qtAccelerationAlwaysPerSecondSquare, "mm/s\u00B2", 2, 0.002},
    {qtGravity, "mm/s\u00B2", 9810, 9.81},
    {qtTimeAlwaysSecond, "s", 2, 2},
    {qtLengthAlwaysMM, "mm", 2, 2},
    {qtDrainageConductivity, "mm\u00B3/h/mm", 3600, 1e-6},
    {qtLength3PerLength, "mm\u00B3/mm", 2, 2e-6},
    {qtFlexuralRigidityPerLength, "kN\u00B7mm\u00B2/mm", 2, 2},
    {qtSurfaceTransfer, "kW/mm\u00B2/\u00B0C", 2, 2e9},
    {qtRotationalSpeedAlwaysPerSecond, "rad/s", pi, 180},
    {qtRotationalAccelerationAlwaysPerSecondSquare, "rad/s\u00B2", pi, 180},
    {qtTemperatureAlwaysKelvin, "K", 2, 2},
    {qtRotationalSpeedRadAlwaysPerSecond, "\u00B0/s", 180, pi},
    {qtPressurePerTemperature, "kN/mm\u00B2/\u00B0C", 2, 2e9},
    {qtAtomicAngle, "rad", 2, 2},
};
// A quantity added to the enumeration stops the build here until it has a row. This checks the
// number of rows only; their order is checked when the test runs.
static_assert(std::size(kQuantityCases) == EnumCount<TQuantityType>());

TEST(SystemOfUnitsTest, EveryQuantityConvertsBothWaysWithItsUnitText) {
  // Has to come before the system is built, because a compound forms its exponent text while it is
  // being built or refreshed.
  SuperscriptDigitsScope plainDigits(false);
  TSystemOfUnits units;
  SetUserUnits(units);
  for (std::size_t i = 0; i < std::size(kQuantityCases); ++i) {
    const QuantityCase& c = kQuantityCases[i];
    // Stops the test at the first row out of place, because name, unit and expected values of the
    // rows after it would no longer belong together.
    ASSERT_EQ(static_cast<std::size_t>(c.Quantity), i) << "the table follows the quantity order";
    const std::string what(QuantityTypeNames[i]);
    const TUnit_Abstract* unit = units.GetUnit(c.Quantity);
    EXPECT_EQ(unit->PresentationUnit(), c.Text) << what;
    ExpectClose(unit->ToSI(c.Presentation), c.SI, what + " to storage");
    // Starts from the tabulated storage value and not from the result of ToSI, so two errors that
    // cancel each other in a round trip are still found.
    ExpectClose(unit->ToPresentation(c.SI), c.Presentation, what + " to presentation");
  }
}

// The texts of a new system, with exponents 4 to 9 as plain digits.
const char* const kDefaultTexts[] = {"",
                                     "N",
                                     "s",
                                     "m",
                                     "kg",
                                     "K",
                                     "K",
                                     "W",
                                     "J",
                                     "\u00B0",
                                     "rad",
                                     "g",
                                     "%",
                                     "Hz",
                                     "N/m",
                                     "N/m/rad",
                                     "N/rad",
                                     "N/m\u00B2",
                                     "m\u00B2/N",
                                     "m/s",
                                     "m/s/m",
                                     "m/s\u00B2",
                                     "m\u00B3/s",
                                     "kg/m\u00B3",
                                     "W/m/K",
                                     "J/kg/K",
                                     "W/m\u00B2/K",
                                     "m\u00B2/s",
                                     "N\u00B7s/m\u00B2",
                                     "kg/m/s",
                                     "N\u00B7m\u00B2/m",
                                     "N\u00B7m",
                                     "N\u00B7m/m",
                                     "N\u00B7m/m/rad",
                                     "N/m\u00B3",
                                     "N/m\u00B2/m",
                                     "m\u00B2",
                                     "m\u00B2",
                                     "m\u00B3",
                                     "m4",
                                     "1/m",
                                     "N\u00B7m",
                                     "N/m/m",
                                     "N/m/m/m",
                                     "m/m",
                                     "%/m",
                                     "1/s",
                                     "m\u00B3/s/m",
                                     "m\u00B3/s/rad",
                                     "1/K",
                                     "m\u00B2/s",
                                     "m\u00B2\u00B7K/W",
                                     "N\u00B7m/s",
                                     "W/m\u00B2",
                                     "W/m\u00B2/m",
                                     "kg/m\u00B2/s",
                                     "K/m",
                                     "W/m\u00B2/K",
                                     "J/kg/K",
                                     "J/kg",
                                     "W/m\u00B3",
                                     "W/m\u00B2",
                                     "W/m",
                                     "W/rad",
                                     "kg/s",
                                     "kg/s/m",
                                     "kg/s/rad",
                                     "m\u00B2/g",
                                     "m/s",
                                     "m/s\u00B2",
                                     "m/s\u00B2",
                                     "s",
                                     "mm",
                                     "m\u00B3/s/m",
                                     "m\u00B3/m",
                                     "N\u00B7m\u00B2/m",
                                     "W/m\u00B2/K",
                                     "\u00B0/s",
                                     "\u00B0/s\u00B2",
                                     "K",
                                     "rad/s",
                                     "N/m\u00B2/K",
                                     "\u00B0"};
// These texts carry no quantity of their own; the position alone ties a text to its quantity. A
// swap of two neighbours with the same text, such as the two K entries, would go unnoticed, so a
// new entry must be placed with care.
static_assert(std::size(kDefaultTexts) == EnumCount<TQuantityType>());

TEST(SystemOfUnitsTest, ANewSystemShowsStorageUnitsAndAtomicAnglesInDegrees) {
  SuperscriptDigitsScope plainDigits(false);
  TSystemOfUnits units;
  for (std::size_t i = 0; i < std::size(kDefaultTexts); ++i) {
    const TUnit_Abstract* unit = units.GetUnit(static_cast<TQuantityType>(i));
    EXPECT_EQ(unit->PresentationUnit(), kDefaultTexts[i]) << QuantityTypeNames[i];
    // The atomic angle is the exception: it is stored in radians but starts out shown in degrees,
    // so its factor is pi / 180. The other factors are built from ones, which multiply and divide
    // without rounding, so they can be compared exactly.
    if (i != Ord(qtAtomicAngle)) {
      EXPECT_EQ(unit->Factor(), 1.0) << QuantityTypeNames[i];
    }
  }
  ExpectClose(units.AtomicAngle->Factor(), pi / 180.0, "atomic angle");
  EXPECT_EQ(units.AtomicAngle->SIUnit(), "radian");
  // These compare pointers: both quantities and the Surface accessor must lead to the one Area
  // unit, not to an equal second unit.
  EXPECT_EQ(units.GetUnit(qtSurface), units.GetUnit(qtArea));
  EXPECT_EQ(units.Surface(), units.Area);
  EXPECT_EQ(units.Pressure->SIUnit(), "N/m\u00B2");
  EXPECT_EQ(units.Gravity->SIUnit(), "m");  // constant texts are no part of the storage text
  // Valid quantities run from 0 to 82, so 83 is the first value past the end. GetUnit has to raise
  // an error that carries the number.
  EXPECT_EQ(test::MessageRaisedBy([&] { units.GetUnit(static_cast<TQuantityType>(83)); }), "Unknown unit: 83");
  EXPECT_EQ(QuantityTypeNames.size(), 83u);
  // The name is spelled with a capital R, unlike the enumerator. It also appears in the error text
  // of GetQuantityTypePerLength, so changing the spelling changes that message too.
  EXPECT_EQ(QuantityTypeNames[Ord(qtFlowratePerLength)], "FlowRatePerLength");
  EXPECT_EQ(QuantityTypeNames[Ord(qtDynamicViscosity_Mass)], "DynamicViscosity_Mass");
}

TEST(SystemOfUnitsTest, CompoundTextsInPlainSymbolicAndStorageForms) {
  SuperscriptDigitsScope plainDigits(false);
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");
  EXPECT_EQ(units.DynamicViscosity->PresentationUnit(), "kN\u00B7s/m\u00B2");
  // The symbolic form puts a space where the plain form has a raised dot. The exponent 2 is a
  // superscript character in both forms, whatever the flag says.
  EXPECT_EQ(units.DynamicViscosity->SymbolicPresentationUnit(), "kN s/m\u00B2");
  EXPECT_EQ(units.DynamicViscosity->SIUnit(), "N\u00B7s/m\u00B2");
  // The factor is kN over m², 1000 / 1², so the change of the force has reached the compound
  // without a call on it.
  EXPECT_EQ(units.Pressure->Factor(), 1000.0);
  // With the flag off, an exponent from 4 to 9 is written in the symbolic form as markup between ^
  // and #, where the plain form has just the digit, as in m4.
  EXPECT_EQ(units.Length4->SymbolicPresentationUnit(), "m^4#");
  // With only a negative power there is nothing above the line, so a 1 has to be written there.
  // The loop asks this of all six text forms.
  for (const std::string& text :
       {units.PerTime->PresentationUnit(), units.PerTime->SymbolicPresentationUnit(),
        units.PerTime->TranslatedPresentationUnit(), units.PerTime->TranslatedSymbolicPresentationUnit(),
        units.PerTime->SIUnit(), units.PerTime->TranslatedSIUnit()})
    EXPECT_EQ(text, "1/s");
  // The constant part /s² is missing from the storage text of this unit but belongs to its
  // symbolic and translated texts.
  EXPECT_EQ(units.Gravity->SymbolicPresentationUnit(), "m/s\u00B2");
  EXPECT_EQ(units.Gravity->TranslatedPresentationUnit(), "m/s\u00B2");
}

TEST(SystemOfUnitsTest, SuperscriptDigitsAreOffByDefaultAndTakeEffectAtTheNextRefresh) {
  // Reads the flag without setting it first, so this depends on other tests putting back what they
  // changed.
  EXPECT_FALSE(SuperscriptDigitsEnabled());
  TSystemOfUnits built;
  {
    SuperscriptDigitsScope superscripts(true);
    EXPECT_TRUE(SuperscriptDigitsEnabled());
    EXPECT_EQ(built.Length4->PresentationUnit(), "m4");  // built before the flag was set
    // Changing a member rebuilds the texts of the compounds registered with it. That refresh is
    // what makes the new flag visible in a system built earlier.
    built.Length->SetPresentationUnit("cm");
    EXPECT_EQ(built.Length4->PresentationUnit(), "cm\u2074");
    EXPECT_EQ(built.Length4->SymbolicPresentationUnit(), "cm\u2074");
    TSystemOfUnits fresh;
    EXPECT_EQ(fresh.Length4->PresentationUnit(), "m\u2074");
    // Exponents 4 to 9 become U+2074 to U+2079.
    TCompoundUnit compound(nullptr);
    // The compound is declared after the system whose unit it uses, so it is destroyed first,
    // while that unit still exists.
    compound.AddUnit(fresh.Length, 9);
    EXPECT_EQ(compound.PresentationUnit(), "m\u2079");
  }
  // The scope has ended with the block above, so the flag is back to its earlier value before the
  // plain texts below are built.
  EXPECT_FALSE(SuperscriptDigitsEnabled());
  TSystemOfUnits plain;
  TCompoundUnit compound(nullptr);
  // The sign only decides on which side of the line the unit stands; the digit shown is the
  // absolute value, 7.
  compound.AddUnit(plain.Length, -7);
  EXPECT_EQ(compound.PresentationUnit(), "1/m7");
  EXPECT_EQ(compound.SymbolicPresentationUnit(), "1/m^7#");
  // Needed before the next AddUnit: with the power -7 still present, the positive power 10 would
  // be refused.
  compound.Reset();
  compound.AddUnit(plain.Length, 10);  // 10 and above get no exponent text
  EXPECT_EQ(compound.PresentationUnit(), "m");
  EXPECT_EQ(compound.Factor(), 1.0);
}

// ---------------------------------------------------------------------------
// Setting a presentation unit

struct UnitTextCase {
  // The storage text of the unit to test, by which SimpleUnitByName finds it. It tells the three
  // angles apart: ° for the one stored in degrees, rad for the one stored in radians, radian for
  // the atomic angle.
  const char* Unit;
  const char* Text;
  const char* Shown;    // presentation unit afterwards
  double Factor;        // factor afterwards
  const char* Message;  // the error, or "" when accepted
};

// Returns the first match in the order of SimpleUnits, or null when there is none. For a text
// shared by two units only the first can be found this way.
TSimpleUnit* SimpleUnitByName(TSystemOfUnits& s, const std::string& AName) {
  for (TSimpleUnit* unit : s.SimpleUnits())
    if (unit->SIUnit() == AName) return unit;
  return nullptr;
}

TEST(SystemOfUnitsTest, UnitTextsAreCleanedAndCheckedPerQuantity) {
  // Cleaning comes before the lookup: k.N and k=N, both become kN, while .; leaves nothing and is
  // reported as <<invalid>>. The storage text matches in any case, so M gives m, but kn is not kN.
  // A text known for another quantity is refused as well: kJ is no power, and deg is accepted for
  // the angle stored in degrees but not for the one stored in radians. The factor for klb is 1000
  // * 0.45359237 = 453.59237 kg.
  const UnitTextCase cases[] = {
      {"N", " kN ", "kN", 1000, ""},
      {"N", "kn", "N", 1, "Unknown project unit: kn"},
      {"N", "k.N", "kN", 1000, ""},
      {"N", ".;", "N", 1, "Unknown project unit: <<invalid>>"},
      {"N", "k=N,", "kN", 1000, ""},
      {"m", "M", "m", 1, ""},  // the storage text, whatever its case
      {"m", "kN", "m", 1, "Unknown project unit: kN"},
      {"m", "ft", "ft", 0.3048, ""},
      {"kg", "klb", "klb", 453.59237, ""},
      {"s", "day", "day", 86400, ""},
      {"s", "kg", "s", 1, "Unknown project unit: kg"},
      {"J", "MJ", "MJ", 1e6, ""},
      {"W", "kJ", "W", 1, "Unknown project unit: kJ"},
      {"\u00B0", "deg", "deg", 1, ""},
      {"\u00B0", "rad", "rad", 180 / pi, ""},
      {"rad", "deg", "rad", 1, "Unknown project unit: deg"},
      {"rad", "radian", "radian", 1, ""},
      {"rad", "\u00B0", "\u00B0", pi / 180, ""},
      {"radian", "rad", "rad", 1, ""},
      {"radian", "RADIAN", "radian", 1, ""},
      {"g", "m", "g", 1, "Unknown project unit: m"},
      {"%", "Hz", "%", 1, "Unknown project unit: Hz"},
      {"Hz", "Hz", "Hz", 1, ""},
  };
  for (const UnitTextCase& c : cases) {
    TSystemOfUnits units;
    TSimpleUnit* unit = SimpleUnitByName(units, c.Unit);
    ASSERT_NE(unit, nullptr) << c.Unit;
    // Done before the observer is attached, so that this change is not counted.
    unit->SetPresentationUnit(unit->SIUnit());  // the atomic angle starts in degrees
    Counter counter;
    unit->AttachObserver(&counter.Observer);
    const std::string message = test::MessageRaisedBy([&] { unit->SetPresentationUnit(c.Text); });
    const std::string what = std::string(c.Unit) + " <- '" + c.Text + "'";
    // A refused text must leave the observers silent. For accepted texts no count is asked for,
    // because some rows, such as Hz, set the unit that is already current and change nothing.
    if (*c.Message) {
      EXPECT_EQ(message, c.Message) << what;
      EXPECT_EQ(counter.Count, 0) << what;
    } else {
      EXPECT_EQ(message, "(nothing raised)") << what;
    }
    // Checked for refused texts too: there the row holds the storage text and factor 1, so a
    // half-made change would show.
    EXPECT_EQ(unit->PresentationUnit(), c.Shown) << what;
    ExpectClose(unit->Factor(), c.Factor, what);
    // The counter is declared after the system and so is destroyed first; detaching ends the link
    // while both still exist.
    unit->DetachObserver(&counter.Observer);
  }
}

TEST(SystemOfUnitsTest, AFailedChangeLeavesThePreviousUnit) {
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");
  units.Force->SetPresentationUnit("KN");  // the current unit, ignoring case: nothing happens
  EXPECT_EQ(units.Force->PresentationUnit(), "kN");
  // MN is a known text, but mn is not. Letter case is ignored for the current unit, as with KN
  // above, not for a change to another unit.
  EXPECT_EQ(test::MessageRaisedBy([&] { units.Force->SetPresentationUnit("mn"); }), "Unknown project unit: mn");
  EXPECT_EQ(units.Force->PresentationUnit(), "kN");
  EXPECT_EQ(units.Force->Factor(), 1000.0);
  // The compound has to keep the unit as well; a refresh with the refused text would show here.
  EXPECT_EQ(units.Pressure->PresentationUnit(), "kN/m\u00B2");
}

TEST(SystemOfUnitsTest, TemperaturesHaveAnOffsetOnlyWhereTheyAreLevels) {
  TSystemOfUnits units;
  units.Temperature->SetPresentationUnit("\u00B0C");
  units.TemperatureInterval->SetPresentationUnit("\u00B0C");
  // The level is shifted by 273.15 after scaling by 1, so the storage value 273.15 K must come out
  // as 0 °C.
  EXPECT_NEAR(units.Temperature->ToPresentation(273.15), 0.0, 1e-12);
  EXPECT_NEAR(units.Temperature->ToSI(20.0), 293.15, 1e-12);
  // The same unit text on an interval only scales: a difference of 10 K is a difference of 10 °C.
  EXPECT_EQ(units.TemperatureInterval->ToPresentation(10.0), 10.0);
  EXPECT_EQ(units.TemperatureInterval->Offset(), 0.0);
  // Goes straight from °C to °F, so the earlier offset has to be replaced and not added to. 32 °F
  // is (32 + 459.67) * 5 / 9 = 273.15 K, and 212 °F gives 373.15 K in the same way.
  units.Temperature->SetPresentationUnit("\u00B0F");
  ExpectClose(units.Temperature->ToSI(32.0), 273.15, "32 F");
  ExpectClose(units.Temperature->ToSI(212.0), 373.15, "212 F");
  ExpectClose(units.Temperature->ToPresentation(273.15), 32.0, "0 C in F");
  // A compound holding a temperature scales by its factor only.
  ExpectClose(units.PerTemperature->ToSI(1.0), 1.8, "1/F");
  // Back to the storage unit: no offset left.
  units.Temperature->SetPresentationUnit("k");
  // The text was given as k, but the unit shows its own storage text K.
  EXPECT_EQ(units.Temperature->PresentationUnit(), "K");
  EXPECT_EQ(units.Temperature->Offset(), 0.0);
  EXPECT_EQ(units.Temperature->ToSI(5.0), 5.0);
}

TEST(SystemOfUnitsTest, ConversionsBetweenUnitsAndTolerances) {
  TSystemOfUnits a;
  TSystemOfUnits b;
  a.Length->SetPresentationUnit("mm");
  b.Length->SetPresentationUnit("km");
  // The value is in the presentation unit of the source: 2500 mm is 2.5 m in storage and so 0.0025
  // km here.
  EXPECT_NEAR(b.Length->SourceToPresentation(2500.0, a.Length), 0.0025, 1e-15);
  // Without a source the value is taken as a storage value: 2500 m is 2.5 km.
  EXPECT_EQ(b.Length->SourceToPresentation(2500.0, nullptr), 2.5);
  EXPECT_NEAR(a.Length->PresentationToTarget(2500.0, b.Length), 0.0025, 1e-15);
  // Without a target the result stays in storage units: 2500 mm is 2.5 m.
  EXPECT_EQ(a.Length->PresentationToTarget(2500.0, nullptr), 2.5);
  // Tolerances are in presentation units; a compound takes its members' largest.
  EXPECT_NEAR(a.Length->Tolerance(), 1e-6, 1e-18);
  EXPECT_EQ(a.Force->Tolerance(), 1e-6);
  // The narrow margin tells the largest member tolerance, 1e-5, from a sum, which would be 1.1e-5.
  EXPECT_NEAR(a.Speed->Tolerance(), 1e-5, 1e-18);  // time's 1e-5 beats length's 1e-6
  EXPECT_EQ(a.Dummy->Tolerance(), 0.0);
  EXPECT_EQ(a.SpecificSurfaceArea->Tolerance(), 0.0);
}

// ---------------------------------------------------------------------------
// Compounds

TEST(SystemOfUnitsTest, CompoundMembersResetAndRefusal) {
  TSystemOfUnits units;
  TCompoundUnit compound(&units);
  compound.AddUnit(units.Length, 2);
  compound.AddUnit(units.Length, -1);  // a member may occur twice; it is registered once
  EXPECT_EQ(compound.PresentationUnit(), "m\u00B2/m");
  // Held by reference because the list is read again after Reset; a copy would still contain the
  // compound and the later count of 0 would fail.
  const auto& registered = units.Length->RegisteredCompounds();
  EXPECT_EQ(std::count(registered.begin(), registered.end(), &compound), 1);
  units.Length->SetPresentationUnit("cm");
  EXPECT_EQ(compound.PresentationUnit(), "cm\u00B2/cm");
  // Both entries of the length count: 0.01² / 0.01 = 0.01.
  EXPECT_NEAR(compound.Factor(), 0.01, 1e-15);
  // Reset drops the members and also the registration with them, so a later change of the length
  // no longer refreshes this compound. With no members the texts are empty and the factor is 1.
  compound.Reset();
  EXPECT_EQ(compound.PresentationUnit(), "");
  EXPECT_EQ(compound.SIUnit(), "");
  EXPECT_EQ(compound.Factor(), 1.0);
  EXPECT_EQ(std::count(registered.begin(), registered.end(), &compound), 0);

  // The text is written from left to right with divisors last, so members have to be added in that
  // order. Starting with a negative power makes the next positive one an error.
  compound.AddUnit(units.Force, -1);
  EXPECT_EQ(test::MessageRaisedBy([&] { compound.AddUnit(units.Length, 1); }),
            "Did not expect positive power after negative power in unit");
  EXPECT_EQ(compound.PresentationUnit(), "");  // the texts built before the refused member: none
}

TEST(SystemOfUnitsTest, MembersAddedTogetherGiveTheTextsOfMembersAddedOneByOne) {
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");
  units.Length->SetPresentationUnit("cm");
  using TMembers = std::initializer_list<std::pair<TStorageUnit*, std::int32_t>>;
  // Collects the six text forms so that one comparison covers them all and a failure prints both
  // sets.
  const auto texts = [](const TCompoundUnit& AUnit) {
    return std::vector<std::string>{AUnit.PresentationUnit(),
                                    AUnit.SymbolicPresentationUnit(),
                                    AUnit.TranslatedPresentationUnit(),
                                    AUnit.TranslatedSymbolicPresentationUnit(),
                                    AUnit.SIUnit(),
                                    AUnit.TranslatedSIUnit()};
  };
  // The lists cover a product with a divisor, the same unit twice, two dividends before a divisor,
  // and an exponent of 4. The superscript flag need not be fixed here, since both compounds are
  // built under the same setting.
  for (const TMembers members :
       {TMembers{{units.Force, 1}, {units.Length, -2}}, TMembers{{units.Length, 2}, {units.Length, -1}},
        TMembers{{units.Force, 1}, {units.Time, 1}, {units.Length, -2}}, TMembers{{units.Length, 4}}}) {
    TCompoundUnit together(&units);
    together.AddUnits(members);
    TCompoundUnit oneByOne(&units);
    for (const auto& [member, exponent] : members) oneByOne.AddUnit(member, exponent);
    EXPECT_EQ(texts(together), texts(oneByOne));
    EXPECT_EQ(together.Factor(), oneByOne.Factor());
    // A unit used twice stays two members, although it is registered only once.
    EXPECT_EQ(together.Members().size(), members.size());
  }
  TCompoundUnit refused(&units);
  // The null comes second on purpose: the list has to be checked before the first, valid member is
  // taken over, or the compound would be left half filled.
  EXPECT_THROW(refused.AddUnits({{units.Force, 1}, {nullptr, 1}}), EArgumentNilException);
  EXPECT_TRUE(refused.Members().empty());  // nothing added, nothing registered
}

TEST(SystemOfUnitsTest, ACompoundFreedFirstLeavesItsMembers) {
  TSystemOfUnits units;
  // A new system already has compounds of its own registered with the force, so the test compares
  // with this count and not with zero.
  const std::size_t before = units.Force->RegisteredCompounds().size();
  {
    TCompoundUnit compound(&units);
    compound.AddUnit(units.Force, 1);
    EXPECT_EQ(units.Force->RegisteredCompounds().size(), before + 1);
  }
  // The destructor of the compound must have removed its registration. The change of the force
  // that follows would otherwise refresh an object that no longer exists.
  EXPECT_EQ(units.Force->RegisteredCompounds().size(), before);
  units.Force->SetPresentationUnit("kN");  // refreshes only live compounds
}

// ---------------------------------------------------------------------------
// Notifications

TEST(SystemOfUnitsTest, AChangeNotifiesPerAffectedUnitOutsideABracketAndOnceInside) {
  TSystemOfUnits units;
  Counter system;
  Counter pressure;
  units.AttachObserver(&system.Observer);
  units.Pressure->AttachObserver(&pressure.Observer);

  // Taken from the system itself, so the expected number follows when compounds are added. Outside
  // a bracket the system's observers hear once for the length and once per registered compound.
  const int lengthCompounds = static_cast<int>(units.Length->RegisteredCompounds().size());
  units.Length->SetPresentationUnit("mm");
  EXPECT_EQ(system.Count, lengthCompounds + 1);
  // Pressure holds the length squared, yet it is one compound and notifies once.
  EXPECT_EQ(pressure.Count, 1);

  system.Count = 0;
  units.Length->SetPresentationUnit("MM");  // the current unit, ignoring case: nothing happens
  EXPECT_EQ(system.Count, 0);

  units.BeginUpdate();
  units.Length->SetPresentationUnit("cm");
  units.Force->SetPresentationUnit("kN");
  // Brackets nest: ending the inner one must stay silent, and only the outermost EndUpdate sends
  // the single notification for all three changes.
  units.BeginUpdate();
  units.Time->SetPresentationUnit("h");
  units.EndUpdate();
  EXPECT_EQ(system.Count, 0);
  units.EndUpdate();
  EXPECT_EQ(system.Count, 1);

  system.Count = 0;
  // This changes the force and, with it, the mass from kg to klb, yet the system notifies once, as
  // if the two changes stood in a bracket.
  units.SetForcePresentationUnit("kip");
  EXPECT_EQ(system.Count, 1);
  EXPECT_EQ(units.Mass->PresentationUnit(), "klb");

  TSystemOfUnits source;
  source.Length->SetPresentationUnit("ft");
  source.Temperature->SetPresentationUnit("\u00B0F");
  system.Count = 0;
  units.CopyUnitsFrom(&source);
  // Several units differ from the source, so without bracketing the copy would be heard many
  // times.
  EXPECT_EQ(system.Count, 1);
  EXPECT_TRUE(units.IsEqualTo(&source));

  units.DetachObserver(&system.Observer);
  units.Pressure->DetachObserver(&pressure.Observer);
}

TEST(SystemOfUnitsTest, ObserversOfAUnitMayOutliveTheSystem) {
  // Declared outside the block so that the system is destroyed first, the reverse of the other
  // tests. One observer is attached to two objects here, the system and one of its units.
  Counter counter;
  {
    TSystemOfUnits units;
    units.AttachObserver(&counter.Observer);
    units.Pressure->AttachObserver(&counter.Observer);
  }
  EXPECT_EQ(counter.Count, 0);  // the teardown tells nobody
  // Both links must be gone, or the observer would still refer to destroyed objects when its own
  // turn comes.
  EXPECT_EQ(counter.Observer.ObservableCount(), 0);
}

// ---------------------------------------------------------------------------
// System operations

TEST(SystemOfUnitsTest, CopyEqualityAndForceWithMass) {
  TSystemOfUnits source;
  source.Force->SetPresentationUnit("MN");
  source.Energy->SetPresentationUnit("kJ");
  // Differs from the starting unit, degrees, so a factor of 1 in the copy shows that the unit was
  // copied and not just left at its default.
  source.AtomicAngle->SetPresentationUnit("radian");
  TSystemOfUnits copy(&source);
  EXPECT_TRUE(copy.IsEqualTo(&source));
  EXPECT_EQ(copy.Energy->PresentationUnit(), "kJ");
  EXPECT_EQ(copy.AtomicAngle->Factor(), 1.0);
  EXPECT_EQ(copy.Pressure->PresentationUnit(), "MN/m\u00B2");

  // Only the fourteen simple units count, case-sensitively.
  TCompoundUnit extra(&copy);
  // A compound added by the user hangs on a unit of the copy and has no counterpart in the source,
  // so it must not affect equality.
  extra.AddUnit(copy.Force, 3);
  EXPECT_TRUE(copy.IsEqualTo(&source));
  copy.Time->SetPresentationUnit("min");
  EXPECT_FALSE(copy.IsEqualTo(&source));
  EXPECT_FALSE(copy.IsEqualTo(nullptr));

  const std::pair<const char*, const char*> forceMass[] = {
      {"N", "kg"}, {"kN", "t"}, {"MN", "kt"}, {"lbf", "lb"}, {"kip", "klb"}};
  for (const auto& [force, mass] : forceMass) {
    TSystemOfUnits units;
    // Starts from a mass that four of the five pairs must replace. For N the force does not change
    // at all, yet the mass still has to go from lb to kg, so the pairing cannot depend on a change
    // of the force.
    units.Mass->SetPresentationUnit("lb");
    units.SetForcePresentationUnit("N");
    units.SetForcePresentationUnit(force);
    EXPECT_EQ(units.Mass->PresentationUnit(), mass) << force;
  }
  TSystemOfUnits units;
  units.Mass->SetPresentationUnit("lb");
  units.SetForcePresentationUnit(" kN ");  // not one of the exact texts: the mass stays
  EXPECT_EQ(units.Force->PresentationUnit(), "kN");
  EXPECT_EQ(units.Mass->PresentationUnit(), "lb");
  EXPECT_EQ(test::MessageRaisedBy([&] { units.SetForcePresentationUnit("m"); }), "Unknown project unit: m");
  // The failed call must leave the force set before it.
  EXPECT_EQ(units.Force->PresentationUnit(), "kN");
}

TEST(SystemOfUnitsTest, RoundInvariantUnitAppliesToPressureOnly) {
  TSystemOfUnits units;
  units.Force->SetPresentationUnit("kN");  // one storage unit is 0.001 kN/m²
  // The value is in the presentation unit: 0.0004 kN/m² is 0.4 N/m², less than one storage unit,
  // so it becomes zero. 0.001 kN/m² is exactly 1 N/m² and is kept.
  EXPECT_EQ(units.Round_InvariantUnit(0.0004, qtPressure), 0.0);
  // A negative zero would pass too, since it compares equal to 0.0.
  EXPECT_EQ(units.Round_InvariantUnit(-0.0004, qtPressure), 0.0);
  EXPECT_EQ(units.Round_InvariantUnit(0.001, qtPressure), 0.001);
  // The same value for the force comes back unchanged although kN is shown there as well; the
  // rounding depends on the quantity.
  EXPECT_EQ(units.Round_InvariantUnit(0.0004, qtForce), 0.0004);
}

TEST(SystemOfUnitsTest, PerLengthCounterparts) {
  const std::pair<TQuantityType, TQuantityType> cases[] = {{qtDummy, qtPerLength},
                                                           {qtForce, qtLinload},
                                                           {qtLength, qtLengthPerLength},
                                                           {qtPercentage, qtPercentagePerLength},
                                                           {qtLinload, qtLinloadPerLength},
                                                           {qtPressure, qtPressurePerLength},
                                                           {qtSpeed, qtSpeedPerLength},
                                                           {qtFlowrate, qtFlowratePerLength},
                                                           {qtBendingMoment, qtBendingMomentPerLength},
                                                           {qtVolume, qtLength3PerLength},
                                                           {qtLinloadPerLength, qtLinloadPerLengthPerLength},
                                                           {qtTotalVapourFlux, qtTotalVapourFluxPerLength}};
  // Some results are inputs themselves, so the step can be repeated: a force gives a line load,
  // then a line load per length, then one more per length.
  for (const auto& [quantity, perLength] : cases) EXPECT_EQ(GetQuantityTypePerLength(quantity), perLength);
  EXPECT_EQ(test::MessageRaisedBy([] { GetQuantityTypePerLength(qtTime); }),
            "Unable to convert quantity type \"Time\" to quantity type per length.");
  // Being the result of one step does not make a quantity a valid input for the next; the chain
  // ends here with an error.
  EXPECT_EQ(test::MessageRaisedBy([] { GetQuantityTypePerLength(qtFlowratePerLength); }),
            "Unable to convert quantity type \"FlowRatePerLength\" to quantity type per length.");
}

TEST(SystemOfUnitsTest, ConversionDictionaryKeepsTheSharedTable) {
  TSystemOfUnits units;
  const TUnitConversionDictionary& d = units.UnitConversionDictionary();
  EXPECT_EQ(d.GetFactor("kN"), 1000.0);
  EXPECT_EQ(d.GetOffset("\u00B0C"), 273.15);
  // A known unit without an offset answers 0 and raises nothing.
  EXPECT_EQ(d.GetOffset("kN"), 0.0);
  // The dictionary compares letter case strictly. Ignoring case for the current unit and the
  // storage text is done by SetPresentationUnit, not here.
  EXPECT_EQ(test::MessageRaisedBy([&] { d.GetFactor("KN"); }), "Unknown project unit: KN");
  EXPECT_TRUE(d.Accepts("m", "in"));
  EXPECT_FALSE(d.Accepts("m", "kN"));
  // The storage text N itself is not in the list, and the order counts because vectors are
  // compared element by element. The extra parentheses keep the macro from splitting its arguments
  // at the commas inside the braces.
  EXPECT_EQ(d.GetUnitTextsFor("N"), (std::vector<std::string>{"kN", "MN", "lbf", "kip"}));
  EXPECT_TRUE(d.GetUnitTextsFor("Hz").empty());
  std::string text = " ;k.N, ";
  // Edits the string in place: blanks, dots, commas and semicolons go, wherever they stand, and
  // the letters keep their case.
  SanitizeUnitText(text);
  EXPECT_EQ(text, "kN");
}

}  // namespace system_of_units_test
}  // namespace qvx
