// A whole calculated project opened from its folder on the file route by the
// viewer's project manager with the materials of the material-model framework,
// as the program opens a project named on its command line: the project's
// framework material file ("data.qvxml") comes from the input, the rest are the
// files of a small sample project (a box of tetrahedra or a strip of triangles,
// three phases of results), whose classic material file is beside it.
//
// The input: a first byte (bit 0: box or strip), then the material file's
// bytes. Whatever the bytes, opening either shows a step of a phase or fails,
// and never crashes or raises anything but the program's own exceptions; an
// opened project then changes to the last step of every phase it lists.
#include <cstdint>
#include <string_view>

#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "fuzz/support/ProjectFolderFuzzing.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/structural/StructuralGroupsInit.h"
#include "project/manager/ProjMgrInit.h"

QVX_FUZZ_TARGET(ProjectFolderMaterialX, AData, ASize) {
  using namespace qvx;
  using namespace qvx::fuzz::project_folder;
  fuzz::InitializeOnce([] {
    // The file route, with the framework's materials (the program's default): set before the framework starts,
    // which installs its client only without the legacy materials.
    SetHiddenSetting("ENABLE_NDM", false);
    SetHiddenSetting(UseLegacyMaterialsSetting, false);
    initializeProjMgr();
    initializeClassicMaterials();
    initializeMaterialFramework();
    initializeStructuralGroups();
    fuzz::AllocateIdentifierBlocks();
    Sample(false);
    Sample(true);
  });
  if (ASize < 1) return 0;
  const TSample& sample = Sample((AData[0] & 1) != 0);
  const std::string_view materials(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  MakeAndOpen(sample, {{sample.DataFile("data.qvxml"), materials}});
  return 0;
}
