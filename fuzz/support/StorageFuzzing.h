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

inline void Visit(THierarchicStorage& ANode, int& ABudget) {
  if (--ABudget < 0) return;
  Try([&] { ANode.GetName(); });
  Try([&] {
    switch (ANode.GetValueType()) {
      case svtBlob:
        ANode.GetValueAsBlobSize();
        ANode.GetValueAsBlobBytes();
        break;
      default:
        ANode.GetValueAsString("");
        ANode.GetValueAsBoolean(false);
        ANode.GetValueAsDouble(0);
        ANode.GetValueAsInt64(0);
        ANode.GetValueAsInt32(0);
        break;
    }
  });
  Try([&] {
    const int count = ANode.GetNamedValueCount();
    for (int i = 0; i < count && --ABudget >= 0; ++i) ANode.GetNamedValue(ANode.GetNamedValueName(i));
  });
  Try([&] {
    const int children = ANode.GetChildCount();
    for (int i = 0; i < children && ABudget >= 0; ++i) Visit(*ANode.GetChildByIndex(i), ABudget);
    if (children > 0) ANode.GetChildByName(ANode.GetChildByIndex(children - 1)->GetName());
  });
}

inline void VisitAndRewrite(TStorageClass AClass, THierarchicStorage& ARoot) {
  int budget = kVisitBudget;
  Visit(ARoot, budget);
  TMemoryStream written;
  ARoot.SaveToStream(written);
  written.SetPosition(0);
  std::unique_ptr<THierarchicStorage> again = AClass->Create("");
  again->LoadFromStream(written, "", true);
  budget = kVisitBudget;
  Visit(*again, budget);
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
    storage_fuzzing::VisitAndRewrite(AClass, *root);
  });
}

}  // namespace qvx::fuzz
