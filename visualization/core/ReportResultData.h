// The collector of one report run. Every view and table of a report writes its
// pictures and text files into one working folder and registers each file as a
// chapter here; at the end the chapter index "Context.xml" lists the general
// information lines and every chapter in chapter-number order.
//
// A report writer follows one pattern:
//
//   std::string name = ToValidFileName(chapterNr + " " + description + ".PNG");
//   std::string file = report.WorkingDirectory() + name;
//   if (report.CanWriteFile(file)) WriteThePicture(file);
//   report.Add(chapterNr, description, file);
//
// CanWriteFile asks the user before an existing file is replaced (the dialog
// TConfirmOverwriteFile: overwrite or skip, optionally for every later conflict
// of the run). The dialog is shown by the user interface's form when one is
// installed (SetConfirmOverwriteShower), else as a message box of the prompt
// service (Yes overwrites, No skips, Cancel closes the dialog).
//
// Beside it: the file-name rule of report files and the length conversions
// between the stored and the presented system of units.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace qvx {

class TGenInfo;

#define QVX_OVERWRITE_ACTION(X) X(oaNone) X(oaSkip) X(oaOverwrite)
QVX_ENUM(TOverwriteAction, std::uint8_t, QVX_OVERWRITE_ACTION)
#undef QVX_OVERWRITE_ACTION

// A written file of the report.
class TChapter : public TObject {
public:
  TChapter(std::string AChapterNr, std::string ADescription, std::string AFilename)
      : FFilename(std::move(AFilename)), FChapterNr(std::move(AChapterNr)), FDescription(std::move(ADescription)) {}
  std::string ClassName() const override { return "TChapter"; }

  // The full path of the file.
  const std::string& Filename() const { return FFilename; }
  void SetFilename(std::string AValue) { FFilename = std::move(AValue); }
  // The number as the writer gave it (3.2.1).
  const std::string& ChapterNr() const { return FChapterNr; }
  void SetChapterNr(std::string AValue) { FChapterNr = std::move(AValue); }
  // The title; by the writers' convention it begins with the chapter number.
  const std::string& Description() const { return FDescription; }
  void SetDescription(std::string AValue) { FDescription = std::move(AValue); }

private:
  std::string FFilename;
  std::string FChapterNr;
  std::string FDescription;
};

// The question before an existing report file is replaced. FormCreate (the
// constructor) translates the texts and sets Action to oaNone; the buttons set
// Action and close the dialog; closing it otherwise leaves oaNone.
class TConfirmOverwriteFile : public TObject {
public:
  static constexpr const char* kApplyToAllCaption = "&Do this for all conflicts";
  static constexpr const char* kSkipCaption = "&Skip";
  static constexpr const char* kOverwriteCaption = "&Overwrite";
  static constexpr const char* kBodyText = "The file \"%s\" already exists. What would you like to do?";

  // AOwner: the form that owns the dialog (not owned, may be null).
  explicit TConfirmOverwriteFile(TObject* AOwner);
  std::string ClassName() const override { return "TConfirmOverwriteFile"; }

  TObject* Owner() const { return FOwner; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string AValue) { FCaption = std::move(AValue); }
  // The body label: the translated question naming the file (folder removed).
  void SetFilename(const std::string& AFilename);
  const std::string& Body() const { return FBody; }
  // The translated captions of the check box and the two buttons.
  const std::string& ApplyToAllCaption() const { return FApplyToAllCaption; }
  const std::string& SkipCaption() const { return FSkipCaption; }
  const std::string& OverwriteCaption() const { return FOverwriteCaption; }

  TOverwriteAction Action() const { return FAction; }
  // The check state of "Do this for all conflicts".
  bool ApplyToAll() const { return FApplyToAll; }
  void SetApplyToAll(bool AValue) { FApplyToAll = AValue; }
  void btnSkipClick() { FAction = TOverwriteAction::oaSkip; }
  void btnOverwriteClick() { FAction = TOverwriteAction::oaOverwrite; }

  // Shows the dialog until the user closes it.
  void ShowModal();

private:
  TObject* FOwner = nullptr;
  std::string FCaption;
  std::string FBody;
  std::string FApplyToAllCaption;
  std::string FSkipCaption;
  std::string FOverwriteCaption;
  TOverwriteAction FAction = TOverwriteAction::oaNone;
  bool FApplyToAll = false;
};

// Shows the overwrite dialog modally: the user interface's form, or in tests a
// stand-in that plays the user. An empty shower restores the message box of the
// prompt service. Answers the shower it replaces.
using TConfirmOverwriteShower = std::function<void(TConfirmOverwriteFile&)>;
TConfirmOverwriteShower SetConfirmOverwriteShower(TConfirmOverwriteShower AShower);

// Told how far a report run has come.
using TProgressFunc = std::function<void(std::int32_t ANrRow, std::int32_t ANrImages)>;

class TReportResultData : public TObject {
public:
  // The chapter index written by SaveChapterFile.
  static constexpr const char* kChapterFileName = "Context.xml";
  // The caption of the overwrite dialog.
  static constexpr const char* kOverwriteCaption = "Report generator";

  TReportResultData() = default;
  ~TReportResultData() override;
  TReportResultData(const TReportResultData&) = delete;
  TReportResultData& operator=(const TReportResultData&) = delete;
  std::string ClassName() const override { return "TReportResultData"; }

  // The folders, each stored with a trailing "/" (an empty one stays empty:
  // the current folder).
  const std::string& ReportDirectory() const { return FReportDirectory; }
  void SetReportDirectory(const std::string& AValue);
  // Where every report file and "Context.xml" are written.
  const std::string& WorkingDirectory() const { return FWorkingDirectory; }
  void SetWorkingDirectory(const std::string& AValue);
  const TProgressFunc& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TProgressFunc AValue) { FOnProgress = std::move(AValue); }
  TOverwriteAction OverwriteAction() const { return FOverwriteAction; }
  void SetOverwriteAction(TOverwriteAction AValue) { FOverwriteAction = AValue; }
  // The form that owns the overwrite dialog (not owned, may be null).
  TObject* ParentForm() const { return FParentForm; }
  void SetParentForm(TObject* AValue) { FParentForm = AValue; }

  // Appends a chapter.
  void Add(const std::string& AChapterNr, const std::string& ADescription, const std::string& AFilename);
  // Sets the value of AName: an existing name keeps its place, a new one is appended.
  void AddGeneralInfoLine(const std::string& AName, const std::string& AValue);
  // Calls OnProgress when it is set.
  void Progress(std::int32_t ANrRow, std::int32_t ANrImages) const;
  // Whether the file may be written: true when it does not exist; else the
  // run's overwrite policy, or the user's answer (which becomes the policy when
  // "Do this for all conflicts" is checked). Never raises for an existing file.
  bool CanWriteFile(const std::string& AFilename);
  // Sorts the chapters (CompareChapters) and writes "Context.xml" into the
  // working folder, in UTF-8. The file is written under a temporary name and
  // renamed, so a failure leaves no part of it; the error (EFCreateError)
  // reaches the caller.
  void SaveChapterFile();
  // The index as it would be written, after sorting the chapters.
  std::string ChapterFileText();

  const std::vector<std::unique_ptr<TChapter>>& Chapters() const { return FChapters; }
  // The general information lines, name and value, in list order.
  const std::vector<std::pair<std::string, std::string>>& GeneralInfo() const { return FGeneralInfo; }

private:
  void SortChapters();

  std::string FReportDirectory;
  std::string FWorkingDirectory;
  TProgressFunc FOnProgress;
  std::vector<std::unique_ptr<TChapter>> FChapters;
  std::vector<std::pair<std::string, std::string>> FGeneralInfo;
  TOverwriteAction FOverwriteAction = TOverwriteAction::oaNone;
  TObject* FParentForm = nullptr;
};

// The order of chapters: negative when A comes first. Each description's first
// number (digits, and any continuations of a point followed by digits) is
// compared part by part as integers (a part beyond the integer range counts as
// -1); when the shorter runs out, the one with fewer parts comes first, so 2
// comes before 2.1 and a description without a number before every numbered one.
int CompareChapters(const TChapter& A, const TChapter& B);
// The parts of the first number in a description (empty when there is none).
std::vector<std::int32_t> ChapterNumberParts(std::string_view ADescription);

// The report file-name rule, on a whole file name (without folder, with
// extension): "@" and "#" removed; ":", "/", "\", ",", "<", ">", "|", "*" and
// "?" replaced by "_"; a double quote by a blank. Descriptions are user text,
// so beyond that a control character becomes "_", and a name that would be
// empty, "." or ".." is "_": the name always stays inside the working folder.
std::string ToValidFileName(std::string_view ASource);

// A point in storage lengths in presentation lengths, and back (each
// coordinate times the length factor of the project's systems of units).
TQvxPointRec GetPresentationPoint(const TGenInfo& AGenInfo, const TQvxPointRec& APoint);
TQvxPointRec GetStoragePoint(const TGenInfo& AGenInfo, const TQvxPointRec& APoint);

}  // namespace qvx
