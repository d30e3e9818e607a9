// The phase loaders: they fill a phase list with the calculation phases of a
// project (number, name, start phase, calculation, loading and pore-pressure
// types, step range, whether results and preview data exist, a preview picture
// and the calculation log). The file-based loader reads the phase sections of
// the project-information file; the database loader reads the phases, steps
// and phase parameters of the project database.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace qvx {

class TFMOPhase;
class TFMOProject;
class TPhaseData;
class TPhaseDataList;
class TPhaseParameterReader;
class TProjectDBFacade_Abstract;
class TProjectDir;
class TVistarProjectInformation;

// Reads a project-information file (or a project file holding its sections):
// false when the file is missing or cannot be read.
bool LoadProjectInformationFile(const std::string& AFileName, TVistarProjectInformation& AInformation);

class TPhaseLoader_Abstract : public TObject {
public:
  // Appends the project's phases to the list; true on success.
  bool PopulatePhases(TPhaseDataList& APhaseDataList) { return DoPopulatePhases(APhaseDataList); }

protected:
  virtual bool DoPopulatePhases(TPhaseDataList& APhaseDataList) = 0;
};

// The phases of the project-information file, or, when that cannot be read, of
// the project file read the same way.
class TPhaseLoader_FileBased : public TPhaseLoader_Abstract {
public:
  explicit TPhaseLoader_FileBased(TProjectDir* AProjectDir) : FProjectDir(AProjectDir) {}
  std::string ClassName() const override { return "TPhaseLoader_FileBased"; }

  // Appends a phase per phase section of the file; false (list unchanged) when
  // the file is missing or cannot be read.
  static bool LoadVPIPhases(TProjectDir* AProjectDir, const std::string& AFilename, TPhaseDataList& APhaseDataList);
  // The phase of the section at APhaseIndex: its texts, numbers and step range;
  // whether its last step and its phase file exist; its preview picture
  // (LoadProjectPicture with ".stage<N>").
  static std::unique_ptr<TPhaseData> CreatePhaseDataFromVPI(TProjectDir* AProjectDir,
                                                            const TVistarProjectInformation& AInformation,
                                                            std::int32_t APhaseIndex);

protected:
  bool DoPopulatePhases(TPhaseDataList& APhaseDataList) override;

private:
  TProjectDir* FProjectDir = nullptr;  // not owned
};

// The phases of the database's project, in the facade's order. The calculation,
// loading and pore-pressure types come from the phase parameters; a type outside
// the tables raises Exception "Fatal error: Could not determine ... type from
// phase parameter: %d." (the phases appended before stay).
class TPhaseLoader_SQLite : public TPhaseLoader_Abstract {
public:
  explicit TPhaseLoader_SQLite(TProjectDBFacade_Abstract* AProjectDBFacade) : FProjectDBFacade(AProjectDBFacade) {}
  std::string ClassName() const override { return "TPhaseLoader_SQLite"; }

  TProjectDBFacade_Abstract* ProjectDBFacade() const { return FProjectDBFacade; }

  // The phase types of a phase, from its parameters (defaults without the parent parameter).
  static std::uint16_t ReadCalculationType(const TPhaseParameterReader& AReader);
  static std::uint16_t ReadLoadingType(const TPhaseParameterReader& AReader);
  static std::int32_t ReadPorePressureType(const TPhaseParameterReader& AReader);

protected:
  bool DoPopulatePhases(TPhaseDataList& APhaseDataList) override;
  // The project whose phases are listed: the facade's project. Null when the
  // facade is not connected.
  virtual TFMOProject* GetProject();

  TProjectDBFacade_Abstract* FProjectDBFacade = nullptr;  // not owned
};

// The same over the project as read for a status check (meshes and phases only).
class TPhaseLoaderWithoutResults_SQLite : public TPhaseLoader_SQLite {
public:
  using TPhaseLoader_SQLite::TPhaseLoader_SQLite;
  std::string ClassName() const override { return "TPhaseLoaderWithoutResults_SQLite"; }

protected:
  TFMOProject* GetProject() override;
};

}  // namespace qvx
