// The two data owning strategies: a block the program allocated and owns, and a
// block lent by someone else (the project-database library), handed back
// through a callback when the strategy goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "projectdb/FacadeManagedDataOwningStrategy.h"

namespace qvx {

class TDataOwningStrategy_OwnedUntyped : public TDataOwningStrategy {
public:
  // ASize bytes, zero-filled when AInitAsZero; no memory for a size of 0.
  TDataOwningStrategy_OwnedUntyped(std::uint64_t ASize, bool AInitAsZero);
  ~TDataOwningStrategy_OwnedUntyped() override;
  TDataOwningStrategy_OwnedUntyped(const TDataOwningStrategy_OwnedUntyped&) = delete;
  TDataOwningStrategy_OwnedUntyped& operator=(const TDataOwningStrategy_OwnedUntyped&) = delete;
  std::string ClassName() const override { return "TDataOwningStrategy_OwnedUntyped"; }

  // A block of ACount characters, each AChar (empty for a count of 0).
  static std::unique_ptr<TDataOwningStrategy_OwnedUntyped> CreateFilled(std::uint64_t ACount, char AChar);

protected:
  std::uint64_t GetSize() const override { return FSize; }
  void* GetData() const override { return FData; }

private:
  void* FData = nullptr;
  std::uint64_t FSize = 0;
  bool FMapped = false;  // the block is mapped on huge pages, not from malloc
};

class TDataOwningStrategy_SimpleReferencer : public TDataOwningStrategy {
public:
  // Refers to the block without owning it; AOnDestruct (may be empty) runs
  // when the strategy goes.
  TDataOwningStrategy_SimpleReferencer(void* AData, std::uint64_t ASize, std::function<void()> AOnDestruct)
      : FData(AData), FSize(ASize), FOnDestruct(std::move(AOnDestruct)) {}
  ~TDataOwningStrategy_SimpleReferencer() override;
  TDataOwningStrategy_SimpleReferencer(const TDataOwningStrategy_SimpleReferencer&) = delete;
  TDataOwningStrategy_SimpleReferencer& operator=(const TDataOwningStrategy_SimpleReferencer&) = delete;
  std::string ClassName() const override { return "TDataOwningStrategy_SimpleReferencer"; }

protected:
  std::uint64_t GetSize() const override { return FSize; }
  void* GetData() const override { return FData; }

private:
  void* FData = nullptr;
  std::uint64_t FSize = 0;
  std::function<void()> FOnDestruct;
};

}  // namespace qvx
