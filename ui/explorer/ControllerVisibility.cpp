/*
 * Decides which visibility state a controller may show and keeps the defaults behind the automatic
 * state. A determination reads its controller's raw state and forces it to one that suits the
 * model object; the first call that needs the controller checks that it is a TController. The auto
 * mapping stores one state per situation in settings properties, whose names and starting values
 * come from a single table indexed by situation. Defaults per class live in a registry shared by
 * the whole process, which the lookup walks from an object's class up to its root.
 */
#include "ui/explorer/ControllerVisibility.h"

#include <mutex>
#include <unordered_map>

#include "model/ModelUserFeatures.h"
#include "model/StagedUserFeatures.h"
#include "objects/QvxIntrinsicPropertyDeclarationHelpers.h"
#include "objects/QvxUserFeatures.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace controller_visibility {

struct TMappingRow {
  const char* PropertyName;
  TVisibilityState InitialState;
};

// The row order must follow TMappingForVisibilityState, because the enumeration value is used as
// the index here: mvsObjectInWrongWorkingMode is 2 and so picks the third row,
// "VisibilityForWrongWorkingMode" with vs30.
constexpr TMappingRow kMappingRows[] = {
    {"VisibilityForActivePhasedObject", vsFullyVisible},
    {"VisibilityForInactivePhasedObject", vsWireframe},
    {"VisibilityForWrongWorkingMode", vs30},
    {"VisibilityForObjectInMeshMode", vsFullyVisible},
    {"VisibilityForSurfaceInWaterMode", vsWireframe},
};

// Default states by class; the null key stands for the root of all classes.
struct TClassRegistry {
  // Guards States; the functions below take it for their whole access to the map.
  std::mutex Mutex;
  std::unordered_map<const ClassInfo*, TVisibilityState> States{{nullptr, vsFullyVisible}};
};

// The registry is built on the first call, so a class may register its default during static
// initialization without depending on the order of source files.
TClassRegistry& ClassRegistry() {
  static TClassRegistry registry;
  return registry;
}

}  // namespace controller_visibility

// ---------------------------------------------------------------------------
// Determination

const TControllerVisibilityDeterminationClass& TControllerVisibilityDetermination::StaticClassType() {
  static const TControllerVisibilityDeterminationClassOf<TControllerVisibilityDetermination> meta(
      "TControllerVisibilityDetermination", nullptr);
  return meta;
}

// The cast also yields null for a null FController, so a determination made without a controller
// raises the same EInvalidCast.
TController* TControllerVisibilityDetermination::Controller() const {
  auto* controller = dynamic_cast<TController*>(FController);
  if (!controller) throw EInvalidCast("Invalid class typecast");
  return controller;
}

// Example: vs30 on an ordinary object stays vs30; on a model feature that changes the meaning of
// its parent it becomes vsFullyVisible, and on one that does not, vsInvisible. The cast of the
// controller comes first, so a wrong controller raises even for states that need no forcing.
TVisibilityState TControllerVisibilityDetermination::ForceValidStateForController(TVisibilityState AVisibilityState) {
  TController* controller = Controller();
  if (AVisibilityState == vsAuto || AVisibilityState == vsFullyVisible || AVisibilityState == vsInvisible)
    return AVisibilityState;
  TQvxUserFeature* feature = dynamic_cast<TQvxUserFeature*>(controller->ModelObject());
  // From here on the parent feature decides. A staged feature without a parent leaves feature null
  // and keeps the requested state.
  if (auto* staged = dynamic_cast<TStagedUserFeature*>(feature)) feature = staged->ParentFeature();
  if (!feature) return AVisibilityState;
  if (auto* modelFeature = dynamic_cast<TModelUserFeature*>(feature)) {
    const auto& featureClass = static_cast<const TModelUserFeatureClass&>(modelFeature->ClassType());
    return featureClass.UserFeatureChangesMeaningOfParent() ? vsFullyVisible : vsInvisible;
  }
  return vsFullyVisible;
}

TVisibilityState TControllerVisibilityDetermination::GetValidVisibilityState() {
  return ForceValidStateForController(Controller()->RawVisibilityState());
}

// A state is valid when forcing leaves it unchanged, so this test cannot drift from the rules in
// ForceValidStateForController.
bool TControllerVisibilityDetermination::IsValidStateForController(TVisibilityState AVisibilityState) {
  return ForceValidStateForController(AVisibilityState) == AVisibilityState;
}

// A lower ordinal counts as more visible, so the result depends on the declaration order of
// TVisibilityState: of vsFullyVisible and vsWireframe this returns vsFullyVisible.
TVisibilityState TControllerVisibilityDetermination::MaxVisibilityState(TVisibilityState AVisibilityState1,
                                                                        TVisibilityState AVisibilityState2) {
  return static_cast<int>(AVisibilityState1) < static_cast<int>(AVisibilityState2) ? AVisibilityState1
                                                                                   : AVisibilityState2;
}

TVisibilityState TControllerVisibilityDetermination::MinVisibilityState(TVisibilityState AVisibilityState1,
                                                                        TVisibilityState AVisibilityState2) {
  return static_cast<int>(AVisibilityState1) <= static_cast<int>(AVisibilityState2) ? AVisibilityState2
                                                                                    : AVisibilityState1;
}

// Suits folding over many states starting from vsUnknown: vsUnknown with vs30 gives vs30, another
// vs30 keeps it, and vsWireframe then turns it into vsMixed, which no later state can undo.
TVisibilityState CombineVisibilityStates(TVisibilityState A, TVisibilityState B) {
  if (A == B) return A;
  if (A == vsUnknown) return B;
  if (B == vsUnknown) return A;
  return vsMixed;
}

// ---------------------------------------------------------------------------
// Auto mapping

TQvxIntrinsicPropertyDeclarationList* TAutoMapping_Virtual::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
  for (const auto& row : controller_visibility::kMappingRows)
    TQvxIntrinsicPropertyDeclarationListHelper::AddEnumeration(
        list, row.PropertyName, &TIPEnumerationTyped<TVisibilityState>::StaticClassType(), {}, VisibilityStateStrings(),
        "");
  return list;
}

std::string TAutoMapping_Virtual::PropertyNameOf(TMappingForVisibilityState AMapping) {
  return controller_visibility::kMappingRows[static_cast<std::size_t>(AMapping)].PropertyName;
}

TVisibilityState TAutoMapping_Virtual::InitialStateOf(TMappingForVisibilityState AMapping) {
  return controller_visibility::kMappingRows[static_cast<std::size_t>(AMapping)].InitialState;
}

// A second registration of the same class replaces the first state.
void TAutoMapping_Virtual::RegisterMapping(const ClassInfo* AClass, TVisibilityState AVisibilityState) {
  auto& registry = controller_visibility::ClassRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.States[AClass] = AVisibilityState;
}

void TAutoMapping_Virtual::UnregisterMapping(const ClassInfo* AClass) {
  // The root entry cannot be removed this way; RegisterMapping with null changes its state
  // instead.
  if (!AClass) return;
  auto& registry = controller_visibility::ClassRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.States.erase(AClass);
}

void TAutoMapping_Virtual::ResetClassRegistry() {
  auto& registry = controller_visibility::ClassRegistry();
  std::lock_guard lock(registry.Mutex);
  registry.States.clear();
  registry.States.emplace(nullptr, vsFullyVisible);
}

// Runs after the inherited part and writes the starting state of each table row into its property,
// so the table is the one place that holds these defaults.
void TAutoMapping_Virtual::_InitializeIntrinsicPropsWithoutRevert() {
  inherited::_InitializeIntrinsicPropsWithoutRevert();
  for (int i = 0; i < static_cast<int>(std::size(controller_visibility::kMappingRows)); ++i) {
    const auto mapping = static_cast<TMappingForVisibilityState>(i);
    mappingProperty(mapping)->SetValue(InitialStateOf(mapping));
  }
}

TIPEnumerationTyped<TVisibilityState>* TAutoMapping_Virtual::mappingProperty(TMappingForVisibilityState AMapping) {
  const std::string name = PropertyNameOf(AMapping);
  auto* property = Property<TIPEnumerationTyped<TVisibilityState>>(name);
  // Reached when no property of that name and type exists, for example when a row's name and the
  // declarations no longer agree.
  if (!property) throw Exception(Format("Missing auto mapping property %s", {name}));
  return property;
}

TVisibilityState TAutoMapping_Virtual::RetrieveMappingFor(TMappingForVisibilityState AMappingForVisibilityState) {
  return mappingProperty(AMappingForVisibilityState)->GetValue();
}

void TAutoMapping_Virtual::SetMappingFor(TMappingForVisibilityState AMappingForVisibilityState,
                                         TVisibilityState AVisibilityState) {
  mappingProperty(AMappingForVisibilityState)->SetValue(AVisibilityState);
}

TVisibilityState TAutoMapping_Virtual::RetrieveMappingForModelObject(TQvxObservableObject* AModelObject,
                                                                     TControlledObjectGroup AControlledObjectGroup,
                                                                     bool APhaseCheckState) {
  return DoRetrieveMappingForModelObject(AModelObject, AControlledObjectGroup, APhaseCheckState);
}

bool TAutoMapping_Virtual::IsInWrongWorkingMode(TQvxObservableObject* AModelObject,
                                                TControlledObjectGroup AControlledObjectGroup) {
  return DoIsInWrongWorkingMode(AModelObject, AControlledObjectGroup);
}

// The nearest registered class wins: with vsWireframe registered for a parent class, an object of
// an unregistered subclass gets vsWireframe. The lock is held during the whole walk, so an
// override that calls RegisterMapping must not do so while this runs.
TVisibilityState TAutoMapping_Virtual::DoRetrieveMappingForModelObject(TQvxObservableObject* AModelObject,
                                                                       TControlledObjectGroup, bool) {
  if (!AModelObject) return vsFullyVisible;
  auto& registry = controller_visibility::ClassRegistry();
  std::lock_guard lock(registry.Mutex);
  for (const ClassInfo* c = &static_cast<const ClassInfo&>(AModelObject->ClassType()); c; c = c->ClassParent())
    if (auto it = registry.States.find(c); it != registry.States.end()) return it->second;
  // No class on the path is registered, so the root entry under the null key decides.
  auto root = registry.States.find(nullptr);
  return root == registry.States.end() ? vsFullyVisible : root->second;
}

// Hides the identifier argument of the inherited method, so that saving and loading use the same
// settings identifier.
void TAutoMapping_Virtual::SaveToDefault(const std::string& AAppIdentifier, bool ADiscriminateUser) {
  inherited::SaveToDefault(AAppIdentifier, kAutoMappingsSettingsIdentifier, ADiscriminateUser);
}

void TAutoMapping_Virtual::LoadFromDefault(const std::string& AAppIdentifier, bool ADiscriminateUser) {
  inherited::LoadFromDefault(AAppIdentifier, kAutoMappingsSettingsIdentifier, ADiscriminateUser);
}

}  // namespace qvx
