/*
 * Keeps the calculation log's sections in memory and moves them to and from an INI file on disk.
 * Loading and saving go through TKernelLogIniFile: a load parses the whole file anew, and a save
 * parses it, lets the section write its keys into that content and replaces the file.
 * TKernelLogFile owns the file object, the general section and a sparse list of step sections,
 * which it makes on first use. Its step methods first pass a step test that reloads the general
 * section, then work on the section in memory; a step's own keys are read only by RefreshStep.
 * Load and save failures come back as false.
 */
#include "project/manager/KernelLogFile.h"

#include <array>
#include <chrono>
#include <limits>
#include <thread>
#include <unordered_set>
#include <utility>

#include "core/FileHelpers.h"
#include "core/TextHelpers.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"
#include "project/CaseInsensitiveFiles.h"
#include "project/MemIniFile.h"

namespace qvx {

namespace kernel_log_file {

constexpr const char* DateTimeKey = "DateTime";
constexpr char ErrorParamsDelimiter = '|';
// Stands in for an absent DateTime key. It parses as a time alone, hour 0, so a section without a
// date, or one that is absent altogether, still loads, with the date value 0 and the defaults of
// its other keys.
constexpr const char* MissingDateTime = "0";
constexpr const char* Utf8Bom = "\xEF\xBB\xBF";
// Two-digit years are read within this many years before the current one.
constexpr int TwoDigitYearCenturyWindow = 50;

// The codes have gaps, so the table is searched from the front in both directions instead of being
// indexed by code.
struct TCalcTypeText {
  std::int32_t Code;
  const char* Text;
};

// The kernel's texts of the calculation types.
constexpr std::array<TCalcTypeText, 29> CalcTypeTexts{{
    {10, "K0"},
    {15, "K0 + SteadyState"},
    {70, "Plastic Drained"},
    {71, "Plastic Drained (updated mesh)"},
    {72, "Safety Drained"},
    {73, "Safety Drained + UpdatedMesh"},
    {75, "Plastic Drained + SteadyState"},
    {76, "Plastic Drained (updated mesh) + SteadyState"},
    {77, "Plastic Drained + Transient"},
    {78, "Plastic Drained (updated mesh) + Transient"},
    {80, "Plastic"},
    {81, "Plastic (updated mesh)"},
    {82, "Safety Undrained"},
    {83, "Safety Undrained (updated mesh)"},
    {85, "Plastic + SteadyState"},
    {86, "Plastic (updated mesh) + SteadyState"},
    {87, "Plastic + Transient"},
    {88, "Plastic (updated mesh) + Transient"},
    {120, "Consolidation EPP"},
    {121, "Consolidation EPP (updated mesh)"},
    {125, "Consolidation EPP + SteadyState)"},
    {126, "Consolidation EPP (updated mesh) + SteadyState"},
    {130, "Consolidation TPP"},
    {140, "GWF SteadyState"},
    {150, "GWF Transient"},
    {250, "DynamicAnalysis Drained"},
    {260, "DynamicAnalysis Undrained"},
    {270, "Free Vibration Drained"},
    {280, "Free Vibration Undrained"},
}};

// Indexed by the ordinal of TKernelCalcMode, so the order here must stay that of the enumeration:
// classic, advanced, flow.
constexpr std::array<const char*, 3> CalcModeTexts{"Classic", "Advanced", "Flow"};

// Counts as the run-time library does, wrapping around at the ends of the integer range.
std::int32_t WrappingAdd(std::int32_t A, std::int64_t B) {
  // The sum is made in 64 bits, where these operands cannot overflow, and then cut to 32 bits:
  // 2147483647 plus 1 gives -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(A) + B));
}

// "True"/"False" in any letter case, or a number (0 false); ADefault otherwise.
bool ReadLenientBool(const TMemIniFile& AIniFile, const std::string& ASection, std::string_view AKey, bool ADefault) {
  // A missing key reads as empty text, which matches neither word, so it ends at the number test
  // like any other text. A 2 reads as true, since only 0 counts as false.
  const std::string text(Trim(AIniFile.ReadString(ASection, AKey, "")));
  if (SameTextAscii(text, "True")) return true;
  if (SameTextAscii(text, "False")) return false;
  std::int32_t number = 0;
  return TryStrToInt(text, number) ? number != 0 : ADefault;
}

// A free function, so that the constructor of TKernelLogFile can also wait when it has no file
// object to ask.
void SleepWith(const TKernelLogSleeper& ASleeper, std::int32_t AMilliseconds) {
  if (ASleeper) ASleeper(AMilliseconds);
  else std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

// A text position over the characters of a date and time.
class TScanner {
public:
  // Keeps only a view: the text passed in must outlive the scanner.
  explicit TScanner(std::string_view AText) : FText(AText) {}
  bool AtEnd() const { return FPos >= FText.size(); }
  void SkipBlanks() {
    while (!AtEnd() && FText[FPos] == ' ') ++FPos;
  }
  // Moves on only when the character matches. A failed test consumes nothing, so callers can use
  // it to probe for optional separators.
  bool Char(char AChar) {
    if (AtEnd() || FText[FPos] != AChar) return false;
    ++FPos;
    return true;
  }
  // Up to nine decimal digits; ADigits tells how many were read.
  bool Number(int& AValue, int* ADigits = nullptr) {
    int digits = 0;
    AValue = 0;
    // The limit of nine digits keeps the value within int (at most 999999999). A tenth digit stays
    // unread and then fails the separator or end test that follows.
    while (!AtEnd() && FText[FPos] >= '0' && FText[FPos] <= '9' && digits < 9) {
      AValue = AValue * 10 + (FText[FPos++] - '0');
      ++digits;
    }
    if (ADigits) *ADigits = digits;
    return digits > 0;
  }
  std::size_t Pos() const { return FPos; }
  void SetPos(std::size_t APos) { FPos = APos; }

private:
  std::string_view FText;
  std::size_t FPos = 0;
};

// Takes "h", "h:m", "h:m:s" or "h:m:s.z"; once a separator is there, its number is required. The
// digits after the point are a count of milliseconds, not a fraction: "10:20:30.5" means 5 ms.
bool ScanTime(TScanner& AScanner, TDateTime& AValue) {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  if (!AScanner.Number(hour)) return false;
  if (AScanner.Char(':')) {
    if (!AScanner.Number(minute)) return false;
    if (AScanner.Char(':')) {
      if (!AScanner.Number(second)) return false;
      if (AScanner.Char('.') && !AScanner.Number(millisecond)) return false;
    }
  }
  AScanner.SkipBlanks();
  // Nothing may be left after the time, so trailing text makes it fail. The ranges of the parts
  // are left to TryEncodeTime.
  return AScanner.AtEnd() && TryEncodeTime(hour, minute, second, millisecond, AValue);
}

// Stops right after the year, so that the caller can go on with a time. On failure the scanner
// stays wherever it got to, and the caller has to set it back.
bool ScanDate(TScanner& AScanner, TDateTime& AValue) {
  int day = 0, month = 0, year = 0, yearDigits = 0;
  if (!(AScanner.Number(day) && AScanner.Char('-') && AScanner.Number(month) && AScanner.Char('-') &&
        AScanner.Number(year, &yearDigits)))
    return false;
  // The number of digits decides, not the value: "0024" stays the year 24. For two digits the
  // window starts 50 years back. With 2030 as the current year it starts at 1980: 80 becomes 1980,
  // while 79 first becomes 1979, lies before the window and moves to 2079.
  if (yearDigits <= 2) {
    int currentYear = 0, currentMonth = 0, currentDay = 0;
    DecodeDate(Date(), currentYear, currentMonth, currentDay);
    const int century = currentYear - TwoDigitYearCenturyWindow;
    year += century / 100 * 100;
    if (year < century) year += 100;
  }
  return TryEncodeDate(year, month, day, AValue);
}

}  // namespace kernel_log_file

using namespace kernel_log_file;

// --- the file ----------------------------------------------------------------------------

TKernelLogIniFile::TKernelLogIniFile(std::string AFileName, TKernelLogSleeper ASleeper)
    : FFileName(std::move(AFileName)), FSleeper(std::move(ASleeper)) {}

TKernelLogIniFile::~TKernelLogIniFile() = default;

std::unique_ptr<TMemIniFile> TKernelLogIniFile::Read() const {
  auto ini = std::make_unique<TMemIniFile>();
  // Looked up on every read, because the file may appear, or appear in another letter case, after
  // this object was made.
  const std::string existing = ExistingFileIgnoringCase(FFileName);
  if (!existing.empty()) ini->LoadFromFile(existing);
  return ini;
}

// When reading or AChange raises an exception, it passes on before anything is written, and the
// file keeps its content.
void TKernelLogIniFile::Update(const std::function<void(TMemIniFile&)>& AChange) const {
  std::unique_ptr<TMemIniFile> ini = Read();
  AChange(*ini);
  // Writes to the name the file already has on disk. With FFileName alone, a file system that
  // distinguishes letter case would get a second log beside the first.
  const std::string existing = ExistingFileIgnoringCase(FFileName);
  const std::string target = existing.empty() ? FFileName : existing;
  // The failed replacement becomes an exception because the retry loop of SaveToLog reacts to
  // exceptions only.
  if (!ReplaceFileContent(target, Utf8Bom + ini->GetText()))
    throw EFCreateError(Format("Cannot create file \"%s\"", {target}));
}

void TKernelLogIniFile::Sleep(std::int32_t AMilliseconds) const { SleepWith(FSleeper, AMilliseconds); }

// --- TCustomLogSection -------------------------------------------------------------------

std::string TCustomLogSection::SectionName() const {
  std::string numbered = DoGetSectionName();
  return numbered.empty() ? FSectionName : numbered;
}

// False covers both an absent section and a file that cannot be read.
bool TCustomLogSection::Exists(const TKernelLogIniFile& AIniFile) const {
  try {
    return AIniFile.Read()->SectionExists(SectionName());
  } catch (const Exception&) {
    return false;
  }
}

bool TCustomLogSection::LoadFromLog(const TKernelLogIniFile& AIniFile) {
  try {
    return LoadDateTime(*AIniFile.Read());
  } catch (const Exception&) {
    return false;
  }
}

bool TCustomLogSection::LoadDateTime(const TMemIniFile& AIniFile) {
  TDateTime value = 0;
  // FDateTime changes only after the text has parsed, so a failed load keeps the earlier date.
  if (!TryLogTextToDateTime(AIniFile.ReadString(SectionName(), DateTimeKey, MissingDateTime), value)) return false;
  FDateTime = value;
  return true;
}

// Tries the change once, without the retries of SaveToLog, and then looks at the file again to get
// its answer. True therefore means that the section is still there.
bool TCustomLogSection::RemoveFromLog(const TKernelLogIniFile& AIniFile) {
  if (!Exists(AIniFile)) return false;
  const std::string name = SectionName();
  try {
    AIniFile.Update([&](TMemIniFile& AIni) { AIni.EraseSection(name); });
  } catch (const Exception&) {
    // Still there: the answer says so.
  }
  return Exists(AIniFile);
}

bool TCustomLogSection::SaveToLog(const TKernelLogIniFile& AIniFile) {
  // Each attempt is a complete read, change and replacement, so it starts from the other sections
  // as they are at that moment, and the date is taken anew. If all five fail, the call has blocked
  // for five waits of one second.
  for (std::int32_t attempt = 0; attempt < SaveAttempts; ++attempt) {
    try {
      AIniFile.Update([&](TMemIniFile& AIni) { DoSaveToLog(AIni); });
      return true;
    } catch (const Exception&) {
      AIniFile.Sleep(SaveRetryMilliseconds);
    }
  }
  return false;
}

void TCustomLogSection::DoSaveToLog(TMemIniFile& AIniFile) { WriteDateTime(AIniFile); }

void TCustomLogSection::WriteDateTime(TMemIniFile& AIniFile) {
  // The member keeps the full moment, but the text ends at the minute: a later load gives the same
  // minute with zero seconds.
  FDateTime = Now();
  AIniFile.WriteString(SectionName(), DateTimeKey, DateTimeToLogText(FDateTime));
}

std::string TCustomLogSection::DateTimeToLogText(TDateTime AValue) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  DecodeDateTime(AValue, year, month, day, hour, minute, second, millisecond);
  // 5 March 2024, 09:07:45 becomes "05-03-2024 09:07".
  return Format("%.2d-%.2d-%.4d %.2d:%.2d", {day, month, year, hour, minute});
}

bool TCustomLogSection::TryLogTextToDateTime(const std::string& AText, TDateTime& AValue) {
  // A named copy, because the scanner only views it.
  const std::string text(Trim(AText));
  TScanner scanner(text);
  TDateTime date = 0;
  // A date may stand alone or be followed by a time that uses up the rest. If that time is bad,
  // control falls to the attempt below, which fails as well: read from the start, the day is taken
  // as the hour and the "-" after it is no end. AValue is set on success only.
  if (ScanDate(scanner, date)) {
    scanner.SkipBlanks();
    TDateTime time = 0;
    if (scanner.AtEnd() || ScanTime(scanner, time)) {
      AValue = date + time;
      return true;
    }
  }
  // A time alone.
  scanner.SetPos(0);
  TDateTime time = 0;
  if (!ScanTime(scanner, time)) return false;
  AValue = time;
  return true;
}

// --- TGeneralLogSection ------------------------------------------------------------------

void TGeneralLogSection::Clear() {
  FErrorMsg.clear();
  FVersion = 0;
  FCalcMode.clear();
  FCalcType.clear();
  FErrorCode = -1;
  FStepsCount = 0;
  FErrorParams.clear();
}

bool TGeneralLogSection::LoadFromLog(const TKernelLogIniFile& AIniFile) {
  try {
    const std::unique_ptr<TMemIniFile> ini = AIniFile.Read();
    // The date is tested before any field is assigned, so an unreadable date leaves the whole
    // section, its step count included, as it was before the call.
    if (!LoadDateTime(*ini)) return false;
    const std::string section = SectionName();
    FVersion = ini->ReadInteger(section, "Version", 0);
    FCalcMode = ini->ReadString(section, "CalcMode", "");
    FCalcType = ini->ReadString(section, "CalcType", "");
    FErrorCode = ini->ReadInteger(section, "ErrorCode", -1);
    FErrorMsg = ini->ReadString(section, "ErrorMsg", "");
    FStepsCount = ini->ReadInteger(section, "StepsCount", 0);
    FErrorParams = SetDelimitedText(ini->ReadString(section, "ErrorParams", ""), ErrorParamsDelimiter);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void TGeneralLogSection::DoSaveToLog(TMemIniFile& AIniFile) {
  const std::string section = SectionName();
  AIniFile.WriteInteger(section, "Version", FVersion);
  AIniFile.WriteString(section, "CalcMode", FCalcMode);
  AIniFile.WriteString(section, "CalcType", FCalcType);
  AIniFile.WriteInteger(section, "ErrorCode", FErrorCode);
  AIniFile.WriteString(section, "ErrorMsg", FErrorMsg);
  AIniFile.WriteInteger(section, "StepsCount", FStepsCount);
  AIniFile.WriteString(section, "ErrorParams", GetErrorParams());
  TCustomLogSection::DoSaveToLog(AIniFile);
}

std::int32_t TGeneralLogSection::AddErrorParam(const std::string& AParam) {
  for (const std::string& param : FErrorParams)
    if (SameTextAscii(param, AParam)) return -1;
  FErrorParams.push_back(AParam);
  return static_cast<std::int32_t>(FErrorParams.size()) - 1;
}

std::string TGeneralLogSection::GetErrorParam(std::int32_t AParamIndex) const {
  // The test for a negative index must come first, since the cast would turn it into a huge
  // unsigned number.
  if (AParamIndex < 0 || static_cast<std::size_t>(AParamIndex) >= FErrorParams.size()) return NoParam;
  return FErrorParams[static_cast<std::size_t>(AParamIndex)];
}

std::string TGeneralLogSection::GetErrorParams() const { return GetDelimitedText(FErrorParams, ErrorParamsDelimiter); }

// --- TStepLogSection ---------------------------------------------------------------------

std::string TStepLogSection::GetNumberedSectionName(std::int32_t ANumber) { return Format("Step%.3d", {ANumber}); }

bool TStepLogSection::LoadFromLog(const TKernelLogIniFile& AIniFile) {
  try {
    const std::unique_ptr<TMemIniFile> ini = AIniFile.Read();
    const std::string section = SectionName();
    // Unlike in the general section, the lead values are assigned before the date is tested: after
    // a false answer they may already be those of the file.
    FLeadNumber = ini->ReadInteger(section, "LeadNumber", -1);
    FDoneWithLead = ReadLenientBool(*ini, section, "LeadFinished", false);
    return LoadDateTime(*ini);
  } catch (const Exception&) {
    return false;
  }
}

void TStepLogSection::DoSaveToLog(TMemIniFile& AIniFile) {
  TCustomLogSection::DoSaveToLog(AIniFile);
  const std::string section = SectionName();
  AIniFile.WriteInteger(section, "LeadNumber", FLeadNumber);
  AIniFile.WriteString(section, "LeadFinished", FDoneWithLead ? "True" : "False");
}

// --- TKernelLogFile ----------------------------------------------------------------------

TKernelLogFile::TKernelLogFile(const std::string& ALogFileName, TKernelLogSleeper ASleeper) {
  for (std::int32_t attempt = 1;; ++attempt) {
    try {
      FIniFile = std::make_unique<TKernelLogIniFile>(ALogFileName, ASleeper);
      FGeneral = std::make_unique<TGeneralLogSection>();
      FGeneral->LoadFromLog(*FIniFile);
      FSteps.clear();
      // The length of the list is taken here once, with a negative count as 0. Later reloads of
      // the general section do not change it; only AddStep and RemoveAllSteps do.
      FStepCount = std::max<std::int32_t>(0, FGeneral->StepsCount());
      return;
    } catch (const Exception&) {
      FGeneral.reset();
      FSteps.clear();
      FStepCount = 0;
      // The last failure passes on without a wait, so at most 49 waits of 200 ms, 9.8 seconds,
      // come before the error.
      if (attempt >= OpenAttempts) throw;
      SleepWith(ASleeper, OpenRetryMilliseconds);
    }
  }
}

TKernelLogFile::~TKernelLogFile() {
  FSteps.clear();
  FGeneral.reset();
  FIniFile.reset();
}

TStepLogSection& TKernelLogFile::StepAt(std::int32_t AIndex) {
  // Must come before the map access, which would insert an entry for any index it is given.
  if (AIndex < 0 || AIndex >= FStepCount) lists_detail::RaiseListIndexError(AIndex);
  auto& section = FSteps[AIndex];
  if (!section) section = std::make_unique<TStepLogSection>(AIndex);
  return *section;
}

bool TKernelLogFile::HasStep(std::int32_t AStepNr) {
  // This reads the file on every step test, so each step method below costs at least one read. The
  // list length is tested separately, since the file's count may have grown while the list is
  // still empty.
  if (GetStepsCount() <= 0 || FStepCount == 0) return false;
  // With three untouched entries the last one has number 2: step 2 passes and step 3 does not.
  if (StepAt(FStepCount - 1).Number() < AStepNr) return false;
  // The section used is the one at that list position (a negative one raises the list's error).
  StepAt(AStepNr);
  return true;
}

std::int32_t TKernelLogFile::GetStepsCount() {
  // The reload replaces every field of the general section, so values set in memory must be saved
  // with SaveGeneral before anything asks for the step count or runs the step test.
  RefreshGeneral();
  return FGeneral->StepsCount();
}

void TKernelLogFile::RefreshGeneral() { FGeneral->LoadFromLog(*FIniFile); }

void TKernelLogFile::RefreshStep(std::int32_t AIndex) {
  if (HasStep(AIndex)) StepAt(AIndex).LoadFromLog(*FIniFile);
}

std::int32_t TKernelLogFile::GetStepLeadNr(std::int32_t AStepNr) {
  // Apart from the step test this answers from memory; call RefreshStep first to get the lead
  // number the file holds now.
  return HasStep(AStepNr) ? StepAt(AStepNr).LeadNumber() : -1;
}

bool TKernelLogFile::GetStepDoneWithLead(std::int32_t AStepNr) {
  return HasStep(AStepNr) && StepAt(AStepNr).DoneWithLead();
}

void TKernelLogFile::SetStepLeadNr(std::int32_t AStepNr, std::int32_t AValue) {
  // Changes the section in memory only; SaveStep brings it to the file.
  if (HasStep(AStepNr)) StepAt(AStepNr).SetLeadNumber(AValue);
}

void TKernelLogFile::SetStepDoneWithLead(std::int32_t AStepNr, bool AValue) {
  if (HasStep(AStepNr)) StepAt(AStepNr).SetDoneWithLead(AValue);
}

bool TKernelLogFile::SaveGeneral() { return FGeneral->SaveToLog(*FIniFile); }

bool TKernelLogFile::SaveStep(std::int32_t AStepNr) { return HasStep(AStepNr) && StepAt(AStepNr).SaveToLog(*FIniFile); }

void TKernelLogFile::AddStep(std::int32_t AStepID, std::int32_t ALeadNumber, bool ADoneWithLead) {
  std::unique_ptr<TStepLogSection> added;
  TStepLogSection* section = nullptr;
  if (HasStep(AStepID)) {
    section = &StepAt(AStepID);
  } else {
    // The new section stays outside the list until it has been written. Its name comes from
    // AStepID, not from the list position it gets below.
    added = std::make_unique<TStepLogSection>(AStepID);
    section = added.get();
  }
  section->SetLeadNumber(ALeadNumber);
  section->SetDoneWithLead(ADoneWithLead);
  // The step is written before the general section counts it, so that a reader who sees the higher
  // count can already find the section.
  section->SaveToLog(*FIniFile);
  if (!added) return;
  if (FStepCount == std::numeric_limits<std::int32_t>::max()) lists_detail::RaiseListIndexError(FStepCount);
  // The section takes the next position whatever its number: step 7 added to a list of three sits
  // at position 3 and is named "Step007".
  FSteps[FStepCount++] = std::move(added);
  // Raises the count that the step test has just reloaded, which may differ from the length of the
  // list.
  FGeneral->SetStepsCount(WrappingAdd(FGeneral->StepsCount(), 1));
  FGeneral->SaveToLog(*FIniFile);
}

void TKernelLogFile::RemoveAllSteps() {
  // One change of the file erases every section of the list, in one pass over
  // the file's sections: those made so far by their names, the others
  // (numbered by position) as the file has them.
  try {
    FIniFile->Update([&](TMemIniFile& AIni) {
      std::unordered_set<std::string> made;
      // Names are compared in lower case, so a section is found in whatever letter case the file
      // has it.
      for (const auto& [index, section] : FSteps) made.insert(AsciiLowerCase(section->SectionName()));
      AIni.EraseSections([&](const std::string& AName) {
        if (made.contains(AsciiLowerCase(AName))) return true;
        if (AName.size() < 4 || !SameTextAscii(std::string_view(AName).substr(0, 4), "Step")) return false;
        std::int32_t number = 0;
        const std::string digits = AName.substr(4);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            !TryStrToInt(digits, number))
          return false;
        // Covers the positions whose section was never made. With 12 entries, "Step011" goes,
        // "Step012" is beyond the list, and "Step11" stays because the name of number 11 is
        // "Step011". A position that has a section is judged by that section's own name above.
        return number < FStepCount && !FSteps.contains(number) &&
               SameTextAscii(AName, TStepLogSection::GetNumberedSectionName(number));
      });
    });
  } catch (const Exception&) {
    // The sections stay; the count below still follows the list.
  }
  // Lowers the count by the length of the list and does not set it to 0: a count of 15 with 12
  // entries leaves 3.
  FGeneral->SetStepsCount(WrappingAdd(FGeneral->StepsCount(), -static_cast<std::int64_t>(FStepCount)));
  FSteps.clear();
  FStepCount = 0;
  FGeneral->SaveToLog(*FIniFile);
}

std::string TKernelLogFile::CalcModeToStr(TKernelCalcMode AValue) {
  // The value is used as an index unchecked, so it must be one of the three enumerators.
  return CalcModeTexts[static_cast<std::size_t>(AValue)];
}

TKernelCalcMode TKernelLogFile::StrToCalcMode(const std::string& AValue) {
  if (AValue == CalcModeTexts[Ord(kcmAdvanced)]) return kcmAdvanced;
  if (AValue == CalcModeTexts[Ord(kcmFlow)]) return kcmFlow;
  return kcmClassic;
}

std::string TKernelLogFile::CalcTypeToStr(std::int32_t AValue) {
  for (const TCalcTypeText& entry : CalcTypeTexts)
    if (entry.Code == AValue) return entry.Text;
  return {};
}

std::int32_t TKernelLogFile::StrToCalcType(const std::string& AValue) {
  for (const TCalcTypeText& entry : CalcTypeTexts)
    if (AValue == entry.Text) return entry.Code;
  // No entry has the code 0, so this answer cannot be mistaken for a known type.
  return 0;
}

}  // namespace qvx
