// The soil provider base and the common soil provider over real soils: which
// pairs the common provider binds, that each evaluates for a soil of every
// model, the psi-permeability-saturation table range, the interface and
// groundwater codes, and how the base's hooks and registration procedures
// register (order, the table range's bounds, the text blocks).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXDataProviderFunctions.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/SoilMaterialXSupport.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "objects/SystemOfUnits.h"
#include "runtime/Enum.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using T = TMaterialXTools;
using test::MessageOf;
using CommonSoilProvider = TMaterialXDataProviderSoil_Common;

// The provider is reached through its static class type, so entries registered in SetUp are seen
// by each later call of Common().
const TMaterialXDataProvider& Common() { return CommonSoilProvider::StaticClassType(); }

// Turns the number in an enumerator's name into its zero-based ordinal: 121 becomes 120, the
// ordinal of index 121.
TMX_DataProviderIndex IndexOf(std::int32_t ANumber) { return static_cast<TMX_DataProviderIndex>(ANumber - 1); }

// Soils is constructed before Bindings and destroyed after it, and SetUp runs once both exist.
// Registering twice is refused as a duplicate, so each test relies on its own Bindings scope to
// start without the common entries.
struct SoilCommonProviderTest : ::testing::Test {
  test::ScopedSoilMaterialsX Soils;
  test::mxbind::ScopedMaterialXBindings Bindings;

  void SetUp() override { Common().RegisterInternalData(); }

  // Looks the function up and calls it directly, so a test sees the recorded kind and the quantity
  // type as well as the value.
  static TValueWithQuantityType Evaluate(TQvxMaterialX* ASoil, TMX_DataProviderDataType AType, std::int32_t AIndex) {
    TMXDataValueFunction function;
    // ASSERT_TRUE cannot be used in a function that returns a value, so an unbound pair is
    // recorded as a failure and a default value is returned instead of calling an empty function.
    EXPECT_TRUE(Common().TryGetFunctionForIndex(AType, IndexOf(AIndex), function)) << EnumName(AType) << " " << AIndex;
    return function ? function(ASoil) : TValueWithQuantityType{};
  }
};

// The bound indices of each data type, by number.
std::map<TMX_DataProviderDataType, std::vector<std::int32_t>> BoundPairs(const TMaterialXDataProvider& AProvider) {
  // A data type gets a key only with its first bound index, so the size of the map counts the
  // types in use. The indices come out ascending because the inner loop runs upwards, which lets
  // the tests compare whole lists.
  std::map<TMX_DataProviderDataType, std::vector<std::int32_t>> pairs;
  for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
    for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index)
      if (AProvider.ContainsIndexForDataType(static_cast<TMX_DataProviderDataType>(type),
                                             static_cast<TMX_DataProviderIndex>(index)))
        pairs[static_cast<TMX_DataProviderDataType>(type)].push_back(static_cast<std::int32_t>(index) + 1);
  return pairs;
}

TEST_F(SoilCommonProviderTest, BindsItsPairsOfTheThreeBlocksOnly) {
  const auto pairs = BoundPairs(Common());
  ASSERT_EQ(pairs.size(), 3u);
  // These 24 single indices are followed by the 60 of the table range, 121 to 180, and the 12 from
  // 182 to 193, which makes 96. Index 181 is left out and must stay unbound.
  std::vector<std::int32_t> prolays = {9,   10,  11,  12,  14,  20,  25,  26,  27,  101, 102, 103,
                                       104, 105, 106, 107, 110, 111, 112, 113, 114, 115, 117, 118};
  for (std::int32_t k = 121; k <= 180; ++k) prolays.push_back(k);
  for (std::int32_t k = 182; k <= 193; ++k) prolays.push_back(k);
  EXPECT_EQ(pairs.at(mxdpdtProlaysR), prolays);
  EXPECT_EQ(pairs.at(mxdpdtXVL_R), (std::vector<std::int32_t>{2, 3, 4, 5, 6, 13, 14, 15}));
  EXPECT_EQ(pairs.at(mxdpdtXVL_I), (std::vector<std::int32_t>{1, 2, 4, 5}));
  // 96 + 8 + 4 = 108 pairs over the three blocks.
  EXPECT_EQ(prolays.size() + 8 + 4, 108u);
  // Index 3 of the integer values is not bound.
  TMXDataValueFunction none;
  EXPECT_FALSE(Common().TryGetFunctionForIndex(mxdpdtXVL_I, IndexOf(3), none));
  // SetUp has already registered the provider, so a second call meets its own entries.
  EXPECT_EQ(MessageOf([&] { Common().RegisterInternalData(); }), "Duplicates not allowed");
}

// Every pair evaluates for a soil of every model (each named property exists
// in every soil); the constant integer value 4 is 1 for all.
TEST_F(SoilCommonProviderTest, EveryPairEvaluatesForASoilOfEveryModel) {
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(model);
    for (TMX_DataProviderDataType type : {mxdpdtProlaysR, mxdpdtXVL_R, mxdpdtXVL_I}) {
      std::int32_t count = 0;
      const std::string error = MessageOf([&] {
        // An exception from any entry ends the enumeration and shows up in the error text; the
        // count then tells how many entries were evaluated before it.
        Common().EnumerateDataEntriesOfType(soil.get(), type,
                                            [&](TMX_DataProviderIndex, const TValueWithQuantityType&) { ++count; });
      });
      EXPECT_EQ(error, "") << EnumName(model) << " " << EnumName(type);
      // The counts are the numbers of bound pairs per block from the test above, so no entry may
      // be skipped for a model it does not concern.
      EXPECT_EQ(count, type == mxdpdtProlaysR ? 96 : type == mxdpdtXVL_R ? 8 : 4) << EnumName(model);
    }
    const TValueWithQuantityType one = Evaluate(soil.get(), mxdpdtXVL_I, 4);
    EXPECT_EQ(one.Value.AsInteger(), 1) << EnumName(model);
    EXPECT_EQ(one.RecordedKind(), mxdvkInteger);
  }
}

TEST_F(SoilCommonProviderTest, APsiPermeabilitySaturationTableFillsItsCellsThenCurrencyZero) {
  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmMohrCoulomb);
  std::vector<double> cells;
  // Fifteen cells for 5 rows make 3 columns, with the values 10 to 24.
  for (std::int32_t i = 0; i < 15; ++i) cells.push_back(10.0 + i);
  test::SetStoredSoilTableX(soil.get(), "TablePsiPermSat", 5, cells);
  // The cells follow each other from index 121: 121 gives 10, 124 the first value of the second
  // row, 13, and 135 the last, 24.
  for (std::int32_t k = 121; k <= 135; ++k) {
    const TValueWithQuantityType cell = Evaluate(soil.get(), mxdpdtProlaysR, k);
    EXPECT_DOUBLE_EQ(cell.Value.AsDouble(), 10.0 + (k - 121)) << k;
  }
  // The range has room for 60 cells, or 20 rows of 3, so the remaining 45 indices lie beyond the 5
  // stored rows. They stay bound and give a filler value instead of failing.
  for (std::int32_t k = 136; k <= 180; ++k) {
    const TValueWithQuantityType beyond = Evaluate(soil.get(), mxdpdtProlaysR, k);
    // The kind is checked as well as the value, because a stored cell could hold 0 too; the
    // currency kind and the dummy quantity mark the filler.
    EXPECT_EQ(beyond.RecordedKind(), mxdvkCurrency) << k;
    EXPECT_EQ(beyond.Value.AsInteger(), 0) << k;
    EXPECT_EQ(beyond.QuantityType, qtDummy) << k;
  }
  // No rows: every cell is the currency 0.
  test::SetStoredSoilTableX(soil.get(), "TablePsiPermSat", 0, {});
  // With no rows even the first index of the range lies beyond the table.
  EXPECT_EQ(Evaluate(soil.get(), mxdpdtProlaysR, 121).RecordedKind(), mxdvkCurrency);
}

TEST_F(SoilCommonProviderTest, InterfaceAndGroundwaterCodes) {
  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmMohrCoulomb);
  for (auto [permeability, code] :
       {std::pair{mxsicpImpermeable, 1}, {mxsicpSemiPermeable, 2}, {mxsicpFullyPermeable, 3}}) {
    T::SetUserPropertyValueFrom(soil.get(), "CrossPermeability",
                                TValue::FromInteger(static_cast<std::int64_t>(permeability)));
    const TValueWithQuantityType value = Evaluate(soil.get(), mxdpdtXVL_R, 3);
    EXPECT_EQ(value.Value.AsInteger(), code) << EnumName(permeability);
    EXPECT_EQ(value.RecordedKind(), mxdvkInteger);
  }
  // The defaults method is 0 while the defaults are not used, whatever it holds.
  T::SetUserBooleanValueFrom(soil.get(), "GwUseDefaults", false);
  // Both methods are tried so that a slot which passed the stored method on could not give 0 for
  // each of them by chance.
  for (auto method : {mxsgudFromDataSet, mxsgudFromGrainSizeDistribution}) {
    T::SetInternalEnumValueFrom(soil.get(), "GwDefaultsMethod", method);
    EXPECT_EQ(Evaluate(soil.get(), mxdpdtXVL_I, 5).Value.AsInteger(), 0);
  }
  // The flag is given as a double, 1.0 or 0.0, and not as an integer like the permeability code
  // above, so the recorded kind is checked too.
  for (auto [gap, value] : {std::pair{true, 1.0}, {false, 0.0}}) {
    T::SetInternalBooleanValueFrom(soil.get(), "GapClosure", gap);
    const TValueWithQuantityType closure = Evaluate(soil.get(), mxdpdtXVL_R, 2);
    EXPECT_EQ(closure.Value.AsDouble(), value);
    EXPECT_EQ(closure.RecordedKind(), mxdvkDouble);
  }
  for (auto [method, ordinal] :
       {std::pair{mxsuwcmNone, 0}, {mxsuwcmUserDefined, 1}, {mxsuwcmFromGrainSizeDistribution, 2}}) {
    T::SetUserPropertyValueFrom(soil.get(), "UnfrozenWaterSaturationMethod",
                                TValue::FromInteger(static_cast<std::int64_t>(method)));
    EXPECT_EQ(Evaluate(soil.get(), mxdpdtXVL_I, 1).Value.AsInteger(), ordinal);
  }
  // Only the kind is checked here, not the number of rows.
  const TValueWithQuantityType rows = Evaluate(soil.get(), mxdpdtXVL_I, 2);
  EXPECT_EQ(rows.RecordedKind(), mxdvkInteger);
  T::SetInternalEnumValueFrom(soil.get(), "InterfaceStiffnessDetermination", mxsistFromEoed);
  EXPECT_EQ(Evaluate(soil.get(), mxdpdtXVL_R, 13).Value.AsInteger(), 0);
  T::SetInternalEnumValueFrom(soil.get(), "InterfaceStiffnessDetermination", mxsistDirect);
  EXPECT_EQ(Evaluate(soil.get(), mxdpdtXVL_R, 13).Value.AsInteger(), 1);
  // The data-set code and the hydraulic model through the provider.
  const test::TGroundwaterSoilX& userDefined = test::GroundwaterSoilX(mxsgctUserDefined);
  QvxPtr<TQvxMaterialX> flow = test::MakeGroundwaterSoilX(userDefined);
  EXPECT_EQ(Evaluate(flow.get(), mxdpdtProlaysR, 118).Value.AsInteger(), 400);
  // Changes the fitting method on the same soil, so index 117 must be worked out from the current
  // properties at each evaluation.
  T::SetInternalEnumValueFrom(flow.get(), "SWCCFittingMethod", mxssfmSpline);
  EXPECT_EQ(Evaluate(flow.get(), mxdpdtProlaysR, 117).Value.AsInteger(), 5);
}

// Values at and beyond their limits: every pair still evaluates (the store
// may clamp or refuse a value; what it keeps is what the slot gives).
TEST_F(SoilCommonProviderTest, NonFiniteValuesStillEvaluate) {
  for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 0.0}) {
    // A new soil for each value, so that nothing stored in one round carries over into the next.
    QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmHardeningSoil);
    for (const char* name : {"gammaUnsat", "gammaSat", "PermVertical", "POP", "OCR", "K0Primary", "nInit", "ThCs"}) {
      // The message is dropped on purpose: a refused value is no failure here, and MessageOf keeps
      // the exception from ending the test.
      MessageOf([&] { T::SetUserPropertyValueFrom(soil.get(), name, value); });
    }
    for (TMX_DataProviderDataType type : {mxdpdtProlaysR, mxdpdtXVL_R, mxdpdtXVL_I}) {
      EXPECT_EQ(MessageOf([&] {
                  Common().EnumerateDataEntriesOfType(soil.get(), type,
                                                      [](TMX_DataProviderIndex, const TValueWithQuantityType&) {});
                }),
                "")
          << value << " " << EnumName(type);
    }
    // K0 follows the POP only for a finite non-zero one.
    const TValueWithQuantityType k0 = Evaluate(soil.get(), mxdpdtProlaysR, 101);
    // Asks the support class instead of repeating its condition. Only one direction is checked:
    // without a K0 from the POP the kind must not be extended.
    if (!TSoilMaterialXSupport::ShouldCalculateK0FromPOP(soil.get())) {
      EXPECT_NE(k0.RecordedKind(), mxdvkExtended) << value;
    }
  }
}

// ---- the base's hooks and registration procedures, through test providers

std::vector<std::string>& HookCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Registers a few entries through each way the base offers, with the hooks declared in another
// order than the base calls them, so that the recorded order can only come from the base.
class TSoilHooksProvider : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TSoilHooksProvider, TMaterialXDataProviderSoil)

public:
  void RegisterXVL_IDataEntries() const override { HookCalls().push_back("XVL_I"); }
  void RegisterXVL_RDataEntries() const override {
    HookCalls().push_back("XVL_R");
    using namespace soil_provider_rows;
    // One table holds rows of three data types. RegisterRows takes only the rows of the type it is
    // given, so the table is passed once per type; a type left out would stay unbound.
    static constexpr TSoilRow kRows[] = {
        XVL_R(mxdpIndex1, ConstCurrency(-2)),
        {mxdpdtDLLNAME_B, mxdpIndex1, ConstInteger(4)},
        {mxdpdtSMODNAM_T, mxdpIndex2, ConstExtended(2.5, qtPressure)},
    };
    RegisterRows(kRows, mxdpdtXVL_R);
    RegisterRows(kRows, mxdpdtDLLNAME_B);
    RegisterRows(kRows, mxdpdtSMODNAM_T);
  }
  void RegisterProlaysRDataEntries() const override {
    HookCalls().push_back("ProlaysR");
    // A reversed range binds nothing, a range of one binds the first cell.
    RegisterProlaysRTableRange(mxdpIndex5, mxdpIndex3, "TablePsiPermSat");
    // First and last index are both included: 7 to 7 binds one cell and 8 to 10 binds three, while
    // 5 to 3 binds none.
    RegisterProlaysRTableRange(mxdpIndex7, mxdpIndex7, "TablePsiPermSat");
    // The property name is not looked up at registration, so these three indices are bound
    // although no soil has "Nope"; the error comes only when one is evaluated.
    RegisterProlaysRTableRange(mxdpIndex8, mxdpIndex10, "Nope");
  }
};

// Overrides none of the hooks, so registering it reaches the base's abstract one.
class TSoilWithoutHooksProvider : public TMaterialXDataProviderSoil {
  QVX_MX_DATA_PROVIDER(TSoilWithoutHooksProvider, TMaterialXDataProviderSoil)
};

TEST_F(SoilCommonProviderTest, TheBaseCallsTheHooksInOrderUnderTheCallingClass) {
  // The list is static, so calls left from an earlier registration, such as a repeated run in the
  // same process, would spoil the comparison.
  HookCalls().clear();
  const TMaterialXDataProvider& provider = TSoilHooksProvider::StaticClassType();
  provider.RegisterInternalData();
  EXPECT_EQ(HookCalls(), (std::vector<std::string>{"ProlaysR", "XVL_R", "XVL_I"}));
  const auto pairs = BoundPairs(provider);
  // Index 7 comes from the range of one and 8 to 10 from the range with the unknown property; 3 to
  // 5 are missing because the reversed range bound nothing.
  EXPECT_EQ(pairs.at(mxdpdtProlaysR), (std::vector<std::int32_t>{7, 8, 9, 10}));
  EXPECT_EQ(pairs.at(mxdpdtXVL_R), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(pairs.at(mxdpdtDLLNAME_B), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(pairs.at(mxdpdtSMODNAM_T), (std::vector<std::int32_t>{2}));
  // The three row types and the table block make four, so no row ended up under another type.
  EXPECT_EQ(pairs.size(), 4u);
  // The common provider's entries are its own.
  EXPECT_FALSE(Common().ContainsIndexForDataType(mxdpdtProlaysR, mxdpIndex7));

  QvxPtr<TQvxMaterialX> soil = test::ExampleSoilX(mxsmmNone);
  test::SetStoredSoilTableX(soil.get(), "TablePsiPermSat", 1, {3.0, 4.0, 5.0});
  // Cells are counted from the start of the range, not from index 1: 7 is the first index of its
  // range and gives the first cell, 3.0.
  EXPECT_DOUBLE_EQ(provider.EvaluateValueForMaterial(soil.get(), mxdpdtProlaysR, mxdpIndex7).AsDouble(), 3.0);
  EXPECT_EQ(MessageOf([&] { provider.EvaluateValueForMaterial(soil.get(), mxdpdtProlaysR, mxdpIndex8); }),
            "Property \"Nope\" cannot be found.");
  TMXDataValueFunction function;
  ASSERT_TRUE(provider.TryGetFunctionForIndex(mxdpdtXVL_R, mxdpIndex1, function));
  const TValueWithQuantityType currency = function(soil.get());
  EXPECT_EQ(currency.RecordedKind(), mxdvkCurrency);
  // Read as an integer, a currency comes in ten-thousandths: -2 becomes -2 * 10000 = -20000.
  EXPECT_EQ(currency.Value.AsInteger(), -20000);
  ASSERT_TRUE(provider.TryGetFunctionForIndex(mxdpdtSMODNAM_T, mxdpIndex2, function));
  EXPECT_EQ(function(soil.get()).RecordedKind(), mxdvkExtended);
  EXPECT_EQ(function(soil.get()).QuantityType, qtPressure);

  // A provider without its main hook is abstract.
  EXPECT_THROW(TSoilWithoutHooksProvider::StaticClassType().RegisterInternalData(), EAbstractError);
}

}  // namespace
}  // namespace qvx
