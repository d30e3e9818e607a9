/*
 * Decides which project file, step and call type to open, whichever way the request arrives.
 * Recent entries, file names and binary requests each have a Resolve method that returns a
 * TOpenTarget, or nothing when the request is refused. CanGetProjectFile settles the name first;
 * for recent entries and file names CheckProjectStatus then yields a status number that
 * CallTypeForStatus can turn into a call type, asking the user where needed. Binary requests skip
 * that status check and keep their own step and call type. Their encoder and decoders share one
 * byte layout and must change together.
 */
#include "ui/views/OpenProjectController.h"

#include <cstring>
#include <filesystem>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "core/HiddenSettings.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "ui/views/ProjectPackage.h"

namespace qvx {

namespace open_project_controller {

constexpr std::size_t kCodeBytes = 4;
constexpr std::size_t kBlockHeadBytes = 5;

// Reads the lowest byte first on any machine: 05 00 00 00 gives 5 and FF FF FF FF gives -1. The
// caller must make sure that four bytes are there.
std::int32_t ReadInt32(const std::uint8_t* ABytes) {
  const std::uint32_t value = std::uint32_t(ABytes[0]) | (std::uint32_t(ABytes[1]) << 8) |
                              (std::uint32_t(ABytes[2]) << 16) | (std::uint32_t(ABytes[3]) << 24);
  return static_cast<std::int32_t>(value);
}

// Writes the lowest byte first, the order ReadInt32 expects: 300 becomes 2C 01 00 00.
void AppendUInt32(std::vector<std::uint8_t>& ABytes, std::uint32_t AValue) {
  for (int shift = 0; shift < 32; shift += 8) ABytes.push_back(static_cast<std::uint8_t>(AValue >> shift));
}

// The text before the last opening bracket, without the blank before it.
std::string EntryFileName(const std::string& AEntry) {
  // Searching from the end keeps brackets in folder names: "/p (old)/a.q3d (Step 12)" gives "/p
  // (old)/a.q3d".
  const std::size_t bracket = AEntry.rfind('(');
  std::string file = bracket == std::string::npos ? AEntry : AEntry.substr(0, bracket);
  if (bracket != std::string::npos && !file.empty() && file.back() == ' ') file.pop_back();
  return file;
}

void ShowCannotOpen(const std::string& AFileName) {
  ShowErrorMessage(Format(TranslateText("The selected calculation step was not found.") + "\r\n" +
                              TranslateText("The mesh has not been generated for this project.") + "\r\n" +
                              TranslateText("The selected project \"%s\" cannot be opened with vistar."),
                          {StripLongPathPrefix(AFileName)}),
                   TranslateText("Error"));
}

bool gAutomationFlag = false;

void ShowUnableToFind() { ShowWarningMessage(TranslateText("Unable to find project."), TranslateText("Warning")); }

}  // namespace open_project_controller

using namespace open_project_controller;

TCallType CallTypeFromName(std::string_view AName) {
  TCallType result = TCallType::cltUndefined;
  const auto& names = CallTypeIdentifiers();
  // The index of a name is taken as its enum value, so CallTypeIdentifiers must keep the enum's
  // order. An unknown name leaves cltUndefined.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameTextAscii(names[i], AName)) result = static_cast<TCallType>(i);
  return result;
}

bool GetAutomationFlag() { return gAutomationFlag; }
void SetAutomationFlag(bool AValue) { gAutomationFlag = AValue; }

TProjectType DetermineProductPackage() { return ptQuelto3DComplete; }
TProjectMode DetermineProductMode() {
  return GetHiddenSetting("HIDE_BETA_DETAILS") ? TProjectMode::pmFull : TProjectMode::pmBeta;
}

// Works on the numeric values: 1 to 6 and 9 to 11 pass, while 0, 7, 8 and anything above 11 fail.
// Renumbering TCallType changes what is accepted.
bool IsAcceptedCallType(TCallType ACallType) {
  const auto value = static_cast<std::uint8_t>(ACallType);
  return (value >= 1 && value <= 6) || (value >= 9 && value <= 11);
}

// Codes outside this table, such as 10 or 12, are not dropped here: cltUndefined travels on to
// ResolveCopyDataRequest, which tells the user.
TCallType CallTypeOfCopyDataCode(std::uint32_t ACode) {
  switch (ACode) {
    case 6: return TCallType::cltMeshPointSelection;
    case 7: return TCallType::cltGeneratedMesh;
    case 8: return TCallType::cltPreview;
    case 9: return TCallType::cltWaterPreview;
    case 11: return TCallType::cltProjectFile;
    case 13: return TCallType::cltPreviewIntermediateResults;
    default: return TCallType::cltUndefined;
  }
}

// The block holds four step bytes, one length byte and the file name without a terminator. With a
// call type numbered above 2, 03 00 00 00 08 followed by /p/a.q3d gives step 3 and that name;
// bytes after the name are ignored.
std::optional<TCopyDataRequest> DecodeCopyDataRequest(std::uint32_t ACode, std::span<const std::uint8_t> ABlock) {
  if (ABlock.size() < kBlockHeadBytes) return std::nullopt;
  const std::size_t length = ABlock[4];
  // A name cut short refuses the whole request instead of giving a partial path.
  if (ABlock.size() < kBlockHeadBytes + length) return std::nullopt;
  TCopyDataRequest request;
  request.Code = ACode;
  request.CallType = CallTypeOfCopyDataCode(ACode);
  request.Step = ReadInt32(ABlock.data());
  const auto callType = static_cast<std::uint8_t>(request.CallType);
  // For call types numbered 0 to 2 the step that was sent is dropped.
  if (callType <= 2) request.Step = 0;
  request.FileName.assign(reinterpret_cast<const char*>(ABlock.data() + kBlockHeadBytes), length);
  return request;
}

// A message is a block with its code in the four bytes before it. When only those four are there,
// DecodeCopyDataRequest refuses the empty rest.
std::optional<TCopyDataRequest> DecodeCopyDataMessage(std::span<const std::uint8_t> AMessage) {
  if (AMessage.size() < kCodeBytes) return std::nullopt;
  const auto code = static_cast<std::uint32_t>(ReadInt32(AMessage.data()));
  return DecodeCopyDataRequest(code, AMessage.subspan(kCodeBytes));
}

// Writes what DecodeCopyDataMessage reads. A name of 8 bytes gives a message of 4 + 5 + 8 = 17
// bytes.
std::vector<std::uint8_t> EncodeCopyDataMessage(std::uint32_t ACode, std::int32_t AStep, const std::string& AFileName) {
  // The length travels in one byte; 256 would be written as 0 and the name lost to the reader.
  if (AFileName.size() > 255)
    throw EArgumentException(Format("A file name of %d bytes does not fit the request", {AFileName.size()}));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kCodeBytes + kBlockHeadBytes + AFileName.size());
  AppendUInt32(bytes, ACode);
  AppendUInt32(bytes, static_cast<std::uint32_t>(AStep));
  bytes.push_back(static_cast<std::uint8_t>(AFileName.size()));
  bytes.insert(bytes.end(), AFileName.begin(), AFileName.end());
  return bytes;
}

// Gives the full size once nine bytes are there: index 8 holds the name's length, so a value of 8
// means 17 bytes in all. An empty result means that the head is still too short.
std::optional<std::size_t> CopyDataMessageSize(std::span<const std::uint8_t> AHead) {
  if (AHead.size() < kCodeBytes + kBlockHeadBytes) return std::nullopt;
  return kCodeBytes + kBlockHeadBytes + AHead[kCodeBytes + 4];
}

// Splits "/p/a.q3d (Step 12)" into "/p/a.q3d" and "12"; inside the brackets only the part after
// the last blank is the step. Without an opening bracket both outputs stay untouched.
bool SplitRecentEntry(const std::string& AEntry, std::string& AFileName, std::string& AStepText) {
  const std::size_t open = AEntry.rfind('(');
  if (open == std::string::npos) return false;
  AFileName = EntryFileName(AEntry);
  std::string inside = AEntry.substr(open + 1);
  // When the closing bracket is missing, the text runs to the end of the entry.
  if (const std::size_t close = inside.rfind(')'); close != std::string::npos) inside.resize(close);
  const std::size_t blank = inside.rfind(' ');
  AStepText = blank == std::string::npos ? inside : inside.substr(blank + 1);
  return true;
}

VersionCompatibility::TProductType ProductTypeOfRecentEntry(const std::string& AEntry) {
  const std::string file = EntryFileName(AEntry);
  if (EndsTextAscii(".qvx", file)) {
    const std::size_t delimiter = file.rfind('/');
    // A .qvx file shows its product only by its folder. In "/p/a.q2dxdat/Data.qvx" the last slash
    // is at 12, so the eight characters from 4 on are ".q2dxdat" and the result is pt2DX. The test
    // against 8 keeps the start of substr from going below zero.
    if (delimiter != std::string::npos && delimiter >= 8 && SameTextAscii(file.substr(delimiter - 8, 8), ".q2dxdat"))
      return pt2DX;
    return pt3D;
  }
  if (EndsTextAscii(".q2dx", file)) return pt2DX;
  if (EndsTextAscii(".q3d", file)) return pt3D;
  return ptUnsupported;
}

// A program type of ptUnsupported switches the filter off; otherwise the types must match, which
// keeps out entries of unknown type.
bool RecentEntryPasses(VersionCompatibility::TProductType AProgramProductType, const std::string& AEntry) {
  return AProgramProductType == ptUnsupported || AProgramProductType == ProductTypeOfRecentEntry(AEntry);
}

TOpenProjectController::TOpenProjectController()
    : CanGetProjectFile(&TProjectDir::CanGetProjectFile),
      CheckProjectStatus(&TProjectDir::CheckProjectStatus),
      UnpackPackage([](std::string& AFileName) {
        return DecompressProjectPackage(
            AFileName, [](const std::string& AText) { ShowErrorMessage(AText, TranslateText("Error")); });
      }) {}

// Status 2 takes the mesh without asking, 3 asks about it, 4 leaves the choice to ChooseCallType
// and 6 means results. The rest, 5 included, show an error and give cltUndefined.
TCallType TOpenProjectController::CallTypeForStatus(std::uint8_t AStatus, const std::string& AFileName) {
  switch (AStatus) {
    case 2: return TCallType::cltGeneratedMesh;
    case 3: {
      const std::string text = Format(TranslateText("The selected calculation step was not found.") + "\r\n" +
                                          TranslateText("The file \"%s\" has probably been removed.") + "\r\n" +
                                          TranslateText("Do you want to view the generated mesh?"),
                                      {StripLongPathPrefix(AFileName)});
      return AskYesNo(text, TranslateText("Error")) ? TCallType::cltGeneratedMesh : TCallType::cltUndefined;
    }
    case 4: {
      // With no ChooseCallType set there is nobody to ask, so nothing is opened.
      const TCallType chosen = ChooseCallType ? ChooseCallType(AFileName) : TCallType::cltUndefined;
      // The dialog offers the mesh, the preview or nothing.
      if (chosen == TCallType::cltGeneratedMesh || chosen == TCallType::cltPreview) return chosen;
      return TCallType::cltUndefined;
    }
    case 6: return TCallType::cltCalculationResults;
    default: ShowCannotOpen(AFileName); return TCallType::cltUndefined;
  }
}

bool TOpenProjectController::CheckStatus(const std::string& AFileName, std::int32_t& AStep, TCallType& ACallType) {
  const std::uint8_t status = CheckProjectStatus(AFileName, AStep, ACallType);
  // A status of 5 or more keeps the call type and step as CheckProjectStatus left them, so from
  // here CallTypeForStatus sees only 0 to 4.
  if (status < 5) {
    ACallType = CallTypeForStatus(status, AFileName);
    // Only status 4 keeps the step. After status 3 and a yes, the step becomes -1 here and then 0
    // below, since the call type is now the mesh.
    if (status != 4) AStep = -1;
  }
  if (ACallType == TCallType::cltGeneratedMesh) AStep = 0;
  return ACallType == TCallType::cltGeneratedMesh || ACallType == TCallType::cltPreview ||
         ACallType == TCallType::cltCalculationResults || ACallType == TCallType::cltProjectFile;
}

std::optional<TOpenTarget> TOpenProjectController::ResolveRecentEntry(const std::string& AEntry) {
  std::string file, stepText;
  if (!SplitRecentEntry(AEntry, file, stepText)) {
    file = AEntry;
    stepText.clear();
  }
  TOpenTarget target;
  // File and step travel in one string, such as "/p/a.q3d|12"; without a step the bar stays at the
  // end.
  target.FileName = file + "|" + stepText;
  if (!CanGetProjectFile(target.FileName, target.Step, target.CallType)) {
    // The second try is a file named Data beside the listed one with the same extension, so
    // "/p/x.qvx" becomes "/p/Data.qvx".
    const std::filesystem::path path(file);
    std::string folder = path.parent_path().string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    target.FileName = folder + "Data" + path.extension().string();
    if (!CanGetProjectFile(target.FileName, target.Step, target.CallType)) {
      ShowUnableToFind();
      return std::nullopt;
    }
  }
  const std::uint8_t status = CheckProjectStatus(target.FileName, target.Step, target.CallType);
  // Unlike CheckStatus, this takes the call type from the status alone, so only status 6 leads to
  // results and keeps the step; mesh and preview open with step 0.
  switch (CallTypeForStatus(status, target.FileName)) {
    case TCallType::cltGeneratedMesh: return TOpenTarget{target.FileName, 0, TCallType::cltGeneratedMesh};
    case TCallType::cltPreview: return TOpenTarget{target.FileName, 0, TCallType::cltPreview};
    case TCallType::cltCalculationResults:
      return TOpenTarget{target.FileName, target.Step, TCallType::cltCalculationResults};
    default: ShowUnableToFind(); return std::nullopt;
  }
}

std::optional<TOpenTarget> TOpenProjectController::ResolveProjectFile(const std::string& AFileName) {
  TOpenTarget target{AFileName, -1, TCallType::cltUndefined};
  // Works on the name by reference, so it must precede CanGetProjectFile, which then sees whatever
  // name the unpacking leaves.
  if (UnpackPackage) UnpackPackage(target.FileName);
  if (!CanGetProjectFile(target.FileName, target.Step, target.CallType)) return std::nullopt;
  if (!CheckStatus(target.FileName, target.Step, target.CallType)) return std::nullopt;
  return target;
}

std::optional<TOpenTarget> TOpenProjectController::ResolveCopyDataRequest(const TCopyDataRequest& ARequest) {
  // Tested before the file is looked up, so an unsupported code is reported by its number whatever
  // the file is.
  if (ARequest.CallType == TCallType::cltUndefined) {
    ShowErrorMessageFmt(TranslateText("This application does not support opening the%sspecified project %s with call "
                                      "type %d"),
                        {std::string("\r\n"), ARequest.FileName, static_cast<std::int64_t>(ARequest.Code)},
                        TranslateText("Error"));
    return std::nullopt;
  }
  TOpenTarget target{ARequest.FileName, -1, TCallType::cltUndefined};
  // Only the normalised file name counts; the request's step and call type stay.
  if (!CanGetProjectFile(target.FileName, target.Step, target.CallType)) return std::nullopt;
  target.Step = ARequest.Step;
  target.CallType = ARequest.CallType;
  return target;
}

// 0 means that AOpen accepted the target. A bad block, a refused project, false from AOpen and an
// exception derived from std::exception all give 1.
std::uint8_t TOpenProjectController::AnswerCopyDataRequest(
    std::uint32_t ACode, std::span<const std::uint8_t> ABlock,
    const std::function<bool(const TOpenTarget& ATarget)>& AOpen) {
  try {
    const std::optional<TCopyDataRequest> request = DecodeCopyDataRequest(ACode, ABlock);
    if (!request) return 1;
    const std::optional<TOpenTarget> target = ResolveCopyDataRequest(*request);
    if (!target) return 1;
    return AOpen(*target) ? 0 : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

// Refuses in two ways: a call type outside the accepted set throws, while cltCurveResults shows a
// message and gives false.
bool TOpenProjectController::AcceptOpenCallType(TCallType ACallType) {
  if (!IsAcceptedCallType(ACallType))
    throw Exception(Format("Unexpected CallType: %d", {static_cast<std::int32_t>(ACallType)}));
  if (ACallType == TCallType::cltCurveResults) {
    ShowErrorMessage(TranslateText(CurveResultsRefusal), TranslateText("Error"));
    return false;
  }
  return true;
}

}  // namespace qvx
