// Object fingerprints: an object, or the identity of a list of objects,
// condensed into a 32-bit number, so that a caller can tell cheaply whether
// something changed since it last looked. Fingerprints are hashes (lookup3's
// hashlittle with initial value 0, read as a signed number): equal inputs give
// equal fingerprints, different inputs different ones with high probability only.
#pragma once

#include <cstdint>

#include "objects/QvxObjectList.h"
#include "runtime/Streams.h"
#include "storage/HierarchicStorage.h"

namespace qvx {

using TFingerprint = std::int32_t;

class TObjectFingerprint {
public:
  static constexpr TFingerprint EmptyFingerprint() { return 0; }
  // 1 when ALeft is greater, -1 when smaller, 0 when equal (signed).
  static int CompareFingerprints(TFingerprint ALeft, TFingerprint ARight);
  // The hash of the object as the hierarchic persisters write it in the byte
  // format of AFingerPrintClass; the empty fingerprint for no object.
  static TFingerprint CreateFingerprintOf(TQvxObject* AObject, TStorageClass AFingerPrintClass);
  // The hash of the 16-byte identifiers of the list's objects in list order (an
  // empty slot counts as the empty identifier); the empty fingerprint for no list.
  static TFingerprint CreateListFingerprintOfGUIDs(const TQvxObjectList* AList);
  // Whether both objects persist to the same bytes, the second in
  // AFingerPrintClass2 or, when that is null, in AFingerPrintClass1. False when
  // either object is missing.
  static bool AreEqual(TQvxObject* AObject1, TQvxObject* AObject2, TStorageClass AFingerPrintClass1,
                       TStorageClass AFingerPrintClass2);
  // Whether two streams hold the same bytes, compared over their whole length.
  static bool SameStreams(TMemoryStream& AStream1, TMemoryStream& AStream2);
  // The fingerprint of a block of bytes.
  static TFingerprint HashBytes(const void* AData, std::size_t ASize);
};

}  // namespace qvx
