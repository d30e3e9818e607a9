#include "model/datamodel/Materials.h"

#include <mutex>
#include <utility>

namespace qvx {

namespace materials_detail {

struct TFactories {
  std::mutex Lock;
  TMaterialListFactories Factories;
};

TFactories& Factories() {
  static TFactories factories;
  return factories;
}

TMaterialListFactories Current() {
  auto& f = Factories();
  std::lock_guard lock(f.Lock);
  return f.Factories;
}

}  // namespace materials_detail

TMaterialListFactories SetMaterialListFactories(TMaterialListFactories AFactories) {
  auto& f = materials_detail::Factories();
  std::lock_guard lock(f.Lock);
  return std::exchange(f.Factories, std::move(AFactories));
}

std::unique_ptr<TQvxMaterialList_Virtual> CreateMaterialList(TQvxObjectManager* AObjectManager) {
  const auto factories = materials_detail::Current();
  return factories.Classic ? factories.Classic(AObjectManager) : std::make_unique<TOwningMaterialList>();
}

std::unique_ptr<TQvxMaterialXList> CreateMaterialXList(TQvxObjectManager* AObjectManager) {
  const auto factories = materials_detail::Current();
  return factories.Framework ? factories.Framework(AObjectManager) : std::make_unique<TOwningMaterialXList>();
}

}  // namespace qvx
