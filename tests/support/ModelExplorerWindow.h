// The model explorer window of the main window's active view, opened as a user opens it: "Window" > "Model
// explorer...", shown, its tree brought up to date.
//
//   test::MainWindowFixture f;
//   TFrmModelExplorerTree* window = test::OpenModelExplorerWindow(f);   // null when it did not open
#pragma once

#include <QAction>
#include <QTest>

#include "tests/support/MainWindowFixture.h"
#include "ui/views/qt/ModelExplorerTreeForm.h"

namespace qvx::test {

// Null when the menu has no such item, or not exactly one explorer window is shown afterwards.
inline TFrmModelExplorerTree* OpenModelExplorerWindow(MainWindowFixture& AFixture) {
  QAction* open = AFixture.FindAction({"&Window", "Model &explorer..."});
  if (!open) return nullptr;
  open->trigger();
  AFixture.RunEvents();
  if (ModelExplorerTrees(AFixture.Form()).size() != 1) return nullptr;
  TFrmModelExplorerTree* window = ModelExplorerTrees(AFixture.Form()).front();
  if (!QTest::qWaitForWindowExposed(window)) return nullptr;
  window->Refresh();
  AFixture.RunEvents();
  return window;
}

}  // namespace qvx::test
