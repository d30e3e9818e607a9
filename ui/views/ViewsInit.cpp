/*
 * Connects the views with the rest of the program at start-up and disconnects them at the end. The
 * factory for view lists replaces the one set before, which is kept and handed back on shutdown.
 * The shutdown runs the steps in exactly the reverse order of the start, so a step added to one
 * function belongs at the mirrored place in the other.
 */
#include "ui/views/ViewsInit.h"

#include "ui/views/DataDumpHelper.h"
#include "ui/views/PlotFactory.h"
#include "ui/views/ProjectPrintSettings.h"
#include "ui/views/PythonPackages.h"
#include "ui/views/StoredViews.h"

#include <memory>

#include "project/manager/VistarProjectManager.h"
#include "ui/views/VistarViewList.h"

namespace qvx {

namespace views_init {

TVistarViewListFactory& PreviousFactory() {
  static TVistarViewListFactory previous;
  return previous;
}

}  // namespace views_init

void initializeViews() {
  // Pair each call with finalizeViews: a second call in a row would overwrite the kept factory
  // with the one installed here.
  views_init::PreviousFactory() =
      SetVistarViewListFactory([](TVistarProjectManager* AProject) -> std::unique_ptr<IVistarViewList> {
        // A null project, or an owner that is no main form, gives a null main form, which the list
        // accepts.
        auto* mainForm = AProject ? dynamic_cast<IViewListMainForm*>(AProject->OwnerApplication()) : nullptr;
        return std::make_unique<TVistarViewList>(AProject, mainForm);
      });
  InstallVistarActiveView();
  InstallPlotFactoryMaker();
  InstallDataDumpHelperMaker();
  initializeStoredViews();
  installProjectPrintSettings();
  TPythonPackageInformationRegistry::RegisterProgramPackages();
}

void finalizeViews() {
  TPythonPackageInformationRegistry::Clear();
  uninstallProjectPrintSettings();
  finalizeStoredViews();
  UninstallDataDumpHelperMaker();
  UninstallPlotFactoryMaker();
  UninstallVistarActiveView();
  SetVistarViewListFactory(std::move(views_init::PreviousFactory()));
}

}  // namespace qvx
