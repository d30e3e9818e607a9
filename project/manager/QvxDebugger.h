// TQvxDebugger: a helper of the command language for developers, made only
// with the hidden setting VISTAR_USE_DEBUGGING_TOOLS. AddPoint marks a point in
// the active view of the main window with a sphere, when that view is a
// visualization window (nothing otherwise, and nothing while no main window
// is installed).
#pragma once

#include "core/QvxPoint.h"
#include "objects/QvxBaseClasses.h"

namespace qvx {

class TVistarProjectManager;

class TQvxDebugger : public TQvxObject {
  QVX_METACLASS(TQvxDebugger, TQvxObject)

public:
  // A debugger of no object manager.
  static QvxPtr<TQvxDebugger> Create(TVistarProjectManager* AProjectManager);

  TVistarProjectManager* ProjectManager() const { return FProjectManager; }
  void AddPoint(const TQvxPointRec& APoint);

private:
  TVistarProjectManager* FProjectManager = nullptr;
};

}  // namespace qvx
