#include "core/CoreInit.h"

#include "core/ComparisonUtils.h"
#include "core/CorrectnessCheckers.h"
#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/Marlin.h"
#include "core/MulticastEvent.h"
#include "core/ParametersParser.h"
#include "core/ProcessorCounter.h"
#include "core/QvxTasks.h"
#include "core/QvxLogging.h"
#include "core/QvxOLStringConstants.h"
#include "core/Translate.h"
#include "core/UniqueID.h"
#include "runtime/UnitGuard.h"
#include "platform/os/PlatformOsInit.h"

namespace qvx {

namespace core_init {
UnitGuard guard;
}

void initializeCore() {
  if (!core_init::guard.Enter()) return;
  initializePlatformOs();
  InitializeHiddenSettings();
  InitializeFileHelpers();
  InitializeMarlin();
  TCorrectnessCheckers::Initialize();
  InitializeComparisonUtils();
  InitializeUniqueIDs();
  InitializeProcessorCounter();
  InitializeQvxTasks();
  // The command interpreter's keywords: object names are checked against them, so
  // they are there before any name check. The interpreter's start takes this over
  // once the interpreter exists.
  RegisterCommandInterpreterKeywords();
}

void finalizeCore() {
  if (!core_init::guard.Leave()) return;
  FinalizeQvxTasks();
  TMulticastEventManager::Finalize();
  FinalizeUniqueIDs();
  FinalizeTranslation();
  ClearReservedKeywords();
  FinalizeComparisonUtils();
  FinalizeQvxLogging();
  TCorrectnessCheckers::Finalize();
  FinalizeMarlin();
  FinalizeHiddenSettings();
  TParametersParser::FreeParser();
  finalizePlatformOs();
}

}  // namespace qvx
