#include "platform/os/ResidentCode.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qvx {

namespace resident_code {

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

// What the dynamic section of an object says of its relocations.
struct TRelocations {
  std::uintptr_t Rela = 0, RelaSize = 0, Plt = 0, PltSize = 0;
  bool Text = false;  // the object relocates its text
};

TRelocations RelocationsOf(const dl_phdr_info& AInfo) {
  TRelocations result;
  const ElfW(Phdr)* dynamic = nullptr;
  for (ElfW(Half) i = 0; i < AInfo.dlpi_phnum; ++i)
    if (AInfo.dlpi_phdr[i].p_type == PT_DYNAMIC) dynamic = &AInfo.dlpi_phdr[i];
  if (!dynamic) return result;
  for (const auto* entry = reinterpret_cast<const ElfW(Dyn)*>(AInfo.dlpi_addr + dynamic->p_vaddr);
       entry->d_tag != DT_NULL; ++entry) {
    switch (entry->d_tag) {
      case DT_RELA: result.Rela = entry->d_un.d_ptr; break;
      case DT_RELASZ: result.RelaSize = entry->d_un.d_val; break;
      case DT_JMPREL: result.Plt = entry->d_un.d_ptr; break;
      case DT_PLTRELSZ: result.PltSize = entry->d_un.d_val; break;
      case DT_TEXTREL: result.Text = true; break;
      case DT_FLAGS: result.Text = result.Text || (entry->d_un.d_val & DF_TEXTREL) != 0; break;
      default: break;
    }
  }
  return result;
}

int Release(dl_phdr_info* AInfo, std::size_t, void* AReleased) {
  const TRelocations relocations = RelocationsOf(*AInfo);
  const std::uintptr_t rela = relocations.Rela, relaSize = relocations.RelaSize;
  if (relocations.Text || rela == 0 || relaSize == 0) return 0;
  const std::uintptr_t first = RunTimeAddress(*AInfo, rela, relaSize);
  const ElfW(Phdr)* segment = first ? LoadSegmentOf(*AInfo, first, relaSize) : nullptr;
  // Only from a segment never written: its pages read back from the file as they were.
  if (!segment || (segment->p_flags & PF_W) != 0) return 0;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  TRange range{(first + page - 1) & ~(page - 1), (first + relaSize) & ~(page - 1)};
  // The lazily bound calls' table is read at every first call: its pages stay.
  const std::uintptr_t plt = relocations.Plt, pltSize = relocations.PltSize;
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

struct TCodeRelease {
  int PageMap = -1;
  std::uintptr_t Page = 0;
  std::size_t Released = 0;
};

// Drops the pages of [AFirst, AEnd) that are not resident or are the file's own (bit 61 of the page map):
// a page written in the process (copied on write) stays, and the runs around it go.
void ReleaseRange(TCodeRelease& AState, std::uintptr_t AFirst, std::uintptr_t AEnd) {
  constexpr std::uint64_t kPresent = std::uint64_t{1} << 63, kFilePage = std::uint64_t{1} << 61;
  constexpr std::size_t kPagesARead = 512;
  std::vector<std::uint64_t> entries(kPagesARead);
  std::uintptr_t run = AFirst;
  const auto drop = [&](std::uintptr_t AUpTo) {
    if (AUpTo > run && ::madvise(reinterpret_cast<void*>(run), AUpTo - run, MADV_DONTNEED) == 0)
      AState.Released += AUpTo - run;
  };
  for (std::uintptr_t at = AFirst; at < AEnd;) {
    const std::size_t pages = std::min<std::size_t>(kPagesARead, (AEnd - at) / AState.Page);
    const auto bytes = static_cast<ssize_t>(pages * sizeof(std::uint64_t));
    if (::pread(AState.PageMap, entries.data(), static_cast<std::size_t>(bytes),
                static_cast<off_t>(at / AState.Page * sizeof(std::uint64_t))) != bytes) {
      // Unreadable: what was checked goes, the rest stays.
      drop(at);
      return;
    }
    for (std::size_t i = 0; i < pages; ++i, at += AState.Page) {
      const std::uint64_t entry = entries[i];
      if ((entry & kPresent) == 0 || (entry & kFilePage) != 0) continue;
      drop(at);
      run = at + AState.Page;
    }
  }
  drop(AEnd);
}

int ReleaseCode(dl_phdr_info* AInfo, std::size_t, void* AData) {
  auto& state = *static_cast<TCodeRelease*>(AData);
  // The kernel's own code page (the vDSO) is no file's.
  if (AInfo->dlpi_name && std::strstr(AInfo->dlpi_name, "linux-vdso")) return 0;
  if (RelocationsOf(*AInfo).Text) return 0;
  for (ElfW(Half) i = 0; i < AInfo->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = AInfo->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0 || (segment.p_flags & PF_W) != 0) continue;
    const std::uintptr_t first = (AInfo->dlpi_addr + segment.p_vaddr + state.Page - 1) & ~(state.Page - 1);
    const std::uintptr_t end = (AInfo->dlpi_addr + segment.p_vaddr + segment.p_filesz) & ~(state.Page - 1);
    if (end > first) ReleaseRange(state, first, end);
  }
  return 0;
}

}  // namespace resident_code

std::size_t ReleaseCodePages() noexcept {
  resident_code::TCodeRelease state;
  state.PageMap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (state.PageMap < 0) return 0;
  state.Page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  ::dl_iterate_phdr(&resident_code::ReleaseCode, &state);
  ::close(state.PageMap);
  return state.Released;
}

std::size_t ReleaseRelocationTables() noexcept {
  std::size_t released = 0;
  ::dl_iterate_phdr(&resident_code::Release, &released);
  return released;
}

}  // namespace qvx
