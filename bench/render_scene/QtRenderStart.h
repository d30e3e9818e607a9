// The start of the render benchmarks that draw texts: Mesa's software
// renderer, the renderer and scene targets, and Qt's painter for the text
// bitmaps (offscreen without a display), once per program.
#pragma once

#include <cstdlib>

#include "tests/support/QtOffscreenApplication.h"
#include "visualization/core/qt/QtImageCanvas.h"
#include "visualization/rendering/RenderInit.h"
#include "visualization/scene/SceneInit.h"

namespace qvx::bench {

inline void StartRenderWithQt() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  static int argc = 1;
  static char name[] = "bench_render_scene";
  static char* argv[] = {name, nullptr};
  static test::QtOffscreenApplication application(argc, argv);
  static const bool started = [] {
    initializeRender();
    initializeScene();
    initializeVisCoreQt();
    return true;
  }();
  (void)started;
}

}  // namespace qvx::bench
