// Class references and virtual constructors.
//
// A class whose family the program refers to by class (objects of the object
// model, properties, declarations, ...) has one metaclass object: a ClassInfo
// (name and parent) of the family's metaclass type, which adds the family's typed
// virtual `Create` overloads and class-level operations. Class references are
// pointers to these objects. Every class of a family declares its metaclass with
// one macro at the head of its body:
//
//   class TPlate : public TQvxObservableObject {
//     QVX_METACLASS(TPlate, TQvxObservableObject)
//   public:
//     ...
//   };
//
// which gives the class
//   - StaticClassType(): its metaclass object, a function-local static of the
//     type the parent names as `TMetaClassOf<Class>` (so a family root decides the
//     metaclass type of all its descendants);
//   - Create(args...): the family's metaclass Create with those arguments, typed
//     as the class (TPlate::Create(manager) is a QvxPtr<TPlate>);
//   - `inherited`, the parent class, for calls of the parent's version;
//   - the parent's constructors (which take the metaclass object) and a protected
//     destructor, reachable only through MetaClassAccess: objects are made by their
//     metaclass and released with Free().
// A family root that introduces its own metaclass type uses QVX_METACLASS_AS and
// declares `template <class C> using TMetaClassOf = ...;` for its descendants.
#pragma once

#include <type_traits>
#include <utility>

#include "runtime/ClassInfo.h"
#include "runtime/QvxPtr.h"

namespace qvx {

// The door through which metaclasses reach protected constructors and
// destructors: classes declared with QVX_METACLASS befriend it.
struct MetaClassAccess {
  template <class C, class... A>
  static C* New(A&&... args) {
    return new C(std::forward<A>(args)...);
  }
  template <class C>
  static void Delete(C* object) noexcept {
    delete object;
  }
  template <class C, class U>
  static QvxPtr<C> Downcast(QvxPtr<U>&& object) noexcept {
    return StaticPointerCast<C>(std::move(object));
  }
};

}  // namespace qvx

#define QVX_METACLASS_AS(Class, Parent, MetaType)                                                       \
public:                                                                                                 \
  using inherited = Parent;                                                                             \
  using TClassMeta = MetaType;                                                                          \
  static const TClassMeta& StaticClassType() {                                                          \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);               \
    static const TClassMeta meta(#Class, &Parent::StaticClassType());                                   \
    return meta;                                                                                        \
  }                                                                                                     \
  template <class... A>                                                                                 \
  static ::qvx::QvxPtr<Class> Create(A&&... args) {                                                     \
    return ::qvx::MetaClassAccess::Downcast<Class>(StaticClassType().Create(std::forward<A>(args)...)); \
  }                                                                                                     \
                                                                                                        \
protected:                                                                                              \
  using Parent::Parent;                                                                                 \
  ~Class() override = default;                                                                          \
  friend struct ::qvx::MetaClassAccess;                                                                 \
                                                                                                        \
private:

#define QVX_METACLASS(Class, Parent) QVX_METACLASS_AS(Class, Parent, typename Parent::template TMetaClassOf<Class>)
