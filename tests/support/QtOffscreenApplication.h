// The Qt application of tests that paint with Qt (fonts, images) without a
// display: Qt runs on its offscreen platform unless QT_QPA_PLATFORM names
// another, and numbers keep the C locale that Qt would replace by the user's.
//
//   int main(int argc, char** argv) {
//     qvx::test::QtOffscreenApplication application(argc, argv);
//     return qvx::test::RunTests(argc, argv, ...);
//   }
#pragma once

#include <QGuiApplication>

#include <clocale>
#include <memory>

namespace qvx::test {

class QtOffscreenApplication {
public:
  QtOffscreenApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    FApplication = std::make_unique<QGuiApplication>(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
  }

private:
  std::unique_ptr<QGuiApplication> FApplication;
};

}  // namespace qvx::test
