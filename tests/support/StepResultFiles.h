// The per-step block files of a 3D project, written from in-memory data models
// with the fixtures' analytic results (the linear displacement field and the
// constant stresses per element of CanonicalGeometry.h, as the project-database
// writer stores them), so that a test can load them with the step-result loader
// and compare with what it wrote:
//
// - the step file data.NNN: a header naming the calculation kind and the
//   kernel version, the numbers of its phase and groundwater files, the
//   calculation figures, two iterations, the reached forces, the total,
//   incremental and phase displacements of every node, the six stresses, the
//   initial and largest major principal stresses and the preconsolidation
//   stress of every stress point, an empty plastic history, the state of every
//   soil element (its cluster's material) and the plastic point of every
//   stress point; AddResultBlocks3D and AddGroundwaterBlocks3D add every
//   further block of the soil and node readers;
// - the phase file data.lNN and the H00 file of the views of a generated mesh;
// - the groundwater file data.wNN.
//
// Blocks are kept by name (TBlockFileContents), so that a test can drop one,
// change it or give it a wrong size before writing.
//
//   WriteStepFiles3D(project, model, 5, 2);  // data.005, data.l02, data.w02
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/Cluster.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ResultSideFiles.h"

namespace qvx::test {

namespace step_result_files {

inline canonical::TPoint PointOf(const TQvxPointRec& A) { return {A.X, A.Y, A.Z}; }

// Per node in index order, three components of the displacement after AStep.
inline std::vector<double> NodeDisplacements(TDataModel& AModel, double AStep) {
  std::vector<double> values;
  const TNodeList& nodes = AModel.Nodes();
  values.reserve(3 * static_cast<std::size_t>(nodes.Count()));
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const canonical::TPoint u = canonical::Displacement(PointOf(nodes.Items(i).Coord()), AStep);
    values.insert(values.end(), {u.X, u.Y, u.Z});
  }
  return values;
}

// One value per stress point, element by element in list order (the points of
// filtered elements too): AValue(element number from 1 by list position).
template <class F>
std::vector<double> PerStressPoint(TDataModel& AModel, F AValue) {
  std::vector<double> values;
  const std::int32_t points = AModel.GenInfo()->NrStressPointsPerElement();
  const std::int32_t elements = AModel.SoilElementList().Count();
  values.reserve(static_cast<std::size_t>(points) * elements);
  for (std::int32_t e = 0; e < elements; ++e)
    for (std::int32_t j = 0; j < points; ++j) values.push_back(AValue(static_cast<std::uint64_t>(e) + 1));
  return values;
}

}  // namespace step_result_files

// The stresses of the blocks SIG_XX0, SIG_YY0, SIG_ZZ0, SIG_XY0, SIG_YZ0,
// SIG_ZX0: component 0 .. 5 of canonical::Stress.
inline constexpr std::string_view StressBlockNames[6] = {"SIG_XX0", "SIG_YY0", "SIG_ZZ0",
                                                         "SIG_XY0", "SIG_YZ0", "SIG_ZX0"};
// The largest major principal stress a stress point reached, the initial one,
// and the preconsolidation stress: multiples of the element's xx stress.
inline double ReachedSigma1Of(std::uint64_t AElement) { return 3.0 * canonical::Stress(AElement, 0); }
inline double InitialSigma1Of(std::uint64_t AElement) { return 0.5 * canonical::Stress(AElement, 0); }
inline double PreconsolidationOf(std::uint64_t AElement) { return 2.0 * canonical::Stress(AElement, 0); }
// Calculation figures (extrapolation factor, pre-factor, relative stiffness) and reached forces.
inline const std::vector<double> StepCalculationInfo = {0.5, 1.25, 0.75};
inline std::vector<double> ReachedForcesOf(std::int32_t AStep) { return {1.0 * AStep, 2.0 * AStep, -3.0 * AStep}; }
// Two iterations of 15 figures, stored figure by figure: figure j of iteration i is 100 j + i.
inline std::vector<double> IterationFigures(std::int32_t AIterations = 2) {
  std::vector<double> values;
  for (std::int32_t j = 0; j < 15; ++j)
    for (std::int32_t i = 0; i < AIterations; ++i) values.push_back(100.0 * j + i);
  return values;
}

// The material an element's "FSSOILS" value names: its cluster's soil
// material, else the cluster's number (1 without cluster).
inline std::int32_t SoilStateOf(const TSoilElem& AElement) {
  const TCluster* cluster = AElement.Cluster();
  if (!cluster) return 1;
  return cluster->SoilMatNo() > 0 ? cluster->SoilMatNo() : std::max(1, cluster->ID());
}

// The plastic-point code of the stress point at block position APosition.
inline std::int32_t PlasticPointOf(std::uint64_t APosition) { return static_cast<std::int32_t>(APosition % 20); }

// The step file of step AStep of a 3D model, naming phase and groundwater file APhaseFile.
inline TBlockFileContents StepFile3DOf(TDataModel& AModel, std::int32_t AStep, std::int32_t APhaseFile) {
  using namespace step_result_files;
  TBlockFileContents c;
  c.Header = StepFileHeader();
  c.Ints["LXXFILE"] = {APhaseFile};
  std::vector<std::int32_t>& states = c.Ints["FSSOILS"];
  for (TSoilElem* element : AModel.SoilElementList()) states.push_back(SoilStateOf(*element));
  std::vector<std::int32_t>& plastic = c.Ints["PLASGPS"];
  plastic.resize(static_cast<std::size_t>(AModel.GenInfo()->NrStressPointsPerElement()) *
                 AModel.SoilElementList().Count());
  for (std::size_t i = 0; i < plastic.size(); ++i) plastic[i] = PlasticPointOf(i);
  // Four values per stress point, none set.
  c.Ints["IPLHIST"] = std::vector<std::int32_t>(
      4 * static_cast<std::size_t>(AModel.GenInfo()->NrStressPointsPerElement()) * AModel.SoilElementList().Count(), 0);
  c.Floats["CALINFO"] = StepCalculationInfo;
  c.Floats["FORCES_"] = ReachedForcesOf(AStep);
  c.Floats["ITERINF"] = IterationFigures();
  c.Floats["UTOT___"] = NodeDisplacements(AModel, AStep);
  c.Floats["DUTOT__"] = NodeDisplacements(AModel, 1);
  c.Floats["DUTOTPH"] = NodeDisplacements(AModel, AStep);
  c.Floats["UTOTPH_"] = NodeDisplacements(AModel, AStep);
  for (int component = 0; component < 6; ++component)
    c.Floats[std::string(StressBlockNames[component])] =
        PerStressPoint(AModel, [component](std::uint64_t e) { return canonical::Stress(e, component); });
  c.Floats["SIG1MAX"] = PerStressPoint(AModel, ReachedSigma1Of);
  c.Floats["SIG1_0E"] = PerStressPoint(AModel, InitialSigma1Of);
  c.Floats["PRECONS"] = PerStressPoint(AModel, PreconsolidationOf);
  return c;
}

// --- every block the soil and node readers take ------------------------------------------

// A value of a result block: distinct per block, item (node index or block
// position of a stress point, cluster index) and component, exact in double precision.
inline double ResultValueOf(std::string_view ABlock, std::uint64_t AItem, std::int32_t AComponent = 0) {
  std::uint32_t hash = 0;
  for (const char c : ABlock) hash = hash * 31u + static_cast<unsigned char>(c);
  return static_cast<double>(hash % 89u + 1u) * 1.0e6 + static_cast<double>(AItem) + 0.125 * AComponent;
}

// AValues values per item for AItems items.
inline std::vector<double> ResultValues(std::string_view ABlock, std::uint64_t AItems, std::int32_t AValues) {
  std::vector<double> values;
  values.reserve(AItems * static_cast<std::uint64_t>(AValues));
  for (std::uint64_t i = 0; i < AItems; ++i)
    for (std::int32_t c = 0; c < AValues; ++c) values.push_back(ResultValueOf(ABlock, i, c));
  return values;
}

// Stress-point blocks and their values per point (positions element × points + point).
struct TStressPointBlock {
  std::string_view Name;
  std::int32_t Values;
};
inline constexpr TStressPointBlock StressPointBlocks3D[] = {
    {"PHWPACT", 1}, {"RELPERM", 1}, {"DSATURA", 1}, {"CAMDPMD", 1}, {"SIG_WP0", 1}, {"WPINIT_", 1},
    {"SATEFFE", 1}, {"DUNCANH", 1}, {"ADPSTVA", 2}, {"E__C___", 2}, {"EPPEXTP", 2}, {"EPPEXTR", 2},
    {"VAPOFLX", 3}, {"FLOWEPP", 3}, {"DARCYFL", 3}, {"KXKYRES", 3}, {"HYDRGRD", 3}};
// Node blocks: three values per node index, and the extremes (seven and five per node).
inline constexpr std::string_view NodeVectorBlocks3D[] = {"VELOCIN", "ACCELEN"};
inline constexpr std::string_view TotalExtremeBlocks3D[] = {"UEXTRCA", "VEXTRCA", "AEXTRCA"};
inline constexpr std::string_view PhaseExtremeBlocks3D[] = {"UEXTRPH", "VEXTRPH", "AEXTRPH"};
// The state parameters of every soil material, and the plastic history of a point (four values).
inline constexpr std::int32_t StateParametersPerMaterial = 2;
inline std::array<std::int32_t, 4> PlasticHistoryOf(std::uint64_t APosition) {
  return {static_cast<std::int32_t>(APosition % 2), 0, static_cast<std::int32_t>((APosition / 2) % 2), 1};
}
// The cluster that the groundwater file calls dry.
inline constexpr std::int32_t DryClusterIndex = 0;
// The multipliers: value i is i / 4.
inline std::vector<double> Multipliers() {
  std::vector<double> values(26);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 0.25 * static_cast<double>(i);
  return values;
}

// Adds to a step file of the model every block the readers of the step's own
// figures, its soil and its nodes take: multipliers, pseudo-static
// acceleration, cut-offs, kernel word size, plastic history (four values per
// point), velocities and accelerations, extremes, fixed directions (the nodes
// at the lowest z fixed in all three), groundwater boundary records (nodes 1,
// 2, 3 of kinds 0, 1, 2), continuous node pairs (1-2, 3-4), the stress-point
// blocks, state parameters (every element active with a material of
// StateParametersPerMaterial parameters) and the cluster figures.
inline void AddResultBlocks3D(TBlockFileContents& AStep, TDataModel& AModel) {
  const std::uint64_t nodes = static_cast<std::uint64_t>(AModel.Nodes().Count());
  const std::uint64_t points = static_cast<std::uint64_t>(AModel.GenInfo()->NrStressPointsPerElement()) *
                               static_cast<std::uint64_t>(AModel.SoilElementList().Count());
  const std::uint64_t clusters = static_cast<std::uint64_t>(AModel.Clusters().Count());
  AStep.Floats["MULTIPN"] = Multipliers();
  AStep.Floats["PSEUDOA"] = {0.1, 0.2, 0.3};
  AStep.Floats["PPTCOPC"] = {5.0};
  AStep.Floats["CAVCUTO"] = {-100.0};
  AStep.Ints["64BVERS"] = {1};
  std::vector<std::int32_t>& history = AStep.Ints["IPLHIST"];
  history.clear();
  for (std::uint64_t p = 0; p < points; ++p)
    for (const std::int32_t v : PlasticHistoryOf(p)) history.push_back(v);
  for (const std::string_view name : NodeVectorBlocks3D) AStep.Floats[std::string(name)] = ResultValues(name, nodes, 3);
  for (const std::string_view name : TotalExtremeBlocks3D)
    AStep.Floats[std::string(name)] = ResultValues(name, nodes, 7);
  for (const std::string_view name : PhaseExtremeBlocks3D)
    AStep.Floats[std::string(name)] = ResultValues(name, nodes, 5);
  double lowest = 0.0;
  for (std::int32_t i = 0; i < AModel.Nodes().Count(); ++i)
    lowest = i == 0 ? AModel.Nodes().Items(i).Coord().Z : std::min(lowest, AModel.Nodes().Items(i).Coord().Z);
  std::vector<double>& displac = AStep.Floats["DISPLAC"];
  for (std::int32_t i = 0; i < AModel.Nodes().Count(); ++i) {
    const double free = AModel.Nodes().Items(i).Coord().Z == lowest ? 0.0 : 1.0;
    displac.insert(displac.end(), {free, free, free});
  }
  if (nodes >= 4) {
    AStep.Ints["GWFBC__"] = {1, 0, 0, 0, 2, 1, 0, 0, 3, 2, 0, 0};
    AStep.Ints["PLATEPA"] = {1, 2, 3, 4};
  }
  for (const TStressPointBlock& block : StressPointBlocks3D)
    AStep.Floats[std::string(block.Name)] = ResultValues(block.Name, points, block.Values);
  AStep.Floats["STVARAL"] = ResultValues("STVARAL", points, StateParametersPerMaterial);
  std::vector<std::int32_t>& info = AStep.Ints["CLUSINF"];
  for (std::uint64_t i = 0; i < clusters; ++i) info.insert(info.end(), {0, StateParametersPerMaterial, 0});
  AStep.Floats["V0CLUST"] = ResultValues("V0CLUST", clusters, 1);
  AStep.Floats["DVOLCLU"] = ResultValues("DVOLCLU", 2 * clusters, 1);
}

// Adds the groundwater file's cluster and node blocks: the first cluster dry,
// and the steady pore pressure at every node of every unfiltered element.
inline void AddGroundwaterBlocks3D(TBlockFileContents& AWater, TDataModel& AModel) {
  std::vector<std::int32_t>& dry = AWater.Ints["CLUSDRY"];
  for (std::int32_t i = 0; i < AModel.Clusters().Count(); ++i) dry.push_back(i == DryClusterIndex ? 1 : 2);
  std::uint64_t values = 0;
  for (TSoilElem* element : AModel.SoilElementList())
    if (!element->IsFiltered()) values += static_cast<std::uint64_t>(element->NodeCount());
  AWater.Floats["FSWPRES"] = ResultValues("FSWPRES", values, 1);
}

// The phase file of a 3D model (and, with another header, its H00 file).
inline TBlockFileContents PhaseFile3DOf(TDataModel& AModel, std::int32_t APhaseFile) {
  TBlockFileContents c;
  c.Header = Format("PHASE %d", {APhaseFile});
  c.Ints["NSTEPS_"] = {AModel.SoilElementList().Count() > 0 ? 1 : 0};
  return c;
}

inline TBlockFileContents H00FileOf(TDataModel& AModel) {
  TBlockFileContents c = PhaseFile3DOf(AModel, 0);
  c.Header = "GENERATED MESH";
  return c;
}

inline TBlockFileContents GroundwaterFile3DOf(TDataModel&, std::int32_t AFile) {
  TBlockFileContents c;
  c.Header = Format("GWAT %d", {AFile});
  return c;
}

// The names of a project's step, phase and groundwater files.
inline std::string StepFileName(const TProjectFolder& AProject, std::int32_t AStep) {
  return AProject.DataFile(Format(".%.3d", {AStep}));
}
inline std::string PhaseFileName(const TProjectFolder& AProject, std::int32_t APhaseFile) {
  return AProject.DataFile(Format(".l%.2d", {APhaseFile}));
}
inline std::string GroundwaterFileName(const TProjectFolder& AProject, std::int32_t AFile) {
  return AProject.DataFile(Format(".w%.2d", {AFile}));
}
inline std::string H00FileName(const TProjectFolder& AProject) { return AProject.DataFile(".h00"); }

// data.NNN, data.lNN and data.wNN of step AStep with its phase and groundwater file APhaseFile.
inline void WriteStepFiles3D(const TProjectFolder& AProject, TDataModel& AModel, std::int32_t AStep,
                             std::int32_t APhaseFile) {
  WriteBlockFile(StepFileName(AProject, AStep), StepFile3DOf(AModel, AStep, APhaseFile));
  WriteBlockFile(PhaseFileName(AProject, APhaseFile), PhaseFile3DOf(AModel, APhaseFile));
  WriteBlockFile(GroundwaterFileName(AProject, APhaseFile), GroundwaterFile3DOf(AModel, APhaseFile));
}

}  // namespace qvx::test
