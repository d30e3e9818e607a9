// A visit of a storage tree as the fuzz targets of the storage readers make it:
// every node's name, value, named values and BLOB read (back ends that read
// lazily meet damage only then), then the tree written out, read back and
// visited again. A clear error (qvx::Exception) of any one read is what damaged
// bytes deserve and the visit goes on. Its cost stays in proportion to the
// tree's bytes: a name kept once and shared by many records (binary XML names
// its records' names by their position) is read whole once, and where it is
// long, a record that shares it reads its length and its start (its node) or
// nothing more (its named value, whose lookup by that name would find the same
// value again).
//
//   test::storage_visit::TVisit visit;
//   test::storage_visit::Visit(*root, visit);
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "storage/HierarchicStorage.h"

namespace qvx::test::storage_visit {

// Nodes and named values read per tree at most, so that a large input is visited in bounded time.
constexpr int kVisitBudget = 20000;
// A shared name longer than this is read whole once for the tree.
constexpr std::size_t kLongSharedName = 64;

template <class F>
void Try(F&& AAction) {
  try {
    AAction();
  } catch (const Exception&) {}
}

// What a visit may still read (nodes and named values), the bytes of the texts and BLOBs it was given, and the keys
// of the long shared names it has read.
struct TVisit {
  int Budget = kVisitBudget;
  std::int64_t Yielded = 0;
  std::unordered_set<std::int64_t> LongNamesRead;
};

// Whether the name of key AKey (-1: a name of its own) has been read whole already and is long.
inline bool ReadBefore(const TVisit& AVisit, std::int64_t AKey) {
  return AKey >= 0 && AVisit.LongNamesRead.contains(AKey);
}
inline void NoteRead(TVisit& AVisit, std::int64_t AKey, std::size_t ALength) {
  if (AKey >= 0 && ALength > kLongSharedName) AVisit.LongNamesRead.insert(AKey);
}

// The node's name, or where it shares a long name read before, its length and start.
inline void VisitName(THierarchicStorage& ANode, TVisit& AVisit) {
  const std::int64_t key = ANode.SharedNameKey();
  if (ReadBefore(AVisit, key)) {
    ANode.GetNameStart(ANode.GetNameLength() > kLongSharedName ? kLongSharedName : ANode.GetNameLength());
    return;
  }
  NoteRead(AVisit, key, ANode.GetName().size());
}

inline void Visit(THierarchicStorage& ANode, TVisit& AVisit) {
  if (--AVisit.Budget < 0) return;
  Try([&] { VisitName(ANode, AVisit); });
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
      Try([&] {
        const std::int64_t key = ANode.SharedNamedValueNameKey(i);
        if (ReadBefore(AVisit, key)) return;
        const std::string name = ANode.GetNamedValueName(i);
        NoteRead(AVisit, key, name.size());
        AVisit.Yielded += static_cast<std::int64_t>(ANode.GetNamedValue(name).size());
      });
  });
  Try([&] {
    const int children = ANode.GetChildCount();
    for (int i = 0; i < children && AVisit.Budget >= 0; ++i) Visit(*ANode.GetChildByIndex(i), AVisit);
    // The last child found again by its name, unless that is a long shared one read before.
    if (children == 0) return;
    THierarchicStorage& last = *ANode.GetChildByIndex(children - 1);
    const std::int64_t key = last.SharedNameKey();
    if (ReadBefore(AVisit, key)) return;
    const std::string name = last.GetName();
    NoteRead(AVisit, key, name.size());
    ANode.GetChildByName(name);
  });
}

// The texts a tree of ASize bytes gives when each value is read once: a binary tree's values share no bytes, and a
// number's text is at most a few times its record (a double's 24 characters for a record of 9 bytes and 8 more).
inline bool WithinItsSize(const TVisit& AVisit, std::int64_t ASize) { return AVisit.Yielded <= 4 * ASize + 4096; }

// Visits the tree, writes it, reads it back and visits it again; with ASize, each visit must stay within its tree's
// size (false when one does not).
inline bool VisitAndRewrite(TStorageClass AClass, THierarchicStorage& ARoot, std::int64_t ASize = -1) {
  TVisit visit;
  Visit(ARoot, visit);
  if (ASize >= 0 && !WithinItsSize(visit, ASize)) return false;
  TMemoryStream written;
  ARoot.SaveToStream(written);
  written.SetPosition(0);
  std::unique_ptr<THierarchicStorage> again = AClass->Create("");
  again->LoadFromStream(written, "", true);
  visit = TVisit();
  Visit(*again, visit);
  return ASize < 0 || WithinItsSize(visit, written.Size());
}

}  // namespace qvx::test::storage_visit
