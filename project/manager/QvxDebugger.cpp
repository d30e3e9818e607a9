/*
 * Creates the debugging helper through its metaclass and forwards points to the active view.
 */
#include "project/manager/QvxDebugger.h"

#include <memory>

#include "project/manager/VistarScriptingServices.h"

namespace qvx {

QvxPtr<TQvxDebugger> TQvxDebugger::Create(TVistarProjectManager* AProjectManager) {
  QvxPtr<TQvxDebugger> debugger = MetaClassAccess::Downcast<TQvxDebugger>(StaticClassType().Create(nullptr));
  // The pointer is kept without ownership, so the manager must outlive the calls to AddPoint.
  debugger->FProjectManager = AProjectManager;
  return debugger;
}

void TQvxDebugger::AddPoint(const TQvxPointRec& APoint) {
  if (!FProjectManager) return;
  if (const std::shared_ptr<IVistarActiveView> view = GetVistarActiveView())
    view->AddSamplePoint(*FProjectManager, APoint);
}

}  // namespace qvx
