#include "tests/support/QtOffscreenApplication.h"
#include "tests/support/TestMain.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The software GL driver's dynamic thread-local blocks are not told to the
// sanitizer: followed, their sizes come out as garbage and the leak check at
// exit crashes, depending only on how memory happens to be laid out. Options
// given in ASAN_OPTIONS still come on top of these.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
#endif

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
