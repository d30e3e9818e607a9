#include "ui/commandline/SystemHelpers.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "commands/QvxComplexCommandParameters.h"
#include "core/FileHelpers.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "core/QvxTasks.h"
#include "core/ShellTools.h"
#include "core/Translate.h"
#include "objects/ObjectAccessors.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"

namespace qvx {

namespace system_helpers {

constexpr std::int64_t kMegabyte = 1048576;

std::int32_t IntegerAt(TCommandParameterList* AParameters, int AIndex, std::int32_t ADefault = 0) {
  if (!AParameters || AParameters->Count() <= AIndex) return ADefault;
  return TComParOrIPInteger::GetValue(AParameters->GetItem(AIndex));
}

std::string TextAt(TCommandParameterList* AParameters, int AIndex) {
  if (!AParameters || AParameters->Count() <= AIndex) return {};
  return TComParOrIPText::GetValue(AParameters->GetItem(AIndex));
}

void Sleep(std::int32_t AMilliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(std::max<std::int32_t>(0, AMilliseconds)));
}

std::vector<TBaseObjectAccessor*>& Registered() {
  static std::vector<TBaseObjectAccessor*> accessors;
  return accessors;
}

}  // namespace system_helpers

namespace sh = system_helpers;

std::int32_t TestAsyncCount(std::int32_t ACount) { return std::clamp<std::int32_t>(ACount, 0, 100000); }

// --- memory -----------------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAMemoryHelper::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    AList.AddExternal({"__allocmem", "Allocate memory", "__malloc"}, {&TComParOrIPInteger::StaticClassType()},
                      TCommandClassMethod(this, &TOAMemoryHelper::ComAllocMem));
    AList.AddExternal({"__reportmem", "Report memory", "__rmem"}, {},
                      TCommandClassMethod(this, &TOAMemoryHelper::ComReportMem));
  });
}

void TOAMemoryHelper::ComAllocMem(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  const std::int32_t megabytes = std::max<std::int32_t>(0, sh::IntegerAt(AParameters, 0));
  // A diagnostic: its answer is information, and the command counts as not executed whatever follows.
  AOutput.InitializeAsError();
  const std::int64_t available = TQvxMemoryStatus::AvailablePhysical();
  if (available < std::int64_t{megabytes} * sh::kMegabyte) {
    const TVarRec arguments[] = {megabytes, static_cast<std::int32_t>(available / sh::kMegabyte)};
    AOutput.AddAdditionalInfoLine(
        Format(TranslateText("Cannot allocate more memory (%d MB) than physically available (%d MB)"), arguments));
    return;
  }
  std::vector<std::unique_ptr<char[]>> blocks;
  blocks.reserve(static_cast<std::size_t>(megabytes));
  for (std::int32_t i = 0; i < megabytes; ++i) {
    std::unique_ptr<char[]> block(new (std::nothrow) char[sh::kMegabyte]);
    if (!block) {
      const TVarRec count[] = {static_cast<std::int32_t>(blocks.size())};
      AOutput.AddAdditionalInfoLine(Format(TranslateText("Failed to allocate more than %d MB. This is probably because "
                                                         "the process cannot access more memory, even if it is "
                                                         "physically available on the system."),
                                           count));
      return;
    }
    // Touched, so that the memory is really taken.
    std::fill_n(block.get(), sh::kMegabyte, '\0');
    blocks.push_back(std::move(block));
  }
  const TVarRec allocated[] = {megabytes};
  AOutput.AddAdditionalInfoLine(Format(TranslateText("Allocated %d MB"), allocated));
}

void TOAMemoryHelper::ComReportMem(TObject*, TCommandParameterList*, TCommandOutput& AOutput) {
  const TVarRec megabytes[] = {static_cast<std::int32_t>(GetProcessPrivateBytes() / sh::kMegabyte)};
  AOutput.AddAdditionalInfoLine(Format("%d MB", megabytes));
}

// --- exceptions --------------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAExceptionHelper::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    AList.AddExternal({"__raise", "Raise", ""}, {}, TCommandClassMethod(this, &TOAExceptionHelper::ComRaise));
    AList.AddExternal({"__raisethreaded", "Raise threaded", ""}, {},
                      TCommandClassMethod(this, &TOAExceptionHelper::ComRaiseThreaded));
    TCommandExternal* async = AList.AddExternal({"__raiseasync", "Raise asynchronously", ""}, {},
                                                TCommandClassMethod(this, &TOAExceptionHelper::ComRaiseAsync));
    async->AddPattern(std::make_unique<TPatternClassMethod>(
        &TComParOrIPInteger::StaticClassType(), TCommandClassMethod(this, &TOAExceptionHelper::ComRaiseAsync)));
    AList.AddExternal({"__sleep", "Sleep", ""}, {&TComParOrIPInteger::StaticClassType()},
                      TCommandClassMethod(this, &TOAExceptionHelper::ComSleep));
  });
}

void TOAExceptionHelper::ComRaise(TObject*, TCommandParameterList*, TCommandOutput&) {
  throw Exception("Test exception");
}

void TOAExceptionHelper::ComRaiseThreaded(TObject*, TCommandParameterList*, TCommandOutput&) {
  TQvxTaskController::ExecuteThreaded(
      "", [] { throw Exception("Test threaded exception"); }, tppNormal);
}

void TOAExceptionHelper::ComRaiseAsync(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  const std::int32_t milliseconds = std::max<std::int32_t>(0, sh::IntegerAt(AParameters, 0));
  TQvxTaskController::ExecuteAsync(
      "",
      [milliseconds] {
        sh::Sleep(milliseconds);
        throw Exception("Test async exception");
      },
      &TQvxTaskController::HandleAsyncFinished_Free, tppBelowNormal);
  AOutput.InitializeAsError();
  AOutput.ErrorCode = cecExecutionFailed;
}

void TOAExceptionHelper::ComSleep(TObject*, TCommandParameterList* AParameters, TCommandOutput&) {
  sh::Sleep(sh::IntegerAt(AParameters, 0));
}

// --- threading ---------------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAThreadingHelper::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    AList.AddExternal({"__testasync", "Test asynchronous execution", ""}, {&TComParOrIPInteger::StaticClassType()},
                      TCommandClassMethod(this, &TOAThreadingHelper::ComTestAsync));
  });
}

void TOAThreadingHelper::ComTestAsync(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  const std::int32_t count = TestAsyncCount(sh::IntegerAt(AParameters, 0));
  TQvxTaskController::ExecuteAsync(
      TranslateText("__testasync"),
      [count] {
        for (std::int32_t i = 0; i <= count; ++i) sh::Sleep(10);
      },
      &TQvxTaskController::HandleAsyncFinished_Free, tppBelowNormal);
  const TVarRec milliseconds[] = {count * 10};
  AOutput.AddAdditionalInfoLine(
      Format(TranslateText("Running asynchronous execution test of %d milliseconds"), milliseconds));
}

// --- environment -------------------------------------------------------------------------------------

std::unique_ptr<TQvxCommandList> TOAEnvironmentHelper::CreateCommands() {
  return OwnCommandList([this](TEasyCommandList& AList) {
    TCommandExternal* count = AList.AddExternal(
        {"__setphysicalcpucount", "Set physical processor count", "__spcc"}, {&TComParOrIPInteger::StaticClassType()},
        TCommandClassMethod(this, &TOAEnvironmentHelper::ComSetPhysicalCpuCount));
    count->AddPattern(std::make_unique<TPatternClassMethod>(
        TCommandClassMethod(this, &TOAEnvironmentHelper::ComSetPhysicalCpuCount)));
    AList.AddExternal({"__gettoggle", "Get toggle", "__gtgl"}, {&TComParOrIPText::StaticClassType()},
                      TCommandClassMethod(this, &TOAEnvironmentHelper::ComGetToggle));
    AList.AddExternal({"__settoggle", "Set toggle", "__stgl"},
                      {&TComParOrIPText::StaticClassType(), &TComParOrIPBoolean::StaticClassType()},
                      TCommandClassMethod(this, &TOAEnvironmentHelper::ComSetToggle));
    AList.AddExternal({"__delruntimetoggle", "Delete runtime toggle", "__delrtgl"},
                      {&TComParOrIPText::StaticClassType()},
                      TCommandClassMethod(this, &TOAEnvironmentHelper::ComDelRuntimeToggle));
  });
}

void TOAEnvironmentHelper::ComSetPhysicalCpuCount(TObject*, TCommandParameterList* AParameters,
                                                  TCommandOutput& AOutput) {
  if (AParameters && AParameters->Count() > 0) {
    const std::int32_t count = sh::IntegerAt(AParameters, 0);
    if (count <= 0) {
      AOutput.InitializeAsError(TranslateText("Specified number of physical processors is too small"));
      return;
    }
    PhysicalProcessorCount = count;
    LogicalProcessorCount = count;
  }
  const TVarRec physical[] = {PhysicalProcessorCount.load()};
  const TVarRec logical[] = {LogicalProcessorCount.load()};
  AOutput.AdditionalInfo = Format(TranslateText("Physical processors: %d"), physical) + "\r\n" +
                           Format(TranslateText("Logical processors: %d"), logical);
}

void TOAEnvironmentHelper::ComGetToggle(TObject*, TCommandParameterList* AParameters, TCommandOutput& AOutput) {
  AOutput.AddAdditionalInfoLine(GetHiddenSetting(sh::TextAt(AParameters, 0)) ? "True" : "False");
}

void TOAEnvironmentHelper::ComSetToggle(TObject*, TCommandParameterList* AParameters, TCommandOutput&) {
  const bool value = AParameters && AParameters->Count() > 1 && TComParOrIPBoolean::GetValue(AParameters->GetItem(1));
  SetHiddenSetting(AsciiLowerCase(sh::TextAt(AParameters, 0)), value);
}

void TOAEnvironmentHelper::ComDelRuntimeToggle(TObject*, TCommandParameterList* AParameters, TCommandOutput&) {
  ResetHiddenSetting(sh::TextAt(AParameters, 0));
}

// --- registration -------------------------------------------------------------------------------------

void RegisterSystemHelpers() {
  for (const TQvxObjectClass* kind : std::initializer_list<const TQvxObjectClass*>{
           &TMemoryHelper::StaticClassType(), &TExceptionHelper::StaticClassType(),
           &TThreadingHelper::StaticClassType(), &TEnvironmentHelper::StaticClassType()})
    TQvxObjectClassRegistry::RegisterClassIfAbsent(kind);
  if (!sh::Registered().empty()) return;
  sh::Registered() = {TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAMemoryHelper>()),
                      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAExceptionHelper>()),
                      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAThreadingHelper>()),
                      TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TOAEnvironmentHelper>())};
}

void UnregisterSystemHelpers() {
  for (TBaseObjectAccessor* accessor : sh::Registered()) TObjectAccessors::UnregisterAccessor(accessor);
  sh::Registered().clear();
  for (const TQvxObjectClass* kind : std::initializer_list<const TQvxObjectClass*>{
           &TEnvironmentHelper::StaticClassType(), &TThreadingHelper::StaticClassType(),
           &TExceptionHelper::StaticClassType(), &TMemoryHelper::StaticClassType()})
    TQvxObjectClassRegistry::UnregisterClass(kind);
}

}  // namespace qvx
