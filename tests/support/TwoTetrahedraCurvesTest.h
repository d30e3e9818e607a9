// A test over the data model of two tetrahedra, with the data model's texts and
// the curve definitions registered once for the suite. Fixtures that add their
// own set-up call this SetUp first.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "features/curves/GlobalCurveDefinitions.h"
#include "model/datamodel/DataModelInit.h"
#include "project/GlobalDataModelDefinitions.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {

class TwoTetrahedraCurvesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    initializeDataModel();
    InitializeGlobalDataModelTexts();
    RegisterCurveDefinitions();
  }
  void SetUp() override {
    FModel = CreateDataModel();
    BuildTwoTetrahedraModel(*FModel);
  }

  std::unique_ptr<TDataModel> FModel;
};

}  // namespace qvx::test
