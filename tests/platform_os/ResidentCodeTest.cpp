// What the loaded program and libraries keep resident of their files: the
// relocation tables' and the code's pages leave the process's memory, read
// back as they were, and the code works on; a code page written in the
// process (a debugger's breakpoint) stays as written.
#include "platform/os/ResidentCode.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvx {
namespace resident_code_test {

struct TTable {
  std::uintptr_t First = 0;
  std::size_t Size = 0;
};

// The relocation table of the loaded library whose name holds AName (libstdc++'s: some 100 KB).
TTable TableOf(const char* AName) {
  struct TSearch {
    const char* Name;
    TTable Table;
  } search{AName, {}};
  ::dl_iterate_phdr(
      [](dl_phdr_info* AInfo, std::size_t, void* AData) {
        auto& found = *static_cast<TSearch*>(AData);
        if (!AInfo->dlpi_name || !std::strstr(AInfo->dlpi_name, found.Name)) return 0;
        for (ElfW(Half) i = 0; i < AInfo->dlpi_phnum; ++i) {
          if (AInfo->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
          for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(AInfo->dlpi_addr + AInfo->dlpi_phdr[i].p_vaddr);
               d->d_tag != DT_NULL; ++d) {
            if (d->d_tag == DT_RELA) found.Table.First = d->d_un.d_ptr;
            if (d->d_tag == DT_RELASZ) found.Table.Size = d->d_un.d_val;
          }
        }
        return 1;
      },
      &search);
  return search.Table;
}

// The /proc/self/pagemap entry of the page of AAddress.
std::uint64_t PageMapEntry(std::uintptr_t AAddress) {
  const int file = ::open("/proc/self/pagemap", O_RDONLY);
  if (file < 0) throw std::runtime_error("no /proc/self/pagemap");
  std::uint64_t entry = 0;
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const ssize_t read = ::pread(file, &entry, sizeof entry, static_cast<off_t>(AAddress / page * sizeof entry));
  ::close(file);
  if (read != static_cast<ssize_t>(sizeof entry)) throw std::runtime_error("pagemap unreadable");
  return entry;
}
// Whether the page is in the process's memory, and whether it is the file's own (not copied on write).
bool Resident(std::uintptr_t AAddress) { return (PageMapEntry(AAddress) >> 63) != 0; }
bool FilesOwn(std::uintptr_t AAddress) { return ((PageMapEntry(AAddress) >> 61) & 1) != 0; }

// Whether the process can read its page map (a container may not let it).
bool PageMapReadable() {
  const int file = ::open("/proc/self/pagemap", O_RDONLY);
  if (file >= 0) ::close(file);
  return file >= 0;
}

// Code of the test program, never inlined.
[[gnu::noinline]] int Twice(int AValue) { return 2 * AValue; }

TEST(ResidentCode, ALoadedLibrarysTableLeavesMemoryAndReadsBackAsItWas) {
  if (!PageMapReadable()) GTEST_SKIP() << "no /proc/self/pagemap to tell resident pages by";
  const TTable table = TableOf("libstdc++");
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  ASSERT_GT(table.Size, 8 * page) << "libstdc++ has no relocation table of several pages";
  const std::uintptr_t first = (table.First + page - 1) / page * page;
  const std::uintptr_t end = (table.First + table.Size) / page * page;
  // Read: resident, and its bytes kept to compare.
  const std::vector<unsigned char> before(reinterpret_cast<const unsigned char*>(table.First),
                                          reinterpret_cast<const unsigned char*>(table.First + table.Size));
  for (std::uintptr_t at = first; at < end; at += page) ASSERT_TRUE(Resident(at));

  EXPECT_GE(ReleaseRelocationTables(), end - first);
  for (std::uintptr_t at = first; at < end; at += page) EXPECT_FALSE(Resident(at)) << (at - first) / page;
  // The pages at its ends, shared with the tables beside it, stay.
  if (first > table.First) {
    EXPECT_TRUE(Resident(first - page));
  }

  const std::vector<unsigned char> after(reinterpret_cast<const unsigned char*>(table.First),
                                         reinterpret_cast<const unsigned char*>(table.First + table.Size));
  EXPECT_EQ(after, before);
  // The library works on: its code, its exceptions, its symbols for later lookups.
  EXPECT_EQ(std::to_string(4096) + std::string(3, 'x'), "4096xxx");
  EXPECT_THROW(std::string().at(1), std::out_of_range);
  EXPECT_NE(::dlsym(RTLD_DEFAULT, "_ZNSt6locale7classicEv"), nullptr);
  // Nothing goes wrong a second time.
  EXPECT_GE(ReleaseRelocationTables(), end - first);
  EXPECT_EQ(std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(table.First),
                                       reinterpret_cast<const unsigned char*>(table.First + table.Size)),
            before);
}

TEST(ResidentCode, CodePagesLeaveMemoryAndComeBackAsTheyRunButAWrittenOneStays) {
  if (!PageMapReadable()) GTEST_SKIP() << "no /proc/self/pagemap to tell resident pages by";
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  using TLocale = const std::locale& (*)();
  const auto classic = reinterpret_cast<TLocale>(::dlsym(RTLD_DEFAULT, "_ZNSt6locale7classicEv"));
  ASSERT_NE(classic, nullptr);
  const auto library = reinterpret_cast<std::uintptr_t>(classic);
  const auto own = reinterpret_cast<std::uintptr_t>(&Twice);
  EXPECT_EQ(classic().name(), "C");
  EXPECT_EQ(Twice(21), 42);
  ASSERT_TRUE(Resident(library));
  ASSERT_TRUE(Resident(own));

  // A page of the program's own code written in the process, as a debugger sets a breakpoint (the byte
  // written is the one there): it stays, and the code beside it goes.
  const std::uintptr_t written = own & ~(page - 1);
  ASSERT_EQ(::mprotect(reinterpret_cast<void*>(written), page, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
  auto* byte = reinterpret_cast<volatile unsigned char*>(own);
  *byte = *byte;
  ASSERT_EQ(::mprotect(reinterpret_cast<void*>(written), page, PROT_READ | PROT_EXEC), 0);
  ASSERT_FALSE(FilesOwn(own));

  EXPECT_GT(ReleaseCodePages(), 16 * page);
  EXPECT_FALSE(Resident(library));
  EXPECT_TRUE(Resident(own));
  EXPECT_FALSE(FilesOwn(own));
  // Run again, the code comes back from the file and works as before.
  EXPECT_EQ(classic().name(), "C");
  EXPECT_TRUE(Resident(library));
  EXPECT_EQ(Twice(4), 8);
}

}  // namespace resident_code_test
}  // namespace qvx
