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
//   stress of every stress point, and an empty plastic history;
// - the phase file data.lNN and the H00 file of the views of a generated mesh;
// - the groundwater file data.wNN.
//
// Blocks are kept by name (TBlockFileContents), so that a test can drop one,
// change it or give it a wrong size before writing.
//
//   WriteStepFiles3D(project, model, 5, 2);  // data.005, data.l02, data.w02
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Format.h"
#include "tests/support/CanonicalGeometry.h"
#include "tests/support/ProjectFolders.h"
#include "tests/support/ResultSideFiles.h"

namespace qvx::test {

// The step file's header: AKeywords (calculation kinds), blanks up to column
// 22, then "KERNEL " and the version, a line break, the rest of the 80 bytes the filler.
inline std::string StepFileHeader(std::string_view AKeywords = "PLAS", std::string_view AKernelVersion = "24.1.0.512") {
  std::string line(AKeywords);
  if (line.size() < 22) line.resize(22, ' ');
  line += "KERNEL ";
  line += AKernelVersion;
  return line + "\r\n";
}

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

// The step file of step AStep of a 3D model, naming phase and groundwater file APhaseFile.
inline TBlockFileContents StepFile3DOf(TDataModel& AModel, std::int32_t AStep, std::int32_t APhaseFile) {
  using namespace step_result_files;
  TBlockFileContents c;
  c.Header = StepFileHeader();
  c.Ints["LXXFILE"] = {APhaseFile};
  c.Ints["IPLHIST"] = std::vector<std::int32_t>(
      static_cast<std::size_t>(AModel.GenInfo()->NrStressPointsPerElement()) * AModel.SoilElementList().Count(), 0);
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
