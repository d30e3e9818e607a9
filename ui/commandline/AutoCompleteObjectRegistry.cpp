/*
 * Supplies the list classes that the two registries offer for completion. Each registry is a
 * single object made on the first call of its Class(), but what it registers goes into sets shared
 * by all registries.
 */
#include "ui/commandline/AutoCompleteObjectRegistry.h"

#include "model/CalcInfo.h"
#include "model/QvxPhases.h"
#include "project/manager/CalculationStage.h"
#include "project/manager/VistarScriptingServices.h"

namespace qvx {

const TAutoCompleteObjectRegistry& TAutoCompleteObjectRegistry::Class() {
  static const TAutoCompleteObjectRegistry registry;
  return registry;
}

void TAutoCompleteObjectRegistry::RegisterListClasses() const { RegisterListClass(TQvxPhaseList::StaticClassType()); }

const TAutoCompleteObjectRegistryVistar& TAutoCompleteObjectRegistryVistar::Class() {
  static const TAutoCompleteObjectRegistryVistar registry;
  return registry;
}

// A class already present is not added again, so running both registries is allowed.
void TAutoCompleteObjectRegistryVistar::RegisterListClasses() const {
  TAutoCompleteObjectRegistry::RegisterListClasses();
  RegisterListClass(TPlotList::StaticClassType());
  RegisterListClass(TPhaseListVistar::StaticClassType());
}

}  // namespace qvx
