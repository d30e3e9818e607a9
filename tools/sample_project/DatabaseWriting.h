// What the writers of project databases share: a new database file, one
// buffer for large BLOBs written one after the other, the bytes of a single
// value, and the project properties every written project has (gravity 9.81,
// unit weight of water 10 and the analysis type).
#pragma once

#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "projectdb/ProjectDBTypes.h"
#include "projectdb/SQLiteApi.h"

namespace qvx::sample {

// A database created anew at the file name (a file of that name is removed first).
class TDatabaseFileWriter {
public:
  explicit TDatabaseFileWriter(const std::string& AFileName) {
    std::remove(AFileName.c_str());
    const std::int32_t status = FApi.OpenDatabase(AFileName, false);
    if (status != 0)
      throw std::runtime_error(
          Format("cannot create %s: status %d %s", {AFileName, status, TSQLiteApi::LastErrorMessage()}));
  }
  TSQLiteApi& Api() { return FApi; }

private:
  TSQLiteApi FApi;
};

// A buffer for large BLOBs, reused from one to the next: on huge pages, so that
// filling it costs few page faults.
class TBlobScratch {
public:
  TBlobScratch() = default;
  TBlobScratch(const TBlobScratch&) = delete;
  TBlobScratch& operator=(const TBlobScratch&) = delete;
  ~TBlobScratch() { std::free(FData); }

  template <class T>
  T* Get(std::uint64_t ACount) {
    const std::uint64_t bytes = ACount * sizeof(T);
    if (bytes > FSize) {
      constexpr std::uint64_t HugePage = 2u << 20;
      const std::uint64_t size = (bytes + HugePage - 1) / HugePage * HugePage;
      std::free(FData);
      FData = std::aligned_alloc(HugePage, size);
      if (!FData) throw std::bad_alloc();
      ::madvise(FData, size, MADV_HUGEPAGE);
      FSize = size;
    }
    return static_cast<T*>(FData);
  }
  template <class T>
  std::span<const T> Span(std::uint64_t ACount) const {
    return {static_cast<const T*>(FData), ACount};
  }
  std::span<const std::uint8_t> Bytes(std::uint64_t ABytes) const { return Span<std::uint8_t>(ABytes); }

private:
  void* FData = nullptr;
  std::uint64_t FSize = 0;
};

template <class T>
std::vector<std::uint8_t> OneValueBytes(T AValue) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(&AValue);
  return {first, first + sizeof(T)};
}

inline void WriteProjectProperties(TSQLiteApi& AApi, TDBId AProject, TProjectDB::TProjectProperties AAnalysisType) {
  using namespace TProjectDB;
  AApi.InsertProjectProperties(AProject, ToDatabaseId(prGravity), ToDatabaseId(diDouble), OneValueBytes(9.81));
  AApi.InsertProjectProperties(AProject, ToDatabaseId(prWaterWeight), ToDatabaseId(diDouble), OneValueBytes(10.0));
  AApi.InsertProjectProperties(AProject, ToDatabaseId(prAnalysisType), ToDatabaseId(diProjectPropertiesTableID),
                               OneValueBytes<std::uint64_t>(ToDatabaseId(AAnalysisType)));
}

}  // namespace qvx::sample
