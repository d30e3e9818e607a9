// Method<R(Args...)>: a bound method (an object and one of its member functions)
// that can be compared, as event handlers of the original program are.
//
//   Method<void(TObject*)> handler(this, &TView::ModelChanged);
//   handler(sender);
//
// Two methods are equal when they are bound to the same object and to the same
// member function; CodeEquals compares the member function alone. The object is
// compared as a whole: a method bound through a base-class pointer equals one
// bound through the object's own pointer. std::function has no equality, which
// is why handlers whose identity matters (subscribe and unsubscribe by object
// and method) use this type.
//
// A method does not keep its object alive: whoever holds it makes sure the
// object outlives it, or forgets the method first.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

namespace method_detail {
// Raises EInvalidPointer "Call of an unassigned method".
[[noreturn]] void RaiseUnassigned();

// The address of the whole object, so that pointers to different bases of one
// object compare equal.
template <class O>
const void* IdentityOf(O* object) noexcept {
  if (!object) return nullptr;
  if constexpr (std::is_polymorphic_v<O>) return dynamic_cast<const void*>(object);
  else return static_cast<const void*>(object);
}
}  // namespace method_detail

template <class Signature>
class Method;

template <class R, class... Args>
class Method<R(Args...)> {
  // Member function pointers are two words in the Itanium ABI, whatever the class.
  static constexpr std::size_t kCodeSize = 2 * sizeof(void*);
  using Invoker = R (*)(void* object, const unsigned char* code, Args... args);

public:
  Method() noexcept = default;

  // Binds `object` (which may be null: such a method has no object to call)
  // to a member function of it or of one of its bases.
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  Method(O* object, R (C::*code)(Args...)) noexcept {
    bind<C>(object, code);
  }
  template <class O, class C>
    requires std::is_base_of_v<C, O>
  Method(O* object, R (C::*code)(Args...) const) noexcept {
    bind<const C>(object, code);
  }

  // True when a member function is set.
  explicit operator bool() const noexcept { return FInvoker != nullptr; }
  bool Assigned() const noexcept { return FInvoker != nullptr; }

  // Calls the member function on the object; raises EInvalidPointer when there is
  // no function or no object.
  R operator()(Args... args) const {
    if (!FInvoker || !FObject) method_detail::RaiseUnassigned();
    return FInvoker(FObject, FCode, std::forward<Args>(args)...);
  }

  // The object as a whole (see the head of this file), or null.
  const void* Object() const noexcept { return FIdentity; }
  // The object as a TObject, when its class derives from TObject; else null.
  TObject* BoundTObject() const noexcept { return FTObject; }
  // True when the method is bound to `object`.
  template <class O>
  bool IsBoundTo(const O* object) const noexcept {
    return FIdentity != nullptr && FIdentity == method_detail::IdentityOf(object);
  }

  // The same member function, whatever the objects.
  bool CodeEquals(const Method& other) const noexcept {
    return FInvoker == other.FInvoker && std::memcmp(FCode, other.FCode, kCodeSize) == 0;
  }
  friend bool operator==(const Method& a, const Method& b) noexcept {
    return a.FIdentity == b.FIdentity && a.CodeEquals(b);
  }

private:
  template <class C, class O, class P>
  void bind(O* object, P code) noexcept {
    static_assert(sizeof(P) <= kCodeSize, "member function pointer larger than expected");
    FObject = const_cast<void*>(static_cast<const void*>(static_cast<C*>(object)));
    FIdentity = method_detail::IdentityOf(object);
    if constexpr (std::is_base_of_v<TObject, O>) FTObject = const_cast<TObject*>(static_cast<const TObject*>(object));
    std::memcpy(FCode, &code, sizeof(P));
    FInvoker = &invoke<C, P>;
  }

  template <class C, class P>
  static R invoke(void* object, const unsigned char* code, Args... args) {
    P member;
    std::memcpy(&member, code, sizeof(P));
    return (static_cast<C*>(object)->*member)(std::forward<Args>(args)...);
  }

  void* FObject = nullptr;
  const void* FIdentity = nullptr;
  TObject* FTObject = nullptr;
  Invoker FInvoker = nullptr;
  alignas(void*) unsigned char FCode[kCodeSize] = {};
};

// The plain notification handler: told which object sent it.
using TNotifyMethod = Method<void(TObject* Sender)>;

}  // namespace qvx
