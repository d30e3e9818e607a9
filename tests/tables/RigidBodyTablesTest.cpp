// The rigid-body result tables over a data model with three rigid-body
// structures of two bodies: one row per body sorted by name, the tables of a
// static and of a dynamic calculation, units and free prescribed values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/tables/TableDataRigidBodyResults.h"
#include "model/CalcInfo.h"
#include "model/GenInfo.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "tests/support/FakeVisualizationProject.h"
#include "tests/support/ModelFixtures.h"

namespace qvx::test {
namespace rigid_body_tables_test {

// Bodies 1 and 2: "Body_2" with two structures, "Body_10" with one.
struct TRigidBodies {
  TRigidBodies() {
    for (int i = 1; i <= 2; ++i) {
      Results.push_back(std::make_unique<TRigidBodyResult>(i));
      Configurations.push_back(std::make_unique<TRigidBodyConfiguration>());
    }
    Results[0]->TotalDisplacement = {3, 4, 0};
    Results[1]->PrescribedDisplacement = {0.5, 1e20, 0};
    TDataModel& model = *Project.GetDataModel();
    const auto add = [&](int ABody) {
      model.StructureList().Add(new TStructureRigidBody(model.StructureList().Count() + 1, Results[ABody].get(),
                                                        Configurations[ABody].get()));
    };
    add(0);
    add(0);
    add(1);
    model.FillStructureTypeList();
  }
  std::vector<std::unique_ptr<TRigidBodyResult>> Results;
  std::vector<std::unique_ptr<TRigidBodyConfiguration>> Configurations;
  // An empty model of the bodies alone.
  FakeVisualizationProject Project{CreateDataModel(), TProjectType::ptQuelto3DComplete};
};

TEST(RigidBodyRows, OneRowPerBodySortedByName) {
  TRigidBodies f;
  const TStructureList& bodies = f.Project.GetDataModel()->GetStructureTypeList(TStructureType::fsRigidBody);
  ASSERT_EQ(bodies.Count(), 3);
  const TRigidBodyRows rows = CreateRowDataList(
      bodies, [](const TStructure& AStructure) { return AStructure.ID() <= 2 ? "Body_2" : "body_10"; });
  ASSERT_EQ(rows.size(), 2u);
  // By name without regard to case: "body_10" before "Body_2".
  EXPECT_EQ(rows[0]->Name(), "body\\_10");
  EXPECT_EQ(rows[1]->Name(), "Body\\_2");
  EXPECT_EQ(rows[1]->RigidBodyResult(), f.Results[0].get());
  EXPECT_EQ(rows[1]->RigidBodyConfiguration(), f.Configurations[0].get());
  // Without entities each body is named by its number.
  const TRigidBodyRows unnamed = CreateRowDataList(bodies, static_cast<const TEntityRegistry*>(nullptr));
  ASSERT_EQ(unnamed.size(), 2u);
  EXPECT_EQ(unnamed[0]->Name(), "1");
}

TEST(RigidBodyTables, FourTablesOfAStaticCalculationFiveOfADynamicOne) {
  TRigidBodies f;
  f.Project.SetPhaseStepDescription("Phase 1, step 3");
  auto data = TTabelDataModel::Create<TTableDataRigidBodyResults>(&f.Project);
  EXPECT_EQ(data->Caption(), "Rigid body results, Phase 1, step 3");
  ASSERT_EQ(data->NrTabels(), 4);
  const std::vector<std::string> captions{"Coordinates", "Deformations", "Forces", "Prescribed displacements"};
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(data->TableManager(t)->Caption(), captions[static_cast<std::size_t>(t)]);
    EXPECT_EQ(data->RowList(t).Count(), 2);
  }
  EXPECT_EQ(data->TableManager(0)->ColumnList().Count(), 7);
  EXPECT_EQ(data->TableManager(1)->ColumnList().Count(), 22);
  EXPECT_EQ(data->TableManager(2)->ColumnList().Count(), 33);
  EXPECT_EQ(data->TableManager(3)->ColumnList().Count(), 8);
  // |u| of body 1 is the length of (3, 4, 0), in the presentation units.
  const TColumn& length = *data->TableManager(1)->ColumnList()[1];
  const TGenInfo& units = *f.Project.GetDataModel()->GenInfo();
  EXPECT_DOUBLE_EQ(length.GetAsDouble(0),
                   units.GetPresentationValueFromStorage(5.0, TQuantityType_DataModel::qtdmDistance));
  EXPECT_EQ(length.DataUnit(), units.QuantityTypeToString(TQuantityType_DataModel::qtdmDistance));
  EXPECT_EQ(data->TableManager(1)->ColumnList()[0]->GetAsString(0), "1");
  EXPECT_EQ(data->TableManager(1)->ColumnList()[0]->DataUnit(), "");
  // A prescribed displacement of 1e20 is free and invalid for the statistics.
  const TColumn& uy = *data->TableManager(3)->ColumnList()[3];
  EXPECT_EQ(data->TableManager(3)->ColumnList()[3]->Header(), "u_y");
  EXPECT_EQ(uy.GetAsString(1), "Free");
  const auto* adaptor = static_cast<const TColumnDataAdaptorRigidBodyResults*>(uy.ColumnDataAdaptor());
  EXPECT_FALSE(adaptor->IsValidDouble(1e20));
  EXPECT_TRUE(adaptor->IsValidDouble(0.5));
  EXPECT_NE(data->TableManager(3)->ColumnList()[2]->GetAsString(1), "Free");

  f.Project.GetDataModel()->CalcInfo()->SetCalculationTypeFromPhase(4);  // dynamic
  auto dynamic = TTabelDataModel::Create<TTableDataRigidBodyResults>(&f.Project);
  ASSERT_EQ(dynamic->NrTabels(), 5);
  EXPECT_EQ(dynamic->TableManager(2)->Caption(), "Dynamics");
  EXPECT_EQ(dynamic->TableManager(2)->ColumnList().Count(), 19);
}

TEST(RigidBodyTables, AnUnknownPropertyIsAnError) {
  const auto beyond = static_cast<TRigidBodyResultPropertyIndex>(85);
  EXPECT_THROW(TColumnDataAdaptorRigidBodyResults::GetHeader(beyond), Exception);
  EXPECT_THROW(TColumnDataAdaptorRigidBodyResults::QuantityTypeOf(beyond), Exception);
  EXPECT_EQ(TColumnDataAdaptorRigidBodyResults::GetHeader(TRigidBodyResultPropertyIndex::rbrpiName), "Name");
  EXPECT_EQ(TColumnDataAdaptorRigidBodyResults::QuantityTypeOf(TRigidBodyResultPropertyIndex::rbrpiVelocityRotationZ),
            TQuantityType_DataModel::qtdmRotationalVelocity);
}

}  // namespace rigid_body_tables_test
}  // namespace qvx::test
