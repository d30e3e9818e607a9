// Translators on either side of the controllers.
//
// A translator to controllers owns a controller list and makes one controller
// per source object from the statuses of its translation records; the fixed
// kind has a single root object, and TCTFixedEntityToControllerBasic makes
// exactly one controller for one fixed entity (the material views make one per
// shown material root). A translator from controllers takes the controller list
// of a translator of the first kind as its source, becomes invalid whenever
// that list changes, and knows which visibility icon a controller shows.
// TVisibilityManager is the filter through which a translator from controllers
// can hide model objects.
#pragma once

#include <cstdint>
#include <memory>

#include "core/Observers.h"
#include "ui/explorer/ClassTranslators.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/TreeCanvas.h"

namespace qvx {

// The visibility icons: six concrete looks (mixed, opaque, 70%, 30%, wireframe,
// invisible) and the five concrete looks marked as automatic; -1 draws nothing.
inline constexpr int kNoVisibilityIcon = -1;
inline constexpr int kVisibilityIconCount = 11;

class TCTToControllers_Virtual : public TClassTranslator_Virtual {
  QVX_TRANSLATOR_CLASS(TCTToControllers_Virtual, TClassTranslator_Virtual)

public:
  TCTToControllers_Virtual() = default;
  // Frees the controller list and with it the controllers it owns.
  ~TCTToControllers_Virtual() override;

  // The owned list (of the class GetControllerListClass names, no manager,
  // owning its controllers), made on first use.
  TControllerList* Controllers();
  // Translators downstream hear of changes of the controller list.
  void AttachObserver(TObserver* AObserver);
  void DetachObserver(TObserver* AObserver);

  // The classes to create; EAbstractError "Abstract Error" here.
  virtual const TQvxObjectClass* GetControllerClass() const;
  virtual const TQvxObjectListClass* GetControllerListClass() const;
  // Whether a new controller for a record of the source identifier is wanted.
  virtual bool InitializeNewController(TController* AController, std::int32_t ASourceIdentifier) { return true; }
  // Turns the statuses of the records into controllers: deleted records lose
  // theirs, changed ones tell theirs, new ones get one named
  // "Controller_for_<source name>"; then every record not deleted is ready.
  // Raises Exception "Unknown source identifier: <n>" when
  // InitializeNewController refuses a record (earlier records keep theirs).
  virtual void ApplyTranslationStatus();
  // False; the aggregate translator answers true.
  virtual bool GetAllowsPhase() const { return false; }
  bool AllowsPhase() const { return GetAllowsPhase(); }

private:
  QvxPtr<TControllerList> FControllerList;
};

class TCTFixedDataToController : public TCTToControllers_Virtual {
  QVX_TRANSLATOR_CLASS(TCTFixedDataToController, TCTToControllers_Virtual)

public:
  TCTFixedDataToController() = default;
  // EAbstractError "Abstract Error" here.
  virtual TQvxObservableObject* GetRootObject();
  TQvxObservableObject* RootObject() { return GetRootObject(); }
};

class TCTFixedEntityToControllerBasic : public TCTFixedDataToController {
  QVX_TRANSLATOR_CLASS(TCTFixedEntityToControllerBasic, TCTFixedDataToController)

public:
  TCTFixedEntityToControllerBasic() = default;
  explicit TCTFixedEntityToControllerBasic(TQvxObservableObject* ASourceEntity) : FSourceEntity(ASourceEntity) {}
  // Frees the fixed controller when this translator made it.
  ~TCTFixedEntityToControllerBasic() override;

  const TQvxObjectClass* GetControllerClass() const override;
  const TQvxObjectListClass* GetControllerListClass() const override;
  // Makes the controller when there is none yet, then the entity (may be null).
  TQvxObservableObject* GetRootObject() override;
  TController* ControllerForSourceEntity() const { return FControllerForSourceEntity; }
  // Inside one update of the list: cleared, then the fixed controller.
  void RebuildControllerList();

protected:
  // Makes the one controller, once: "FixedController_for_<entity name>" with
  // the entity's manager, or "FixedController" without entity. The list stops
  // owning its controllers; the translator owns this one.
  void DoTranslate() override;

private:
  TQvxObservableObject* FSourceEntity = nullptr;
  TController* FControllerForSourceEntity = nullptr;
  bool FOwnsControllerForSourceEntity = false;
};

class TCTControllerTo_Virtual : public TClassTranslator_Virtual {
  QVX_TRANSLATOR_CLASS(TCTControllerTo_Virtual, TClassTranslator_Virtual)

public:
  TCTControllerTo_Virtual();
  ~TCTControllerTo_Virtual() override;

  TCTToControllers_Virtual* SourceControllers() const { return FSourceControllers; }
  // Nothing for the current source; otherwise watches the new source's
  // controller list instead of the old one's, invalidates and calls
  // SourceControllersChanged. The source is not owned.
  virtual void SetSourceControllers(TCTToControllers_Virtual* AValue);
  // The source's controller list, null without source.
  TControllerList* Controllers() const;

  // The icon of a visibility state, automatic or not (see the table in the
  // source file); kNoVisibilityIcon for none.
  static int GetVisibilityIconIndex(TVisibilityState AVisibilityState, bool AIsAuto);
  // The icon a controller shows: for a controller on vsAuto, the state it
  // resolves to marked as automatic; otherwise its state.
  static int GetVisibilityIconIndex(TController* AController);
  // The images of the visibility icons (not owned; the widgets hold the pictures).
  const TTreeImageList* VisibilityImageList() const { return FVisibilityImageList; }
  void SetVisibilityImageList(const TTreeImageList* AValue) { FVisibilityImageList = AValue; }
  // Draws the controller's icon with its left top at the point; nothing without
  // image list, controller or icon.
  void DrawVisibilityIcon(ITreeCanvas& ACanvas, int ALeft, int ATop, TController* AController) const;

protected:
  virtual void SourceControllersChanged() {}
  // The observer that invalidates this translator when the source's list changes.
  TObserver* ControllersObserver() const { return FControllersObserver.get(); }

private:
  TCTToControllers_Virtual* FSourceControllers = nullptr;
  std::unique_ptr<TObserver> FControllersObserver;
  const TTreeImageList* FVisibilityImageList = nullptr;
};

// The views' visibility manager (visualization/core) has the same name: the
// explorer's lives in a namespace of its own, so that a program holding both
// links each class's destructor and table of virtual functions once, each to
// its own class.
inline namespace model_explorer {

// Decides per model object whether a translator from controllers shows it.
class TVisibilityManager {
public:
  virtual ~TVisibilityManager() = default;
  virtual bool IsObjectVisible(TQvxObject* AObject) = 0;
};

}  // namespace model_explorer

}  // namespace qvx
