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
#include "materials/framework/classes/QvxSoilMaterialX.h"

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

// A soil state with every value the shared (Common) conversion reads: porosity
// 0.5, standard data set class 3, van Genuchten, K0 manual 0.5 / 0.5, POP 10,
// isotropic thermal expansion, impermeable interfaces, no unfrozen water.
// The table at 121 to 180 holds 1, 2, ... 60.
inline std::unique_ptr<TMaterialXConverterMaterialBinaryState> MakeSoilCommonState(
    const TQvxMaterialXClass* AClass, const TMaterialXSubIdentifier& AModel) {
  auto state = MakeBinaryState(AClass, AModel,
                               {{mxdpdtProlayDI, 1, 0},      {mxdpdtProlaysR, 9, 17.0},    {mxdpdtProlaysR, 10, 20.0},
                                {mxdpdtProlaysR, 11, 1e-3},  {mxdpdtProlaysR, 12, 2e-3},   {mxdpdtProlaysR, 14, 1e-3},
                                {mxdpdtProlaysR, 20, 0.5},   {mxdpdtProlaysR, 25, 0.1},    {mxdpdtProlaysR, 26, 0.2},
                                {mxdpdtProlaysR, 27, 1e15},  {mxdpdtProlaysR, 101, 0.5},   {mxdpdtProlaysR, 102, 0.5},
                                {mxdpdtProlaysR, 103, 1.0},  {mxdpdtProlaysR, 104, 10.0},  {mxdpdtProlaysR, 105, 1.0},
                                {mxdpdtProlaysR, 106, -0.7}, {mxdpdtProlaysR, 107, -0.7},  {mxdpdtProlaysR, 110, 1e4},
                                {mxdpdtProlaysR, 111, 1.0},  {mxdpdtProlaysR, 112, 0.05},  {mxdpdtProlaysR, 113, 1.5},
                                {mxdpdtProlaysR, 114, 2.5},  {mxdpdtProlaysR, 115, 0.5},   {mxdpdtProlaysR, 117, 1.0},
                                {mxdpdtProlaysR, 118, 3.0},  {mxdpdtProlaysR, 182, 900.0}, {mxdpdtProlaysR, 183, 1.5},
                                {mxdpdtProlaysR, 184, 2.6},  {mxdpdtProlaysR, 185, 1e-5},  {mxdpdtProlaysR, 186, 1e-5},
                                {mxdpdtProlaysR, 187, 1e-5}, {mxdpdtProlaysR, 188, 0.0},   {mxdpdtProlaysR, 189, 0.0},
                                {mxdpdtProlaysR, 190, 0.0},  {mxdpdtProlaysR, 191, 10.0},  {mxdpdtProlaysR, 192, 20.0},
                                {mxdpdtProlaysR, 193, 70.0}, {mxdpdtXVL_I, 1, 0},          {mxdpdtXVL_R, 2, 1.0},
                                {mxdpdtXVL_R, 3, 1.0},       {mxdpdtXVL_R, 4, 0.0},        {mxdpdtXVL_R, 5, 0.0},
                                {mxdpdtXVL_R, 6, 0.0},       {mxdpdtXVL_R, 7, 0.0},        {mxdpdtXVL_R, 8, 0.0},
                                {mxdpdtXVL_R, 13, 0.0},      {mxdpdtXVL_R, 14, 0.0},       {mxdpdtXVL_R, 15, 0.0}});
  for (int index = 121; index <= 180; ++index)
    state->SetBinaryBlockValue(mxdpdtProlaysR, BinaryIndex(index), TValue::FromDouble(index - 120));
  return state;
}

// A soil state of the model: the Common state (class TQvxSoilMaterialX) and
// the values the model's own groups read, from the examples of the converter
// groups: interfaces Rinter 0.7 / residual 0.7, undrained Biot 1, Kw 0 and
// nu-u 0.495; G 10000 and nu 0.2 (EurRef 24000), phi 30 (sin 0.5), c 5;
// hardening soil with Rf 0.9 and K0nc 1 - sin phi (defaults), eMin 0 / eMax
// 999 (no dilatancy cut-off); jointed rock with G 1000, nu 0.25 (ET 2500),
// two planes and the marker 1e7 at 47 only; Cam-clay kappa 0.01 (0.02 at e 1);
// UBC3D at its advanced defaults; concrete with fc1/fc28 0.6; a user-defined
// model with 50 parameters (index - 30) from "usrmod.so".
inline std::unique_ptr<TMaterialXConverterMaterialBinaryState> MakeSoilModelState(TMXSoil_MaterialModel AModel) {
  constexpr TMX_DataProviderDataType P = mxdpdtProlaysR;
  auto state = MakeSoilCommonState(&TQvxSoilMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(AModel));
  TMaterialXConverterMaterialBinaryState& s = *state;
  // Interfaces, undrained behaviour, reference level: every model but the ones without.
  SetBinaryEntries(s, {{P, 13, 0.7}, {mxdpdtXVL_R, 1, 0.7}, {P, 99, 1.0}, {P, 100, 0.0}, {P, 28, 0.495}, {P, 6, 0.0}});
  // Stiffness and strength as most models read them.
  SetBinaryEntries(
      s,
      {{P, 1, 10000.0}, {P, 2, 0.2}, {P, 3, 0.5}, {P, 4, 5.0}, {P, 5, 0.0}, {P, 7, 0.0}, {P, 16, 0.0}, {P, 19, 0.0}});
  switch (AModel) {
    case mxsmmHardeningSoil:
    case mxsmmHardeningSoilSmall:
      SetBinaryEntries(s, {{P, 21, 0.0},
                           {P, 22, 0.999},
                           {P, 33, 0.0},
                           {P, 34, 0.5},
                           {P, 35, 100.0},
                           {P, 37, 0.9},
                           {P, 38, 40000.0},
                           {P, 39, 0.5},
                           {P, 40, 40000.0}});
      if (AModel == mxsmmHardeningSoilSmall) SetBinaryEntries(s, {{P, 49, 100000.0}, {P, 50, 1e-4}});
      break;
    case mxsmmSoftSoil:
    case mxsmmSoftSoilCreep:
    case mxsmmSOInviscid:
    case mxsmmSOViscid:
      SetBinaryEntries(s, {{P, 2, 0.15},
                           {P, 31, 1.2},
                           {P, 37, 0.5},
                           {P, 38, 0.01},
                           {P, 39, 0.1},
                           {P, 40, 0.004},
                           {P, 41, 0.01},
                           {P, 42, 1e-5}});
      break;
    case mxsmmJointedRock:
      SetBinaryEntries(
          s, {{P, 1, 1000.0}, {P, 2, 0.25}, {P, 31, 2.0},  {P, 32, 1000.0}, {P, 33, 0.25}, {P, 34, 400.0}, {P, 35, 0.0},
              {P, 36, 90.0},  {P, 37, 5.0}, {P, 38, 30.0}, {P, 39, 0.0},    {P, 40, 90.0}, {P, 41, 0.0},   {P, 42, 0.0},
              {P, 43, 0.0},   {P, 44, 0.0}, {P, 45, 0.0},  {P, 46, 0.0},    {P, 47, 1e7},  {P, 48, 0.0}});
      break;
    case mxsmmModifiedCamClay: SetBinaryEntries(s, {{P, 31, 1.2}, {P, 38, 0.01}, {P, 39, 0.1}}); break;
    case mxsmmNGIADP:
    case mxsmmUDCAMSimplified:
      SetBinaryEntries(s, {{P, 4, 50.0},
                           {P, 18, 0.0},
                           {P, 31, 500.0},
                           {P, 32, 1.0},
                           {P, 36, 0.7},
                           {P, 37, 0.5},
                           {P, 38, 0.0},
                           {P, 39, 8.0},
                           {P, 40, 12.0},
                           {P, 41, 15.0},
                           {P, 44, 0.0}});
      break;
    case mxsmmHoekBrown:
      SetBinaryEntries(s,
                       {{P, 31, 25000.0}, {P, 32, 10.0}, {P, 33, 50.0}, {P, 36, 0.0}, {P, 37, 30.0}, {P, 38, 1000.0}});
      break;
    case mxsmmConcrete:
      for (int index = 31; index <= 55; ++index)
        s.SetBinaryBlockValue(P, BinaryIndex(index), TValue::FromDouble(0.01 * index));
      SetBinaryEntries(s, {{P, 46, 0.6}, {mxdpdtXVL_R, 9, 1.0}, {mxdpdtXVL_R, 10, 0.0}, {mxdpdtXVL_R, 11, 0.0}});
      break;
    case mxsmmUBC3DQLM:
      SetBinaryEntries(s, {{P, 31, 8.0},
                           {P, 32, 500.0},
                           {P, 33, 300.0},
                           {P, 34, 200.0},
                           {P, 35, 0.5},
                           {P, 36, 0.5},
                           {P, 37, 0.5},
                           {P, 38, 33.0},
                           {P, 39, 34.0},
                           {P, 40, 0.0},
                           {P, 41, 0.0},
                           {P, 42, 1.0},
                           {P, 43, 1.0},
                           {P, 44, 100.0},
                           {P, 45, 0.9}});
      break;
    case mxsmmUserDefined:
      for (int index = 31; index <= 80; ++index)
        s.SetBinaryBlockValue(P, BinaryIndex(index), TValue::FromDouble(index - 30));
      SetBinaryEntries(
          s, {{P, 17, 0.5}, {P, 29, 100.0}, {mxdpdtDLLNAME_T, 1, "usrmod.so"}, {mxdpdtSMODNAM_T, 1, "Model 1"}});
      break;
    default: break;
  }
  return state;
}

}  // namespace qvx::test
