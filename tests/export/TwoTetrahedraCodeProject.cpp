// clang-format off
// The data model of the project "Two \"tetrahedra\"" as a code project: its operations rebuild it
// statement by statement. Written by the data-model source export; regenerate it, do not edit it.
#include "tests/support/CodeProjects.h"

namespace qvx::test {
namespace {

class TCodeProject_TwoTetrahedraCodeProject final : public TBaseCodeProject {
public:
  std::string Name() const override { return "TwoTetrahedraCodeProject"; }
  std::string Title() const override { return "Two \"tetrahedra\""; }
  std::unique_ptr<TDataModel> CreateDataModel() const override;

private:
  static void FillDataModel(TDataModel& FDataModel);
  static void FillGenInfo(TDataModel& FDataModel);
  static void FillSoilMat(TDataModel& FDataModel);
  static void FillClusters(TDataModel& FDataModel);
  static void FillNodes(TDataModel& FDataModel);
  static void FillSoil(TDataModel& FDataModel);
  static void FillStressPoints(TDataModel& FDataModel);
  static void FillPhreaticLines(TDataModel& FDataModel);
  static void FillNodeResults(TDataModel& FDataModel);
};

std::unique_ptr<TDataModel> TCodeProject_TwoTetrahedraCodeProject::CreateDataModel() const {
  std::unique_ptr<TDataModel> model = test::CreateDataModel();
  TDataModel& FDataModel = *model;
  FillDataModel(FDataModel);
  FillGenInfo(FDataModel);
  FillSoilMat(FDataModel);
  FillClusters(FDataModel);
  FillNodes(FDataModel);
  FillSoil(FDataModel);
  FillPhreaticLines(FDataModel);

  FDataModel.InitializeSoilElements();
  FillStressPoints(FDataModel);
  FillNodeResults(FDataModel);
  return model;
}

void TCodeProject_TwoTetrahedraCodeProject::FillDataModel(TDataModel& FDataModel) {
  FDataModel.GenInfo()->SetNrNodesPerElement(10);
  FDataModel.SetIs3D(true);
}

void TCodeProject_TwoTetrahedraCodeProject::FillSoilMat(TDataModel&) {}

void TCodeProject_TwoTetrahedraCodeProject::FillGenInfo(TDataModel& FDataModel) {
  TGenInfo& info = *FDataModel.GenInfo();
  info.SetGravityAngle(-90.0);
  info.SetAccelerationX(0.0);
  info.SetAccelerationY(0.0);
  info.SetGravity(9.8100000000000005);
  info.SetWWater(0.0);
  info.SetDeclination(0.0);
  info.SetNrStressPointsPerElement(4);
  info.SetNrMaterialPointsPerElement(0);
  info.SetNrNodes(0);
  info.SetNumIntEl(0);
  info.SetNrSoilElements(0);
  info.SetSmallestElem(0.0);
  info.SetNumSeg(1);
  info.SetNrSideNodes(0);
  info.SetNrSideStressPoints(0);
}

void TCodeProject_TwoTetrahedraCodeProject::FillClusters(TDataModel& FDataModel) {
  TCluster* cluster = nullptr;
  cluster = FDataModel.AddCluster(1);
  cluster->SetSoilMatNo(1);
  cluster->AnticipateSoilElementCount(1);
  cluster = FDataModel.AddCluster(2);
  cluster->SetSoilMatNo(2);
  cluster->AnticipateSoilElementCount(1);
}

void TCodeProject_TwoTetrahedraCodeProject::FillNodes(TDataModel& FDataModel) {
  FDataModel.Nodes().AddNode(1, 0.0, 0.0, 0.0);
  FDataModel.Nodes().AddNode(2, 1.0, 0.0, 0.0);
  FDataModel.Nodes().AddNode(3, 0.0, 1.0, 0.0);
  FDataModel.Nodes().AddNode(4, 0.0, 0.0, 1.0);
  FDataModel.Nodes().AddNode(5, 1.0, 1.0, 1.0);
  FDataModel.Nodes().AddNode(6, 0.5, 0.0, 0.0);
  FDataModel.Nodes().AddNode(7, 0.5, 0.5, 0.0);
  FDataModel.Nodes().AddNode(8, 0.0, 0.5, 0.0);
  FDataModel.Nodes().AddNode(9, 0.0, 0.0, 0.5);
  FDataModel.Nodes().AddNode(10, 0.5, 0.0, 0.5);
  FDataModel.Nodes().AddNode(11, 0.0, 0.5, 0.5);
  FDataModel.Nodes().AddNode(12, 0.5, 1.0, 0.5);
  FDataModel.Nodes().AddNode(13, 1.0, 0.5, 0.5);
  FDataModel.Nodes().AddNode(14, 0.5, 0.5, 1.0);
  FDataModel.Nodes().AddNode(15, 1.0, 0.0, 0.0);
  FDataModel.Nodes().AddNode(16, 0.0, 1.0, 0.0);
  FDataModel.Nodes().AddNode(17, 0.0, 0.0, 1.0);
  FDataModel.Nodes().AddNode(18, 0.5, 0.5, 0.0);
  FDataModel.Nodes().AddNode(19, 0.0, 0.5, 0.5);
  FDataModel.Nodes().AddNode(20, 0.5, 0.0, 0.5);
  FDataModel.Nodes().AddNode(21, 1.0, 0.0, 0.0);
  FDataModel.Nodes().AddNode(22, 0.0, 1.0, 0.0);
  FDataModel.Nodes().AddNode(23, 0.0, 0.0, 1.0);
  FDataModel.Nodes().AddNode(24, 0.5, 0.5, 0.0);
  FDataModel.Nodes().AddNode(25, 0.0, 0.5, 0.5);
  FDataModel.Nodes().AddNode(26, 0.5, 0.0, 0.5);
}

void TCodeProject_TwoTetrahedraCodeProject::FillSoil(TDataModel& FDataModel) {
  FDataModel.AnticipateSoilElementCount(2);
  std::vector<TNode> nodes(10);
  TSoilElem* soil = nullptr;
  TCluster* cluster = nullptr;
  cluster = FDataModel.Clusters().GetClusterByID(1);
  soil = FDataModel.CreateNewSoilElement(1, cluster, true, 0, false);
  nodes.resize(10);
  nodes[0] = FDataModel.Nodes().Get(1);
  nodes[1] = FDataModel.Nodes().Get(2);
  nodes[2] = FDataModel.Nodes().Get(3);
  nodes[3] = FDataModel.Nodes().Get(4);
  nodes[4] = FDataModel.Nodes().Get(6);
  nodes[5] = FDataModel.Nodes().Get(7);
  nodes[6] = FDataModel.Nodes().Get(8);
  nodes[7] = FDataModel.Nodes().Get(9);
  nodes[8] = FDataModel.Nodes().Get(10);
  nodes[9] = FDataModel.Nodes().Get(11);
  soil->SetNodes(nodes);
  soil->TestFilter();
  soil->TestDegenerated();
  soil->SetIsActive(true);
  soil->CalculateDet();

  cluster = FDataModel.Clusters().GetClusterByID(2);
  soil = FDataModel.CreateNewSoilElement(2, cluster, true, 0, false);
  nodes.resize(10);
  nodes[0] = FDataModel.Nodes().Get(5);
  nodes[1] = FDataModel.Nodes().Get(3);
  nodes[2] = FDataModel.Nodes().Get(2);
  nodes[3] = FDataModel.Nodes().Get(4);
  nodes[4] = FDataModel.Nodes().Get(12);
  nodes[5] = FDataModel.Nodes().Get(7);
  nodes[6] = FDataModel.Nodes().Get(13);
  nodes[7] = FDataModel.Nodes().Get(14);
  nodes[8] = FDataModel.Nodes().Get(11);
  nodes[9] = FDataModel.Nodes().Get(10);
  soil->SetNodes(nodes);
  soil->TestFilter();
  soil->TestDegenerated();
  soil->SetIsActive(false);
  soil->CalculateDet();

}

void TCodeProject_TwoTetrahedraCodeProject::FillStressPoints(TDataModel& FDataModel) {
  FDataModel.InitializeStressPoints();
  TSoilElem* soil = nullptr;
  soil = FDataModel.SoilElementList()[0];
  soil->GetStressPoint(0)->SetCoord({0.13819660112501048, 0.13819660112501048, 0.13819660112501048});
  soil->GetStressPoint(1)->SetCoord({0.58541019662496829, 0.13819660112501048, 0.13819660112501048});
  soil->GetStressPoint(2)->SetCoord({0.1381966011250105, 0.58541019662496829, 0.1381966011250105});
  soil->GetStressPoint(3)->SetCoord({0.1381966011250105, 0.1381966011250105, 0.58541019662496829});

  soil = FDataModel.SoilElementList()[1];
  soil->GetStressPoint(0)->SetCoord({0.72360679774997871, 0.72360679774997871, 0.72360679774997894});
  soil->GetStressPoint(1)->SetCoord({0.27639320225002101, 0.72360679774997894, 0.27639320225002101});
  soil->GetStressPoint(2)->SetCoord({0.72360679774997894, 0.27639320225002106, 0.27639320225002106});
  soil->GetStressPoint(3)->SetCoord({0.27639320225002106, 0.27639320225002106, 0.72360679774997894});

}

void TCodeProject_TwoTetrahedraCodeProject::FillNodeResults(TDataModel&) {}

void TCodeProject_TwoTetrahedraCodeProject::FillPhreaticLines(TDataModel& FDataModel) {
}

const bool registered = TCodeProjectList::Instance().Add(std::make_unique<TCodeProject_TwoTetrahedraCodeProject>());

}  // namespace
}  // namespace qvx::test
// clang-format on
