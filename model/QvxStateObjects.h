// State objects: value sets that many owners can share. A state object is an
// observable object whose properties are made from a list of declarations it is
// given (its class declares none) and which carries a SHA-256 digest of its
// content: two state objects with equal digests count as equal. The digest is
// computed on first request and dropped by every change of a stored property.
//
// The state-object factory keeps one read-only copy per distinct content: asked
// for an object, it answers the cached copy of equal content, making (and
// caching) a permanently read-only clone on first sight. Owners of equal
// contents then hold one object and compare by identity.
//
// The digest of a property feeds, in order: the property's class and its
// declaration's associated class (as identities of this run), its name as
// UTF-16 code units, then its value: nothing for a derived property, the 16
// bytes of the referenced identifier for an object reference, else the value's
// variant record. Digests are never stored: the identities need only be stable
// within one run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/VarRec.h"
#include "model/FlyweightFactory.h"
#include "objects/QvxUserFeatures.h"

struct evp_md_ctx_st;

namespace qvx {

class TStateObject;

// Called on each property a state object makes (after it joined the list).
using TIPModifier = std::function<void(TQvxIntrinsicProperty* AIP)>;

// Enumerates a list of declarations it does not own, in order, with a name
// lookup given to it.
class TIPDeclarationArrayEnumerator : public TIPDeclarationEnumerator_Abstract {
public:
  TIPDeclarationArrayEnumerator(std::vector<TQvxIntrinsicPropertyDeclaration*> ADeclarations,
                                TGetIndexAndDeclarationByName ANameLookup);
  std::string ClassName() const override { return "TIPDeclarationArrayEnumerator"; }
  bool MoveNext() override;
  TQvxIntrinsicPropertyDeclaration* Current() const override;

private:
  std::vector<TQvxIntrinsicPropertyDeclaration*> FDeclarations;
  int FIndex = -1;
};

// The metaclass of state objects: the constructor with the declarations.
class TStateObjectClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::Create;
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  // A state object in the manager (or in none) whose properties are made from
  // the declarations AIPDeclarationsRef enumerates (none: no properties); the
  // enumerator is freed afterwards.
  virtual QvxPtr<TQvxObject> Create(TQvxObjectManager* AObjectManager,
                                    std::unique_ptr<TIPDeclarationEnumerator_Abstract> AIPDeclarationsRef,
                                    const TIPModifier& AIPModifier) const;
};

template <class C>
using TStateObjectClassOf = TQvxObservableFamilyClassOf<C, TStateObjectClass>;

class TStateObject : public TQvxObservableObject {
  QVX_METACLASS_AS(TStateObject, TQvxObservableObject, TStateObjectClassOf<TStateObject>)
  friend class TStateObjectClass;

public:
  template <class C>
  using TMetaClassOf = TStateObjectClassOf<C>;

  using THashType = std::array<std::uint8_t, 32>;
  using TOnIPChanged = std::function<void(TQvxIntrinsicProperty* AIP)>;

  // The running digest: either a hasher being fed (not valid) or the finished
  // digest (valid).
  class THashCalculator {
  public:
    THashCalculator() = default;
    ~THashCalculator() { FreeInternalStructures(); }
    THashCalculator(const THashCalculator&) = delete;
    THashCalculator& operator=(const THashCalculator&) = delete;

    // A new hasher, not valid.
    void Reset();
    // Frees the hasher while not valid (a valid calculator holds only the digest).
    void FreeInternalStructures();
    // Not valid, without a hasher yet: the next digest request starts afresh
    // (changes need no hasher of their own).
    void Invalidate() {
      FreeInternalStructures();
      FValid = false;
    }
    // Exception "Cannot mark hash as valid again!" when valid already, and
    // "Expected hasher object to be present in invalid state! Maybe forgot to call
    // Reset()/Create()?" without a hasher; otherwise the digest is finished.
    void MarkAsValid();
    bool IsValid() const { return FValid; }
    // Exception "Hash requested, but its current value is invalid. Call
    // MarkAsValid first!" while not valid.
    const THashType& GetHash() const;

    // Each raises Exception "Cannot update a hash after it's been marked as
    // valid!" when valid; AMarkAsValid finishes the digest afterwards.
    void Update(const void* AData, std::size_t ALength, bool AMarkAsValid = false);
    void Update(bool AValue, bool AMarkAsValid = false);
    void Update(std::int32_t AValue, bool AMarkAsValid = false);
    void Update(std::int64_t AValue, bool AMarkAsValid = false);
    void Update(double AValue, bool AMarkAsValid = false);
    // The identity of an object or class reference within this run (8 bytes).
    void UpdateIdentity(const void* AReference, bool AMarkAsValid = false);
    void Update(const TUniqueID& AValue, bool AMarkAsValid = false);
    // The UTF-16 code units of the text (an empty text feeds nothing).
    void Update(const std::string& AValue, bool AMarkAsValid = false);
    // A variant record by its kind (integer, Boolean, characters, double,
    // references, 64-bit integer, the string kinds); Exception "Unexpected var
    // rec type: %d" for currency, variant, interface and other kinds.
    void Update(const TVarRec& AValue, bool AMarkAsValid = false);

  private:
    void checkNotValid() const;
    bool FValid = false;
    THashType FHash{};
    evp_md_ctx_st* FHasher = nullptr;
  };

  // The class declares no property: an empty declaration list.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  const TStateObjectClass& StateClassType() const { return static_cast<const TStateObjectClass&>(ClassType()); }

  // The digest, computed first when not valid.
  const THashType& GetHash();
  const THashType& Hash() { return GetHash(); }
  // The two digests are equal.
  bool SameContents(TStateObject* AOther);
  // The digest is held (no change since it was computed).
  bool HasValidHash() const { return FHashCalculator.IsValid(); }

  const TOnIPChanged& OnIPChanged() const { return FOnIPChanged; }
  void SetOnIPChanged(TOnIPChanged AValue) { FOnIPChanged = std::move(AValue); }

  // A new object of the same class and manager with properties from this
  // object's declarations (in their order, with this object's name lookup),
  // holding this object's values and configurations.
  virtual QvxPtr<TStateObject> CreateClone();

  // Inherited, then (for a stored property) the digest is dropped, then OnIPChanged.
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  // The construction chain of the metaclass's Create.
  virtual void ConstructCreateState(TQvxObjectManager* AObjectManager,
                                    std::unique_ptr<TIPDeclarationEnumerator_Abstract> AIPDeclarationsRef,
                                    const TIPModifier& AIPModifier);
  // Feeds the content into the calculator; descendants append after the inherited part.
  virtual void CalculateHash(THashCalculator& ACalculator);
  // Copies what a clone takes over besides the property values (nothing here).
  virtual void CopyCloneStateTo(TStateObject* AClone) {}
  void _Destroy() override;

  TOnIPChanged FOnIPChanged;
  THashCalculator FHashCalculator;
};

// Equality of state objects by content; the hash is the first 4 digest bytes.
struct TStateObjectEqualityComparer {
  bool operator()(TStateObject* ALeft, TStateObject* ARight) const;
};
struct TStateObjectHash {
  std::size_t operator()(TStateObject* AValue) const;
};

// The content-keyed cache: one permanently read-only object per distinct
// content; it owns them (each is its own key).
class TStateObjectFactory
    : public TObjectFlyweightFactory<TStateObject*, TStateObject*, TStateObjectHash, TStateObjectEqualityComparer> {
  using TBase = TObjectFlyweightFactory<TStateObject*, TStateObject*, TStateObjectHash, TStateObjectEqualityComparer>;

public:
  explicit TStateObjectFactory(bool AThreadSafe) : TBase({doOwnsValues}, AThreadSafe) {}
  std::string ClassName() const override { return "TStateObjectFactory"; }

protected:
  // The clone is the key: the cache never keeps the caller's object, which may change later.
  void AddFlyweight(TStateObject* const& AKey, TStateObject* AValue) override;
  // A permanently read-only clone; Exception "Expected clone and original to have
  // identical hash!" when the contents differ.
  TStateObject* CreateFlyweight(TStateObject* const& AKey) override;
};

}  // namespace qvx
