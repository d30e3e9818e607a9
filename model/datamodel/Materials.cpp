/*
 * Holds the program-wide factories for material lists, and computes the principal stresses and
 * directions of a stress record. Setters swap a whole set of factories under one lock; the Create
 * functions copy the set under that lock, then call the copy or fall back to a plain owning list.
 * A swap therefore affects only lists created afterwards.
 */
#include "model/datamodel/Materials.h"

#include <mutex>
#include <utility>

#include "model/datamodel/StrainBuffer.h"

namespace qvx {

namespace materials_detail {

struct TFactories {
  std::mutex Lock;
  TMaterialListFactories Factories;
  TStubMaterialFactories StubFactories;
};

// A function-local static is built on first use, and thread-safely, so factories can be registered
// even during static initialisation.
TFactories& Factories() {
  static TFactories factories;
  return factories;
}

// Returns a copy so that the factory runs after the lock is released; a factory that itself
// registers factories would otherwise block on this non-recursive mutex.
TMaterialListFactories Current() {
  auto& f = Factories();
  std::lock_guard lock(f.Lock);
  return f.Factories;
}

TStubMaterialFactories CurrentStub() {
  auto& f = Factories();
  std::lock_guard lock(f.Lock);
  return f.StubFactories;
}

}  // namespace materials_detail

TMaterialListFactories SetMaterialListFactories(TMaterialListFactories AFactories) {
  auto& f = materials_detail::Factories();
  std::lock_guard lock(f.Lock);
  // Handing back the previous set lets a caller restore it later.
  return std::exchange(f.Factories, std::move(AFactories));
}

std::unique_ptr<TQvxMaterialList_Virtual> CreateMaterialList(TQvxObjectManager* AObjectManager) {
  const auto factories = materials_detail::Current();
  // Each member is tested on its own, since calling an empty std::function throws; one kind can
  // have a factory while the other uses the fallback.
  return factories.Classic ? factories.Classic(AObjectManager) : std::make_unique<TOwningMaterialList>();
}

std::unique_ptr<TQvxMaterialXList_Virtual> CreateMaterialXList(TQvxObjectManager* AObjectManager) {
  const auto factories = materials_detail::Current();
  return factories.Framework ? factories.Framework(AObjectManager) : std::make_unique<TOwningMaterialXList>();
}

TStubMaterialFactories SetStubMaterialFactories(TStubMaterialFactories AFactories) {
  auto& f = materials_detail::Factories();
  std::lock_guard lock(f.Lock);
  return std::exchange(f.StubFactories, std::move(AFactories));
}

std::unique_ptr<TQvxMaterialList_Virtual> CreateStubMaterialList() {
  const auto factories = materials_detail::CurrentStub();
  return factories.Classic ? factories.Classic() : std::make_unique<TOwningMaterialList>();
}

std::unique_ptr<TQvxMaterialXList_Virtual> CreateStubMaterialXList() {
  const auto factories = materials_detail::CurrentStub();
  return factories.Framework ? factories.Framework() : std::make_unique<TOwningMaterialXList>();
}

void TStressRec::DeterminePrincipalStresses(double& AEigenValue1, double& AEigenValue2, double& AEigenValue3) const {
  // The shear components go in as xy, yz, zx, the order of the record's fields.
  const TPrincipalValues p = PrincipalValuesFromInvariants(Sxx, Syy, Szz, Sxy, Syz, Szx);
  AEigenValue1 = p.Values[0];
  AEigenValue2 = p.Values[1];
  AEigenValue3 = p.Values[2];
}

void TStressRec::DeterminePrincipalDirections(TQvxPointRec& AEigenVector1, TQvxPointRec& AEigenVector2,
                                              TQvxPointRec& AEigenVector3) const {
  // Rows and columns run x, y, z, so Szx fills the two corners and each shear value appears twice,
  // keeping the matrix symmetric.
  const TSymmetricMatrix3 tensor{{{Sxx, Sxy, Szx}, {Sxy, Syy, Syz}, {Szx, Syz, Szz}}};
  const auto d = JacobiPrincipalDirections(tensor);
  AEigenVector1 = d[0];
  AEigenVector2 = d[1];
  AEigenVector3 = d[2];
}

TTensor TStressRec::Tensor() const {
  TTensor tensor;
  DeterminePrincipalDirections(tensor.T1, tensor.T2, tensor.T3);
  return tensor;
}

}  // namespace qvx
