// More files of the project folders of ProjectFolders.h, for the tests of the
// step data loader and the calculation log: block files (empty ones for the
// side files whose loaders the tests fake), the input and mesh files of a 2D
// generated-mesh or preview project (the writers of InputFiles.h and
// MeshFiles.h), a material file of the fake material readers, and calculation
// logs of N steps.
//
//   TProjectFolder project(folder.Folder(), "strip", ptQuelto2DX);
//   WriteMeshProject2D(project, MeshFileOf(model));     // data.inp, data.msh
//   WriteMaterialFileOf(project, ".qvxml", {"Sand", "Clay"});
//   WriteCalculationLog(project.DataFile(".log"), 3);   // General and Step000 .. Step002
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "loaders/BlockFile.h"
#include "tests/support/FakeDataLoaderServices.h"
#include "tests/support/InputFiles.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/ProjectFolders.h"

namespace qvx::test {

// A block file without blocks at data<AExtension>.
inline std::string WriteEmptyBlockFile(const TProjectFolder& AProject, const std::string& AExtension) {
  const std::string path = AProject.WriteDataFile(AExtension);
  TBinaryFile file;
  file.SaveAsBinary(path, false);
  return path;
}

// The input and mesh files of a 2D project whose mesh the contents describe.
inline void WriteMeshProject2D(const TProjectFolder& AProject, const TMeshFileContents& AContents) {
  WriteInputFile(AProject.WriteDataFile(".inp"), InputFileFor(AContents));
  WriteMeshFile(AProject.DataFile(".msh"), AContents);
}

// A material file of the fake material readers (one material a line) at data<AExtension>.
inline std::string WriteMaterialFileOf(const TProjectFolder& AProject, const std::string& AExtension,
                                       const std::vector<std::string>& ANames) {
  const std::string path = AProject.WriteDataFile(AExtension);
  WriteFakeMaterialFile(path, ANames);
  return path;
}

// A calculation log as the kernel writes it: "General" with its keys and
// AStepsCount step sections ("Step000", ...) whose lead numbers are their
// numbers times 10, the even ones finished.
struct TCalculationLogSpec {
  std::int32_t StepsCount = 0;
  std::string DateTime = "05-03-2024 14:07";
  std::int32_t Version = 3;
  std::string CalcMode = "Advanced";
  std::string CalcType = "Plastic";
  std::int32_t ErrorCode = 0;
  std::string ErrorMsg;
  std::string ErrorParams;
  // Step sections written (default: all of StepsCount).
  std::int32_t StepSections = -1;
};

inline std::string CalculationLogText(const TCalculationLogSpec& ASpec) {
  std::string text = "[General]\r\n";
  text += "Version=" + std::to_string(ASpec.Version) + "\r\n";
  text += "CalcMode=" + ASpec.CalcMode + "\r\n";
  text += "CalcType=" + ASpec.CalcType + "\r\n";
  text += "ErrorCode=" + std::to_string(ASpec.ErrorCode) + "\r\n";
  text += "ErrorMsg=" + ASpec.ErrorMsg + "\r\n";
  text += "StepsCount=" + std::to_string(ASpec.StepsCount) + "\r\n";
  text += "ErrorParams=" + ASpec.ErrorParams + "\r\n";
  text += "DateTime=" + ASpec.DateTime + "\r\n\r\n";
  const std::int32_t sections = ASpec.StepSections < 0 ? ASpec.StepsCount : ASpec.StepSections;
  for (std::int32_t i = 0; i < sections; ++i) {
    text += Format("[Step%.3d]\r\n", {i});
    text += "DateTime=" + ASpec.DateTime + "\r\n";
    text += "LeadNumber=" + std::to_string(10 * i) + "\r\n";
    text += std::string("LeadFinished=") + (i % 2 == 0 ? "True" : "False") + "\r\n\r\n";
  }
  return text;
}

inline std::string WriteCalculationLog(const std::string& APath, const TCalculationLogSpec& ASpec) {
  return WriteBytesFile(APath, CalculationLogText(ASpec));
}

inline std::string WriteCalculationLog(const std::string& APath, std::int32_t AStepsCount) {
  TCalculationLogSpec spec;
  spec.StepsCount = AStepsCount;
  return WriteCalculationLog(APath, spec);
}

}  // namespace qvx::test
