#include "storage/StorageInit.h"

#include "core/CoreInit.h"
#include "core/HiddenSettings.h"
#include "core/runtime/UnitGuard.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "storage/HierarchicStorage.h"
#include "storage/QvxBinaryXML.h"
#include "storage/SimpleValuePersisters.h"

namespace qvx {

namespace storage_init {
UnitGuard guard;
}

void initializeStorage() {
  if (!storage_init::guard.Enter()) return;
  initializeCore();
  THierarchicStorage::SetBlobCompressionDisabled(GetHiddenSetting("BLOB_COMPRESSION_DISABLED"));
  // Back ends in the order of their units: XML, binary XML, JSON.
  THierarchicStorageRegistry::RegisterStorage(&THSNativeXML::StaticClassType());
  TBinaryXMLStrategyRegistry::RegisterVersionStrategy(1, &TBinaryXMLStrategyRegistry::StreamBasedStrategyV1());
  TBinaryXMLStrategyRegistry::RegisterVersionStrategy(2, &TBinaryXMLStrategyRegistry::StreamBasedStrategyV2());
  THierarchicStorageRegistry::RegisterStorage(&THSQvxBinaryXML::StaticClassType());
  THierarchicStorageRegistry::RegisterStorage(&THSJSON::StaticClassType());
  RegisterSimpleValuePersisters();
}

void finalizeStorage() {
  if (!storage_init::guard.Leave()) return;
  UnregisterSimpleValuePersisters();
  THierarchicStorageRegistry::Clear();
  TBinaryXMLStrategyRegistry::Clear();
  THierarchicStorage::SetBlobCompressionDisabled(false);
  finalizeCore();
}

}  // namespace qvx
