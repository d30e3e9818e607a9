#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/TestMain.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

int main(int argc, char** argv) {
  // Texts are rasterised with Qt's painter, through the image canvases of the Qt side; the plots'
  // pictures come from the scene target.
  qvx::test::QtOffscreenApplication application(argc, argv);
  return qvx::test::RunTests(
      argc, argv,
      [] {
        qvx::initializeRender();
        qvx::initializeScene();
        qvx::initializeVisCoreQt();
      },
      [] {
        qvx::finalizeVisCoreQt();
        qvx::finalizeScene();
        qvx::finalizeRender();
      });
}
