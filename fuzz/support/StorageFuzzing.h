// Reading a storage tree from fuzzed bytes: the tree is loaded, every node's
// name, values, named values and BLOB are read (back ends that read lazily meet
// the damage only then), and the tree is written out and read once more. A
// clear error (qvx::Exception) is what damaged bytes deserve; anything else
// (a crash, a hang, another exception) is a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "fuzz/support/FuzzSupport.h"
#include "storage/HierarchicStorage.h"

namespace qvx::fuzz {

namespace storage_fuzzing {

// Nodes and named values read per tree at most, so that a large input is
// visited in bounded time.
constexpr int kVisitBudget = 20000;

template <class F>
void Try(F&& AAction) {
  try {
    AAction();
  } catch (const Exception&) {}
}

// What a visit may still read (nodes and named values) and the bytes of the
// texts and BLOBs it was given.
struct TVisit {
  int Budget = kVisitBudget;
  std::int64_t Yielded = 0;
};

inline void Visit(THierarchicStorage& ANode, TVisit& AVisit) {
  if (--AVisit.Budget < 0) return;
  Try([&] { ANode.GetName(); });
  Try([&] {
    switch (ANode.GetValueType()) {
      case svtBlob:
        ANode.GetValueAsBlobSize();
        AVisit.Yielded += static_cast<std::int64_t>(ANode.GetValueAsBlobBytes().size());
        break;
      default:
        AVisit.Yielded += static_cast<std::int64_t>(ANode.GetValueAsString("").size());
        ANode.GetValueAsBoolean(false);
        ANode.GetValueAsDouble(0);
        ANode.GetValueAsInt64(0);
        ANode.GetValueAsInt32(0);
        break;
    }
  });
  Try([&] {
    const int count = ANode.GetNamedValueCount();
    for (int i = 0; i < count && --AVisit.Budget >= 0; ++i)
      AVisit.Yielded += static_cast<std::int64_t>(ANode.GetNamedValue(ANode.GetNamedValueName(i)).size());
  });
  Try([&] {
    const int children = ANode.GetChildCount();
    for (int i = 0; i < children && AVisit.Budget >= 0; ++i) Visit(*ANode.GetChildByIndex(i), AVisit);
    if (children > 0) ANode.GetChildByName(ANode.GetChildByIndex(children - 1)->GetName());
  });
}

// The texts a tree of ASize bytes gives when each value is read once: a binary
// tree's values share no bytes, and a number's text is at most a few times its
// record (a double's 24 characters for a record of 9 bytes and 8 more).
inline bool WithinItsSize(const TVisit& AVisit, std::int64_t ASize) { return AVisit.Yielded <= 4 * ASize + 4096; }

// Visits the tree, writes it, reads it back and visits it again; with ABounded,
// each visit must stay within its tree's size.
inline void VisitAndRewrite(TStorageClass AClass, THierarchicStorage& ARoot, std::int64_t ASize = -1) {
  TVisit visit;
  Visit(ARoot, visit);
  if (ASize >= 0 && !WithinItsSize(visit, ASize)) __builtin_trap();
  TMemoryStream written;
  ARoot.SaveToStream(written);
  written.SetPosition(0);
  std::unique_ptr<THierarchicStorage> again = AClass->Create("");
  again->LoadFromStream(written, "", true);
  visit = TVisit();
  Visit(*again, visit);
  if (ASize >= 0 && !WithinItsSize(visit, written.Size())) __builtin_trap();
}

}  // namespace storage_fuzzing

// The bytes as the content of a stream (the way XML and JSON files are read).
inline void ReadStorageStream(TStorageClass AClass, const std::uint8_t* AData, std::size_t ASize) {
  TBytesStream stream(std::vector<std::uint8_t>(AData, AData + ASize));
  std::unique_ptr<THierarchicStorage> root = AClass->Create("");
  storage_fuzzing::Try([&] {
    root->LoadFromStream(stream, "", true);
    storage_fuzzing::VisitAndRewrite(AClass, *root);
  });
}

// The bytes as a file read by name (binary XML maps its file).
inline void ReadStorageFile(TStorageClass AClass, std::string_view AFileName, const std::uint8_t* AData,
                            std::size_t ASize) {
  const std::string file = WriteTemporaryFile(AFileName, AData, ASize);
  std::unique_ptr<THierarchicStorage> root = AClass->Create("");
  storage_fuzzing::Try([&] {
    root->LoadFromFile(file, true);
    // A binary tree's values share no bytes: what its visit reads stays within the file.
    storage_fuzzing::VisitAndRewrite(AClass, *root, static_cast<std::int64_t>(ASize));
  });
}

}  // namespace qvx::fuzz
