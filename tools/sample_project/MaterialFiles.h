// Material block files (.MAT) written with our own block-file writer. The blocks
// are kept by name and kind, in the order written, so that a test can drop,
// shorten or change one before writing. Soil values are placed where the reader
// looks for them: parameter-major, at the parameter's stored index × soils + soil.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "loaders/BlockFile.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialsSoil.h"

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
};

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
