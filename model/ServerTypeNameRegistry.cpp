/*
 * Works out the type name of an object by testing the basic property kinds first, then asking the
 * getter of its exact class, and last falling back on the class itself. Registration fills one
 * table of getters for the whole process. A mutex guards each access to it.
 */
#include "model/ServerTypeNameRegistry.h"

#include <mutex>

#include "runtime/Dictionary.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"

namespace qvx {

namespace server_type_name_registry_detail {
struct TGetters {
  std::mutex Lock;
  TDictionary<const TQvxObjectClass*, TTypeNameGetter> ByClass;
};
// Built on first use, so code that registers a getter during static initialisation already finds
// the table.
TGetters& Getters() {
  static TGetters getters;
  return getters;
}
}  // namespace server_type_name_registry_detail

using server_type_name_registry_detail::Getters;

void TServerTypeNameRegistry::RegisterBasicTypeNameGetter(const TQvxObjectClass* AClass, TTypeNameGetter AGetter) {
  std::lock_guard guard(Getters().Lock);
  Getters().ByClass.Add(AClass, std::move(AGetter));
}

void TServerTypeNameRegistry::UnregisterBasicTypeNameGetter(const TQvxObjectClass* AClass) {
  std::lock_guard guard(Getters().Lock);
  Getters().ByClass.Remove(AClass);
}

void TServerTypeNameRegistry::Clear() {
  std::lock_guard guard(Getters().Lock);
  Getters().ByClass.Clear();
}

std::string TServerTypeNameRegistry::GetServerTypeName(TQvxObject* AObject) {
  if (!AObject) return std::string();
  if (dynamic_cast<TIPBoolean*>(AObject)) return "Boolean";
  if (auto* enumeration = dynamic_cast<TIPEnumeration*>(AObject)) return "enum." + enumeration->Name();
  if (dynamic_cast<TIPInteger*>(AObject)) return "Integer";
  if (dynamic_cast<TIPDouble*>(AObject)) return "Number";
  if (dynamic_cast<TIPText*>(AObject)) return "Text";
  if (dynamic_cast<TIPQvxObject*>(AObject)) return "Object";
  if (auto* staged = dynamic_cast<TIPStaged*>(AObject)) return "staged." + staged->Name();
  // The getter is copied under the lock and called after its release. std::mutex is not recursive,
  // so a getter that came back to this registry would otherwise deadlock, and removing the entry
  // meanwhile does not affect the copy.
  TTypeNameGetter getter;
  {
    std::lock_guard guard(Getters().Lock);
    if (const TTypeNameGetter* found = Getters().ByClass.Find(&AObject->ClassType())) getter = *found;
  }
  if (getter) return getter(AObject);
  return AObject->ClassType().GetObjectTypeName();
}

}  // namespace qvx
