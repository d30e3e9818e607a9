// The calculation log: an INI file the calculation kernel keeps in the project
// folder while it calculates (the project directory's LOG name), with a section
// "General" about the calculation and one section "Step%.3d" per calculated
// step. The viewer reads it to learn how many steps of a running calculation
// exist (to preview intermediate results) and writes the same format.
//
// Another process writes the file while it is read, without a lock. So every
// question reads the file itself (no cached copy), the general section is read
// again whenever the number of steps is asked, a save reads the file again,
// changes its one section and replaces the file at once (a reader never sees a
// half-written file), saves are tried five times one second apart and opening
// fifty times 200 ms apart. The waits go through a sleeper that tests replace.
//
// "DateTime" is written as "dd-mm-yyyy hh:mm" (the moment of writing); a value
// that does not read as a date and time makes the section unread. "ErrorParams"
// holds the error's parameters joined by "|" (quoted where they hold a blank,
// a "|" or a quote).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TMemIniFile;

#define QVX_KERNEL_CALC_MODE(X) X(kcmClassic) X(kcmAdvanced) X(kcmFlow)
QVX_ENUM(TKernelCalcMode, std::uint8_t, QVX_KERNEL_CALC_MODE)
#undef QVX_KERNEL_CALC_MODE
using enum TKernelCalcMode;

// Waits the given milliseconds.
using TKernelLogSleeper = std::function<void(std::int32_t AMilliseconds)>;

// The log file as the sections read and write it: every read takes the file
// as it is now, every change replaces it whole.
class TKernelLogIniFile {
public:
  // An empty sleeper sleeps for real.
  TKernelLogIniFile(std::string AFileName, TKernelLogSleeper ASleeper);
  ~TKernelLogIniFile();

  const std::string& FileName() const { return FFileName; }
  // The file's content now; empty when there is no file. EFOpenError when it
  // exists but cannot be read.
  std::unique_ptr<TMemIniFile> Read() const;
  // Reads the file, lets AChange edit it and replaces the file with the result.
  // EFOpenError or EFCreateError when reading or writing fails.
  void Update(const std::function<void(TMemIniFile&)>& AChange) const;
  void Sleep(std::int32_t AMilliseconds) const;

private:
  std::string FFileName;
  TKernelLogSleeper FSleeper;
};

class TCustomLogSection : public TObject {
public:
  // Tries a save this often, waiting this long after each failure.
  static constexpr std::int32_t SaveAttempts = 5;
  static constexpr std::int32_t SaveRetryMilliseconds = 1000;

  explicit TCustomLogSection(std::string ASectionName) : FSectionName(std::move(ASectionName)) {}
  std::string ClassName() const override { return "TCustomLogSection"; }

  TDateTime DateTime() const { return FDateTime; }
  // The numbered name when the section has one, else the name it was made with.
  std::string SectionName() const;

  bool Exists(const TKernelLogIniFile& AIniFile) const;
  // Reads the section; false (no exception) when it cannot be read or its date does not parse.
  virtual bool LoadFromLog(const TKernelLogIniFile& AIniFile);
  // Erases the section when it exists and answers whether it still exists; false when it did not exist.
  bool RemoveFromLog(const TKernelLogIniFile& AIniFile);
  // Writes the section with the moment of writing as its date; up to
  // SaveAttempts tries, SaveRetryMilliseconds after each failure (the last too).
  bool SaveToLog(const TKernelLogIniFile& AIniFile);

  // The log's date and time texts.
  static std::string DateTimeToLogText(TDateTime AValue);
  // "dd-mm-yyyy", optionally followed by blanks and a time, or a time alone
  // ("h[:m[:s[.z]]]"); false for any other text.
  static bool TryLogTextToDateTime(const std::string& AText, TDateTime& AValue);

protected:
  virtual std::string DoGetSectionName() const { return {}; }
  // Writes the section's keys into the file's content (the date last for "General").
  virtual void DoSaveToLog(TMemIniFile& AIniFile);
  // Reads the date of the section from the content: false when it does not parse.
  bool LoadDateTime(const TMemIniFile& AIniFile);
  void WriteDateTime(TMemIniFile& AIniFile);

private:
  TDateTime FDateTime = 0;
  std::string FSectionName;
};

class TGeneralLogSection : public TCustomLogSection {
public:
  static constexpr const char* SectionNameText = "General";
  // The text of a parameter index outside the list.
  static constexpr const char* NoParam = "NO_PARAM";

  TGeneralLogSection() : TCustomLogSection(SectionNameText) { Clear(); }
  std::string ClassName() const override { return "TGeneralLogSection"; }

  // Empty, 0, empty, empty, -1, 0 and no parameters.
  void Clear();
  bool LoadFromLog(const TKernelLogIniFile& AIniFile) override;

  // -1 when the list holds the text already (letter case ignored), else the new item's index.
  std::int32_t AddErrorParam(const std::string& AParam);
  // The item, or NO_PARAM outside the list.
  std::string GetErrorParam(std::int32_t AParamIndex) const;
  std::string GetErrorParams() const;

  const std::string& ErrorMsg() const { return FErrorMsg; }
  void SetErrorMsg(const std::string& AValue) { FErrorMsg = AValue; }
  std::int32_t Version() const { return FVersion; }
  void SetVersion(std::int32_t AValue) { FVersion = AValue; }
  const std::string& CalcMode() const { return FCalcMode; }
  void SetCalcMode(const std::string& AValue) { FCalcMode = AValue; }
  const std::string& CalcType() const { return FCalcType; }
  void SetCalcType(const std::string& AValue) { FCalcType = AValue; }
  std::int32_t ErrorCode() const { return FErrorCode; }
  void SetErrorCode(std::int32_t AValue) { FErrorCode = AValue; }
  std::int32_t StepsCount() const { return FStepsCount; }
  void SetStepsCount(std::int32_t AValue) { FStepsCount = AValue; }
  const std::vector<std::string>& ErrorParams() const { return FErrorParams; }

protected:
  void DoSaveToLog(TMemIniFile& AIniFile) override;

private:
  std::string FErrorMsg;
  std::int32_t FVersion = 0;
  std::string FCalcMode;
  std::string FCalcType;
  std::int32_t FErrorCode = -1;
  std::int32_t FStepsCount = 0;
  std::vector<std::string> FErrorParams;
};

class TStepLogSection : public TCustomLogSection {
public:
  explicit TStepLogSection(std::int32_t ANumber) : TCustomLogSection(""), FNumber(ANumber) {}
  std::string ClassName() const override { return "TStepLogSection"; }

  // "Step%.3d" of the number.
  static std::string GetNumberedSectionName(std::int32_t ANumber);
  // The lead number and whether it finished, then the date: true only when all read.
  bool LoadFromLog(const TKernelLogIniFile& AIniFile) override;

  bool DoneWithLead() const { return FDoneWithLead; }
  void SetDoneWithLead(bool AValue) { FDoneWithLead = AValue; }
  std::int32_t Number() const { return FNumber; }
  void SetNumber(std::int32_t AValue) { FNumber = AValue; }
  std::int32_t LeadNumber() const { return FLeadNumber; }
  void SetLeadNumber(std::int32_t AValue) { FLeadNumber = AValue; }

protected:
  std::string DoGetSectionName() const override { return GetNumberedSectionName(FNumber); }
  void DoSaveToLog(TMemIniFile& AIniFile) override;

private:
  bool FDoneWithLead = false;
  std::int32_t FNumber = 0;
  std::int32_t FLeadNumber = -1;
};

class TKernelLogFile : public TObject {
public:
  static constexpr std::int32_t OpenAttempts = 50;
  static constexpr std::int32_t OpenRetryMilliseconds = 200;

  // Opens the log and reads its general section (its step sections hold
  // defaults until refreshed); an empty sleeper sleeps for real. The last
  // error passes on when all opening attempts fail.
  explicit TKernelLogFile(const std::string& ALogFileName, TKernelLogSleeper ASleeper = {});
  ~TKernelLogFile() override;
  TKernelLogFile(const TKernelLogFile&) = delete;
  TKernelLogFile& operator=(const TKernelLogFile&) = delete;

  std::string ClassName() const override { return "TKernelLogFile"; }

  // Reads "General" from the file again and answers its step count.
  std::int32_t GetStepsCount();
  void RefreshGeneral();
  // Reads one step section (nothing for a step that fails the step test).
  void RefreshStep(std::int32_t AIndex);
  // -1 and false for a step that fails the step test.
  std::int32_t GetStepLeadNr(std::int32_t AStepNr);
  bool GetStepDoneWithLead(std::int32_t AStepNr);
  // In memory; ignored for a step that fails the step test.
  void SetStepLeadNr(std::int32_t AStepNr, std::int32_t AValue);
  void SetStepDoneWithLead(std::int32_t AStepNr, bool AValue);
  bool SaveGeneral();
  // Ignored (false) for a step that fails the step test.
  bool SaveStep(std::int32_t AStepNr);
  // Sets and saves the step's section, a new one when the step test fails
  // (then the step count grows by one and "General" is saved too).
  void AddStep(std::int32_t AStepID, std::int32_t ALeadNumber, bool ADoneWithLead);
  // Erases every step section of the list from the file, lowers the step
  // count by as many and saves "General".
  void RemoveAllSteps();

  std::int32_t AddErrorParam(const std::string& AParam) { return FGeneral->AddErrorParam(AParam); }
  std::string GetErrorParam(std::int32_t AParamIndex) const { return FGeneral->GetErrorParam(AParamIndex); }
  std::string GetErrorParams() const { return FGeneral->GetErrorParams(); }

  std::int32_t Version() const { return FGeneral->Version(); }
  void SetVersion(std::int32_t AValue) { FGeneral->SetVersion(AValue); }
  TKernelCalcMode CalcMode() const { return StrToCalcMode(FGeneral->CalcMode()); }
  void SetCalcMode(TKernelCalcMode AValue) { FGeneral->SetCalcMode(CalcModeToStr(AValue)); }
  std::int32_t ErrorCode() const { return FGeneral->ErrorCode(); }
  void SetErrorCode(std::int32_t AValue) { FGeneral->SetErrorCode(AValue); }
  const std::string& ErrorMsg() const { return FGeneral->ErrorMsg(); }
  void SetErrorMsg(const std::string& AValue) { FGeneral->SetErrorMsg(AValue); }
  TGeneralLogSection& General() const { return *FGeneral; }
  // The number of step sections of the list.
  std::int32_t StepListCount() const { return FStepCount; }
  const TKernelLogIniFile& IniFile() const { return *FIniFile; }

  static std::string CalcModeToStr(TKernelCalcMode AValue);
  // kcmAdvanced for exactly "Advanced", kcmFlow for exactly "Flow", else kcmClassic.
  static TKernelCalcMode StrToCalcMode(const std::string& AValue);
  // Empty for a code outside the table.
  static std::string CalcTypeToStr(std::int32_t AValue);
  // 0 for a text outside the table (letter case matters).
  static std::int32_t StrToCalcType(const std::string& AValue);

private:
  // The step test: the file's step count is above 0 and the list's last
  // section has a number of at least AStepNr. A negative step passes and then
  // meets the list's index error.
  bool HasStep(std::int32_t AStepNr);
  // The section at list position AIndex (made on first use: the list holds
  // defaults numbered by position until a section is read or replaced).
  TStepLogSection& StepAt(std::int32_t AIndex);

  std::unique_ptr<TKernelLogIniFile> FIniFile;
  std::unique_ptr<TGeneralLogSection> FGeneral;
  // The list of step sections: FStepCount entries; those used so far are made.
  std::int32_t FStepCount = 0;
  std::map<std::int32_t, std::unique_ptr<TStepLogSection>> FSteps;
};

}  // namespace qvx
