// The centre-line store another program writes beside a project: any bytes as
// a ".centerlines" file give no store, a clear error of the JSON back end, or
// a complete list of cylindrical centre-line objects (never a part of one).
#include <string>

#include "features/forces/CenterLineStore.h"
#include "features/analysis/AnalysisInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "objects/QvxIPScalars.h"
#include "runtime/Exceptions.h"

QVX_FUZZ_TARGET(CenterLineStore, AData, ASize) {
  using namespace qvx;
  fuzz::InitializeOnce([] { initializeAnalysis(); });
  const std::string text(reinterpret_cast<const char*>(AData), ASize);
  QvxPtr<TQvxObservableObjectList> store;
  try {
    store = ReadCenterLineStoreText(text);
  } catch (const Exception&) {
    return 0;
  }
  if (!store) return 0;
  for (int i = 0; i < store->Count(); ++i) {
    auto* object = dynamic_cast<TSFCenterLineCylindricalObject*>(store->GetItem(i));
    if (!object) __builtin_trap();
    // Every coordinate was read: the accessors find all fifteen.
    (void)object->Origin();
    (void)object->EndPoint();
    (void)object->Axis1();
    (void)object->Axis2();
    (void)object->Axis3();
    (void)object->SourceName();
  }
  return 0;
}
