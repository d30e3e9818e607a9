// Binary states of classic materials for the conversion tests, and a short
// text of what a conversion registered:
//
//   auto state = MakeBinaryState(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastic,
//                                {{mxdpdtPlateMINDLIN_R, 1, 1000.0}, {mxdpdtPlateMINDLIN_R, 2, 0.25}},
//                                {{"MkappaDiagram", 2, 2, {0, 0, 1, 5}}});
//   EXPECT_EQ(DescribePersistentState(persistent), "EA1Direct=500; Isotropic=true");
//
// Index N is the N-th value of a block (mxdpIndex<N>). A double entry is
// stored as a double, an integer entry (written 3, not 3.0) as an integer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "materials/framework/bindings/MaterialXConverterMaterialStates.h"

namespace qvx::test {

struct TBinaryEntry {
  TBinaryEntry(TMX_DataProviderDataType ABlock, int AIndex, double AValue)
      : Block(ABlock), Index(AIndex), Value(TValue::FromDouble(AValue)) {}
  TBinaryEntry(TMX_DataProviderDataType ABlock, int AIndex, int AValue)
      : Block(ABlock), Index(AIndex), Value(TValue::FromInteger(AValue)) {}
  TBinaryEntry(TMX_DataProviderDataType ABlock, int AIndex, const char* AValue)
      : Block(ABlock), Index(AIndex), Value(TValue::FromString(AValue)) {}
  TMX_DataProviderDataType Block;
  int Index;  // 1 to 200
  TValue Value;
};

struct TBinaryTable {
  std::string Name;
  std::int32_t RowCount = 0;
  std::int32_t ColumnCount = 0;
  std::vector<double> Data;
};

inline TMX_DataProviderIndex BinaryIndex(int AIndex) { return static_cast<TMX_DataProviderIndex>(AIndex - 1); }

inline void SetBinaryEntries(TMaterialXConverterMaterialBinaryState& AState,
                             std::initializer_list<TBinaryEntry> AEntries) {
  for (const TBinaryEntry& entry : AEntries)
    AState.SetBinaryBlockValue(entry.Block, BinaryIndex(entry.Index), entry.Value);
}

inline std::unique_ptr<TMaterialXConverterMaterialBinaryState> MakeBinaryState(
    const TQvxMaterialXClass* AClass, const TMaterialXSubIdentifier& ASubIdentifier,
    std::initializer_list<TBinaryEntry> AEntries, std::initializer_list<TBinaryTable> ATables = {}) {
  auto state = std::make_unique<TMaterialXConverterMaterialBinaryState>();
  state->SetMaterialClass(AClass);
  state->SetMaterialSubIdentifier(ASubIdentifier);
  SetBinaryEntries(*state, AEntries);
  for (const TBinaryTable& table : ATables)
    state->AddAdvancedTable(table.Name, table.RowCount, table.ColumnCount,
                            std::make_shared<const std::vector<double>>(table.Data));
  return state;
}

template <QvxEnum E>
std::unique_ptr<TMaterialXConverterMaterialBinaryState> MakeBinaryState(
    const TQvxMaterialXClass* AClass, E ASubIdentifier, std::initializer_list<TBinaryEntry> AEntries,
    std::initializer_list<TBinaryTable> ATables = {}) {
  return MakeBinaryState(AClass, TMaterialXSubIdentifier::Of(ASubIdentifier), AEntries, ATables);
}

// "Name=value; ..." in registration order: doubles with up to 12 significant
// digits, Booleans as true/false, ordinals as #n, arrays as [a, b].
inline std::string DescribeTValue(const TValue& AValue) {
  std::ostringstream out;
  out.precision(12);
  switch (AValue.Kind()) {
    case tvkBoolean: out << (AValue.AsBoolean() ? "true" : "false"); break;
    case tvkInteger: out << '#' << AValue.AsInteger(); break;
    case tvkDouble: out << AValue.AsDouble(); break;
    case tvkString: out << '"' << AValue.AsString() << '"'; break;
    case tvkArray: {
      out << '[';
      for (int index = 0; index < AValue.GetArrayLength(); ++index)
        out << (index ? ", " : "") << DescribeTValue(AValue.GetArrayElement(index));
      out << ']';
      break;
    }
    default: out << "?"; break;
  }
  return out.str();
}

inline std::string DescribePersistentState(const TMaterialXConverterMaterialPersistentState& AState) {
  std::string result;
  AState.EnumeratePersistentState([&](const std::string& AName, const TValue& AValue) {
    result += (result.empty() ? "" : "; ") + AName + "=" + DescribeTValue(AValue);
  });
  return result;
}

// The value registered under AName, or an empty value.
inline TValue PersistentValue(const TMaterialXConverterMaterialPersistentState& AState, const std::string& AName) {
  TValue result;
  AState.EnumeratePersistentState([&](const std::string& AOther, const TValue& AValue) {
    if (AOther == AName) result = AValue;
  });
  return result;
}

}  // namespace qvx::test
