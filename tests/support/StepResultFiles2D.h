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

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "loaders/BlockFile.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ResultSideFiles.h"
#include "tests/support/StepResultFiles.h"

namespace qvx::test {

// A block file's numeric blocks with its text blocks.
struct TBlockFile2DContents {
  TBlockFileContents Blocks;
  std::map<std::string, std::vector<std::string>> Texts;
};

inline void WriteBlockFile(const std::string& AFileName, const TBlockFile2DContents& AContents) {
  TBinaryFile file;
  file.SetHeader(AContents.Blocks.Header);
  for (const auto& [name, values] : AContents.Blocks.Ints) file.AddIntegerBlock(name)->Add(values);
  for (const auto& [name, values] : AContents.Blocks.Floats) {
    auto* block = file.AddFloatBlock(name);
    if (!values.empty()) block->CopyValuesFromBuffer(values.data(), static_cast<std::int32_t>(values.size()), -1);
  }
  for (const auto& [name, values] : AContents.Texts) {
    TTextBlock* block = file.AddTextBlock(name);
    for (const std::string& value : values) block->Add(value);
  }
  file.SaveAsBinary(AFileName, false);
}

// The 2D step file's header: "VERSION", the version text, a blank and the
// calculation keywords, blanks up to column 38, "KERNEL " and the kernel
// version from column 39, a line break.
inline std::string StepFileHeader2D(std::string_view AKeywords = "PLAS", std::string_view AVersion = "9.10",
                                    std::string_view AKernelVersion = "24.1.0.512") {
  std::string line = "VERSION";
  line += AVersion;
  line += ' ';
  line += AKeywords;
  if (line.size() < 38) line.resize(38, ' ');
  line += "KERNEL ";
  line += AKernelVersion;
  return line + "\r\n";
}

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
  c.Ints["SMATSET"] = ClusterMaterialSets(AModel);
  c.Ints["SOILSET"] = SoilMaterialSets(AModel);
  c.Ints["CALTYPE"] = {0, 0, 0, 0, 0, 0, 0, 0, 1};
  c.Floats["CALINFO"] = StepCalculationInfo;
  auto& multipliers = c.Floats["MULTIPN"];
  for (std::int32_t k = 0; k < 26; ++k) multipliers.push_back(MultiplierOf(AStep, k));
  c.Floats["ITERINF"] = IterationFigures();
  c.Floats["FORCEXY"] = ReachedForces2DOf(AStep);
  c.Floats["UTOT___"] = NodeDisplacements2D(AModel, AStep);
  return file;
}

// The phase file of a 2D model (and, with another header, its H00 file).
inline TBlockFile2DContents PhaseFile2DOf(TDataModel& AModel, std::int32_t APhaseFile) {
  TBlockFile2DContents file;
  file.Blocks.Header = Format("PHASE %d", {APhaseFile});
  file.Blocks.Floats["NFORCES"] = {};
  file.Blocks.Floats["TRALOAD"] = {};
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
