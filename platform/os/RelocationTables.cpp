#include "platform/os/RelocationTables.h"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace qvx {

namespace relocation_tables {

struct TRange {
  std::uintptr_t First = 0;
  std::uintptr_t End = 0;
};

// The segment of the object that holds [AFirst, AFirst + ASize) whole; null when none does.
const ElfW(Phdr) * LoadSegmentOf(const dl_phdr_info& AInfo, std::uintptr_t AFirst, std::uintptr_t ASize) {
  for (ElfW(Half) i = 0; i < AInfo.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = AInfo.dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t first = AInfo.dlpi_addr + segment.p_vaddr;
    if (AFirst >= first && ASize <= segment.p_filesz && AFirst - first <= segment.p_filesz - ASize) return &segment;
  }
  return nullptr;
}

// Where a table the dynamic section names lies at run time: the loader has
// made some of its addresses absolute, others (a read-only dynamic section)
// are still relative to the load address. Zero when neither lies in a segment.
std::uintptr_t RunTimeAddress(const dl_phdr_info& AInfo, std::uintptr_t AValue, std::uintptr_t ASize) {
  if (LoadSegmentOf(AInfo, AValue, ASize)) return AValue;
  if (LoadSegmentOf(AInfo, AInfo.dlpi_addr + AValue, ASize)) return AInfo.dlpi_addr + AValue;
  return 0;
}

int Release(dl_phdr_info* AInfo, std::size_t, void* AReleased) {
  const ElfW(Phdr)* dynamic = nullptr;
  for (ElfW(Half) i = 0; i < AInfo->dlpi_phnum; ++i)
    if (AInfo->dlpi_phdr[i].p_type == PT_DYNAMIC) dynamic = &AInfo->dlpi_phdr[i];
  if (!dynamic) return 0;
  std::uintptr_t rela = 0, relaSize = 0, plt = 0, pltSize = 0;
  bool textRelocations = false;
  for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(AInfo->dlpi_addr + dynamic->p_vaddr);
       entry->d_tag != DT_NULL; ++entry) {
    switch (entry->d_tag) {
      case DT_RELA: rela = entry->d_un.d_ptr; break;
      case DT_RELASZ: relaSize = entry->d_un.d_val; break;
      case DT_JMPREL: plt = entry->d_un.d_ptr; break;
      case DT_PLTRELSZ: pltSize = entry->d_un.d_val; break;
      case DT_TEXTREL: textRelocations = true; break;
      case DT_FLAGS: textRelocations = textRelocations || (entry->d_un.d_val & DF_TEXTREL) != 0; break;
      default: break;
    }
  }
  if (textRelocations || rela == 0 || relaSize == 0) return 0;
  const std::uintptr_t first = RunTimeAddress(*AInfo, rela, relaSize);
  const ElfW(Phdr)* segment = first ? LoadSegmentOf(*AInfo, first, relaSize) : nullptr;
  // Only from a segment never written: its pages read back from the file as they were.
  if (!segment || (segment->p_flags & PF_W) != 0) return 0;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  TRange range{(first + page - 1) & ~(page - 1), (first + relaSize) & ~(page - 1)};
  // The lazily bound calls' table is read at every first call: its pages stay.
  if (const std::uintptr_t calls = plt && pltSize ? RunTimeAddress(*AInfo, plt, pltSize) : 0) {
    const std::uintptr_t callsEnd = calls + pltSize;
    if (calls < range.End && callsEnd > range.First) {
      // The larger of the parts wholly before and after it.
      const std::uintptr_t before = calls > range.First ? (calls & ~(page - 1)) - range.First : 0;
      const std::uintptr_t afterFirst = (callsEnd + page - 1) & ~(page - 1);
      const std::uintptr_t after = afterFirst < range.End ? range.End - afterFirst : 0;
      if (before >= after) range.End = range.First + before;
      else range.First = afterFirst;
    }
  }
  if (range.End <= range.First) return 0;
  if (::madvise(reinterpret_cast<void*>(range.First), range.End - range.First, MADV_DONTNEED) == 0)
    *static_cast<std::size_t*>(AReleased) += range.End - range.First;
  return 0;
}

}  // namespace relocation_tables

std::size_t ReleaseRelocationTables() noexcept {
  std::size_t released = 0;
  ::dl_iterate_phdr(&relocation_tables::Release, &released);
  return released;
}

}  // namespace qvx
