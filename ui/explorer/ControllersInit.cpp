#include "ui/explorer/ControllersInit.h"

#include "commands/CommandsInit.h"
#include "model/StagedUserFeatures.h"
#include "runtime/UnitGuard.h"
#include "storage/StorageInit.h"
#include "storage/VersionedClasses.h"
#include "ui/explorer/AggregateList.h"
#include "ui/explorer/ControllerVisibility.h"
#include "ui/explorer/Controllers.h"
#include "ui/explorer/CutVolume.h"
#include "ui/explorer/ModelTree.h"
#include "ui/explorer/OAObservableObjectListWrapper.h"
#include "ui/explorer/ProjectModelExplorer.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx {

namespace controllers_init {
UnitGuard guard;

// A staged feature supplies the properties it has in the phase (its staged
// values there), so that an aggregate of staged features shares those.
TStagedIPProviderRec StagedFeatureProvider() {
  return {
      [](TQvxObservableObject* ASource, TQvxBasePhase* APhase, TQvxIntrinsicPropertyConfig AIgnoreMask) {
        return static_cast<TStagedUserFeature*>(ASource)->GetStagedIntrinsicPropertyCount(APhase, AIgnoreMask);
      },
      [](TQvxObservableObject* ASource, TQvxBasePhase* APhase, TQvxIntrinsicPropertyConfig AIgnoreMask, int AIndex) {
        return static_cast<TStagedUserFeature*>(ASource)->GetStagedIntrinsicProperty_Read(AIndex, APhase, AIgnoreMask);
      }};
}
}  // namespace controllers_init

void initializeControllers() {
  if (!controllers_init::guard.Enter()) return;
  initializeStorage();
  initializeCommands();
  RegisterControllerClasses();
  RegisterSourceToCutMappingClasses();
  RegisterModelGroupAccessor();
  RegisterObservableObjectListWrapperAccessor();
  RegisterProjectModelExplorer();
  RegisterCutVolumeClass();
  // The auto mappings are kept in the user's settings: a file of a newer program is not read.
  RegisterVersionedClass(&TAutoMapping_Virtual::StaticClassType(), 1);
  TAggregateListIPProvidersRegistry::AddStagedIPProviderFor(&TStagedUserFeature::StaticClassType(),
                                                            controllers_init::StagedFeatureProvider());
  TAutoMapping_Virtual::ResetClassRegistry();
}

void finalizeControllers() {
  if (!controllers_init::guard.Leave()) return;
  TAutoMapping_Virtual::ResetClassRegistry();
  TAggregateListIPProvidersRegistry::RemoveStagedIPProviderFor(&TStagedUserFeature::StaticClassType());
  UnregisterVersionedClass(&TAutoMapping_Virtual::StaticClassType());
  UnregisterCutVolumeClass();
  UnregisterProjectModelExplorer();
  UnregisterObservableObjectListWrapperAccessor();
  UnregisterModelGroupAccessor();
  UnregisterSourceToCutMappingClasses();
  UnregisterControllerClasses();
  finalizeCommands();
  finalizeStorage();
}

}  // namespace qvx
