/*
 * Lets the user choose a project file and opens it far enough to tell which step or phase comes
 * last. The file readers supply the dialog's filter and decide which names become the project
 * file; CreateProjectLoader then builds directory, database facade and loader for that file, each
 * relying on the ones before. The dialog and the facade come from factories shared by the whole
 * program, which are copied under one lock and called after it is released.
 */
#include "project/manager/FileRequester.h"

#include <mutex>

#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "model/PhaseDataList.h"
#include "project/CaseInsensitiveFiles.h"
#include "projectdb/ProjectDBFacade.h"
#include "projectdb/ProjectDBFacade_Abstract.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/PhaseLoader.h"
#include "project/manager/ProjectLoader.h"
#include "project/manager/ProjectLoaderDispencer.h"

namespace qvx {

namespace file_requester {

constexpr const char* Extension2DX = ".q2dx";
constexpr const char* Extension3D = ".q3d";
constexpr const char* ExtensionMPM = ".qm3d";

std::mutex FactoriesLock;
TProjectOpenDialogFactory& DialogFactory() {
  static TProjectOpenDialogFactory factory;
  return factory;
}
// Without a factory of its own the program reads the directory's project database, opened read-only (a
// database that is missing or cannot be opened lists no phases).
std::unique_ptr<TProjectDBFacade_Abstract> ConnectedProjectDatabase(TProjectDir& ADir) {
  auto facade = std::make_unique<TProjectDBFacade>();
  const std::string file = ExistingFileIgnoringCase(ADir.DatabaseFile());
  if (!file.empty()) facade->Connect(file, true);
  return facade;
}
TProjectDBFacadeFactory& FacadeFactory() {
  // The default holds until SetProjectDBFacadeFactory replaces it. An empty replacement means that
  // CreateProjectLoader works without a facade.
  static TProjectDBFacadeFactory factory = ConnectedProjectDatabase;
  return factory;
}

// The texts between the "|" of a filter (strictly at "|": blanks do not split).
std::vector<std::string> SplitAtBars(const std::string& AText) {
  // A closing bar yields an empty last item: "a|b|" gives "a", "b" and "".
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = AText.find('|', start);
    items.push_back(AText.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return items;
}

}  // namespace file_requester

using namespace file_requester;

// --- Readers ------------------------------------------------------------------------------------

bool T2DXFileReader::Supports(const std::string& AProjectName) const {
  return SameTextAscii(ExtractFileExtPart(AProjectName), Extension2DX);
}

std::string T2DXFileReader::GetFilter() const {
  // The closing bar lets BuildFilter join the filters of several readers directly.
  return Format(TranslateText("QUELTO 2D project files (*%s)"), {Extension2DX}) + "| *" + Extension2DX + "|";
}

bool TQ3DFileReader::Supports(const std::string& AProjectName) const {
  const std::string extension = ExtractFileExtPart(AProjectName);
  // The MPM extension counts only with MPM_MODE on, the same condition as in GetFilter, so that
  // the dialog offers just what is accepted here.
  return SameTextAscii(extension, Extension3D) ||
         (GetHiddenSetting("MPM_MODE") && SameTextAscii(extension, ExtensionMPM));
}

std::string TQ3DFileReader::GetFilter() const {
  std::string filter =
      AddFileDialogFilter("", Format(TranslateText("%s project files"), {"QUELTO 3D"}), {Extension3D}, true);
  if (GetHiddenSetting("MPM_MODE"))
    filter =
        AddFileDialogFilter(filter, Format(TranslateText("%s project files"), {"QUELTO MPM"}), {ExtensionMPM}, true);
  return filter;
}

// --- The requester --------------------------------------------------------------------------------

TFileRequester::TFileRequester() : FIsNDMEnabled(GetHiddenSetting("ENABLE_NDM")) { Reset(); }

TFileRequester::~TFileRequester() {
  // Users go before what they use: the loader was given plain pointers to the facade and the
  // directory, and the facade was made from the directory.
  FFileReaders.clear();
  FProjectLoader.reset();
  FDBFacade.reset();
  FProjectDir.reset();
}

TProjectOpenDialogFactory TFileRequester::SetProjectOpenDialogFactory(TProjectOpenDialogFactory AFactory) {
  std::lock_guard<std::mutex> lock(FactoriesLock);
  return std::exchange(DialogFactory(), std::move(AFactory));
}

TProjectDBFacadeFactory TFileRequester::SetProjectDBFacadeFactory(TProjectDBFacadeFactory AFactory) {
  std::lock_guard<std::mutex> lock(FactoriesLock);
  return std::exchange(FacadeFactory(), std::move(AFactory));
}

void TFileRequester::Reset() {
  FListViewerIsVisible = true;
  FPreviewIsVisible = true;
  FShowSteps = true;
  FFilename.clear();
  // The readers go too, so they must be added again after a reset before a filter can be built or
  // a file accepted.
  FFileReaders.clear();
}

void TFileRequester::AddFileReader(std::unique_ptr<TFileReader> AFileReader) {
  // The order of adding counts: it is the order in the filter, and the first reader that supports
  // a name wins.
  if (AFileReader) FFileReaders.push_back(std::move(AFileReader));
}

std::string TFileRequester::BuildFilter() const {
  std::string filters;
  for (const auto& reader : FFileReaders) filters += reader->Filter();
  const std::vector<std::string> items = SplitAtBars(filters);
  std::string masks;
  // Labels and masks alternate, so the masks are at the odd positions. "A (*.q2dx)| *.q2dx|"
  // splits into label, mask and an empty rest, and only item 1 is taken. Trimming drops the blank
  // after the bar, which would otherwise end up inside the joined list.
  for (std::size_t i = 1; i < items.size(); i += 2) {
    if (!masks.empty()) masks += ";";
    masks += std::string(Trim(items[i]));
  }
  // The entry for all masks together comes first, followed by those of the single readers.
  return TranslateText("Quelto files") + " (" + masks + ") | " + masks + "|" + filters;
}

bool TFileRequester::Execute() {
  TProjectOpenDialogFactory factory;
  {
    std::lock_guard<std::mutex> lock(FactoriesLock);
    factory = DialogFactory();
  }
  std::unique_ptr<IProjectOpenDialog> dialog = factory ? factory() : nullptr;
  std::string file, step;
  // Without a factory, or when it makes no dialog, the outcome is the same as a cancelled dialog.
  const bool result =
      dialog && dialog->Execute(*this, FPreviewIsVisible, FListViewerIsVisible, BuildFilter(), file, step);
  if (result) {
    SetFilename(file);
    FStep = step;
  } else {
    FFilename.clear();
    FStep.clear();
  }
  return result;
}

void TFileRequester::SetFilename(const std::string& AValue) {
  FFilename = AValue;
  SelectFileReader();
}

// FProjectFile, from which the loader is built, changes only when some reader supports the name.
void TFileRequester::SelectFileReader() {
  for (const auto& reader : FFileReaders)
    if (reader->Supports(FFilename)) {
      if (FProjectFile != FFilename) FProjectFile = FFilename;
      return;
    }
}

std::string TFileRequester::ProjectName() const {
  // Text after the first bar is not part of the name: "a.q3d|12" gives "a.q3d".
  const auto bar = FFilename.find('|');
  return bar == std::string::npos ? FFilename : FFilename.substr(0, bar);
}

TProjectLoader_Abstract* TFileRequester::CreateProjectLoader() {
  // Releases the former set in the order of the destructor. A loader handed out earlier is invalid
  // from here on, since the requester owns it.
  FProjectLoader.reset();
  FDBFacade.reset();
  FProjectDir.reset();
  // Falls back to the name as given when no full path can be made of it.
  const std::string fullName = WinGetFullPathName(FProjectFile);
  FProjectDir = std::make_unique<TProjectDir>(fullName.empty() ? FProjectFile : fullName, "", omNormal);
  if (ExistingFileIgnoringCase(FProjectDir->Project()).empty()) return nullptr;
  if (FIsNDMEnabled) {
    TProjectDBFacadeFactory factory;
    {
      std::lock_guard<std::mutex> lock(FactoriesLock);
      factory = FacadeFactory();
    }
    if (factory) FDBFacade = factory(*FProjectDir);
  }
  FProjectLoader = TProjectLoaderDispencer::CreateProjectLoader(FProjectDir.get(), FDBFacade.get(), FIsNDMEnabled);
  // Replaces the phase loader by one that reads phases from the database without their results. It
  // uses the same facade, which must therefore outlive the loader.
  if (FIsNDMEnabled && FProjectLoader)
    FProjectLoader->SetPhaseLoader(std::make_unique<TPhaseLoaderWithoutResults_SQLite>(FDBFacade.get()));
  return FProjectLoader.get();
}

// Builds a new loader each time, which invalidates the one from an earlier CreateProjectLoader. A
// phase with steps takes precedence and gives the name of its last step; only without one does the
// last phase with preview data count.
std::string TFileRequester::GetLastStepPhase() {
  TProjectLoader_Abstract* loader = CreateProjectLoader();
  if (!loader) return {};
  TPhaseDataList phases;
  if (!loader->LoadPhases(phases)) return {};
  if (const TOptional<std::int32_t> last = phases.GetLastPhaseNrWithSteps(); last.HasValue()) {
    const TPhaseData* phase = phases.GetPhaseData(last.GetValue());
    return phase ? phase->LastStepName() : std::string();
  }
  const std::int32_t preview = phases.GetLastPhaseNrForPreview();
  if (preview == -1) return {};
  // For preview phase 7 this gives "7" with ENABLE_NDM on and "L7" otherwise.
  return FIsNDMEnabled ? std::to_string(preview) : "L" + std::to_string(preview);
}

}  // namespace qvx
