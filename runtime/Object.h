// The root of the program's class hierarchy: a polymorphic object that knows its
// class name, has a text form and a serial number of its own.
//
// The serial number tells objects apart over the whole run: an address is reused
// once an object is freed, a serial never is. Registries that remember objects
// beyond a call (the multicast-event manager) key them by serial, so that a new
// object at a freed object's address is never taken for the old one.
//
// A registry that must forget an object when it goes asks for it with
// ObserveLifetime(); the destruction hook (one per process, installed by that
// registry) then hears of the object's end. Objects nobody observes pay one test
// of a flag in their destructor.
#pragma once

#include <cstdint>
#include <string>

namespace qvx {

class TObject;

// Told of the end of an observed object, while its TObject part still exists.
using TObjectDestroyedHook = void (*)(TObject* AObject) noexcept;

namespace object_detail {
std::uint64_t NewSerial() noexcept;
void ObjectDestroyed(TObject* AObject) noexcept;
}  // namespace object_detail

class TObject {
public:
  TObject() noexcept : FSerialAndFlag(object_detail::NewSerial()) {}
  // A copy is another object: it gets a serial of its own and is not observed.
  TObject(const TObject&) noexcept : TObject() {}
  TObject& operator=(const TObject&) noexcept { return *this; }
  virtual ~TObject() {
    if (LifetimeObserved()) object_detail::ObjectDestroyed(this);
  }

  // The class name as messages and type names use it ("TObject").
  virtual std::string ClassName() const { return "TObject"; }
  // The object's text; by default its class name.
  virtual std::string ToString() const { return ClassName(); }

  // Unique for the run, never 0.
  std::uint64_t Serial() const noexcept { return FSerialAndFlag & kSerialMask; }

  // Asks that the destruction hook hear of this object's end.
  void ObserveLifetime() noexcept { FSerialAndFlag |= kLifetimeObservedBit; }
  bool LifetimeObserved() const noexcept { return (FSerialAndFlag & kLifetimeObservedBit) != 0; }

protected:
  // Tells the hook of the object's end now, for classes whose teardown starts
  // before their C++ destructor runs; the destructor then does not tell it again.
  void EndObservedLifetime() noexcept {
    if (!LifetimeObserved()) return;
    FSerialAndFlag &= kSerialMask;
    object_detail::ObjectDestroyed(this);
  }

private:
  // The serial and, in its top bit, whether the lifetime is observed: one word,
  // as every model object carries it (serials never come near 2^63).
  static constexpr std::uint64_t kLifetimeObservedBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kSerialMask = kLifetimeObservedBit - 1;
  std::uint64_t FSerialAndFlag;
};

// Installs the destruction hook (null removes it); returns the previous one.
TObjectDestroyedHook SetObjectDestroyedHook(TObjectDestroyedHook AHook) noexcept;

}  // namespace qvx
