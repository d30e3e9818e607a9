// QvxPtr<T>: the owning holder of objects that are released with Free() rather
// than delete (objects of the object model: their destructor is protected, and
// Free() runs their virtual teardown while they are still whole).
#pragma once

#include <memory>

namespace qvx {

struct FreeDeleter {
  template <class T>
  void operator()(T* object) const noexcept {
    object->Free();
  }
};

// One deleter type for every T, so a QvxPtr<Derived> converts to a QvxPtr<Base>.
template <class T>
using QvxPtr = std::unique_ptr<T, FreeDeleter>;

// The holder of a derived class, taken over from a holder of a base class whose
// object is known to be of that class.
template <class T, class U>
QvxPtr<T> StaticPointerCast(QvxPtr<U>&& source) noexcept {
  return QvxPtr<T>(static_cast<T*>(source.release()));
}

}  // namespace qvx
