#include "visualization/core/ReportInformation.h"

#include <mutex>
#include <utility>

#include "core/Translate.h"
#include "runtime/Format.h"
#include "runtime/Lists.h"

namespace qvx {

namespace report_information {

constexpr std::int32_t kVectorSize = 3;

constexpr const char* kOnlyForTables = "Information is only available for tables.";
constexpr const char* kOnlyToTables = "Information is only applicable to tables.";
constexpr const char* kOnlyForImages = "Information is only available for images.";
constexpr const char* kOnlyToImages = "Information is only applicable to images.";

std::mutex& ManagerLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<TReportInfoManager_Abstract>& InstalledManager() {
  static std::unique_ptr<TReportInfoManager_Abstract> manager;
  return manager;
}

void CheckIndex(std::int32_t AIndex) {
  if (AIndex < 0) lists_detail::RaiseListIndexError(AIndex);
}

}  // namespace report_information

using namespace report_information;

void TReportInformation::Assign(const TReportInformation& ASource) {
  if (&ASource == this) return;
  FReportCategory = ASource.FReportCategory;
  FOutputType = ASource.FOutputType;
  FHasVector = ASource.FHasVector;
  FContourTypes = ASource.FContourTypes;
  FDescription = ASource.FDescription;
  FMenuText = ASource.FMenuText;
  FShortcut = ASource.FShortcut;
  FScaleGroup = ASource.FScaleGroup;
  FDefaultNSPMPType = ASource.FDefaultNSPMPType;
  FIsAxissymetricDependent = ASource.FIsAxissymetricDependent;
  FID = ASource.FID;
  FAlternativeReportInformation = ASource.FAlternativeReportInformation;
  FIsStepDependent = ASource.FIsStepDependent;
  FProjectTypeSet = ASource.FProjectTypeSet;
  FIsAvailableForMPM = ASource.FIsAvailableForMPM;
  FCallTypeSet = ASource.FCallTypeSet;
  FStructureTypeSet = ASource.FStructureTypeSet;
  FNSPMPTypeSet = ASource.FNSPMPTypeSet;
  FProjectModeSet = ASource.FProjectModeSet;
  FSoilModelSet = ASource.FSoilModelSet;
  FCrossSectionModeSet = ASource.FCrossSectionModeSet;
  FTestableCalculationTypeSet = ASource.FTestableCalculationTypeSet;
  FEnabledGeometryFlags = ASource.FEnabledGeometryFlags;
  FDisabledGeometryFlags = ASource.FDisabledGeometryFlags;
  FReadOnlyGeometryFlags = ASource.FReadOnlyGeometryFlags;
  FEnabledViewFlags = ASource.FEnabledViewFlags;
  FDisabledViewFlags = ASource.FDisabledViewFlags;
  FReadOnlyViewFlags = ASource.FReadOnlyViewFlags;
  FSortOrder = ASource.FSortOrder;
}

bool TReportInformation::IsEqual(const TReportInformation* AOther) const { return AOther && AOther->FID == FID; }

int TReportInformation::Comparer(const TReportInformation* ALeft, const TReportInformation* ARight) {
  if (ALeft->FSortOrder < ARight->FSortOrder) return -1;
  return ALeft->FSortOrder > ARight->FSortOrder ? 1 : 0;
}

void TReportInformation::SetOutputType(TReportOutputType AValue) {
  if (AValue == FOutputType) return;
  FOutputType = AValue;
  FContourTypes.clear();
}

void TReportInformation::Require(TReportOutputType AKind, const char* AMessage) const {
  if (FOutputType != AKind) throw EReportException(AMessage);
}

void TReportInformation::CheckIsImage() const { Require(TReportOutputType::otImage, kOnlyForImages); }

TContourType TReportInformation::Entry(std::int32_t AIndex) const {
  CheckIndex(AIndex);
  return AIndex < static_cast<std::int32_t>(FContourTypes.size()) ? FContourTypes[static_cast<std::size_t>(AIndex)]
                                                                  : TContourType::ctNone;
}

void TReportInformation::SetEntry(std::int32_t AIndex, TContourType AValue) {
  CheckIndex(AIndex);
  if (AIndex >= static_cast<std::int32_t>(FContourTypes.size()))
    FContourTypes.resize(static_cast<std::size_t>(AIndex) + 1, TContourType::ctNone);
  FContourTypes[static_cast<std::size_t>(AIndex)] = AValue;
}

std::int32_t TReportInformation::ContourCount() const {
  Require(TReportOutputType::otTable, kOnlyForTables);
  return static_cast<std::int32_t>(FContourTypes.size());
}

std::vector<TContourType> TReportInformation::ValueColumns() const {
  Require(TReportOutputType::otTable, kOnlyForTables);
  std::vector<TContourType> values;
  for (const TContourType type : FContourTypes)
    if (type != TContourType::ctX && type != TContourType::ctY && type != TContourType::ctZ) values.push_back(type);
  return values;
}

void TReportInformation::SetContourCount(std::int32_t AValue) {
  Require(TReportOutputType::otTable, kOnlyToTables);
  FContourTypes.resize(static_cast<std::size_t>(std::max(AValue, 0)), TContourType::ctNone);
}

TContourType TReportInformation::GetContourType(std::int32_t AIndex) const {
  Require(TReportOutputType::otTable, kOnlyForTables);
  return Entry(AIndex);
}

void TReportInformation::SetContourType(std::int32_t AIndex, TContourType AValue) {
  Require(TReportOutputType::otTable, kOnlyToTables);
  SetEntry(AIndex, AValue);
}

bool TReportInformation::HasVector() const {
  Require(TReportOutputType::otImage, kOnlyForImages);
  return FHasVector;
}

void TReportInformation::SetHasVector(bool AValue) {
  Require(TReportOutputType::otImage, kOnlyToImages);
  if (AValue == FHasVector) return;
  FHasVector = AValue;
  if (AValue) {
    FContourTypes.insert(FContourTypes.begin(), kVectorSize, TContourType::ctNone);
  } else {
    const auto drop = std::min<std::size_t>(kVectorSize, FContourTypes.size());
    FContourTypes.erase(FContourTypes.begin(), FContourTypes.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

TContourVectorType TReportInformation::VectorContour() const {
  Require(TReportOutputType::otImage, kOnlyForImages);
  if (!FHasVector) throw EReportException("No vector data available for this image.");
  return {Entry(0), Entry(1), Entry(2)};
}

void TReportInformation::SetVectorContour(const TContourVectorType& AValue) {
  Require(TReportOutputType::otImage, kOnlyToImages);
  if (!FHasVector) throw EReportException("Vector data cannot be applied to this image.");
  for (std::int32_t i = 0; i < kVectorSize; ++i) SetEntry(i, AValue[static_cast<std::size_t>(i)]);
}

std::int32_t TReportInformation::ScalarCount() const {
  Require(TReportOutputType::otImage, kOnlyForImages);
  const auto count = static_cast<std::int32_t>(FContourTypes.size());
  if (!FHasVector) return count;
  return count > kVectorSize ? count - kVectorSize : 0;
}

TContourType TReportInformation::GetScalarContour(std::int32_t AIndex) const {
  Require(TReportOutputType::otImage, kOnlyForImages);
  CheckIndex(AIndex);
  return Entry(AIndex + (FHasVector ? kVectorSize : 0));
}

void TReportInformation::SetScalarContour(std::int32_t AIndex, TContourType AValue) {
  Require(TReportOutputType::otImage, kOnlyToImages);
  CheckIndex(AIndex);
  SetEntry(AIndex + (FHasVector ? kVectorSize : 0), AValue);
}

TContourType TReportInformation::GetLeadingContourType() const {
  const auto count = static_cast<std::int32_t>(FContourTypes.size());
  if (count == 0) return kNoLeadingContourType;
  if (FHasVector) {
    if (count < kVectorSize) return kNoLeadingContourType;
    if (count > kVectorSize) return FContourTypes[kVectorSize];
  }
  return FContourTypes[0];
}

bool TReportInformation::HasPlasticPoints() const {
  return !(FEnabledGeometryFlags & PlasticPointGeometryFlags()).Empty();
}

std::string TReportInformation::GetTextWithUnits(const std::string& AText) const {
  if (!IsImage() || !HasScalar()) return AText;
  const TContourType leading = GetLeadingContourType();
  const std::string symbol =
      leading == TContourType::ctPlasticPoint ? std::string() : TranslateText(ContourTypeCaptions()[leading]);
  std::string result = AText.empty() ? symbol : AText;
  if (!symbol.empty() && result != symbol) result += " " + symbol;
  return result;
}

const TReportInformation& TReportInfoManager_Abstract::Items(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException("Argument out of range");
  return ItemAt(AIndex);
}

std::int32_t TReportInfoManager_Abstract::IndexOfID(std::int32_t AID) const {
  const std::int32_t count = Count();
  for (std::int32_t i = 0; i < count; ++i)
    if (ItemAt(i).FID == AID) return i;
  return -1;
}

const TReportInfoManager_Abstract* GetReportInfoManager() {
  std::lock_guard lock(ManagerLock());
  return InstalledManager().get();
}

std::unique_ptr<TReportInfoManager_Abstract> SetReportInfoManager(
    std::unique_ptr<TReportInfoManager_Abstract> AManager) {
  std::lock_guard lock(ManagerLock());
  std::swap(InstalledManager(), AManager);
  return AManager;
}

const TReportInfoManager_Abstract& ReportInfoManager() {
  const TReportInfoManager_Abstract* manager = GetReportInfoManager();
  if (!manager) throw Exception("No report catalogue is installed.");
  return *manager;
}

}  // namespace qvx
