/*
 * Builds value-set objects whose properties are supplied per instance, hashes their contents with
 * SHA-256 and shares equal ones through a content-keyed cache. ConstructCreateState creates one
 * property for each declaration the enumerator yields. GetHash computes the digest on demand and
 * keeps it until IntrinsicPropertyChanged invalidates it. SameContents, the equality comparer and
 * the hash functor all rest on that digest, so an object used as a cache key must not change. The
 * factory therefore stores a verified, permanently read-only clone instead of the caller's object.
 */
#include "model/QvxStateObjects.h"

#include <openssl/evp.h>

#include <cstring>

#include "runtime/Format.h"
#include "runtime/TryFinally.h"
#include "runtime/Utf.h"
#include "objects/QvxIPObjects.h"

namespace qvx {

// ---------------------------------------------------------------------------
// Declaration enumerator

TIPDeclarationArrayEnumerator::TIPDeclarationArrayEnumerator(
    std::vector<TQvxIntrinsicPropertyDeclaration*> ADeclarations, TGetIndexAndDeclarationByName ANameLookup)
    : FDeclarations(std::move(ADeclarations)) {
  OnGetIndexAndDeclarationByName = ANameLookup;
}

// At the end the index rests at the size of the array, and further calls return false without
// moving it.
bool TIPDeclarationArrayEnumerator::MoveNext() {
  if (FIndex >= static_cast<int>(FDeclarations.size())) return false;
  ++FIndex;
  return FIndex < static_cast<int>(FDeclarations.size());
}

TQvxIntrinsicPropertyDeclaration* TIPDeclarationArrayEnumerator::Current() const {
  // The bounds-checked at() throws when the enumerator has run past the last declaration.
  return FDeclarations.at(static_cast<std::size_t>(FIndex));
}

// ---------------------------------------------------------------------------
// Hash calculator

void TStateObject::THashCalculator::FreeInternalStructures() {
  // The pointer is nulled as it is freed, so Reset, MarkAsValid and _Destroy may each call this
  // without regard to the others.
  if (FHasher) EVP_MD_CTX_free(std::exchange(FHasher, nullptr));
}

// Starts a fresh digest and drops a half-fed one. The order of calls is Reset, any number of
// updates, MarkAsValid, then GetHash.
void TStateObject::THashCalculator::Reset() {
  FreeInternalStructures();
  FValid = false;
  FHasher = EVP_MD_CTX_new();
  if (!FHasher || EVP_DigestInit_ex(FHasher, EVP_sha256(), nullptr) != 1) {
    FreeInternalStructures();
    throw Exception("Cannot create a SHA-256 hasher");
  }
}

// Finishing a digest ends its context, so the hasher is freed here and the result lives on in
// FHash. More data can be fed only after another Reset.
void TStateObject::THashCalculator::MarkAsValid() {
  if (FValid) throw Exception("Cannot mark hash as valid again!");
  if (!FHasher)
    throw Exception("Expected hasher object to be present in invalid state! Maybe forgot to call Reset()/Create()?");
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(FHasher, FHash.data(), &length) != 1 || length != FHash.size())
    throw Exception("Cannot finish a SHA-256 digest");
  FreeInternalStructures();
  FValid = true;
}

// Returns a reference to the internal buffer, which the next MarkAsValid overwrites; copy it to
// keep it across a change.
const TStateObject::THashType& TStateObject::THashCalculator::GetHash() const {
  if (!FValid) throw Exception("Hash requested, but its current value is invalid. Call MarkAsValid first!");
  return FHash;
}

void TStateObject::THashCalculator::checkNotValid() const {
  if (FValid) throw Exception("Cannot update a hash after it's been marked as valid!");
}

// The other overloads end up here with raw bytes. A zero length feeds nothing, but AMarkAsValid
// still closes the digest.
void TStateObject::THashCalculator::Update(const void* AData, std::size_t ALength, bool AMarkAsValid) {
  checkNotValid();
  if (!FHasher)
    throw Exception("Expected hasher object to be present in invalid state! Maybe forgot to call Reset()/Create()?");
  if (ALength > 0 && EVP_DigestUpdate(FHasher, AData, ALength) != 1) throw Exception("Cannot feed a SHA-256 digest");
  if (AMarkAsValid) MarkAsValid();
}

// Feeds one byte of 1 or 0, independent of how the compiler stores a bool.
void TStateObject::THashCalculator::Update(bool AValue, bool AMarkAsValid) {
  const std::uint8_t byte = AValue ? 1 : 0;
  Update(&byte, 1, AMarkAsValid);
}

void TStateObject::THashCalculator::Update(std::int32_t AValue, bool AMarkAsValid) {
  Update(&AValue, sizeof AValue, AMarkAsValid);
}

void TStateObject::THashCalculator::Update(std::int64_t AValue, bool AMarkAsValid) {
  Update(&AValue, sizeof AValue, AMarkAsValid);
}

// Hashes the bit pattern, not the numeric value: 0.0 and -0.0 compare equal as numbers but give
// different digests.
void TStateObject::THashCalculator::Update(double AValue, bool AMarkAsValid) {
  Update(&AValue, sizeof AValue, AMarkAsValid);
}

// Hashes the address itself, so digests that include it can be compared within one process but
// must not be stored or exchanged.
void TStateObject::THashCalculator::UpdateIdentity(const void* AReference, bool AMarkAsValid) {
  const auto identity = reinterpret_cast<std::uint64_t>(AReference);
  Update(&identity, sizeof identity, AMarkAsValid);
}

void TStateObject::THashCalculator::Update(const TUniqueID& AValue, bool AMarkAsValid) {
  Update(&AValue, sizeof AValue, AMarkAsValid);
}

// Feeds UTF-16 code units of two bytes each: "ab" adds 4 bytes and an empty string adds none.
void TStateObject::THashCalculator::Update(const std::string& AValue, bool AMarkAsValid) {
  const std::u16string units = Utf8ToUtf16(AValue);
  Update(units.data(), units.size() * sizeof(char16_t), AMarkAsValid);
}

// Pointers, objects and classes count by address, not by content. A kind that is neither listed
// nor a string throws, so it cannot be left out of the digest unnoticed.
void TStateObject::THashCalculator::Update(const TVarRec& AValue, bool AMarkAsValid) {
  switch (AValue.VType()) {
    case TVarRecKind::vkInteger: return Update(AValue.VInteger(), AMarkAsValid);
    case TVarRecKind::vkBoolean: return Update(AValue.VBoolean(), AMarkAsValid);
    case TVarRecKind::vkChar: {
      const char c = AValue.VChar();
      return Update(&c, 1, AMarkAsValid);
    }
    case TVarRecKind::vkExtended: return Update(AValue.VExtended(), AMarkAsValid);
    case TVarRecKind::vkPointer: return UpdateIdentity(AValue.VPointer(), AMarkAsValid);
    case TVarRecKind::vkObject: return UpdateIdentity(AValue.VObject(), AMarkAsValid);
    case TVarRecKind::vkClass: return UpdateIdentity(AValue.VClass(), AMarkAsValid);
    case TVarRecKind::vkWideChar: {
      const char16_t c = AValue.VWideChar();
      return Update(&c, sizeof c, AMarkAsValid);
    }
    case TVarRecKind::vkInt64: return Update(AValue.VInt64(), AMarkAsValid);
    default:
      if (AValue.IsStringKind()) return Update(AValue.VString(), AMarkAsValid);
      throw Exception(Format("Unexpected var rec type: %d", {static_cast<int>(AValue.VType())}));
  }
}

// ---------------------------------------------------------------------------
// State objects

QvxPtr<TQvxObject> TStateObjectClass::Create(TQvxObjectManager* AObjectManager,
                                             std::unique_ptr<TIPDeclarationEnumerator_Abstract> AIPDeclarationsRef,
                                             const TIPModifier& AIPModifier) const {
  return TQvxObject::Construct(*this, [&](TQvxObject& o) {
    static_cast<TStateObject&>(o).ConstructCreateState(AObjectManager, std::move(AIPDeclarationsRef), AIPModifier);
  });
}

// The class itself declares nothing, because each instance gets its properties from the enumerator
// given at construction.
TQvxIntrinsicPropertyDeclarationList* TStateObject::CreateIntrinsicPropertyDeclarations(
    const TQvxObservableObjectClass& Self) {
  return TQvxIntrinsicPropertyDeclarationList::Create(&Self);
}

void TStateObject::ConstructCreateState(TQvxObjectManager* AObjectManager,
                                        std::unique_ptr<TIPDeclarationEnumerator_Abstract> AIPDeclarationsRef,
                                        const TIPModifier& AIPModifier) {
  // Value sets are made and dropped in numbers and found by content, never by
  // identifier: one is registered only when someone asks for it.
  FUniqueIDDeferred = true;
  ConstructCreate(AObjectManager);
  FHashCalculator.Invalidate();
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  // The enumerator must be the single source of properties; one already present would be hashed
  // and cloned along with the supplied ones.
  if (properties->Count() > 0)
    throw Exception(Format("Did not expect an object of type %s to have intrinsic properties", {ClassName()}));
  // Without an enumerator the object is valid and has no properties.
  if (!AIPDeclarationsRef) return;
  while (AIPDeclarationsRef->MoveNext()) {
    QvxPtr<TQvxIntrinsicProperty> property = AIPDeclarationsRef->Current()->CreateInstanceOfProperty(this);
    // Taken before release() empties the smart pointer, because the modifier still needs the
    // property after the list has received it.
    TQvxIntrinsicProperty* added = property.get();
    properties->Add(property.release());
    // Set before the modifier runs, so a lookup by name from inside it already uses the
    // enumerator's lookup.
    properties->OnGetIndexAndDeclarationByName = AIPDeclarationsRef->OnGetIndexAndDeclarationByName;
    if (AIPModifier) AIPModifier(added);
  }
}

void TStateObject::_Destroy() {
  inherited::_Destroy();
  // Needed for an object destroyed while its digest is still unfinished, for example after
  // CalculateHash has thrown.
  FHashCalculator.FreeInternalStructures();
}

void TStateObject::IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) {
  inherited::IntrinsicPropertyChanged(AProperty);
  // Derived values are not part of the hash, so a change to one keeps it. A null property may
  // stand for any change and drops it. This happens before the callback, so a handler that asks
  // for the hash gets a fresh one.
  if (!AProperty || !AProperty->IsDerived()) FHashCalculator.Invalidate();
  if (FOnIPChanged) FOnIPChanged(AProperty);
}

// Feeds the properties in list order, so the same properties in another order give another digest.
// Type, associated class and name are included even for a derived property, whose value is left
// out.
void TStateObject::CalculateHash(THashCalculator& ACalculator) {
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  for (int i = 0; i < properties->Count(); ++i) {
    TQvxIntrinsicProperty* property = properties->GetItem(i);
    ACalculator.UpdateIdentity(&property->ClassType());
    ACalculator.UpdateIdentity(property->Declaration() ? property->Declaration()->AssociatedClass() : nullptr);
    ACalculator.Update(property->Name());
    if (property->IsDerived()) continue;
    // A reference counts by the identifier of its target, so changes inside the referenced object
    // do not alter this hash.
    if (const auto* reference = dynamic_cast<const TIPQvxObject*>(property)) {
      ACalculator.Update(reference->ObjectID());
      continue;
    }
    TVarRec value;
    property->SaveValue(value);
    ACalculator.Update(value);
  }
}

// If CalculateHash throws, the digest is never marked valid, and the next call starts over with
// Reset.
const TStateObject::THashType& TStateObject::GetHash() {
  if (!FHashCalculator.IsValid()) {
    FHashCalculator.Reset();
    CalculateHash(FHashCalculator);
    FHashCalculator.MarkAsValid();
  }
  return FHashCalculator.GetHash();
}

// Comparing the pointers first saves hashing an object against itself. Otherwise equal digests
// count as equal contents.
bool TStateObject::SameContents(TStateObject* AOther) {
  return AOther && (AOther == this || GetHash() == AOther->GetHash());
}

QvxPtr<TStateObject> TStateObject::CreateClone() {
  TQvxIntrinsicPropertyList* properties = GetIntrinsicPropertyList();
  std::vector<TQvxIntrinsicPropertyDeclaration*> declarations;
  declarations.reserve(static_cast<std::size_t>(properties->Count()));
  // The clone is built on the same declaration objects as the original, not on copies of them.
  for (int i = 0; i < properties->Count(); ++i) declarations.push_back(properties->GetItem(i)->Declaration());
  auto enumerator = std::make_unique<TIPDeclarationArrayEnumerator>(std::move(declarations),
                                                                    properties->OnGetIndexAndDeclarationByName);
  QvxPtr<TStateObject> clone =
      MetaClassAccess::Downcast<TStateObject>(StateClassType().Create(ObjectManager(), std::move(enumerator), nullptr));
  CopyCloneStateTo(clone.get());
  // Read-only properties have to be included: skipped, they would keep their initial values and
  // the clone's hash could differ from the original's.
  clone->CopyIntrinsicPropertiesFrom(this, TCopyIPOptions{cipoIncludeReadonly, cipoForceIdenticalConfigurations});
  return clone;
}

// ---------------------------------------------------------------------------
// The content-keyed cache

bool TStateObjectEqualityComparer::operator()(TStateObject* ALeft, TStateObject* ARight) const {
  // A null equals just another null, which agrees with the hash functor's 0 for null.
  if (!ALeft || !ARight) return ALeft == ARight;
  return ALeft->SameContents(ARight);
}

std::size_t TStateObjectHash::operator()(TStateObject* AValue) const {
  if (!AValue) return 0;
  std::int32_t head = 0;
  // Takes the first four bytes of the digest; memcpy avoids an unaligned read. Going through
  // uint32 prevents sign extension: the bytes FF FF FF FF give 4294967295, not a value with the
  // upper half set on a 64-bit platform.
  std::memcpy(&head, AValue->GetHash().data(), sizeof head);
  return static_cast<std::size_t>(static_cast<std::uint32_t>(head));
}

// The stored object is its own key, so a caller's object with equal contents finds it, and the key
// lives as long as the value.
void TStateObjectFactory::AddFlyweight(TStateObject* const&, TStateObject* AValue) { FDict.Add(AValue, AValue); }

TStateObject* TStateObjectFactory::CreateFlyweight(TStateObject* const& AKey) {
  QvxPtr<TStateObject> clone = AKey->CreateClone();
  // A clone with another hash would be filed where a lookup with AKey cannot find it.
  if (!AKey->SameContents(clone.get())) throw Exception("Expected clone and original to have identical hash!");
  // Locked after the copy and the check, since its contents are now the dictionary key.
  clone->SetIsPermanentlyReadOnly(true);
  return clone.release();
}

}  // namespace qvx
