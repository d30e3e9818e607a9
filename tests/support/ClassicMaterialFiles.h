// The material files (.MAT) of the classic material sets of every kind, as
// the sample projects' block writer (tools/sample_project/MaterialFiles.h)
// writes them: the 2D file holds one soil of every classic model (a
// user-defined one over the test library among them), 2D plates, geogrids, 2D
// anchors and 2D embedded beams of every material type, the 3D file the same
// soils, 3D plates, geogrids, 3D anchors, beams and embedded piles of every
// type and a spring; with their tables (M-κ, N-ε, skin resistance), extra
// values, identifiers, colours and comments. The conversion tests and the fuzz
// seeds share them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/UniqueID.h"
#include "materials/classic/MaterialEnumerations.h"
#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "tests/support/BinaryStates.h"
#include "tests/support/ClassicMaterials.h"
#include "tests/support/MaterialFiles.h"

namespace qvx::test {

// The identifier of material x (from 0) of a fixture file.
inline std::string ClassicFixtureGUID(std::int32_t AMaterial) {
  char text[64];
  std::snprintf(text, sizeof(text), "{6A1C0000-0000-4000-8000-%012X}", static_cast<unsigned>(AMaterial + 1));
  return text;
}

// The name of the fixture's user-defined library and model.
inline constexpr const char* kClassicFixtureDLL = "usrmod.so";
// The library's name on this system, which the binary state holds.
inline constexpr const char* kClassicFixtureLibrary = "usrmod64.so";
inline constexpr const char* kClassicFixtureUserModel = "Fifty";  // the stand-in library's 50-parameter model

// Slots (from 1) of a model's soil that the fixture sets apart from the state's examples.
struct TClassicFixtureSoilSlot {
  classicmat::TSoilModelType Model;
  int Slot;
  double Value;
};
inline constexpr TClassicFixtureSoilSlot kClassicFixtureSoilSlots[] = {
    {smHS, 21, 0.3},
    {smHSSmall, 21, 0.3},
    {smConcrete, 39, 1.5},
    {smConcrete, 43, 1.5},
    {smConcrete, 47, -1e-4},
    {smConcrete, 48, -2e-4},
    {smConcrete, 49, -3e-4},
    {smConcrete, 51, -5e-4},
    {smConcrete, 52, -1e-3},
    {smConcrete, 44, 172800.0},
    // The classic program's tension cut-off strength 1e7 (on, as being below 1e9).
    {smMC, 16, 1e7},
};

// The unfrozen-water table (temperature, ratio) of the fixture's Mohr-Coulomb soil, in HTUWCT_.
inline const std::vector<double> kClassicFixtureUnfrozenWater = {-10.0, 0.05, -2.0, 0.4, 0.0, 1.0};

// The binary state whose values fixture soil k (from 0) stores: that of its
// model in tests/support/BinaryStates.h, with the slots above.
inline std::unique_ptr<TMaterialXConverterMaterialBinaryState> ClassicFixtureSoilState(std::size_t ASoil) {
  auto state = MakeSoilModelState(
      static_cast<TMXSoil_MaterialModel>(SoilModelTypeToEnumerationValue(kEveryClassicSoilModel[ASoil])));
  for (const auto& [model, slot, value] : kClassicFixtureSoilSlots)
    if (model == kEveryClassicSoilModel[ASoil])
      state->SetBinaryBlockValue(mxdpdtProlaysR, BinaryIndex(slot), TValue::FromDouble(value));
  // The Mohr-Coulomb soil's user-defined unfrozen-water table: its method, its rows and its first row.
  if (kEveryClassicSoilModel[ASoil] == smMC)
    for (const auto& [at, value] : {std::pair{1, 1}, std::pair{2, 3}, std::pair{3, 0}})
      state->SetBinaryBlockValue(mxdpdtXVL_I, BinaryIndex(at), TValue::FromInteger(value));
  return state;
}

class TClassicFixtureBuilder {
public:
  // The files' values are in SI units, as the framework stores them.
  // Without AUserDefined the user-defined soil is left out (its conversion needs the test library).
  explicit TClassicFixtureBuilder(bool AIs3D, bool AUserDefined = true) : FIs3D(AIs3D) {
    FFile.Lines("UNITS__", {"m", "N", "s", "K", "J", "W", "kg"});
    std::vector<TSoilRecord> soils;
    std::int32_t number = 0;
    for (classicmat::TSoilModelType model : kEveryClassicSoilModel)
      if (AUserDefined || model != smUD1)
        soils.push_back({static_cast<std::int32_t>(model) + 100, "Soil " + std::to_string(++number), {}});
    FFile.Soils(soils);
    // Every soil's slots, its extra values and its drainage from the state of its model.
    const std::size_t n = soils.size();
    std::vector<double>& values = FFile.Set("PROLAYS", btFloat).Floats;
    std::vector<std::int32_t> drainage, colours;
    for (std::size_t k = 0; k < n; ++k) {
      const auto state = ClassicFixtureSoilState(k);
      const auto number = [&](TMX_DataProviderDataType AType, TMX_DataProviderIndex AIndex) {
        return state->GetBinaryBlockValue<double>(AType, AIndex);
      };
      for (TMX_DataProviderIndex index : state->GetDataProviderIndices(mxdpdtProlaysR))
        values[static_cast<std::size_t>(index) * n + k] = number(mxdpdtProlaysR, index);
      std::vector<double> extras(50, 0.0);
      for (TMX_DataProviderIndex index : state->GetDataProviderIndices(mxdpdtXVL_R))
        extras[static_cast<std::size_t>(index)] = number(mxdpdtXVL_R, index);
      extra("SOILXID", next("soil"), extras);
      std::vector<std::int32_t> integers(10, 0);
      for (TMX_DataProviderIndex index : state->GetDataProviderIndices(mxdpdtXVL_I))
        integers[static_cast<std::size_t>(index)] = state->GetBinaryBlockValue<std::int32_t>(mxdpdtXVL_I, index);
      FSoilIntegers.insert(FSoilIntegers.end(), integers.begin(), integers.end());
      drainage.push_back(state->GetBinaryBlockValue<std::int32_t>(mxdpdtProlayDI, mxdpIndex1));
      colours.push_back(0x102030 + static_cast<std::int32_t>(k));
    }
    FFile.Floats("HTUWCT_", kClassicFixtureUnfrozenWater);
    FFile.Ints("PROLAYD", drainage);
    FFile.Ints("DBASEID", colours);
    FFile.Names("DLLNAME", {kClassicFixtureDLL});
    FFile.Names("SMODNAM", {kClassicFixtureUserModel});
  }

  TMaterialFileContents Build() {
    if (!FIs3D) {
      plates2D();
      geogrids();
      anchors();
      embeddedBeams2D();
    } else {
      geogrids();
      anchors();
      spring();
      plates3D();
      beams3D();
      embeddedPiles();
    }
    for (auto& [ids, values] : FExtras) {
      FFile.Lines(ids, values.first);
      FFile.Floats(ids.substr(0, 4) + "XVL", values.second);
    }
    FFile.Lines("GUIDS__", FGuids);
    FFile.Ints("COLOURS", FColours);
    FFile.Lines("COMMENT", FComments);
    FFile.Ints("SOILXVL", FSoilIntegers);
    return FFile;
  }

private:
  TMaterialFileContents FFile;
  bool FIs3D;
  std::vector<std::string> FGuids, FComments;
  std::vector<std::int32_t> FColours;
  // Per extra-value block ("PLATXID", ...): the identifier lines and the records.
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<double>>> FExtras;
  std::vector<std::int32_t> FSoilIntegers;

  // The next material of the file order: its identifier and comment.
  std::string next(const std::string& AName) {
    FColours.push_back(0x102030 + static_cast<std::int32_t>(FGuids.size()));
    FGuids.push_back(ClassicFixtureGUID(static_cast<std::int32_t>(FGuids.size())));
    FComments.push_back("About " + AName);
    return FGuids.back();
  }
  void extra(const std::string& AIds, const std::string& AGuid, std::vector<double> ARecord) {
    ARecord.resize(50, 0.0);
    auto& [ids, values] = FExtras[AIds];
    ids.push_back(AGuid);
    values.insert(values.end(), ARecord.begin(), ARecord.end());
  }
  static void append(std::vector<double>& ATo, const std::vector<double>& AValues) {
    ATo.insert(ATo.end(), AValues.begin(), AValues.end());
  }

  void plates2D() {
    std::vector<double> records, mk;
    std::vector<std::string> names;
    const char* kinds[] = {"Elastic plate", "Elastoplastic plate", "M-kappa plate"};
    for (int t = 0; t < 3; ++t) {
      names.push_back(kinds[t]);
      // Isotropic (EA2 = EA1 = 2G(1 + ν)d); the elastic and M-kappa plates with unlimited forces, the
      // M-kappa plate with the thickness and shear modulus its diagram gives (EI = 1e5).
      if (t == 1) append(records, {1e7, 0.2, 0.5, 5.0 + t, 1e3, 1e4, 0.01, 0.02, 1.2e7, 1e4});
      else if (t == 0) append(records, {1e7, 0.2, 0.5, 5.0 + t, 1e15, 1e10, 0.01, 0.02, 1.2e7, 1e10});
      else append(records, {5e6 / std::sqrt(0.1), 0.2, std::sqrt(0.1), 5.0 + t, 1e15, 1e10, 0.01, 0.02, 1.2e7, 1e10});
      std::vector<double> record(50, 0.0);
      record[0] = 0.01, record[1] = 0.02, record[8] = t + 1;
      if (t == 2) {
        record[9] = 3, record[10] = static_cast<double>(mk.size() / 2);
        append(mk, {0.0, 0.0, 0.001, 100.0, 0.01, 150.0});
      }
      extra("PLATXID", next(kinds[t]), record);
    }
    FFile.Names("BEAMNAM", names);
    FFile.Floats("MINDLIN", records);
    FFile.Floats("PLAT_MK", mk);
  }
  void geogrids() {
    std::vector<double> records, ne1, ne2;
    std::vector<std::string> names;
    const char* kinds[] = {"Elastic grid", "Elastoplastic grid", "N-eps grid", "Visco-elastic grid"};
    for (int t = 0; t < 4; ++t) {
      names.push_back(kinds[t]);
      // Isotropic (GA = EA / 2); the elastic grid with unlimited forces, the N-eps grid with the stiffness of
      // its tables, the visco-elastic one with the unit stiffness the framework gives it.
      const double ea = t == 2 ? 800.0 : t == 3 ? 1.0 : 1500.0 + t;
      const double np = t == 1 ? 50.0 : 1e10;  // only the elastoplastic grid has plastic forces of its own
      append(records, {ea, t == 2 ? 750.0 : ea, t == 2 ? 0.0 : ea / 2, 0.0, np, np});
      std::vector<double> record(50, 0.0);
      record[6] = t + 1;
      if (t == 2) {
        record[7] = 2, record[8] = static_cast<double>(ne1.size() / 2);
        record[9] = 2, record[10] = static_cast<double>(ne2.size() / 2);
        append(ne1, {0.0, 0.0, 0.05, 40.0});
        append(ne2, {0.0, 0.0, 0.04, 30.0});
      }
      if (t == 3)
        for (int j = 0; j < 6; ++j) record[11 + j] = 1000.0 + j;
      if (t == 3) record[13] = 500.0;  // GA short = EA1 short / 2
      extra("GEOTXID", next(kinds[t]), record);
    }
    FFile.Names("GEOTNAM", names);
    FFile.Floats("GEOTEXT", records);
    FFile.Floats("GEO_NE1", ne1);
    FFile.Floats("GEO_NE2", ne2);
  }
  void anchors() {
    std::vector<double> records;
    std::vector<std::string> names;
    std::vector<std::int32_t> types;
    const char* kinds[] = {"Elastic anchor", "Elastoplastic anchor", "Residual anchor"};
    for (int t = 0; t < 3; ++t) {
      names.push_back(kinds[t]);
      // 3D anchors have no spacing (1).
      const double spacing = FIs3D ? 1.0 : 2.0;
      append(records, t == 0 ? AnchorRecord(2e5, 1e15, spacing, 1e15) : AnchorRecord(2e5, 100.0, spacing, 50.0));
      std::vector<double> record(50, 0.0);
      record[0] = t, record[1] = t == 2 ? 20.0 : 0.0, record[2] = t == 2 ? 10.0 : 0.0;
      extra("ANCHXID", next(kinds[t]), record);
      types.push_back(FIs3D ? 1 : 0);
    }
    FFile.Names("ANCHNAM", names);
    FFile.Floats("ANCHORS", records);
    if (FIs3D) FFile.Bytes("ANCHTYP", types);
  }
  void embeddedBeams2D() {
    std::vector<std::int32_t> ints = {3, 9};
    std::vector<double> records, mk, skin, lateral;
    std::vector<std::string> names;
    const char* kinds[] = {"Elastic row", "Elastoplastic row", "M-kappa row"};
    // A massive circular pile of diameter 0.5: its area and second moment.
    const double area = 0.0625 * 3.14159265358979323846, inertia = std::pow(0.5, 4) * 3.14159265358979323846 / 64;
    for (int t = 0; t < 3; ++t) {
      names.push_back(kinds[t]);
      // Record lengths 18 + 3 (the stiffness factors), the shape, skin type (multi-linear for the last), factors.
      // The M-kappa row's modulus is its diagram's EI (3e4) over its second moment.
      const double e = t == 2 ? 3e4 / inertia : 3e7;
      const double mp = t == 1 ? 100.0 : 0.0, np = t == 1 ? 200.0 : 0.0;  // plastic forces of the elastoplastic row
      append(records, {e, 6.0, area, inertia, mp, np, 0.5, 0.0, 2.0, 0, 0, 100.0, 120.0, 500.0, 0, 0, 0, 0, 1, 1, 1});
      const std::int32_t skinType = t == 2 ? 2 : 1;
      for (std::int32_t v : {18, 3, 1, 0, 0, 0, 0, skinType, 1}) ints.push_back(v);
      std::vector<double> record(50, 0.0);
      record[0] = t + 1, record[1] = 1;
      if (t == 2) {
        record[4] = 2, record[5] = static_cast<double>(mk.size() / 2);
        append(mk, {0.0, 0.0, 0.01, 300.0});
      }
      // Every row keeps its skin and lateral resistance tables.
      record[6] = 2, record[7] = static_cast<double>(skin.size() / 2);
      append(skin, {0.0, 10.0, 5.0, 40.0});
      record[8] = 2, record[9] = static_cast<double>(lateral.size() / 2);
      append(lateral, {0.0, 20.0, 5.0, 60.0});
      extra("EMBEXID", next(kinds[t]), record);
    }
    FFile.Names("EBEANAM", names);
    FFile.Ints("EMBEAMN", ints);
    FFile.Floats("EMBEAMP", records);
    FFile.Floats("PILE_MK", mk);
    FFile.Floats("SKINRES", skin);
    FFile.Floats("LATRES_", lateral);
  }
  void spring() {
    next("spring");
    FFile.Names("FSSUP1N", {"Spring"});
    FFile.Ints("FSSUP1P", {1, 5, 0, 0, 0});
    FFile.Floats("FSSUP1P", {250.0, 0.0, 0.0, 1.0});
  }
  void plates3D() {
    std::vector<std::int32_t> ints;
    std::vector<double> records;
    std::vector<std::string> names;
    const char* kinds[] = {"Elastic floor", "Elastoplastic floor"};
    for (int t = 0; t < 2; ++t) {
      names.push_back(kinds[t]);
      // The record's lengths (11 values and the normal's 3) after the block's count and width, then no curves.
      std::vector<std::int32_t> record = {0, 0, 11, 3, 0, 0, 0, 0, 0, 0, 0, 0};
      if (t == 0) record[0] = 2, record[1] = 12;
      ints.insert(ints.end(), record.begin(), record.end());
      append(records, {3e7, 3e7, 0, 0.15, 0, 0, 1.2e7, 1.2e7, 1.2e7, 0.3, 7.0 + t, 0, 0, 1});
      std::vector<double> extras(50, 0.0);
      extras[8] = t + 1;
      if (t == 1) extras[11] = 3e4, extras[12] = 3e4, extras[13] = 0.015, extras[14] = 0.015;
      extra("PLATXID", next(kinds[t]), extras);
    }
    FFile.Names("FSPLATN", names);
    FFile.Ints("FSPLATP", ints);
    FFile.Floats("FSPLATP", records);
  }
  void beams3D() {
    std::vector<std::int32_t> ints;
    std::vector<double> records;
    std::vector<std::string> names;
    const char* kinds[] = {"Elastic beam", "Elastoplastic beam"};
    for (int t = 0; t < 2; ++t) {
      names.push_back(kinds[t]);
      std::vector<std::int32_t> record = {0, 0, 7, 3, 0, 0, 0};  // the lengths (7 and the axis' 3), no curves
      if (t == 0) record[0] = 2, record[1] = 7;
      ints.insert(ints.end(), record.begin(), record.end());
      append(records, {3e7, 0.1, 1e-3, 2e-3, 0.0, 0.2, 1.5 + t, 0.0, 0.0, 1.0});
      std::vector<double> extras(50, 0.0);
      extras[2] = t + 1, extras[3] = 0, extras[6] = t == 1 ? 2e5 : 0.0, extras[8] = t == 1 ? 1e-3 : 0.0;
      extra("BEAMXID", next(kinds[t]), extras);
    }
    FFile.Names("FSBEAMN", names);
    FFile.Ints("FSBEAMP", ints);
    FFile.Floats("FSBEAMP", records);
  }
  void embeddedPiles() {
    std::vector<std::int32_t> ints;
    std::vector<double> records;
    std::vector<std::string> names;
    const char* kinds[] = {"Elastic pile", "Elastoplastic pile"};
    for (int t = 0; t < 2; ++t) {
      names.push_back(kinds[t]);
      // Width 9: the record's lengths (15 and 3) at 2 and 3, the count of skin points at 7 and the skin type at
      // 8 (multi-linear for the first).
      std::vector<std::int32_t> record = {0, 0, 15, 3, 0, 0, 0, 0, 0};
      if (t == 0) record[0] = 2, record[1] = 9;
      record[7] = 2;  // skin points (the linear pile keeps its table too)
      record[8] = t == 0 ? 2 : 1;
      ints.insert(ints.end(), record.begin(), record.end());
      // A massive circular pile of area 0.2: its second moments and section modulus.
      const double inertia = 0.04 / (4 * 3.14159265358979323846);
      const double modulus = inertia / std::sqrt(0.2 / 3.14159265358979323846);
      append(records,
             {3e7, 0.2, inertia, inertia, 0.0, 0.2, 6.0 + t, 100.0, 120.0, 500.0, 0.0, 1.0, 0.0, 0.0, 0, 0, 0, 0});
      append(records, {0.0, 10.0, 5.0, 40.0});
      std::vector<double> extras(50, 0.0);
      extras[0] = t + 1, extras[1] = t == 1 ? 2e5 : 0.0, extras[3] = t == 1 ? modulus : 0.0;
      extra("FSEPXID", next(kinds[t]), extras);
    }
    FFile.Names("FSEPILN", names);
    FFile.Ints("FSEPILP", ints);
    FFile.Floats("FSEPILP", records);
  }
};

// Binary states (a regenerated state of each material) as a classic file: the soils (model codes, the
// 200 slots, drainage, extra values, names, colours, unfrozen-water tables, the user-defined soils' library
// and model names as the states hold them) and the
// structural sets, 2D and 3D plates, geogrids, anchors (with their types where one is 3D), 3D beams, 3D
// embedded piles and 2D embedded beams, with their records, extra values, tables (the records' row counts
// and first rows placed to fit; the 3D piles' skin points after their records), names, colours and
// identifiers; in SI units; the structural sets of the dimension AIs3D. The 3D integer records go in at two
// values into each material's share of the block (the first share's first two holding the count and the
// width). Other states are left out.
inline TMaterialFileContents ClassicFileOfStates(
    const std::vector<const TMaterialXConverterMaterialBinaryState*>& AStates, bool AIs3D) {
  using TState = TMaterialXConverterMaterialBinaryState;
  const auto has = [](const TState& S, TMX_DataProviderDataType AType) {
    for (TMX_DataProviderDataType type : S.GetDataProviderTypes())
      if (type == AType) return true;
    return false;
  };
  const auto record = [](const TState& S, TMX_DataProviderDataType AType, int AWidth) {
    std::vector<double> values(static_cast<std::size_t>(AWidth), 0.0);
    for (int j = 0; j < AWidth; ++j)
      if (S.ContainsBinaryBlockValue(AType, BinaryIndex(j + 1)))
        values[static_cast<std::size_t>(j)] = S.GetBinaryBlockValue<double>(AType, BinaryIndex(j + 1));
    return values;
  };
  // Puts the state's table into ATable's block and its rows and first row at AAt and AAt + 1 of ARecord.
  const auto table = [](const TState& S, const char* AName, std::vector<double>& ABlock, std::vector<double>& ARecord,
                        int AAt) {
    if (!S.IsAdvancedTableInformationRegistered(AName)) return;
    const auto info = S.GetAdvancedTableInformation(AName);
    if (info.ColumnCount != 2 || info.RowCount <= 0) return;
    ARecord[static_cast<std::size_t>(AAt)] = info.RowCount;
    ARecord[static_cast<std::size_t>(AAt + 1)] = static_cast<double>(ABlock.size() / 2);
    ABlock.insert(ABlock.end(), info.Data->begin(), info.Data->end());
  };
  struct TPart {
    TMX_DataProviderDataType Main;
    const char* Names;
    const char* Ids;
    std::vector<const TState*> States;
  };
  // In the order of the material-wide blocks; a state goes to the first part of its dimension whose main block
  // it holds (the providers give the other dimension's blocks as zeros).
  TPart parts[] = {
      {mxdpdtPlateMINDLIN_R, "BEAMNAM", "PLATXID", {}},        {mxdpdtGeogridParametersR, "GEOTNAM", "GEOTXID", {}},
      {mxdpdtAnchorParametersR, "ANCHNAM", "ANCHXID", {}},     {mxdpdtPlateFSPLATP_R, "FSPLATN", "PLATXID", {}},
      {mxdpdtBeamFSBEAMP_R, "FSBEAMN", "BEAMXID", {}},         {mxdpdtEmbeddedBeamFSEPILP_R, "FSEPILN", "FSEPXID", {}},
      {mxdpdtEmbeddedBeamEMBEAMN_I, "EBEANAM", "EMBEXID", {}}, {mxdpdtCableCABLRPR_R, "CABLNAM", "", {}},
      {mxdpdtDiscontinuityDISCRPR_R, "DISCNAM", "", {}}};
  const auto partOf = [&](const TState& S) -> TPart* {
    if (has(S, mxdpdtProlaysR)) return nullptr;
    const auto own =
        AIs3D ? std::vector<TPart*>{&parts[1], &parts[2], &parts[3], &parts[4], &parts[5], &parts[7], &parts[8]}
              : std::vector<TPart*>{&parts[0], &parts[1], &parts[2], &parts[6], &parts[7], &parts[8]};
    for (TPart* part : own)
      if (has(S, part->Main)) return part;
    return nullptr;
  };
  for (const TState* state : AStates)
    if (TPart* part = partOf(*state)) part->States.push_back(state);
  TMaterialFileContents file;
  file.Lines("UNITS__", {"m", "N", "s", "K", "J", "W", "kg"});
  std::vector<std::string> guids;
  std::vector<std::int32_t> colours;
  std::vector<double> plateMK, ne1, ne2, pileMK, skin, lateral;
  std::vector<std::int32_t> embeddedInts;
  std::vector<double> mindlin, geotext, anchors, embeddedReals;
  std::vector<std::int32_t> anchorTypes;
  // The 3D blocks: the integer records (each its width, less the count and width) and the reals.
  struct TBlock3D {
    std::vector<std::vector<std::int32_t>> Records;
    std::vector<double> Reals;
  } plates3D, beams3D, piles3D, cables, discontinuities;
  std::size_t cableReals = 0, discontinuityReals = 0;
  const auto integers = [&](const TState& S, TMX_DataProviderDataType AType) {
    int width = 0;
    for (TMX_DataProviderIndex index : S.GetDataProviderIndices(AType))
      width = std::max(width, static_cast<int>(index) + 1);
    std::vector<std::int32_t> values;
    for (double v : record(S, AType, width)) values.push_back(static_cast<std::int32_t>(std::lround(v)));
    return values;
  };
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<double>>> extras;
  // The soils first, as the classic program orders them.
  std::vector<const TState*> soils;
  for (const TState* state : AStates)
    if (has(*state, mxdpdtProlaysR)) soils.push_back(state);
  if (!soils.empty()) {
    const std::size_t n = soils.size();
    std::vector<std::int32_t> codes, drainage, soilColours, soilIntegers;
    std::vector<double> unfrozenWater;
    std::vector<std::string> libraries, userModels;
    std::set<std::string> modelKeys;
    std::vector<double> slots(n * kSoilRowsPerSoil, 0.0);
    std::vector<std::string> names;
    for (std::size_t k = 0; k < n; ++k) {
      const TState& soil = *soils[k];
      const auto integer = [&](TMX_DataProviderDataType AType, int AAt) {
        return soil.ContainsBinaryBlockValue(AType, BinaryIndex(AAt))
                   ? soil.GetBinaryBlockValue<std::int32_t>(AType, BinaryIndex(AAt))
                   : 0;
      };
      codes.push_back(integer(mxdpdtProlaysI, 1));
      drainage.push_back(integer(mxdpdtProlayDI, 1));
      names.push_back(soil.MaterialName());
      soilColours.push_back(soil.MaterialColor());
      guids.push_back(soil.MaterialGUID());
      colours.push_back(soil.MaterialColor());
      const auto values = record(soil, mxdpdtProlaysR, kSoilRowsPerSoil);
      for (std::size_t i = 0; i < values.size(); ++i) slots[i * n + k] = values[i];
      auto& [ids, extraValues] = extras["SOILXID"];
      ids.push_back(soil.MaterialGUID());
      const auto extra = record(soil, mxdpdtXVL_R, 50);
      extraValues.insert(extraValues.end(), extra.begin(), extra.end());
      for (int j = 1; j <= 10; ++j) soilIntegers.push_back(integer(mxdpdtXVL_I, j));
      // The unfrozen-water table in HTUWCT_: its rows (the record's value 2) from the row at value 3.
      if (soil.IsAdvancedTableInformationRegistered("UnfrozenWaterSaturationTable") && integer(mxdpdtXVL_I, 2) > 0) {
        const auto info = soil.GetAdvancedTableInformation("UnfrozenWaterSaturationTable");
        soilIntegers[k * 10 + 1] = info.RowCount;
        soilIntegers[k * 10 + 2] = static_cast<std::int32_t>(unfrozenWater.size() / 2);
        unfrozenWater.insert(unfrozenWater.end(), info.Data->begin(), info.Data->end());
      }
      // A user-defined soil's library, one a soil, and its model, one for each library and model code.
      if (soil.ContainsBinaryBlockValue(mxdpdtDLLNAME_B, mxdpIndex1)) {
        const std::string library = soil.GetBinaryBlockValueAsTValue(mxdpdtDLLNAME_B, mxdpIndex1).AsString();
        libraries.push_back(library);
        if (modelKeys.insert(library + std::to_string(codes.back() % 100)).second)
          userModels.push_back(soil.GetBinaryBlockValueAsTValue(mxdpdtSMODNAM_B, mxdpIndex1).AsString());
      }
    }
    if (!libraries.empty()) {
      file.Names("DLLNAME", libraries);
      file.Names("SMODNAM", userModels);
    }
    if (!unfrozenWater.empty()) file.Floats("HTUWCT_", unfrozenWater);
    file.Ints("PROLAYS", codes);
    file.Floats("PROLAYS", slots);
    file.Names("SOILNAM", names);
    file.Ints("PROLAYD", drainage);
    file.Ints("DBASEID", soilColours);
    file.Ints("SOILXVL", soilIntegers);
  }
  for (TPart& part : parts) {
    std::vector<std::string> names;
    for (const TState* state : part.States) {
      names.push_back(state->MaterialName());
      guids.push_back(state->MaterialGUID());
      colours.push_back(state->MaterialColor());
      // The cables and discontinuities: the integer and real records, the cable's strength table after its reals.
      if (part.Main == mxdpdtCableCABLRPR_R || part.Main == mxdpdtDiscontinuityDISCRPR_R) {
        const bool cable = part.Main == mxdpdtCableCABLRPR_R;
        TBlock3D& into = cable ? cables : discontinuities;
        // Every real record as wide as the widest of the part.
        std::size_t& width = cable ? cableReals : discontinuityReals;
        if (width == 0)
          for (const TState* other : part.States) width = std::max(width, integers(*other, part.Main).size());
        into.Records.push_back(integers(*state, cable ? mxdpdtCableCABLIPR_I : mxdpdtDiscontinuityDISCIPR_I));
        const auto r = record(*state, part.Main, static_cast<int>(width));
        into.Reals.insert(into.Reals.end(), r.begin(), r.end());
        if (cable && state->IsAdvancedTableInformationRegistered("MultiLinearStrength")) {
          const auto info = state->GetAdvancedTableInformation("MultiLinearStrength");
          if (into.Records.back().size() >= 6 && into.Records.back()[5] > 0)
            into.Reals.insert(into.Reals.end(), info.Data->begin(), info.Data->end());
        }
        continue;
      }
      auto& [ids, values] = extras[part.Ids];
      ids.push_back(state->MaterialGUID());
      std::vector<double> extra;
      if (part.Main == mxdpdtPlateMINDLIN_R) {
        const auto r = record(*state, mxdpdtPlateMINDLIN_R, 10);
        mindlin.insert(mindlin.end(), r.begin(), r.end());
        extra = record(*state, mxdpdtPlatePLATXVL_R, 50);
        table(*state, "MkappaDiagram", plateMK, extra, 9);
      } else if (part.Main == mxdpdtGeogridParametersR) {
        const auto r = record(*state, mxdpdtGeogridParametersR, 6);
        geotext.insert(geotext.end(), r.begin(), r.end());
        extra = record(*state, mxdpdtGeogridExtraValuesR, 50);
        table(*state, "N1eps1", ne1, extra, 7);
        table(*state, "N2eps2", ne2, extra, 9);
      } else if (part.Main == mxdpdtAnchorParametersR) {
        const auto r = record(*state, mxdpdtAnchorParametersR, 5);
        anchors.insert(anchors.end(), r.begin(), r.end());
        extra = record(*state, mxdpdtAnchorExtraValuesR, 50);
        anchorTypes.push_back(static_cast<std::int32_t>(record(*state, mxdpdtAnchorType, 1)[0]));
      } else if (part.Main == mxdpdtPlateFSPLATP_R) {
        plates3D.Records.push_back(integers(*state, mxdpdtPlateFSPLATP_I));
        const auto r = record(*state, mxdpdtPlateFSPLATP_R, 14);
        plates3D.Reals.insert(plates3D.Reals.end(), r.begin(), r.end());
        extra = record(*state, mxdpdtPlatePLATXVL_R, 50);
      } else if (part.Main == mxdpdtBeamFSBEAMP_R) {
        beams3D.Records.push_back(integers(*state, mxdpdtBeamFSBEAMP_I));
        const auto r = record(*state, mxdpdtBeamFSBEAMP_R, 10);
        beams3D.Reals.insert(beams3D.Reals.end(), r.begin(), r.end());
        extra = record(*state, mxdpdtBeamBEAMXVL_R, 50);
      } else if (part.Main == mxdpdtEmbeddedBeamFSEPILP_R) {
        // The skin points follow the record; their count is the integer record's value 6.
        std::vector<std::int32_t> ints = integers(*state, mxdpdtEmbeddedBeamFSEPILP_I);
        const auto r = record(*state, mxdpdtEmbeddedBeamFSEPILP_R, 18);
        piles3D.Reals.insert(piles3D.Reals.end(), r.begin(), r.end());
        if (ints.size() >= 6 && ints[5] > 0 &&
            state->IsAdvancedTableInformationRegistered("MultiLinearAxialSkinResistance")) {
          const auto info = state->GetAdvancedTableInformation("MultiLinearAxialSkinResistance");
          ints[5] = info.RowCount;
          piles3D.Reals.insert(piles3D.Reals.end(), info.Data->begin(), info.Data->end());
        } else if (ints.size() >= 6) {
          ints[5] = 0;
        }
        piles3D.Records.push_back(std::move(ints));
        extra = record(*state, mxdpdtEmbeddedBeamFSEPXVL_R, 50);
      } else {
        const auto ints = record(*state, mxdpdtEmbeddedBeamEMBEAMN_I, 9);
        for (double v : ints) embeddedInts.push_back(static_cast<std::int32_t>(v));
        const auto r = record(*state, mxdpdtEmbeddedBeamEMBEAMP_R, static_cast<int>(ints[0] + ints[1]));
        embeddedReals.insert(embeddedReals.end(), r.begin(), r.end());
        extra = record(*state, mxdpdtEmbeddedBeamEMBEXVL_R, 50);
        table(*state, "MkappaDiagram", pileMK, extra, 4);
        table(*state, "MultiLinearAxialSkinResistance", skin, extra, 6);
        table(*state, "MultiLinearLateralResistance", lateral, extra, 8);
      }
      values.insert(values.end(), extra.begin(), extra.end());
    }
    if (!names.empty()) file.Names(part.Names, names);
  }
  if (!mindlin.empty()) file.Floats("MINDLIN", mindlin);
  if (!geotext.empty()) file.Floats("GEOTEXT", geotext);
  if (!anchors.empty()) file.Floats("ANCHORS", anchors);
  if (std::any_of(anchorTypes.begin(), anchorTypes.end(), [](std::int32_t T) { return T != 0; }))
    file.Bytes("ANCHTYP", anchorTypes);
  // Material i's share of a 3D integer block begins at i × width, its record two values in.
  for (auto& [block, contents] :
       {std::pair<const char*, TBlock3D*>{"FSPLATP", &plates3D}, std::pair<const char*, TBlock3D*>{"FSBEAMP", &beams3D},
        std::pair<const char*, TBlock3D*>{"FSEPILP", &piles3D}}) {
    if (contents->Records.empty()) continue;
    std::size_t width = 0;
    for (const auto& r : contents->Records) width = std::max(width, r.size() + 2);
    std::vector<std::int32_t> ints(width * contents->Records.size(), 0);
    for (std::size_t i = 0; i < contents->Records.size(); ++i)
      std::copy(contents->Records[i].begin(), contents->Records[i].end(), ints.begin() + i * width + 2);
    ints[0] = static_cast<std::int32_t>(contents->Records.size());
    ints[1] = static_cast<std::int32_t>(width);
    file.Ints(block, ints);
    file.Floats(block, contents->Reals);
  }
  // This system's own blocks: the count and the widths of the integer and the real records, then the records.
  for (auto& [block, contents, reals] :
       {std::tuple<const char*, TBlock3D*, std::size_t>{"CABLIPR", &cables, cableReals},
        std::tuple<const char*, TBlock3D*, std::size_t>{"DISCIPR", &discontinuities, discontinuityReals}}) {
    if (contents->Records.empty()) continue;
    std::size_t width = 0;
    for (const auto& r : contents->Records) width = std::max(width, r.size());
    std::vector<std::int32_t> ints = {static_cast<std::int32_t>(contents->Records.size()),
                                      static_cast<std::int32_t>(width), static_cast<std::int32_t>(reals)};
    for (auto r : contents->Records) {
      r.resize(width, 0);
      ints.insert(ints.end(), r.begin(), r.end());
    }
    file.Ints(block, ints);
    file.Floats(std::string(block).substr(0, 4) + "RPR", contents->Reals);
  }
  if (!parts[6].States.empty()) {
    std::vector<std::int32_t> header = {static_cast<std::int32_t>(parts[6].States.size()), 9};
    header.insert(header.end(), embeddedInts.begin(), embeddedInts.end());
    file.Ints("EMBEAMN", header);
    file.Floats("EMBEAMP", embeddedReals);
  }
  for (const auto& [ids, values] : extras) {
    file.Lines(ids, values.first);
    file.Floats(ids.substr(0, 4) + "XVL", values.second);
  }
  file.Floats("PLAT_MK", plateMK);
  file.Floats("GEO_NE1", ne1);
  file.Floats("GEO_NE2", ne2);
  file.Floats("PILE_MK", pileMK);
  file.Floats("SKINRES", skin);
  file.Floats("LATRES_", lateral);
  file.Lines("GUIDS__", guids);
  file.Ints("COLOURS", colours);
  return file;
}

// The same for the callers of the 2D sets.
inline TMaterialFileContents ClassicFileOfStates2D(
    const std::vector<const TMaterialXConverterMaterialBinaryState*>& AStates) {
  return ClassicFileOfStates(AStates, false);
}

// The file contents of every classic material, 2D or 3D.
inline TMaterialFileContents EveryClassicMaterialFile(bool AIs3D, bool AUserDefined = true) {
  return TClassicFixtureBuilder(AIs3D, AUserDefined).Build();
}

// Writes the 2D or 3D file to AFileName.
inline void WriteEveryClassicMaterialFile(const std::string& AFileName, bool AIs3D) {
  WriteMaterialFile(AFileName, EveryClassicMaterialFile(AIs3D));
}

}  // namespace qvx::test
