// Whole stored-views files of a project (any bytes) read by the stored-view list
// against the two tetrahedra with the view kinds the scene builders, the cross
// sections and the result tables register: the list holds the views whose data
// loaded (each under its own description), the error box is shown at most once,
// or both; never a crash or an exception out of the reader.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/sections/SectionsInit.h"
#include "features/tables/TablesInit.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/os/Registry.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/VisualizationDataFixtures.h"
#include "ui/views/StoredViews.h"
#include "visualization/core/StoredView.h"
#include "visualization/scene/SceneInit.h"

namespace stored_views_file_fuzz {

qvx::test::ViewSetting& Setting() {
  static qvx::test::ViewSetting* setting = new qvx::test::ViewSetting;
  return *setting;
}

}  // namespace stored_views_file_fuzz

QVX_FUZZ_TARGET(StoredViewsFile, AData, ASize) {
  using namespace qvx;
  using namespace stored_views_file_fuzz;
  fuzz::InitializeOnce([] {
    // Views read the user's settings: never the real registry here.
    SetRegistryStore(std::make_shared<TMemoryRegistryStore>());
    initializeScene();
    initializeSections();
    initializeTables();
    Setting();
  });
  test::ScopedPrompts prompts;
  TStoredViewList list;
  list.LoadFromBuffer(AData, ASize, &Setting().Project());
  if (prompts.Service().Requests().size() > 1) std::abort();
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TStoredView* view = list.StoredViews(i);
    if (!view->VisualizationDataBase() || view->Description() != list.Strings(i)) std::abort();
    view->StepPhaseDescription();
    view->TypeDescription();
    view->IconID();
    if (!view->VisualizationDataBase()->Clone()) std::abort();
  }
  list.DeleteAll();
  return 0;
}
