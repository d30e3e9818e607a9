// A whole calculated project opened from its folder on the file route by the
// viewer's project manager, with every real loader and the classic material
// file: the project-information file (".vpi", whose phases and step numbers
// choose the step files read) and optionally one more file of the data folder
// come from the input, the rest are the files of a small sample project (a box
// of tetrahedra or a strip of triangles, three phases of results).
//
// The input: a first byte (bit 0: box or strip; the rest: which file of the
// data folder the tail replaces, 0 for none, in name order), the length of the
// ".vpi" as two bytes (little-endian), the ".vpi", then the replacing file's
// bytes. Whatever the bytes, opening either shows a step of a phase or fails,
// and never crashes or raises anything but the program's own exceptions; an
// opened project then changes to the last step of every phase it lists.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/HiddenSettings.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "fuzz/support/ProjectFolderFuzzing.h"
#include "materials/classic/ClassicMaterialsInit.h"
#include "project/manager/ProjMgrInit.h"

QVX_FUZZ_TARGET(ProjectFolder, AData, ASize) {
  using namespace qvx;
  using namespace qvx::fuzz::project_folder;
  fuzz::InitializeOnce([] {
    initializeProjMgr();
    initializeClassicMaterials();
    fuzz::AllocateIdentifierBlocks();
    // The file route, with the classic material file (as the program opens a project named on its command line).
    SetHiddenSetting("ENABLE_NDM", false);
    SetHiddenSetting(UseLegacyMaterialsSetting, true);
    Sample(false);
    Sample(true);
  });
  if (ASize < 3) return 0;
  const TSample& sample = Sample((AData[0] & 1) != 0);
  const std::size_t choice = (AData[0] >> 1) % (sample.Data.size() + 1);
  const std::size_t replaced = choice == 0 ? sample.Files.size() : sample.Data[choice - 1];
  const std::size_t length = std::min<std::size_t>(AData[1] | (AData[2] << 8), ASize - 3);
  const char* bytes = reinterpret_cast<const char*>(AData + 3);
  const std::string_view information(bytes, length);
  const std::string_view replacement(bytes + length, ASize - 3 - length);
  MakeAndOpen(sample, {{sample.DataFile("data.vpi"), information}, {replaced, replacement}});
  return 0;
}
