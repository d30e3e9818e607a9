/*
 * Starts the storage layer and ends it in roughly the reverse order, behind a guard that decides
 * whether a call does the work or returns at once. The objects layer is started before anything is
 * registered here and ended after everything registered here is gone.
 */
#include "storage/StorageInit.h"

#include "core/HiddenSettings.h"
#include "runtime/UnitGuard.h"
#include "objects/ObjectsInit.h"
#include "storage/BaseObjectPersisters.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "storage/HierarchicStorage.h"
#include "storage/QvxBinaryXML.h"
#include "storage/SimpleValuePersisters.h"
#include "storage/UniqueIDListPersister.h"
#include "storage/VersionedClasses.h"

namespace qvx {

namespace storage_init {
UnitGuard guard;
}

void initializeStorage() {
  if (!storage_init::guard.Enter()) return;
  initializeObjects();
  THierarchicStorage::SetBlobCompressionDisabled(GetHiddenSetting("BLOB_COMPRESSION_DISABLED"));
  // Back ends in the order of their units: XML, binary XML, JSON.
  THierarchicStorageRegistry::RegisterStorage(&THSNativeXML::StaticClassType());
  // The strategies for versions 1 and 2 are in place before the binary XML back end that belongs
  // to them is registered.
  TBinaryXMLStrategyRegistry::RegisterVersionStrategy(1, &TBinaryXMLStrategyRegistry::StreamBasedStrategyV1());
  TBinaryXMLStrategyRegistry::RegisterVersionStrategy(2, &TBinaryXMLStrategyRegistry::StreamBasedStrategyV2());
  THierarchicStorageRegistry::RegisterStorage(&THSQvxBinaryXML::StaticClassType());
  THierarchicStorageRegistry::RegisterStorage(&THSJSON::StaticClassType());
  RegisterSimpleValuePersisters();
  THPQvxObject::SetEmptyGuidToggle(GetHiddenSetting("EmptyGuid"));
  RegisterBaseObjectPersisters();
  RegisterUniqueIDListPersister();
  InitializeVersionedClasses();
}

void finalizeStorage() {
  if (!storage_init::guard.Leave()) return;
  FinalizeVersionedClasses();
  UnregisterUniqueIDListPersister();
  UnregisterBaseObjectPersisters();
  // The static switches go back to false; the next start reads them from the hidden settings
  // again.
  THPQvxObject::SetEmptyGuidToggle(false);
  UnregisterSimpleValuePersisters();
  THierarchicStorageRegistry::Clear();
  TBinaryXMLStrategyRegistry::Clear();
  THierarchicStorage::SetBlobCompressionDisabled(false);
  finalizeObjects();
}

}  // namespace qvx
