#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/TestMain.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/RenderInit.h"

int main(int argc, char** argv) {
  // Texts are rasterised with Qt's painter, through the image canvases of the Qt side.
  qvx::test::QtOffscreenApplication application(argc, argv);
  return qvx::test::RunTests(
      argc, argv,
      [] {
        qvx::initializeRender();
        qvx::initializeVisCoreQt();
      },
      [] {
        qvx::finalizeVisCoreQt();
        qvx::finalizeRender();
      });
}
