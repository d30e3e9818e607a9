/*
 * Supplies the two halves of a translator chain around a controller list. The source side creates
 * the list on demand and turns translation records into controllers, or keeps one fixed controller
 * for a single entity. The consuming side observes the list of its source and marks its own
 * translation invalid when notified; it also picks and draws visibility icons. Descendants choose
 * the controller and list classes through virtual methods.
 */
#include "ui/explorer/ControllerTranslators.h"

#include <array>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/TryFinally.h"

namespace qvx {

// ---------------------------------------------------------------------------
// TCTToControllers_Virtual

TCTToControllers_Virtual::~TCTToControllers_Virtual() { FControllerList.reset(); }

// Created at first use and not in the constructor, where a virtual call would not reach the
// descendant's GetControllerListClass. Attaching or detaching an observer therefore also brings
// the list into being.
TControllerList* TCTToControllers_Virtual::Controllers() {
  if (!FControllerList)
    FControllerList = MetaClassAccess::Downcast<TControllerList>(GetControllerListClass()->Create(nullptr, true));
  return FControllerList.get();
}

void TCTToControllers_Virtual::AttachObserver(TObserver* AObserver) { Controllers()->AttachObserver(AObserver); }

void TCTToControllers_Virtual::DetachObserver(TObserver* AObserver) { Controllers()->DetachObserver(AObserver); }

// A descendant that creates controllers must override this; the same holds for the list class
// below.
const TQvxObjectClass* TCTToControllers_Virtual::GetControllerClass() const { throw EAbstractError("Abstract Error"); }

const TQvxObjectListClass* TCTToControllers_Virtual::GetControllerListClass() const {
  throw EAbstractError("Abstract Error");
}

// Works in two passes inside one update bracket: first the deleted records leave the list, then
// changed and new ones are handled. EndUpdate runs even when a pass throws.
void TCTToControllers_Virtual::ApplyTranslationStatus() {
  TControllerList* list = Controllers();
  TObjectTranslationList* records = ObjectTranslationList();
  list->BeginUpdate();
  TryFinally(
      [&] {
        for (int i = records->Count() - 1; i >= 0; --i) {
          TObjectTranslation* record = records->GetItems(i);
          if (!record || record->TranslationStatus() != tsDeleted) continue;
          if (auto* controller = dynamic_cast<TController*>(record->Translation())) {
            // The hint saves a search but may be out of date after earlier deletions, so it counts
            // only if that position really holds this controller. A hint of 7 in a list shrunk to
            // 7 entries fails the range test and IndexOf takes over.
            const int hint = controller->ListIndexHint();
            int index = (hint >= 0 && hint < list->Count() && list->GetItems(hint) == controller)
                            ? hint
                            : list->IndexOf(controller);
            if (index >= 0) list->Delete(index);
          }
          record->SetTranslation(nullptr);
          record->ClearSource();
        }
        for (int i = records->Count() - 1; i >= 0; --i) {
          TObjectTranslation* record = records->GetItems(i);
          if (!record) continue;
          switch (record->TranslationStatus()) {
            case tsChanged:
              if (auto* controller = dynamic_cast<TController*>(record->Translation())) controller->Changed(this);
              break;
            case tsNew: {
              QvxPtr<TController> controller =
                  MetaClassAccess::Downcast<TController>(GetControllerClass()->Create(nullptr));
              // An identifier the descendant does not accept ends the whole run. Records already
              // passed are tsReady by then, while this one and those still to come keep their
              // status.
              if (!InitializeNewController(controller.get(), record->SourceIdentifier()))
                throw Exception("Unknown source identifier: " + IntToStr(record->SourceIdentifier()));
              // A record without a source still gets a controller, only without this name and
              // model object.
              if (TQvxObservableObject* source = record->Source()) {
                controller->SetName("Controller_for_" + source->GetName());
                controller->SetModelObject(source);
              }
              list->Add(controller.get());
              controller->SetControllerList(list);
              record->SetTranslation(controller.release());
              break;
            }
            default: break;
          }
          // Handled records become tsReady, so a later run does not create or notify again.
          // Deleted ones keep their status.
          if (record->TranslationStatus() != tsDeleted) record->SetTranslationStatus(tsReady);
        }
      },
      [&] { list->EndUpdate(); });
}

// ---------------------------------------------------------------------------
// TCTFixedDataToController, TCTFixedEntityToControllerBasic

TQvxObservableObject* TCTFixedDataToController::GetRootObject() { throw EAbstractError("Abstract Error"); }

TCTFixedEntityToControllerBasic::~TCTFixedEntityToControllerBasic() {
  // The list only borrows the controller: it lets go before the controller goes.
  if (TController* controller = FControllerForSourceEntity) {
    FControllerForSourceEntity = nullptr;
    Controllers()->Clear();
    if (FOwnsControllerForSourceEntity) controller->Free();
  }
}

const TQvxObjectClass* TCTFixedEntityToControllerBasic::GetControllerClass() const {
  return &TControllerBasic::StaticClassType();
}

const TQvxObjectListClass* TCTFixedEntityToControllerBasic::GetControllerListClass() const {
  return &TControllerListBasic::StaticClassType();
}

void TCTFixedEntityToControllerBasic::DoTranslate() {
  // The controller is made once; later translations and GetRootObject calls find it and return.
  if (FControllerForSourceEntity) return;
  TControllerList* list = Controllers();
  // This object owns the controller and frees it in the destructor, so the list must not own it
  // too, or it would be freed twice.
  list->SetOwnsObjects(false);
  QvxPtr<TController> controller;
  if (FSourceEntity) {
    controller = MetaClassAccess::Downcast<TController>(GetControllerClass()->Create(FSourceEntity->ObjectManager()));
    controller->SetName(Format("FixedController_for_%s", {FSourceEntity->GetName()}));
  } else {
    controller = MetaClassAccess::Downcast<TController>(GetControllerClass()->Create(nullptr));
    controller->SetName("FixedController");
  }
  controller->SetModelObject(FSourceEntity);
  controller->SetControllerList(list);
  // Set before the rebuild, which adds this member to the list.
  FControllerForSourceEntity = controller.release();
  FOwnsControllerForSourceEntity = true;
  RebuildControllerList();
}

TQvxObservableObject* TCTFixedEntityToControllerBasic::GetRootObject() {
  // Makes sure that the controller exists and is listed before anyone works with the root.
  DoTranslate();
  return FSourceEntity;
}

void TCTFixedEntityToControllerBasic::RebuildControllerList() {
  TControllerList* list = Controllers();
  list->BeginUpdate();
  TryFinally(
      [&] {
        // Leaves exactly one entry however often it is called. Clearing does not destroy the
        // controller, because the list only borrows it.
        list->Clear();
        list->Add(FControllerForSourceEntity);
      },
      [&] { list->EndUpdate(); });
}

// ---------------------------------------------------------------------------
// TCTControllerTo_Virtual

TCTControllerTo_Virtual::TCTControllerTo_Virtual()
    : FControllersObserver(
          std::make_unique<TObserver>(TNotifyEvent([this](TObject*) { SetTranslationValid(false); }))) {}

// The observer's callback captures this object, so it is destroyed first.
TCTControllerTo_Virtual::~TCTControllerTo_Virtual() { FControllersObserver.reset(); }

TControllerList* TCTControllerTo_Virtual::Controllers() const {
  return FSourceControllers ? FSourceControllers->Controllers() : nullptr;
}

void TCTControllerTo_Virtual::SetSourceControllers(TCTToControllers_Virtual* AValue) {
  // Setting the same source again neither invalidates the translation nor calls
  // SourceControllersChanged.
  if (AValue == FSourceControllers) return;
  FControllersObserver->DetachFromAll();
  FSourceControllers = AValue;
  if (AValue) AValue->AttachObserver(FControllersObserver.get());
  SetTranslationValid(false);
  // Called last, when the new source is in place and the translation is already invalid.
  SourceControllersChanged();
}

// The rows follow the order of TVisibilityState, which indexes them directly, so a change to the
// enumeration must be made here as well. For vs70 the result is 2 when set explicitly and 7 when
// automatic.
int TCTControllerTo_Virtual::GetVisibilityIconIndex(TVisibilityState AVisibilityState, bool AIsAuto) {
  // By state: the icon when not automatic, and when automatic.
  static constexpr std::array<std::array<int, 2>, 8> kIcons{{
      {kNoVisibilityIcon, kNoVisibilityIcon},  // vsUnknown
      {6, kNoVisibilityIcon},                  // vsAuto
      {0, kNoVisibilityIcon},                  // vsMixed
      {1, 6},                                  // vsFullyVisible
      {2, 7},                                  // vs70
      {3, 8},                                  // vs30
      {4, 9},                                  // vsWireframe
      {5, 10},                                 // vsInvisible
  }};
  const auto state = static_cast<std::size_t>(AVisibilityState);
  // Also catches a negative value, which becomes a very large index in the unsigned conversion.
  if (state >= kIcons.size()) return kNoVisibilityIcon;
  return kIcons[state][AIsAuto ? 1 : 0];
}

int TCTControllerTo_Virtual::GetVisibilityIconIndex(TController* AController) {
  if (!AController) return kNoVisibilityIcon;
  const TVisibilityState state = AController->GetVisibilityState(false);
  // For vsAuto the icon shows the state behind it: vsInvisible behind vsAuto gives 10, while an
  // explicit vsInvisible gives 5. With vsMixed behind vsAuto there is no icon.
  if (state == vsAuto) return GetVisibilityIconIndex(AController->GetVisibilityState(true), true);
  return GetVisibilityIconIndex(state, false);
}

void TCTControllerTo_Virtual::DrawVisibilityIcon(ITreeCanvas& ACanvas, int ALeft, int ATop,
                                                 TController* AController) const {
  // Without an image list or a controller nothing is drawn, and the same goes for states that have
  // no icon.
  if (!FVisibilityImageList || !AController) return;
  const int index = GetVisibilityIconIndex(AController);
  if (index != kNoVisibilityIcon) ACanvas.DrawImage(*FVisibilityImageList, index, ALeft, ATop, true);
}

}  // namespace qvx
