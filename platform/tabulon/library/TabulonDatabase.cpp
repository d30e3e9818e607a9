#include "platform/tabulon/library/TabulonDatabase.h"

#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

#include "platform/quadrix/ElementTopology.h"
#include "platform/tabulon/ProjectDBVocabulary.h"
#include "platform/tabulon/StoredNumbers.h"
#include "platform/tabulon/library/TabulonSchema.h"

namespace tabulon {

namespace tabulon_database {

// The last failure of each thread that failed lately. Kept in a table rather
// than in thread-local storage: the library is loaded and unloaded at run time,
// and thread-local objects of an unloaded module are left dangling.
struct TLastErrors {
  std::mutex Lock;
  std::vector<std::pair<std::thread::id, std::string>> Messages;  // the most recent last
};

TLastErrors& LastErrors() {
  static TLastErrors errors;
  return errors;
}

constexpr std::size_t LastErrorThreads = 64;

// Open databases and walks by handle. Handles count up from a base, so that a
// number the library never handed out (or a closed one) is told apart.
struct TRegistry {
  std::mutex Lock;
  std::uint64_t Next = 0x7AB0000000000001ull;
  std::unordered_map<std::uint64_t, std::unique_ptr<TDatabase>> Databases;
  std::unordered_map<std::uint64_t, std::unique_ptr<TContext>> Contexts;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

// Takes the object of a handle out of the registry; TABULON_INVALID_HANDLE for an unknown handle.
template <class T>
std::unique_ptr<T> Take(std::unordered_map<std::uint64_t, std::unique_ptr<T>>& AObjects, std::uint64_t AHandle,
                        const char* AUnknown) {
  std::lock_guard lock(Registry().Lock);
  auto it = AObjects.find(AHandle);
  if (it == AObjects.end()) throw TError(TABULON_INVALID_HANDLE, AUnknown + std::to_string(AHandle));
  std::unique_ptr<T> object = std::move(it->second);
  AObjects.erase(it);
  return object;
}

std::string Text(std::uint64_t AValue) { return std::to_string(AValue); }

// The URI of a file, every byte outside the unreserved characters and "/"
// percent-escaped, so that no character of the name becomes a URI parameter.
std::string FileUri(const std::string& AFileName) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : AFileName) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

// True when the file lies on a file system mounted read-only.
bool OnReadOnlyMedia(const std::string& AFileName) {
  struct statvfs info {};
  return ::statvfs(AFileName.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

int IntegerPragma(sqlite3* AHandle, const char* ASql, int& AStatus) {
  sqlite3_stmt* statement = nullptr;
  AStatus = sqlite3_prepare_v2(AHandle, ASql, -1, &statement, nullptr);
  int value = 0;
  if (AStatus == SQLITE_OK) {
    AStatus = sqlite3_step(statement);
    if (AStatus == SQLITE_ROW) {
      value = sqlite3_column_int(statement, 0);
      AStatus = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return value;
}

// The first damage SQLite's quick check of the pages and b-trees finds ("" when it finds none), without the
// heading of the database it names; AStatus is SQLite's status when the check itself fails. ATable: the table
// whose b-trees (the table's and its indexes') alone are checked, or none for the whole file.
std::string QuickCheckFinding(sqlite3* AHandle, int& AStatus, const std::string& ATable = {}) {
  sqlite3_stmt* statement = nullptr;
  AStatus =
      sqlite3_prepare_v2(AHandle, ATable.empty() ? "PRAGMA quick_check(1)" : "SELECT * FROM pragma_quick_check(?)", -1,
                         &statement, nullptr);
  if (AStatus == SQLITE_OK && !ATable.empty())
    AStatus = sqlite3_bind_text(statement, 1, ATable.c_str(), static_cast<int>(ATable.size()), SQLITE_TRANSIENT);
  std::string finding;
  if (AStatus == SQLITE_OK) {
    AStatus = sqlite3_step(statement);
    if (AStatus == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      finding = text ? text : "no answer";
      AStatus = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  if (finding == "ok") return {};
  constexpr std::string_view heading = "*** in database main ***\n";
  if (finding.starts_with(heading)) finding.erase(0, heading.size());
  if (const std::size_t line = finding.find('\n'); line != std::string::npos) finding.resize(line);
  return finding;
}

// The number of the first page a finding of the quick check names (0: none). Its findings name a page as "page N"
// ("On tree page 38 cell 0: ...", "Fragmentation of 7 bytes reported as 0 on page 3", "Page 26 is never used").
std::uint64_t PageOfFinding(std::string_view AFinding) {
  for (std::size_t at = 0; at + 5 < AFinding.size(); ++at) {
    if ((AFinding[at] != 'p' && AFinding[at] != 'P') || AFinding.substr(at + 1, 4) != "age ") continue;
    std::uint64_t page = 0;
    std::size_t digit = at + 5;
    for (; digit < AFinding.size() && AFinding[digit] >= '0' && AFinding[digit] <= '9' && page < (1ull << 40); ++digit)
      page = page * 10 + static_cast<std::uint64_t>(AFinding[digit] - '0');
    if (digit > at + 5) return page;
  }
  return 0;
}

// Why a database file is shorter than its pages ("" when it is not): a file that ends inside a page, or holds
// fewer pages than its header counts. SQLite reads the bytes past the end as zeros, so a page cut short at its
// content (a BLOB's overflow page) reads without an error.
std::string CutShortFinding(const std::string& AFileName) {
  std::ifstream file(AFileName, std::ios::binary);
  unsigned char header[100] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {};
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(AFileName, error);
  if (error) return {};
  const auto big32 = [&](std::size_t AAt) {
    return std::uint32_t{header[AAt]} << 24 | std::uint32_t{header[AAt + 1]} << 16 |
           std::uint32_t{header[AAt + 2]} << 8 | std::uint32_t{header[AAt + 3]};
  };
  std::uint32_t pageSize = std::uint32_t{header[16]} << 8 | header[17];
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return {};  // SQLite's own check names it
  if (size % pageSize != 0)
    return "its file of " + std::to_string(size) + " bytes ends inside page " + std::to_string(size / pageSize + 1) +
           " of " + std::to_string(pageSize) + " bytes";
  // The header's page count holds when the header was last written by a program that keeps it.
  const std::uint32_t pages = big32(28);
  if (pages != 0 && big32(24) == big32(92) && std::uintmax_t{pages} * pageSize > size)
    return "its header counts " + std::to_string(pages) + " pages of " + std::to_string(pageSize) +
           " bytes, its file holds " + std::to_string(size / pageSize);
  return {};
}

// An object of a database's schema, as sqlite_schema lists it.
struct TSchemaObject {
  std::string Type, Name, Table, Sql;
  std::int64_t RootPage = 0;
};

std::string ColumnText(sqlite3_stmt* AStatement, int AColumn) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(AStatement, AColumn));
  return text ? text : "";
}

// The objects of a database's schema by name; false when it cannot be read.
bool ReadSchema(sqlite3* AHandle, std::vector<TSchemaObject>& AObjects, int& AStatus) {
  sqlite3_stmt* statement = nullptr;
  AStatus = sqlite3_prepare_v2(AHandle, "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_schema ORDER BY name",
                               -1, &statement, nullptr);
  while (AStatus == SQLITE_OK && (AStatus = sqlite3_step(statement)) == SQLITE_ROW) {
    AObjects.push_back({ColumnText(statement, 0), ColumnText(statement, 1), ColumnText(statement, 2),
                        ColumnText(statement, 4), sqlite3_column_int64(statement, 3)});
    AStatus = SQLITE_OK;
  }
  if (AStatus == SQLITE_DONE) AStatus = SQLITE_OK;
  sqlite3_finalize(statement);
  return AStatus == SQLITE_OK;
}

// The schema this library writes (SchemaSql), made once in memory.
const std::vector<TSchemaObject>& OwnSchema() {
  static const std::vector<TSchemaObject> objects = [] {
    sqlite3* handle = nullptr;
    std::vector<TSchemaObject> made;
    int rc = sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(handle, SchemaSql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) ReadSchema(handle, made, rc);
    sqlite3_close_v2(handle);
    if (rc != SQLITE_OK) throw TError(TABULON_INTERNAL_ERROR, "the library's own schema cannot be made");
    return made;
  }();
  return objects;
}

// What sets a file's schema apart from the library's; empty when they are the
// same: the same tables, columns, keys and indexes (their definitions
// compared as the library writes them), nothing besides, and every table and
// index on pages of its own.
std::string SchemaDifference(const std::vector<TSchemaObject>& AFile) {
  const std::vector<TSchemaObject>& own = OwnSchema();
  auto find = [](const std::vector<TSchemaObject>& AObjects, const std::string& AName) -> const TSchemaObject* {
    const auto it =
        std::lower_bound(AObjects.begin(), AObjects.end(), AName,
                         [](const TSchemaObject& AObject, const std::string& A) { return AObject.Name < A; });
    return it != AObjects.end() && it->Name == AName ? &*it : nullptr;
  };
  // What stands in an object's place first, then what is there besides, then what is missing.
  for (const TSchemaObject& expected : own)
    if (const TSchemaObject* file = find(AFile, expected.Name)) {
      if (file->Type != expected.Type)
        return "a " + file->Type + " " + file->Name + " stands where the " + expected.Type + " belongs";
      if (file->Table != expected.Table || file->Sql != expected.Sql)
        return "the " + file->Type + " " + file->Name + " is defined otherwise";
    }
  for (const TSchemaObject& file : AFile)
    if (!find(own, file.Name)) return "it holds a " + file.Type + " " + file.Name + " of its own";
  for (const TSchemaObject& expected : own)
    if (!find(AFile, expected.Name)) return "the " + expected.Type + " " + expected.Name + " is missing";
  std::vector<std::pair<std::int64_t, const TSchemaObject*>> pages;
  for (const TSchemaObject& object : AFile) {
    if (object.RootPage < 2) return "the " + object.Type + " " + object.Name + " has no pages of its own";
    pages.emplace_back(object.RootPage, &object);
  }
  std::stable_sort(pages.begin(), pages.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (std::size_t k = 1; k < pages.size(); ++k)
    if (pages[k].first == pages[k - 1].first)
      return "the " + pages[k - 1].second->Type + " " + pages[k - 1].second->Name + " and the " +
             pages[k].second->Type + " " + pages[k].second->Name + " share their pages";
  return {};
}

// Whether the pages of a table (its own b-tree and its indexes') are damaged, as SQLite's quick check of them finds
// it: none when they are whole, else where, in the file's terms: the page the check names and the bytes of the
// file it spans ("" when it names none). The check reads every page of the table once, its BLOBs' overflow pages
// among them: it runs only once a read of the table has failed.
std::optional<std::string> TableDamage(sqlite3* AHandle, const std::string& ATable) {
  int rc = SQLITE_OK;
  const std::string finding = QuickCheckFinding(AHandle, rc, ATable);
  // A check that could not run for another reason (memory, a table of no such name) tells nothing.
  if ((rc == SQLITE_OK && finding.empty()) || (rc != SQLITE_OK && rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB))
    return std::nullopt;
  const std::uint64_t page = PageOfFinding(finding);
  if (page == 0) return std::string();
  std::string place = "page " + std::to_string(page);
  const int pageSize = IntegerPragma(AHandle, "PRAGMA page_size", rc);
  if (rc == SQLITE_OK && pageSize > 0) {
    const auto size = static_cast<std::uint64_t>(pageSize);
    place += ", bytes " + std::to_string((page - 1) * size) + " to " + std::to_string(page * size - 1) + " of the file";
  }
  return place;
}

// Why a file is not opened for its write-ahead log ("" when it has none): the file kept in WAL mode (its header's
// format versions 2), or a log "<file>-wal" beside it, which SQLite would read into the file's pages and whose
// index it keeps in a file "<file>-shm" it makes beside them, also on a read-only open. No program of the suite
// writes such files, and a frame of the log damaged ends the log there without an error: the changes after it
// would be lost without a word.
std::string WriteAheadLogFinding(const std::string& AFileName) {
  std::error_code error;
  const std::string log = AFileName + "-wal";
  const bool logBeside = std::filesystem::exists(log, error);
  unsigned char header[20] = {};
  std::ifstream file(AFileName, std::ios::binary);
  const bool walMode = file.read(reinterpret_cast<char*>(header), sizeof header) &&
                       std::memcmp(header, "SQLite format 3", 16) == 0 && (header[18] == 2 || header[19] == 2);
  if (!walMode && !logBeside) return {};
  std::string text = walMode ? "the file is kept in write-ahead-log mode" : "a write-ahead log lies beside the file";
  if (logBeside) text += (walMode ? " and its log \"" : " (\"") + log + (walMode ? "\" lies beside it" : "\")");
  return text +
         ", which no program of the suite writes: a log cut short or damaged would lose its last changes without a "
         "word, and reading it would make an index of it beside the file. Write the log back into the file first "
         "(sqlite3 \"" +
         AFileName + "\" \"PRAGMA journal_mode=DELETE\")";
}

// The message of a read-only open that meets the journal of an unfinished write.
std::string UnfinishedWrite(const std::string& AFileName) {
  return "the file was left in the middle of a change by a program that stopped while writing it (its journal \"" +
         AFileName + "-journal\" lies beside it); open it once with write access to roll the unfinished change back";
}

constexpr std::size_t HugePage = 2u << 20;
constexpr std::size_t Page = 4096;
// Blocks from this size on have their pages touched by several threads.
constexpr std::uint64_t TouchInParallel = std::uint64_t{32} << 20;
// The connection's page cache at most.
constexpr std::uint64_t PageCacheBytes = std::uint64_t{8} << 20;
constexpr std::uint64_t MaxThreads = 8;
// BLOBs from this size on are written into their row after it is inserted.
constexpr std::uint64_t LargeBlob = 256u << 10;

}  // namespace tabulon_database

void SetLastError(std::int32_t AStatus, const std::string& AMessage) noexcept {
  try {
    auto& errors = tabulon_database::LastErrors();
    std::string message = AMessage.empty() ? "status " + std::to_string(AStatus) : AMessage;
    std::lock_guard lock(errors.Lock);
    auto& messages = errors.Messages;
    const std::thread::id thread = std::this_thread::get_id();
    std::erase_if(messages, [&](const auto& AEntry) { return AEntry.first == thread; });
    if (messages.size() >= tabulon_database::LastErrorThreads) messages.erase(messages.begin());
    messages.emplace_back(thread, std::move(message));
  } catch (...) {
    // Without memory for the message the status alone tells the failure.
  }
}

std::int32_t Guard(const std::function<void()>& ABody) noexcept {
  try {
    ABody();
    return TABULON_OK;
  } catch (const TError& e) {
    SetLastError(e.Status(), e.Message());
    return e.Status() == TABULON_OK ? TABULON_INTERNAL_ERROR : e.Status();
  } catch (const std::bad_alloc&) {
    SetLastError(TABULON_OUT_OF_MEMORY, "out of memory");
    return TABULON_OUT_OF_MEMORY;
  } catch (const std::exception& e) {
    SetLastError(TABULON_INTERNAL_ERROR, e.what());
    return TABULON_INTERNAL_ERROR;
  } catch (...) {
    SetLastError(TABULON_INTERNAL_ERROR, "internal error");
    return TABULON_INTERNAL_ERROR;
  }
}

void* AllocateForCaller(std::uint64_t ABytes) {
  if (ABytes == 0) return nullptr;
  if (ABytes > std::numeric_limits<std::size_t>::max() - tabulon_database::HugePage)
    throw TError(TABULON_OUT_OF_MEMORY, "out of memory for " + tabulon_database::Text(ABytes) + " bytes");
  void* data = nullptr;
  if (ABytes >= tabulon_database::HugePage) {
    // Whole huge pages: a large BLOB then costs few page faults when it is filled.
    const std::size_t size =
        (ABytes + tabulon_database::HugePage - 1) / tabulon_database::HugePage * tabulon_database::HugePage;
    data = std::aligned_alloc(tabulon_database::HugePage, size);
    if (data) ::madvise(data, size, MADV_HUGEPAGE);
  } else {
    data = std::malloc(ABytes);
  }
  if (!data) throw TError(TABULON_OUT_OF_MEMORY, "out of memory for " + tabulon_database::Text(ABytes) + " bytes");
  if (ABytes >= tabulon_database::TouchInParallel) {
    auto* bytes = static_cast<volatile std::uint8_t*>(data);
    ParallelFor(ABytes / tabulon_database::Page, tabulon_database::TouchInParallel / tabulon_database::Page / 2,
                [&](std::uint64_t AFirst, std::uint64_t AEnd) {
                  for (std::uint64_t page = AFirst; page < AEnd; ++page) bytes[page * tabulon_database::Page] = 0;
                });
  }
  return data;
}

namespace tabulon_database {

// The shared blocks callers hold, with the number of shares they hold of each.
// The table exists only while callers hold shares: it is made for the first and
// freed with the last, so the library leaves nothing behind when it is unloaded.
// Its lock and pointer need no destructor, so a caller may still release a block
// while the program's static objects are being destroyed.
using TCallerShareTable = std::unordered_map<void*, std::pair<TSharedBlock, std::uint64_t>>;

pthread_mutex_t CallerSharesLock = PTHREAD_MUTEX_INITIALIZER;
TCallerShareTable* CallerShares = nullptr;

struct TCallerSharesLock {
  TCallerSharesLock() { pthread_mutex_lock(&CallerSharesLock); }
  ~TCallerSharesLock() { pthread_mutex_unlock(&CallerSharesLock); }
  TCallerSharesLock(const TCallerSharesLock&) = delete;
  TCallerSharesLock& operator=(const TCallerSharesLock&) = delete;
};

}  // namespace tabulon_database

TSharedBlock ShareBlock(std::uint8_t* ABlock) {
  // Without memory for the count the block is freed and std::bad_alloc raised (Guard reports it).
  return TSharedBlock(ABlock, [](std::uint8_t* AData) { std::free(AData); });
}

void* HandToCaller(const TSharedBlock& ABlock) {
  using namespace tabulon_database;
  if (!ABlock) return nullptr;
  const TCallerSharesLock lock;
  if (!CallerShares) CallerShares = new TCallerShareTable;
  auto [entry, made] = CallerShares->try_emplace(ABlock.get(), ABlock, 0);
  ++entry->second.second;
  return ABlock.get();
}

void ReleaseForCaller(void* ABlock) noexcept {
  using namespace tabulon_database;
  if (!ABlock) return;
  TSharedBlock last;                           // freed outside the lock
  std::unique_ptr<TCallerShareTable> emptied;  // likewise
  {
    const TCallerSharesLock lock;
    if (CallerShares) {
      const auto entry = CallerShares->find(ABlock);
      if (entry != CallerShares->end()) {
        if (--entry->second.second == 0) {
          last = std::move(entry->second.first);
          CallerShares->erase(entry);
          if (CallerShares->empty()) emptied.reset(std::exchange(CallerShares, nullptr));
        }
        return;
      }
    }
  }
  std::free(ABlock);
}

void ParallelFor(std::uint64_t ACount, std::uint64_t AMinimumPerThread,
                 const std::function<void(std::uint64_t, std::uint64_t)>& ABody) {
  const std::uint64_t hardware = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t threads = std::min<std::uint64_t>(hardware, tabulon_database::MaxThreads);
  threads = std::min(threads, ACount / std::max<std::uint64_t>(1, AMinimumPerThread));
  if (threads < 2) {
    if (ACount != 0) ABody(0, ACount);
    return;
  }
  std::vector<std::thread> workers;
  const std::uint64_t per = (ACount + threads - 1) / threads;
  try {
    for (std::uint64_t t = 1; t < threads; ++t) {
      const std::uint64_t first = t * per, end = std::min(ACount, first + per);
      if (first < end) workers.emplace_back([&ABody, first, end] { ABody(first, end); });
    }
  } catch (...) {
    // No thread to spare: the rest runs here.
    const std::uint64_t done = per * (workers.size() + 1);
    if (done < ACount) ABody(done, ACount);
  }
  ABody(0, std::min(per, ACount));
  for (std::thread& worker : workers) worker.join();
}

char* CopyTextForCaller(std::string_view AText) {
  auto* text = static_cast<char*>(std::malloc(AText.size() + 1));
  if (!text) throw TError(TABULON_OUT_OF_MEMORY, "out of memory");
  std::memcpy(text, AText.data(), AText.size());
  text[AText.size()] = '\0';
  return text;
}

// TStatement

TStatement::TStatement(TStatement&& AOther) noexcept
    : FDatabase(AOther.FDatabase),
      FSql(AOther.FSql),
      FStatement(AOther.FStatement),
      FTable(AOther.FTable),
      FLargeColumn(AOther.FLargeColumn),
      FLargeData(AOther.FLargeData),
      FLargeBytes(AOther.FLargeBytes),
      FRowColumn(AOther.FRowColumn) {
  AOther.FStatement = nullptr;
}

TStatement& TStatement::operator=(TStatement&& AOther) noexcept {
  if (this != &AOther) {
    Release();
    FDatabase = AOther.FDatabase;
    FSql = AOther.FSql;
    FStatement = AOther.FStatement;
    FTable = AOther.FTable;
    FLargeColumn = AOther.FLargeColumn;
    FLargeData = AOther.FLargeData;
    FLargeBytes = AOther.FLargeBytes;
    FRowColumn = AOther.FRowColumn;
    AOther.FStatement = nullptr;
  }
  return *this;
}

TStatement::~TStatement() { Release(); }

void TStatement::Release() noexcept {
  if (FStatement && FDatabase) FDatabase->GiveBack(FSql, FStatement);
  FStatement = nullptr;
}

TStatement& TStatement::Bind(int AIndex, std::uint64_t AValue) {
  if (AValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    FDatabase->Raise(TABULON_INVALID_ARGUMENT, FTable, "value " + std::to_string(AValue) + " out of range");
  return Bind(AIndex, static_cast<std::int64_t>(AValue));
}

TStatement& TStatement::Bind(int AIndex, std::int64_t AValue) {
  const int rc = sqlite3_bind_int64(FStatement, AIndex, AValue);
  if (rc != SQLITE_OK) FDatabase->Raise(rc, FTable);
  return *this;
}

TStatement& TStatement::BindKey(int AIndex, std::uint64_t AId) {
  return AId > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
             ? Bind(AIndex, std::int64_t{-1})
             : Bind(AIndex, static_cast<std::int64_t>(AId));
}

TStatement& TStatement::BindEnumeration(int AIndex, std::uint64_t AValue, const char* AWhat) {
  if (AValue > LastEnumerationValue)
    FDatabase->Raise(TABULON_INVALID_ARGUMENT, FTable,
                     std::string(AWhat) + " " + std::to_string(AValue) + " out of range");
  return Bind(AIndex, AValue);
}

TStatement& TStatement::BindOptionalId(int AIndex, std::uint64_t AValue) {
  return AValue == NullId ? BindNull(AIndex) : Bind(AIndex, AValue);
}

TStatement& TStatement::BindText(int AIndex, std::string_view AText) {
  const int rc = sqlite3_bind_text64(FStatement, AIndex, AText.data() ? AText.data() : "", AText.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) FDatabase->Raise(rc, FTable);
  return *this;
}

TStatement& TStatement::BindOptionalText(int AIndex, std::string_view AText) {
  return AText.empty() ? BindNull(AIndex) : BindText(AIndex, AText);
}

TStatement& TStatement::BindBlob(int AIndex, const void* AData, std::uint64_t ABytes) {
  const int rc = ABytes == 0 ? sqlite3_bind_zeroblob(FStatement, AIndex, 0)
                             : sqlite3_bind_blob64(FStatement, AIndex, AData, ABytes, SQLITE_STATIC);
  if (rc != SQLITE_OK) FDatabase->Raise(rc, FTable);
  return *this;
}

TStatement& TStatement::BindBlob(int AIndex, const void* AData, std::uint64_t ABytes, const char* AColumn) {
  if (ABytes < tabulon_database::LargeBlob) return BindBlob(AIndex, AData, ABytes);
  const int rc = sqlite3_bind_zeroblob64(FStatement, AIndex, ABytes);
  if (rc != SQLITE_OK) FDatabase->Raise(rc, FTable);
  FLargeColumn = AColumn;
  FLargeData = AData;
  FLargeBytes = ABytes;
  return *this;
}

TStatement& TStatement::BindNull(int AIndex) {
  const int rc = sqlite3_bind_null(FStatement, AIndex);
  if (rc != SQLITE_OK) FDatabase->Raise(rc, FTable);
  return *this;
}

bool TStatement::Step() {
  const int rc = sqlite3_step(FStatement);
  if (rc == SQLITE_ROW) {
    if (FRowColumn >= 0 && sqlite3_column_type(FStatement, FRowColumn) == SQLITE_NULL) {
      sqlite3_reset(FStatement);
      FDatabase->RaiseDamage(SQLITE_CORRUPT, FTable,
                             "a row that an index or another row of the file leads to is not in the table");
    }
    return true;
  }
  if (rc == SQLITE_DONE) return false;
  sqlite3_reset(FStatement);
  // A row that exists already, or one still referred to.
  if (rc == SQLITE_CONSTRAINT) FDatabase->Raise(TABULON_CONSTRAINT, FTable, sqlite3_errmsg(FDatabase->Handle()));
  FDatabase->Raise(rc, FTable);
}

std::uint64_t TStatement::Insert() {
  if (!FLargeColumn) {
    Execute();
    return static_cast<std::uint64_t>(sqlite3_last_insert_rowid(FDatabase->Handle()));
  }
  // The row with a BLOB of zeros first, then its bytes: SQLite would otherwise
  // build the whole record in memory once more.
  const char* column = FLargeColumn;
  FLargeColumn = nullptr;
  sqlite3* handle = FDatabase->Handle();
  FDatabase->Execute("SAVEPOINT tabulon_blob", FTable);
  sqlite3_blob* blob = nullptr;
  try {
    Execute();
    const sqlite3_int64 id = sqlite3_last_insert_rowid(handle);
    int rc = sqlite3_blob_open(handle, "main", FTable, column, id, 1, &blob);
    const auto* bytes = static_cast<const std::uint8_t*>(FLargeData);
    constexpr std::uint64_t Chunk = 1u << 24;
    for (std::uint64_t offset = 0; rc == SQLITE_OK && offset < FLargeBytes; offset += Chunk)
      rc = sqlite3_blob_write(blob, bytes + offset, static_cast<int>(std::min(Chunk, FLargeBytes - offset)),
                              static_cast<int>(offset));
    if (rc == SQLITE_OK) rc = sqlite3_blob_close(blob);
    else sqlite3_blob_close(blob);
    blob = nullptr;
    if (rc != SQLITE_OK) FDatabase->Raise(rc, FTable);
    FDatabase->Execute("RELEASE tabulon_blob", FTable);
    return static_cast<std::uint64_t>(id);
  } catch (...) {
    if (blob) sqlite3_blob_close(blob);
    sqlite3_exec(handle, "ROLLBACK TO tabulon_blob", nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "RELEASE tabulon_blob", nullptr, nullptr, nullptr);
    throw;
  }
}

void TStatement::Execute() {
  while (Step()) {}
  sqlite3_reset(FStatement);
}

// TRow

std::int64_t TRow::Integer(int AColumn, bool& AIsNull) const {
  const int type = sqlite3_column_type(FStatement.Get(), AColumn);
  AIsNull = type == SQLITE_NULL;
  if (AIsNull) return 0;
  if (type != SQLITE_INTEGER) Corrupt(AColumn, "holds no integer");
  return sqlite3_column_int64(FStatement.Get(), AColumn);
}

std::uint64_t TRow::Unsigned(int AColumn) const {
  bool isNull = false;
  const std::int64_t value = Integer(AColumn, isNull);
  if (isNull) Corrupt(AColumn, "is empty");
  if (value < 0) Corrupt(AColumn, "is negative");
  return static_cast<std::uint64_t>(value);
}

std::uint64_t TRow::OptionalUnsigned(int AColumn) const {
  bool isNull = false;
  const std::int64_t value = Integer(AColumn, isNull);
  if (isNull) return NullId;
  if (value < 0) Corrupt(AColumn, "is negative");
  return static_cast<std::uint64_t>(value);
}

std::int32_t TRow::Int32(int AColumn) const {
  bool isNull = false;
  const std::int64_t value = Integer(AColumn, isNull);
  if (isNull) Corrupt(AColumn, "is empty");
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    Corrupt(AColumn, "is out of the 32-bit range");
  return static_cast<std::int32_t>(value);
}

std::uint64_t TRow::Id(int AColumn) const {
  const std::uint64_t id = Unsigned(AColumn);
  if (id == 0) Corrupt(AColumn, "is 0, which is no row's id");
  return id;
}

std::uint64_t TRow::OptionalId(int AColumn) const { return IsNull(AColumn) ? NullId : Id(AColumn); }

std::uint64_t TRow::Enumeration(int AColumn) const {
  const std::uint64_t value = Unsigned(AColumn);
  if (value > LastEnumerationValue) Corrupt(AColumn, "is out of the 8-bit range");
  return value;
}

std::uint64_t TRow::OptionalEnumeration(int AColumn) const { return IsNull(AColumn) ? NullId : Enumeration(AColumn); }

std::uint64_t TRow::Variable(int AColumn) const {
  const std::uint64_t value = Unsigned(AColumn);
  if (value > LastVariableId) Corrupt(AColumn, "is out of the 16-bit range of variable ids");
  return value;
}

std::int32_t TRow::OptionalInt32(int AColumn) const { return IsNull(AColumn) ? 0 : Int32(AColumn); }

std::string_view TRow::Text(int AColumn) const {
  const int type = sqlite3_column_type(FStatement.Get(), AColumn);
  if (type == SQLITE_NULL) return std::string_view("", 0);
  if (type != SQLITE_TEXT) Corrupt(AColumn, "holds no text");
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStatement.Get(), AColumn));
  if (!text) throw TError(TABULON_OUT_OF_MEMORY, "out of memory");
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(FStatement.Get(), AColumn))};
}

bool TRow::IsNull(int AColumn) const { return sqlite3_column_type(FStatement.Get(), AColumn) == SQLITE_NULL; }

void TRow::RequireKey(int AColumn, std::uint64_t AExpected) const {
  sqlite3_stmt* s = FStatement.Get();
  const int type = sqlite3_column_type(s, AColumn);
  const std::int64_t value = sqlite3_column_int64(s, AColumn);
  if (type == SQLITE_INTEGER && value >= 0 && static_cast<std::uint64_t>(value) == AExpected) return;
  const std::string held = type == SQLITE_INTEGER ? std::to_string(value) : "another value";
  Corrupt(AColumn, "is " + held + ", not the " + std::to_string(AExpected) +
                       " it was found by: an index of the table is damaged");
}

void TRow::Corrupt(int AColumn, std::string_view ADetail) const {
  sqlite3_stmt* s = FStatement.Get();
  std::string row = "?";
  if (sqlite3_column_type(s, 0) == SQLITE_INTEGER) row = std::to_string(sqlite3_column_int64(s, 0));
  const char* column = sqlite3_column_name(s, AColumn);
  FDatabase.Raise(TABULON_CORRUPT_ROW, FStatement.Table(),
                  "row " + row + ": column " + (column ? column : "?") + " " + std::string(ADetail));
}

// TContext

bool TContext::Next() {
  if (FDone) return false;
  try {
    if (FStatement.Step()) return KeysMatch();
    FDone = true;
  } catch (const TError& e) {
    Fail(e.Status(), e.Message());
  }
  return false;
}

bool TContext::KeysMatch() {
  if (FKeys.empty()) return true;
  const int first = sqlite3_column_count(FStatement.Get()) - static_cast<int>(FKeys.size());
  const TRow row(FDatabase, FStatement);
  for (std::size_t k = 0; k < FKeys.size(); ++k) row.RequireKey(first + static_cast<int>(k), FKeys[k]);
  return true;
}

void TContext::Fail(std::int32_t AStatus, std::string AMessage) {
  FDone = true;
  if (FStatus == TABULON_OK) {
    FStatus = AStatus;
    FMessage = std::move(AMessage);
  }
}

const char* TContext::Keep(int ASlot, std::string_view AText) {
  FTexts[ASlot].assign(AText.data() ? AText.data() : "", AText.size());
  return FTexts[ASlot].c_str();
}

// TDatabase

std::unique_ptr<TDatabase> TDatabase::Open(const std::string& AFileName, bool AReadOnly) {
  if (AFileName.empty()) throw TError(TABULON_INVALID_ARGUMENT, "no file name given");
  std::unique_ptr<TDatabase> database(new TDatabase(AFileName, AReadOnly));
  database->Connect();
  database->PrepareSchema();
  return database;
}

TDatabase::~TDatabase() {
  // Walks still open end with their connection.
  for (const std::uint64_t handle : std::vector<std::uint64_t>(FContexts)) {
    try {
      tabulon_database::Take(tabulon_database::Registry().Contexts, handle, "");
    } catch (...) {}
  }
  FContexts.clear();
  if (FHandle && FTransactionDepth > 0 && !sqlite3_get_autocommit(FHandle))
    sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
  for (auto& [sql, statements] : FIdle)
    for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
  FIdle.clear();
  if (FHandle) sqlite3_close_v2(FHandle);
}

void TDatabase::Connect() {
  // Refused before SQLite opens the file: its first read would take up the log and make its index beside it.
  if (const std::string log = tabulon_database::WriteAheadLogFinding(FFileName); !log.empty())
    throw TError(SQLITE_CANTOPEN, FFileName + ": " + log);
  std::string uri = tabulon_database::FileUri(FFileName);
  int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (FReadOnly) {
    uri += "?mode=ro";
    if (tabulon_database::OnReadOnlyMedia(FFileName)) uri += "&immutable=1";
    flags |= SQLITE_OPEN_READONLY;
  } else {
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  }
  const int rc = sqlite3_open_v2(uri.c_str(), &FHandle, flags, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = FHandle ? sqlite3_errmsg(FHandle) : sqlite3_errstr(rc);
    throw TError(rc, FFileName + ": cannot open the database: " + message);
  }
  // Files come from anywhere: no statement of ours may change the schema's
  // meaning, and corrupt pages are found as they are read.
  sqlite3_db_config(FHandle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(FHandle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_extended_result_codes(FHandle, 0);
  Execute("PRAGMA cell_size_check=ON", "");
  if (!FReadOnly) {
    Execute("PRAGMA foreign_keys=ON", "");
    Execute("PRAGMA synchronous=NORMAL", "");
  }
}

void TDatabase::PrepareSchema() {
  PrepareSchemaOnce();
  FSchemaRead = true;
  // Set once the page size is known: the cache's size in pages follows from it.
  Execute(("PRAGMA cache_size=-" + std::to_string(tabulon_database::PageCacheBytes >> 10)).c_str(), "");
}

void TDatabase::PrepareSchemaOnce() {
  // The header's marks and the schema table: a file that is none, or a damaged one, fails here.
  int rc = SQLITE_OK;
  const int applicationId = tabulon_database::IntegerPragma(FHandle, "PRAGMA application_id", rc);
  // A read-only connection cannot roll back what a writer that stopped half-way left behind.
  if (rc != SQLITE_OK && sqlite3_extended_errcode(FHandle) == SQLITE_READONLY_ROLLBACK)
    Raise(rc, "", tabulon_database::UnfinishedWrite(FFileName));
  // A file cut short reads its missing pages as zeros: found before any of them is read.
  if (const std::string cut = tabulon_database::CutShortFinding(FFileName); !cut.empty())
    Raise(SQLITE_CORRUPT, "", "the database is damaged: " + cut);
  if (rc != SQLITE_OK) RaiseSchemaFailure(rc);
  const int version = tabulon_database::IntegerPragma(FHandle, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) RaiseSchemaFailure(rc);
  std::vector<tabulon_database::TSchemaObject> schema;
  if (!tabulon_database::ReadSchema(FHandle, schema, rc)) RaiseSchemaFailure(rc);

  if (applicationId == 0 && version == 0 && schema.empty()) {
    if (FReadOnly) Raise(TABULON_NOT_PROJECT_DATABASE, "", "the file holds no project database");
    CreateSchema();
    return;
  }
  if (applicationId != ApplicationId) Raise(TABULON_NOT_PROJECT_DATABASE, "", "the file is no project database");
  if (version != TABULON_SCHEMA_VERSION_NUMBER)
    Raise(TABULON_SCHEMA_VERSION, "",
          "schema version " + std::to_string(version) + "; this program reads version " +
              std::to_string(TABULON_SCHEMA_VERSION_NUMBER));
  // Every statement of the library relies on the tables being its own: a table
  // redefined (an id that is no row id, a view in a table's place) would hand
  // out rows no insert could have made.
  const std::string difference = tabulon_database::SchemaDifference(schema);
  if (!difference.empty())
    Raise(TABULON_NOT_PROJECT_DATABASE, "sqlite_schema",
          "the schema is not the one of a project database: " + difference);
  // No page beyond the schema's is read here: a damaged page is found where a read meets it (see RaiseDamage), so
  // that an open reads what it uses, not the whole file.
  if (!FReadOnly) Execute("PRAGMA journal_mode=DELETE", "");
}

void TDatabase::RaiseSchemaFailure(int AStatus) const {
  // Damage in the first page or the schema's: said as the file's, not in the words of SQLite's b-trees.
  if (AStatus == SQLITE_CORRUPT) Raise(AStatus, "", "the database is damaged in the pages of its schema");
  Raise(AStatus, "sqlite_schema");
}

void TDatabase::CreateSchema() {
  Execute(("PRAGMA page_size=" + std::to_string(PageSize)).c_str(), "");
  Execute("PRAGMA journal_mode=DELETE", "");
  Execute("BEGIN IMMEDIATE", "");
  try {
    Execute(SchemaSql, "");
    TStatement insert = Prepare("INSERT INTO variable(id, name) VALUES(?, ?)", "variable");
    using qvx::TProjectDB::TResultVariable;
    for (std::size_t id = 0; id < qvx::TProjectDB::ValueCount<TResultVariable>(); ++id) {
      insert.Bind(1, static_cast<std::uint64_t>(id))
          .BindText(2, qvx::TProjectDB::GetResultVariableName(static_cast<TResultVariable>(id)));
      insert.Execute();
    }
    Execute(("PRAGMA application_id=" + std::to_string(ApplicationId)).c_str(), "");
    Execute(("PRAGMA user_version=" + std::to_string(TABULON_SCHEMA_VERSION_NUMBER)).c_str(), "");
    Execute("COMMIT", "");
  } catch (...) {
    sqlite3_exec(FHandle, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

TStatement TDatabase::Prepare(const std::string& ASql, const char* ATable) {
  auto it = FIdle.find(ASql);
  if (it == FIdle.end()) it = FIdle.emplace(ASql, std::vector<sqlite3_stmt*>{}).first;
  if (!it->second.empty()) {
    sqlite3_stmt* statement = it->second.back();
    it->second.pop_back();
    return TStatement(this, &it->first, statement, ATable);
  }
  sqlite3_stmt* statement = nullptr;
  const int rc = sqlite3_prepare_v3(FHandle, ASql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    Raise(rc, ATable);
  }
  return TStatement(this, &it->first, statement, ATable);
}

void TDatabase::GiveBack(const std::string* ASql, sqlite3_stmt* AStatement) noexcept {
  sqlite3_reset(AStatement);
  sqlite3_clear_bindings(AStatement);
  try {
    auto& idle = FIdle.at(*ASql);
    if (idle.size() < 4) {
      idle.push_back(AStatement);
      return;
    }
  } catch (...) {}
  sqlite3_finalize(AStatement);
}

std::string TDatabase::Describe(std::string_view ATable, std::string_view AMessage) const {
  std::string text = FFileName;
  if (!ATable.empty()) {
    text += ", table ";
    text += ATable;
  }
  text += ": ";
  text += AMessage;
  return text;
}

void TDatabase::Raise(int AStatus, std::string_view ATable) const {
  if (FSchemaRead && IsDamage(AStatus)) RaiseDamage(AStatus, ATable);
  Raise(AStatus, ATable, FHandle ? sqlite3_errmsg(FHandle) : sqlite3_errstr(AStatus));
}

bool TDatabase::IsDamage(int AStatus) noexcept {
  const int primary = AStatus & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void TDatabase::Raise(std::int32_t AStatus, std::string_view ATable, std::string_view AMessage) const {
  throw TError(AStatus, Describe(ATable, AMessage));
}

void TDatabase::RaiseDamage(int AStatus, std::string_view ATable, std::string_view AWhat) const {
  const std::optional<std::string> place = DamageOf(ATable);
  std::string text(AWhat);
  text += text.empty() ? "the database is damaged" : ": the database is damaged";
  if (place && !place->empty()) text += ": " + *place;
  throw TError(IsDamage(AStatus) ? AStatus & 0xFF : SQLITE_CORRUPT, Describe(ATable, text));
}

void TDatabase::RaiseNotFound(std::string_view ATable, std::string_view AMessage) const {
  // A row the file's own rows or indexes lead to, missing: its page damaged (a page of zeros reads as rows of
  // no id). Only a table found whole answers that there is none.
  if (DamageOf(ATable)) RaiseDamage(SQLITE_CORRUPT, ATable, AMessage);
  Raise(TABULON_NOT_FOUND, ATable, AMessage);
}

std::optional<std::string> TDatabase::DamageOf(std::string_view ATable) const {
  if (!FHandle || ATable.empty()) return std::nullopt;
  // What the checks found holds for the state of the file they saw: another connection's commit makes another (this
  // connection's own writes leave whole pages whole).
  int rc = SQLITE_OK;
  const std::int64_t version = tabulon_database::IntegerPragma(FHandle, "PRAGMA data_version", rc);
  if (rc != SQLITE_OK || version != FCheckedVersion) {
    FCheckedTables.clear();
    FCheckedVersion = rc == SQLITE_OK ? version : -1;
  }
  const std::string table(ATable);
  const auto found = FCheckedTables.find(table);
  if (found != FCheckedTables.end()) return found->second;
  std::optional<std::string> damage = tabulon_database::TableDamage(FHandle, table);
  if (rc == SQLITE_OK) FCheckedTables.emplace(table, damage);
  return damage;
}

void TDatabase::RequireWritable(std::string_view ATable) const {
  if (FReadOnly) Raise(TABULON_READ_ONLY, ATable, "the database is open read-only");
}

void TDatabase::Execute(const char* ASql, const char* ATable) {
  char* message = nullptr;
  const int rc = sqlite3_exec(FHandle, ASql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    if (FSchemaRead && IsDamage(rc)) RaiseDamage(rc, ATable);
    Raise(rc, ATable, text);
  }
}

void TDatabase::BeginTransaction() {
  RequireWritable("");
  if (FTransactionDepth == 0) Execute("BEGIN IMMEDIATE", "");
  ++FTransactionDepth;
}

void TDatabase::BeginReadTransaction() {
  if (FTransactionDepth == 0) Execute("BEGIN", "");
  ++FTransactionDepth;
}

void TDatabase::EndTransaction() {
  if (FTransactionDepth == 0) Raise(TABULON_INVALID_ARGUMENT, "", "no transaction to end");
  if (FTransactionDepth == 1) Execute("COMMIT", "");
  --FTransactionDepth;
}

std::uint64_t TDatabase::AddContext(std::unique_ptr<TContext> AContext) {
  auto& registry = tabulon_database::Registry();
  std::lock_guard lock(registry.Lock);
  const std::uint64_t handle = registry.Next++;
  FContexts.push_back(handle);
  registry.Contexts.emplace(handle, std::move(AContext));
  return handle;
}

void TDatabase::RemoveContext(std::uint64_t AHandle) noexcept {
  FContexts.erase(std::remove(FContexts.begin(), FContexts.end(), AHandle), FContexts.end());
}

// TSavepoint

TSavepoint::TSavepoint(TDatabase& ADatabase, const char* ATable) : FDatabase(ADatabase), FTable(ATable) {
  FDatabase.Execute("SAVEPOINT tabulon_operation", FTable);
}

TSavepoint::~TSavepoint() {
  if (!FDone) {
    sqlite3_exec(FDatabase.Handle(), "ROLLBACK TO tabulon_operation", nullptr, nullptr, nullptr);
    sqlite3_exec(FDatabase.Handle(), "RELEASE tabulon_operation", nullptr, nullptr, nullptr);
  }
}

void TSavepoint::Release() {
  FDatabase.Execute("RELEASE tabulon_operation", FTable);
  FDone = true;
}

// Handles

TDatabase& DatabaseOf(std::uint64_t AHandle) {
  auto& registry = tabulon_database::Registry();
  std::lock_guard lock(registry.Lock);
  auto it = registry.Databases.find(AHandle);
  if (it == registry.Databases.end())
    throw TError(TABULON_INVALID_HANDLE, "unknown database handle " + tabulon_database::Text(AHandle));
  return *it->second;
}

TContext* ContextOf(std::uint64_t AHandle) noexcept {
  auto& registry = tabulon_database::Registry();
  std::lock_guard lock(registry.Lock);
  auto it = registry.Contexts.find(AHandle);
  return it == registry.Contexts.end() ? nullptr : it->second.get();
}

std::uint64_t RegisterContext(TDatabase& ADatabase, std::unique_ptr<TContext> AContext) {
  return ADatabase.AddContext(std::move(AContext));
}

// GUIDs

bool NormalizeGuid(std::string_view AText, std::string& AGuid) {
  if (AText.size() == 38) {
    if (AText.front() != '{' || AText.back() != '}') return false;
    AText = AText.substr(1, 36);
  }
  if (AText.size() != 36) return false;
  std::string guid = "{";
  for (std::size_t i = 0; i < 36; ++i) {
    const char c = AText[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
      guid += c;
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) {
      guid += c;
    } else if (c >= 'a' && c <= 'f') {
      guid += static_cast<char>(c - 'a' + 'A');
    } else {
      return false;
    }
  }
  AGuid = guid + "}";
  return true;
}

// Shapes

std::uint64_t ValuesPerComponent(std::uint64_t AApplication, std::uint64_t AElementType) {
  using namespace qvx::TProjectDB;
  switch (static_cast<TApplication>(AApplication)) {
    case appFullElement:
      return AElementType > 255 ? 0
                                : static_cast<std::uint64_t>(
                                      std::max(0, quadrix::NodeCount(static_cast<TMeshElementType>(AElementType))));
    case appPartialNodal:
    case appPartialIntegrationPoint:
    case appAuxiliaryElement: return 2;
    case appPartialElement: return 1;
    default: return 0;
  }
}

TComponentShape ShapeOfMeshEntity(TDatabase& ADatabase, std::uint64_t AMeshEntityId) {
  TStatement statement = ADatabase.Prepare(
      "SELECT e.id, e.mesh_id, m.node_count, e.component_count, e.application, t.element_type, "
      "t.integration_method, length(e.data), m.dimension FROM mesh_entity e JOIN mesh m ON m.id = e.mesh_id "
      "JOIN mesh_component_type t ON t.id = e.component_type_id WHERE e.id = ?",
      "mesh_entity");
  statement.BindKey(1, AMeshEntityId);
  if (!statement.Step()) ADatabase.RaiseNotFound("mesh_entity", "no mesh entity " + std::to_string(AMeshEntityId));
  const TRow row(ADatabase, statement);
  TComponentShape shape;
  shape.MeshId = row.Unsigned(1);
  shape.NodeCount = row.Unsigned(2);
  if (shape.NodeCount > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    row.Corrupt(2, "is out of the 32-bit range");
  shape.ComponentCount = row.Unsigned(3);
  shape.Application = row.Unsigned(4);
  shape.ElementType = row.Unsigned(5);
  shape.IntegrationMethod = row.Unsigned(6);
  shape.Bytes = row.Unsigned(7);
  shape.Dimension = row.Int32(8);
  // The counts drive the sizes of what is made from the entity: they must be
  // those of the data the row holds.
  if (!ComponentDataFits(shape.Bytes, shape.ComponentCount, shape.Application, shape.ElementType))
    row.Corrupt(3, "does not fit the " + std::to_string(shape.Bytes) + " bytes of component data");
  return shape;
}

bool ComponentDataFits(std::uint64_t ABytes, std::uint64_t AComponentCount, std::uint64_t AApplication,
                       std::uint64_t AElementType) {
  const std::uint64_t perComponent = ValuesPerComponent(AApplication, AElementType);
  const std::uint64_t count = ABytes / 8;
  return ABytes % 8 == 0 && (perComponent == 0 ? count == 0 && AComponentCount == 0
                                               : count % perComponent == 0 && count / perComponent == AComponentCount);
}

void TFree::operator()(void* AData) const noexcept { std::free(AData); }

std::uint64_t InterpretationWidth(std::uint64_t AInterpretation) {
  if (AInterpretation > 255) return 0;
  return qvx::TProjectDB::GetDataInterpretationSize(static_cast<qvx::TProjectDB::TDataInterpretation>(AInterpretation));
}

TCallerBuffer<std::uint64_t> ReadComponentData(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                               const TComponentShape& AShape, std::uint64_t& ACount) {
  const std::string where = "row " + std::to_string(AMeshEntityId) + ": ";
  const std::uint64_t count = AShape.Bytes / 8;
  if (!ComponentDataFits(AShape.Bytes, AShape.ComponentCount, AShape.Application, AShape.ElementType))
    ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh_entity",
                    where + "component data of " + std::to_string(AShape.Bytes) + " bytes do not fit " +
                        std::to_string(AShape.ComponentCount) + " components");
  TCallerBuffer<std::uint64_t> data(
      static_cast<std::uint64_t*>(ReadBlobForCaller(ADatabase, "mesh_entity", "data", AMeshEntityId, AShape.Bytes)));
  if (AShape.Application == static_cast<std::uint64_t>(qvx::TProjectDB::appFullElement)) {
    // The distinct nodes are marked on the way where they are dense (see TDatabase::DistinctNodes).
    const bool dense = DenseNodeNumbers(count, AShape.NodeCount);
    std::vector<std::uint8_t> present(dense ? AShape.NodeCount + 1 : 0, 0);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t node = data.get()[i];
      if (node == 0 || node > AShape.NodeCount)
        ADatabase.Raise(
            TABULON_CORRUPT_ROW, "mesh_entity",
            where + "node number " + std::to_string(node) + " outside 1 to " + std::to_string(AShape.NodeCount));
      if (dense) present[node] = 1;
    }
    if (dense) {
      TDatabase::TDistinctNodes& kept = ADatabase.DistinctNodes();
      kept = {};
      kept.Count = static_cast<std::uint64_t>(std::count(present.begin(), present.end(), std::uint8_t{1}));
      kept.Present = std::move(present);
      kept.MeshEntityId = AMeshEntityId;
      kept.Bytes = AShape.Bytes;
      kept.NodeCount = AShape.NodeCount;
    }
  }
  ACount = count;
  return data;
}

bool DenseNodeNumbers(std::uint64_t ACount, std::uint64_t ANodeCount) { return ANodeCount <= 4 * ACount + 4096; }

std::vector<std::uint64_t> UniqueNodes(const std::uint64_t* AData, std::uint64_t ACount, std::uint64_t ANodeCount) {
  std::vector<std::uint64_t> nodes;
  if (DenseNodeNumbers(ACount, ANodeCount)) {
    // Marked in a table as long as the mesh's nodes, on several threads (a mark is one byte, stored atomically).
    std::vector<std::uint8_t> present(ANodeCount + 1, 0);
    ParallelFor(ACount, std::uint64_t{1} << 18, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
      for (std::uint64_t i = AFirst; i < AEnd; ++i)
        std::atomic_ref<std::uint8_t>(present[AData[i]]).store(1, std::memory_order_relaxed);
    });
    for (std::uint64_t node = 1; node <= ANodeCount; ++node)
      if (present[node]) nodes.push_back(node);
  } else {
    // Few numbers in a large mesh: sorted, so that memory follows the data.
    nodes.assign(AData, AData + ACount);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  }
  return nodes;
}

namespace tabulon_database {

// A BLOB read in pieces through one handle: SQLite keeps its place in the
// BLOB's pages between the reads, so a read does not walk them from the start.
class TBlobPieces {
public:
  TBlobPieces(TDatabase& ADatabase, const char* ATable, const char* AColumn, std::uint64_t ARowId, std::uint64_t ABytes)
      : FDatabase(ADatabase), FTable(ATable), FRowId(ARowId) {
    if (ABytes > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      ADatabase.Raise(TABULON_CORRUPT_ROW, ATable, "row " + std::to_string(ARowId) + ": BLOB too large");
    int rc =
        sqlite3_blob_open(ADatabase.Handle(), "main", ATable, AColumn, static_cast<sqlite3_int64>(ARowId), 0, &FBlob);
    if (rc == SQLITE_OK && static_cast<std::uint64_t>(sqlite3_blob_bytes(FBlob)) != ABytes)
      fail(SQLITE_CORRUPT, "BLOB size changed while reading");
    if (rc != SQLITE_OK) fail(rc, sqlite3_errmsg(ADatabase.Handle()));
  }
  TBlobPieces(const TBlobPieces&) = delete;
  TBlobPieces& operator=(const TBlobPieces&) = delete;
  ~TBlobPieces() { sqlite3_blob_close(FBlob); }

  void Read(std::uint64_t AOffset, std::uint64_t ABytes, void* AOut) {
    const int rc = sqlite3_blob_read(FBlob, AOut, static_cast<int>(ABytes), static_cast<int>(AOffset));
    if (rc != SQLITE_OK) fail(rc, sqlite3_errmsg(FDatabase.Handle()));
  }

private:
  [[noreturn]] void fail(int ACode, const std::string& AMessage) {
    sqlite3_blob_close(FBlob);
    FBlob = nullptr;
    const std::string row = "row " + std::to_string(FRowId);
    // A BLOB whose pages break off, or the row that was just read not found again ("no such rowid"): the pages.
    if (TDatabase::IsDamage(ACode) || (ACode == SQLITE_ERROR && FDatabase.DamageOf(FTable)))
      FDatabase.RaiseDamage(ACode, FTable, row);
    FDatabase.Raise(ACode, FTable, row + ": " + AMessage);
  }

  TDatabase& FDatabase;
  const char* FTable;
  std::uint64_t FRowId;
  sqlite3_blob* FBlob = nullptr;
};

// Marks the nodes of a full-element entity's component data in a table as long
// as the mesh's nodes (index 0 unused), reading the data a piece at a time.
std::vector<std::uint8_t> MarkEntityNodes(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                          const TComponentShape& AShape) {
  const std::string where = "row " + std::to_string(AMeshEntityId) + ": ";
  if (!ComponentDataFits(AShape.Bytes, AShape.ComponentCount, AShape.Application, AShape.ElementType))
    ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh_entity",
                    where + "component data of " + std::to_string(AShape.Bytes) + " bytes do not fit " +
                        std::to_string(AShape.ComponentCount) + " components");
  std::vector<std::uint8_t> present(AShape.NodeCount + 1, 0);
  if (AShape.Bytes == 0) return present;
  TBlobPieces blob(ADatabase, "mesh_entity", "data", AMeshEntityId, AShape.Bytes);
  std::vector<std::uint64_t> piece(std::min(AShape.Bytes, ComponentDataPieceBytes) / 8);
  for (std::uint64_t offset = 0; offset < AShape.Bytes; offset += ComponentDataPieceBytes) {
    const std::uint64_t bytes = std::min(ComponentDataPieceBytes, AShape.Bytes - offset);
    blob.Read(offset, bytes, piece.data());
    for (std::uint64_t i = 0; i < bytes / 8; ++i) {
      const std::uint64_t node = piece[i];
      if (node == 0 || node > AShape.NodeCount)
        ADatabase.Raise(
            TABULON_CORRUPT_ROW, "mesh_entity",
            where + "node number " + std::to_string(node) + " outside 1 to " + std::to_string(AShape.NodeCount));
      present[node] = 1;
    }
  }
  // As a whole read: the pages the BLOB brought into the page cache are not read again.
  if (AShape.Bytes >= PageCacheBytes) sqlite3_db_release_memory(ADatabase.Handle());
  return present;
}

// The distinct nodes of a full-element entity (see TDatabase::DistinctNodes): those kept when they are the
// entity's, else found (where their numbers are dense, marked reading the data a piece at a time) and kept.
const TDatabase::TDistinctNodes& DistinctNodes(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                               const TComponentShape& AShape) {
  TDatabase::TDistinctNodes& kept = ADatabase.DistinctNodes();
  if (kept.MeshEntityId == AMeshEntityId && kept.Bytes == AShape.Bytes && kept.NodeCount == AShape.NodeCount)
    return kept;
  // Gone before the next entity's are found, so that only one entity's are held.
  kept = {};
  if (DenseNodeNumbers(AShape.Bytes / 8, AShape.NodeCount)) {
    std::vector<std::uint8_t> present = MarkEntityNodes(ADatabase, AMeshEntityId, AShape);
    kept.Count = static_cast<std::uint64_t>(std::count(present.begin(), present.end(), std::uint8_t{1}));
    kept.Present = std::move(present);
  } else {
    std::uint64_t values = 0;
    const TCallerBuffer<std::uint64_t> data = ReadComponentData(ADatabase, AMeshEntityId, AShape, values);
    kept.Sorted = UniqueNodes(data.get(), values, AShape.NodeCount);
    kept.Count = kept.Sorted.size();
  }
  kept.MeshEntityId = AMeshEntityId;
  kept.Bytes = AShape.Bytes;
  kept.NodeCount = AShape.NodeCount;
  return kept;
}

}  // namespace tabulon_database

TCallerBuffer<std::uint64_t> ReadUniqueNodes(TDatabase& ADatabase, std::uint64_t AMeshEntityId,
                                             const TComponentShape& AShape, std::uint64_t& ACount) {
  const TDatabase::TDistinctNodes& nodes = tabulon_database::DistinctNodes(ADatabase, AMeshEntityId, AShape);
  ACount = nodes.Count;
  TCallerBuffer<std::uint64_t> out(static_cast<std::uint64_t*>(AllocateForCaller(ACount * sizeof(std::uint64_t))));
  if (!nodes.Present.empty()) {
    std::uint64_t* next = out.get();
    for (std::uint64_t node = 1; node < nodes.Present.size(); ++node)
      if (nodes.Present[node]) *next++ = node;
  } else if (!nodes.Sorted.empty()) {
    std::memcpy(out.get(), nodes.Sorted.data(), nodes.Sorted.size() * sizeof(std::uint64_t));
  }
  return out;
}

std::uint64_t CountUniqueNodes(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape) {
  return tabulon_database::DistinctNodes(ADatabase, AMeshEntityId, AShape).Count;
}

std::uint64_t Multiply(std::uint64_t A, std::uint64_t B) {
  std::uint64_t product = 0;
  if (__builtin_mul_overflow(A, B, &product)) throw TError(TABULON_INVALID_ARGUMENT, "size out of range");
  return product;
}

std::uint64_t TupleCount(TDatabase& ADatabase, std::uint64_t AMeshEntityId, const TComponentShape& AShape,
                         std::uint64_t ALayout) {
  using namespace qvx::TProjectDB;
  const auto application = static_cast<TApplication>(AShape.Application);
  const auto type = static_cast<TMeshElementType>(AShape.ElementType > 255 ? 0 : AShape.ElementType);
  const auto method =
      static_cast<TIntegrationMethodType>(AShape.IntegrationMethod > 255 ? 0 : AShape.IntegrationMethod);
  const bool element =
      application == appFullElement || application == appPartialElement || application == appAuxiliaryElement;
  const std::string entity = "mesh entity " + std::to_string(AMeshEntityId);
  switch (ALayout > 255 ? dlNoDataLayout : static_cast<TDataLayout>(ALayout)) {
    case dlNodal:
    case dlSmoothNodal:
    case dlSmoothNodalIgnoreTransitions:
      if (application == appPartialNodal) return AShape.ComponentCount;
      if (element && quadrix::NodeCount(type) > 0)
        return Multiply(AShape.ComponentCount, static_cast<std::uint64_t>(quadrix::NodeCount(type)));
      break;
    case dlStressPoint:
      if (application == appPartialIntegrationPoint) return AShape.ComponentCount;
      if (element && quadrix::IntegrationPointCount(type, method) > 0)
        return Multiply(AShape.ComponentCount,
                        static_cast<std::uint64_t>(quadrix::IntegrationPointCount(type, method)));
      break;
    case dlElement: return AShape.ComponentCount;
    case dlMeshEntity: return 1;
    case dlUniqueNodal:
      if (application == appFullElement) {
        auto& cache = ADatabase.UniqueNodeCounts();
        auto it = cache.find(AMeshEntityId);
        if (it != cache.end()) return it->second;
        const std::uint64_t unique = CountUniqueNodes(ADatabase, AMeshEntityId, AShape);
        cache.emplace(AMeshEntityId, unique);
        return unique;
      }
      break;
    default:
      ADatabase.Raise(TABULON_INVALID_ARGUMENT, "result",
                      "data layout " + std::to_string(ALayout) + " holds no values");
  }
  ADatabase.Raise(TABULON_INVALID_ARGUMENT, "result",
                  "data layout " + std::to_string(ALayout) + " does not apply to " + entity);
}

void* ReadBlobForCaller(TDatabase& ADatabase, const char* ATable, const char* AColumn, std::uint64_t ARowId,
                        std::uint64_t ABytes) {
  if (ABytes == 0) return nullptr;
  void* data = nullptr;
  {
    tabulon_database::TBlobPieces blob(ADatabase, ATable, AColumn, ARowId, ABytes);
    data = AllocateForCaller(ABytes);
    try {
      blob.Read(0, ABytes, data);
    } catch (...) {
      std::free(data);
      throw;
    }
  }
  // A BLOB at least as large as the page cache has filled it with its own pages, which nothing reads again
  // (the caller holds the values): they are given back instead of staying for the connection's life.
  if (ABytes >= tabulon_database::PageCacheBytes) sqlite3_db_release_memory(ADatabase.Handle());
  return data;
}

void ReadBlobRange(TDatabase& ADatabase, const char* ATable, const char* AColumn, std::uint64_t ARowId,
                   std::uint64_t AWholeBytes, std::uint64_t AOffset, std::uint64_t ABytes, void* AOut) {
  if (ABytes == 0) return;
  if (AWholeBytes > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) || AOffset > AWholeBytes ||
      ABytes > AWholeBytes - AOffset)
    ADatabase.Raise(TABULON_CORRUPT_ROW, ATable, "row " + std::to_string(ARowId) + ": BLOB range out of bounds");
  tabulon_database::TBlobPieces(ADatabase, ATable, AColumn, ARowId, AWholeBytes).Read(AOffset, ABytes, AOut);
}

namespace tabulon_database {

constexpr std::uint64_t CheckPiece = std::uint64_t{1} << 12;
constexpr std::uint64_t CheckInParallel = std::uint64_t{1} << 20;

template <class T>
T ValueAt(const void* AData, std::uint64_t AIndex) {
  T value;
  std::memcpy(&value, static_cast<const std::uint8_t*>(AData) + AIndex * sizeof(T), sizeof(T));
  return value;
}

// The index of the first of ACount values for which AIsWrong holds (ACount: none), looked for a piece at a time
// (a piece is tested whole, which the compiler vectorizes), on several threads for many values.
template <class T, class TIsWrong>
std::uint64_t FirstWrongValue(const void* AData, std::uint64_t ACount, TIsWrong AIsWrong) {
  std::atomic<std::uint64_t> first{ACount};
  ParallelFor(ACount, CheckInParallel, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    for (std::uint64_t piece = AFirst; piece < AEnd; piece += CheckPiece) {
      const std::uint64_t end = std::min(AEnd, piece + CheckPiece);
      bool wrong = false;
      for (std::uint64_t i = piece; i < end; ++i) wrong |= AIsWrong(ValueAt<T>(AData, i));
      if (!wrong) continue;
      for (std::uint64_t i = piece; i < end; ++i)
        if (AIsWrong(ValueAt<T>(AData, i))) {
          std::uint64_t seen = first.load();
          while (i < seen && !first.compare_exchange_weak(seen, i)) {}
          return;
        }
    }
  });
  return first.load();
}

// The rule of the values a writer stores (StoredNumbers.h), tested on the bits of floats or doubles.
template <class TBits>
std::uint64_t FirstNoStoredNumber(const void* AData, std::uint64_t ACount) {
  return FirstWrongValue<TBits>(AData, ACount,
                                [](TBits ABits) { return !qvx::stored_numbers::IsStoredNumberBits(ABits); });
}

// Values of a double's exponent field: 0 for 0 and numbers below the normal range, 2047 for those not finite.
std::uint32_t ExponentOf(std::uint64_t ABits) { return static_cast<std::uint32_t>(ABits >> 52) & 0x7FF; }

std::string Number(double AValue) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", AValue);
  return text;
}

// How many times the size of most of a mesh's coordinates a coordinate may reach at most (as a power of two):
// 2^30, some 10^9. A model's nodes lie within a few orders of magnitude of each other whatever the unit of length,
// while bytes of a failing disk read as coordinates of any size up to 10^308.
constexpr std::uint32_t FarOutsideExponents = 30;

// Refuses coordinates that are not finite or lie far outside the extent of most of the mesh's coordinates: above
// 2^30 times the median size of those that are not 0. One pass counts the coordinates by their exponent; only a
// mesh whose counts show such a coordinate is read again, to name the first.
void CheckCoordinates(TDatabase& ADatabase, std::uint64_t AMeshId, const double* AValues, std::uint64_t ACount,
                      std::int32_t ADimension) {
  constexpr std::uint32_t notFinite = 2047;
  std::array<std::uint64_t, 2048> counts{};
  std::mutex countsLock;
  ParallelFor(ACount, CheckInParallel, [&](std::uint64_t AFirst, std::uint64_t AEnd) {
    std::array<std::uint64_t, 2048> local{};
    for (std::uint64_t i = AFirst; i < AEnd; ++i) ++local[ExponentOf(ValueAt<std::uint64_t>(AValues, i))];
    std::lock_guard lock(countsLock);
    for (std::size_t e = 0; e < local.size(); ++e) counts[e] += local[e];
  });
  std::uint64_t sized = 0;
  for (std::size_t e = 1; e < notFinite; ++e) sized += counts[e];
  std::uint32_t median = 1;
  for (std::uint64_t below = 0; sized != 0 && median < notFinite; ++median) {
    below += counts[median];
    if (2 * below >= sized) break;
  }
  const std::uint32_t limit = std::min(median + FarOutsideExponents, notFinite - 1);
  bool far = false;
  for (std::size_t e = limit + 1; e < counts.size(); ++e) far |= counts[e] != 0;
  if (!far) return;
  const std::uint64_t first = FirstWrongValue<std::uint64_t>(
      AValues, ACount, [limit](std::uint64_t ABits) { return ExponentOf(ABits) > limit; });
  std::string where = "row " + std::to_string(AMeshId) + ": coordinate " + std::to_string(first % ADimension + 1) +
                      " of node " + std::to_string(first / ADimension + 1);
  if (ExponentOf(ValueAt<std::uint64_t>(AValues, first)) == notFinite)
    ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh", where + " is not a finite number: the mesh's coordinates are damaged");
  ADatabase.Raise(TABULON_CORRUPT_ROW, "mesh",
                  where + " is " + Number(AValues[first]) + ", far outside the extent of the mesh (most of its " +
                      "coordinates lie within " + Number(std::ldexp(1.0, static_cast<int>(median) - 1022)) +
                      " of 0): the mesh's coordinates are damaged");
}

}  // namespace tabulon_database

void CheckStoredValues(TDatabase& ADatabase, const char* ATable, std::uint64_t ARowId, std::uint64_t AInterpretation,
                       const void* AData, std::uint64_t ABytes, std::uint64_t AFirst) {
  using namespace tabulon_database;
  using qvx::TProjectDB::TDataInterpretation;
  std::uint64_t count = 0, wrong = 0;
  std::string what;
  switch (AInterpretation > 255 ? TDataInterpretation::diNone : static_cast<TDataInterpretation>(AInterpretation)) {
    case TDataInterpretation::diFloat:
      count = ABytes / sizeof(float);
      wrong = FirstNoStoredNumber<std::uint32_t>(AData, count);
      if (wrong != count) what = qvx::stored_numbers::WhyNoStoredNumber(ValueAt<std::uint32_t>(AData, wrong));
      break;
    case TDataInterpretation::diDouble:
      count = ABytes / sizeof(double);
      wrong = FirstNoStoredNumber<std::uint64_t>(AData, count);
      if (wrong != count) what = qvx::stored_numbers::WhyNoStoredNumber(ValueAt<std::uint64_t>(AData, wrong));
      break;
    case TDataInterpretation::diBoolean:
      count = ABytes;
      wrong = FirstWrongValue<std::uint8_t>(AData, count, [](std::uint8_t AValue) { return AValue > 1; });
      what = "is neither 0 nor 1, which a Boolean is";
      break;
    default: return;
  }
  if (wrong != count)
    ADatabase.Raise(TABULON_CORRUPT_ROW, ATable,
                    "row " + std::to_string(ARowId) + ": value " + std::to_string(AFirst + wrong + 1) + " " + what +
                        ": the row's values are damaged");
}

TMeshCoordinates ReadMeshCoordinates(TDatabase& ADatabase, std::uint64_t AMeshId) {
  TStatement statement = ADatabase.Prepare(
      "SELECT id, dimension, node_count, typeof(coordinates), length(coordinates) FROM mesh WHERE id = ?", "mesh");
  statement.BindKey(1, AMeshId);
  if (!statement.Step()) ADatabase.RaiseNotFound("mesh", "no mesh " + std::to_string(AMeshId));
  const TRow row(ADatabase, statement);
  TMeshCoordinates mesh;
  mesh.Dimension = row.Int32(1);
  if (mesh.Dimension != 2 && mesh.Dimension != 3) row.Corrupt(1, "is no dimension (2 or 3)");
  const std::int32_t count = row.Int32(2);
  if (count < 0) row.Corrupt(2, "is negative");
  if (row.Text(3) != "blob") row.Corrupt(4, "holds no BLOB");
  mesh.NodeCount = static_cast<std::uint64_t>(count);
  mesh.Bytes = row.Unsigned(4);
  if (mesh.Bytes != mesh.NodeCount * static_cast<std::uint64_t>(mesh.Dimension) * sizeof(double))
    row.Corrupt(4, "does not hold " + std::to_string(count) + " nodes");
  mesh.Values.reset(static_cast<double*>(ReadBlobForCaller(ADatabase, "mesh", "coordinates", AMeshId, mesh.Bytes)));
  tabulon_database::CheckCoordinates(ADatabase, AMeshId, mesh.Values.get(), mesh.Bytes / sizeof(double),
                                     mesh.Dimension);
  return mesh;
}

// TResultCache

const TCachedResult* TResultCache::Find(const TResultKey& AKey) {
  for (std::size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].first == AKey) {
      std::rotate(FEntries.begin() + static_cast<std::ptrdiff_t>(i),
                  FEntries.begin() + static_cast<std::ptrdiff_t>(i) + 1, FEntries.end());
      return &FEntries.back().second;
    }
  return nullptr;
}

void TResultCache::Put(const TResultKey& AKey, TCachedResult AResult) {
  std::erase_if(FEntries, [&](const auto& AEntry) {
    if (!(AEntry.first == AKey)) return false;
    FBytes -= AEntry.second.Bytes;
    return true;
  });
  if (AResult.Bytes > FBudget / 4) return;
  FBytes += AResult.Bytes;
  FEntries.emplace_back(AKey, std::move(AResult));
  Shrink();
}

void TResultCache::Remember(const TResultKey& AKey, const TCachedResult& AResult) {
  constexpr std::size_t HeldAtMost = 64;
  std::erase_if(FHeld, [&](const THeld& AHeld) { return AHeld.Key == AKey || AHeld.Data.expired(); });
  if (FHeld.size() >= HeldAtMost) FHeld.erase(FHeld.begin());
  THeld held{AKey, AResult, AResult.Data};
  held.Result.Data.reset();
  FHeld.push_back(std::move(held));
}

std::optional<TCachedResult> TResultCache::FindHeld(const TResultKey& AKey) {
  for (const THeld& held : FHeld)
    if (held.Key == AKey) {
      TCachedResult result = held.Result;
      result.Data = held.Data.lock();
      if (result.Data) return result;
    }
  return std::nullopt;
}

void TResultCache::DropMeshEntity(std::uint64_t AMeshEntityId) {
  std::erase_if(FHeld, [&](const THeld& AHeld) { return AHeld.Key.MeshEntity == AMeshEntityId; });
  std::erase_if(FEntries, [&](const auto& AEntry) {
    if (AEntry.first.MeshEntity != AMeshEntityId) return false;
    FBytes -= AEntry.second.Bytes;
    return true;
  });
}

void TResultCache::DropStep(std::uint64_t AStepId) {
  std::erase_if(FHeld, [&](const THeld& AHeld) { return AHeld.Key.Step == AStepId; });
  std::erase_if(FEntries, [&](const auto& AEntry) {
    if (AEntry.first.Step != AStepId) return false;
    FBytes -= AEntry.second.Bytes;
    return true;
  });
}

void TResultCache::SetBudget(std::uint64_t ABytes) {
  FBudget = ABytes;
  Shrink();
}

void TResultCache::Shrink() {
  std::size_t drop = 0;
  while (drop < FEntries.size() && FBytes > FBudget) FBytes -= FEntries[drop++].second.Bytes;
  FEntries.erase(FEntries.begin(), FEntries.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TDatabase::ForgetMeshEntity(std::uint64_t AMeshEntityId) {
  FUniqueNodeCounts.erase(AMeshEntityId);
  if (FNodePlaces.MeshEntityId == AMeshEntityId) FNodePlaces = {};
  if (FDistinctNodes.MeshEntityId == AMeshEntityId) FDistinctNodes = {};
  FResultCache.DropMeshEntity(AMeshEntityId);
}

}  // namespace tabulon

using namespace tabulon;

extern "C" {

TABULON_EXPORT void freePointer(void* pointer) { ReleaseForCaller(pointer); }

TABULON_EXPORT char* getLastErrorMessage(void) {
  try {
    auto& errors = tabulon_database::LastErrors();
    std::lock_guard lock(errors.Lock);
    for (const auto& [thread, message] : errors.Messages)
      if (thread == std::this_thread::get_id()) return CopyTextForCaller(message);
    return nullptr;
  } catch (...) {
    return nullptr;
  }
}

TABULON_EXPORT int32_t openDatabase(uint64_t* db, const char* fileName, uint8_t readOnly) {
  return Guard([&] {
    if (!db) throw TError(TABULON_INVALID_ARGUMENT, "no place for the database handle");
    std::unique_ptr<TDatabase> database = TDatabase::Open(fileName ? fileName : "", readOnly != 0);
    auto& registry = tabulon_database::Registry();
    std::lock_guard lock(registry.Lock);
    const std::uint64_t handle = registry.Next++;
    registry.Databases.emplace(handle, std::move(database));
    *db = handle;
  });
}

TABULON_EXPORT int32_t closeDatabase(uint64_t db) {
  return Guard([&] {
    // Destroyed outside the registry's lock: its walks leave the registry too.
    const std::unique_ptr<TDatabase> database =
        tabulon_database::Take(tabulon_database::Registry().Databases, db, "unknown database handle ");
  });
}

TABULON_EXPORT int32_t beginTransaction(uint64_t db) {
  return Guard([&] { DatabaseOf(db).BeginTransaction(); });
}

TABULON_EXPORT int32_t beginReadTransaction(uint64_t db) {
  return Guard([&] { DatabaseOf(db).BeginReadTransaction(); });
}

TABULON_EXPORT int32_t endTransaction(uint64_t db) {
  return Guard([&] { DatabaseOf(db).EndTransaction(); });
}

TABULON_EXPORT int32_t closeContext(uint64_t ctx) {
  return Guard([&] {
    const std::unique_ptr<TContext> context =
        tabulon_database::Take(tabulon_database::Registry().Contexts, ctx, "unknown walk context ");
    context->Database().RemoveContext(ctx);
    if (context->Status() != TABULON_OK) throw TError(context->Status(), context->Message());
  });
}

}  // extern "C"
