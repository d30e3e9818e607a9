// Fixtures of the curve generation dialog: a small report catalogue installed
// for one test (ScopedCatalogue), and curve data in memory with points chosen
// before and after the calculation, displacements everywhere and accelerations
// at two points (CurveGenerationData).
//
//   test::ScopedCatalogue catalogue;
//   TReportCategory* deformations = catalogue.Category("Deformations", nullptr, true, true, 1);
//   catalogue.Item(deformations, TContourType::ctUx, "Ux");
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "features/curves/CurveDataContainer.h"
#include "features/curves/GlobalCurveDefinitions.h"
#include "features/reports/ReportInfoManager.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/NodeStressPoints.h"
#include "tests/support/CurveStepFiles.h"
#include "tests/support/ModelFixtures.h"
#include "visualization/core/ReportInformation.h"

namespace qvx::test {

// A small catalogue installed for one test: categories and image items of soil nodes and stress points.
class ScopedCatalogue {
public:
  ScopedCatalogue() {
    auto manager = std::make_unique<TReportInfoManager>();
    FManager = manager.get();
    FPrevious = SetReportInfoManager(std::move(manager));
  }
  ~ScopedCatalogue() { SetReportInfoManager(std::move(FPrevious)); }

  TReportCategory* Category(const std::string& AName, TReportCategory* AParent, bool AMainMenu, bool ASpawner,
                            std::int32_t ASort) {
    auto category = std::make_unique<TReportCategory>();
    category->FName = AName;
    category->FDescription = AName;
    category->FMenuText = "&" + AName;
    category->FParent = AParent;
    category->FIsMainMenuItem = AMainMenu;
    category->FIsChildMenuSpawner = ASpawner;
    category->FSortOrder = ASort;
    return FManager->ReportCategoryList().Add(std::move(category));
  }
  TReportInformation* Item(TReportCategory* ACategory, TContourType AContourType, const std::string& AMenuText,
                           std::int32_t ASort = 0) {
    auto item = std::make_unique<TReportInformation>();
    item->FReportCategory = ACategory;
    item->SetOutputType(TReportOutputType::otImage);
    item->SetScalarContour(0, AContourType);
    item->FMenuText = AMenuText;
    item->FCrossSectionModeSet = {TCrossSectionType::cstNone};
    item->FCallTypeSet = {TCallType::cltCalculationResults};
    item->FStructureTypeSet = {TStructureType::fsSoil};
    item->FProjectTypeSet = TProjectTypeSet::All();
    item->FProjectModeSet = TProjectModeSet::All();
    item->FIsStepDependent = true;
    item->FNSPMPTypeSet = {TNSPMPType::nspmpNode, TNSPMPType::nspmpStressPoint};
    item->FSortOrder = ASort;
    return FManager->ReportInformationList().Add(std::move(item));
  }

private:
  TReportInfoManager* FManager = nullptr;
  std::unique_ptr<TReportInfoManager_Abstract> FPrevious;
};

// Pre-calculation points: node 1 and stress point 1; post-calculation points: nodes 2 and 3. Node 2 and
// stress point 1 hold accelerations; every point holds displacements; the steps hold the step number.
class CurveGenerationData {
public:
  CurveGenerationData() {
    RegisterCurveDefinitions();
    BuildTwoTetrahedraModel(*FModel);
    auto pre = std::make_unique<TFakeDataForCurves>(*FModel);
    pre->AddNode(1);
    pre->AddStressPoint(1);
    auto post = std::make_unique<TFakeDataForCurves>(*FModel);
    post->AddNode(2);
    post->AddNode(3);
    FPre = pre.get();
    FPost = post.get();
    for (TFakeDataForCurves* data : {FPre, FPost}) {
      data->Steps.push_back(TStepData::Initialized());
      data->Steps[0].ProjectData[1] = 1;
      for (const auto& point : data->Points) data->Store().SetResultData(*point, 0, TContourType::ctUx, 0, 0.5);
    }
    FPre->Store().SetResultData(*FPre->Points[1], 0, TContourType::ctAx, 0, 0.1);
    FPost->Store().SetResultData(*FPost->Points[0], 0, TContourType::ctAx, 0, 0.2);
    FData = std::make_unique<TCurveDataContainer>(std::move(pre), std::move(post));
    Displacements = Catalogue.Category("Deformations", nullptr, true, true, 1);
    UxItem = Catalogue.Item(Displacements, TContourType::ctUx, "Ux", 2);
    Catalogue.Item(Displacements, TContourType::ctUy, "Uy", 1);
    Accelerations = Catalogue.Category("Accelerations", Displacements, false, false, 3);
    Catalogue.Item(Accelerations, TContourType::ctAx, "ax");
  }
  ~CurveGenerationData() { ClearCurveDefinitions(); }

  void SetDynamic() {
    for (TFakeDataForCurves* data : {FPre, FPost}) data->Steps[0].ProjectData[3] = 0.01;
  }

  std::unique_ptr<TDataModel> FModel = CreateDataModel();
  TFakeDataForCurves* FPre = nullptr;
  TFakeDataForCurves* FPost = nullptr;
  std::unique_ptr<TCurveDataContainer> FData;
  ScopedCatalogue Catalogue;
  TReportCategory* Displacements = nullptr;
  TReportCategory* Accelerations = nullptr;
  TReportInformation* UxItem = nullptr;
};

}  // namespace qvx::test
