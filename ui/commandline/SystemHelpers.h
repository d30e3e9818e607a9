// The diagnostic objects every open project offers to the command language
// (memoryhelper, exceptionhelper, threadinghelper, environmenthelper) and their
// accessors: commands, all beginning with "__", that test the program under
// memory pressure, with exceptions in the foreground and in background tasks,
// with blocking and asynchronous work, with a pretended number of processors
// and with hidden toggles changed at run time. The objects hold nothing; the
// project manager makes one of each from the class registry.
//
//   __allocmem memoryhelper 512        // 512 MB taken and given back
//   __spcc environmenthelper 4         // four physical and four logical processors
#pragma once

#include <cstdint>
#include <string>

#include "commands/OAQvxBase.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

class TMemoryHelper : public TQvxObject {
  QVX_METACLASS(TMemoryHelper, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MemoryHelper"; }
};

class TExceptionHelper : public TQvxObject {
  QVX_METACLASS(TExceptionHelper, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ExceptionHelper"; }
};

class TThreadingHelper : public TQvxObject {
  QVX_METACLASS(TThreadingHelper, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ThreadingHelper"; }
};

class TEnvironmentHelper : public TQvxObject {
  QVX_METACLASS(TEnvironmentHelper, TQvxObject)
public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EnvironmentHelper"; }
};

// "__allocmem" ("__malloc", megabytes) and "__reportmem" ("__rmem").
class TOAMemoryHelper : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAMemoryHelper, TOAQvxObject)
public:
  explicit TOAMemoryHelper(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TMemoryHelper::StaticClassType(); }
  void ComAllocMem(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComReportMem(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// "__raise", "__raisethreaded", "__raiseasync" (optional milliseconds) and "__sleep" (milliseconds).
class TOAExceptionHelper : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAExceptionHelper, TOAQvxObject)
public:
  explicit TOAExceptionHelper(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TExceptionHelper::StaticClassType(); }
  void ComRaise(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComRaiseThreaded(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComRaiseAsync(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComSleep(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// "__testasync" (a count of 10-millisecond sleeps, 0 to 100000).
class TOAThreadingHelper : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAThreadingHelper, TOAQvxObject)
public:
  explicit TOAThreadingHelper(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TThreadingHelper::StaticClassType(); }
  void ComTestAsync(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// "__setphysicalcpucount" ("__spcc"), "__gettoggle" ("__gtgl"), "__settoggle" ("__stgl") and
// "__delruntimetoggle" ("__delrtgl").
class TOAEnvironmentHelper : public TOAQvxObject {
  QVX_ASSOCIATION_CLASS(TOAEnvironmentHelper, TOAQvxObject)
public:
  explicit TOAEnvironmentHelper(TConstructKey AKey) : TOAQvxObject(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TEnvironmentHelper::StaticClassType(); }
  void ComSetPhysicalCpuCount(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComGetToggle(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComSetToggle(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);
  void ComDelRuntimeToggle(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput);

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override;
};

// The count "__testasync" runs with: n clamped to 0 to 100000.
std::int32_t TestAsyncCount(std::int32_t ACount);

// The unit's start: the four classes in the object class registry, the four accessors registered (memory,
// exception, threading, environment); and back.
void RegisterSystemHelpers();
void UnregisterSystemHelpers();

}  // namespace qvx
