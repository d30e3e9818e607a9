// The hook that turns failures of late-bound libraries into exceptions, and an
// empty registration hook for the units that wrap such libraries.
//
// Libraries bound at run time are loaded through TDynamicLibrary
// (platform/os/DynamicLibrary.h), which offers every failure to the installed
// load-failure hook. This unit installs its hook when it is initialised and
// removes it when it is finalised: a library that cannot be loaded raises
// ELoadLibrary "Could not load <library>", a missing function EGetProcAddress
// "Could not load <function> from <library>" (or "Could not load index <n> from
// <library>"). A wrapper unit that installs a hook of its own later keeps the
// previous hook (SetLoadFailureHook returns it) and passes every notification it
// does not handle on to it.
#pragma once

#include <string>

#include "platform/os/DynamicLibrary.h"

namespace qvx {

// The hook: raises for dliFailLoadLib and dliFailGetProc, returns nothing for others.
void* MarlinLoadFailureHook(int ANotification, const TLoadFailureInfo& AInfo);

// Does nothing; wrapper units call it with their module name when they are initialised.
void UnitInitializationHook(const std::string& AModuleName);

// Unit start and end: install and remove the hook.
void InitializeMarlin();
void FinalizeMarlin();

}  // namespace qvx
