#include "project/VistarProjectInformation.h"

#include <unistd.h>

#include "core/VersionInfo.h"
#include "runtime/CodePage.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/MemIniFile.h"

namespace qvx {

namespace vistar_project_information {

constexpr std::string_view ProjectSection = "Project";

std::string PhaseSection(int AIndex) { return "Phase" + std::to_string(AIndex); }

std::string BytesToHex(std::string_view ABytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : ABytes) {
    const auto b = static_cast<unsigned char>(c);
    hex += Digits[b >> 4];
    hex += Digits[b & 0x0F];
  }
  return hex;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of the hexadecimal text, up to its first pair that is no hexadecimal number.
std::string HexToBytes(std::string_view AHex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < AHex.size(); i += 2) {
    const int hi = HexDigit(AHex[i]), lo = HexDigit(AHex[i + 1]);
    if (hi < 0 || lo < 0) break;
    bytes += static_cast<char>(hi * 16 + lo);
  }
  return bytes;
}

void SetStreamBytes(TMemoryStream& AStream, std::string_view ABytes) {
  AStream.Clear();
  if (!ABytes.empty()) AStream.Write(ABytes.data(), static_cast<std::int64_t>(ABytes.size()));
  AStream.SetPosition(0);
}

}  // namespace vistar_project_information

using namespace vistar_project_information;

// --- TVPIProjectInformation --------------------------------------------------------------

void TVPIProjectInformation::Clear() {
  FTitle.clear();
  FGravityDirection = 2;
  FComment.clear();
  FPreviewFile.clear();
  FUnitLength = "m";
  FUnitForce = "kN";
  FUnitTime = "s";
  FUnitMass = "kg";
  FUnitTemperature = "K";
  FUnitEnergy = "J";
  FUnitPower = "W";
}

void TVPIProjectInformation::ReadFromIniFile(const TMemIniFile& AIniFile) {
  const auto s = ProjectSection;
  FTitle = AIniFile.ReadString(s, "Description", "");
  // The user name is asked of the system only when the file has no company.
  FCompany = AIniFile.ValueExists(s, "Company") ? AIniFile.ReadString(s, "Company", "") : GetOSUserName();
  FVersion = AIniFile.ReadInteger(s, "Version", 0);
  FGravityDirection = AIniFile.ReadInteger(s, "GravityDirection", 2);
  FComment = AIniFile.ReadString(s, "Comment", "");
  FPreviewFile = AIniFile.ReadString(s, "PreviewFile", "");
  FUnitLength = AIniFile.ReadString(s, "UnitLength", "m");
  FUnitForce = AIniFile.ReadString(s, "UnitForce", "kN");
  FUnitTime = AIniFile.ReadString(s, "UnitTime", "s");
  FUnitMass = AIniFile.ReadString(s, "UnitMass", "kg");
  FUnitTemperature = AIniFile.ReadString(s, "UnitTemperature", "K");
  FUnitEnergy = AIniFile.ReadString(s, "UnitEnergy", "J");
  FUnitPower = AIniFile.ReadString(s, "UnitPower", "W");
  FAssociatedProjectID = AIniFile.ReadString(s, "AssociatedProjectID", "");
  if (FAssociatedProjectID.empty()) FAssociatedProjectID = AIniFile.ReadString(s, "ConnectedProjectID", "");
  FDatabaseFileName = AIniFile.ReadString(s, "DatabaseFileName", "data.db");
  FUnitSystemVersion = AIniFile.ReadInteger(s, "UnitSystemVersion", -1);
}

void TVPIProjectInformation::WriteToIniFile(TMemIniFile& AIniFile) const {
  const auto s = ProjectSection;
  AIniFile.WriteString(s, "Description", FTitle);
  AIniFile.WriteString(s, "Company", FCompany);
  AIniFile.WriteInteger(s, "Version", FVersion);
  AIniFile.WriteInteger(s, "GravityDirection", FGravityDirection);
  AIniFile.WriteString(s, "Comment", FComment);
  AIniFile.WriteString(s, "AssociatedProjectID", FAssociatedProjectID);
  AIniFile.WriteString(s, "DatabaseFileName", FDatabaseFileName);
  AIniFile.WriteString(s, "PreviewFile", FPreviewFile);
  AIniFile.WriteString(s, "UnitLength", FUnitLength);
  AIniFile.WriteString(s, "UnitForce", FUnitForce);
  AIniFile.WriteString(s, "UnitTime", FUnitTime);
  AIniFile.WriteString(s, "UnitMass", FUnitMass);
  AIniFile.WriteString(s, "UnitTemperature", FUnitTemperature);
  AIniFile.WriteString(s, "UnitEnergy", FUnitEnergy);
  AIniFile.WriteString(s, "UnitPower", FUnitPower);
  AIniFile.WriteInteger(s, "UnitSystemVersion", FUnitSystemVersion);
}

// --- TVPIPhase ---------------------------------------------------------------------------

TVPIPhase::TVPIPhase(const std::string& ALogInfo) { SetStreamBytes(FLogInfoStream, Utf8ToAnsi(ALogInfo)); }

std::string TVPIPhase::LogInfoBytes() const {
  return std::string(reinterpret_cast<const char*>(FLogInfoStream.Memory()),
                     static_cast<std::size_t>(FLogInfoStream.Size()));
}

std::string TVPIPhase::LogInfoText() const { return AnsiToUtf8(LogInfoBytes()); }

bool TVPIPhase::ReadFromIniFile(const TMemIniFile& AIniFile, int APhaseIndex) {
  const std::string s = PhaseSection(APhaseIndex);
  if (!AIniFile.SectionExists(s)) return false;
  FPhaseNr = AIniFile.ReadInteger(s, "ID", APhaseIndex);
  FPreviousPhaseNr = AIniFile.ReadInteger(s, "PreviousPhase", -1);
  FDescription = AIniFile.ReadString(s, "Description", "Phase " + std::to_string(FPhaseNr));
  FPreviewFile = AIniFile.ReadString(s, "PreviewFile", "");
  FCalcType = static_cast<TCalcTypeCode>(AIniFile.ReadInteger(s, "CalcType", -1));
  FLoadInput = static_cast<TCalcTypeCode>(AIniFile.ReadInteger(s, "LoadInput", -1));
  FPorePressure =
      static_cast<TVPIPorePressureType>(static_cast<std::uint8_t>(AIniFile.ReadInteger(s, "PorePressureType", -1)));
  FCalcStatus = static_cast<std::uint8_t>(AIniFile.ReadInteger(s, "CalcStatus", -1));
  SetStartStepNr(AIniFile.ReadInteger(s, "StartStep", -1));
  SetEndStepNr(AIniFile.ReadInteger(s, "EndStep", -1));
  SetStreamBytes(FLogInfoStream, HexToBytes(AIniFile.ReadString(s, "LogInfo", "")));
  return true;
}

void TVPIPhase::WriteToIniFile(TMemIniFile& AIniFile, int APhaseIndex) const {
  const std::string s = PhaseSection(APhaseIndex);
  AIniFile.WriteInteger(s, "ID", FPhaseNr);
  AIniFile.WriteInteger(s, "PreviousPhase", FPreviousPhaseNr);
  AIniFile.WriteString(s, "Description", FDescription);
  AIniFile.WriteString(s, "PreviewFile", FPreviewFile);
  AIniFile.WriteInteger(s, "CalcType", FCalcType);
  AIniFile.WriteInteger(s, "LoadInput", FLoadInput);
  AIniFile.WriteInteger(s, "PorePressureType", static_cast<std::uint8_t>(FPorePressure));
  AIniFile.WriteInteger(s, "CalcStatus", FCalcStatus);
  AIniFile.WriteInteger(s, "StartStep", FStartStepNr);
  AIniFile.WriteInteger(s, "EndStep", FEndStepNr);
  AIniFile.WriteString(s, "LogInfo", BytesToHex(LogInfoBytes()));
}

// --- TVPIPhaseList -----------------------------------------------------------------------

TVPIPhase& TVPIPhaseList::GetPhase(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return *FPhases[static_cast<std::size_t>(AIndex)];
}

int TVPIPhaseList::AddPhase(std::int32_t APhaseNr, std::int32_t APreviousPhaseNr, const std::string& ADescription,
                            TCalcTypeCode ACalcType, TCalcTypeCode ALoadInput, TVPIPorePressureType APorePressureType,
                            std::uint8_t ACalcStatus, std::int32_t AStartStepNr, std::int32_t AEndStepNr,
                            const std::string& ALogInfo) {
  auto phase = std::make_unique<TVPIPhase>(ALogInfo);
  phase->SetPhaseNr(APhaseNr);
  phase->SetPreviousPhaseNr(APreviousPhaseNr);
  phase->SetDescription(ADescription);
  phase->SetCalcType(ACalcType);
  phase->SetLoadInput(ALoadInput);
  phase->SetPorePressureType(APorePressureType);
  phase->SetCalcStatus(ACalcStatus);
  phase->SetStartStepNr(AStartStepNr);
  phase->SetEndStepNr(AEndStepNr);
  FPhases.push_back(std::move(phase));
  return Count() - 1;
}

void TVPIPhaseList::ReadFromIniFile(const TMemIniFile& AIniFile) {
  Clear();
  for (int i = 0;; ++i) {
    auto phase = std::make_unique<TVPIPhase>();
    if (!phase->ReadFromIniFile(AIniFile, i)) break;
    FPhases.push_back(std::move(phase));
  }
}

void TVPIPhaseList::WriteToIniFile(TMemIniFile& AIniFile) const {
  for (int i = 0; i < Count(); ++i) FPhases[static_cast<std::size_t>(i)]->WriteToIniFile(AIniFile, i);
}

// --- TVistarProjectInformation -----------------------------------------------------------

TVistarProjectInformation::TVistarProjectInformation() { Clear(); }

void TVistarProjectInformation::Clear() {
  FProjectInformation.Clear();
  FPhaseList.Clear();
}

bool TVistarProjectInformation::Load(const std::string& AFileName) {
  const std::string fileName = ExistingFileIgnoringCase(AFileName);
  if (fileName.empty()) return false;
  TMemIniFile ini;
  ini.LoadFromFile(fileName);
  FProjectInformation.ReadFromIniFile(ini);
  FPhaseList.ReadFromIniFile(ini);
  return true;
}

void TVistarProjectInformation::Save(const std::string& AFileName) const {
  ::unlink(AFileName.c_str());
  TMemIniFile ini;
  try {
    FProjectInformation.WriteToIniFile(ini);
    FPhaseList.WriteToIniFile(ini);
  } catch (...) {
    // What was filled still reaches the file.
    ini.UpdateFile(AFileName);
    throw;
  }
  ini.UpdateFile(AFileName);
}

}  // namespace qvx
