// Material block files (.MAT) written with our own block-file writer. The blocks
// are kept by name and kind, in the order written, so that a test can drop,
// shorten or change one before writing. Soil values are placed where the reader
// looks for them: parameter-major, at the parameter's stored index × soils + soil.
#pragma once

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "loaders/BlockFile.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialFileLayout.h"
#include "materials/classic/MaterialTableProperties.h"
#include "materials/classic/MaterialsSoil.h"
#include "materials/classic/SoilStrategies.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/SystemOfUnits.h"

namespace qvx::sample {

struct TMaterialFileBlock {
  std::string Name;
  TBlockType Type = btInteger;
  std::vector<std::int32_t> Ints;  // btInteger, and the bytes of btByte
  std::vector<double> Floats;      // btFloat
  std::vector<std::string> Texts;  // btText lines, or btByte length-prefixed texts
};

// One soil of a file: its code (model type + 100 × drainage preference), name
// and the values of some of its parameters in the file's units.
struct TSoilRecord {
  std::int32_t Code = 2;
  std::string Name;
  std::map<TMatPropKind, double> Values;
  // The colour the soil is drawn in; -1 keeps the classic default.
  std::int32_t Colour = -1;
  // The soil's user-defined unfrozen water table, temperature and content row by row (none when empty).
  std::vector<double> UnfrozenWater{};
};

// Rows of the soil float block per soil: the stored parameters and the table area.
inline constexpr std::int32_t kSoilRowsPerSoil = 200;

class TMaterialFileContents {
public:
  std::vector<TMaterialFileBlock> Blocks;

  TMaterialFileBlock* Find(const std::string& AName, TBlockType AType) {
    for (auto& block : Blocks)
      if (block.Name == AName && block.Type == AType) return &block;
    return nullptr;
  }
  void Drop(const std::string& AName, TBlockType AType) {
    std::erase_if(Blocks, [&](const TMaterialFileBlock& B) { return B.Name == AName && B.Type == AType; });
  }
  TMaterialFileBlock& Set(const std::string& AName, TBlockType AType) {
    if (TMaterialFileBlock* block = Find(AName, AType)) return *block;
    Blocks.push_back({AName, AType, {}, {}, {}});
    return Blocks.back();
  }
  void Ints(const std::string& AName, std::vector<std::int32_t> AValues) {
    Set(AName, btInteger).Ints = std::move(AValues);
  }
  void Floats(const std::string& AName, std::vector<double> AValues) {
    Set(AName, btFloat).Floats = std::move(AValues);
  }
  void Lines(const std::string& AName, std::vector<std::string> ALines) {
    Set(AName, btText).Texts = std::move(ALines);
  }
  void Names(const std::string& AName, std::vector<std::string> ATexts) {
    Set(AName, btByte).Texts = std::move(ATexts);
  }
  void Bytes(const std::string& AName, std::vector<std::int32_t> ABytes) {
    TMaterialFileBlock& block = Set(AName, btByte);
    block.Ints = std::move(ABytes);
    block.Texts.clear();
  }

  // PROLAYS (integer and float) and SOILNAM of these soils.
  void Soils(const std::vector<TSoilRecord>& ASoils) {
    const auto n = static_cast<std::int32_t>(ASoils.size());
    std::vector<std::int32_t> codes;
    std::vector<double> values(static_cast<std::size_t>(n) * kSoilRowsPerSoil, 0.0);
    std::vector<std::string> names;
    for (std::int32_t k = 0; k < n; ++k) {
      const TSoilRecord& soil = ASoils[static_cast<std::size_t>(k)];
      codes.push_back(soil.Code);
      names.push_back(soil.Name);
      QvxPtr<TMatSoil> model = TMatSoil::CreateSoil(nullptr, static_cast<classicmat::TSoilModelType>(soil.Code % 100));
      for (const auto& [kind, value] : soil.Values)
        if (const TMatParameter* parameter = model->GetParameter(kind); parameter && parameter->IndexInArray() >= 0)
          values[static_cast<std::size_t>(parameter->IndexInArray()) * n + k] = value;
    }
    Ints("PROLAYS", std::move(codes));
    Floats("PROLAYS", std::move(values));
    Names("SOILNAM", std::move(names));
  }

  // The soils as the classic program saves them. Each is a classic soil set
  // of its model (TMatSoil::CreateSoil: the model's defaults), the record's
  // values put on top as stored (in the units of the file's UNITS__ block) and
  // its drainage chosen by the code's hundreds digit, as the classic reader
  // does, after which the set derives what depends on them. Then the set's
  // stored parameters go to PROLAYS (with the groundwater table behind them),
  // its name to SOILNAM, drainage to PROLAYD, colour to DBASEID, the
  // identifier AGuids[k] to SOILXID and the soil's extra values (interface,
  // cross permeability, drainage conductivities, contact, unfrozen water, the
  // flow defaults) to the float and integer SOILXVL, the unfrozen-water
  // tables to HTUWCT_. The caller puts the identifiers into GUIDS__ in the
  // order of the file's materials.
  void ClassicSoils(const std::vector<TSoilRecord>& ASoils, const std::vector<std::string>& AGuids);
};

namespace material_files {

// A soil's value of a kind as the file stores it: a parameter in the file's
// units, a choice by its ordinal, a switch as 1 or 0.
inline double StoredValue(TMatSoil& ASoil, TMatPropKind AKind, const TSystemOfUnits* AUnits) {
  if (ASoil.GetParameter(AKind)) return ASoil.GetSaveValue(AKind, AUnits);
  TQvxIntrinsicProperty* property = ASoil.GetIntrinsicPropertyByEnum(AKind);
  if (auto* enumeration = dynamic_cast<TIPEnumeration*>(property)) return enumeration->GetIntValue();
  if (auto* flag = dynamic_cast<TIPBoolean*>(property)) return flag->GetValue() ? 1.0 : 0.0;
  return 0.0;
}

// The soil strategies, registered while a writer needs them (the program's
// start registers them; a tool or test that writes files may not have).
class TScopedSoilStrategies {
public:
  TScopedSoilStrategies() : FRegistered(SoilStrategyClassFor(SoilModelValue(kSoilModelMohrCoulomb)) == nullptr) {
    if (FRegistered) RegisterSoilStrategyClasses();
  }
  ~TScopedSoilStrategies() {
    if (FRegistered) UnregisterSoilStrategyClasses();
  }
  TScopedSoilStrategies(const TScopedSoilStrategies&) = delete;
  TScopedSoilStrategies& operator=(const TScopedSoilStrategies&) = delete;

private:
  bool FRegistered;
};

}  // namespace material_files

inline void TMaterialFileContents::ClassicSoils(const std::vector<TSoilRecord>& ASoils,
                                                const std::vector<std::string>& AGuids) {
  using material_files::StoredValue;
  using classic_material_file::kSoilModelTypeModulo;
  constexpr std::uint8_t kConcreteModel = 13;
  const material_files::TScopedSoilStrategies strategies;
  // The records are those of a new program's soils: the options an earlier project's classic load left on
  // the client (a 3D project hides the thermal values, a 3D load the flow values) must not thin them.
  const TMaterialClientStartOptions clientOptions;
  TSystemOfUnits units;
  if (const TMaterialFileBlock* block = Find("UNITS__", btText))
    classic_material_file::ApplyUnitsBlock(units, block->Texts);
  const auto n = static_cast<std::int32_t>(ASoils.size());
  constexpr std::size_t kTableFirstRow = 120;  // the groundwater table lies behind the parameters
  constexpr std::size_t kExtraWidth = 50, kExtraIntegerWidth = 10;
  std::vector<std::int32_t> codes, drainage, colours, integers;
  std::vector<double> values(static_cast<std::size_t>(n) * kSoilRowsPerSoil, 0.0), extras, unfrozen;
  std::vector<std::string> names, ids;
  std::vector<double> record(kSoilRowsPerSoil);
  for (std::int32_t k = 0; k < n; ++k) {
    const TSoilRecord& given = ASoils[static_cast<std::size_t>(k)];
    QvxPtr<TMatSoil> soil =
        TMatSoil::CreateSoil(nullptr, static_cast<classicmat::TSoilModelType>(given.Code % kSoilModelTypeModulo));
    soil->SetSuspendUpdatingParameters(true);
    for (const auto& [kind, value] : given.Values)
      if (TMatParameter* parameter = soil->GetParameter(kind)) soil->SetValueFromSaved(parameter, &units, value);
    if (auto* drainageProp = soil->DrainageProp()) {
      static constexpr TDrainageSetting kPreferences[3][3] = {{dsDrained, dsNonPorous, dsUndrainedA},
                                                              {dsUndrainedA, dsNonPorous, dsDrained},
                                                              {dsNonPorous, dsDrained, dsUndrainedA}};
      const std::int32_t preference = given.Code / kSoilModelTypeModulo;
      if (preference >= 1 && preference <= 3)
        for (TDrainageSetting setting : kPreferences[preference - 1])
          if (!drainageProp->IsDisabledIntValue(static_cast<std::int32_t>(setting))) {
            soil->SetDrainage(setting);
            break;
          }
    }
    soil->SetIdentification(given.Name);
    if (given.Colour >= 0) soil->SetColor(given.Colour);
    if (!given.UnfrozenWater.empty()) {
      if (auto* method = dynamic_cast<TIPEnumeration*>(soil->GetIntrinsicPropertyByEnum(ppUnfrozenWaterContent)))
        method->SetIntValueUnchecked(static_cast<int>(uwcUserDefined));
      if (auto* table = dynamic_cast<TIPAdvancedTable*>(soil->GetIntrinsicPropertyByEnum(ppTableUnfrozenWaterContent)))
        TIPAdvancedTableHelper::SetTableValues(table, given.UnfrozenWater);
    }
    soil->SetSuspendUpdatingParameters(false);
    soil->UpdateParameters(ppInitialize);
    if (soil->Strategy()) soil->UpdateAssumptions();

    soil->SaveToArrayOfDoubles(record, &units);
    if (auto* table = dynamic_cast<TIPTable*>(soil->GetIntrinsicPropertyByEnum(ppTablePsiPermSat)))
      for (int r = 0; r < table->RowCount(); ++r)
        for (std::int32_t c = 0; c < table->ColCount(); ++c)
          if (const std::size_t at = kTableFirstRow + static_cast<std::size_t>(r * table->ColCount() + c);
              at < record.size())
            record[at] = table->GetValue(r, c);
    for (std::size_t i = 0; i < record.size(); ++i) values[i * static_cast<std::size_t>(n) + k] = record[i];

    codes.push_back(given.Code);
    names.push_back(given.Name);
    drainage.push_back(static_cast<std::int32_t>(soil->Drainage()));
    colours.push_back(soil->GetColor());
    ids.push_back(static_cast<std::size_t>(k) < AGuids.size() ? AGuids[static_cast<std::size_t>(k)] : std::string());
    // The float extra values.
    std::vector<double> extra(kExtraWidth, 0.0);
    const auto stored = [&](TMatPropKind AKind) { return StoredValue(*soil, AKind, &units); };
    const TCrossPermeability cross = soil->GetCrossPermeability();
    extra[0] = stored(ppRInterRsdStrength);
    extra[1] = stored(ppConsiderGapClosure);
    extra[2] = cross == cpSemiPermeable ? 2 : cross == cpFullyPermeable ? 3 : 1;
    extra[3] = stored(ppHydraulicResistance);
    extra[4] = stored(ppDrainageConductivity1);
    extra[5] = stored(ppDrainageConductivity2);
    extra[6] = stored(ppContactPhi);
    extra[7] = stored(ppContactC);
    if (soil->GetSoilModel() == kConcreteModel) {
      extra[8] = stored(ppIsTimeDependentBehaviour);
      extra[9] = stored(ppIsShrinkageBehaviour);
      extra[10] = stored(ppIsCreepBehaviour);
      const auto function = static_cast<TStrengthFunction>(static_cast<int>(stored(ppStrengthFunction)));
      extra[11] = function == tsfClassJ1 ? 1 : function == tsfClassJ2 ? 2 : function == tsfClassJ3 ? 3 : 0;
    }
    extra[12] = stored(ppInterfaceStiffness);
    extra[13] = stored(ppInterfaceKn);
    extra[14] = stored(ppInterfaceKs);
    extras.insert(extras.end(), extra.begin(), extra.end());
    // The integer extra values: the unfrozen water content, its table's rows and first row, and the
    // flow defaults (with the flag that they are given).
    std::vector<std::int32_t> flow(kExtraIntegerWidth, 0);
    flow[0] = static_cast<std::int32_t>(stored(ppUnfrozenWaterContent));
    if (auto* table =
            dynamic_cast<TIPAdvancedTableDoubles*>(soil->GetIntrinsicPropertyByEnum(ppTableUnfrozenWaterContent))) {
      const std::vector<double> cells = TIPAdvancedTableHelper::GetTableValuesAsDoubleArray(table);
      flow[1] = static_cast<std::int32_t>(cells.size() / 2);
      flow[2] = static_cast<std::int32_t>(unfrozen.size() / 2);
      unfrozen.insert(unfrozen.end(), cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(cells.size() / 2 * 2));
    }
    flow[3] = 1;
    flow[4] = static_cast<std::int32_t>(stored(ppUseDefaultsFlow));
    integers.insert(integers.end(), flow.begin(), flow.end());
  }
  Ints("PROLAYS", std::move(codes));
  Floats("PROLAYS", std::move(values));
  Names("SOILNAM", std::move(names));
  Ints("PROLAYD", std::move(drainage));
  Ints("DBASEID", std::move(colours));
  Lines("SOILXID", std::move(ids));
  Floats("SOILXVL", std::move(extras));
  Ints("SOILXVL", std::move(integers));
  if (!unfrozen.empty()) Floats("HTUWCT_", std::move(unfrozen));
}

inline void WriteMaterialFile(const std::string& AFileName, const TMaterialFileContents& AContents) {
  TBinaryFile file;
  for (const TMaterialFileBlock& block : AContents.Blocks) {
    switch (block.Type) {
      case btInteger: {
        auto* ints = file.AddIntegerBlock(block.Name);
        for (auto v : block.Ints) ints->Add(v);
        break;
      }
      case btFloat: {
        auto* floats = file.AddFloatBlock(block.Name);
        for (auto v : block.Floats) floats->Add(v);
        break;
      }
      case btText: {
        auto* text = file.AddTextBlock(block.Name);
        for (const auto& line : block.Texts) text->Add(line);
        break;
      }
      case btByte: {
        auto* bytes = file.AddByteBlock(block.Name);
        for (const auto& text : block.Texts) bytes->AddStringToValues(text);
        for (auto v : block.Ints) bytes->Add(static_cast<std::uint8_t>(v));
        break;
      }
      default: break;
    }
  }
  file.SaveAsBinary(AFileName, false);
}

// The 2D plate record: G, ν, d, w, Mp, Np, Rayleigh α and β, EA2, Np2.
inline std::vector<double> PlateRecord(double AWeight) { return {1e7, 0.2, 0.5, AWeight, 1e15, 1e10, 0, 0, 0, 1e10}; }
// The geogrid record: EA1, EA2, GA, (unused), Np1, Np2.
inline std::vector<double> GeoGridRecord(double AEA) { return {AEA, AEA, 0.0, 0.0, 1e10, 1e10}; }
// The anchor record: EA, tension strength per spacing, spacing, compression strength per spacing, residual.
inline std::vector<double> AnchorRecord(double AEA, double ATension, double ASpacing, double ACompression) {
  return {AEA, ATension, ASpacing, ACompression, 0.0};
}

// One material of every class a 2D file holds (soils of the Mohr-Coulomb and
// hardening-soil models, a 2D plate, a geogrid, a 2D anchor, a 2D embedded
// beam) and of every class a 3D file holds (spring, 3D plate, 3D beam, pile).
inline TMaterialFileContents OneOfEveryClass() {
  TMaterialFileContents file;
  file.Lines("UNITS__", {"m", "kN", "day"});
  file.Soils({{102, "Sand", {{ppGammaUnsat, 17.0}, {ppGammaSat, 20.0}, {ppPhi, 30.0}}},
              {106, "Clay", {{ppGammaUnsat, 16.0}, {ppGammaSat, 18.0}, {ppPhi, 25.0}}}});
  file.Names("BEAMNAM", {"Wall"});
  file.Floats("MINDLIN", PlateRecord(5.0));
  file.Names("GEOTNAM", {"Grid"});
  file.Floats("GEOTEXT", GeoGridRecord(1500.0));
  file.Names("ANCHNAM", {"Strut"});
  file.Floats("ANCHORS", AnchorRecord(2e5, 100.0, 2.0, 1e15));
  file.Names("FSSUP1N", {"Spring"});
  file.Ints("FSSUP1P", {1, 5, 0, 0, 0});
  file.Floats("FSSUP1P", {250.0, 0.0, 0.0, 1.0});
  file.Names("FSBEAMN", {"Beam"});
  file.Ints("FSBEAMP", {1, 7, 0, 0, 0, 0, 0});
  file.Floats("FSBEAMP", {3e7, 0.1, 1e-3, 2e-3, 0.0, 0.2, 1.5, 0.0, 0.0, 1.0});
  file.Names("FSEPILN", {"Pile"});
  file.Ints("FSEPILP", {1, 5, 0, 0, 0});
  file.Floats("FSEPILP", {3e7, 0.2, 1e-3, 1e-3, 0.0, 0.2, 6.0, 100.0, 120.0, 500.0, 0.0, 1.0, 0.0, 0.0, 0, 0, 0, 0});
  file.Names("EBEANAM", {"Row"});
  file.Ints("EMBEAMN", {1, 9, 18, 0, 1, 0, 0, 0, 0, 1, 0});
  file.Floats("EMBEAMP", {3e7, 6.0, 0.2, 1e-3, 0, 0, 0.5, 0, 2.0, 0, 0, 100.0, 120.0, 500.0, 0, 0, 0, 0});
  return file;
}

// ASoils soils spread over the classic models and AStructures structural sets
// (2D plates, geogrids and anchors in turn), with names.
inline TMaterialFileContents MixedMaterials(std::int32_t ASoils, std::int32_t AStructures) {
  static constexpr std::int32_t kModels[] = {1, 2, 4, 5, 6, 8};
  TMaterialFileContents file;
  std::vector<TSoilRecord> soils;
  for (std::int32_t k = 0; k < ASoils; ++k)
    soils.push_back({100 + kModels[k % std::size(kModels)],
                     "Soil " + std::to_string(k),
                     {{ppGammaUnsat, 17.0}, {ppGammaSat, 20.0}, {ppPhi, 20.0 + k % 15}}});
  file.Soils(soils);
  std::vector<std::string> plates, grids, anchors;
  std::vector<double> plateValues, gridValues, anchorValues;
  for (std::int32_t i = 0; i < AStructures; ++i) {
    const std::string name = "Set " + std::to_string(i);
    const auto append = [](std::vector<double>& AValues, const std::vector<double>& ARecord) {
      AValues.insert(AValues.end(), ARecord.begin(), ARecord.end());
    };
    if (i % 3 == 0) plates.push_back(name), append(plateValues, PlateRecord(1.0 + i));
    else if (i % 3 == 1) grids.push_back(name), append(gridValues, GeoGridRecord(1000.0 + i));
    else anchors.push_back(name), append(anchorValues, AnchorRecord(1e5 + i, 100.0, 1.0, 1e15));
  }
  file.Names("BEAMNAM", plates);
  file.Floats("MINDLIN", plateValues);
  file.Names("GEOTNAM", grids);
  file.Floats("GEOTEXT", gridValues);
  file.Names("ANCHNAM", anchors);
  file.Floats("ANCHORS", anchorValues);
  return file;
}

}  // namespace qvx::sample
