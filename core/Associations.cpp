#include "core/Associations.h"

namespace qvx {

namespace associations_detail {

void RaiseAlreadyRegisteredObject(const std::string& className) {
  throw Exception("An association object of type \"" + className + "\" has already been registered");
}

void RaiseAlreadyRegisteredClass(const std::string& className) {
  throw Exception("Cannot register the same Association class twice: " + className);
}

void RaiseInvalidRegistrationName(const std::string& name) {
  throw Exception("Invalid registration name \"" + name + "\"");
}

void RaiseDuplicateTypeName(const std::string& name) {
  throw Exception("Cannot register two classes by the name " + name + ".");
}

void RaiseRangeError() { throw ERangeError("Range check error"); }

}  // namespace associations_detail

void TAssociationsContainer::clearCaches() {
  FCache.clear();
  FCacheByClass.clear();
}

void TAssociationsContainer::Add(TAssociation* AAssociation) {
  std::lock_guard lock(FLock);
  FObjects.Add(AAssociation);
  clearCaches();
}

void TAssociationsContainer::Remove(TAssociation* AAssociation) {
  std::lock_guard lock(FLock);
  clearCaches();
  FObjects.Remove(AAssociation);
}

void TAssociationsContainer::Clear() {
  std::lock_guard lock(FLock);
  clearCaches();
  FObjects.Clear();
}

int TAssociationsContainer::Count() const {
  std::lock_guard lock(FLock);
  return FObjects.Count();
}

TAssociation* TAssociationsContainer::GetItems(int AIndex) const {
  std::lock_guard lock(FLock);
  return FObjects[AIndex];
}

int TAssociationsContainer::AssociationFitness(const ClassInfo* ATargetClass, TAssociation* AAssociation) {
  return AAssociation->GetSupportLevel(ATargetClass);
}

TAssociation* TAssociationsContainer::GetAssociationFor(const ClassInfo* ATargetClass) {
  std::lock_guard lock(FLock);
  if (auto it = FCache.find(ATargetClass); it != FCache.end()) return it->second;
  TAssociation* result = nullptr;
  int best = -1;
  for (int i = 0; i < FObjects.Count(); ++i) {
    TAssociation* association = FObjects[i];
    if (TAbstractAssociationRegistry::IsBetterFitness(AssociationFitness(ATargetClass, association), best)) {
      result = association;
      if (best == 0) break;
    }
  }
  FCache[ATargetClass] = result;
  return result;
}

TAssociation* TAssociationsContainer::GetAssociationByClass(const ClassInfo* AAssociationClass) {
  std::lock_guard lock(FLock);
  if (auto it = FCacheByClass.find(AAssociationClass); it != FCacheByClass.end()) return it->second;
  TAssociation* result = nullptr;
  for (int i = 0; i < FObjects.Count(); ++i)
    if (&FObjects[i]->ClassType() == AAssociationClass) {
      result = FObjects[i];
      break;
    }
  // Only found associations are cached, as before; a miss is looked up again.
  if (result) FCacheByClass[AAssociationClass] = result;
  return result;
}

}  // namespace qvx
