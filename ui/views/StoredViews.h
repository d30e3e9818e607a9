// The stored views of one open project, as its stored-views file (".SVS") held
// them when the project was opened: a list in file order (descriptions need not
// be unique) of stored views that own their view data. The list is never
// written back: storing a view and saving the file do nothing.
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
  // Stored views are not written.
  void SaveToFile(const std::string& AFileName) override {}

private:
  struct TEntry {
    std::string Description;
    std::unique_ptr<TStoredView> View;
  };
  std::vector<TEntry> FViews;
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
  // Views are not stored.
  static void StoreView(TProjectManager* AProjectManager, const TVisualizationDataBase& AData,
                        const std::string& ADescription) {}
};

// Makes the project managers' stored-view lists TStoredViewLists; and back.
void initializeStoredViews();
void finalizeStoredViews();

}  // namespace qvx
