// The key file that holds the recent-files list (any bytes) read by the list,
// put into a file menu with the program's filter, each entry split as an
// opening does, then saved and read again: the same entries come back in the
// same order, the menu's own items stay where they were and every item the list
// made is its own again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "platform/os/PlatformOsInit.h"
#include "platform/os/Registry.h"
#include "ui/shell/MRUFileList.h"
#include "ui/views/OpenProjectController.h"
#include "visualization/core/MemoryMenuEntry.h"

namespace recent_files_registry_fuzz {

using namespace qvx;

using Menu = TMemoryMenuEntry;

}  // namespace recent_files_registry_fuzz

QVX_FUZZ_TARGET(RecentFilesRegistry, AData, ASize) {
  using namespace qvx;
  using namespace recent_files_registry_fuzz;
  const std::string base = fuzz::TemporaryFolder() + "mru-registry/";
  fuzz::InitializeOnce([&] {
    initializePlatformOs();
    std::filesystem::create_directories(base + "HKCU/Software");
  });
  auto store = std::make_shared<TFileRegistryStore>(
      std::array<std::filesystem::path, 3>{base + "HKCR", base + "HKCU", base + "HKLM"}, 2);
  fuzz::WriteTemporaryFile("mru-registry/HKCU/Software/Fuzz.json", AData, ASize);
  const std::shared_ptr<IRegistryStore> previous = SetRegistryStore(store);
  {
    Menu file;
    file.AddOwn("&Open project...");
    Menu& exit = file.AddOwn("E&xit");
    TMRUFileList list;
    list.SetAutoSave(false);
    list.SetMaximum(10);
    list.SetAutoSaveName("\\Software\\Fuzz\\Vistar\\");
    list.SetAutoSaveKey("MRU");
    list.SetMRUFilter(
        [](const std::string& AEntry) { return RecentEntryPasses(VersionCompatibility::TProductType::pt3D, AEntry); });
    list.SetMaxCaptionWidth(40);
    list.SetCaptionMeasure([](std::string_view AText) { return static_cast<std::int32_t>(AText.size()); });
    list.SetFileMenu(&exit);
    try {
      list.Load();
      for (const std::string& entry : list.Items()) {
        std::string fileName, step;
        SplitRecentEntry(entry, fileName, step);
        if (fileName.size() > entry.size()) __builtin_trap();
      }
      if (file.Items(0).Caption() != "&Open project..." || file.Items(file.Count() - 1).Caption() != "E&xit")
        __builtin_trap();
      for (std::int32_t i = 1; i + 1 < file.Count(); ++i)
        if (!file.Items(i).IsReportEntry()) __builtin_trap();
      const std::vector<std::string> loaded = list.Items();
      if (list.Save()) {
        TMRUFileList again;
        again.SetAutoSave(false);
        again.SetAutoSaveName("\\Software\\Fuzz\\Vistar\\");
        again.SetAutoSaveKey("MRU");
        again.Load();
        if (again.Items() != loaded) __builtin_trap();
      }
    } catch (const Exception&) {
      // A key file the store cannot write back is refused with its error.
    }
  }
  SetRegistryStore(previous);
  return 0;
}
