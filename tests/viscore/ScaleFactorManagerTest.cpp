/*
 * Tests how plot scale factors are derived, rounded, applied, inverted, copied and stored as XML.
 * A manager keeps for each group a scaling type, a log base and factors by type; the current type
 * decides which factor GetScaleFactor returns and ScaleValue applies. Automatic factors come from
 * the mesh diagonal and the largest value, so a changed diagonal discards the settings made for
 * the old one. Most tests start from a diagonal of 100 presentation units, where the automatic
 * factor is 3 over the value before rounding. EventCounter shows how often listeners are told.
 */
#include "visualization/core/ScaleFactorManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "runtime/Exceptions.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/ScopedMPMMode.h"
#include "visualization/core/ReportInformation.h"

namespace qvx {
namespace scale_factor_manager_test {

using enum TScaleGroup;
using enum TScalingType;

// A diagonal of 100 presentation units: 50 storage units at 2 units each.
constexpr double kStorageDiagonal = 50;
constexpr double kCoefficient = 2;

// Counts the change events of one manager. The handler captures this and is not removed here, so
// declare the counter after its manager, do not move it, and let no event fire once it is gone.
struct EventCounter {
  explicit EventCounter(TScaleFactorManager& AManager) {
    AManager.OnScaleFactorChanged().AddHandler(TMulticastEventNoArgs::MakeAnonymousHandler([this] { ++Count; }));
  }
  int Count = 0;
};

TEST(ScaleFactorManagerTest, RoundsToOneTwoOrFiveTimesAPowerOfTen) {
  // The leading digits decide: 3.1 goes down to 2 and 3.2 up to 5, while 9.9 gives 5 and not 10.
  // The sign is dropped, so -150 gives 200. Zero and the negligible 1e-31 have no useful power of
  // ten and give 1.
  const struct {
    double Value, Expected;
  } cases[] = {{0.031, 0.02}, {0.04, 0.05}, {0.0007, 0.0005}, {0.1, 0.1},  {1, 1}, {3.1, 2},  {3.2, 5},
               {9.9, 5},      {12, 10},     {150, 200},       {-150, 200}, {0, 1}, {1e-31, 1}};
  // The tolerance is relative, because the expected values range from 0.0005 to 200.
  for (const auto& c : cases)
    EXPECT_NEAR(TScaleFactorManager::RoundScaleFactor(c.Value), c.Expected, c.Expected * 1e-12) << c.Value;
}

TEST(ScaleFactorManagerTest, DiagonalAndUnitDecideTheAutomaticFactorsAndResetManualSettings) {
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  EXPECT_EQ(manager.MeshDiagonalInPresentationUnits(), 100);
  // 0.4 % of the diagonal in storage units.
  EXPECT_DOUBLE_EQ(manager.GetScaleFactor(sgConnectivityPlot), 0.004 * 100 / kCoefficient);
  // 3 % of the diagonal over the largest value, rounded: 3 / 1.5 = 2.
  manager.SetAutoScaleFactor(sgDeformation, 1.5);
  EXPECT_DOUBLE_EQ(manager.GetScaleFactor(sgDeformation), 2);
  // log10(1.5 + 1) = 0.398: 3 / 0.398 = 7.5 rounds to 5.
  EXPECT_DOUBLE_EQ(manager.GetScaleFactorOfType(sgDeformation, stLogAutoScaling), 5);

  // A manual factor is set so that a reset can be noticed. Storing it does not select it; the type
  // on the next line does.
  manager.SetScaleFactorOfType(sgStress, stManualScaling, 7);
  manager.SetScalingType(sgStress, stManualScaling);
  manager.SetMeshDiagonal(kStorageDiagonal, kCoefficient);  // the same: nothing changes
  EXPECT_EQ(manager.GetScaleFactor(sgStress), 7);
  // The diagonal becomes 200, so the group returns to automatic scaling, with the factor 1 because
  // no value has been given for it. The connectivity factor needs no value and follows at once:
  // 0.004 * 200 / 2 = 0.4.
  manager.SetMeshDiagonal(kStorageDiagonal * 2, kCoefficient);
  EXPECT_EQ(manager.GetScalingType(sgStress), stAutoScaling);
  EXPECT_EQ(manager.GetScaleFactor(sgStress), 1);
  EXPECT_DOUBLE_EQ(manager.GetScaleFactor(sgConnectivityPlot), 0.004 * 200 / kCoefficient);

  // A diagonal below 0.001 presentation units counts as 1.
  manager.SetMeshDiagonal(0.0004, kCoefficient);
  // 0.0004 * 2 = 0.0008 lies below the limit. Without it a degenerate mesh would give automatic
  // factors close to zero.
  EXPECT_EQ(manager.MeshDiagonalInPresentationUnits(), 1);
}

TEST(ScaleFactorManagerTest, AutomaticFactorOfNegligibleOrTinyValues) {
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  manager.SetAutoScaleFactor(sgStress, 0);
  EXPECT_EQ(manager.GetScaleFactor(sgStress), 1);
  manager.SetAutoScaleFactor(sgStress, 1e-51);
  EXPECT_EQ(manager.GetScaleFactor(sgStress), 1);
  // 3 / 1e-20 would be 3e20, so the cap applies.
  manager.SetAutoScaleFactor(sgStress, 1e-20);
  EXPECT_EQ(manager.GetScaleFactor(sgStress), TScaleFactorManager::kMaximumAutoScaleFactor);
  // The factor still holds the cap from the step before, so a result of 1 shows that NaN was
  // handled and not merely ignored.
  manager.SetAutoScaleFactor(sgStress, std::nan(""));
  EXPECT_EQ(manager.GetScaleFactor(sgStress), 1);
  // The connectivity factor ignores the value.
  manager.SetAutoScaleFactor(sgConnectivityPlot, 1e6);
  EXPECT_DOUBLE_EQ(manager.GetScaleFactor(sgConnectivityPlot), 0.2);
}

TEST(ScaleFactorManagerTest, FactorsByScalingType) {
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  // 3 / 0.3 = 10, which is already a round factor.
  manager.SetAutoScaleFactor(sgDeformation, 0.3);                               // 10
  EXPECT_EQ(manager.GetScaleFactorOfType(sgDeformation, stManualScaling), 10);  // none assigned: automatic
  manager.SetScaleFactorOfType(sgDeformation, stManualScaling, 3);
  EXPECT_EQ(manager.GetScaleFactorOfType(sgDeformation, stManualScaling), 3);
  // The unset logarithmic manual factor falls back to the logarithmic automatic one, not to the
  // manual 3 just assigned: 3 / log10(1.3) = 26.3, rounded to 20.
  EXPECT_EQ(manager.GetScaleFactorOfType(sgDeformation, stLogManualScaling),
            manager.GetScaleFactorOfType(sgDeformation, stLogAutoScaling));
  manager.SetScaleFactorOfType(sgDeformation, stTrueScaling, 99);  // stores nothing
  EXPECT_EQ(manager.GetScaleFactorOfType(sgDeformation, stTrueScaling), 1);
  // The limit here is a hundred times the automatic factor of 10. For the stress group below the
  // same rule would give 100 * 0.001 = 0.1, and the limit is 1 instead.
  EXPECT_EQ(manager.GetMaximumManualScaleFactor(sgDeformation), 1000);
  manager.SetScaleFactorOfType(sgStress, stAutoScaling, 0.001);
  EXPECT_EQ(manager.GetMaximumManualScaleFactor(sgStress), 1);
  // A group number outside the enumeration must raise an error instead of reading beyond the
  // stored groups.
  EXPECT_THROW(manager.GetScaleFactor(static_cast<TScaleGroup>(44)), ERangeError);
}

TEST(ScaleFactorManagerTest, ScalingAndItsInverseForEveryType) {
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  // Four different factors are stored, so using the factor of another type would change the scaled
  // values.
  manager.SetScaleFactorOfType(sgStress, stManualScaling, 4);
  manager.SetScaleFactorOfType(sgStress, stLogManualScaling, 3);
  manager.SetScaleFactorOfType(sgStress, stAutoScaling, 0.5);
  manager.SetScaleFactorOfType(sgStress, stLogAutoScaling, 2);
  for (const TScalingType type :
       {stAutoScaling, stManualScaling, stTrueScaling, stLogAutoScaling, stLogManualScaling}) {
    SCOPED_TRACE(static_cast<int>(type));
    manager.SetScalingType(sgStress, type);
    for (const double value : {0.0, 0.25, 3.0, 999.0}) {
      // The tolerance grows with the value, because the logarithmic types are inverted through a
      // power, which rounds. It does not vanish at zero.
      EXPECT_NEAR(manager.InvertScaleValue(sgStress, manager.ScaleValue(sgStress, value)), value, 1e-9 * (1 + value));
      // The sign is kept, zero stays zero.
      EXPECT_EQ(manager.ScaleValue(sgStress, -value), -manager.ScaleValue(sgStress, value));
    }
  }
  manager.SetScalingType(sgStress, stTrueScaling);
  EXPECT_EQ(manager.ScaleValue(sgStress, 12.5), 12.5);
  const TQvxPointRec vector{3, 0, 4};
  const TQvxPointRec same = manager.ScaleVector(sgStress, vector);
  EXPECT_EQ(same.X, 3);
  EXPECT_EQ(same.Z, 4);

  // Logarithmic: base 10, factor 2: |v| = 5 becomes 2 log10(6) along the vector.
  manager.SetScalingType(sgStress, stLogAutoScaling);
  // The length is scaled, not the components, so the direction survives. Scaling 3 and 4
  // separately would give log10(4) / log10(5) = 0.86 instead of the ratio 0.75.
  const TQvxPointRec scaled = manager.ScaleVector(sgStress, vector);
  EXPECT_NEAR(std::hypot(scaled.X, scaled.Z), 2 * std::log10(6), 1e-12);
  EXPECT_NEAR(scaled.X / scaled.Z, 0.75, 1e-12);
  // 2 * log10(99 + 1) = 4.
  EXPECT_NEAR(manager.ScaleValue(sgStress, 99), 4, 1e-12);
  manager.SetScalePower(sgStress, 2);
  // The power is the base of the logarithm: 2 * log2(7 + 1) = 6.
  EXPECT_NEAR(manager.ScaleValue(sgStress, 7), 6, 1e-12);

  // Storage distance: presentation lengths over the coefficient.
  manager.SetScalingType(sgStress, stManualScaling);
  // 1 * 4 / 2 = 2, and for the Z of the vector 4 * 4 / 2 = 8. The base set above plays no part in
  // manual scaling.
  EXPECT_EQ(manager.ScaleUsingStorageMeshDistance(sgStress, 1.0), 2);
  EXPECT_EQ(manager.ScaleUsingStorageMeshDistance(sgStress, vector).Z, 8);
}

TEST(ScaleFactorManagerTest, EverySetterFiresTheEventAlsoWithoutChange) {
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  EventCounter events(manager);
  // The six calls up to Assign fire once each, although several set what is already there and a
  // true scale factor is not even stored. Listeners must therefore expect events without a change.
  manager.SetScalingType(sgStress, stAutoScaling);
  manager.SetScalePower(sgStress, 10);
  manager.SetScaleFactorOfType(sgStress, stTrueScaling, 1);
  manager.SetAutoScaleFactor(sgStress, 1);
  manager.Reset();
  TScaleFactorManager other(1, 1);
  manager.Assign(other);
  EXPECT_EQ(events.Count, 6);
  // Assign brought in a diagonal of 1 presentation unit but left the coefficient at 2. 1 * 2 = 2
  // differs from it, so this counts as a new diagonal.
  manager.SetMeshDiagonal(1, 2);  // Reset and two automatic factors
  EXPECT_EQ(events.Count, 9);
}

TEST(ScaleFactorManagerTest, MaterialPointModeDrawsDeformationsAtTrueScale) {
  // The mode is switched on before the manager is built, because the types are checked as the
  // constructor leaves them.
  test::ScopedMPMMode mpm(true);
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  EXPECT_EQ(manager.GetScalingType(sgDeformation), stTrueScaling);
  EXPECT_EQ(manager.GetScalingType(sgStress), stAutoScaling);
}

TEST(ScaleFactorManagerTest, AssignCopiesEverythingButTheUnit) {
  TScaleFactorManager source(kStorageDiagonal, kCoefficient);
  source.SetScalingType(sgTemperature, stLogManualScaling);
  source.SetScaleFactorOfType(sgTemperature, stLogManualScaling, 0.5);
  source.SetScalePower(sgTemperature, 3);
  TScaleFactorManager copy(1, 5);
  copy.Assign(source);
  // The diagonal is copied as presentation units and not worked out again with the copy's own
  // coefficient, which would give 50 * 5 = 250.
  EXPECT_EQ(copy.MeshDiagonalInPresentationUnits(), 100);
  EXPECT_EQ(copy.PresentationLengthUnitCoefficient(), 5);
  EXPECT_EQ(copy.GetScalingType(sgTemperature), stLogManualScaling);
  EXPECT_EQ(copy.GetScaleFactor(sgTemperature), 0.5);
  EXPECT_EQ(copy.GetScalePower(sgTemperature), 3);
}

TEST(ScaleFactorManagerTest, TrueScaleOnlyForImagesOfLengths) {
  test::TTestReportCatalogue catalogue;
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  // A factor of 1 has a meaning only where the drawn value is a length like the mesh itself.
  // Stresses, connectivity plots and tables have no such value.
  EXPECT_TRUE(manager.IsTrueScalingPossible(catalogue.DeformedMesh()));
  EXPECT_TRUE(manager.IsTrueScalingPossible(catalogue.DisplacementVector()));
  EXPECT_TRUE(manager.IsTrueScalingPossible(catalogue.TotalDisplacements()));
  EXPECT_FALSE(manager.IsTrueScalingPossible(catalogue.Stress()));
  EXPECT_FALSE(manager.IsTrueScalingPossible(catalogue.ConnectivityPlot()));
  EXPECT_FALSE(manager.IsTrueScalingPossible(catalogue.TableOfQuality()));
}

// Saves the settings under a root of their own and returns the text. The raw format adds no
// indentation or line breaks, so two results can be compared as strings and searched for adjacent
// elements.
std::string SavedText(const TScaleFactorManager& AManager) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("DisplayManager");
  AManager.SaveToXML(root);
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

TEST(ScaleFactorManagerTest, SavedSettingsLoadBackButAutomaticFactorsAreRebuilt) {
  TScaleFactorManager source(kStorageDiagonal, kCoefficient);
  source.SetScalingType(sgDeformation, stManualScaling);
  source.SetScaleFactorOfType(sgDeformation, stManualScaling, 25);
  source.SetScaleFactorOfType(sgDeformation, stLogManualScaling, 0.125);
  source.SetScalePower(sgDeformation, 2);
  // Gives the source an automatic factor of 3 / 0.001 = 3000, rounded to 2000. The loaded manager
  // must not show it.
  source.SetAutoScaleFactor(sgStress, 0.001);
  const std::string text = SavedText(source);
  EXPECT_NE(text.find("<Scaling><sgUndefined><Type>0</Type>"), std::string::npos);

  pugi::xml_document document;
  ASSERT_TRUE(document.load_string(text.c_str()));
  TScaleFactorManager loaded(kStorageDiagonal, kCoefficient);
  EventCounter events(loaded);
  loaded.LoadFromXML(document);
  // Loading many settings tells the listeners once, after which they can read a complete state.
  EXPECT_EQ(events.Count, 1);
  EXPECT_EQ(loaded.GetScalingType(sgDeformation), stManualScaling);
  EXPECT_EQ(loaded.GetScaleFactor(sgDeformation), 25);
  EXPECT_EQ(loaded.GetScaleFactorOfType(sgDeformation, stLogManualScaling), 0.125);
  EXPECT_EQ(loaded.GetScalePower(sgDeformation), 2);
  EXPECT_EQ(loaded.GetScaleFactor(sgStress), 1);  // automatic factors are not saved
  // The texts match although the automatic stress factors differ, which confirms that those are
  // left out of the file.
  EXPECT_EQ(SavedText(loaded), text);
}

TEST(ScaleFactorManagerTest, FilesWithoutScalingWithSomeGroupsOrInTheOlderForm) {
  TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
  manager.SetScalingType(sgStress, stManualScaling);
  manager.SetScaleFactorOfType(sgStress, stManualScaling, 9);
  EventCounter events(manager);

  pugi::xml_document none;
  none.load_string("<View><DisplayManager/></View>");
  // Without a Scaling element the load leaves everything alone and fires nothing, unlike an
  // element that lists only some groups.
  manager.LoadFromXML(none);
  EXPECT_EQ(events.Count, 0);
  EXPECT_EQ(manager.GetScalingType(sgStress), stManualScaling);

  // Only some groups: the others become automatic; names in any case.
  pugi::xml_document some;
  // The cases differ in form: type 2 under an upper-case name, an empty Manual attribute whose
  // mere presence counts, a number surrounded by spaces, and a group with both a bare number and
  // child elements.
  some.load_string(
      "<View><scaling><SGFORCE><Type>2</Type></SGFORCE>"
      "<sgDeformation Manual=\"\">12.5</sgDeformation><sgMoment> 4 </sgMoment>"
      "<sgTemperature>3<Type>4</Type><LogManualScaleFactor>0.5</LogManualScaleFactor></sgTemperature>"
      "</scaling></View>");
  manager.LoadFromXML(some);
  EXPECT_EQ(events.Count, 1);
  // A group the element does not list loses its type but keeps its stored factors, so going back
  // to manual scaling finds the 9 again.
  EXPECT_EQ(manager.GetScalingType(sgStress), stAutoScaling);
  EXPECT_EQ(manager.GetScaleFactorOfType(sgStress, stManualScaling), 9);  // its factors stay
  EXPECT_EQ(manager.GetScalingType(sgForce), stTrueScaling);
  // Older form: a bare number, manual with the attribute "Manual", true scale without.
  EXPECT_EQ(manager.GetScalingType(sgDeformation), stManualScaling);
  EXPECT_EQ(manager.GetScaleFactor(sgDeformation), 12.5);
  EXPECT_EQ(manager.GetScalingType(sgMoment), stTrueScaling);
  // The bare number is kept as the manual factor even though true scaling is selected.
  EXPECT_EQ(manager.GetScaleFactorOfType(sgMoment, stManualScaling), 4);
  // Where a group has both forms, the Type child wins over the bare number.
  EXPECT_EQ(manager.GetScalingType(sgTemperature), stLogManualScaling);
  EXPECT_EQ(manager.GetScaleFactor(sgTemperature), 0.5);
}

TEST(ScaleFactorManagerTest, MalformedValuesRaiseAndChangeNothing) {
  // Type 5 is just beyond the last valid type, and "ten" is no number. In the third text a valid
  // group precedes the bad one, so the values must be read completely before any of them is
  // applied.
  for (const char* text : {"<V><Scaling><sgStress><Type>5</Type></sgStress></Scaling></V>",
                           "<V><Scaling><sgStress><ScalePower>ten</ScalePower></sgStress></Scaling></V>",
                           "<V><Scaling><sgDeformation>1</sgDeformation><sgStress>x</sgStress></Scaling></V>"}) {
    SCOPED_TRACE(text);
    TScaleFactorManager manager(kStorageDiagonal, kCoefficient);
    // Serves as a marker: applying the valid group of the third text would turn this type into
    // true scaling.
    manager.SetScalingType(sgDeformation, stLogAutoScaling);
    EventCounter events(manager);
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(text));
    EXPECT_THROW(manager.LoadFromXML(document), EConvertError);
    EXPECT_EQ(manager.GetScalingType(sgDeformation), stLogAutoScaling);
    EXPECT_EQ(manager.GetScalePower(sgStress), 10);
    // A failed load must not tell listeners about a change that did not happen.
    EXPECT_EQ(events.Count, 0);
  }
}

}  // namespace scale_factor_manager_test
}  // namespace qvx
