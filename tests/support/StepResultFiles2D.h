// The per-step block files of a 2D project, written from an in-memory model of
// the triangle strip with the fixtures' analytic results (the linear
// displacement field of CanonicalGeometry.h in the plane, as the
// project-database writer stores them), so that a test can load them with the
// 2D step-result loader and compare with what it wrote:
//
// - the step file data.NNN: a header "VERSION9.10 PLAS" with the kernel
//   version from column 39, the number of its phase file, the calculation
//   figures, 26 multipliers, two iterations, the reached forces, the plastic
//   point code of every soil, interface and discontinuity stress point, a
//   plastic history of five values per soil stress point, the soil and
//   structure material sets, the calculation mode and the total displacements
//   of every node;
// - the phase file data.lNN (point and line loads, empty; the material sets)
//   and the H00 file of the views of a generated mesh;
// - the groundwater file data.wNN (the soil material sets) and the flow file data.NNN ("N" and two digits).
//
// Blocks are kept by name (TBlockFileContents, text blocks beside them), so
// that a test can drop one, change it or give it a wrong size before writing.
//
//   WriteStepFiles2D(project, model, 5, 2);  // data.005, data.l02, data.w02, data.N02
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "loaders/BlockFile.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/Structure.h"
#include "runtime/Format.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/StepResultFiles.h"

namespace qvx::test {

// Multiplier k of "MULTIPN" of a step: k / 100 + step.
inline double MultiplierOf(std::int32_t AStep, std::int32_t AIndex) { return 0.01 * AIndex + AStep; }
// The plastic point code of soil stress point j of element e (from 0), and of
// stress point k of structure i (from 0) of the interfaces (AOffset 0) or the discontinuities (AOffset 10).
inline std::int32_t SoilPlasticCodeOf(std::int32_t AElement, std::int32_t APoint) { return (AElement + APoint) % 20; }
inline std::int32_t StructurePlasticCodeOf(std::int32_t AOffset, std::int32_t AStructure, std::int32_t APoint) {
  return AOffset + 3 * AStructure + APoint + 1;
}
// The five plastic-history values of soil stress point j of element e.
inline std::vector<std::int32_t> PlasticHistoryOf(std::int32_t AElement, std::int32_t APoint) {
  return {(AElement + APoint) % 2, 0, 1, AElement % 3 == 0 ? 1 : 0, APoint == 2 ? 1 : 0};
}
// The signed material number the step gives cluster i (from 0) and structure i of a type.
inline std::int32_t ClusterMaterialOf(std::int32_t ACluster) { return ACluster + 1; }

// The reached forces of a 2D step.
inline std::vector<double> ReachedForces2DOf(std::int32_t AStep) { return {1.0 * AStep, -2.0 * AStep}; }

namespace step_result_files_2d {

// Per node in index order, two components of the displacement after AStep.
inline std::vector<double> NodeDisplacements2D(TDataModel& AModel, double AStep) {
  std::vector<double> values;
  const TNodeList& nodes = AModel.Nodes();
  values.reserve(2 * static_cast<std::size_t>(nodes.Count()));
  for (std::int32_t i = 0; i < nodes.Count(); ++i) {
    const canonical::TPoint u = canonical::Displacement(step_result_files::PointOf(nodes.Items(i).Coord()), AStep, 2);
    values.insert(values.end(), {u.X, u.Y});
  }
  return values;
}

inline std::vector<std::int32_t> PlasticPoints(TDataModel& AModel) {
  const std::int32_t points = AModel.GenInfo()->NrStressPointsPerElement();
  const std::int32_t sideNodes = AModel.GenInfo()->NrSideNodes();
  std::vector<std::int32_t> values;
  for (std::int32_t e = 0; e < AModel.SoilElementList().Count(); ++e)
    for (std::int32_t j = 0; j < points; ++j) values.push_back(SoilPlasticCodeOf(e, j));
  const std::int32_t offsets[2] = {0, 10};
  const TStructureType types[2] = {TStructureType::fsInterface, TStructureType::fsDiscontinuity2D};
  for (int t = 0; t < 2; ++t)
    for (std::int32_t i = 0; i < AModel.GetStructureTypeList(types[t]).Count(); ++i)
      for (std::int32_t k = 0; k < sideNodes; ++k) values.push_back(StructurePlasticCodeOf(offsets[t], i, k));
  return values;
}

inline std::vector<std::int32_t> PlasticHistory(TDataModel& AModel) {
  const std::int32_t points = AModel.GenInfo()->NrStressPointsPerElement();
  std::vector<std::int32_t> values;
  for (std::int32_t e = 0; e < AModel.SoilElementList().Count(); ++e)
    for (std::int32_t j = 0; j < points; ++j) {
      const std::vector<std::int32_t> record = PlasticHistoryOf(e, j);
      values.insert(values.end(), record.begin(), record.end());
    }
  return values;
}

// One material number per soil element, cluster after cluster.
inline std::vector<std::int32_t> SoilMaterialSets(TDataModel& AModel) {
  std::vector<std::int32_t> values;
  for (std::int32_t c = 0; c < AModel.Clusters().Count(); ++c)
    values.insert(values.end(), static_cast<std::size_t>(AModel.Clusters().Items(c)->SoilElemList().Count()),
                  ClusterMaterialOf(c));
  return values;
}

// "ELEMSWT" with every soil element, interface, chain of plates and anchors and
// geogrid switched on.
inline std::vector<std::int32_t> ElementSwitches(TDataModel& AModel) {
  using enum TStructureType;
  std::int64_t count = AModel.SoilElementList().Count();
  for (const TStructureType type : {fsInterface, fsGeoGrid2D}) count += AModel.GetStructureTypeList(type).Count();
  for (const TStructureType type : {fsPlate2D, fsFixedAnchor, fsNodeToNodeAnchor})
    count += AModel.GetStructureTypeList(type).GetNrChains();
  return std::vector<std::int32_t>(static_cast<std::size_t>(count), 1);
}

inline std::vector<std::int32_t> ClusterMaterialSets(TDataModel& AModel) {
  std::vector<std::int32_t> values;
  for (std::int32_t c = 0; c < AModel.Clusters().Count(); ++c) values.push_back(ClusterMaterialOf(c));
  return values;
}

}  // namespace step_result_files_2d

// The step file of step AStep of a 2D model, naming phase file APhaseFile.
inline TBlockFile2DContents StepFile2DOf(TDataModel& AModel, std::int32_t AStep, std::int32_t APhaseFile) {
  using namespace step_result_files_2d;
  TBlockFile2DContents file;
  TBlockFileContents& c = file.Blocks;
  c.Header = StepFileHeader2D();
  c.Ints["LXXFILE"] = {APhaseFile};
  c.Ints["PLASGPS"] = PlasticPoints(AModel);
  c.Ints["IPLHIST"] = PlasticHistory(AModel);
  c.Ints["ELEMSWT"] = ElementSwitches(AModel);
  c.Ints["SOILSET"] = SoilMaterialSets(AModel);
  c.Ints["CALTYPE"] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  c.Floats["CALINFO"] = StepCalculationInfo;
  auto& multipliers = c.Floats["MULTIPN"];
  for (std::int32_t k = 0; k < 26; ++k) multipliers.push_back(MultiplierOf(AStep, k));
  c.Floats["ITERINF"] = IterationFigures();
  c.Floats["FORCEXY"] = ReachedForces2DOf(AStep);
  c.Floats["UTOT___"] = NodeDisplacements2D(AModel, AStep);
  // The material of every interface and of every discontinuity chain (the step file always holds them).
  c.Ints["INTFSET"] = std::vector<std::int32_t>(
      static_cast<std::size_t>(AModel.GetStructureTypeList(TStructureType::fsInterface).Count()), 1);
  c.Ints["DISCSET"] = std::vector<std::int32_t>(
      static_cast<std::size_t>(AModel.GetStructureTypeList(TStructureType::fsDiscontinuity2D).GetNrChains()), 1);
  return file;
}

// --- every block the 2D soil, node and groundwater readers take --------------------------

// Stress-point blocks of a 2D step and their values per point (ResultValues,
// positions element × points + point).
inline constexpr TStressPointBlock StressPointBlocks2D[] = {
    {"PHWPACT", 1}, {"RELPERM", 1}, {"DSATURA", 1}, {"CAMDPMD", 1}, {"WPINIT_", 1}, {"SATEFFE", 1}, {"DUNCANH", 1},
    {"THFSATI", 1}, {"ACTIVET", 1}, {"ADPSTVA", 2}, {"E__C___", 2}, {"EPPEXTP", 2}, {"EPPEXTR", 2}, {"VAPOFLX", 2},
    {"FLOWEPP", 2}, {"DARCYFL", 2}, {"KXKYRES", 2}, {"HYDRGRD", 2}, {"FOURIER", 2}};
// Node blocks of two values per node, and the extremes (five per node).
inline constexpr std::string_view NodeVectorBlocks2D[] = {"DUTOT__", "DUTOTPH", "UTOTPH_"};
inline constexpr std::string_view ExtremeBlocks2D[] = {"UEXTRCA", "UEXTRPH", "VEXTRCA",
                                                       "VEXTRPH", "AEXTRCA", "AEXTRPH"};
// The runs of "SOILSTP": the stress components (of canonical::Stress) of runs 0 to 3.
inline constexpr int SoilStressComponents2D[4] = {0, 1, 3, 2};

namespace step_result_files_2d {

inline std::uint64_t SoilStressPoints(TDataModel& AModel) {
  return static_cast<std::uint64_t>(AModel.GenInfo()->NrStressPointsPerElement()) *
         static_cast<std::uint64_t>(AModel.SoilElementList().Count());
}

}  // namespace step_result_files_2d

// Adds to a 2D step file every block of its node, stress-point and cluster
// readers: incremental and phase displacements, velocities then accelerations
// ("VELACC1", item i < N the velocity of node i, item N + i its acceleration),
// the extremes, "SOILSTP" (σxx, σyy, σxy, σzz of canonical::Stress, then an
// excess pore pressure per point), the stress-point blocks, state variables
// (StateParametersPerMaterial per point), cluster figures, the nodes fixed at
// y = 0 (x and y) and x = 0 (x only), and groundwater boundary records (nodes
// 1, 2, 3 of kinds 0, 1, 2).
inline void AddResultBlocks2D(TBlockFile2DContents& AStep, TDataModel& AModel) {
  using namespace step_result_files_2d;
  TBlockFileContents& c = AStep.Blocks;
  const auto nodes = static_cast<std::uint64_t>(AModel.Nodes().Count());
  const std::uint64_t points = SoilStressPoints(AModel);
  const auto clusters = static_cast<std::uint64_t>(AModel.Clusters().Count());
  for (const std::string_view name : NodeVectorBlocks2D) c.Floats[std::string(name)] = ResultValues(name, nodes, 2);
  c.Floats["VELACC1"] = ResultValues("VELACC1", 2 * nodes, 2);
  for (const std::string_view name : ExtremeBlocks2D) c.Floats[std::string(name)] = ResultValues(name, nodes, 5);
  std::vector<double>& soil = c.Floats["SOILSTP"];
  soil.clear();
  for (const int component : SoilStressComponents2D) {
    const std::vector<double> run = step_result_files::PerStressPoint(
        AModel, [component](std::uint64_t e) { return canonical::Stress(e, component); });
    soil.insert(soil.end(), run.begin(), run.end());
  }
  const std::vector<double> excess = ResultValues("SOILSTP", points, 1);
  soil.insert(soil.end(), excess.begin(), excess.end());
  for (const TStressPointBlock& block : StressPointBlocks2D)
    c.Floats[std::string(block.Name)] = ResultValues(block.Name, points, block.Values);
  c.Floats["STVARAL"] = ResultValues("STVARAL", points, StateParametersPerMaterial);
  // "ACTIVET" goes on with one temperature per interface force record.
  std::uint64_t interfaceRecords = 0;
  for (const TStructure* structure : AModel.GetStructureTypeList(TStructureType::fsInterface))
    interfaceRecords += static_cast<std::uint64_t>(structure->Forces().Count());
  const std::vector<double> interfaceTemperatures = ResultValues("ACTIVETI", interfaceRecords, 1);
  c.Floats["ACTIVET"].insert(c.Floats["ACTIVET"].end(), interfaceTemperatures.begin(), interfaceTemperatures.end());
  std::vector<std::int32_t>& info = c.Ints["CLUSINF"];
  info.clear();
  for (std::uint64_t i = 0; i < clusters; ++i) info.insert(info.end(), {0, StateParametersPerMaterial, 0});
  c.Floats["V0CLUST"] = ResultValues("V0CLUST", clusters, 1);
  c.Floats["DVOLCLU"] = ResultValues("DVOLCLU", 2 * clusters, 1);
  c.Floats["DECONFA"] = ResultValues("DECONFA", clusters, 1);
  std::vector<double>& fixed = c.Floats["DISPLA2"];
  fixed.clear();
  for (std::int32_t i = 0; i < AModel.Nodes().Count(); ++i) {
    const TQvxPointRec p = AModel.Nodes().Items(i).Coord();
    if (p.Y == 0.0) fixed.insert(fixed.end(), {static_cast<double>(i + 1), 0.0, 0.0});
    else if (p.X == 0.0) fixed.insert(fixed.end(), {static_cast<double>(i + 1), 0.0, 1.0});
  }
  c.Ints["GWFBC__"] = {1, 0, 0, 0, 2, 1, 0, 0, 3, 2, 0, 0};
}

// Adds to a 2D groundwater file: every element of the first cluster dry
// ("ELEMDRY" 0) and the others not; nodes 1 and 2 inside the flow domain
// ("GWRANDV"), consolidation nodes 4 and 5; one closed chain of nodes 1 to 5,
// one head chain of nodes 6 to 8, one infiltration chain (nodes 9, 10, 11) and
// one flux chain (nodes 12 to 14); a general phreatic line of three points and
// one of two points for the second cluster.
inline void AddGroundwaterBlocks2D(TBlockFile2DContents& AWater, TDataModel& AModel) {
  TBlockFileContents& w = AWater.Blocks;
  std::vector<std::int32_t>& dry = w.Ints["ELEMDRY"];
  dry.assign(static_cast<std::size_t>(AModel.SoilElementList().Count()), 1);
  for (const TSoilElem* element : AModel.Clusters().Items(0)->SoilElemList())
    dry[static_cast<std::size_t>(element->GlobalID().AsOneBasedIndex() - 1)] = 0;
  w.Ints["GWRANDV"] = {1, 2};
  w.Ints["CLSCONS"] = {4, 5};
  w.Ints["BCCLOSC"] = {1, 2, 3, 4, 5};
  w.Ints["BCCLOSI"] = {5};
  w.Ints["BCHEADC"] = {6, 7, 8};
  w.Ints["BCHEADI"] = {3, 0, 0};
  w.Ints["BCINFIC"] = {9, 10, 11, 12, 13, 14};
  w.Ints["BCINFII"] = {3, 0, 0, 0, 3, 1, 0, 0};
  std::vector<std::int32_t>& counts = w.Ints["PHREAT_"];
  counts = {3};
  for (std::int32_t i = 0; i < AModel.Clusters().Count(); ++i)
    counts.insert(counts.end(), {i == 1 ? 1 : 0, i == 1 ? 2 : 0});
  w.Floats["PHREAT_"] = {0.0, 0.5, 1.0, 0.6, 2.0, 0.7, 3.0, 0.25, 4.0, 0.25};
}

// The phase file of a 2D model (and, with another header, its H00 file).
inline TBlockFile2DContents PhaseFile2DOf(TDataModel& AModel, std::int32_t APhaseFile) {
  TBlockFile2DContents file;
  file.Blocks.Header = Format("PHASE %d", {APhaseFile});
  // The point loads' two component runs and the line loads' pairs per side node (stored files always hold both).
  const auto pointLoads = static_cast<std::uint64_t>(AModel.GetStructureTypeList(TStructureType::fsPointLoad).Count());
  const auto lineLoadNodes =
      static_cast<std::uint64_t>(AModel.GetStructureTypeList(TStructureType::fsLineLoad).Count()) *
      static_cast<std::uint64_t>(std::max(AModel.GenInfo()->NrSideNodes(), 0));
  file.Blocks.Floats["NFORCES"] = ResultValues("NFORCES", 2 * pointLoads, 1);
  file.Blocks.Floats["TRALOAD"] = ResultValues("TRALOAD", lineLoadNodes, 2);
  file.Blocks.Ints["SMATSET"] = step_result_files_2d::ClusterMaterialSets(AModel);
  return file;
}

inline TBlockFile2DContents H00File2DOf(TDataModel& AModel) {
  TBlockFile2DContents file = PhaseFile2DOf(AModel, 0);
  file.Blocks.Header = "GENERATED MESH";
  return file;
}

inline TBlockFile2DContents GroundwaterFile2DOf(TDataModel& AModel, std::int32_t AFile) {
  TBlockFile2DContents file;
  file.Blocks.Header = Format("GWAT %d", {AFile});
  file.Blocks.Ints["SOILSET"] = step_result_files_2d::SoilMaterialSets(AModel);
  return file;
}

inline TBlockFile2DContents FlowFile2DOf(TDataModel&, std::int32_t AFile) {
  TBlockFile2DContents file;
  file.Blocks.Header = Format("FLOW %d", {AFile});
  return file;
}

// The flow file of a step: "data.N" and its number in two digits.
inline std::string FlowFileName(const TProjectFolder& AProject, std::int32_t AFile) {
  return AProject.DataFile(Format(".N%.2d", {AFile}));
}

// The step, phase, groundwater and flow files of step AStep with its phase file APhaseFile.
inline void WriteStepFiles2D(const TProjectFolder& AProject, TDataModel& AModel, std::int32_t AStep,
                             std::int32_t APhaseFile) {
  WriteBlockFile(StepFileName(AProject, AStep), StepFile2DOf(AModel, AStep, APhaseFile));
  WriteBlockFile(PhaseFileName(AProject, APhaseFile), PhaseFile2DOf(AModel, APhaseFile));
  WriteBlockFile(GroundwaterFileName(AProject, APhaseFile), GroundwaterFile2DOf(AModel, APhaseFile));
  WriteBlockFile(FlowFileName(AProject, APhaseFile), FlowFile2DOf(AModel, APhaseFile));
}

}  // namespace qvx::test
