// Class tests on the model tree's hot paths. Every pass asks of the objects it
// meets whether each is a controller, a property, an object-valued property, a
// user feature, an observable object or a model group, and a dynamic_cast
// answers by walking the class hierarchy and comparing type names. Here the
// answers for a dynamic type are found once (by dynamic_cast) and kept per
// thread under the type's type_info, so that the same questions cost a table
// probe: the answers are those of dynamic_cast.
#pragma once

#include <type_traits>

#include "runtime/Object.h"

namespace qvx {

class TController;
class TIPQvxObject;
class TModelGroup;
class TQvxIntrinsicProperty;
class TQvxObject;
class TQvxObservableObject;
class TQvxUserFeature;

namespace model_tree_kinds {

enum : unsigned {
  kQvxObject = 1u << 0,
  kObservableObject = 1u << 1,
  kController = 1u << 2,
  kIntrinsicProperty = 1u << 3,
  kObjectProperty = 1u << 4,
  kUserFeature = 1u << 5,
  kModelGroup = 1u << 6,
};

// The classes above that the object belongs to (0 for null).
unsigned KindsOf(const TObject* AObject);

template <class T>
struct TKindOf;
template <>
struct TKindOf<TQvxObject> : std::integral_constant<unsigned, kQvxObject> {};
template <>
struct TKindOf<TQvxObservableObject> : std::integral_constant<unsigned, kObservableObject> {};
template <>
struct TKindOf<TController> : std::integral_constant<unsigned, kController> {};
template <>
struct TKindOf<TQvxIntrinsicProperty> : std::integral_constant<unsigned, kIntrinsicProperty> {};
template <>
struct TKindOf<TIPQvxObject> : std::integral_constant<unsigned, kObjectProperty> {};
template <>
struct TKindOf<TQvxUserFeature> : std::integral_constant<unsigned, kUserFeature> {};
template <>
struct TKindOf<TModelGroup> : std::integral_constant<unsigned, kModelGroup> {};

// dynamic_cast<T*>(AObject) for the classes above.
template <class T, class S>
T* As(S* AObject) {
  if (!AObject || !(KindsOf(AObject) & TKindOf<std::remove_const_t<T>>::value)) return nullptr;
  if constexpr (std::is_base_of_v<std::remove_const_t<S>, std::remove_const_t<T>>) return static_cast<T*>(AObject);
  else return dynamic_cast<T*>(AObject);  // across the hierarchy: rare
}

}  // namespace model_tree_kinds
}  // namespace qvx
