#include <QGuiApplication>

#include <clocale>

#include "tests/support/TestMain.h"
#include "visualization/core/VisCoreInit.h"

int main(int argc, char** argv) {
  // Without a display the painter runs on Qt's offscreen platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  // Qt takes the user's locale; number texts never depend on it.
  std::setlocale(LC_NUMERIC, "C");
  return qvx::test::RunTests(argc, argv, qvx::initializeVisCore, qvx::finalizeVisCore);
}
