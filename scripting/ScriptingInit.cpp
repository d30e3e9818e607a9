/*
 * Brings up the scripting target's registrations, starting with the result and command targets,
 * and takes them down in exactly the reverse order. Both functions share one guard: when its Enter
 * or Leave returns false, the call does nothing more.
 */
#include "scripting/ScriptingInit.h"

#include <memory>

#include "commands/CommandsInit.h"
#include "results/ResultsInit.h"
#include "runtime/UnitGuard.h"
#include "scripting/AppServer.h"
#include "scripting/RequestContentParser.h"
#include "scripting/RequestHandlers.h"
#include "scripting/ValuesListConverter.h"

namespace qvx {

namespace scripting_init {
UnitGuard guard;
}

void initializeScripting() {
  if (!scripting_init::guard.Enter()) return;
  initializeResults();
  initializeCommands();
  RegisterRequestContentParsers();
  TObjectToListConverters::RegisterConverter(std::make_unique<TOLCQvxValues>());
  TRHExceptions::StaticClassType().RegisterSelf();
  RegisterRequestHandlers();
}

void finalizeScripting() {
  if (!scripting_init::guard.Leave()) return;
  UnregisterRequestHandlers();
  TRHExceptions::StaticClassType().UnregisterSelf();
  // The converter was handed over as a unique_ptr, so it is removed by its class type, not by
  // instance.
  TObjectToListConverters::UnregisterConverter(&TOLCQvxValues::StaticClassType());
  UnregisterRequestContentParsers();
  finalizeCommands();
  finalizeResults();
}

}  // namespace qvx
