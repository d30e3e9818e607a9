// The cross sections of beams, embedded beams and cables, the strength of
// elastoplastic beams and the modulus of M-kappa piles, in 2D and 3D models.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "materials/framework/derived/StructuralMaterialXDerivedParametersConstructorFunctions.h"
#include "objects/QvxAdvancedTables.h"
#include "tests/matframework/ReferenceTable.h"
#include "tests/structgroups/StructuralRulesFixture.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace cross_section_groups_test {

using T = TMaterialXTools;
constexpr double kPi = 3.141592653589793;

// The parameter is the model's dimension, which Is3D() reports, so one test body covers both kinds
// of model. A typed value arrives in a store whose name ends in "Direct", while the value read
// back may be calculated from other properties. That is why the tests check Stored and Shown
// separately.
struct CrossSectionGroupsTest : test::StructuralRulesTest {
  static const TQvxMaterialXClass& Beam() { return TQvxBeamMaterialX::StaticClassType(); }
  static const TQvxMaterialXClass& Pile() { return TQvxEmbeddedBeamMaterialX::StaticClassType(); }

  // Takes the user-level property, so the write passes the same rules as a user's choice. The
  // enumerator travels as a 64-bit integer because the property is written through a TValue.
  template <QvxEnum E>
  static void Choose(TQvxMaterialX* AMaterial, const char* AName, E AValue) {
    T::SetUserPropertyValueFrom(AMaterial, AName, TValue::FromInteger(static_cast<std::int64_t>(AValue)));
  }
  // Sets all four dimensions, also the ones the shape does not use. A caller passes 0 for those,
  // so no size left from the previous shape can take part in the next check.
  static void Shape(TQvxMaterialX* AMaterial, TMXStructural_PredefinedCrossSectionType AShape, double AD, double At,
                    double AH, double AW) {
    Choose(AMaterial, "PredefinedCrossSectionType", AShape);
    Type(AMaterial, "Diameter", AD);
    Type(AMaterial, "Thickness", At);
    Type(AMaterial, "Height", AH);
    Type(AMaterial, "Width", AW);
  }
  // Lists the captions a user can still choose, in the order of the enumeration. Disabled entries
  // are left out, so two materials can share an enumeration and still offer different lists.
  static std::vector<std::string> Offered(TQvxMaterialX* AMaterial, const char* AName) {
    auto* choice = dynamic_cast<TIPEnumeration*>(T::GetUserPropertyFrom(AMaterial, AName));
    std::vector<std::string> captions;
    // A null property ends here too, since a dynamic_cast of null gives null. An empty list can
    // therefore mean no such property as well as no enabled entry.
    if (!choice) return captions;
    // The loop index also serves as the integer value, so the helper suits enumerations whose
    // values run from 0 without gaps.
    for (int i = 0; i < choice->EnumerationCount(); ++i)
      if (!choice->IsDisabledIntValue(i)) captions.push_back(choice->EnumerationStringCaption(i));
    return captions;
  }
  // The property must exist, because its owner is read without a null check. An owner that is no
  // property collection gives an empty string, which then fails the comparison with the expected
  // name.
  static std::string CollectionOf(TQvxMaterialX* AMaterial, const char* AName) {
    auto* collection = dynamic_cast<TMXPropertyCollection*>(T::GetUserPropertyFrom(AMaterial, AName)->Owner());
    return collection ? collection->CollectionClassType().GetPropertyCollectionName() : std::string();
  }
  // The second moment a model of the test's dimension shows.
  const char* SecondMoment() const { return Is3D() ? "I2" : "I"; }
};

// Checks the typed values at two levels, in the stores and as shown, and then which properties the
// model shows and lets the user edit.
TEST_P(CrossSectionGroupsTest, AUserDefinedSectionShowsItsTypedValuesAndHidesTheShape) {
  for (const TQvxMaterialXClass* kind : {&Beam(), &Pile()}) {
    SCOPED_TRACE(kind->ClassName());
    QvxPtr<TQvxMaterialX> beam = Make(*kind, mxsmtElastic);
    Choose(beam.get(), "CrossSectionType", mxscstUserDefined);
    Type(beam.get(), "A", 0.25);
    // The name depends on the dimension, "I" in 2D and "I2" in 3D, but both end in I2Direct. One
    // check of the store below therefore serves both models.
    Type(beam.get(), SecondMoment(), 0.004);
    if (Is3D()) Type(beam.get(), "I3", 0.006);
    EXPECT_EQ(Stored(beam.get(), "ADirect"), 0.25);
    EXPECT_EQ(Stored(beam.get(), "I2Direct"), 0.004);
    EXPECT_EQ(Shown(beam.get(), "A"), 0.25);
    // Both names are read in both models although only one of them is visible. Hiding a property
    // does not change the value it gives.
    EXPECT_EQ(Shown(beam.get(), "I2"), 0.004);
    EXPECT_EQ(Shown(beam.get(), "I"), 0.004);
    for (const char* name : {"PredefinedCrossSectionType", "Diameter", "Thickness", "Height", "Width"})
      EXPECT_FALSE(Visible(beam.get(), name)) << name;
    EXPECT_TRUE(Visible(beam.get(), "A"));
    EXPECT_TRUE(Editable(beam.get(), "A"));
    EXPECT_EQ(Visible(beam.get(), "I"), !Is3D());
    EXPECT_EQ(Editable(beam.get(), "I"), !Is3D());
    for (const char* name : {"I2", "I3"}) {
      EXPECT_EQ(Visible(beam.get(), name), Is3D()) << name;
      EXPECT_EQ(Editable(beam.get(), name), Is3D()) << name;
    }
    // The equivalent values are results, so they stay hidden and locked even where the section
    // itself is typed by the user. They still exist and belong to a collection, which the last
    // check of the loop relies on.
    for (const char* name : {"H2eq", "H3eq", "Aeq", "W2eq", "W3eq"}) {
      EXPECT_FALSE(Visible(beam.get(), name)) << name;
      EXPECT_FALSE(Editable(beam.get(), name)) << name;
      EXPECT_EQ(CollectionOf(beam.get(), name), "Stiffness") << name;
    }
    EXPECT_EQ(CollectionOf(beam.get(), "A"), "Properties");
  }
}

// No section type is chosen here, so the test also relies on a new beam starting with a predefined
// section. One beam goes through all the shapes, so visibility has to follow a change of shape and
// not just the state at creation.
TEST_P(CrossSectionGroupsTest, APredefinedSectionShowsTheInputsOfItsShapeAndLocksItsValues) {
  QvxPtr<TQvxMaterialX> beam = Make(Beam(), mxsmtElastic);
  // One shape with the visibility expected for its four inputs. The tube, for example, needs a
  // diameter and a wall thickness but no height or width.
  struct TCase {
    TMXStructural_PredefinedCrossSectionType Shape;
    bool Diameter, Thickness, Height, Width;
  };
  for (const TCase& c : {TCase{mxspcstSolidCircularBeam, true, false, false, false},
                         TCase{mxspcstCircularTube, true, true, false, false},
                         TCase{mxspcstSolidRectangularBeam, false, false, true, true}}) {
    Choose(beam.get(), "PredefinedCrossSectionType", c.Shape);
    SCOPED_TRACE(static_cast<int>(c.Shape));
    EXPECT_TRUE(Visible(beam.get(), "PredefinedCrossSectionType"));
    EXPECT_EQ(Visible(beam.get(), "Diameter"), c.Diameter);
    EXPECT_EQ(Visible(beam.get(), "Thickness"), c.Thickness);
    EXPECT_EQ(Visible(beam.get(), "Height"), c.Height);
    EXPECT_EQ(Visible(beam.get(), "Width"), c.Width);
    // With a predefined shape the area and the second moment are calculated from the dimensions,
    // so the user cannot edit them.
    EXPECT_FALSE(Editable(beam.get(), "A"));
    EXPECT_FALSE(Editable(beam.get(), SecondMoment()));
  }
  // Beams offer the rectangle, embedded beams the square.
  EXPECT_EQ(Offered(beam.get(), "PredefinedCrossSectionType"),
            (std::vector<std::string>{"Solid circular beam", "Circular tube", "Solid rectangular beam"}));
  QvxPtr<TQvxMaterialX> pile = Make(Pile(), mxsmtElastic);
  EXPECT_EQ(Offered(pile.get(), "PredefinedCrossSectionType"),
            (std::vector<std::string>{"Solid circular beam", "Circular tube", "Solid square beam"}));
  // A square has one side, and Width carries it. Height would be a second value for the same side,
  // so it stays hidden.
  Choose(pile.get(), "PredefinedCrossSectionType", mxspcstMassiveSquareBeam);
  EXPECT_FALSE(Visible(pile.get(), "Height"));
  EXPECT_TRUE(Visible(pile.get(), "Width"));
}

// The first part expects the values of a 0.6 by 0.3 rectangle: A = 0.6 * 0.3 = 0.18, I2 = 0.6 *
// 0.3^3 / 12 = 0.00135 and I3 = 0.3 * 0.6^3 / 12 = 0.0054. The section moduli are the second
// moments over half the depth: 0.00135 / 0.15 = 0.009 and 0.0054 / 0.3 = 0.018.
TEST_P(CrossSectionGroupsTest, PredefinedSectionsGiveTheirAreaMomentsAndEquivalentRectangle) {
  QvxPtr<TQvxMaterialX> beam = test::MakeRectangularBeamX(mxsmtElastoplastic, &Manager);
  EXPECT_NEAR(Shown(beam.get(), "A"), 0.18, 1e-15);
  EXPECT_NEAR(Shown(beam.get(), "I2"), 0.00135, 1e-15);
  EXPECT_NEAR(Shown(beam.get(), "I3"), 0.0054, 1e-15);
  EXPECT_NEAR(Shown(beam.get(), "I"), 0.00135, 1e-15);
  EXPECT_NEAR(Shown(beam.get(), "W2"), 0.009, 1e-15);
  EXPECT_NEAR(Shown(beam.get(), "W3"), 0.018, 1e-15);
  // The equivalent rectangle has the same area and second moments: sqrt(12 * 0.0054 / 0.18) = 0.6
  // and sqrt(12 * 0.00135 / 0.18) = 0.3. For a real rectangle it gives back the section's own
  // sides.
  EXPECT_NEAR(Shown(beam.get(), "H2eq"), 0.6, 1e-12);
  EXPECT_NEAR(Shown(beam.get(), "H3eq"), 0.3, 1e-12);
  EXPECT_NEAR(Shown(beam.get(), "Aeq"), 0.18, 1e-12);
  // Critical direction 2, yield stress 1: the real section's first-yield moment.
  EXPECT_NEAR(Shown(beam.get(), "W2eq"), std::sqrt(3.0) / 6.0 * 0.18 * 0.3, 1e-15);
  // The equivalent stress is scaled so that W2eq times it equals W2 times the real yield stress:
  // 0.0155885 * 0.57735 = 0.009. The axial capacity uses the same reduced stress, 0.18 * 0.57735 =
  // 0.1039.
  EXPECT_NEAR(Shown(beam.get(), "YieldStress_eq"), 1.0 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(Shown(beam.get(), "Npeq"), 0.18 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(Shown(beam.get(), "Mp2eq"), 0.009, 1e-12);
  EXPECT_NEAR(Shown(beam.get(), "Mp3eq"), 0.018, 1e-12);

  Shape(beam.get(), mxspcstSolidCircularBeam, 0.5, 0, 0, 0);
  // For D = 0.5 the area is pi * 0.25 / 4, the second moment pi * 0.0625 / 64 and the modulus that
  // moment over the radius 0.25. The expected numbers are rounded, hence the wider tolerances than
  // for the rectangle.
  EXPECT_NEAR(Shown(beam.get(), "A"), 0.19634954, 1e-8);
  EXPECT_NEAR(Shown(beam.get(), "I"), 0.0030679616, 1e-10);
  EXPECT_NEAR(Shown(beam.get(), "W2"), 0.012271846, 1e-9);
  EXPECT_NEAR(Shown(beam.get(), "W3"), 0.012271846, 1e-9);

  // A tube whose wall reaches the axis is solid; one without wall has no area;
  // one of no diameter no section modulus, and no division by zero.
  Shape(beam.get(), mxspcstCircularTube, 0.5, 0.25, 0, 0);
  // The inner diameter is 0.5 - 2 * 0.25 = 0, so the tube's area must equal that of the full
  // circle.
  EXPECT_NEAR(Shown(beam.get(), "A"), kPi * 0.25 / 4.0, 1e-15);
  Type(beam.get(), "Thickness", 0.0);
  EXPECT_EQ(Shown(beam.get(), "A"), 0.0);
  Shape(beam.get(), mxspcstCircularTube, 0.0, 0.0, 0, 0);
  // The modulus is the second moment over half the diameter, which would be 0 / 0 here. An exact 0
  // is expected instead.
  EXPECT_EQ(Shown(beam.get(), "W2"), 0.0);
  EXPECT_EQ(Shown(beam.get(), "W3"), 0.0);
  // No area: the equivalent rectangle and the capacities are 0.
  Type(beam.get(), "YieldStress", 2.5e8);
  // The yield stress has just been set to a large value, so a capacity of 0 has to come from the
  // missing area and not from a missing stress.
  for (const char* name : {"H2eq", "H3eq", "Aeq", "W2eq", "W3eq", "YieldStress_eq", "Npeq", "Mp2eq", "Mp3eq"}) {
    EXPECT_EQ(Shown(beam.get(), name), 0.0) << name;
    EXPECT_FALSE(std::isnan(Shown(beam.get(), name))) << name;
  }
}

// Typing a value that a predefined shape would calculate must also change the section type.
// Otherwise the calculated value would go on hiding the typed one.
TEST_P(CrossSectionGroupsTest, WritingASectionValueMakesTheSectionUserDefined) {
  QvxPtr<TQvxMaterialX> beam = Make(Beam(), mxsmtElastoplastic);
  // This rectangle has an area of 0.18. The typed 0.5 differs from it, so the shown area tells
  // which of the two sources is in use.
  Shape(beam.get(), mxspcstSolidRectangularBeam, 0, 0, 0.6, 0.3);
  Type(beam.get(), "A", 0.5);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(beam.get(), "CrossSectionType"),
            mxscstUserDefined);
  EXPECT_EQ(Stored(beam.get(), "ADirect"), 0.5);
  // Back to predefined; the same direct value written again still switches.
  Choose(beam.get(), "CrossSectionType", mxscstPredefined);
  EXPECT_NEAR(Shown(beam.get(), "A"), 0.18, 1e-15);
  // ADirect already holds 0.5, so this write does not change the store. A setter that stopped
  // early on an equal value would leave the section predefined and keep showing 0.18.
  Type(beam.get(), "A", 0.5);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(beam.get(), "CrossSectionType"),
            mxscstUserDefined);
  EXPECT_EQ(Shown(beam.get(), "A"), 0.5);

  // "I" writes what "I2" writes; the section moduli likewise.
  Choose(beam.get(), "CrossSectionType", mxscstPredefined);
  // "I" is hidden in 3D models, yet writing it by name has the same effect in both dimensions.
  Type(beam.get(), "I", 0.007);
  EXPECT_EQ(Stored(beam.get(), "I2Direct"), 0.007);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(beam.get(), "CrossSectionType"),
            mxscstUserDefined);
  Choose(beam.get(), "CrossSectionType", mxscstPredefined);
  // W2 is locked while the shape determines it. Writing its neighbour W3 turns the whole section
  // user-defined, and that unlocks W2 as well, as the last check shows.
  EXPECT_FALSE(Editable(beam.get(), "W2"));
  Type(beam.get(), "W3", 0.04);
  EXPECT_EQ(Stored(beam.get(), "W3Direct"), 0.04);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXStructural_CrossSectionType>(beam.get(), "CrossSectionType"),
            mxscstUserDefined);
  EXPECT_TRUE(Editable(beam.get(), "W2"));
}

// The columns of a reference row are the shape, diameter, thickness, height, width, yield stress
// and critical direction, followed by the four expected values in the order of names below.
TEST_P(CrossSectionGroupsTest, EquivalentStrengthMatchesTheReferenceInBothCriticalDirections) {
  const auto rows = test::ReferenceRows("beam_plastic");
  // Without rows the loops would do no comparison and the test would pass, so an empty table has
  // to stop it here.
  ASSERT_FALSE(rows.empty());
  for (const TQvxMaterialXClass* kind : {&Beam(), &Pile()}) {
    // One material serves all rows of its kind. That works because the inputs a row lists are all
    // written again before its results are read.
    QvxPtr<TQvxMaterialX> beam = Make(*kind, mxsmtElastoplastic);
    for (const std::vector<double>& row : rows) {
      const auto shape = static_cast<TMXStructural_PredefinedCrossSectionType>(static_cast<int>(row[0]));
      // The square is an embedded beam's shape, the rectangle a beam's.
      if ((shape == mxspcstMassiveSquareBeam) != (kind == &Pile()) && shape >= mxspcstSolidRectangularBeam) continue;
      // Circles and tubes, which come before the rectangle in the enumeration, reach this point
      // for both kinds. A rectangle row gets here for the beam only and a square row for the
      // embedded beam only.
      SCOPED_TRACE(kind->ClassName() + " shape " + std::to_string(row[0]) + " direction " + std::to_string(row[6]));
      Shape(beam.get(), shape, row[1], row[2], row[3], row[4]);
      Type(beam.get(), "YieldStress", row[5]);
      Choose(beam.get(), "CriticalDirection", row[6] == 2 ? mxscdLocalDirection2 : mxscdLocalDirection3);
      const char* names[] = {"YieldStress_eq", "Npeq", "Mp2eq", "Mp3eq"};
      // The tolerance is relative, because the results grow with the yield stress and one absolute
      // bound would not suit rows of different size.
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(Shown(beam.get(), names[i]), row[7 + i], 1e-9 * std::fabs(row[7 + i])) << names[i];
    }
  }
}

// Visibility here depends on two conditions at once, the dimension of the model and the critical
// direction. In a 2D model both section moduli stay hidden whichever direction is chosen.
TEST_P(CrossSectionGroupsTest, StrengthInputsShowIn3DModelsOnlyAndFollowTheCriticalDirection) {
  QvxPtr<TQvxMaterialX> beam = Make(Beam(), mxsmtElastoplastic);
  // An elastoplastic beam holds the section although its root lists none of it.
  EXPECT_NE(T::GetInternalPropertyFrom(beam.get(), "I2Direct"), nullptr);
  EXPECT_NE(T::GetInternalPropertyFrom(beam.get(), "EDirect"), nullptr);
  for (const char* name : {"YieldStress", "CriticalDirection"}) EXPECT_EQ(Visible(beam.get(), name), Is3D()) << name;
  // Only the modulus about the critical direction is an input to the strength, so choosing the
  // other direction swaps which of W2 and W3 is visible.
  Choose(beam.get(), "CriticalDirection", mxscdLocalDirection2);
  EXPECT_EQ(Visible(beam.get(), "W2"), Is3D());
  EXPECT_FALSE(Visible(beam.get(), "W3"));
  Choose(beam.get(), "CriticalDirection", mxscdLocalDirection3);
  EXPECT_FALSE(Visible(beam.get(), "W2"));
  EXPECT_EQ(Visible(beam.get(), "W3"), Is3D());
  for (const char* name : {"YieldStress_eq", "Npeq", "Mp2eq", "Mp3eq"}) {
    EXPECT_FALSE(Visible(beam.get(), name)) << name;
    EXPECT_FALSE(Editable(beam.get(), name)) << name;
    EXPECT_EQ(CollectionOf(beam.get(), name), "Strength") << name;
  }
  // Hidden values still count: the 2D model's stored yield stress gives the capacities.
  beam = test::MakeRectangularBeamX(mxsmtElastoplastic, &Manager);
  Choose(beam.get(), "CriticalDirection", mxscdLocalDirection3);
  // Direction 3 gives the same equivalent stress as direction 2 for a rectangle: W3 / W3eq = 0.018
  // / (sqrt(3) / 6 * 0.18 * 0.6) = 1 / sqrt(3).
  EXPECT_NEAR(Shown(beam.get(), "YieldStress_eq"), 1.0 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(Shown(beam.get(), "Mp3eq"), 0.018, 1e-12);
}

TEST_P(CrossSectionGroupsTest, YoungsModulusIsTheStoredDirectValue) {
  // The cast gives the entries of the braced list one pointer type, which the range-based loop
  // needs to deduce it.
  for (const TQvxMaterialXClass* kind :
       {&Beam(), &Pile(), static_cast<const TQvxMaterialXClass*>(&TQvxCableMaterialX::StaticClassType())}) {
    SCOPED_TRACE(kind->ClassName());
    QvxPtr<TQvxMaterialX> material = Make(*kind, mxsmtElastoplastic);
    Type(material.get(), "E", 2.1e11);
    EXPECT_EQ(Stored(material.get(), "EDirect"), 2.1e11);
    EXPECT_EQ(Shown(material.get(), "E"), 2.1e11);
    EXPECT_EQ(CollectionOf(material.get(), "E"), "Stiffness");
    EXPECT_TRUE(Editable(material.get(), "E"));
    // A negative modulus is not refused and does not leave the old 2.1e11 in place; it is limited
    // to 0.
    Type(material.get(), "E", -1.0);
    EXPECT_EQ(Stored(material.get(), "EDirect"), 0.0);
  }
}

// E is not typed for this material but derived as EI / I, with EI the slope of the
// moment-curvature diagram. With the first numbers that is 1000 / 2e-4 = 5e6.
TEST_P(CrossSectionGroupsTest, AnMKappaPilesModulusIsItsDiagramsStiffnessOverItsSecondMoment) {
  if (Is3D()) GTEST_SKIP() << "M-kappa piles exist in 2D models only";
  QvxPtr<TQvxMaterialX> pile = Make(Pile(), mxsmtElastoplasticMK);
  Choose(pile.get(), "CrossSectionType", mxscstUserDefined);
  Type(pile.get(), "I", 2e-4);
  // The default diagram (0, 0), (1, 1000): EI = 1000.
  EXPECT_NEAR(Shown(pile.get(), "E"), 5e6, 1e-6);
  auto* diagram = dynamic_cast<TIPAdvancedTableDoubles*>(T::GetInternalPropertyFrom(pile.get(), "MkappaDiagram"));
  ASSERT_NE(diagram, nullptr);
  // The values are pairs of curvature and moment, row after row. The new slope is 50 / 0.002 =
  // 25000, and over I = 2e-4 that gives 1.25e8.
  diagram->SetValues({0.0, 0.0, 0.002, 50.0});
  EXPECT_NEAR(Shown(pile.get(), "E"), 1.25e8, 1e-4);
  // A predefined circle of D 0.5.
  Choose(pile.get(), "CrossSectionType", mxscstPredefined);
  Shape(pile.get(), mxspcstSolidCircularBeam, 0.5, 0, 0, 0);
  // The second moment now comes from the circle, pi * 0.5^4 / 64 = 0.003068, while the diagram is
  // unchanged. E becomes about 8.15e6.
  EXPECT_NEAR(Shown(pile.get(), "E"), 25000.0 / (kPi * std::pow(0.5, 4) / 64.0), 1e-6);
  // A second moment of 0 would put 0 in the divisor, and the modulus is expected to be 0 then.
  Type(pile.get(), "I", 0.0);
  EXPECT_EQ(Shown(pile.get(), "E"), 0.0);
}

// The checked setter rejects a number outside the enumeration, so the test has to use the
// unchecked one to reach the area formula with such a number.
TEST_P(CrossSectionGroupsTest, AShapeOutsideTheEnumerationIsRefusedWithTheFormulasMessage) {
  QvxPtr<TQvxMaterialX> beam = Make(Beam(), mxsmtElastic);
  Shape(beam.get(), mxspcstSolidRectangularBeam, 0, 0, 0.6, 0.3);
  auto* stored = dynamic_cast<TIPEnumeration*>(T::GetInternalPropertyFrom(beam.get(), "PredefinedCrossSectionType"));
  ASSERT_NE(stored, nullptr);
  EXPECT_ANY_THROW(stored->SetIntValue(7));
  // A damaged store: the area names the type it cannot work with.
  stored->SetIntValueUnchecked(7);
  EXPECT_EQ(test::MessageOf([&] { (void)Shown(beam.get(), "A"); }), "Unable to calculate area for beam type of: 7");
  // A user-defined section does not ask the shape.
  Choose(beam.get(), "CrossSectionType", mxscstUserDefined);
  // The typed area was not set in this test, so a user-defined section shows 0. The shape still
  // holds 7, and the absence of an exception proves that it is not consulted.
  EXPECT_EQ(Shown(beam.get(), "A"), 0.0);
}

// Runs the whole suite once per dimension. The generator returns plain letters and digits because
// GoogleTest does not accept other characters, apart from the underscore, in such a name.
INSTANTIATE_TEST_SUITE_P(Dimensions, CrossSectionGroupsTest, testing::Values(mxcgt2D, mxcgt3D),
                         [](const testing::TestParamInfo<TMaterialXClientGeometryType>& AInfo) {
                           return AInfo.param == mxcgt2D ? std::string("In2D") : std::string("In3D");
                         });

}  // namespace cross_section_groups_test
}  // namespace qvx
