#include "project/manager/ProjectLoaderStrategy.h"

#include "model/PhaseDataList.h"

namespace qvx {

namespace project_loader_strategy {

template <class S>
class TStrategyClassOf : public TProjectLoaderStrategyClass {
public:
  explicit TStrategyClassOf(std::string AName) : FName(std::move(AName)) {}
  std::string ClassName() const override { return FName; }
  std::unique_ptr<TProjectLoaderStrategy> Create() const override { return std::make_unique<S>(); }

private:
  std::string FName;
};

}  // namespace project_loader_strategy

using namespace project_loader_strategy;

bool TProjectLoaderStrategy_2DX::DoHasDynamics(const TPhaseDataList& APhaseDataList) const {
  for (const TPhaseData* phase : APhaseDataList)
    if (phase->IsDynamic()) return true;
  return false;
}

const TProjectLoaderStrategyClass& TProjectLoaderStrategy_2DX::StaticClass() {
  static const TStrategyClassOf<TProjectLoaderStrategy_2DX> meta("TProjectLoaderStrategy_2DX");
  return meta;
}

const TProjectLoaderStrategyClass& TProjectLoaderStrategy_3DX::StaticClass() {
  static const TStrategyClassOf<TProjectLoaderStrategy_3DX> meta("TProjectLoaderStrategy_3DX");
  return meta;
}

const TProjectLoaderStrategyClass* ProjectLoaderStrategyClassFor(TProjectType AProjectType) {
  switch (AProjectType) {
    case ptQuelto3DComplete:
    case ptQuelto3DCompleteOld: return &TProjectLoaderStrategy_3DX::StaticClass();
    case ptQuelto2DX: return &TProjectLoaderStrategy_2DX::StaticClass();
    default: return nullptr;
  }
}

}  // namespace qvx
