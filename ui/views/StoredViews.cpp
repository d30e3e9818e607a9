/*
 * Reads stored views from XML into a list that owns them, keeps a copy of each element that gave
 * no view data, and merges both sequences when writing. Each load first empties the list and
 * resets its state, then sorts the root's child elements into entries or skipped copies with their
 * places. Views the user stores enter through TViewStorer, which finds the list on the project
 * manager, and set the changed flag, without which SaveToFile does nothing. The factory installed
 * at the end makes project managers create this kind of list.
 */
#include "ui/views/StoredViews.h"

#include <pugixml.hpp>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "core/FileHelpers.h"
#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/StoredView.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationDataManager.h"
#include "visualization/core/VistarVisualizationProject.h"

namespace qvx {

namespace stored_views {

void ShowUnableToLoad() {
  ShowErrorMessage(TranslateText("Unable to load the view setting"), TranslateText("View settings"));
}

TVistarStoredViewListFactory& PreviousFactory() {
  static TVistarStoredViewListFactory factory;
  return factory;
}

void ShowUnableToSave() {
  ShowErrorMessage(TranslateText("Unable to save the view settings"), TranslateText("View settings"));
}

// Used for writing only: LoadFromBuffer takes the root's child elements whatever their names are.
constexpr const char* kRootElement = "StoredViews";
constexpr const char* kViewElement = "StoredView";

}  // namespace stored_views

// FSkipped exists from here on, so loading and saving use it without a null check.
TStoredViewList::TStoredViewList() : FSkipped(std::make_unique<pugi::xml_document>()) {}

// The views must go in the body: FOwnProject is declared last and so destroyed first, which would
// take away the project their data was read for while they still exist.
TStoredViewList::~TStoredViewList() { DeleteAll(); }

// Gives the text copied by Add, so a description changed on the view afterwards does not show
// here.
const std::string& TStoredViewList::Strings(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FViews[static_cast<std::size_t>(AIndex)].Description;
}

// The pointer is borrowed. It survives the list growing, but not the entry's deletion or another
// load.
TStoredView* TStoredViewList::StoredViews(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  return FViews[static_cast<std::size_t>(AIndex)].View.get();
}

// Null is dropped, so View can be dereferenced unchecked for every entry. FChanged stays as it is
// because loading adds through here too and must not cause a write.
void TStoredViewList::Add(std::unique_ptr<TStoredView> AView) {
  if (!AView) return;
  std::string description = AView->Description();
  FViews.push_back({std::move(description), std::move(AView)});
}

void TStoredViewList::Store(std::unique_ptr<TStoredView> AView) {
  if (!AView) return;
  Add(std::move(AView));
  FChanged = true;
}

void TStoredViewList::Delete(std::int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) throw EListError(Format("List index out of bounds (%d)", {AIndex}));
  FViews.erase(FViews.begin() + AIndex);
}

void TStoredViewList::DeleteAll() {
  // The views go first (from the last), then the entries.
  for (auto it = FViews.rbegin(); it != FViews.rend(); ++it) it->View.reset();
  FViews.clear();
}

void TStoredViewList::RemoveTemporaryViews() {
  // Backwards, because Delete moves later entries down: with temporary views at 0 and 1, a forward
  // loop would delete 0, go on to 1 and miss the one now at 0.
  for (std::int32_t i = Count() - 1; i >= 0; --i)
    if (FViews[static_cast<std::size_t>(i)].View->Temporary()) Delete(i);
}

void TStoredViewList::LoadFromFile(const std::string& AFileName, TVistarProjectManager& AProjectManager) {
  TVisualizationProject_Abstract* project = nullptr;
  if (auto* list = dynamic_cast<TVistarViewList*>(AProjectManager.ViewList())) project = list->VisualizationProject();
  if (!project) {
    // The list outlives what it made (the project manager empties it before its view list goes).
    if (!FOwnProject) FOwnProject = std::make_unique<TVistarVisualizationProject>(AProjectManager);
    project = FOwnProject.get();
  }
  LoadFromFile(AFileName, project);
}

void TStoredViewList::LoadFromFile(const std::string& AFileName, TProjectManager* AProjectManager) {
  if (auto* manager = dynamic_cast<TVistarProjectManager*>(AProjectManager)) {
    LoadFromFile(AFileName, *manager);
    return;
  }
  // The cast selects the overload that reads the file; a bare nullptr would fit both pointer
  // overloads.
  LoadFromFile(AFileName, static_cast<TVisualizationProject_Abstract*>(nullptr));
}

void TStoredViewList::LoadFromFile(const std::string& AFileName, TVisualizationProject_Abstract* AProject) {
  DeleteAll();
  FSkipped->reset();
  FSkippedPlaces.clear();
  FChanged = false;
  FUnreadable = false;
  std::error_code error;
  // With the error code, a path that cannot be examined gives false instead of an exception, and
  // counts as a missing file.
  if (!std::filesystem::is_regular_file(std::filesystem::path(AFileName), error)) return;
  std::ifstream in(std::filesystem::path(AFileName), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the stream's buffer directly, so the state tested here is that of opening:
  // a file that exists but cannot be opened ends up here.
  if (!in && !in.eof()) {
    FUnreadable = true;
    stored_views::ShowUnableToLoad();
    return;
  }
  LoadFromBuffer(bytes.data(), bytes.size(), AProject);
}

void TStoredViewList::LoadFromBuffer(const void* AData, std::size_t ASize, TVisualizationProject_Abstract* AProject) {
  // Repeated from LoadFromFile because this method can also be called directly with bytes.
  DeleteAll();
  FSkipped->reset();
  FSkippedPlaces.clear();
  FChanged = false;
  FUnreadable = false;
  pugi::xml_document document;
  // A buffer without a root element, such as an empty file, fails here as well.
  if (!document.load_buffer(AData, ASize, pugi::parse_default, pugi::encoding_utf8)) {
    FUnreadable = true;
    stored_views::ShowUnableToLoad();
    return;
  }
  try {
    for (pugi::xml_node element : document.document_element().children()) {
      if (element.type() != pugi::node_element) continue;
      auto view = std::make_unique<TStoredView>();
      view->LoadFromXML(element, AProject);
      if (view->VisualizationDataBase()) {
        Add(std::move(view));
      } else {
        // Kept as it stands, for writing the file back without it lost.
        FSkipped->append_copy(element);
        // Elements V0, X, V1, Y with X and Y skipped give the places 1 and 2: X goes before entry
        // 1, Y after both.
        FSkippedPlaces.push_back(Count());
      }
    }
  } catch (const std::exception&) {
    // The elements after the failing one are in neither sequence, so the flag makes SaveToFile
    // copy the old file first.
    FUnreadable = true;
    stored_views::ShowUnableToLoad();
  }
}

std::string TStoredViewList::SaveToText() const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(stored_views::kRootElement);
  pugi::xml_node skipped = FSkipped->first_child();
  std::size_t next = 0;
  // Places never decrease, as Count() only grows while reading, so one cursor passes through the
  // skipped elements once.
  const auto skippedUpTo = [&](std::int32_t APlace) {
    for (; skipped && next < FSkippedPlaces.size() && FSkippedPlaces[next] <= APlace;
         skipped = skipped.next_sibling(), ++next)
      root.append_copy(skipped);
  };
  for (std::int32_t i = 0; i < Count(); ++i) {
    // Comes before the temporary check, so a view left out of the file does not hold back the
    // skipped elements in front of it.
    skippedUpTo(i);
    const TStoredView& view = *FViews[static_cast<std::size_t>(i)].View;
    if (view.Temporary()) continue;
    pugi::xml_node element = root.append_child(stored_views::kViewElement);
    view.SaveToXML(element);
  }
  skippedUpTo(Count());
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

void TStoredViewList::SaveToFile(const std::string& AFileName) {
  if (!FChanged) return;
  const std::string text = SaveToText();
  // The file that could not be read stays beside the new one.
  if (FUnreadable && FileExistsLongPath(AFileName)) WinCopyFile(AFileName, AFileName + ".bak", false);
  if (!ReplaceFileContent(AFileName, text)) {
    stored_views::ShowUnableToSave();
    throw EInOutError("Cannot write " + AFileName);
  }
  // Reached only after a successful write; after a failure both flags stay set and the next call
  // tries again.
  FChanged = false;
  FUnreadable = false;
}

std::unique_ptr<TStoredView> TViewStorer::GetStoredView(TProjectManager* AProjectManager,
                                                        const TVisualizationDataBase& AData) {
  auto view = std::make_unique<TStoredView>();
  view->SetTemporary(true);
  // A clone, so the snapshot has its own data apart from AData.
  view->SetVisualizationDataBase(AData.Clone());
  if (AProjectManager) {
    view->SetStepNr(AProjectManager->StepNr());
    view->SetPhaseNr(AProjectManager->PhaseNr());
  }
  return view;
}

bool TViewStorer::StoreView(TProjectManager* AProjectManager, const TVisualizationDataBase& AData,
                            const std::string& ADescription) {
  auto* manager = dynamic_cast<TVistarProjectManager*>(AProjectManager);
  auto* list = manager ? dynamic_cast<TStoredViewList*>(manager->StoredViewList()) : nullptr;
  // A null or other kind of manager ends here too, since the casts then give null. Data without an
  // identifier is refused before anything is built.
  if (!list || TVisualizationDataManager::GetIdentifier(AData.ClassName()) < 0) return false;
  std::unique_ptr<TStoredView> view = GetStoredView(AProjectManager, AData);
  // GetStoredView marks its result temporary, and SaveToText would leave it out.
  view->SetTemporary(false);
  view->SetDescription(ADescription);
  list->Store(std::move(view));
  return true;
}

void initializeStoredViews() {
  // Keeps the replaced factory for finalizeStoredViews; a second call in between would overwrite
  // it with this one.
  stored_views::PreviousFactory() = SetVistarStoredViewListFactory([] { return std::make_unique<TStoredViewList>(); });
}

void finalizeStoredViews() { SetVistarStoredViewListFactory(std::move(stored_views::PreviousFactory())); }

}  // namespace qvx
