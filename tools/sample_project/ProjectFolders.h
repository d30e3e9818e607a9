// Writes calculated projects in their folders, for the tests and benchmarks of
// the project directory and the loaders: the project file beside its data
// folder, the data folder's own copy of the project file ("data" + extension),
// the project-information file (written by the program's own writer), and
// numbered step, phase and preview files. Block files hold no blocks unless a
// test writes its own.
//
//   ScopedTempFolder folder;
//   TProjectFolder project(folder.Folder(), "dam");        // dam.q3d, dam.q3dat/data.q3d
//   project.WriteVPI({{0, -1, "Initial", 0, 1}, {1, 0, "Dig", 2, 3}});
//   project.WriteStepFile(3);                               // dam.q3dat/data.003
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Format.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/VistarProjectInformation.h"
#include "tools/sample_project/PictureBytes.h"

namespace qvx::sample {

// One phase section of a project-information file.
struct TVPIPhaseSpec {
  TVPIPhaseSpec(std::int32_t AID, std::int32_t APreviousPhase = -1, std::string ADescription = "",
                std::int32_t AStartStep = -1, std::int32_t AEndStep = -1)
      : ID(AID),
        PreviousPhase(APreviousPhase),
        Description(std::move(ADescription)),
        StartStep(AStartStep),
        EndStep(AEndStep) {}
  std::int32_t ID = 0;
  std::int32_t PreviousPhase = -1;
  std::string Description;
  std::int32_t StartStep = -1;
  std::int32_t EndStep = -1;
  TCalcTypeCode CalcType = 301;
  TCalcTypeCode LoadInput = 201;
  TVPIPorePressureType PorePressure = vpipptPhreaticLine;
  std::uint8_t CalcStatus = 0;
  std::string LogInfo;
};

// Writes the file (making its folders), replacing it.
inline std::string WriteBytesFile(const std::string& APath, std::string_view ABytes) {
  std::filesystem::create_directories(std::filesystem::path(APath).parent_path());
  std::ofstream out(APath, std::ios::binary | std::ios::trunc);
  out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
  if (!out) throw std::runtime_error("cannot write " + APath);
  return APath;
}

// A project-information file with the phases; AEdit may change the "Project" section first.
inline void WriteVPIFile(const std::string& APath, const std::vector<TVPIPhaseSpec>& APhases,
                         const std::function<void(TVPIProjectInformation&)>& AEdit = {}) {
  TVistarProjectInformation information;
  TVPIProjectInformation& project = information.ProjectInformation();
  project.SetTitle("Test project");
  project.SetCompany("Tests");
  project.SetVersion(80);
  project.SetUnitSystemVersion(0);
  project.SetDatabaseFileName("data.db");
  if (AEdit) AEdit(project);
  for (const TVPIPhaseSpec& p : APhases)
    information.PhaseList().AddPhase(p.ID, p.PreviousPhase, p.Description, p.CalcType, p.LoadInput, p.PorePressure,
                                     p.CalcStatus, p.StartStep, p.EndStep, p.LogInfo);
  information.Save(APath);
}

class TProjectFolder {
public:
  // The project <AFolder><AName><project extension> and its data folder
  // <AName><data-folder extension>/ holding data<project extension>.
  TProjectFolder(std::string AFolder, std::string AName, TProjectType AType = ptQuelto3DComplete, bool AIsMPM = false)
      : FFolder(std::move(AFolder)),
        FName(std::move(AName)),
        FProjectExtension(GetProjectFileExtension(AType, AIsMPM)),
        FDataFolder(FFolder + FName + std::string(GetProjectDataDirExtension(AType, AIsMPM)) + "/") {
    if (!FFolder.empty() && FFolder.back() != '/') throw std::invalid_argument("folder without trailing /");
    WriteBytesFile(ProjectFile(), "project");
    WriteBytesFile(DataFile(FProjectExtension), "project");
  }

  // The project file beside the data folder, and the data folder (with "/").
  std::string ProjectFile() const { return FFolder + FName + FProjectExtension; }
  const std::string& DataFolder() const { return FDataFolder; }
  const std::string& ProjectExtension() const { return FProjectExtension; }
  // data<AExtension> in the data folder.
  std::string DataFile(const std::string& AExtension) const { return FDataFolder + "data" + AExtension; }

  std::string WriteDataFile(const std::string& AExtension, std::string_view ABytes = "") const {
    return WriteBytesFile(DataFile(AExtension), ABytes);
  }
  // data.NNN (three digits or more).
  std::string WriteStepFile(std::int32_t AStep) const { return WriteDataFile(Format(".%.3d", {AStep})); }
  // data.lNN (two digits or more).
  std::string WritePhaseFile(std::int32_t APhase) const { return WriteDataFile(Format(".l%.2d", {APhase})); }
  // data.stage<N>.png or .emf, a picture of 4 by 3 pixels.
  std::string WriteStagePicture(std::int32_t APhase, bool APng) const {
    const auto bytes = APng ? PngBytes(4, 3) : EmfBytes(0, 0, 3, 2);
    return WriteDataFile(Format(".stage%d%s", {APhase, APng ? ".png" : ".emf"}),
                         std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // data.vpi.
  std::string WriteVPI(const std::vector<TVPIPhaseSpec>& APhases,
                       const std::function<void(TVPIProjectInformation&)>& AEdit = {}) const {
    WriteVPIFile(DataFile(".vpi"), APhases, AEdit);
    return DataFile(".vpi");
  }

private:
  std::string FFolder;
  std::string FName;
  std::string FProjectExtension;
  std::string FDataFolder;
};

}  // namespace qvx::sample
