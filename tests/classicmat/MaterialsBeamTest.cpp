/*
 * Checks how beam and embedded beam materials derive section values from shape dimensions, and
 * which parameters they show, lock or report as invalid. Most tests set a beam type, shape or
 * elasticity type, enter a few inputs and read the derived values back at once, with no separate
 * recalculation call. Loading works the other way round: stored area and inertia are turned back
 * into dimensions. Validation results are gathered in a recorder that is queried by parameter,
 * where null means no finding on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsStructural.h"
#include "objects/QvxIPEnumerations.h"
#include "runtime/VarRec.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/StructuralMaterials.h"

using namespace qvx;
using namespace qvx::test;

namespace materials_beam_test {

// Gives the beam a name, a stiffness and a shape but no dimensions; each test enters those its
// shape needs before reading section values.
QvxPtr<TMatBeam> predefinedBeam(TPredefinedBeamType AShape) {
  QvxPtr<TMatBeam> beam = TMatBeam::Create(nullptr);
  beam->SetIdentification("Beam");
  beam->SetParameterValue(ppE, 30e6);
  beam->SetBeamType(ptPredefined);
  beam->SetPredefinedBeamType(AShape);
  return beam;
}

// The nine equivalent values of an elastoplastic beam.
constexpr TMatPropKind kEquivalentKinds[] = {ppH2eq, ppH3eq, ppAeq, ppSigyeq, ppW2eq, ppW3eq, ppMp2eq, ppMp3eq, ppNpeq};

TEST(Beam, AMassiveCircleTakesItsSectionFromTheDiameter) {
  QvxPtr<TMatBeam> beam = predefinedBeam(pptMassiveCircularBeam);
  beam->SetParameterValue(ppDiameter, 0.5);
  // With D = 0.5: A = πD²/4 = 0.19635, I = πD⁴/64 = 0.003068 about both axes, and W = I / (D/2) =
  // 0.012272.
  EXPECT_NEAR(beam->GetParameterValue(ppA), 0.19634954, 1e-8);
  EXPECT_NEAR(beam->GetParameterValue(ppIyy), 0.0030679616, 1e-10);
  EXPECT_NEAR(beam->GetParameterValue(ppIzz), 0.0030679616, 1e-10);
  EXPECT_NEAR(beam->GetParameterValue(ppW2), 0.012271846, 1e-9);
  EXPECT_NEAR(beam->GetParameterValue(ppW3), 0.012271846, 1e-9);
  // Values computed from the shape are locked, and only the dimension that describes a circle is
  // shown.
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz}) EXPECT_FALSE(ParameterEditable(*beam, kind));
  EXPECT_TRUE(ParameterVisible(*beam, ppDiameter));
  for (TMatPropKind kind : {ppWidth, ppHeight, ppThickness}) EXPECT_FALSE(ParameterVisible(*beam, kind));
  EXPECT_DOUBLE_EQ(beam->GetParameterValue(ppIyz), 0.0);
  EXPECT_FALSE(ParameterVisible(*beam, ppIyz));
  EXPECT_TRUE(beam->Validate(nullptr));
}

TEST(Beam, AnElastoplasticRectangleHasItsEquivalentSection) {
  QvxPtr<TMatBeam> beam = predefinedBeam(pptMassiveRectangularBeam);
  beam->SetParameterValue(ppWidth, 0.3);
  beam->SetParameterValue(ppHeight, 0.6);
  // For 0.3 wide and 0.6 high: Iyy = 0.3·0.6³/12 = 0.0054 and Izz = 0.6·0.3³/12 = 0.00135. The
  // numbering crosses over: W2 = Izz / 0.15 = 0.009, while W3 = Iyy / 0.3 = 0.018.
  EXPECT_NEAR(beam->GetParameterValue(ppA), 0.18, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppIyy), 0.0054, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppIzz), 0.00135, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppW2), 0.009, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppW3), 0.018, 1e-12);
  // Elastic: no strength values shown.
  for (TMatPropKind kind : {ppSigy, ppW2, ppW3, ppNpeq}) EXPECT_FALSE(ParameterVisible(*beam, kind));
  beam->SetElasticityType(esElastoPlastic);
  beam->SetCriticalDirection(cdLocalDirection2);
  beam->SetYieldStress(235000.0);
  // The equivalent heights match √(12 I / A): √(12·0.0054 / 0.18) = 0.6 from Iyy and √(12·0.00135
  // / 0.18) = 0.3 from Izz, which for a solid rectangle are its own sides.
  EXPECT_NEAR(beam->GetParameterValue(ppH2eq), 0.6, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppH3eq), 0.3, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppAeq), 0.18, 1e-12);
  // The equivalent moduli are W2 and W3 times √3, and the equivalent yield stress is 235000 / √3.
  // The factors cancel in the moments, so Mp2eq = 0.009·235000 = 2115, but not in Npeq =
  // 135677.3·0.18 = 24421.9.
  EXPECT_NEAR(beam->GetParameterValue(ppW2eq), 0.0155885, 1e-7);
  EXPECT_NEAR(beam->GetParameterValue(ppW3eq), 0.0311769, 1e-7);
  EXPECT_NEAR(beam->GetParameterValue(ppSigyeq), 135677.3, 0.1);
  EXPECT_NEAR(beam->GetParameterValue(ppMp2eq), 2115.0, 1e-6);
  EXPECT_NEAR(beam->GetParameterValue(ppMp3eq), 4230.0, 1e-6);
  EXPECT_NEAR(beam->GetParameterValue(ppNpeq), 24421.9, 0.1);
  for (TMatPropKind kind : kEquivalentKinds) {
    EXPECT_TRUE(ParameterVisible(*beam, kind)) << EnumName(kind);
    EXPECT_FALSE(ParameterEditable(*beam, kind)) << EnumName(kind);
  }
  // Only the modulus of the chosen critical direction is shown, here direction 2.
  EXPECT_TRUE(ParameterVisible(*beam, ppW2));
  EXPECT_FALSE(ParameterVisible(*beam, ppW3));
  EXPECT_FALSE(ParameterEditable(*beam, ppW2)) << "a predefined shape computes W2";
  EXPECT_TRUE(beam->Validate(nullptr));
  beam->SetYieldStress(0.0);
  TValidationRecorder recorder;
  EXPECT_FALSE(beam->Validate(recorder.Func()));
  EXPECT_NE(recorder.On(ppSigy), nullptr);
}

TEST(Beam, DimensionFindingsNameTheDimensionToBlame) {
  QvxPtr<TMatBeam> tube = predefinedBeam(pptCircularTube);
  tube->SetParameterValue(ppDiameter, 0.5);
  // The wall equals the radius, the limit at which the bore vanishes. The area is still computed,
  // yet validation already refuses this thickness.
  tube->SetParameterValue(ppThickness, 0.25);
  EXPECT_NEAR(tube->GetParameterValue(ppA), 0.19634954, 1e-8) << "a tube of t = D/2 is the massive circle";
  TValidationRecorder tubeFindings;
  EXPECT_FALSE(tube->Validate(tubeFindings.Func()));
  ASSERT_NE(tubeFindings.On(ppThickness), nullptr);
  EXPECT_EQ(tubeFindings.On(ppThickness)->Text,
            "Thickness is too large!\r\nEnter proper thickness value or make the beam diameter larger.");

  // Width is blamed first: with both sides zero the single finding lands on width, and height is
  // named only when width is positive.
  for (const auto& [width, blamed] : {std::pair{0.3, ppHeight}, std::pair{0.0, ppWidth}}) {
    QvxPtr<TMatBeam> beam = predefinedBeam(pptMassiveRectangularBeam);
    beam->SetParameterValue(ppWidth, width);
    beam->SetParameterValue(ppHeight, 0.0);
    TValidationRecorder recorder;
    EXPECT_FALSE(beam->Validate(recorder.Func()));
    ASSERT_EQ(recorder.Findings.size(), 1u);
    EXPECT_EQ(recorder.Findings.front().Parameter, blamed) << width;
    EXPECT_EQ(recorder.Findings.front().Text, "The beam has zero surface area.\r\nEnter proper beam dimensions.");
  }
}

TEST(Beam, AUserDefinedBeamWithoutSectionHasNoEquivalents) {
  QvxPtr<TMatBeam> beam = TMatBeam::Create(nullptr);
  beam->SetIdentification("Beam");
  beam->SetParameterValue(ppE, 30e6);
  ASSERT_EQ(beam->BeamType(), ptUserDefined);
  beam->SetElasticityType(esElastoPlastic);
  beam->SetParameterValue(ppIyy, 0.002);
  beam->SetYieldStress(235000.0);
  // Inertia and yield stress alone are not enough: with no area entered, the equivalents are all
  // plain zeros, not infinities or NaN.
  for (TMatPropKind kind : kEquivalentKinds) EXPECT_DOUBLE_EQ(beam->GetParameterValue(kind), 0.0) << EnumName(kind);
  TValidationRecorder recorder;
  EXPECT_FALSE(beam->Validate(recorder.Func()));
  // Validation names each missing section value separately; Iyy was entered, so it has no finding.
  EXPECT_NE(recorder.On(ppA), nullptr);
  EXPECT_NE(recorder.On(ppIzz), nullptr);
  EXPECT_EQ(recorder.On(ppIyy), nullptr);
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz}) EXPECT_TRUE(ParameterEditable(*beam, kind));
}

// ---------------------------------------------------------------------------
// Embedded beams and rows

TEST(EmbeddedBeam, ALoadedTubeGetsItsSizeAndWallBack) {
  constexpr double d = 0.5, di = 0.4;
  // Area and inertia together fix the tube: 4A/π = D² − d² = 0.09 and 16I/A = D² + d² = 0.41, so D
  // = 0.5, d = 0.4 and the wall is 0.05.
  const double a = std::numbers::pi * (d * d - di * di) / 4.0;
  const double i = std::numbers::pi * (d * d * d * d - di * di * di * di) / 64.0;
  QvxPtr<TMatEmbeddedPile> pile = TMatEmbeddedPile::Create(nullptr);
  pile->SetPredefinedBeamType(pptCircularTube);
  LoadMaterialValues(*pile, {{ppA, a}, {ppIyy, i}, {ppIzz, i}, {ppE, 30e6}});
  EXPECT_NEAR(pile->GetParameterValue(ppSize), 0.5, 1e-12);
  EXPECT_NEAR(pile->GetParameterValue(ppDiameter), 0.5, 1e-12);
  EXPECT_NEAR(pile->GetParameterValue(ppWidth), 0.5, 1e-12);
  EXPECT_NEAR(pile->GetParameterValue(ppThickness), 0.05, 1e-12);
  EXPECT_NEAR(pile->GetParameterValue(ppA), a, 1e-14);
  EXPECT_NEAR(pile->GetParameterValue(ppIyy), i, 1e-14);
  // A new diameter keeps size, width and diameter equal.
  pile->SetParameterValue(ppDiameter, 0.6);
  EXPECT_DOUBLE_EQ(pile->GetParameterValue(ppSize), 0.6);
  EXPECT_DOUBLE_EQ(pile->GetParameterValue(ppWidth), 0.6);
}

TEST(EmbeddedBeam, AMassiveCircleWithoutAreaIsReportedOnTheDiameter) {
  QvxPtr<TMatEmbeddedPile> pile = TMatEmbeddedPile::Create(nullptr);
  pile->SetIdentification("Pile");
  LoadMaterialValues(*pile, {{ppA, 0.0}, {ppE, 30e6}});
  // The pile is predefined without being told so, whereas a plain beam starts as user-defined.
  EXPECT_EQ(pile->BeamType(), ptPredefined);
  EXPECT_DOUBLE_EQ(pile->GetParameterValue(ppDiameter), 0.0);
  TValidationRecorder recorder;
  EXPECT_FALSE(pile->Validate(recorder.Func()));
  ASSERT_NE(recorder.On(ppDiameter), nullptr);
  EXPECT_EQ(recorder.On(ppDiameter)->Text, "The beam has zero surface area.\r\nEnter proper beam dimensions.");
}

TEST(EmbeddedBeam, OlderShapeNamesReadAsBeamShapes) {
  QvxPtr<TMatEmbeddedPile> pile = TMatEmbeddedPile::Create(nullptr);
  auto* shape = dynamic_cast<TIPEnumeration*>(pile->GetIntrinsicPropertyByName("PredefinedBeamType"));
  ASSERT_NE(shape, nullptr);
  // The text says "pile" but must still select the beam shape, so values stored under that name
  // keep loading.
  ASSERT_TRUE(shape->LoadValue(TVarRec(std::string("Massive square pile"))));
  EXPECT_EQ(pile->PredefinedBeamType(), pptMassiveSquareBeam);
  auto* pileShape = dynamic_cast<TIPEnumeration*>(pile->GetIntrinsicPropertyByName("PredefinedPileType"));
  ASSERT_NE(pileShape, nullptr);
  // The pile-type property is unpublished yet still follows the beam shape, so code reading either
  // one gets the same value.
  EXPECT_FALSE(pileShape->IsPublished());
  EXPECT_EQ(pileShape->GetIntValue(), static_cast<std::int32_t>(pptMassiveSquareBeam));
}

TEST(EmbeddedBeam, SkinResistanceTypesShowTheirValues) {
  QvxPtr<TMatEmbeddedPile> pile = TMatEmbeddedPile::Create(nullptr);
  EXPECT_TRUE(ParameterVisible(*pile, ppTtop));
  EXPECT_FALSE(ParameterVisible(*pile, ppTmax));
  // The maximum resistance already holds 1e15 while hidden; only the layer-dependent type shows
  // it.
  EXPECT_DOUBLE_EQ(pile->GetParameterValue(ppTmax), 1e15);
  pile->SetSkinResistanceType(ipsrMultiLinear);
  EXPECT_TRUE(pile->IsNonLinear());
  EXPECT_FALSE(ParameterVisible(*pile, ppTtop));
  EXPECT_TRUE(pile->GetIntrinsicPropertyByEnum(ppSkinResistanceTable)->IsPublished());
  pile->SetSkinResistanceType(ipsrLayerDependent);
  EXPECT_TRUE(ParameterVisible(*pile, ppTmax));
  EXPECT_FALSE(pile->GetIntrinsicPropertyByEnum(ppSkinResistanceTable)->IsPublished());
}

TEST(EmbeddedBeamRow, DefaultStiffnessFactorsFollowSpacingAndDiameter) {
  QvxPtr<TMatEmbeddedPile2D> row = TMatEmbeddedPile2D::Create(nullptr);
  EXPECT_DOUBLE_EQ(row->GetParameterValue(ppLSpacing), 1.0);
  EXPECT_TRUE(row->DefaultStiffnessFactors());
  EXPECT_DOUBLE_EQ(row->GetParameterValue(ppAxialSkinStiffnessFactor), 0.0) << "no diameter yet";
  row->SetParameterValue(ppDiameter, 0.5);
  row->SetParameterValue(ppLSpacing, 2.0);
  // The skin factors are 2.5·(spacing / diameter)^−0.75: 2 / 0.5 = 4, 4^−0.75 = 0.35355, giving
  // 0.88388. The base factor is ten times that.
  EXPECT_NEAR(row->GetParameterValue(ppAxialSkinStiffnessFactor), 0.88388, 1e-5);
  EXPECT_NEAR(row->GetParameterValue(ppLateralSkinStiffnessFactor), 0.88388, 1e-5);
  EXPECT_NEAR(row->GetParameterValue(ppPileBaseStiffnessfactor), 8.8388, 1e-4);
  EXPECT_FALSE(ParameterEditable(*row, ppAxialSkinStiffnessFactor));
  // Zero raised to a negative power would be infinite, so zero spacing must give a factor of 0,
  // which validation then reports.
  row->SetParameterValue(ppLSpacing, 0.0);
  EXPECT_DOUBLE_EQ(row->GetParameterValue(ppPileBaseStiffnessfactor), 0.0);
  row->SetIdentification("Row");
  row->SetParameterValue(ppE, 30e6);
  TValidationRecorder recorder;
  EXPECT_FALSE(row->Validate(recorder.Func()));
  ASSERT_NE(recorder.On(ppAxialSkinStiffnessFactor), nullptr);

  // A user-defined section: the equivalent diameter √(12 I / A).
  QvxPtr<TMatEmbeddedPile2D> section = TMatEmbeddedPile2D::Create(nullptr);
  section->SetBeamType(ptUserDefined);
  section->SetParameterValue(ppA, 0.1);
  section->SetParameterValue(ppI, 0.002);
  // One inertia entry fills both axes of a row.
  EXPECT_DOUBLE_EQ(section->GetParameterValue(ppIyy), 0.002);
  EXPECT_DOUBLE_EQ(section->GetParameterValue(ppIzz), 0.002);
  const double deq = std::sqrt(12.0 * 0.002 / 0.1);
  // The spacing is still its default of 1. With deq = √0.24 ≈ 0.49, the factor is about 1.46.
  EXPECT_NEAR(section->GetParameterValue(ppAxialSkinStiffnessFactor), 2.5 * std::pow(1.0 / deq, -0.75), 1e-12);
}

TEST(EmbeddedBeamRow, TheMKTypeTakesEFromTheDiagram) {
  QvxPtr<TMatEmbeddedPile2D> row = TMatEmbeddedPile2D::Create(nullptr);
  row->SetBeamType(ptUserDefined);
  row->SetParameterValue(ppA, 0.1);
  row->SetParameterValue(ppI, 0.002);
  row->SetElasticityType(esElastoPlasticMK);
  // E is EI / I. No rows are entered here, so the table's starting rows supply EI = 1000, and 1000
  // / 0.002 = 500000.
  EXPECT_DOUBLE_EQ(row->GetParameterValue(ppE), 500000.0);
  EXPECT_FALSE(ParameterEditable(*row, ppE));
  EXPECT_TRUE(row->GetIntrinsicPropertyByEnum(ppElastoplasticMKTable)->IsPublished());
  EXPECT_FALSE(ParameterVisible(*row, ppMpPerPile));
  EXPECT_EQ(row->GetIntrinsicPropertyByEnum(ppCriticalDirection), nullptr) << "a row has no critical direction";
  // Leaving the diagram type must undo its effects: E can be typed in again and the plastic moment
  // per pile returns.
  row->SetElasticityType(esElastoPlastic);
  EXPECT_TRUE(ParameterVisible(*row, ppMpPerPile));
  EXPECT_TRUE(ParameterEditable(*row, ppE));
}

}  // namespace materials_beam_test
