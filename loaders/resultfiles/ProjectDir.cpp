#include "loaders/resultfiles/ProjectDir.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <filesystem>

#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Utf.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/ProjectFiler.h"
#include "project/VistarProjectInformation.h"
#include "loaders/BlockFile.h"
#include "model/SystemOfUnits_DataModel.h"

namespace qvx {

namespace project_dir {

constexpr std::string_view LongPathPrefix = "\\\\?\\";
constexpr const char* CalcPrefix = ".calc";

std::atomic<TProjectStatusCheckerClass> FileBasedChecker{nullptr};
std::atomic<TProjectStatusCheckerClass> DatabaseChecker{nullptr};

bool Exists(const std::string& AFileName) { return FileExistsIgnoringCase(AFileName); }

std::string WithoutTrailingSlash(std::string APath) {
  while (APath.size() > 1 && APath.back() == '/') APath.pop_back();
  return APath;
}

std::string WithTrailingSlash(const std::string& APath) {
  return APath.empty() || APath.back() == '/' ? APath : APath + "/";
}

// Searches the project-file or the data-folder table: types in order, the plain variant first.
bool FindProjectProperties(const std::string& AExtension, bool ADataFolder, TProjectType& AProjectType, bool& AIsMPM) {
  if (AExtension.empty()) return false;
  for (std::size_t t = 0; t < EnumCount<TProjectType>(); ++t)
    for (const bool mpm : {false, true}) {
      const auto type = static_cast<TProjectType>(t);
      const std::string_view text =
          ADataFolder ? GetProjectDataDirExtension(type, mpm) : GetProjectFileExtension(type, mpm);
      if (SameTextAscii(AExtension, text)) {
        AProjectType = type;
        AIsMPM = mpm;
        return true;
      }
    }
  return false;
}

// A file's modification time, to tell whether a temporary copy is current.
bool ModificationTime(const std::string& AFileName, struct timespec& ATime) {
  struct stat st {};
  if (::stat(AFileName.c_str(), &st) != 0) return false;
  ATime = st.st_mtim;
  return true;
}

// Copies the file and gives the copy the source's time stamp, as the system's copy does.
bool CopyWithTimeStamp(const std::string& ASource, const std::string& ACopy) {
  if (!WinCopyFile(ASource, ACopy, false)) return false;
  struct timespec time {};
  if (ModificationTime(ASource, time)) {
    const struct timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, ACopy.c_str(), times, 0);
  }
  return true;
}

// Whether a name read from a project file is a plain file name (no folder, not "." or "..").
bool IsPlainFileName(const std::string& AName) {
  return !AName.empty() && AName != "." && AName != ".." && AName.find('/') == std::string::npos &&
         AName.find('\\') == std::string::npos;
}

}  // namespace project_dir

using namespace project_dir;

std::string StripLongPathPrefix(const std::string& AFileName) {
  return AFileName.starts_with(LongPathPrefix) ? AFileName.substr(LongPathPrefix.size()) : AFileName;
}

// --- Construction ------------------------------------------------------------------------

TProjectDir::TProjectDir(const std::string& AProject, const std::string& ATempDir, TOperationMode AOperationMode)
    : FOperationMode(AOperationMode), FTempDir(ATempDir) {
  // A project file whose data folder holds its own copy of the project file stands for that copy.
  std::string project = StripLongPathPrefix(AProject);
  TProjectType type = ptUndefined;
  bool mpm = false;
  if (DetermineProjectPropertiesFromFileExtension(ExtractFileExtPart(project), type, mpm)) {
    const std::string dirExt(GetProjectDataDirExtension(type, mpm));
    const std::string projExt(GetProjectFileExtension(type, mpm));
    const std::string dataFolder = WithoutTrailingSlash(ChangeFileExtPart(project, dirExt));
    if (!ExtractFileNamePart(dataFolder).empty()) {
      TProjectFiler filer(dataFolder, dirExt, projExt);
      const std::string resolved = filer.GetFileRead("", projExt, -1);
      if (!resolved.empty()) project = resolved;  // the filer names only files that exist
    }
  }
  const std::string fullName = WinGetFullPathName(project);
  FFileName = fullName.empty() ? project : fullName;
  FReadAfterCalculation = false;
  FDir = ExtractFolderPart(FFileName);
  const std::string extension = ExtractFileExtPart(FFileName);
  FProjectType = DetermineProjectTypeFromFileExtension(extension);
  FProjectMode = DetermineProjectModeFromFileExtension(extension);
  FIsMPM = DetermineIsProjectMPMFromFileExtension(extension);

  if (FProjectType != ptUndefined && FOperationMode != omSyncToTemp) {
    const std::string dirExt(GetProjectDataDirExtension(FProjectType, FIsMPM));
    const std::string projExt(GetProjectFileExtension(FProjectType, FIsMPM));
    const std::string passedFolder = ExtractFolderPart(WinGetFullPathName(StripLongPathPrefix(AProject)));
    if (Exists(passedFolder + ReferenceProjectFileName))
      FProjectFiler = std::make_unique<TProjectFiler>(dirExt, projExt, FDir, ShouldRestoreYes);
    else if (!WithoutTrailingSlash(FDir).empty() && WithoutTrailingSlash(FDir) != "/")
      FProjectFiler = std::make_unique<TProjectFiler>(WithoutTrailingSlash(FDir), dirExt, projExt);
  }
  FFileName = ExtractFileNamePart(FFileName);
}

TProjectDir::~TProjectDir() {
  FProjectFiler.reset();
  RemoveTempDir();
  FStorageSystemOfUnits.reset();
}

void TProjectDir::RemoveTempDir() {
  if (Trim(FTempDir).empty()) return;
  const std::string folder = WithoutTrailingSlash(FTempDir);
  if (folder == "/") return;
  ShellDeleteDirectory(folder);
}

void TProjectDir::DeleteFile(const std::string& AFileName) {
  if (FOperationMode == omSyncToTemp) return;
  const std::string name = StripLongPathPrefix(AFileName);
  if (FProjectFiler) FProjectFiler->DeleteFile(name, ExtractFileExtPart(name), -1);
  if (FileExistsLongPath(name)) WinDeleteFile(name);
}

// --- Class operations --------------------------------------------------------------------

bool TProjectDir::DetermineProjectPropertiesFromFileExtension(const std::string& AFileExtension,
                                                              TProjectType& AProjectType, bool& AIsMPM) {
  return FindProjectProperties(AFileExtension, false, AProjectType, AIsMPM);
}

TProjectType TProjectDir::DetermineProjectTypeFromFileExtension(const std::string& AFileExtension) {
  TProjectType type = ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromFileExtension(AFileExtension, type, mpm) ? type : ptUndefined;
}

bool TProjectDir::DetermineIsProjectMPMFromFileExtension(const std::string& AFileExtension) {
  TProjectType type = ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromFileExtension(AFileExtension, type, mpm) && mpm;
}

TProjectMode TProjectDir::DetermineProjectModeFromFileExtension(const std::string& AFileExtension) {
  TProjectType type = ptUndefined;
  bool mpm = false;
  if (!DetermineProjectPropertiesFromFileExtension(AFileExtension, type, mpm)) return pmUnknown;
  return GetHiddenSetting("HIDE_BETA_DETAILS") ? pmFull : pmBeta;
}

bool TProjectDir::DetermineProjectPropertiesFromDirectory(const std::string& AProjectDirectory,
                                                          TProjectType& AProjectType, bool& AIsMPM) {
  return FindProjectProperties(ExtractFileExtPart(WithoutTrailingSlash(StripLongPathPrefix(AProjectDirectory))), true,
                               AProjectType, AIsMPM);
}

TProjectType TProjectDir::DetermineProjectTypeFromDirectory(const std::string& AProjectDirectory) {
  TProjectType type = ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromDirectory(AProjectDirectory, type, mpm) ? type : ptUndefined;
}

bool TProjectDir::DetermineIsProjectMPMFromDirectory(const std::string& AProjectDirectory) {
  TProjectType type = ptUndefined;
  bool mpm = false;
  return DetermineProjectPropertiesFromDirectory(AProjectDirectory, type, mpm) && mpm;
}

bool TProjectDir::CanGetProjectFile(std::string& AProjectFileName, std::int32_t& AStepNr, TCallType& ACallType) {
  const TOptional<TProjectInfo> info = GetProjectStatusCheckerClass()->GetProjectInfo(AProjectFileName);
  if (!info.HasValue()) return false;
  AProjectFileName = info.GetValue().ProjectFileName;
  AStepNr = info.GetValue().StepNr;
  ACallType = info.GetValue().CallType;
  return true;
}

std::uint8_t TProjectDir::CheckProjectStatus(const std::string& AProjectFileName, std::int32_t AStepNr,
                                             TCallType ACallType) {
  return static_cast<std::uint8_t>(
      GetProjectStatusCheckerClass()->CheckProjectStatus(AProjectFileName, AStepNr, ACallType));
}

TProjectStatusCheckerClass TProjectDir::GetProjectStatusCheckerClass() {
  const TProjectStatusCheckerClass checker =
      GetHiddenSetting("ENABLE_NDM") ? DatabaseChecker.load() : FileBasedChecker.load();
  if (!checker) throw Exception("No project status checker class is registered");
  return checker;
}

void TProjectDir::SetProjectStatusCheckerClasses(TProjectStatusCheckerClass AFileBased,
                                                 TProjectStatusCheckerClass ADatabase) {
  FileBasedChecker.store(AFileBased);
  DatabaseChecker.store(ADatabase);
}

// --- Name builders -------------------------------------------------------------------------

std::string TProjectDir::ExtensionWithNumber(const std::string& AFileExtension, std::int32_t ANr, bool AForRead) {
  if (ANr <= -1) return AFileExtension;
  if (AForRead && AFileExtension.ends_with(".mx") && !UseLegacyMaterials())
    return Format("%s%.1d", {AFileExtension, ANr});
  if (Utf16Length(AFileExtension) <= 1) return Format("%s%.3d", {AFileExtension, ANr});
  return Format("%s%.2d", {AFileExtension, ANr});
}

TProjectDir::TFoundName TProjectDir::BesideProject(const std::string& AFileName,
                                                   const std::string& AFileExtension) const {
  const std::string name = FDir + ChangeFileExtPart(AFileName, AFileExtension);
  const std::string existing = ExistingFileIgnoringCase(name);
  return existing.empty() ? TFoundName{name, false} : TFoundName{existing, true};
}

std::string TProjectDir::SyncFileToTemp(const std::string& AFileName, const std::string& AFileExtension,
                                        bool AForModify) const {
  const auto [source, sourceExists] = BesideProject(AFileName, AFileExtension);
  // Without a temporary folder there is nowhere to copy to: the project's own file, when it exists.
  if (Trim(FTempDir).empty()) return sourceExists ? source : std::string();
  const std::string tempDir = WithTrailingSlash(FTempDir);
  std::string copy = tempDir + ExtractFileNamePart(source);
  if (const std::string existing = ExistingFileIgnoringCase(copy); !existing.empty()) copy = existing;
  const bool copyExists = Exists(copy);
  std::error_code ec;
  if (!sourceExists) {
    if (!AForModify && !copyExists) return {};
    std::filesystem::create_directories(tempDir, ec);
    return copy;
  }
  struct timespec sourceTime {
  }, copyTime{};
  const bool current = copyExists && ModificationTime(source, sourceTime) && ModificationTime(copy, copyTime) &&
                       sourceTime.tv_sec == copyTime.tv_sec && sourceTime.tv_nsec == copyTime.tv_nsec;
  if (!current) {
    std::filesystem::create_directories(tempDir, ec);
    CopyWithTimeStamp(source, copy);
  }
  return Exists(copy) ? copy : std::string();
}

TProjectDir::TFoundName TProjectDir::FindForRead(const std::string& AFileName, const std::string& AFileExtension,
                                                 std::int32_t ANr) const {
  const std::string extension = ExtensionWithNumber(AFileExtension, ANr, true);
  if (FOperationMode == omSyncToTemp) {
    std::string copy = SyncFileToTemp(AFileName, extension, false);
    const bool exists = !copy.empty();
    return {std::move(copy), exists};
  }
  if (FProjectType == ptUndefined || !FProjectFiler) return BesideProject(AFileName, extension);
  // The filer names only files that exist.
  std::string name = FProjectFiler->GetFileRead(AFileName, extension, -1);
  if (name.empty()) return BesideProject(AFileName, extension);
  return {std::move(name), true};
}

std::string TProjectDir::GetFileNameForModify(const std::string& AFileName, const std::string& AFileExtension,
                                              std::int32_t ANr) const {
  const std::string extension = ExtensionWithNumber(AFileExtension, ANr, false);
  if (FOperationMode == omSyncToTemp) return SyncFileToTemp(AFileName, extension, true);
  if (FProjectType == ptUndefined || !FProjectFiler) return BesideProject(AFileName, extension).Name;
  std::string name = FProjectFiler->GetFileModify(AFileName, extension, -1);
  if (name.empty()) return BesideProject(AFileName, extension).Name;
  // A project whose files carry its own name keeps that name in its modified
  // copies. Only the file's own name is renamed, never a folder of its path.
  const std::string base = ChangeFileExtPart(ExtractFileNamePart(AFileName), "");
  const std::string fileName = ExtractFileNamePart(name);
  if (!SameTextAscii(base, "data") && StartsTextAscii("data.", fileName))
    name = ExtractFolderPart(name) + base + fileName.substr(4);
  return name;
}

TProjectDir::TFoundName TProjectDir::CalcVariantOr(const std::string& AFileExtension, std::int32_t ANr) const {
  if (FReadAfterCalculation) {
    TFoundName calculated = Find(std::string(CalcPrefix) + AFileExtension, ANr);
    if (calculated.Exists) return calculated;
  }
  return Find(AFileExtension, ANr);
}

// --- Getters ---------------------------------------------------------------------------------

std::string TProjectDir::Project() const {
  if (FProjectType == ptUndefined) return Read(ExtractFileExtPart(FFileName));
  return Read(std::string(GetProjectFileExtension(FProjectType, FIsMPM)));
}

std::string TProjectDir::UserProjectFileName() const {
  if (FProjectType == ptUndefined) return FFileName;
  const std::string folder = ExtractFileNamePart(WithoutTrailingSlash(FDir));
  const std::string dirExt(GetProjectDataDirExtension(FProjectType, FIsMPM));
  if (!SameTextAscii(ExtractFileExtPart(folder), dirExt) || ChangeFileExtPart(folder, "").empty()) return FFileName;
  return ChangeFileExtPart(folder, GetProjectFileExtension(FProjectType, FIsMPM));
}

std::string TProjectDir::HomeProject() const {
  if (FOperationMode == omSyncToTemp) return "data";
  return FProjectFiler ? FProjectFiler->GetProjectName() : std::string();
}

std::string TProjectDir::HomeProjectDir() const {
  if (FOperationMode == omSyncToTemp) return FDir;
  return FProjectFiler ? FProjectFiler->GetProjectDirectory() : std::string();
}

std::string TProjectDir::DatabaseFile() const {
  TVistarProjectInformation information;
  bool loaded = false;
  try {
    loaded = information.Load(VPI());
  } catch (const Exception&) {
    loaded = false;
  }
  if (!loaded) throw Exception("Error in reading the database file name from VPI.");
  const std::string& stored = information.ProjectInformation().DatabaseFileName();
  if (IsPlainFileName(stored)) {
    const std::string name = ExistingFileIgnoringCase(FDir + stored);
    if (!name.empty()) return name;
  }
  return Read(".db");
}

std::int32_t TProjectDir::PreviewIntermediateResultsPhaseID() const {
  TFoundName perPhase = Find(Format(".%.3d%s%.2d", {1, ".c", -1}));
  const TFoundName fileName = perPhase.Exists ? perPhase : Find(Format(".%.3d%s", {1, ".cxx"}));
  if (!fileName.Exists) return -1;
  TBinaryFile file(fileName.Name, cmInMemory, imFullIndex);
  try {
    auto* block = dynamic_cast<TIntegerBlock*>(file.GetByName("GENERAL", btInteger));
    if (!block || block->GetCount() < 1) return -1;
    return block->GetValue(0);
  } catch (const Exception&) {
    return -1;
  }
}

TSystemOfUnits* TProjectDir::StorageSystemOfUnits() const {
  std::lock_guard<std::mutex> lock(FStorageSystemOfUnitsLock);
  if (FStorageSystemOfUnits) return FStorageSystemOfUnits.get();
  // The program's units; without any, the default storage units (kN, m, day) a
  // project's results are kept in unless its classic material file says otherwise.
  const TSystemOfUnits* current = TSystemOfUnitsQueryFunctionsRegistry::GetUnsafeSystemOfUnits(nullptr);
  if (!current) current = GetDefaultStorageSystemOfUnits();
  const auto programUnits = [current] {
    return current ? std::make_unique<TSystemOfUnits>(current) : std::make_unique<TSystemOfUnits>();
  };
  auto units = programUnits();
  if (!FFileName.empty() && UseLegacyMaterials()) {
    // The units of the file the material reader reads (the initial phase's
    // when there are files per phase): values of one project share its units.
    const TFoundName materialFile = FindMaterialFile(0);
    if (materialFile.Exists) {
      try {
        TBinaryFile file(materialFile.Name, cmInMemory, imFullIndex);
        if (auto* block = dynamic_cast<TTextBlock*>(file.GetByName("UNITS__", btText))) {
          TSimpleUnit* const targets[] = {units->Length, units->Force, units->Time, units->Temperature,
                                          units->Energy, units->Power, units->Mass};
          const std::int32_t count = std::min<std::int32_t>(block->GetCount(), std::size(targets));
          for (std::int32_t i = 0; i < count; ++i) targets[i]->SetPresentationUnit(block->GetStringValue(i));
          units->AtomicAngle->SetPresentationUnit("radian");
        }
      } catch (const Exception&) {
        // A damaged material file: the material reader, which reads the same
        // file, reports it with its name; until then the program's units.
        units = programUnits();
      }
    }
  }
  FStorageSystemOfUnits = std::move(units);
  return FStorageSystemOfUnits.get();
}

std::string TProjectDir::ZIN() const { return Read(".zin"); }
std::string TProjectDir::INP() const { return Read(".inp"); }
std::string TProjectDir::ZMS() const { return Read(".zms"); }
std::string TProjectDir::MSH() const { return Read(".msh"); }
std::string TProjectDir::RuvexVistar() const { return Read(".RuvexVistar"); }
std::string TProjectDir::SoilMesh() const { return Read(".SoilMesh"); }
std::string TProjectDir::StructureMesh() const { return Read(".StructureMesh"); }
std::string TProjectDir::ITS() const { return Read(".its"); }
std::string TProjectDir::H00() const { return Read(".h00"); }
std::string TProjectDir::HIS() const { return Modify(".his"); }
std::string TProjectDir::SIS() const { return Modify(".sis"); }
std::string TProjectDir::CPS() const { return Modify(".cps"); }
std::string TProjectDir::CXX() const { return Read(".cXX"); }
std::string TProjectDir::SXX() const { return Read(".SXX"); }
std::string TProjectDir::GXX() const { return Modify(".GXX"); }
std::string TProjectDir::GXL() const { return Modify(".gxl"); }
std::string TProjectDir::GPV() const { return Modify(".gpv"); }
std::string TProjectDir::SVS() const { return Modify(".SVS"); }
std::string TProjectDir::NSL() const { return Modify(".nsl"); }
std::string TProjectDir::KG() const { return Read(".KG"); }
std::string TProjectDir::VPI() const { return Read(".vpi"); }
std::string TProjectDir::FSD() const { return Read(".fsd"); }
std::string TProjectDir::LOG() const { return Read(".log"); }
std::string TProjectDir::ANT() const { return Modify(".ant"); }

std::string TProjectDir::OTNL() const {
  TFoundName name = Find(".otnl");
  return name.Exists ? name.Name : Read(".tnl");
}

std::string TProjectDir::TunnelDesignerFileName() const {
  if (const TFoundName otnl = Find(".otnl"); otnl.Exists) return otnl.Name;
  const TFoundName tnl = Find(".tnl");
  return tnl.Exists ? tnl.Name : std::string();
}

std::string TProjectDir::DAT() const { return GetFileNameForRead("data", ".dat", -1); }
std::string TProjectDir::VMS() const { return GetFileNameForRead("data", ".vms", -1); }

TProjectDir::TFoundName TProjectDir::FindStepFile(std::int32_t AStep) const {
  return AStep < 0 ? Find(".XXX") : Find(".", AStep);
}

std::string TProjectDir::GetXXX(std::int32_t AStep) const { return FindStepFile(AStep).Name; }
std::string TProjectDir::GetNXX(std::int32_t AStep) const { return Read(".N", AStep); }
std::string TProjectDir::GetLXX(std::int32_t APhase) const { return CalcVariantOr(".l", APhase).Name; }
std::string TProjectDir::GetWXX(std::int32_t APhase) const { return CalcVariantOr(".w", APhase).Name; }

TProjectDir::TFoundName TProjectDir::FindMaterialFile(std::int32_t APhase) const {
  if (FReadAfterCalculation) {
    TFoundName calculated = Find(".calc.m", APhase);
    if (calculated.Exists) return calculated;
  }
  for (TFoundName name : {Find(".m", APhase), Find(".qvxmat")})
    if (name.Exists) return name;
  return Find(".MAT");
}

std::string TProjectDir::GetMAT(std::int32_t APhase) const { return FindMaterialFile(APhase).Name; }

std::string TProjectDir::GetMATX(std::int32_t APhase) const {
  if (FReadAfterCalculation) {
    TFoundName calculated = Find(".calc.mx", APhase);
    if (calculated.Exists) return calculated.Name;
  }
  TFoundName numbered = Find(".mx", APhase);
  return numbered.Exists ? numbered.Name : Read(".qvxml");
}

std::string TProjectDir::GetSNN(std::int32_t APhase) const {
  if (FReadAfterCalculation) {
    TFoundName calculated = Find(".calc.s", APhase);
    if (calculated.Exists) return calculated.Name;
  }
  return Read(".SF4");
}

std::string TProjectDir::GetEXX(std::int32_t APhase) const {
  if (FReadAfterCalculation) {
    TFoundName calculated = Find(Format("%s%s%.2d", {CalcPrefix, ".e", APhase}));
    if (calculated.Exists) return calculated.Name;
  }
  return Read(Format("%s%.2d", {".e", APhase}));
}

std::string TProjectDir::GetCNN(std::int32_t APhase) const { return Read(".c", APhase); }

std::string TProjectDir::GetXXXCXX(std::int32_t APhase, std::int32_t AStep) const {
  TFoundName perPhase = Find(Format(".%.3d%s%.2d", {AStep, ".c", APhase}));
  return perPhase.Exists ? perPhase.Name : Read(Format(".%.3d%s", {AStep, ".cxx"}));
}

std::string TProjectDir::GetCenterLines(const std::string& AFileExtension) const {
  return GetFileNameForModify("centerlines", AFileExtension, -1);
}

// --- Existence ---------------------------------------------------------------------------------

bool TProjectDir::StepDataExists(std::int32_t AStep) const {
  if (GetHiddenSetting("VISTAR_TESSIK") && FindForRead("data", ".dat", -1).Exists) return true;
  return FindStepFile(AStep).Exists;
}

bool TProjectDir::PreviewDataExists(std::int32_t APhase) const {
  if (GetHiddenSetting("VISTAR_TESSIK") && FindForRead("data", ".vms", -1).Exists)
    return Find(".SoilMesh").Exists || Find(".StructureMesh").Exists;
  return CalcVariantOr(".l", APhase).Exists;
}

bool TProjectDir::MeshExists(bool AIs2D) const {
  if (GetHiddenSetting("VISTAR_TESSIK") && FindForRead("data", ".dat", -1).Exists) return true;
  return AIs2D ? Find(".msh").Exists && Find(".inp").Exists : Find(".zms").Exists && Find(".zin").Exists;
}

const TProjectDirClass& TProjectDirClass::Instance() {
  static const TProjectDirClass instance;
  return instance;
}

}  // namespace qvx
