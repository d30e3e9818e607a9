// The one Qt application of a benchmark program, on the offscreen platform
// unless QT_QPA_PLATFORM names another. It is made on first use and never
// freed: Qt's input devices made while benchmarks send keys would otherwise be
// freed after the globals they need, at the program's exit.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <string_view>

namespace qvx::bench {

// Whether an X server is there (xvfb-run) and Qt is not told to run offscreen:
// shown windows with OpenGL can be timed.
inline bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::string_view(platform) == "offscreen") return false;
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

inline QApplication& EnsureBenchApplication() {
  static QApplication* application = [] {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "benchmarks";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *application;
}

}  // namespace qvx::bench
