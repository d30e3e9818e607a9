/*
 * Collects the files of a report as chapters, decides whether an existing file may be overwritten,
 * and writes the index that lists the chapters. CanWriteFile turns to TConfirmOverwriteFile when a
 * file exists and no policy is set; that dialog is run by the installed shower or by a message
 * box, and its answer comes back through Action. The shower is shared by the whole process and
 * guarded by ShowerMutex, while chapters, information lines and the overwrite policy belong to one
 * TReportResultData. SaveChapterFile builds the text through ChapterFileText, which first sorts
 * the chapters by the numbers found in their descriptions.
 */
#include "visualization/core/ReportResultData.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <pugixml.hpp>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "model/GenInfo.h"
#include "platform/os/KnownFolders.h"
#include "project/CaseInsensitiveFiles.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace report_result_data {

std::mutex ShowerMutex;
// The function-local static is built on first use, so a shower can be installed even from another
// file's static initialiser. Callers hold ShowerMutex while they use the reference.
TConfirmOverwriteShower& Shower() {
  static TConfirmOverwriteShower shower;
  return shower;
}

// Without the user interface's form: a message box whose Yes overwrites and No skips.
void ShowAsMessageBox(TConfirmOverwriteFile& ADialog) {
  // Cancel reaches neither click, so the action stays oaNone and CanWriteFile answers false, as it
  // does for No. ApplyToAll is not touched here, so with a fresh dialog the next conflict asks
  // again.
  const std::string text = ADialog.Body() + "\n\n" + TranslateText("Yes overwrites the file, No keeps it.");
  const int answer = ShowAMessage(text, ADialog.Caption(), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDYES) ADialog.btnOverwriteClick();
  else if (answer == IDNO) ADialog.btnSkipClick();
}

// pugixml hands over its output in successive pieces, so write must append; assigning would keep
// just the last piece.
class TStringXmlWriter final : public pugi::xml_writer {
public:
  void write(const void* AData, std::size_t ASize) override { Text.append(static_cast<const char*>(AData), ASize); }
  std::string Text;
};

// The text goes in raw: pugixml escapes characters such as "&" and "<" when it saves. Because it
// is passed as a C string, it ends at the first null character.
void AddTextElement(pugi::xml_node& AParent, const char* AName, const std::string& AText) {
  AParent.append_child(AName).text().set(AText.c_str());
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The part as an Integer; -1 when it lies beyond the Integer range.
std::int32_t ReadPart(std::string_view APart) {
  // from_chars reports an overflow as an error instead of wrapping: "2147483647" is read as it
  // stands, "2147483648" gives -1. Leading zeros do not matter, so "007" is 7.
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(APart.data(), APart.data() + APart.size(), value);
  return error == std::errc() && end == APart.data() + APart.size() ? value : -1;
}

}  // namespace report_result_data

using namespace report_result_data;

// --- the overwrite dialog ----------------------------------------------------------------------

TConfirmOverwriteFile::TConfirmOverwriteFile(TObject* AOwner)
    : FOwner(AOwner),
      FApplyToAllCaption(TranslateText(kApplyToAllCaption)),
      FSkipCaption(TranslateText(kSkipCaption)),
      FOverwriteCaption(TranslateText(kOverwriteCaption)) {}

void TConfirmOverwriteFile::SetFilename(const std::string& AFilename) {
  // The translated text has to keep the one "%s" of kBodyText, which receives the file name.
  FBody = Format(TranslateText(kBodyText), {ExtractFileNamePart(AFilename)});
}

void TConfirmOverwriteFile::ShowModal() {
  // The shower is copied under the lock and called after it is released. Holding the lock while
  // the dialog is open would block other threads, and a shower that itself calls
  // SetConfirmOverwriteShower would deadlock on this non-recursive mutex. The copy also stays
  // valid when another thread installs a new shower meanwhile.
  TConfirmOverwriteShower shower;
  {
    std::lock_guard lock(ShowerMutex);
    shower = Shower();
  }
  if (shower) shower(*this);
  else ShowAsMessageBox(*this);
}

TConfirmOverwriteShower SetConfirmOverwriteShower(TConfirmOverwriteShower AShower) {
  std::lock_guard lock(ShowerMutex);
  return std::exchange(Shower(), std::move(AShower));
}

// --- the report run ----------------------------------------------------------------------------

TReportResultData::~TReportResultData() = default;

void TReportResultData::SetReportDirectory(const std::string& AValue) {
  // The trailing delimiter lets file names be appended by plain concatenation, as SaveChapterFile
  // does with the working folder.
  FReportDirectory = IncludeTrailingPathDelimiter(AValue);
}

void TReportResultData::SetWorkingDirectory(const std::string& AValue) {
  FWorkingDirectory = IncludeTrailingPathDelimiter(AValue);
}

void TReportResultData::Add(const std::string& AChapterNr, const std::string& ADescription,
                            const std::string& AFilename) {
  // Chapters are kept through pointers, so sorting moves the pointers and a reference to a
  // TChapter stays valid.
  FChapters.push_back(std::make_unique<TChapter>(AChapterNr, ADescription, AFilename));
}

void TReportResultData::AddGeneralInfoLine(const std::string& AName, const std::string& AValue) {
  // A linear search keeps the lines in the order in which their names first came, which is also
  // their order in the index.
  for (auto& [name, value] : FGeneralInfo)
    if (name == AName) {
      value = AValue;
      return;
    }
  FGeneralInfo.emplace_back(AName, AValue);
}

void TReportResultData::Progress(std::int32_t ANrRow, std::int32_t ANrImages) const {
  // Calling an empty std::function would throw std::bad_function_call, so a run without a progress
  // handler is tested for here.
  if (FOnProgress) FOnProgress(ANrRow, ANrImages);
}

bool TReportResultData::CanWriteFile(const std::string& AFilename) {
  if (!FileExistsLongPath(AFilename)) return true;
  // A policy set earlier answers without a dialog: oaOverwrite gives true, oaSkip gives false.
  if (FOverwriteAction != TOverwriteAction::oaNone) return FOverwriteAction == TOverwriteAction::oaOverwrite;
  TConfirmOverwriteFile dialog(FParentForm);
  dialog.SetCaption(TranslateText(kOverwriteCaption));
  dialog.SetFilename(AFilename);
  dialog.ShowModal();
  // If the box is checked but the dialog is closed without a button, the action is oaNone. The
  // policy then stays unset and the next conflict asks again.
  if (dialog.ApplyToAll()) FOverwriteAction = dialog.Action();
  return dialog.Action() == TOverwriteAction::oaOverwrite;
}

void TReportResultData::SortChapters() {
  // The sort must be stable: chapters whose numbers compare equal, or that have none, keep the
  // order in which they were added.
  std::stable_sort(FChapters.begin(), FChapters.end(),
                   [](const std::unique_ptr<TChapter>& A, const std::unique_ptr<TChapter>& B) {
                     return CompareChapters(*A, *B) < 0;
                   });
}

std::string TReportResultData::ChapterFileText() {
  // The sort changes FChapters itself, so Chapters() returns the new order afterwards.
  SortChapters();
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("Chapters");
  pugi::xml_node general = root.append_child("GeneralInfo");
  for (const auto& [name, value] : FGeneralInfo) {
    pugi::xml_node item = general.append_child("InfoItem");
    AddTextElement(item, "Name", name);
    AddTextElement(item, "Value", value);
  }
  for (const std::unique_ptr<TChapter>& chapter : FChapters) {
    pugi::xml_node element = root.append_child("Chapter");
    AddTextElement(element, "Number", chapter->ChapterNr());
    AddTextElement(element, "Description", chapter->Description());
    // The folder is dropped, so the index still fits when the working folder is moved together
    // with its files.
    AddTextElement(element, "File", ExtractFileNamePart(chapter->Filename()));
  }
  TStringXmlWriter writer;
  document.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  // The declaration node above is written as an ordinary node; format_no_declaration
  // only stops pugixml from adding a second one.
  return writer.Text;
}

void TReportResultData::SaveChapterFile() {
  const std::string text = ChapterFileText();
  const std::string fileName = FWorkingDirectory + kChapterFileName;
  if (!ReplaceFileContent(fileName, text)) {
    // errno is copied first, because building the message calls library functions that may
    // overwrite it.
    const int error = errno;
    throw EFCreateError(Format("Cannot create file \"%s\". %s", {fileName, std::string(std::strerror(error))}));
  }
}

// --- chapter order -----------------------------------------------------------------------------

std::vector<std::int32_t> ChapterNumberParts(std::string_view ADescription) {
  // Text before the first digit is skipped. "Phase 3.2.1 Results" gives 3, 2, 1, while "12.
  // Results" gives just 12, since no digit follows the point.
  std::vector<std::int32_t> parts;
  std::size_t i = 0;
  while (i < ADescription.size() && !IsDigit(ADescription[i])) ++i;
  if (i == ADescription.size()) return parts;
  for (;;) {
    const std::size_t start = i;
    while (i < ADescription.size() && IsDigit(ADescription[i])) ++i;
    parts.push_back(ReadPart(ADescription.substr(start, i - start)));
    // A point continues the number only when a digit follows it.
    if (i + 1 < ADescription.size() && ADescription[i] == '.' && IsDigit(ADescription[i + 1])) ++i;
    else break;
  }
  return parts;
}

int CompareChapters(const TChapter& A, const TChapter& B) {
  // The numbers come from the descriptions, not from ChapterNr. Comparing parts as integers puts
  // 2.9 before 2.10, which a text comparison would reverse.
  const std::vector<std::int32_t> a = ChapterNumberParts(A.Description());
  const std::vector<std::int32_t> b = ChapterNumberParts(B.Description());
  const std::size_t common = std::min(a.size(), b.size());
  // Compared, not subtracted: the difference of two parts can lie beyond the Integer range.
  for (std::size_t k = 0; k < common; ++k)
    if (a[k] != b[k]) return a[k] < b[k] ? -1 : 1;
  if (a.size() == b.size()) return 0;
  // The common parts are equal here, so the parent comes before its children: 2, then 2.1.
  return a.size() < b.size() ? -1 : 1;
}

// --- file names and lengths --------------------------------------------------------------------

std::string ToValidFileName(std::string_view ASource) {
  std::string result;
  result.reserve(ASource.size());
  for (const char c : ASource) {
    switch (c) {
      case '@':
      case '#': break;
      case ':':
      case '/':
      case '\\':
      case ',':
      case '<':
      case '>':
      case '|':
      case '*':
      case '?': result += '_'; break;
      case '"': result += ' '; break;
      // The cast matters where char is signed: the bytes of a UTF-8 letter, 0x80 and above, would
      // be negative there and be taken for control characters. With it they pass unchanged.
      default: result += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '_' : c; break;
    }
  }
  // Tested after the replacements, because removing characters can produce these names: "#"
  // becomes empty and "@.." becomes "..", and both end as "_".
  if (result.empty() || result == "." || result == "..") return "_";
  return result;
}

TQvxPointRec GetPresentationPoint(const TGenInfo& AGenInfo, const TQvxPointRec& APoint) {
  // Converting a length of 1 yields the unit factor, which then multiplies the coordinates.
  // GetStoragePoint does the same in the other direction.
  return TQvxPointRec::MultiplyBy(APoint, AGenInfo.GetPresentationDistance(1));
}

TQvxPointRec GetStoragePoint(const TGenInfo& AGenInfo, const TQvxPointRec& APoint) {
  return TQvxPointRec::MultiplyBy(APoint, AGenInfo.GetStorageDistance(1));
}

}  // namespace qvx
