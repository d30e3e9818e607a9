// A small report catalogue for the visualization's tests: the items the
// visualization names ("Deformed mesh" with ID 235, "Connectivity plot",
// "Total displacements", "Quality", "Table of quality", "State parameter",
// "Calculated results", which is also the calculation-parameter item) and a
// displacement vector, a stress, a temperature, a structure force and an
// envelope of structure forces. Every item may be shown in every project
// type, call type, structure type and cross section unless a test narrows it.
//
//   ScopedReportCatalogue catalogue;            // installed for the test
//   catalogue->Stress().FStructureTypeSet = {};   // narrowed
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "visualization/core/ReportInformation.h"

namespace qvx::test {

// An image item of these contour types, shown everywhere.
inline std::unique_ptr<TReportInformation> MakeImageItem(std::int32_t AID, std::string ADescription,
                                                         std::initializer_list<TContourType> AContourTypes,
                                                         bool AHasVector, TScaleGroup AScaleGroup) {
  auto item = std::make_unique<TReportInformation>();
  item->FID = AID;
  item->FDescription = std::move(ADescription);
  item->FOutputType = TReportOutputType::otImage;
  item->FContourTypes = AContourTypes;
  item->FHasVector = AHasVector;
  item->FScaleGroup = AScaleGroup;
  item->FProjectTypeSet = TProjectTypeSet::All();
  item->FCallTypeSet = TCallTypeSet::All();
  item->FStructureTypeSet = TStructureTypeSet::All();
  item->FCrossSectionModeSet = TCrossSectionSet::All();
  return item;
}

class TTestReportCatalogue final : public TReportInfoManager_Abstract {
public:
  static constexpr std::int32_t kConnectivityPlotID = 236;
  static constexpr std::int32_t kTotalDisplacementsID = 1;
  static constexpr std::int32_t kQualityID = 300;
  static constexpr std::int32_t kTableOfQualityID = 301;
  static constexpr std::int32_t kStateParameterID = 400;
  static constexpr std::int32_t kCalculatedResultsID = 401;
  static constexpr std::int32_t kDisplacementVectorID = 2;
  static constexpr std::int32_t kStressID = 10;
  static constexpr std::int32_t kTemperatureID = 20;
  static constexpr std::int32_t kStructureForceID = 30;
  static constexpr std::int32_t kEnvelopeID = 31;

  TTestReportCatalogue() {
    using enum TContourType;
    using enum TScaleGroup;
    FDeformedMesh =
        Add(MakeImageItem(kDeformedMeshReportID, "Deformed mesh", {ctUx, ctUy, ctUz, ctUtot}, true, sgDeformation));
    FConnectivityPlot =
        Add(MakeImageItem(kConnectivityPlotID, "Connectivity plot", {ctCUx, ctCUy, ctCUz}, true, sgConnectivityPlot));
    FTotalDisplacements =
        Add(MakeImageItem(kTotalDisplacementsID, "Total displacements", {ctUtot}, false, sgTotalDisplacement));
    FDisplacementVector = Add(MakeImageItem(kDisplacementVectorID, "Total displacement arrows", {ctUx, ctUy, ctUz},
                                            true, sgTotalDisplacement));
    FStress = Add(MakeImageItem(kStressID, "Effective stress xx", {ctSigxxE}, false, sgStress));
    FTemperature = Add(MakeImageItem(kTemperatureID, "Temperature", {ctTemperature}, false, sgTemperature));
    FStructureForce = Add(
        MakeImageItem(kStructureForceID, "Axial force N", {ctLinearStructureN}, false, sgStructuralForcesNormalForce));
    FStructureForce->FStructureTypeSet = {TStructureType::fsBeam, TStructureType::fsEmbeddedPile,
                                          TStructureType::fsNodeToNodeAnchor};
    FEnvelope = Add(MakeImageItem(kEnvelopeID, "Axial force N envelope",
                                  {ctLinearStructureN, ctLinearStructureN_EnvelopeMin, ctLinearStructureN_EnvelopeMax},
                                  false, sgStructuralForcesNormalForce));
    FEnvelope->FStructureTypeSet = FStructureForce->FStructureTypeSet;
    FQuality = Add(MakeImageItem(kQualityID, "Quality", {ctQualityLength}, false, sgUndefined));
    FTableOfQuality = Add(MakeImageItem(kTableOfQualityID, "Table of quality", {ctQualityLength}, false, sgUndefined));
    FTableOfQuality->FOutputType = TReportOutputType::otTable;
    FStateParameter =
        Add(MakeImageItem(kStateParameterID, "State parameter", {ctStateParameter}, false, sgStateParameter));
    FCalculatedResults =
        Add(MakeImageItem(kCalculatedResultsID, "Calculated results", {ctCalcParameter}, false, sgUndefined));
  }

  std::int32_t Count() const override { return static_cast<std::int32_t>(FItems.size()); }
  const TReportInformation* NamedItem(TNamedReportItem AItem) const override {
    switch (AItem) {
      case TNamedReportItem::nriDeformedMesh: return FDeformedMesh;
      case TNamedReportItem::nriConnectivityPlot: return FConnectivityPlot;
      case TNamedReportItem::nriTotalDisplacements: return FTotalDisplacements;
      case TNamedReportItem::nriQuality: return FQuality;
      case TNamedReportItem::nriTableOfQuality: return FTableOfQuality;
      case TNamedReportItem::nriStateParameter: return FStateParameter;
      case TNamedReportItem::nriCalculatedResults: return FCalculatedResults;
    }
    return nullptr;
  }
  const TReportInformation* CalcParameterItem() const override { return FCalculatedResults; }

  // The items, open to changes by a test.
  TReportInformation& DeformedMesh() { return *FDeformedMesh; }
  TReportInformation& ConnectivityPlot() { return *FConnectivityPlot; }
  TReportInformation& TotalDisplacements() { return *FTotalDisplacements; }
  TReportInformation& DisplacementVector() { return *FDisplacementVector; }
  TReportInformation& Stress() { return *FStress; }
  TReportInformation& Temperature() { return *FTemperature; }
  TReportInformation& StructureForce() { return *FStructureForce; }
  TReportInformation& Envelope() { return *FEnvelope; }
  TReportInformation& Quality() { return *FQuality; }
  TReportInformation& TableOfQuality() { return *FTableOfQuality; }
  TReportInformation& StateParameter() { return *FStateParameter; }
  TReportInformation& CalculatedResults() { return *FCalculatedResults; }

  // Appends an item (kept to the catalogue's end) and answers it.
  TReportInformation* Add(std::unique_ptr<TReportInformation> AItem) {
    FItems.push_back(std::move(AItem));
    return FItems.back().get();
  }

protected:
  const TReportInformation& ItemAt(std::int32_t AIndex) const override {
    return *FItems[static_cast<std::size_t>(AIndex)];
  }

private:
  std::vector<std::unique_ptr<TReportInformation>> FItems;
  TReportInformation* FDeformedMesh = nullptr;
  TReportInformation* FConnectivityPlot = nullptr;
  TReportInformation* FTotalDisplacements = nullptr;
  TReportInformation* FDisplacementVector = nullptr;
  TReportInformation* FStress = nullptr;
  TReportInformation* FTemperature = nullptr;
  TReportInformation* FStructureForce = nullptr;
  TReportInformation* FEnvelope = nullptr;
  TReportInformation* FQuality = nullptr;
  TReportInformation* FTableOfQuality = nullptr;
  TReportInformation* FStateParameter = nullptr;
  TReportInformation* FCalculatedResults = nullptr;
};

// Installs a fresh test catalogue for the life of the guard; the previous one afterwards.
class ScopedReportCatalogue {
public:
  ScopedReportCatalogue() {
    auto catalogue = std::make_unique<TTestReportCatalogue>();
    FCatalogue = catalogue.get();
    FPrevious = SetReportInfoManager(std::move(catalogue));
  }
  ~ScopedReportCatalogue() { SetReportInfoManager(std::move(FPrevious)); }
  ScopedReportCatalogue(const ScopedReportCatalogue&) = delete;
  ScopedReportCatalogue& operator=(const ScopedReportCatalogue&) = delete;

  TTestReportCatalogue* operator->() const { return FCatalogue; }
  TTestReportCatalogue& operator*() const { return *FCatalogue; }

private:
  TTestReportCatalogue* FCatalogue = nullptr;
  std::unique_ptr<TReportInfoManager_Abstract> FPrevious;
};

}  // namespace qvx::test
