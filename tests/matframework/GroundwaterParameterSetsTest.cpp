/*
 * Checks the registry of groundwater parameter sets against the classic soil tables, its key
 * rules, a sample of published values and the error messages. A typed key of data set, sub or top
 * soil and soil class is reduced to four integers that identify one registered set. Lookups return
 * references into the registry, so the tests compare addresses to tell whether two requests reach
 * the same set. GroundwaterDataSetOf is the second way in: it takes a record with selectors for
 * all data sets and uses those that its classification calls for.
 */
#include <gtest/gtest.h>

#include <set>

#include "materials/classic/FlowSoilTypes.h"
#include "materials/framework/derived/GroundwaterMaterialXRegisters.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace groundwater_parameter_sets_test {

using test::MessageOf;
using R = TGroundwaterMaterialXRegisters;

// The classic data sets hold the same published numbers; the two copies must not drift.
const TFlowPDBrec& ClassicRow(const R::TTypedKeyRecord& AKey) {
  // The soil class is held in a variant, so its type picks the table and its ordinal picks the
  // row. For example, O7 has ordinal 6 and reads the seventh row of the subsoil table.
  return std::visit(
      [&](auto value) -> const TFlowPDBrec& {
        using T = decltype(value);
        // A registered set must name its class. The exception makes such a key fail loudly instead
        // of being compared with some arbitrary row.
        if constexpr (std::is_same_v<T, std::monostate>) {
          throw Exception("a registered set without a soil class");
        } else {
          // The rows have to stand in the order of the enumeration. The call to at() throws when a
          // table is shorter than its enumeration, where plain indexing would read past the end.
          const auto i = static_cast<std::size_t>(Ord(value));
          if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeStandard>) {
            // Standard and Hypres share one class enumeration, so the type alone can't tell them
            // apart and the data set has to be asked first. Hypres then needs the sub or top soil
            // as well.
            if (AKey.DataSet == mxsgctStandard) return FlowPDBStandard.at(i);
            return AKey.SubTopSoil == mxsstTopSoil ? FlowPDBHypresUpper.at(i) : FlowPDBHypresLower.at(i);
          } else if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeUSDA>) {
            return FlowPDBUsda.at(i);
          } else if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeSubsoilStaring>) {
            return FlowPDBStaringO.at(i);
          } else {
            return FlowPDBStaringB.at(i);
          }
        }
      },
      AKey.SoilModel);
}

TEST(GroundwaterParameterSets, EverySetMatchesTheClassicRowOfItsClass) {
  // The counter protects against an empty or incomplete registry, for which the checks inside the
  // callback would pass without comparing enough.
  int sets = 0;
  R::ForEachSet([&](const R::TTypedKeyRecord& AKey, const TGroundwaterParameters& ASet) {
    ++sets;
    const TGroundwaterParametersRecord& p = ASet.Parameters();
    const TFlowPDBrec& classic = ClassicRow(AKey);
    const std::string what = std::string(EnumName(AKey.DataSet)) + " " + ASet.ExtraInformation().Name;
    // Exact equality is intended for the numbers too: both tables state published constants, and
    // nothing is calculated in between.
    EXPECT_EQ(ASet.ExtraInformation().Name, classic.Name) << what;
    EXPECT_EQ(p.GA, classic.Ga) << what;
    EXPECT_EQ(p.GL, classic.Gl) << what;
    EXPECT_EQ(p.GN, classic.Gn) << what;
    EXPECT_EQ(p.ThetaR, classic.Thetar) << what;
    EXPECT_EQ(p.ThetaS, classic.Thetas) << what;
    EXPECT_EQ(p.KS, classic.Ks) << what;
    EXPECT_EQ(p.HS, classic.Hs) << what;
    // The framework's Standard "Organic" set has the opposite sign of ψ_k; every other matches.
    const bool standardOrganic = AKey.DataSet == mxsgctStandard && ASet.ExtraInformation().Name == "Organic";
    // For that one set the registry holds 0.97 where the classic row has -0.97. Expecting the
    // negated value keeps the difference deliberate, so aligning either table makes this fail.
    EXPECT_EQ(p.HK, standardOrganic ? -classic.Hk : classic.Hk) << what;
    // These two values have no column in the classic row, and every set is expected to carry the
    // same ones.
    EXPECT_EQ(p.CSat, 1e-4) << what;
    EXPECT_EQ(p.HMin, -10000) << what;
    if (AKey.DataSet == mxsgctStaring) {
      EXPECT_EQ(ASet.ExtraInformation().Comment, classic.Comments) << what;
      EXPECT_EQ(ASet.ExtraInformation().SoilClassName, classic.Classe) << what;
    } else {
      EXPECT_EQ(ASet.ExtraInformation().SoilClassName, "") << what;
    }
  });
  EXPECT_EQ(sets, 66);
}

// Looks up each class of an enumeration and collects the addresses of the sets found. A class
// without a set throws, and two classes sharing one set leave fewer addresses than classes.
template <class E>
void ExpectEveryClassFound(TMXSoil_GroundwaterClassificationType ADataSet, std::optional<TMXSoil_SubsoilTopSoil> ASub) {
  std::set<const TGroundwaterParameters*> distinct;
  for (std::size_t i = 0; i < EnumCount<E>(); ++i) {
    const E soilClass = *EnumFromOrdinal<E>(static_cast<long long>(i));
    // Without a sub or top soil the shorter overload is called, so this also covers the form in
    // which callers leave that argument out.
    const TGroundwaterParameters& set = ASub ? R::GetGroundwaterParameters(ADataSet, *ASub, soilClass)
                                             : R::GetGroundwaterParameters(ADataSet, soilClass);
    distinct.insert(&set);
  }
  EXPECT_EQ(distinct.size(), EnumCount<E>()) << EnumName(ADataSet);
}

TEST(GroundwaterParameterSets, EveryClassOfEveryDataSetIsFoundByItsKey) {
  ExpectEveryClassFound<TMXSoil_GroundwaterSoilTypeStandard>(mxsgctStandard, std::nullopt);
  ExpectEveryClassFound<TMXSoil_GroundwaterSoilTypeStandard>(mxsgctHypres, mxsstSubSoil);
  ExpectEveryClassFound<TMXSoil_GroundwaterSoilTypeStandard>(mxsgctHypres, mxsstTopSoil);
  ExpectEveryClassFound<TMXSoil_GroundwaterSoilTypeUSDA>(mxsgctUSDA, std::nullopt);
  // Staring has a separate class enumeration for each layer, so the template argument changes
  // together with the layer, unlike the two Hypres calls.
  ExpectEveryClassFound<TMXSoil_GroundwaterSoilTypeSubsoilStaring>(mxsgctStaring, mxsstSubSoil);
  ExpectEveryClassFound<TMXSoil_GroundwaterSoilTypeTopsoilStaring>(mxsgctStaring, mxsstTopSoil);
}

TEST(GroundwaterParameterSets, KeysFollowTheDataSetAndIgnoreSubOrTopSoilWhereItDoesNotApply) {
  // The expected key lists the data set, the layer, the class enumeration and the class ordinal.
  // Hypres topsoil Fine gives 1, 1, 0, 3, while Standard drops the layer and gives 0, -1, 0, 3.
  // User-defined has no class enumeration, so it gets 255 and -1 whatever class is passed in.
  struct TCase {
    R::TTypedKeyRecord Key;
    R::TKeyRecord Expected;
  };
  const TCase cases[] = {
      {R::TTypedKeyRecord::CreateRecord(mxsgctStandard, mxsstTopSoil, mxsgstFine), {0, -1, 0, 3}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctHypres, mxsstTopSoil, mxsgstFine), {1, 1, 0, 3}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctHypres, mxsstSubSoil, mxsgstFine), {1, 0, 0, 3}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctUSDA, mxsstTopSoil, mxsgstClay), {2, -1, 1, 11}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctStaring, mxsstSubSoil, mxsgstO7), {3, 0, 2, 6}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctStaring, mxsstTopSoil, mxsgstB18), {3, 1, 3, 17}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctUserDefined, mxsstTopSoil, mxsgstB18), {4, -1, 255, -1}},
      {R::TTypedKeyRecord::CreateRecord(mxsgctUSDA), {2, -1, 1, 0}},
  };
  for (const TCase& c : cases) EXPECT_EQ(R::TKeyRecord::From(c.Key), c.Expected) << EnumName(c.Key.DataSet);

  // The layer is dropped from a Standard key, so both requests must return the very same object
  // and not just equal numbers.
  EXPECT_EQ(&R::GetGroundwaterParameters(mxsgctStandard, mxsstTopSoil, mxsgstMedium),
            &R::GetGroundwaterParameters(mxsgctStandard, mxsstSubSoil, mxsgstMedium));
  // No soil class reads as the first one.
  EXPECT_EQ(&R::GetGroundwaterParameters(mxsgctStandard), &R::GetGroundwaterParameters(mxsgctStandard, mxsgstCoarse));
}

TEST(GroundwaterParameterSets, PublishedValuesAndTheirExceptions) {
  const TGroundwaterParametersRecord& coarseTop =
      R::GetGroundwaterParameters(mxsgctHypres, mxsstTopSoil, mxsgstCoarse).Parameters();
  EXPECT_EQ(coarseTop.ThetaR, 0.025);
  EXPECT_EQ(coarseTop.ThetaS, 0.403);
  EXPECT_EQ(coarseTop.GA, 3.83);
  EXPECT_EQ(coarseTop.GN, 1.3774);
  EXPECT_EQ(coarseTop.GL, 1.25);
  const TGroundwaterParameters& standardCoarse = R::GetGroundwaterParameters(mxsgctStandard, mxsgstCoarse);
  // The same class name in two data sets must still lead to two separate sets.
  EXPECT_NE(&standardCoarse, &R::GetGroundwaterParameters(mxsgctHypres, mxsstTopSoil, mxsgstCoarse));
  EXPECT_EQ(standardCoarse.Parameters().ClayPercentage, 10);
  EXPECT_EQ(standardCoarse.Parameters().SiltPercentage, 13);
  EXPECT_EQ(standardCoarse.Parameters().KS, 6.944e-6);

  EXPECT_EQ(R::GetGroundwaterParameters(mxsgctHypres, mxsstSubSoil, mxsgstVeryFine).Parameters().GL, 0.0001);
  // The sign of HK differs between these two Organic sets, and the pair of checks pins both.
  EXPECT_EQ(R::GetGroundwaterParameters(mxsgctStandard, mxsgstOrganic).Parameters().HK, 0.97);
  EXPECT_EQ(R::GetGroundwaterParameters(mxsgctHypres, mxsstTopSoil, mxsgstOrganic).Parameters().HK, -0.97);
  EXPECT_EQ(R::GetGroundwaterParameters(mxsgctStaring, mxsstTopSoil, mxsgstB6).Parameters().HK, 0.7);
  EXPECT_EQ(R::GetGroundwaterParameters(mxsgctUSDA, mxsgstSiltyClay).Parameters().SiltPercentage, 45);

  const TGroundwaterExtraInformationRecord& b10 =
      R::GetGroundwaterParameters(mxsgctStaring, mxsstTopSoil, mxsgstB10).ExtraInformation();
  EXPECT_EQ(b10.PercOrganic, "0-3");
  EXPECT_EQ(b10.PercLatum, "25-35");
  EXPECT_EQ(b10.Comment, "");
  const TGroundwaterExtraInformationRecord& o7 =
      R::GetGroundwaterParameters(mxsgctStaring, mxsstSubSoil, mxsgstO7).ExtraInformation();
  EXPECT_EQ(o7.Name, "River loam");
  EXPECT_EQ(o7.Comment, "Brook loam");
  EXPECT_EQ(o7.PercLoam, "33-50");
  EXPECT_EQ(o7.M50, "50-150");
  EXPECT_EQ(R::GetGroundwaterParameters(mxsgctStaring, mxsstTopSoil, mxsgstB11).ExtraInformation().PercOrganic, "0-15");

  // The messages show how far each request got: user-defined is a known data set without
  // registered sets, the layer 2 is refused while the key is made, and the data set 7 is unknown,
  // so its number is printed instead of a name.
  EXPECT_EQ(MessageOf([] { R::GetGroundwaterParameters(mxsgctUserDefined); }),
            "Unable to find the groundwater key in registry");
  EXPECT_EQ(
      MessageOf([] { R::GetGroundwaterParameters(mxsgctStaring, static_cast<TMXSoil_SubsoilTopSoil>(2), mxsgstO1); }),
      "The specified sub/top soil method is not recognized");
  EXPECT_EQ(MessageOf([] { R::GetGroundwaterParameters(static_cast<TMXSoil_GroundwaterClassificationType>(7)); }),
            "Unable to find the groundwater data set 7");
  // A class from another data set's enumeration is refused by its type. Comparing ordinals alone
  // could return an unrelated set.
  EXPECT_THROW(R::GetGroundwaterParameters(mxsgctStandard, mxsgstClay), EInvalidCast);
  EXPECT_THROW(R::GetGroundwaterParameters(mxsgctStaring, mxsstTopSoil, mxsgstO1), EInvalidCast);
}

TEST(GroundwaterParameterSets, AMaterialsSelectorsPickItsDataSet) {
  TGroundwaterDataSetSelection s;
  s.StandardClass = mxsgstFine;
  s.USDAClass = mxsgstLoam;
  s.SubSoilStaringClass = mxsgstO3;
  s.TopSoilStaringClass = mxsgstB12;
  // The lambda changes the shared selection and leaves the class selectors alone, so differences
  // between the results come from the classification and the layer.
  auto pick = [&](TMXSoil_GroundwaterClassificationType AClassification, TMXSoil_SubsoilTopSoil ASub) {
    s.Classification = AClassification;
    s.SubTopSoil = ASub;
    return &GroundwaterDataSetOf(s);
  };
  EXPECT_EQ(pick(mxsgctStandard, mxsstSubSoil), pick(mxsgctStandard, mxsstTopSoil));
  EXPECT_EQ(pick(mxsgctUSDA, mxsstSubSoil), pick(mxsgctUSDA, mxsstTopSoil));
  EXPECT_EQ(pick(mxsgctUSDA, mxsstTopSoil)->ExtraInformation().Name, "Loam");
  EXPECT_NE(pick(mxsgctHypres, mxsstSubSoil), pick(mxsgctHypres, mxsstTopSoil));
  EXPECT_EQ(pick(mxsgctHypres, mxsstSubSoil)->Parameters().GA, 1.98);
  EXPECT_EQ(pick(mxsgctStaring, mxsstSubSoil)->ExtraInformation().SoilClassName, "O3");
  EXPECT_EQ(pick(mxsgctStaring, mxsstTopSoil)->ExtraInformation().SoilClassName, "B12");
  // This route names the data set in its message, whereas the keyed lookup for user-defined
  // reports a missing key.
  EXPECT_EQ(MessageOf([&] { pick(mxsgctUserDefined, mxsstSubSoil); }),
            "Unable to find the groundwater data set mxsgctUserDefined");
}

// Every registered set is the one its own key's selectors pick, whatever the
// selectors of the other data sets hold; a soil class outside its enumeration
// is refused as the keyed lookup refuses it.
TEST(GroundwaterParameterSets, EverySetIsPickedByTheSelectorsOfItsKey) {
  int sets = 0;
  R::ForEachSet([&](const R::TTypedKeyRecord& AKey, const TGroundwaterParameters& ASet) {
    TGroundwaterDataSetSelection s;
    // The other data sets' selectors on classes of their own, never the key's.
    s.StandardClass = mxsgstOrganic;
    s.USDAClass = mxsgstSiltyClay;
    s.SubSoilStaringClass = mxsgstO18;
    s.TopSoilStaringClass = mxsgstB1;
    s.Classification = AKey.DataSet;
    s.SubTopSoil = AKey.SubTopSoil;
    std::visit(
        [&](auto AValue) {
          using T = decltype(AValue);
          // A key without a class matches no branch and would leave the presets as they are.
          if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeStandard>) s.StandardClass = AValue;
          else if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeUSDA>) s.USDAClass = AValue;
          else if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeSubsoilStaring>)
            s.SubSoilStaringClass = AValue;
          else if constexpr (std::is_same_v<T, TMXSoil_GroundwaterSoilTypeTopsoilStaring>)
            s.TopSoilStaringClass = AValue;
        },
        AKey.SoilModel);
    EXPECT_EQ(&GroundwaterDataSetOf(s), &ASet) << ASet.ExtraInformation().Name << " of " << EnumName(AKey.DataSet);
    ++sets;
  });
  EXPECT_EQ(sets, 66);
  // Both cases cast a number outside the enumeration. The class is put back to a valid one before
  // the second case, so that the layer alone is wrong there.
  TGroundwaterDataSetSelection outside;
  outside.Classification = mxsgctStandard;
  outside.StandardClass = static_cast<TMXSoil_GroundwaterSoilTypeStandard>(40);
  EXPECT_EQ(MessageOf([&] { GroundwaterDataSetOf(outside); }), "Unable to find the groundwater key in registry");
  outside.Classification = mxsgctHypres;
  outside.StandardClass = mxsgstFine;
  outside.SubTopSoil = static_cast<TMXSoil_SubsoilTopSoil>(5);
  EXPECT_EQ(MessageOf([&] { GroundwaterDataSetOf(outside); }), "Unable to find the groundwater key in registry");
}

}  // namespace groundwater_parameter_sets_test
}  // namespace qvx
