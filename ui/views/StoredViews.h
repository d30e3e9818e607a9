// The stored views of one open project: what its stored-views file (".SVS")
// held when the project was opened, in file order (descriptions need not be
// unique), then the views the user stored since; each owns its view data. The
// file is written back (SaveToFile, when the project closes) only after a view
// was stored; the file's elements that were skipped on reading are written back
// as they stood, in their places, and a file that could not be read is kept
// beside the new one as "<name>.bak".
//
// The file is UTF-8 XML; each child of its root (whatever the root is called)
// is one stored view:
//
//   <StoredViews>
//     <StoredView Step="12" Phase="3">
//       <Description>Settlement</Description>
//       <VisualizationData ID="1"> ...the view's own elements... </VisualizationData>
//     </StoredView>
//   </StoredViews>
//
// An element whose view-data kind is missing or unregistered, or whose view data
// fails to read, is skipped. A file that is no XML, or an element that cannot be
// read at all, shows "Unable to load the view setting" (caption "View
// settings"); what was read before stays in the list. A missing file gives an
// empty list and no message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/manager/VistarScriptingServices.h"
#include "visualization/core/ViewServices.h"

namespace pugi {
class xml_document;
}

namespace qvx {

class TStoredView;
class TVisualizationDataBase;
class TVisualizationProject_Abstract;
class TVistarProjectManager;

class TStoredViewList final : public TStoredViewList_Abstract, public IVistarStoredViewList {
public:
  TStoredViewList();
  ~TStoredViewList() override;
  TStoredViewList(const TStoredViewList&) = delete;
  TStoredViewList& operator=(const TStoredViewList&) = delete;

  std::string ClassName() const override { return "TStoredViewList"; }

  std::int32_t Count() const { return static_cast<std::int32_t>(FViews.size()); }
  // The description under which entry AIndex was added (0-based, below Count).
  const std::string& Strings(std::int32_t AIndex) const;
  // The stored view of entry AIndex (0-based, below Count); EListError outside.
  TStoredView* StoredViews(std::int32_t AIndex) const;

  // Appends AView under its description; the list owns it from now on.
  void Add(std::unique_ptr<TStoredView> AView);
  // Appends a view the user stored (as Add); the list is to be written when the project closes.
  void Store(std::unique_ptr<TStoredView> AView);
  // A view was stored since the file was read or written.
  bool Changed() const { return FChanged; }
  // Frees the stored view of entry AIndex and removes the entry.
  void Delete(std::int32_t AIndex);
  void DeleteAll() override;
  // Deletes every temporary stored view, from the last entry to the first.
  void RemoveTemporaryViews();

  // The project manager's reading of its stored-views file: the view data is
  // made for the views' side of AProjectManager (its view list's, when it has one).
  void LoadFromFile(const std::string& AFileName, TVistarProjectManager& AProjectManager) override;
  // The same for any project manager; without a viewer project no view has data to keep.
  void LoadFromFile(const std::string& AFileName, TProjectManager* AProjectManager) override;
  // Reads the file's bytes for AProject (see above): what LoadFromFile does after finding the file.
  void LoadFromFile(const std::string& AFileName, TVisualizationProject_Abstract* AProject);
  void LoadFromBuffer(const void* AData, std::size_t ASize, TVisualizationProject_Abstract* AProject);
  // Writes the file, in the form LoadFromFile reads, when a view was stored since
  // it was read (nothing otherwise); temporary views are left out. A file that
  // cannot be written shows "Unable to save the view settings" (caption "View
  // settings") and raises EInOutError; the list stays to be written.
  void SaveToFile(const std::string& AFileName) override;
  // The file's text SaveToFile writes.
  std::string SaveToText() const;

private:
  struct TEntry {
    std::string Description;
    std::unique_ptr<TStoredView> View;
  };
  std::vector<TEntry> FViews;
  // The file's elements skipped on reading, each with the number of views read before it.
  std::unique_ptr<pugi::xml_document> FSkipped;
  std::vector<std::int32_t> FSkippedPlaces;
  bool FChanged = false;
  // The last reading met a file it could not read.
  bool FUnreadable = false;
  // The views' side of a project manager that has no view list to lend its own.
  std::unique_ptr<TVisualizationProject_Abstract> FOwnProject;
};

// Snapshots of a view's data for rebuilding its window.
class TViewStorer {
public:
  // A new temporary stored view (the caller's) over a copy of AData, at the
  // project's current step and phase, without a description.
  static std::unique_ptr<TStoredView> GetStoredView(TProjectManager* AProjectManager,
                                                    const TVisualizationDataBase& AData);
  // Stores a copy of AData under ADescription, at the project's current step and
  // phase, in the project's stored-view list; false (nothing stored) without a
  // viewer project's list or for view data of a kind stored views cannot name.
  static bool StoreView(TProjectManager* AProjectManager, const TVisualizationDataBase& AData,
                        const std::string& ADescription);
};

// Makes the project managers' stored-view lists TStoredViewLists; and back.
void initializeStoredViews();
void finalizeStoredViews();

}  // namespace qvx
