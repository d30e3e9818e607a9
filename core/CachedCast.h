#pragma once
// A dynamic_cast whose answer is remembered per dynamic type.
//
// A dynamic_cast that fails, or that crosses from one base to another, walks
// the type information and compares class names; on the hot paths of the model
// (a property finding its material, a parent looked up by identifier) the same
// few classes are asked the same question over and over. The answer of
// dynamic_cast<To*>(p) depends only on the dynamic type of *p and on which
// subobject p points to (its distance to the complete object), so both are the
// key and the offset of the answer from the complete object is the value: the
// result is exactly that of dynamic_cast.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace qvx {

template <class To, class From>
To* CachedDynamicCast(From* AObject) {
  static_assert(std::is_polymorphic_v<From> && std::is_class_v<To>);
  if (!AObject) return nullptr;
  using TBytes = std::conditional_t<std::is_const_v<From>, const char, char>;
  struct TAnswer {
    const std::type_info* Type = nullptr;
    std::ptrdiff_t FromOffset = 0;
    std::ptrdiff_t ToOffset = 0;
    bool Is = false;
  };
  thread_local TAnswer answers[256];
  const std::type_info* type = &typeid(*AObject);
  auto* complete =
      static_cast<TBytes*>(dynamic_cast<std::conditional_t<std::is_const_v<From>, const void, void>*>(AObject));
  const std::ptrdiff_t fromOffset = reinterpret_cast<TBytes*>(AObject) - complete;
  TAnswer& answer =
      answers[((reinterpret_cast<std::uintptr_t>(type) >> 4) ^ static_cast<std::uintptr_t>(fromOffset)) & 255u];
  if (answer.Type != type || answer.FromOffset != fromOffset) {
    To* cast = dynamic_cast<To*>(AObject);
    answer = {type, fromOffset, cast ? reinterpret_cast<TBytes*>(cast) - complete : 0, cast != nullptr};
    return cast;
  }
  return answer.Is ? reinterpret_cast<To*>(complete + answer.ToOffset) : nullptr;
}

}  // namespace qvx
