// The one Qt widgets application of a test program whose tests make windows.
// Qt runs on its offscreen platform unless QT_QPA_PLATFORM names another (xcb
// when the program runs under xvfb-run); numbers keep the C locale; OpenGL
// contexts of widgets are shared.
//
//   int main(int argc, char** argv) {
//     qvx::test::QtWidgetsApplication application(argc, argv);
//     return qvx::test::RunTests(argc, argv, ...);
//   }
#pragma once

#include <QApplication>

#include <clocale>
#include <memory>

namespace qvx::test {

class QtWidgetsApplication {
public:
  QtWidgetsApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Plots of different windows share their GL names, as in the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    FApplication = std::make_unique<QApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
  }

private:
  std::unique_ptr<QApplication> FApplication;
};

}  // namespace qvx::test
