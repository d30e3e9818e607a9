// The centre-lines manager of one open project: it owns the project's centre
// lines and the criteria objects that say which soil belongs to a centre line,
// and publishes both to the command language ("CenterLines",
// "CenterLineCriteriaObjects"). Each view of structural forces holds copies of
// the centre lines that carry the computed segments; the manager generates the
// segments of a copy when its view gets it, passes a centre line's visibility
// on to its copies, removes the copies from their views when the centre line is
// deleted, and tells whether a copy comes from an automatically found line.
//
// The project manager makes it on the first request (GetCenterLinesManager)
// through the factory that initializeForces() installs.
//
//   auto* manager = dynamic_cast<TCenterLinesManager*>(project.GetCenterLinesManager());
//   manager->CenterLines().Add(line.release());   // the views' copies follow
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/UniqueID.h"
#include "runtime/ClassInfo.h"
#include "runtime/Object.h"
#include "features/forces/SoilElemUtils.h"
#include "project/manager/VistarProjectServices.h"
#include "runtime/QvxPtr.h"

namespace qvx {

class TVistarProjectManager;

class TVisualizationProject_Abstract;

class TCenterLine;
class TCenterLineCriteriaObject;
class TCenterLineCriteriaObjects;
class TDataModel;
class THPReadErrorList;
class TStream;
class TObservableCenterLines;
class TQvxInterpreter_Virtual;
class TQvxObjectManager;
class TStructuralForcesCenterLine;
class TStructuralForcesCenterLines;
class TVisualizationData;
class TVistarViewList;

class TCenterLinesManager final : public TObject, public IVistarCenterLinesManager {
public:
  // The class reference its store's persister serves.
  static const ClassInfo& StaticClassType() {
    static const ClassInfo info("TCenterLinesManager", nullptr);
    return info;
  }
  const ClassInfo& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return "TCenterLinesManager"; }

  // Any of the four may be null: without an interpreter nothing is published, without a view list no view is
  // followed; without a data model there are no centre lines either.
  TCenterLinesManager(TQvxObjectManager* AObjectManager, TQvxInterpreter_Virtual* AInterpreter, TDataModel* ADataModel,
                      TVistarViewList* AViewList);
  ~TCenterLinesManager() override;
  TCenterLinesManager(const TCenterLinesManager&) = delete;
  TCenterLinesManager& operator=(const TCenterLinesManager&) = delete;

  TObservableCenterLines& CenterLines() const { return *FObservableCenterLines; }
  TCenterLineCriteriaObjects& CriteriaObjects() const { return *FCenterLineCriteriaObjects; }

  // The copy's centre line is listed (with copies), exists and was found automatically.
  bool IsAutomaticCenterLine(const TStructuralForcesCenterLine& ALine) const;
  // The copies of a centre line (owned by their views), or null.
  const std::vector<TStructuralForcesCenterLine*>* GetSFCenterLines(const TCenterLine& ACenterLine) const;
  // The view data that holds a copy, or null.
  TVisualizationData* VisualizationDataOf(const TStructuralForcesCenterLine& ALine) const;

  // The store: the centre lines, the criteria objects and the table of their
  // origins as one binary-XML tree. Saving writes a file beside the target,
  // then puts it in its place, so that a failed write leaves the old store.
  void SaveStore(const std::string& AFileName);
  void SaveStore(TStream& AStream);
  // Reads a store into this manager (its lists are replaced; the plot
  // assignments of the criteria are forgotten); read problems collect in
  // AErrors. A store that cannot be read raises; the lists then hold what was
  // read up to there.
  void LoadStore(const std::string& AFileName, THPReadErrorList* AErrors);
  void LoadStore(TStream& AStream, THPReadErrorList* AErrors);

  // The project's store (empty: none). OpenStore reads it when it exists; a
  // store that cannot be read is kept aside as "<name>.damaged" before it is
  // overwritten, and the error is in StoreError.
  const std::string& StoreFileName() const { return FStoreFileName; }
  void OpenStore(const std::string& AFileName);
  const std::string& StoreError() const { return FStoreError; }
  // Saves into the project's store; nothing without one.
  void Persist() override;

  // The handlers of the view list, of the views and of the centre lines.
  void ShowProjectLinesIn(TVisualizationData& AData);
  void VisualizationDataAdded(TVisualizationData* AData);
  void VisualizationDataRemoved(TVisualizationData* AData);
  void SFCenterLineAdded(TVisualizationData* AData, TStructuralForcesCenterLine* ALine);
  void CenterLineAdded(TCenterLine* ACenterLine);
  void CenterLineInvalidated(TCenterLine* ACenterLine);
  void CenterLineDeleted(TCenterLine* ACenterLine);

private:
  TCenterLine* FindCenterLine(const TUniqueID& AID) const;
  void GenerateSegments(TStructuralForcesCenterLine& ALine, TVisualizationData& AData);
  static TStructuralForcesCenterLines* LinesOf(const TVisualizationData& AData);

  // Names and handlers as they are, whatever a store held.
  void AfterStoreLoaded(THPReadErrorList* AErrors);

  std::string FStoreFileName;
  std::string FStoreError;
  TQvxObjectManager* FObjectManager = nullptr;
  TQvxInterpreter_Virtual* FInterpreter = nullptr;
  QvxPtr<TCenterLineCriteriaObjects> FCenterLineCriteriaObjects;
  QvxPtr<TObservableCenterLines> FObservableCenterLines;
  TDataModel* FDataModel = nullptr;
  TVistarViewList* FViewList = nullptr;
  std::unordered_map<TStructuralForcesCenterLine*, TVisualizationData*> FSFCenterLinesVisualizationDataMap;
  TDictionaryUniqueIDKey<std::vector<TStructuralForcesCenterLine*>> FCenterLinesToSFCenterLinesMap;
  // The handlers, to take them off again.
  std::shared_ptr<const std::function<void(TVisualizationData* const&)>> FOnDataAdded, FOnDataRemoved;
  std::shared_ptr<const std::function<void(TVisualizationData* const&, TStructuralForcesCenterLine* const&)>>
      FOnSFCenterLineAdded;
  std::shared_ptr<const std::function<void(TCenterLine* const&)>> FOnCenterLineAdded, FOnCenterLineDeleted,
      FOnCenterLineInvalidated;
  std::vector<TVisualizationData*> FFollowedData;
};

// The viewer's project manager behind a view's project: the view data's project is the view list's adapter of
// it, or (in tests) the manager itself; null for other projects.
TVistarProjectManager* VistarProjectOf(TVisualizationProject_Abstract* AProject);

// The project manager's factory of the manager (installed by initializeForces()), and back.
void InstallCenterLinesManagerFactory();
void UninstallCenterLinesManagerFactory();

}  // namespace qvx
