// Visibility determination and the auto mapping.
//
// A controller stores a raw visibility state; a determination object (made
// afresh for every query) forces it to a state valid for the controller's model
// object and says which concrete state vsAuto stands for. The auto mapping is a
// settings object (saved as "AutoMappings" in the per-user default settings)
// naming the state that stands for "auto" in five situations, plus a
// process-wide registry of default states per model-object class. A controller
// list consults a mapping only when one is assigned to it; nothing in the
// program assigns one yet.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/ClassInfo.h"
#include "storage/QvxSettings.h"
#include "ui/explorer/Controllers.h"

namespace qvx {

class TControllerVisibilityDetermination;

// The class reference of determinations: the virtual constructor.
class TControllerVisibilityDeterminationClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TControllerVisibilityDetermination> Create(TQvxObservableObject* AController) const = 0;
};

template <class C>
class TControllerVisibilityDeterminationClassOf : public TControllerVisibilityDeterminationClass {
public:
  using TControllerVisibilityDeterminationClass::TControllerVisibilityDeterminationClass;
  std::unique_ptr<TControllerVisibilityDetermination> Create(TQvxObservableObject* AController) const override;
};

#define QVX_VISIBILITY_DETERMINATION_CLASS(Class, Parent)                                                          \
public:                                                                                                            \
  static const ::qvx::TControllerVisibilityDeterminationClass& StaticClassType() {                                 \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);                          \
    static const ::qvx::TControllerVisibilityDeterminationClassOf<Class> meta(#Class, &Parent::StaticClassType()); \
    return meta;                                                                                                   \
  }                                                                                                                \
  std::string ClassName() const override { return #Class; }                                                        \
  using Parent::Parent;                                                                                            \
                                                                                                                   \
private:

class TControllerVisibilityDetermination : public TObject {
public:
  static const TControllerVisibilityDeterminationClass& StaticClassType();
  std::string ClassName() const override { return "TControllerVisibilityDetermination"; }

  // AController must be a TController; the first query raises EInvalidCast
  // "Invalid class typecast" otherwise.
  explicit TControllerVisibilityDetermination(TQvxObservableObject* AController) : FController(AController) {}

  virtual bool IsApplicable() { return true; }
  // The concrete state vsAuto stands for: vsFullyVisible here.
  virtual TVisibilityState ResolveAutoState() { return vsFullyVisible; }
  // vsAuto, vsFullyVisible and vsInvisible suit every controller; other states
  // suit ordinary model objects, while a user feature (for a staged feature, its
  // parent feature) is shown fully, or hidden when it is a model feature that
  // does not change the meaning of its parent.
  virtual TVisibilityState ForceValidStateForController(TVisibilityState AVisibilityState);

  // The controller's raw state forced valid.
  TVisibilityState GetValidVisibilityState();
  bool IsValidStateForController(TVisibilityState AVisibilityState);

  // The more visible of two states (the second on a tie), and the less visible.
  static TVisibilityState MaxVisibilityState(TVisibilityState AVisibilityState1, TVisibilityState AVisibilityState2);
  static TVisibilityState MinVisibilityState(TVisibilityState AVisibilityState1, TVisibilityState AVisibilityState2);

protected:
  TController* Controller() const;
  TQvxObservableObject* FController = nullptr;
};

template <class C>
std::unique_ptr<TControllerVisibilityDetermination> TControllerVisibilityDeterminationClassOf<C>::Create(
    TQvxObservableObject* AController) const {
  return std::make_unique<C>(AController);
}

// The determination of this system's controllers.
class TControllerVisibilityDeterminationBasic : public TControllerVisibilityDetermination {
  QVX_VISIBILITY_DETERMINATION_CLASS(TControllerVisibilityDeterminationBasic, TControllerVisibilityDetermination)
};

// A when both agree; the other when one is vsUnknown; otherwise vsMixed.
TVisibilityState CombineVisibilityStates(TVisibilityState A, TVisibilityState B);

// ---------------------------------------------------------------------------
// The auto mapping

#define QVX_MAPPING_FOR_VISIBILITY_STATE(X) \
  X(mvsPhaseCheckStateActive)               \
  X(mvsPhaseCheckStateInactive) X(mvsObjectInWrongWorkingMode) X(mvsObjectInMeshMode) X(mvsSurfaceInWaterMode)
QVX_ENUM(TMappingForVisibilityState, std::uint8_t, QVX_MAPPING_FOR_VISIBILITY_STATE)
#undef QVX_MAPPING_FOR_VISIBILITY_STATE
using enum TMappingForVisibilityState;

// The settings identifier of the mapping's file.
inline constexpr const char* kAutoMappingsSettingsIdentifier = "AutoMappings";

class TAutoMapping_Virtual : public TQvxSettingsWithDefault {
  QVX_METACLASS(TAutoMapping_Virtual, TQvxSettingsWithDefault)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AutoMapping"; }
  // The inherited declarations, then one state per situation, in table order.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  // The name of the property that holds a situation's state.
  static std::string PropertyNameOf(TMappingForVisibilityState AMapping);
  // The state a situation starts with.
  static TVisibilityState InitialStateOf(TMappingForVisibilityState AMapping);

  // ---- the class registry of default states (process-wide)
  // Sets the class's default state; a null class stands for the root of all
  // classes (vsFullyVisible at start).
  static void RegisterMapping(const ClassInfo* AClass, TVisibilityState AVisibilityState);
  static void UnregisterMapping(const ClassInfo* AClass);
  // Back to the start: only the root, with vsFullyVisible.
  static void ResetClassRegistry();

  TQvxObservableObject* Project() const { return FProject; }
  void SetProject(TQvxObservableObject* AValue) { FProject = AValue; }

  // The situation's state. A situation whose property is missing raises
  // Exception "Missing auto mapping property %s".
  TVisibilityState RetrieveMappingFor(TMappingForVisibilityState AMappingForVisibilityState);
  void SetMappingFor(TMappingForVisibilityState AMappingForVisibilityState, TVisibilityState AVisibilityState);
  TVisibilityState RetrieveMappingForModelObject(TQvxObservableObject* AModelObject,
                                                 TControlledObjectGroup AControlledObjectGroup, bool APhaseCheckState);
  bool IsInWrongWorkingMode(TQvxObservableObject* AModelObject, TControlledObjectGroup AControlledObjectGroup);

  void SaveToDefault(const std::string& AAppIdentifier, bool ADiscriminateUser);
  void LoadFromDefault(const std::string& AAppIdentifier, bool ADiscriminateUser);

protected:
  // The class default of the object (nil: vsFullyVisible): the first of its
  // class and its ancestors in the registry. Group and check state are not used.
  virtual TVisibilityState DoRetrieveMappingForModelObject(TQvxObservableObject* AModelObject,
                                                           TControlledObjectGroup AControlledObjectGroup,
                                                           bool APhaseCheckState);
  virtual bool DoIsInWrongWorkingMode(TQvxObservableObject* AModelObject,
                                      TControlledObjectGroup AControlledObjectGroup) {
    return false;
  }
  void _InitializeIntrinsicPropsWithoutRevert() override;

private:
  TIPEnumerationTyped<TVisibilityState>* mappingProperty(TMappingForVisibilityState AMapping);
  TQvxObservableObject* FProject = nullptr;
};

}  // namespace qvx
