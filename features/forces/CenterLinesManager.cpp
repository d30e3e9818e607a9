/*
 * Keeps the project's centre lines and the copies of them in the views in step, driven by events.
 * The constructor subscribes to the view list and to the list of centre lines; each view announced
 * there is then followed for copies of its own. Two tables carry the shared state: one leads from
 * a copy to the view data that holds it, the other from a centre line's ID to its copies, and both
 * hold plain pointers that the views own. A copy passes through SFCenterLineAdded, which fills
 * both tables and has its segments generated, and leaves them when its view or its centre line
 * goes. Loading a store replaces the lists in place and then restores names and drops foreign
 * items. The factory at the end makes a manager for a project and opens the project's store at
 * once.
 */
#include "features/forces/CenterLinesManager.h"

#include <algorithm>
#include <filesystem>

#include "commands/QvxInterpreter.h"
#include "core/VectorGeometryDouble.h"
#include "features/forces/CenterLineCriteriaObjects.h"
#include "features/forces/CenterLineHelpers.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/forces/StructuralForcesCrossSection.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "core/Translate.h"
#include "features/sections/CenterLine.h"
#include "features/sections/QvxObservablePoint.h"
#include "features/sections/MeshCrossSection.h"
#include "model/datamodel/EntityModel.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "loaders/resultfiles/ProjectDir.h"
#include "project/manager/VistarProjectManager.h"
#include "runtime/Exceptions.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxBinaryXML.h"
#include "ui/views/VistarViewList.h"
#include "visualization/core/CenterLineVisualizationData.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/scene/VisualizationDataModel.h"

namespace qvx {

namespace center_lines_manager {}
namespace clm = center_lines_manager;

TCenterLinesManager::TCenterLinesManager(TQvxObjectManager* AObjectManager, TQvxInterpreter_Virtual* AInterpreter,
                                         TDataModel* ADataModel, TVistarViewList* AViewList)
    : FObjectManager(AObjectManager), FInterpreter(AInterpreter), FDataModel(ADataModel), FViewList(AViewList) {
  FCenterLineCriteriaObjects = TCenterLineCriteriaObjects::CreateWith(FObjectManager, FDataModel);
  FCenterLineCriteriaObjects->SetName("CenterLineCriteriaObjects");
  FObservableCenterLines = TObservableCenterLines::CreateWith(
      FObjectManager, true, FDataModel ? FDataModel->GenInfo() : nullptr, FDataModel && FDataModel->Is3D());
  FObservableCenterLines->SetName("CenterLines");
  // Text commands reach both by name.
  if (auto* interpreter = dynamic_cast<TQvxInterpreter*>(FInterpreter)) {
    // The environment gets plain pointers while the manager keeps the ownership, so the destructor
    // must take both objects out again before it frees them.
    interpreter->Environment().AddDefaultObject(FCenterLineCriteriaObjects.get());
    interpreter->Environment().AddDefaultObject(FObservableCenterLines.get());
  }
  using TDataEvent = TMulticastEvent<TVisualizationData*>;
  // The handlers are kept as members because RemoveHandler needs the same object that AddHandler
  // got. Each one captures this, so none may stay registered after the manager has gone.
  FOnDataAdded =
      TDataEvent::MakeAnonymousHandler([this](TVisualizationData* const& AData) { VisualizationDataAdded(AData); });
  FOnDataRemoved =
      TDataEvent::MakeAnonymousHandler([this](TVisualizationData* const& AData) { VisualizationDataRemoved(AData); });
  // One handler serves all followed views; the view data comes along as an argument, so no handler
  // per view is needed.
  FOnSFCenterLineAdded = TMulticastEvent<TVisualizationData*, TStructuralForcesCenterLine*>::MakeAnonymousHandler(
      [this](TVisualizationData* const& AData, TStructuralForcesCenterLine* const& ALine) {
        SFCenterLineAdded(AData, ALine);
      });
  using TLineEvent = TMulticastEvent<TCenterLine*>;
  FOnCenterLineAdded = TLineEvent::MakeAnonymousHandler([this](TCenterLine* const& ALine) { CenterLineAdded(ALine); });
  FOnCenterLineDeleted =
      TLineEvent::MakeAnonymousHandler([this](TCenterLine* const& ALine) { CenterLineDeleted(ALine); });
  FOnCenterLineInvalidated =
      TLineEvent::MakeAnonymousHandler([this](TCenterLine* const& ALine) { CenterLineInvalidated(ALine); });
  // The view list is kept as a plain pointer and used again in the destructor, so it has to live
  // longer than the manager.
  if (FViewList) {
    FViewList->OnAddedVisualizationData().AddHandler(FOnDataAdded);
    FViewList->OnRemovedVisualizationData().AddHandler(FOnDataRemoved);
  }
  FObservableCenterLines->CenterLineAdded().AddHandler(FOnCenterLineAdded);
  FObservableCenterLines->CenterLineDeleted().AddHandler(FOnCenterLineDeleted);
}

namespace center_lines_manager {

// No undo steps while it lives: reading a store is no user's edit, and recording a backup of every point read
// made reading many times slower.
class TNoUndoRecording {
public:
  // Locks in the constructor and unlocks in the destructor, so the lock is released on each way
  // out of a load, also when reading raises. A null object manager makes the guard do nothing.
  explicit TNoUndoRecording(TQvxObjectManager* AObjects) : FObjects(AObjects) {
    if (FObjects) FObjects->LockRevert();
  }
  ~TNoUndoRecording() {
    try {
      if (FObjects) FObjects->UnlockRevert();
    } catch (...) {
      // Unlocking raises only for an unbalanced end, which this guard cannot make.
    }
  }
  // A copied guard would unlock a second time for a single lock.
  TNoUndoRecording(const TNoUndoRecording&) = delete;
  TNoUndoRecording& operator=(const TNoUndoRecording&) = delete;

private:
  TQvxObjectManager* FObjects;
};

}  // namespace center_lines_manager

// The order matters: first all handlers come off, then the names leave the interpreter, then the
// tables are emptied, and the two objects are freed last. Freeing the centre lines earlier could
// call handlers that work on tables already gone.
TCenterLinesManager::~TCenterLinesManager() {
  if (FViewList) {
    FViewList->OnAddedVisualizationData().RemoveHandler(FOnDataAdded);
    FViewList->OnRemovedVisualizationData().RemoveHandler(FOnDataRemoved);
  }
  // Only view data still followed is touched here; VisualizationDataRemoved has taken the others
  // off this list, so their pointers are not used again.
  for (TVisualizationData* data : FFollowedData)
    data->StructuralForcesCenterLineAdded().RemoveHandler(FOnSFCenterLineAdded);
  FObservableCenterLines->CenterLineAdded().RemoveHandler(FOnCenterLineAdded);
  FObservableCenterLines->CenterLineDeleted().RemoveHandler(FOnCenterLineDeleted);
  // Takes off what CenterLineAdded put on each line still in the list.
  for (int i = 0; i < FObservableCenterLines->Count(); ++i)
    if (auto* line = dynamic_cast<TCenterLine*>(FObservableCenterLines->GetItem(i)))
      line->OnInvalidated().RemoveHandler(FOnCenterLineInvalidated);
  if (auto* interpreter = dynamic_cast<TQvxInterpreter*>(FInterpreter)) {
    interpreter->Environment().RemoveDefaultObject(FObservableCenterLines.get());
    interpreter->Environment().RemoveDefaultObject(FCenterLineCriteriaObjects.get());
  }
  FCenterLinesToSFCenterLinesMap.Clear();
  FSFCenterLinesVisualizationDataMap.clear();
  FObservableCenterLines.reset();
  FCenterLineCriteriaObjects.reset();
}

void TCenterLinesManager::SaveStore(const std::string& AFileName) {
  namespace fs = std::filesystem;
  // For a target "a.xml" the tree goes to "a.xml.writing" first. The rename is reached only when
  // PersistObject returns normally; an exception leaves the target as it was. Both names lie in
  // the same folder, so the rename need not move data between folders.
  const std::string written = AFileName + ".writing";
  THierarchicPersisters::PersistObject(this, written, &THSQvxBinaryXML::StaticClassType());
  fs::rename(written, AFileName);
}

// Writes straight into the caller's stream; there is no second file here, so a failure can leave
// part of the tree in the stream.
void TCenterLinesManager::SaveStore(TStream& AStream) {
  THierarchicPersisters::PersistObject(this, AStream, &THSQvxBinaryXML::StaticClassType());
}

void TCenterLinesManager::LoadStore(const std::string& AFileName, THPReadErrorList* AErrors) {
  // Declared before the try block so that it also covers AfterStoreLoaded, which deletes items and
  // sets names; those changes must not become undo steps either.
  const center_lines_manager::TNoUndoRecording noUndo(FObjectManager);
  try {
    THierarchicPersisters::LoadObject(this, AFileName, &THSQvxBinaryXML::StaticClassType(), AErrors);
  } catch (...) {
    // A failed read can leave part of the objects in the lists. They are put in order before the
    // exception goes on, so that a caller who keeps them finds only the expected classes and
    // names.
    AfterStoreLoaded(AErrors);
    throw;
  }
  AfterStoreLoaded(AErrors);
}

void TCenterLinesManager::LoadStore(TStream& AStream, THPReadErrorList* AErrors) {
  // The same sequence as for a file: the undo lock spans reading and tidying, and the tidying runs
  // whether or not the read succeeds.
  const center_lines_manager::TNoUndoRecording noUndo(FObjectManager);
  try {
    THierarchicPersisters::LoadObject(this, AStream, &THSQvxBinaryXML::StaticClassType(), AErrors);
  } catch (...) {
    AfterStoreLoaded(AErrors);
    throw;
  }
  AfterStoreLoaded(AErrors);
}

namespace center_lines_manager {

// Removes (and frees) the items a store put into the list that are not of class T; true when there were any.
template <class T>
bool DropForeignItems(TQvxObjectList& AList) {
  // Walks from the end because a deletion moves the later items down. With foreign items at 1 and
  // 2 of four, it deletes 2, then 1, and skips none; a forward walk would miss the one that moved
  // into place 1. A null item fails the cast too and is removed.
  bool dropped = false;
  for (int i = AList.Count() - 1; i >= 0; --i)
    if (!dynamic_cast<T*>(AList.GetItem(i))) {
      AList.Delete(i);
      dropped = true;
    }
  return dropped;
}

}  // namespace center_lines_manager

void TCenterLinesManager::AfterStoreLoaded(THPReadErrorList* AErrors) {
  // Commands reach both by these names, whatever the store called them.
  FCenterLineCriteriaObjects->SetName("CenterLineCriteriaObjects");
  // The names are also the keys under which THPCenterLinesManager files both objects, so a name
  // taken over from a store would change the key at the next save.
  FObservableCenterLines->SetName("CenterLines");
  // A store may name any registered class in a list: only centre lines, their points and criteria objects stay.
  bool dropped = clm::DropForeignItems<TCenterLine>(*FObservableCenterLines);
  // Runs after the foreign lines are gone. The call stands to the left of the "or" so that each
  // line's points are sifted even when something was dropped before; the other way round, the
  // first hit would end the sifting.
  for (int i = 0; i < FObservableCenterLines->Count(); ++i)
    if (auto* line = dynamic_cast<TCenterLine*>(FObservableCenterLines->GetItem(i)); line && line->ObservablePoints())
      dropped = clm::DropForeignItems<TQvxObservablePoint>(*line->ObservablePoints()) || dropped;
  dropped = clm::DropForeignItems<TCenterLineCriteriaObject>(FCenterLineCriteriaObjects->CriteriaObjects()) || dropped;
  // Without an error list, as when OpenStore reads, the items are dropped without a message.
  if (dropped && AErrors)
    AErrors->AddError(hresWarning, TranslateText("Objects of another kind in the center lines were skipped."),
                      "CenterLinesManager", this, nullptr);
}

void TCenterLinesManager::OpenStore(const std::string& AFileName) {
  namespace fs = std::filesystem;
  // The name is remembered before the file is looked for. A project without a store yet can thus
  // still create one at the first Persist.
  FStoreFileName = AFileName;
  FStoreError.clear();
  // With an error code, the file test answers false instead of raising, and a copy that fails
  // further down cannot raise out of the catch block.
  std::error_code error;
  if (AFileName.empty() || !fs::is_regular_file(AFileName, error)) return;
  try {
    LoadStore(AFileName, nullptr);
  } catch (const std::exception& AError) {
    // The text is kept for StoreError; the exception ends here, so a project still opens when its
    // store cannot be read.
    FStoreError = AError.what();
    // What could not be read stays on disk for the user.
    fs::copy_file(AFileName, AFileName + ".damaged", fs::copy_options::overwrite_existing, error);
    // LoadStore leaves what it had read up to the failure. All four collections are emptied
    // together, so that no table entry or plot assignment refers to an object that is no longer
    // there.
    FObservableCenterLines->Clear();
    FObservableCenterLines->CenterLinesInfos().Clear();
    FCenterLineCriteriaObjects->CriteriaObjects().Clear();
    FCenterLineCriteriaObjects->ClearPlotAssignments();
  }
}

void TCenterLinesManager::Persist() {
  // The name is empty until OpenStore was called with one.
  if (FStoreFileName.empty()) return;
  SaveStore(FStoreFileName);
}

// Null when the view data holds no list of this class; the callers test for it before they walk
// the lines.
TStructuralForcesCenterLines* TCenterLinesManager::LinesOf(const TVisualizationData& AData) {
  return dynamic_cast<TStructuralForcesCenterLines*>(AData.CenterLineVisualizationData().StructuralForcesCenterLines());
}

// Null for an unknown ID, which gives a negative index, and for an item that is no centre line.
TCenterLine* TCenterLinesManager::FindCenterLine(const TUniqueID& AID) const {
  const int index = FObservableCenterLines->IndexOfID(AID);
  return index < 0 ? nullptr : dynamic_cast<TCenterLine*>(FObservableCenterLines->GetItem(index));
}

bool TCenterLinesManager::IsAutomaticCenterLine(const TStructuralForcesCenterLine& ALine) const {
  if (!FCenterLinesToSFCenterLinesMap.ContainsKey(ALine.CenterLineUniqueID())) return false;
  const TCenterLine* line = FindCenterLine(ALine.CenterLineUniqueID());
  return line && line->CenterLineType() == TCenterLineType::cltAutomatic;
}

// The result points into the manager's own table and is meant for use at once: deleting the centre
// line removes the entry. It can also be an empty list, when the views that held copies have been
// removed.
const std::vector<TStructuralForcesCenterLine*>* TCenterLinesManager::GetSFCenterLines(
    const TCenterLine& ACenterLine) const {
  return FCenterLinesToSFCenterLinesMap.Find(ACenterLine.UniqueID());
}

TVisualizationData* TCenterLinesManager::VisualizationDataOf(const TStructuralForcesCenterLine& ALine) const {
  // The cast only fits the table's key type, which is a pointer to a non-const line; the line
  // itself is not changed.
  const auto found = FSFCenterLinesVisualizationDataMap.find(const_cast<TStructuralForcesCenterLine*>(&ALine));
  return found == FSFCenterLinesVisualizationDataMap.end() ? nullptr : found->second;
}

// Adding the same data twice does nothing the second time; otherwise its handler would be
// registered twice and each new copy handled twice.
void TCenterLinesManager::VisualizationDataAdded(TVisualizationData* AData) {
  // Views without visualization data (tables) bring no centre lines.
  if (!AData || std::find(FFollowedData.begin(), FFollowedData.end(), AData) != FFollowedData.end()) return;
  FFollowedData.push_back(AData);
  // Must come before ShowProjectLinesIn: the copies made there reach SFCenterLineAdded through
  // this handler.
  AData->StructuralForcesCenterLineAdded().AddHandler(FOnSFCenterLineAdded);
  TStructuralForcesCenterLines* lines = LinesOf(*AData);
  // Lines the view already held were announced before the handler was on, so they are passed on by
  // hand. A view with such lines then gets no project lines from the next call.
  if (lines)
    for (int i = 0; i < lines->Count(); ++i) SFCenterLineAdded(AData, lines->Items(i));
  ShowProjectLinesIn(*AData);
}

void TCenterLinesManager::ShowProjectLinesIn(TVisualizationData& AData) {
  // A new view of the forces in volumes shows the project's centre lines (those found before, read from the
  // project's folder when it was opened): it starts with none of its own.
  TStructuralForcesCenterLines* lines = LinesOf(AData);
  // All three conditions must hold: the view has a list for centre lines, the list is empty, and
  // the view shows structural forces. With three project lines, an empty view gets three copies,
  // while a view with one line of its own keeps just that one.
  if (!lines || lines->Count() > 0 || !dynamic_cast<TVisualizationDataStructuralForces*>(&AData)) return;
  for (int i = 0; i < FObservableCenterLines->Count(); ++i)
    if (auto* line = dynamic_cast<TCenterLine*>(FObservableCenterLines->GetItem(i))) {
      // The view's copy: the data announces it, and the manager generates its segments.
      QvxPtr<TStructuralForcesCenterLine> copy =
          TStructuralForcesCenterLine::CreateFrom(line->GetObjectManager(), *line);
      // The release hands the copy over to the view data, which owns it from here on; the manager
      // keeps only plain pointers in its tables.
      AData.CenterLineVisualizationData().AddCenterLine(copy.release());
    }
}

// Reads the lines of the data, so it has to be called while the data still exists. The copies stay
// in the view; only the manager's pointers to them go, before they can outlive the lines.
void TCenterLinesManager::VisualizationDataRemoved(TVisualizationData* AData) {
  if (!AData) return;
  if (const auto followed = std::find(FFollowedData.begin(), FFollowedData.end(), AData);
      followed != FFollowedData.end()) {
    AData->StructuralForcesCenterLineAdded().RemoveHandler(FOnSFCenterLineAdded);
    FFollowedData.erase(followed);
  }
  TStructuralForcesCenterLines* lines = LinesOf(*AData);
  for (int i = 0; lines && i < lines->Count(); ++i) {
    TStructuralForcesCenterLine* line = lines->Items(i);
    FSFCenterLinesVisualizationDataMap.erase(line);
    // Takes out this one pointer and leaves the entry. If a centre line has copies in views A and
    // B, removing A leaves the copy of B, and removing B leaves an empty list under the ID.
    if (std::vector<TStructuralForcesCenterLine*>* copies =
            FCenterLinesToSFCenterLinesMap.Find(line->CenterLineUniqueID()))
      std::erase(*copies, line);
  }
}

void TCenterLinesManager::SFCenterLineAdded(TVisualizationData* AData, TStructuralForcesCenterLine* ALine) {
  if (!AData || !ALine) return;
  // Entered before the centre line is looked up, so VisualizationDataOf also answers for a line
  // the project does not know. Such a line gets neither segments nor a place among the copies.
  FSFCenterLinesVisualizationDataMap[ALine] = AData;
  const TUniqueID id = ALine->CenterLineUniqueID();
  if (!FindCenterLine(id)) return;
  GenerateSegments(*ALine, *AData);
  std::vector<TStructuralForcesCenterLine*>* copies = FCenterLinesToSFCenterLinesMap.Find(id);
  // The first copy of a centre line makes the entry; the second Find then gives the address of the
  // vector stored in the table.
  if (!copies) {
    FCenterLinesToSFCenterLinesMap.Add(id, {});
    copies = FCenterLinesToSFCenterLinesMap.Find(id);
  }
  // A copy announced again gets new segments but is listed only once.
  if (std::find(copies->begin(), copies->end(), ALine) == copies->end()) copies->push_back(ALine);
  // The centre lines show inside the soil: in 3D the model itself is hidden, and every soil element with it
  // (also where the entity model's root does not hold them: a project without entity descriptions).
  if (FDataModel && FDataModel->Is3D()) {
    if (TVisualizationProject_Abstract* project = AData->ProjectManager())
      if (TModel* model = project->GetModel(); model && model->Root())
        AData->VisibilityManager().Visibilities().SetState(model->Root(), false, false);
    if (auto* soil = dynamic_cast<TVisualizationDataModel*>(AData)) soil->CompleteSoilSelection(false);
  }
}

// Follows a chain of IDs: from the copy to its centre line, from there to the entry in the infos,
// and from its CriteriaUID to the criteria object. If a link after the centre line is missing, the
// generator gets null criteria. If the centre line is unknown or no generator is set, the copy's
// segments are left as they are.
void TCenterLinesManager::GenerateSegments(TStructuralForcesCenterLine& ALine, TVisualizationData& AData) {
  TCenterLine* centerLine = FindCenterLine(ALine.CenterLineUniqueID());
  if (!centerLine) return;
  TCenterLineCriteriaObject* criteria = nullptr;
  TCenterLinesInfos& infos = FObservableCenterLines->CenterLinesInfos();
  // Asked first because a line without an entry is a normal case; GetInfo is called only for an ID
  // known to be there.
  if (infos.ContainsCenterLineID(centerLine->UniqueID())) {
    const TUniqueID& criteriaID = infos.GetInfo(centerLine->UniqueID()).CriteriaUID;
    TQvxObservableObjectList& all = FCenterLineCriteriaObjects->CriteriaObjects();
    if (const int index = all.IndexOfID(criteriaID); index >= 0)
      criteria = dynamic_cast<TCenterLineCriteriaObject*>(all.GetItem(index));
  }
  if (ICenterLineSegmentGenerator* generator = CenterLineSegmentGenerator())
    generator->GenerateSegments(ALine, *centerLine, criteria, AData);
}

void TCenterLinesManager::CenterLineAdded(TCenterLine* ACenterLine) {
  if (!ACenterLine) return;
  // The axes are worked out from the line's points, in 3D or 2D as the list was set up from the
  // data model.
  const TLocalAxesList axes = TCenterLineHelper::CreateLocalAxes(
      TCenterLineHelper::CreatePointsListRecFrom(*ACenterLine), FObservableCenterLines->Is3D());
  ACenterLine->LocalAxes() = axes;
  ACenterLine->OnInvalidated().AddHandler(FOnCenterLineInvalidated);
}

// Runs at each invalidation, whatever changed, and sets the visibility again on all copies. A line
// without an entry in the table has nothing to pass on.
void TCenterLinesManager::CenterLineInvalidated(TCenterLine* ACenterLine) {
  if (!ACenterLine) return;
  if (const std::vector<TStructuralForcesCenterLine*>* copies =
          FCenterLinesToSFCenterLinesMap.Find(ACenterLine->UniqueID()))
    for (TStructuralForcesCenterLine* line : *copies) line->SetIsVisible(ACenterLine->IsVisible());
}

// Needs the centre line still alive, since its ID leads to the copies and its handler has to come
// off.
void TCenterLinesManager::CenterLineDeleted(TCenterLine* ACenterLine) {
  if (!ACenterLine) return;
  ACenterLine->OnInvalidated().RemoveHandler(FOnCenterLineInvalidated);
  const TUniqueID id = ACenterLine->UniqueID();
  std::vector<TStructuralForcesCenterLine*>* found = FCenterLinesToSFCenterLinesMap.Find(id);
  if (!found) return;
  // A copy: removing a line from its view tells the manager nothing, but the list must not change under the walk.
  const std::vector<TStructuralForcesCenterLine*> copies = *found;
  for (TStructuralForcesCenterLine* line : copies) {
    // The view data is read from the entry before the entry is erased, and the entry goes before
    // the line is deleted from its view. No table then keeps a pointer to a deleted copy as a key.
    const auto data = FSFCenterLinesVisualizationDataMap.find(line);
    TStructuralForcesCenterLines* lines =
        data == FSFCenterLinesVisualizationDataMap.end() ? nullptr : LinesOf(*data->second);
    FSFCenterLinesVisualizationDataMap.erase(line);
    for (int i = 0; lines && i < lines->Count(); ++i)
      if (lines->Items(i) == line) {
        // The walk stops here because the indexes after the deleted line have changed.
        lines->Delete(i);
        break;
      }
  }
  // Only now, after the walk: this ends the vector that found points to.
  FCenterLinesToSFCenterLinesMap.Remove(id);
}

// --- the factory ---------------------------------------------------------------------------------------

namespace center_lines_manager {

// Holds the factory that was set before the install, so that the uninstall can put it back. As a
// local static it is created at the first call.
TVistarCenterLinesManagerFactory& Previous() {
  static TVistarCenterLinesManagerFactory previous;
  return previous;
}

}  // namespace center_lines_manager

// Tries the object itself first and asks it for its project manager only when it is not one.
TVistarProjectManager* VistarProjectOf(TVisualizationProject_Abstract* AProject) {
  if (!AProject) return nullptr;
  if (auto* project = dynamic_cast<TVistarProjectManager*>(AProject)) return project;
  return dynamic_cast<TVistarProjectManager*>(AProject->GetProjectManager());
}

// Install and uninstall belong in pairs: a second install in a row would keep this same factory as
// the previous one.
void InstallCenterLinesManagerFactory() {
  clm::Previous() = SetVistarCenterLinesManagerFactory(
      [](TVistarProjectManager* AProject) -> std::unique_ptr<IVistarCenterLinesManager> {
        if (!AProject) return nullptr;
        // A view list of another class becomes null in the cast, and the manager then follows no
        // views.
        auto manager = std::make_unique<TCenterLinesManager>(AProject->ObjectManager(), AProject->Interpreter(),
                                                             AProject->DataModel(),
                                                             dynamic_cast<TVistarViewList*>(AProject->ViewList()));
        // The store is opened after the constructor has put the handlers on the list of centre
        // lines. Without a project folder no store name is set, and Persist then does nothing.
        if (TProjectDir* dir = AProject->ProjectDir())
          manager->OpenStore(dir->GetCenterLines(THSQvxBinaryXML::ClassDefaultExtension()));
        return manager;
      });
}

void UninstallCenterLinesManagerFactory() { SetVistarCenterLinesManagerFactory(std::move(clm::Previous())); }

}  // namespace qvx
