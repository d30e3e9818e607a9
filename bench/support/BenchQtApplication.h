// The one Qt application of a benchmark program, on the offscreen platform
// unless QT_QPA_PLATFORM names another. It is made on first use and never
// freed: Qt's input devices made while benchmarks send keys would otherwise be
// freed after the globals they need, at the program's exit.
#pragma once

#include <QApplication>

namespace qvx::bench {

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
