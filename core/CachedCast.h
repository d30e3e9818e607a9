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

namespace cached_cast_detail {

// The answers of one cast site on one thread, made at the thread's first cast
// there. A table held in the thread's own storage would be cleared, page by
// page, for every thread the program starts (the C library clears that storage
// whole), most of which never meet the cast site: with many sites and many
// threads, megabytes resident for nothing. The pointer itself is trivially
// destroyed, so it stays readable to the thread's very end: the table is freed
// by a keeper when the thread's storage is taken down, and casts after that
// (destructors of static objects run after the main thread's storage) go
// without it.
template <class TAnswer>
struct TAnswerTable {
  TAnswer* Answers = nullptr;
  bool Gone = false;
};

template <class TAnswer>
struct TAnswerTableKeeper {
  TAnswerTable<TAnswer>* Table;
  ~TAnswerTableKeeper() {
    delete[] Table->Answers;
    Table->Answers = nullptr;
    Table->Gone = true;
  }
};

// The table's answers, made at the first call on the thread (one table for each
// answer type, a type of its own per cast site); null once the thread's storage
// was taken down.
template <class TAnswer, std::size_t ACount>
TAnswer* AnswersOf(TAnswerTable<TAnswer>& ATable) {
  if (!ATable.Answers && !ATable.Gone) {
    ATable.Answers = new TAnswer[ACount]{};
    thread_local const TAnswerTableKeeper<TAnswer> keeper{&ATable};
  }
  return ATable.Answers;
}

}  // namespace cached_cast_detail

template <class To, class From>
To* CachedDynamicCast(From* AObject) {
  static_assert(std::is_polymorphic_v<From> && std::is_class_v<To>);
  if (!AObject) return nullptr;
  struct TAnswer {
    const std::type_info* Type = nullptr;
    std::ptrdiff_t FromOffset = 0;
    std::ptrdiff_t ToOffset = 0;
    bool Is = false;
  };
  // Small, one table per pair of types and thread: a cast site meets few types.
  thread_local cached_cast_detail::TAnswerTable<TAnswer> table;
  TAnswer* const answers = cached_cast_detail::AnswersOf<TAnswer, 64>(table);
  if (!answers) return dynamic_cast<To*>(AObject);
  const std::type_info* type = &typeid(*AObject);
  // The complete object (a cast to void is read from the virtual table: no walk).
  const char* complete = static_cast<const char*>(dynamic_cast<const void*>(AObject));
  const std::ptrdiff_t fromOffset = reinterpret_cast<const char*>(AObject) - complete;
  TAnswer& answer =
      answers[((reinterpret_cast<std::uintptr_t>(type) >> 4) ^ static_cast<std::uintptr_t>(fromOffset)) & 63u];
  if (answer.Type != type || answer.FromOffset != fromOffset) {
    To* cast = dynamic_cast<To*>(AObject);
    answer = {type, fromOffset, cast ? reinterpret_cast<const char*>(cast) - complete : 0, cast != nullptr};
    return cast;
  }
  // The constness of To was checked by the dynamic_cast that filled the answer.
  return answer.Is ? reinterpret_cast<To*>(const_cast<char*>(complete + answer.ToOffset)) : nullptr;
}

}  // namespace qvx
