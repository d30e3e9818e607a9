// The one Qt application of a benchmark program that drives the program's own
// windows: on the offscreen platform without a display, with the software
// OpenGL driver, classic materials, a channel of its own for the input
// program's requests, and the program's units started once. Never freed (see
// BenchQtApplication.h).
#pragma once

#include <QApplication>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "apps/units/Units.h"
#include "bench/support/BenchQtApplication.h"
#include "core/HiddenSettings.h"

namespace qvx::bench {

inline QApplication& EnsureProgramApplication() {
  static QApplication* application = [] {
    if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    qputenv("QVX_INPUT_SERVER", ("qvx-bench-input-" + std::to_string(getpid())).c_str());
    // The framework's materials, as the program opens projects.
    SetHiddenSetting("USE_LEGACY_MATERIALS", false);
    static int argc = 1;
    static char name[] = "benchmarks";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    initializeUnits();
    return made;
  }();
  return *application;
}

}  // namespace qvx::bench
