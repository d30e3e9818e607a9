// The sample projects' soils as materials of the material-model framework: the
// file the project directory names for them (data.qvxml, the list as the
// child "model"), beside the classic material file that holds the same soils.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qvx::sample {

// The soil models a sample soil may take.
enum class TSampleSoilModel : std::uint8_t {
  ssmMohrCoulomb,
  ssmLinearElastic,
  ssmHardeningSoil,
  ssmHSSmall,
  ssmSoftSoil
};

// One soil, with the values the result side reads and its stiffness (storage units: kN, m).
struct TSampleSoil {
  const char* Name = "";
  double GammaUnsat = 0.0;
  double GammaSat = 0.0;
  double Phi = 0.0;  // degrees
  double CRef = 0.0;
  double CInc = 0.0;
  double YRef = 0.0;
  double RInter = 1.0;
  // The stiffness: Young's modulus and Poisson's ratio.
  double ERef = 1e4;
  double Nu = 0.3;
  // The colour the soil is drawn in (red in the lowest byte).
  std::int32_t Colour = 0x7F7F7F;
  // The soil freezes: phase change on, the unfrozen water given by SampleUnfrozenWater.
  bool UnfrozenWater = false;
  // Drained always; a model without one of the values above keeps its default for it.
  TSampleSoilModel Model = TSampleSoilModel::ssmMohrCoulomb;
};

// The unfrozen water table of a freezing sample soil: temperature (K) and unfrozen water content (Wu/W0),
// row by row.
inline constexpr double SampleUnfrozenWater[] = {273.15, 1.0, 272.15, 0.6, 270.15, 0.3, 263.15, 0.1};

// The materials of the strip's structures (storage units: kN, m), one elastic set of each class, number 1 of
// its class: the plate's and the node-to-node anchor's. The anchor's spacing out of the plane turns the force
// per metre of width the calculation gives into the force per anchor.
struct TSampleStructureMaterials2D {
  const char* PlateName = "Plate";
  double PlateEA = 5.0e6;  // kN/m
  double PlateEI = 8.5e3;  // kNm²/m
  double PlateW = 5.0;     // kN/m/m
  double PlateNu = 0.15;
  const char* AnchorName = "Anchor";
  double AnchorEA = 2.0e5;     // kN
  double AnchorSpacing = 2.0;  // m
};

// Writes the soils, in order, as drained materials of their models made by the
// framework's factory, with the stored values a soil read from the samples'
// classic material file keeps (so that either file gives the same values),
// then, when AStructures is given and the structural groups are registered,
// the strip's plate and anchor as elastic materials of their classes, and
// saves them with the framework's save routine. False, and nothing written,
// when the framework serves no materials here (the legacy materials switched
// on, or its soil groups not registered).
bool WriteSampleMaterialsX(const std::string& AFileName, std::span<const TSampleSoil> ASoils,
                           const TSampleStructureMaterials2D* AStructures = nullptr);

}  // namespace qvx::sample
