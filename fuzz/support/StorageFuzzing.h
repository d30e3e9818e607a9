// Reading a storage tree from fuzzed bytes: the tree is loaded and visited as
// tests/support/StorageTreeVisit.h visits it (every node's name, values, named
// values and BLOB read, the tree written out, read once more and visited again,
// in time in proportion to its bytes). A clear error (qvx::Exception) is what
// damaged bytes deserve; anything else (a crash, a hang, another exception) is a
// fault.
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
#include "tests/support/StorageTreeVisit.h"

namespace qvx::fuzz {

namespace storage_fuzzing {
using test::storage_visit::Try;
using test::storage_visit::VisitAndRewrite;
}  // namespace storage_fuzzing

// The bytes as the content of a stream (the way XML and JSON files are read).
inline void ReadStorageStream(TStorageClass AClass, const std::uint8_t* AData, std::size_t ASize) {
  TBytesStream stream(std::vector<std::uint8_t>(AData, AData + ASize));
  std::unique_ptr<THierarchicStorage> root = AClass->Create("");
  storage_fuzzing::Try([&] {
    root->LoadFromStream(stream, "", true);
    (void)storage_fuzzing::VisitAndRewrite(AClass, *root);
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
    if (!storage_fuzzing::VisitAndRewrite(AClass, *root, static_cast<std::int64_t>(ASize))) __builtin_trap();
  });
}

}  // namespace qvx::fuzz
