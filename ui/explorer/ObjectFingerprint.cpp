/*
 * Turns objects into comparable values by persisting them to memory under a storage class.
 * Fingerprints hash those bytes, whereas AreEqual compares the bytes themselves, so a hash
 * collision cannot make two objects look equal there. Lists are hashed by the GUIDs of their items
 * alone.
 */
#include "ui/explorer/ObjectFingerprint.h"

#include <cstring>

#include "core/BobJenkinsHash.h"
#include "runtime/Streams.h"
#include "storage/HierarchicPersisters.h"

namespace qvx {

namespace object_fingerprint {

void Persist(TQvxObject* AObject, TStorageClass AStorageClass, TMemoryStream& AStream) {
  THierarchicPersisters::PersistObject(AObject, AStream, AStorageClass);
}

}  // namespace object_fingerprint

// Compares instead of subtracting, since a difference could wrap or be cut to int and give the
// wrong sign.
int TObjectFingerprint::CompareFingerprints(TFingerprint ALeft, TFingerprint ARight) {
  if (ALeft > ARight) return 1;
  if (ALeft < ARight) return -1;
  return 0;
}

TFingerprint TObjectFingerprint::HashBytes(const void* AData, std::size_t ASize) {
  // The fixed seed 0 keeps equal bytes at equal hashes; another seed would change the
  // fingerprints.
  return static_cast<TFingerprint>(HashLittle(AData, ASize, 0));
}

TFingerprint TObjectFingerprint::CreateFingerprintOf(TQvxObject* AObject, TStorageClass AFingerPrintClass) {
  if (!AObject) return EmptyFingerprint();
  TMemoryStream stream;
  object_fingerprint::Persist(AObject, AFingerPrintClass, stream);
  return HashBytes(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

TFingerprint TObjectFingerprint::CreateListFingerprintOfGUIDs(const TQvxObjectList* AList) {
  if (!AList) return EmptyFingerprint();
  const int count = AList->Count();
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(count) * 16);
  for (int i = 0; i < count; ++i) {
    const TQvxObject* object = AList->GetItem(i);
    // A null item still adds the 16 bytes of a default GUID and so keeps its place: A, null, B
    // hashes 48 bytes, A, B only 32.
    const TGUID guid = object ? object->UniqueID().Guid : TGUID{};
    const std::array<std::uint8_t, 16> stored = guid.ToBytes();
    bytes.insert(bytes.end(), stored.begin(), stored.end());
  }
  return HashBytes(bytes.data(), bytes.size());
}

bool TObjectFingerprint::AreEqual(TQvxObject* AObject1, TQvxObject* AObject2, TStorageClass AFingerPrintClass1,
                                  TStorageClass AFingerPrintClass2) {
  // Two null objects are not equal here, although CreateFingerprintOf gives both the same empty
  // fingerprint.
  if (!AObject1 || !AObject2) return false;
  TMemoryStream first, second;
  object_fingerprint::Persist(AObject1, AFingerPrintClass1, first);
  // A null second storage class means the first applies to both objects.
  object_fingerprint::Persist(AObject2, AFingerPrintClass2 ? AFingerPrintClass2 : AFingerPrintClass1, second);
  return SameStreams(first, second);
}

bool TObjectFingerprint::SameStreams(TMemoryStream& AStream1, TMemoryStream& AStream2) {
  // Whole streams: an empty stream, or one that is a prefix of the other, differs from it.
  if (AStream1.Size() != AStream2.Size()) return false;
  // Two empty streams match without calling memcmp, which needs valid pointers even for size zero.
  return AStream1.Size() == 0 ||
         std::memcmp(AStream1.Memory(), AStream2.Memory(), static_cast<std::size_t>(AStream1.Size())) == 0;
}

}  // namespace qvx
