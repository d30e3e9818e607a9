#include <benchmark/benchmark.h>

#include <string>

#include "materials/framework/classes/QvxSoilMaterialXDerivedPropertyCollections.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/views/lookups/MaterialXListFilter.h"
#include "materials/views/mx/MultiMaterialXTools.h"
#include "tests/support/MaterialViewFixtures.h"

namespace qvx {
namespace multi_material_rows_bench {

class TRowsContainer : public TQvxObservableObject {
  QVX_METACLASS(TRowsContainer, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "RowsContainer"; }
};

// Goal of BM_MultiMaterialRows/10: under 0.02 s for the merged "Mechanical" root of 10 soils of different models
void BM_MultiMaterialRows(benchmark::State& state) {
  initializeMaterialFramework();
  test::ScopedSoilMaterialsX soils;
  constexpr TMXSoil_MaterialModel kModels[] = {
      mxsmmLinearElastic, mxsmmMohrCoulomb, mxsmmHardeningSoil, mxsmmHardeningSoilSmall, mxsmmSoftSoil,
      mxsmmSoftSoilCreep, mxsmmJointedRock, mxsmmHoekBrown,     mxsmmModifiedCamClay,    mxsmmNGIADP};
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(nullptr, true);
  for (int i = 0; i < state.range(0); ++i)
    list->Add(test::MakeProjectSoilX(kModels[i % std::size(kModels)], "S" + std::to_string(i + 1), i + 1).release());
  const TQvxMaterialXListOfSameType materials(list.get(), false, &TQvxSoilMaterialX::StaticClassType());
  std::int64_t rows = 0;
  for (auto _ : state) {
    QvxPtr<TRowsContainer> container = TRowsContainer::Create(nullptr);
    TMXPropertyCollection* root = TMultiMaterialXTools::CreateRootPropertyCollectionWithAllPublishedIPs(
        container.get(), materials, &TMXPropertyCollection_Soil_Derived_Mechanical::StaticClassType(),
        pcatAddMaterialSet);
    rows = root->GetIntrinsicPropertiesCount() + root->GetUserFeaturesCount();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["top_rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_MultiMaterialRows)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace multi_material_rows_bench
}  // namespace qvx
