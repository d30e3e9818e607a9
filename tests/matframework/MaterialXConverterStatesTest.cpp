/*
 * Checks the two containers that a material conversion works between, and the key that identifies
 * a material model. The binary state holds meta information, values addressed by data type and
 * index, and named tables; its entries can be overwritten, except through the add-only table call.
 * The persistent state takes a name once and hands the values back in registration order. The
 * sub-identifier pairs an enumeration type with an ordinal, so that equal numbers from different
 * enumerations stay apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"
#include "materials/framework/classes/QvxSoilMaterialX.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/classes/StructuralMaterialXEnumeratedTypes.h"
#include "runtime/Exceptions.h"
#include "tests/support/MessageOf.h"

namespace qvx {
namespace {

using test::MessageOf;
using TBinary = TMaterialXConverterMaterialBinaryState;

TEST(MaterialXConverterBinaryState, KeepsTheMetaInformationAsSet) {
  TBinary state;
  state.SetMaterialClass(&TQvxSoilMaterialX::StaticClassType());
  state.SetMaterialName("Clay");
  // The colour goes in and comes out as the same integer, with no channel reordered or dropped.
  state.SetColorIntValue(0x00FF8040);
  state.SetMaterialSubIdentifier(TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmSoftSoil));
  state.SetComment("Layer 2");
  state.SetMaterialGUID("{A0B1C2D3-0000-0000-0000-000000000001}");
  const TBinary::TMetaInformationRecord meta = state.GetMetaInformation();
  EXPECT_EQ(meta.MaterialClass, &TQvxSoilMaterialX::StaticClassType());
  EXPECT_EQ(meta.MaterialName, "Clay");
  EXPECT_EQ(meta.MaterialColor, 0x00FF8040);
  // As returns the value when the enumeration type matches the stored one. The identifier text is
  // available without knowing that type.
  EXPECT_EQ(meta.MaterialSubIdentifier.As<TMXSoil_MaterialModel>(), TMXSoil_MaterialModel::mxsmmSoftSoil);
  EXPECT_EQ(meta.MaterialSubIdentifier.Identifier(), "mxsmmSoftSoil");
  EXPECT_EQ(meta.MaterialComment, "Layer 2");
  EXPECT_EQ(meta.MaterialGUID, "{A0B1C2D3-0000-0000-0000-000000000001}");
  // A copy: changing the state afterwards leaves the record alone.
  state.SetMaterialName("Sand");
  EXPECT_EQ(meta.MaterialName, "Clay");
}

TEST(MaterialXConverterBinaryState, AbsentNameBlocksReadAsEmptyButTypedReadsFail) {
  TBinary state;
  // The two name accessors tolerate a missing block, while the typed read of the very same block
  // raises. Code that must tell a missing name from a blank one needs the typed read or a
  // containment check.
  EXPECT_EQ(state.DLLName(), "");
  EXPECT_EQ(state.UserModelName(), "");
  EXPECT_EQ(MessageOf([&] { state.GetBinaryBlockValue<std::string>(mxdpdtDLLNAME_T, mxdpIndex1); }),
            "The requested data for binary block of type mxdpdtDLLNAME_T and index mxdpIndex1 does not exist!");
  EXPECT_THROW(state.GetBinaryBlockValue<std::string>(mxdpdtDLLNAME_T, mxdpIndex1),
               EMaterialXConverterMaterialBinaryStateException);

  state.SetBinaryBlockValue(mxdpdtDLLNAME_T, mxdpIndex1, TValue::FromString("usermod.so"));
  state.SetBinaryBlockValue(mxdpdtSMODNAM_T, mxdpIndex1, TValue::FromString("Hypoplastic"));
  // Only index 1 of the two blocks names them.
  state.SetBinaryBlockValue(mxdpdtSMODNAM_T, mxdpIndex2, TValue::FromString("Other"));
  // The entry at index 2 was written last and still does not affect the model name.
  EXPECT_EQ(state.DLLName(), "usermod.so");
  EXPECT_EQ(state.UserModelName(), "Hypoplastic");
}

TEST(MaterialXConverterBinaryState, BlockValuesByTypeAndIndex) {
  TBinary state;
  // The order of these writes matters for the listing checks at the end: index 12 goes in before
  // index 1, and the double type before the integer type.
  state.SetBinaryBlockValue(mxdpdtProlaysR, mxdpIndex12, TValue::FromDouble(17.5));
  state.SetBinaryBlockValue(mxdpdtProlaysI, mxdpIndex3, TValue::FromInteger(4));
  state.SetBinaryBlockValue(mxdpdtProlaysR, mxdpIndex1, TValue::FromDouble(1.0));
  state.SetBinaryBlockValue(mxdpdtProlaysR, mxdpIndex12, TValue::FromDouble(18.0));  // replaces

  EXPECT_TRUE(state.ContainsBinaryBlockValue(mxdpdtProlaysR, mxdpIndex12));
  EXPECT_FALSE(state.ContainsBinaryBlockValue(mxdpdtProlaysR, mxdpIndex2));
  // A data type without any block is not an error.
  EXPECT_FALSE(state.ContainsBinaryBlockValue(mxdpdtDiscontinuityDISCRPR_R, mxdpIndex200));

  // The second write to index 12 won, so the value is 18 and no longer 17.5.
  EXPECT_EQ(state.GetBinaryBlockValue<double>(mxdpdtProlaysR, mxdpIndex12), 18.0);
  EXPECT_EQ(state.GetBinaryBlockValue<std::int32_t>(mxdpdtProlaysI, mxdpIndex3), 4);
  // An integer reads as a double; a double does not read as an integer or text.
  EXPECT_EQ(state.GetBinaryBlockValue<double>(mxdpdtProlaysI, mxdpIndex3), 4.0);
  // The block exists but holds another kind, so the error is a cast error and not the state's own
  // exception for missing data.
  EXPECT_THROW(state.GetBinaryBlockValue<std::int32_t>(mxdpdtProlaysR, mxdpIndex12), EInvalidCast);
  EXPECT_THROW(state.GetBinaryBlockValue<std::string>(mxdpdtProlaysR, mxdpIndex12), EInvalidCast);

  EXPECT_EQ(state.GetBinaryBlockValueAsTValue(mxdpdtProlaysR, mxdpIndex1).AsDouble(), 1.0);
  // The untyped read raises a list error, both for a missing index and for a data type without
  // blocks. The typed read further down reports the same gap with a message naming type and index.
  EXPECT_THROW(state.GetBinaryBlockValueAsTValue(mxdpdtProlaysR, mxdpIndex2), EListError);
  EXPECT_THROW(state.GetBinaryBlockValueAsTValue(mxdpdtXVL_R, mxdpIndex1), EListError);
  EXPECT_EQ(MessageOf([&] { state.GetBinaryBlockValue<double>(mxdpdtProlaysR, mxdpIndex2); }),
            "The requested data for binary block of type mxdpdtProlaysR and index mxdpIndex2 does not exist!");

  // Types and indices are listed in the order of their first write, unsorted. Overwriting index 12
  // did not move it behind index 1.
  EXPECT_EQ(state.GetDataProviderTypes(), (std::vector<TMX_DataProviderDataType>{mxdpdtProlaysR, mxdpdtProlaysI}));
  EXPECT_EQ(state.GetDataProviderIndices(mxdpdtProlaysR),
            (std::vector<TMX_DataProviderIndex>{mxdpIndex12, mxdpIndex1}));
  // Listing the indices of a type without blocks raises, whereas the containment check above
  // simply answered false. Ask GetDataProviderTypes first when a type may be absent.
  EXPECT_THROW(state.GetDataProviderIndices(mxdpdtXVL_I), EListError);
}

TEST(MaterialXConverterBinaryState, TablesAreAddedOnceAndReplacedOnlyOnRequest) {
  TBinary state;
  // Four values for a table of 2 rows and 2 columns. The vector is const because the state and the
  // caller share it through the pointer.
  auto data = std::make_shared<const std::vector<double>>(std::vector<double>{0, 1, 2, 3});
  state.AddAdvancedTable("MkappaDiagram", 2, 2, data);
  EXPECT_TRUE(state.IsAdvancedTableInformationRegistered("MkappaDiagram"));
  // Table names are case-sensitive.
  EXPECT_FALSE(state.IsAdvancedTableInformationRegistered("mkappadiagram"));
  TBinary::TAdvancedTableRecord record = state.GetAdvancedTableInformation("MkappaDiagram");
  EXPECT_EQ(record.RowCount, 2);
  EXPECT_EQ(record.ColumnCount, 2);
  EXPECT_EQ(record.Data, data);  // shared, not copied

  EXPECT_EQ(MessageOf([&] { state.AddAdvancedTable("MkappaDiagram", 1, 2, nullptr); }),
            "The advanced table MkappaDiagram is already registered!");
  // The refused call asked for one row; the two rows show that the first table is untouched.
  EXPECT_EQ(state.GetAdvancedTableInformation("MkappaDiagram").RowCount, 2);

  // Replaces rows, columns and data together: 1 row of 3 columns with three values.
  state.AddOrSetAdvancedTable("MkappaDiagram", 1, 3, std::make_shared<const std::vector<double>>(3, 9.0));
  record = state.GetAdvancedTableInformation("MkappaDiagram");
  EXPECT_EQ(record.RowCount, 1);
  EXPECT_EQ(record.ColumnCount, 3);
  EXPECT_EQ(*record.Data, std::vector<double>(3, 9.0));
  // The name is new, so this call adds it. A table with no rows and no data still counts as
  // registered, which means that a reader must allow for a null Data pointer.
  state.AddOrSetAdvancedTable("N1eps1", 0, 2, nullptr);
  EXPECT_TRUE(state.IsAdvancedTableInformationRegistered("N1eps1"));

  // A missing table raises instead of returning an empty record, so the registered check comes
  // first when a table is optional.
  EXPECT_EQ(MessageOf([&] { state.GetAdvancedTableInformation("N2eps2"); }),
            "No record for advanced table N2eps2 is registered!");
  EXPECT_THROW(state.GetAdvancedTableInformation("N2eps2"), EMaterialXConverterMaterialBinaryStateException);
}

TEST(MaterialXConverterPersistentState, EachNameOnceInOrderWithItsKind) {
  TMaterialXConverterMaterialPersistentState state;
  // The return value is false for a free name, and a taken name raises. Success is thus the
  // absence of an exception, not a true result.
  EXPECT_FALSE(state.CheckNotRegistered("E"));
  // Enumeration values are kept as plain integers, so this entry shows up as tvkInteger below.
  state.RegisterPersistentEnumState("SoilModel", 2);
  state.RegisterPersistentState<double>("E", 1000.0);
  state.RegisterPersistentState<bool>("Isotropic", true);
  state.RegisterPersistentState<std::string>("Identification", "Clay");
  state.RegisterPersistentState<std::vector<double>>("Curve", {0.0, 1.5});

  // A second registration fails even with the same value, and the first value stays.
  EXPECT_EQ(MessageOf([&] { state.RegisterPersistentState<double>("E", 1000.0); }),
            "The intrisnic property E is already registered in persistent state dictionary");
  // The duplicate check covers names from both registration calls, and a different value does not
  // turn it into an update.
  EXPECT_THROW(state.RegisterPersistentEnumState("SoilModel", 3), EMaterialXConverterMaterialPersistentStateException);
  EXPECT_THROW(state.CheckNotRegistered("Curve"), EMaterialXConverterMaterialPersistentStateException);
  // Names compare exactly.
  EXPECT_FALSE(state.CheckNotRegistered("e"));

  std::vector<std::string> names;
  std::vector<TValueKind> kinds;
  state.EnumeratePersistentState([&](const std::string& AName, const TValue& AValue) {
    names.push_back(AName);
    kinds.push_back(AValue.Kind());
    // The callback runs for each registered name, so the value checks are selected by name.
    if (AName == "SoilModel") {
      EXPECT_EQ(AValue.AsInteger(), 2);
    }
    if (AName == "E") {
      EXPECT_EQ(AValue.AsDouble(), 1000.0);
    }
    if (AName == "Curve") {
      // Inside the callback a failed assertion leaves the callback alone, not the test. That is
      // enough to keep the element access below from running on an array of the wrong length.
      ASSERT_EQ(AValue.GetArrayLength(), 2);
      EXPECT_EQ(AValue.GetArrayElement(1).AsDouble(), 1.5);
    }
  });
  EXPECT_EQ(names, (std::vector<std::string>{"SoilModel", "E", "Isotropic", "Identification", "Curve"}));
  // The kind follows from the template argument at registration, and a vector becomes an array
  // whose elements are values themselves.
  EXPECT_EQ(kinds, (std::vector<TValueKind>{tvkInteger, tvkDouble, tvkBoolean, tvkString, tvkArray}));
}

TEST(MaterialXSubIdentifier, EqualByEnumerationTypeAndOrdinal) {
  const auto mohrCoulomb = TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb);
  // Ordinal 2 of the structural material types is another key.
  const auto elastoplastic = TMaterialXSubIdentifier::Of(mxsmtElastoplastic);
  // Both ordinals are 2. Comparing ordinals alone would mix up a soil model with a structural
  // type, which is why the keys below must differ.
  EXPECT_EQ(mohrCoulomb.Ordinal(), elastoplastic.Ordinal());
  EXPECT_NE(mohrCoulomb, elastoplastic);
  EXPECT_EQ(mohrCoulomb, TMaterialXSubIdentifier::Of(TMXSoil_MaterialModel::mxsmmMohrCoulomb));
  // Asking for the wrong enumeration gives an empty optional, not a value cast from the ordinal.
  EXPECT_FALSE(mohrCoulomb.As<TMXStructural_MaterialType>().has_value());
  EXPECT_EQ(elastoplastic.Identifier(), "mxsmtElastoplastic");
  EXPECT_TRUE(TMaterialXSubIdentifier().IsEmpty());
  // Ordinals start at 0, so 40 data types put the last one at 39.
  EXPECT_EQ(EnumCount<TMX_DataProviderDataType>(), 40u);
  EXPECT_EQ(static_cast<int>(mxdpdtDiscontinuityDISCRPR_R), 39);
  // Index names count from 1 and there are 200 of them, so mxdpIndex200 is the last.
  EXPECT_EQ(EnumCount<TMX_DataProviderIndex>(), 200u);
  EXPECT_EQ(DataIndexIdentifier(mxdpIndex200), "mxdpIndex200");
}

}  // namespace
}  // namespace qvx
