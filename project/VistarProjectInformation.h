// The project-information file (".vpi", an INI text) that every calculated
// project carries: the project's title, units, gravity direction and database
// file (section "Project") and its calculation phases with their type, status
// and step range (sections "Phase0", "Phase1", … by position in the list).
// TVistarProjectInformation loads it into memory and writes it back; what the
// values mean is the loaders' business, this unit keeps them as numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/Streams.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TMemIniFile;

#define QVX_VPI_PORE_PRESSURE_TYPE(X) \
  X(vpipptPhreaticLine)               \
  X(vpipptGWFlowSteadyState) X(vpipptGWFlowTransient) X(vpipptFromPrevCalcStep) X(vpipptGWFlowSteadyStateWithTime)
QVX_ENUM(TVPIPorePressureType, std::uint8_t, QVX_VPI_PORE_PRESSURE_TYPE)
#undef QVX_VPI_PORE_PRESSURE_TYPE
using enum TVPIPorePressureType;

// Section "Project".
class TVPIProjectInformation : public TObject {
public:
  std::string ClassName() const override { return "TVPIProjectInformation"; }

  // Title and comment empty, gravity direction 2, preview file empty, the units
  // m, kN, s, kg, K, J, W; company, version, associated project, database file
  // and unit-system version stay.
  void Clear();
  // Every key with its default when it is missing; "ConnectedProjectID" stands
  // in for an empty "AssociatedProjectID".
  void ReadFromIniFile(const TMemIniFile& AIniFile);
  void WriteToIniFile(TMemIniFile& AIniFile) const;

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& AValue) { FTitle = AValue; }
  const std::string& Company() const { return FCompany; }
  void SetCompany(const std::string& AValue) { FCompany = AValue; }
  std::int32_t Version() const { return FVersion; }
  void SetVersion(std::int32_t AValue) { FVersion = AValue; }
  std::int32_t GravityDirection() const { return FGravityDirection; }
  void SetGravityDirection(std::int32_t AValue) { FGravityDirection = AValue; }
  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& AValue) { FComment = AValue; }
  const std::string& AssociatedProjectID() const { return FAssociatedProjectID; }
  void SetAssociatedProjectID(const std::string& AValue) { FAssociatedProjectID = AValue; }
  const std::string& UnitLength() const { return FUnitLength; }
  void SetUnitLength(const std::string& AValue) { FUnitLength = AValue; }
  const std::string& UnitForce() const { return FUnitForce; }
  void SetUnitForce(const std::string& AValue) { FUnitForce = AValue; }
  const std::string& UnitTime() const { return FUnitTime; }
  void SetUnitTime(const std::string& AValue) { FUnitTime = AValue; }
  const std::string& UnitMass() const { return FUnitMass; }
  void SetUnitMass(const std::string& AValue) { FUnitMass = AValue; }
  const std::string& UnitTemperature() const { return FUnitTemperature; }
  void SetUnitTemperature(const std::string& AValue) { FUnitTemperature = AValue; }
  const std::string& UnitEnergy() const { return FUnitEnergy; }
  void SetUnitEnergy(const std::string& AValue) { FUnitEnergy = AValue; }
  const std::string& UnitPower() const { return FUnitPower; }
  void SetUnitPower(const std::string& AValue) { FUnitPower = AValue; }
  const std::string& PreviewFile() const { return FPreviewFile; }
  void SetPreviewFile(const std::string& AValue) { FPreviewFile = AValue; }
  const std::string& DatabaseFileName() const { return FDatabaseFileName; }
  void SetDatabaseFileName(const std::string& AValue) { FDatabaseFileName = AValue; }
  std::int32_t UnitSystemVersion() const { return FUnitSystemVersion; }
  void SetUnitSystemVersion(std::int32_t AValue) { FUnitSystemVersion = AValue; }

private:
  std::string FTitle;
  std::string FCompany;
  std::int32_t FVersion = 0;
  std::int32_t FGravityDirection = 0;
  std::string FComment;
  std::string FPreviewFile;
  std::string FUnitLength;
  std::string FUnitForce;
  std::string FUnitTime;
  std::string FUnitMass;
  std::string FUnitTemperature;
  std::string FUnitEnergy;
  std::string FUnitPower;
  std::string FAssociatedProjectID;
  std::string FDatabaseFileName;
  std::int32_t FUnitSystemVersion = 0;
};

// One phase (section "Phase<position>").
class TVPIPhase : public TObject {
public:
  // The log text is kept as bytes in the ANSI code page (characters it lacks become "?").
  explicit TVPIPhase(const std::string& ALogInfo = "");
  std::string ClassName() const override { return "TVPIPhase"; }

  // False, changing nothing, when the section of the position does not exist.
  bool ReadFromIniFile(const TMemIniFile& AIniFile, int APhaseIndex);
  void WriteToIniFile(TMemIniFile& AIniFile, int APhaseIndex) const;

  std::int32_t PhaseNr() const { return FPhaseNr; }
  void SetPhaseNr(std::int32_t AValue) { FPhaseNr = AValue; }
  std::int32_t PreviousPhaseNr() const { return FPreviousPhaseNr; }
  void SetPreviousPhaseNr(std::int32_t AValue) { FPreviousPhaseNr = AValue; }
  const std::string& Description() const { return FDescription; }
  void SetDescription(const std::string& AValue) { FDescription = AValue; }
  const std::string& PreviewFile() const { return FPreviewFile; }
  void SetPreviewFile(const std::string& AValue) { FPreviewFile = AValue; }
  // Calculation-type codes; 65535 stands for "none" (-1 in the file).
  TCalcTypeCode CalcType() const { return FCalcType; }
  void SetCalcType(TCalcTypeCode AValue) { FCalcType = AValue; }
  TCalcTypeCode LoadInput() const { return FLoadInput; }
  void SetLoadInput(TCalcTypeCode AValue) { FLoadInput = AValue; }
  // 255 stands for "none" (-1 in the file).
  TVPIPorePressureType PorePressureType() const { return FPorePressure; }
  void SetPorePressureType(TVPIPorePressureType AValue) { FPorePressure = AValue; }
  std::uint8_t CalcStatus() const { return FCalcStatus; }
  void SetCalcStatus(std::uint8_t AValue) { FCalcStatus = AValue; }
  // A step below 0 is stored as -1.
  std::int32_t StartStepNr() const { return FStartStepNr; }
  void SetStartStepNr(std::int32_t AValue) { FStartStepNr = AValue < 0 ? -1 : AValue; }
  std::int32_t EndStepNr() const { return FEndStepNr; }
  void SetEndStepNr(std::int32_t AValue) { FEndStepNr = AValue < 0 ? -1 : AValue; }
  TMemoryStream& LogInfoStream() { return FLogInfoStream; }
  // The stream's bytes, and the log text they hold (read in the ANSI code page).
  std::string LogInfoBytes() const;
  std::string LogInfoText() const;

private:
  std::int32_t FPhaseNr = 0;
  std::int32_t FPreviousPhaseNr = 0;
  std::string FDescription;
  std::string FPreviewFile;
  TCalcTypeCode FCalcType = 0;
  TCalcTypeCode FLoadInput = 0;
  TVPIPorePressureType FPorePressure = vpipptPhreaticLine;
  std::uint8_t FCalcStatus = 0;
  std::int32_t FStartStepNr = 0;
  std::int32_t FEndStepNr = 0;
  mutable TMemoryStream FLogInfoStream;  // its size is read in const operations
};

class TVPIPhaseList : public TObject {
public:
  std::string ClassName() const override { return "TVPIPhaseList"; }

  void Clear() { FPhases.clear(); }
  int Count() const { return static_cast<int>(FPhases.size()); }
  // Raises EListError for an index outside 0 … Count − 1.
  TVPIPhase& GetPhase(int AIndex) const;
  int AddPhase(std::int32_t APhaseNr, std::int32_t APreviousPhaseNr, const std::string& ADescription,
               TCalcTypeCode ACalcType, TCalcTypeCode ALoadInput, TVPIPorePressureType APorePressureType,
               std::uint8_t ACalcStatus, std::int32_t AStartStepNr, std::int32_t AEndStepNr,
               const std::string& ALogInfo);
  // Clears the list, then reads "Phase0", "Phase1", … up to the first missing section.
  void ReadFromIniFile(const TMemIniFile& AIniFile);
  void WriteToIniFile(TMemIniFile& AIniFile) const;

private:
  std::vector<std::unique_ptr<TVPIPhase>> FPhases;
};

class TVistarProjectInformation : public TObject {
public:
  TVistarProjectInformation();
  std::string ClassName() const override { return "TVistarProjectInformation"; }

  void Clear();
  // False, changing nothing, when the file does not exist (its name is found
  // without regard to letter case). Raises EFOpenError when it cannot be read.
  bool Load(const std::string& AFileName);
  // Replaces the file. Raises EFCreateError when it cannot be written.
  void Save(const std::string& AFileName) const;

  TVPIProjectInformation& ProjectInformation() { return FProjectInformation; }
  const TVPIProjectInformation& ProjectInformation() const { return FProjectInformation; }
  TVPIPhaseList& PhaseList() { return FPhaseList; }
  const TVPIPhaseList& PhaseList() const { return FPhaseList; }

private:
  TVPIProjectInformation FProjectInformation;
  TVPIPhaseList FPhaseList;
};

}  // namespace qvx
