// What the results install for every viewer project manager: the mapper of
// the loaded project's result types, the clearing of the database-involvement
// record, and the recognition of results changed on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/ResultData.h"
#include "project/manager/VistarProjectServices.h"
#include "results/FacadeResultValuesSupplier.h"
#include "results/NDMInvolvement.h"
#include "tests/support/AtomicProviderFixtures.h"
#include "tests/support/FakeDataProviders.h"
#include "tests/support/ModelFixtures.h"

namespace qvx {
namespace project_manager_result_services_test {

using enum TContourType;
using enum TStructureType;

TEST(ProjectManagerResultServicesTest, TheResultsServeEveryProjectManager) {
  test::ScopedNDMInvolvement involvement;
  std::unique_ptr<IVistarResultServices> services = CreateVistarResultServices(nullptr);
  ASSERT_NE(services, nullptr);

  // The mapper of the data model: kernel results offer the fixed soil list.
  auto model = test::CreateDataModel();
  model->SetIs3D(true);
  model->SetCallType(TCallType::cltCalculationResults);
  model->ResultData()->SetTessikResults(test::KernelResults(10, 4));
  const std::unique_ptr<IVistarResultTypeMapper> mapper = services->CreateResultTypeMapper(*model);
  ASSERT_NE(mapper, nullptr);
  EXPECT_TRUE(mapper->IsContourOfStructure(ctPWater, fsSoil));
  EXPECT_FALSE(mapper->IsContourOfStructure(ctPWater, fsBeam));

  const std::int64_t before = TNDMInvolvement::ChangeCounter();
  services->ClearInvolvementRecord();
  EXPECT_EQ(TNDMInvolvement::ChangeCounter(), before + 1);

  // Only the supplier's own error says that the project changed on disk.
  EXPECT_TRUE(services->IsProjectModifiedOnDisk(EFacadeResultValuesSupplierProjectModified("changed")));
  EXPECT_FALSE(services->IsProjectModifiedOnDisk(EFacadeResultValuesSupplier("failed")));
  EXPECT_FALSE(services->IsProjectModifiedOnDisk(Exception("other")));
}

}  // namespace project_manager_result_services_test
}  // namespace qvx
