#include "results/ResultsInit.h"

#include "core/ConvenientEnum.h"
#include "core/HiddenSettings.h"
#include "model/datamodel/DataModelInit.h"
#include "results/ContourTypeAliasRegistry.h"
#include "results/DataProvider.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "results/ProviderResultData.h"
#include "runtime/UnitGuard.h"

namespace qvx {

namespace results_init {
UnitGuard guard;
TResultDataFactory previousFactory;
INDMResultValueServices* previousServices = nullptr;
}  // namespace results_init

void initializeResults() {
  if (!results_init::guard.Enter()) return;
  initializeDataModel();
  TNDMInvolvement::DeclareResultCodeTexts();
  SetReturnDefaultOnAllExceptions(GetHiddenSetting("VISTAR_GETDATA_RETURN_DEFAULT_ON_ERROR"));
  results_init::previousFactory =
      SetResultDataFactory([](const TResultData::TCreateArgs& AArgs) -> std::unique_ptr<TResultData> {
        return std::make_unique<TProviderResultData>(AArgs);
      });
  TContourTypeAliasRegistry::Initialize();
  TFacadeResultValuesSupplier::Initialize();
  results_init::previousServices = SetNDMResultValueServices(&FacadeResultValueServices());
}

void finalizeResults() {
  if (!results_init::guard.Leave()) return;
  SetNDMResultValueServices(results_init::previousServices);
  TFacadeResultValuesSupplier::Finalize();
  TContourTypeAliasRegistry::Finalize();
  SetResultDataFactory(std::move(results_init::previousFactory));
  SetReturnDefaultOnAllExceptions(false);
  TConvenientEnum<TNDMResultCode>::ResetDeclarations();
  finalizeDataModel();
}

}  // namespace qvx
