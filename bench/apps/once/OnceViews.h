// What the once-programs that show the model's views share: they need an X server
// and the xcb platform, and start the units and the views as the program does
// (classic materials, numbers in the C locale).
//
//   if (const std::string problem = ViewsProgramProblem(argc, "model-view-once"); !problem.empty())
//     return Fail(problem);
//   QApplication application(qtArgc, argv);
//   StartViews();
#pragma once

#include <QtGlobal>

#include <clocale>
#include <string>

#include "apps/units/Units.h"
#include "core/HiddenSettings.h"
#include "ui/views/qt/FrmMDIViewBase.h"

namespace qvx::bench {

// Why the program cannot run (its usage, no X server), empty when it can; the platform is set to xcb.
inline std::string ViewsProgramProblem(int argc, const char* AProgram) {
  if (argc != 2) return std::string("usage: ") + AProgram + " PROJECT_FILE";
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return std::string(AProgram) + " needs an X server (DISPLAY)";
  qputenv("QT_QPA_PLATFORM", "xcb");
  return {};
}

// Once the application object is made: the program's units and the views' Qt side.
inline void StartViews() {
  std::setlocale(LC_NUMERIC, "C");
  // The framework's materials, as the program opens projects.
  SetHiddenSetting(UseLegacyMaterialsSetting, false);
  initializeUnits();
  initializeViewsQt();
}

}  // namespace qvx::bench
