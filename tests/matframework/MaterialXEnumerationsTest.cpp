/*
 * Pins the ordinals of the soil and structural material enumerations to the strings and captions
 * shown for them. The soil model tests compare one enumeration's ordinals, texts, display order
 * and the error raised for a byte out of range. The remaining tests mostly use generic access: the
 * string and caption lists are indexed by ordinal, and an enumeration declaration is built from
 * them, so a list out of step with its type shows up in a size check or a construction. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "objects/QvxIPEnumerationTyped.h"
#include "runtime/Enum.h"

using namespace qvx;

namespace materialx_enumerations_test {

TEST(SoilMaterialModel, OrdinalsTextsAndPlaceholders) {
  // The ordinals run without a gap from 0 to 100: sixteen models at 0 to 15, 84 placeholders at 16
  // to 99 and the user-defined model at 100. A model added without giving up a placeholder would
  // move the user-defined one away from 100.
  EXPECT_EQ(EnumCount<TMXSoil_MaterialModel>(), 101u);
  EXPECT_EQ(Ord(mxsmmUDCAMSimplified), 15);
  EXPECT_EQ(Ord(mxsmmFirstUnused), 16);
  // Placeholder names and texts count differently. mxsmmUnused2 has ordinal 17 and the text
  // "Unused 1", mxsmmUnused83 has ordinal 98 and the text "Unused 82": the number in the name is
  // the ordinal less 15, the number in the text is the ordinal less 16.
  EXPECT_EQ(Ord(mxsmmUnused2), 17);
  EXPECT_EQ(Ord(mxsmmUnused83), 98);
  EXPECT_EQ(Ord(mxsmmLastUnused), 99);
  EXPECT_EQ(Ord(mxsmmUserDefined), 100);
  EXPECT_EQ(EnumName(mxsmmHardeningSoil), "mxsmmHardeningSoil");

  const std::vector<std::pair<int, std::string>> texts{
      {0, "None"},       {1, "Linear Elastic"}, {4, "HS small"},      {11, "Sekiguchi-Ohta Inviscid"},
      {14, "UBC3D-QLM"}, {15, "UDCAM-S"},       {16, "Unused 0"},     {17, "Unused 1"},
      {98, "Unused 82"}, {99, "Unused 83"},     {100, "User-defined"}};
  for (const auto& [ordinal, text] : texts)
    EXPECT_EQ(SoilMaterialModelToText(static_cast<std::uint8_t>(ordinal)), text) << ordinal;
}

TEST(SoilMaterialModel, AByteBeyondTheModelsRaises) {
  // 101 is the first value past the user-defined model and 255 the largest a byte holds, so both
  // ends of the invalid range are tried.
  for (int ordinal : {101, 255}) {
    try {
      SoilMaterialModelToText(static_cast<std::uint8_t>(ordinal));
      // Reached when the call returns instead of raising. An exception of an unrelated type passes
      // by the catch below and fails the test as well.
      FAIL() << ordinal;
    } catch (const EUnexpectedSoilMaterialModel& e) {
      EXPECT_EQ(e.Message(), "Unexpected soil model encountered: " + std::to_string(ordinal));
    }
  }
}

TEST(SoilMaterialModel, TheDeclarationOfAllModelTextsIsAccepted) {
  std::vector<std::string> texts;
  for (int ordinal = 0; ordinal <= 100; ++ordinal)
    texts.push_back(SoilMaterialModelToText(static_cast<std::uint8_t>(ordinal)));
  // The 84 placeholder texts differ in their number alone, so this shows that the declaration
  // still takes such near-equal texts as distinct.
  EXPECT_NO_THROW(TIPEnumerationDeclaration("SoilModel", &TIPEnumerationTyped<TMXSoil_MaterialModel>::StaticClassType(),
                                            TQvxIntrinsicPropertyConfig{}, texts, "Material model"));
}

TEST(SoilMaterialModel, VisualOrder) {
  std::vector<int> ordinals;
  for (auto model : SoilMaterialModelsInVisualOrder()) ordinals.push_back(Ord(model));
  // The sixteen models and the user-defined one appear once each, 17 entries in total, and no
  // placeholder does. The order is not that of the ordinals: 10 and 7 stand before 3, and 15
  // before 13.
  EXPECT_EQ(ordinals, (std::vector<int>{0, 1, 2, 10, 7, 3, 4, 8, 9, 5, 6, 11, 12, 15, 13, 14, 100}));
}

// Every list has one string and one caption per ordinal, and an enumeration
// declaration accepts them (no string reads as a number, no two share a compact form).
template <class E>
void ExpectOneStringPerOrdinal() {
  // E{} serves to choose the overload by its type. The sizes matter because the lists are indexed
  // by ordinal, where a missing entry would shift the later strings or let the last index run past
  // the end.
  EXPECT_EQ(MXEnumerationStrings(E{}).size(), EnumCount<E>()) << EnumTraits<E>::typeName;
  EXPECT_EQ(MXEnumerationCaptions(E{}).size(), EnumCount<E>()) << EnumTraits<E>::typeName;
  EXPECT_NO_THROW(TIPEnumerationDeclaration("P", &TIPEnumerationTyped<E>::StaticClassType(), nullptr,
                                            TQvxIntrinsicPropertyConfig{}, MXEnumerationStrings(E{}), {},
                                            MXEnumerationCaptions(E{}), ""))
      << EnumTraits<E>::typeName;
}

// A type is covered once it has a line here. Nothing collects the types by itself, so a new
// enumeration has to be added by hand.
TEST(MaterialEnumerations, EveryTypeHasOneStringPerOrdinal) {
  ExpectOneStringPerOrdinal<TMXSoil_DrainageType>();
  ExpectOneStringPerOrdinal<TMXSoil_AutoOrManualMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_IntrinsicsRelatedMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_FromSoilIntrinsicsMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_GammaInputMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_UndrainedBehaviourMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_UndrainedNuDefinitionMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterClassificationType>();
  ExpectOneStringPerOrdinal<TMXSoil_SWCCFittingMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterFractionsMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_SubsoilTopSoil>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterSoilTypeStandard>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterSoilTypeUSDA>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterSoilTypeSubsoilStaring>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterSoilTypeTopsoilStaring>();
  ExpectOneStringPerOrdinal<TMXSoil_GroundwaterDefaultsMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_ExpansionType>();
  ExpectOneStringPerOrdinal<TMXSoil_UnfrozenWaterContentMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_InterfacesStrengthMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_InterfacesStiffnessMethod>();
  ExpectOneStringPerOrdinal<TMXSoil_InterfacesCrossPermeability>();
  ExpectOneStringPerOrdinal<TMXSoil_JRPlanes>();
  ExpectOneStringPerOrdinal<TMXSoil_StrengthFunction>();
  ExpectOneStringPerOrdinal<TMXSoil_HoekBrownParameterDetermination>();
  ExpectOneStringPerOrdinal<TMXSoil_POPOCRMethod>();
  ExpectOneStringPerOrdinal<TMXStructural_MaterialType>();
  ExpectOneStringPerOrdinal<TMXStructural_AxialDistributionType>();
  ExpectOneStringPerOrdinal<TMXStructural_LateralDistributionType>();
  ExpectOneStringPerOrdinal<TMXStructural_CriticalDirection>();
  ExpectOneStringPerOrdinal<TMXStructural_CrossSectionType>();
  ExpectOneStringPerOrdinal<TMXStructural_PredefinedCrossSectionType>();
  ExpectOneStringPerOrdinal<TMXStructural_BondStrengthDistributionType>();
  ExpectOneStringPerOrdinal<TMXStructural_FailureSurfacePerimeterType>();
  ExpectOneStringPerOrdinal<TMXStructural_Discontinuity_DrainageType>();
  ExpectOneStringPerOrdinal<TMXStructural_Discontinuity_StrengthMethod>();
  ExpectOneStringPerOrdinal<TMXStructural_Discontinuity_FlowType>();
}

TEST(MaterialEnumerations, StringsByOrdinal) {
  const auto& drainage = MXEnumerationStrings(TMXSoil_DrainageType{});
  EXPECT_EQ(drainage[Ord(mxsdtUndrainedC)], "Undrained C");
  EXPECT_EQ(drainage[Ord(mxsdtNonPorous)], "Non-porous");
  EXPECT_EQ(Ord(mxsdtNonPorous), 4);
  // Enumerators of several soil classifications share the prefix mxsgst. Ord gives a plain number,
  // so an enumerator has to be paired with the list of its own type; with another list the lookup
  // compiles and yields an unrelated string.
  EXPECT_EQ(MXEnumerationStrings(TMXSoil_GroundwaterSoilTypeSubsoilStaring{})[Ord(mxsgstO7)], "River loam (O7)");
  EXPECT_EQ(MXEnumerationStrings(TMXSoil_GroundwaterSoilTypeTopsoilStaring{})[Ord(mxsgstB18)], "Clayey peat (B18)");
  EXPECT_EQ(MXEnumerationStrings(TMXSoil_GroundwaterSoilTypeUSDA{})[Ord(mxsgstClay)], "Clay");
  EXPECT_EQ(MXEnumerationStrings(TMXStructural_PredefinedCrossSectionType{})[Ord(mxspcstMassiveSquareBeam)],
            "Solid square beam");
  EXPECT_EQ(MXEnumerationStrings(TMXStructural_Discontinuity_StrengthMethod{})[1], "Peak and Residual");
}

TEST(MaterialEnumerations, OnlyTheCaptionsCarryGreekLetters) {
  const auto& strings = MXEnumerationStrings(TMXStructural_MaterialType{});
  const auto& captions = MXEnumerationCaptions(TMXStructural_MaterialType{});
  EXPECT_EQ(strings[Ord(mxsmtElastoplasticMK)], "Elastoplastic (M-kappa)");
  EXPECT_EQ(strings[Ord(mxsmtElastoplasticNEps)], "Elastoplastic (N-eps)");
  // U+03F5 is the lunate epsilon, a different character from the ordinary U+03B5, so the two do
  // not compare equal.
  EXPECT_EQ(captions[Ord(mxsmtElastoplasticMK)], "Elastoplastic (M-\u03ba)");
  EXPECT_EQ(captions[Ord(mxsmtElastoplasticNEps)], "Elastoplastic (N-\u03f5)");
  // The bytes are read as unsigned char because a signed char would turn the bytes of a UTF-8
  // Greek letter negative, and they would then pass the comparison with 0x80.
  for (std::size_t i = 0; i < strings.size(); ++i)
    for (unsigned char c : strings[i]) EXPECT_LT(c, 0x80) << strings[i];
  EXPECT_EQ(MXEnumerationCaptions(TMXSoil_UndrainedBehaviourMethod{})[0], "\u03bd-undrained definition");
  EXPECT_EQ(MXEnumerationStrings(TMXSoil_UndrainedBehaviourMethod{})[0], "nu-undrained definition");
  // A list without captions shows its strings.
  EXPECT_EQ(MXEnumerationCaptions(TMXSoil_POPOCRMethod{}), MXEnumerationStrings(TMXSoil_POPOCRMethod{}));
}

TEST(MaterialEnumerations, OrdinalsConvertBothWaysAsTypedValues) {
  // The smallest list there is: one value, which still has to pass the generic checks above.
  EXPECT_EQ(EnumCount<TMXStructural_Discontinuity_FlowType>(), 1u);
  EXPECT_EQ(TIPEnumerationTypedUtils<TMXSoil_MaterialModel>::GetEnumerationValue(100), mxsmmUserDefined);
  EXPECT_EQ(TIPEnumerationTypedUtils<TMXSoil_MaterialModel>::SetEnumerationValue(mxsmmLastUnused), 99);
  EXPECT_EQ(EnumFromName<TMXStructural_MaterialType>("mxsmtMohrCoulomb"), mxsmtMohrCoulomb);
}

}  // namespace materialx_enumerations_test
