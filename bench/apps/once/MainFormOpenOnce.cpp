// main-form-open-once PROJECT_FILE: the open that BM_MainFormOpenProject
// measures, in a process of its own: the main form is made (offscreen, over
// quiet services and a view factory that gives the project a plain view
// window) and opens the project on the database route with call type 10
// through OpenSelectedProject, as the open dialog's choice would. On success it
// prints one line and exits with 0:
//
//   seconds=S elements=N before=B peak=P
//
// S the wall-clock seconds of OpenSelectedProject, N the soil elements
// loaded, B the resident bytes before the open, P the high-water mark of
// resident bytes at the end. Any failure is one line on the error output and
// the exit code 1.
#include <QApplication>
#include <QEvent>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "apps/units/Units.h"
#include "bench/projectdb/ProcessMemory.h"
#include "core/HiddenSettings.h"
#include "core/ProcessorCounter.h"
#include "model/datamodel/MshGeometry.h"
#include "platform/os/LargePages.h"
#include "platform/os/Prompts.h"
#include "project/manager/VistarProjectManager.h"
#include "ui/views/qt/ZirVstMainForm.h"
#include "tests/support/FakeMainFormServices.h"
#include "tests/support/FakeVistarViewFactory.h"
#include "tests/support/ScopedCommandLine.h"
#include "tests/support/ScopedRegistry.h"

namespace {

using namespace qvx;

int Fail(const std::string& AProblem) {
  std::fprintf(stderr, "%s\n", AProblem.c_str());
  return 1;
}

int Run(int argc, char** argv) {
  if (argc != 2) return Fail("usage: main-form-open-once PROJECT_FILE");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // The framework's materials, as the program opens projects.
  SetHiddenSetting(UseLegacyMaterialsSetting, false);
  SetHiddenSetting("ENABLE_NDM", true);
  initializeUnits();
  auto prompts = std::make_shared<THeadlessPromptService>(true);
  SetPromptService(prompts);
  test::ScopedRegistry registry;
  test::ScopedCommandLine commandLine({"@"});
  test::FakeMainFormServices fakes;
  {
    TZirVstMainForm form(fakes.Services());
    test::FakeVistarViewFactory views(form);
    const std::int64_t before = bench::ProcessStatusBytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const bool opened = form.OpenSelectedProject(argv[1], -1, TCallType::cltProjectFile);
    const auto end = std::chrono::steady_clock::now();
    const std::int64_t peak = bench::ProcessStatusBytes("VmHWM:");
    TVistarProjectManager* project = form.GetActiveProject();
    if (!opened || !project) return Fail("the project did not open");
    std::printf("seconds=%.6f elements=%lld before=%lld peak=%lld\n",
                std::chrono::duration<double>(end - start).count(),
                static_cast<long long>(project->DataModel()->SoilElementList().Count()), static_cast<long long>(before),
                static_cast<long long>(peak));
    std::fflush(stdout);
    // A closed project goes once its windows have gone, which they do from the event loop.
    form.CloseAllProjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  finalizeUnits();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  UseLargePagesForTheHeap();
  MapLargeHeapBlocksAlways();
  InitializeProcessorCounter();
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(std::string("the open failed: ") + e.what());
  }
}
