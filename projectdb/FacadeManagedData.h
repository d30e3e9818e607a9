// Facade-managed data: a block of bulk data (a BLOB) together with the
// facade-managed object it belongs to. The data object owns its strategy; the
// object it belongs to must outlive it and is never freed by it.
//
// The concrete data classes (FMD*.h) are made by the facade only: their
// constructors are protected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/Object.h"
#include "projectdb/FacadeManagedDataOwningStrategy.h"
#include "projectdb/FacadeManagedObject.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EDBFacadeManagedData, Exception);

class TDBFacadeManagedData : public TObject {
public:
  // Never succeeds: raises EDBFacadeManagedData "This class should not be instantiated directly".
  TDBFacadeManagedData();
  ~TDBFacadeManagedData() override;
  TDBFacadeManagedData(const TDBFacadeManagedData&) = delete;
  TDBFacadeManagedData& operator=(const TDBFacadeManagedData&) = delete;
  std::string ClassName() const override { return "TDBFacadeManagedData"; }

  // True without a strategy, or with one of size 0 or without memory.
  bool IsEmpty() const;

  // Typed, checked access to the elements of a block, without copying.
  template <class T>
  class TTypedEnumerator;

  template <class T>
  class TTypedEnumerable {
  public:
    explicit TTypedEnumerable(const TDataOwningStrategy* ADataOwningStrategy)
        : FDataOwningStrategy(ADataOwningStrategy) {}

    std::uint64_t Count() const { return FDataOwningStrategy ? FDataOwningStrategy->Size() / sizeof(T) : 0; }
    // The element AIndex; EDBFacadeManagedData "List index out of bounds (%d/%d)" past the end.
    T DoGetItems(std::uint64_t AIndex) const {
      const std::uint64_t count = Count();
      if (AIndex >= count) throw EDBFacadeManagedData(Format("List index out of bounds (%d/%d)", {AIndex, count}));
      T item;
      std::memcpy(&item, static_cast<const std::uint8_t*>(FDataOwningStrategy->Data()) + AIndex * sizeof(T), sizeof(T));
      return item;
    }
    T operator[](std::uint64_t AIndex) const { return DoGetItems(AIndex); }
    std::unique_ptr<TTypedEnumerator<T>> GetEnumerator() const { return std::make_unique<TTypedEnumerator<T>>(this); }

  private:
    const TDataOwningStrategy* FDataOwningStrategy = nullptr;
  };

  template <class T>
  class TTypedEnumerator {
  public:
    explicit TTypedEnumerator(const TTypedEnumerable<T>* AEnumerable) : FEnumerable(AEnumerable) {}
    T Current() const { return FEnumerable->DoGetItems(FIndex); }
    bool MoveNext() {
      FIndex = FIndex == BeforeFirst ? 0 : FIndex + 1;
      return FIndex < FEnumerable->Count();
    }

  private:
    static constexpr std::uint64_t BeforeFirst = ~std::uint64_t{0};
    const TTypedEnumerable<T>* FEnumerable = nullptr;
    std::uint64_t FIndex = BeforeFirst;
  };

protected:
  TDBFacadeManagedData(TDBFacadeManagedObject* AAssociatedOwner,
                       std::unique_ptr<TDataOwningStrategy> ADataOwningStrategy);

  const TDataOwningStrategy* Strategy() const { return FDataOwningStrategy.get(); }
  TDBFacadeManagedObject* AssociatedOwner() const { return FAssociatedOwner; }
  // The owner is going while the data stays (the data then belongs to no object).
  void ForgetAssociatedOwner() { FAssociatedOwner = nullptr; }

  // The owner as a T: null stays null, an owner of another class raises
  // EInvalidCast "Invalid class typecast".
  template <class T>
  T* OwnerAs() const {
    if (!FAssociatedOwner) return nullptr;
    auto* owner = dynamic_cast<T*>(FAssociatedOwner);
    if (!owner) throw EInvalidCast("Invalid class typecast");
    return owner;
  }

private:
  TDBFacadeManagedObject* FAssociatedOwner = nullptr;
  std::unique_ptr<TDataOwningStrategy> FDataOwningStrategy;
};

}  // namespace qvx
