/*
 * Loads the project-database library on first need and turns its exported names into typed
 * function pointers. One shared state holds the library, its name and the pointers:
 * EnsureLibraryLoaded fills it under the lock, and UnloadLibrary empties it. EntryPoints only
 * hands the table out, without loading or waiting, so EnsureLibraryLoaded has to come first.
 */
#include "projectdb/SQLiteApiInternal.h"

#include <array>
#include <atomic>
#include <mutex>

#include "projectdb/DatabaseTools.h"

namespace qvx {

namespace sqlite_api_internal {

#define QVX_TABULON_NAME(name) #name,
constexpr const char* EntryPointNames[] = {TABULON_ENTRY_POINTS(QVX_TABULON_NAME)};
constexpr const char* ExtraEntryPointNames[] = {TABULON_EXTRA_ENTRY_POINTS(QVX_TABULON_NAME)};
#undef QVX_TABULON_NAME
static_assert(std::size(EntryPointNames) == 121, "the program binds 121 entry points");

struct TState {
  std::mutex Lock;
  std::atomic<bool> Loaded{false};
  TDatabaseToolLibrary Library;
  std::string Name = DefaultTabulonLibraryName;
  TTabulonEntryPoints EntryPoints;
};

// Built on first use, so it does not depend on the order in which statics are initialised.
TState& State() {
  static TState state;
  return state;
}

}  // namespace sqlite_api_internal

void TSQLiteApi_Internal::EnsureLibraryLoaded() {
  auto& s = sqlite_api_internal::State();
  if (s.Loaded.load(std::memory_order_acquire)) return;
  std::lock_guard lock(s.Lock);
  // Asked again under the lock, as another thread may have finished loading while this one waited.
  if (s.Loaded.load(std::memory_order_relaxed)) return;
  std::array<void*, std::size(sqlite_api_internal::EntryPointNames)> addresses{};
  s.Library.Load(s.Name, sqlite_api_internal::EntryPointNames, addresses);
  TTabulonEntryPoints entries;
  std::size_t i = 0;
// Addresses are taken in the order of the list that also made EntryPointNames, so address i
// belongs to name i.
#define QVX_TABULON_BIND(name) entries.name = reinterpret_cast<decltype(&::name)>(addresses[i++]);
  TABULON_ENTRY_POINTS(QVX_TABULON_BIND)
#undef QVX_TABULON_BIND
#define QVX_TABULON_BIND_EXTRA(name) \
  entries.name = reinterpret_cast<decltype(&::name)>(s.Library.TryGetProcAddress(#name));
  TABULON_EXTRA_ENTRY_POINTS(QVX_TABULON_BIND_EXTRA)
#undef QVX_TABULON_BIND_EXTRA
  s.EntryPoints = entries;
  // Set last: a thread that reads true also sees the filled table.
  s.Loaded.store(true, std::memory_order_release);
}

const TTabulonEntryPoints& TSQLiteApi_Internal::EntryPoints() { return sqlite_api_internal::State().EntryPoints; }

bool TSQLiteApi_Internal::IsLibraryLoaded() { return sqlite_api_internal::State().Loaded.load(); }

std::string TSQLiteApi_Internal::LibraryName() {
  auto& s = sqlite_api_internal::State();
  std::lock_guard lock(s.Lock);
  return s.Name;
}

void TSQLiteApi_Internal::UnloadLibrary(const std::string& ALibraryName) noexcept {
  auto& s = sqlite_api_internal::State();
  std::lock_guard lock(s.Lock);
  s.Loaded.store(false);
  s.EntryPoints = {};
  s.Library.Unload();
  s.Name = ALibraryName.empty() ? DefaultTabulonLibraryName : ALibraryName;
}

}  // namespace qvx
