#include "visualization/core/ReportInformation.h"

#include <mutex>
#include <utility>

#include "runtime/Format.h"
#include "runtime/Lists.h"

namespace qvx {

namespace report_information {

constexpr std::int32_t kVectorSize = 3;

std::mutex& ManagerLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<TReportInfoManager_Abstract>& InstalledManager() {
  static std::unique_ptr<TReportInfoManager_Abstract> manager;
  return manager;
}

}  // namespace report_information

using namespace report_information;

void TReportInformation::Assign(const TReportInformation& ASource) {
  if (&ASource == this) return;
  FID = ASource.FID;
  FOutputType = ASource.FOutputType;
  FContourTypes = ASource.FContourTypes;
  FHasVector = ASource.FHasVector;
  FEnabledGeometryFlags = ASource.FEnabledGeometryFlags;
  FDisabledGeometryFlags = ASource.FDisabledGeometryFlags;
  FEnabledViewFlags = ASource.FEnabledViewFlags;
  FDisabledViewFlags = ASource.FDisabledViewFlags;
  FScaleGroup = ASource.FScaleGroup;
  FAlternativeReportInformation = ASource.FAlternativeReportInformation;
  FProjectTypeSet = ASource.FProjectTypeSet;
  FCallTypeSet = ASource.FCallTypeSet;
  FStructureTypeSet = ASource.FStructureTypeSet;
  FCrossSectionModeSet = ASource.FCrossSectionModeSet;
  FDescription = ASource.FDescription;
  FUnits = ASource.FUnits;
}

bool TReportInformation::IsEqual(const TReportInformation* AOther) const { return AOther && AOther->FID == FID; }

void TReportInformation::RequireImage() const {
  if (!IsImage()) throw EReportInformation("Information is only available for images.");
}

bool TReportInformation::HasVector() const {
  RequireImage();
  return FHasVector;
}

std::array<TContourType, 3> TReportInformation::VectorContour() const {
  RequireImage();
  if (!FHasVector || static_cast<std::int32_t>(FContourTypes.size()) < kVectorSize)
    throw EArgumentOutOfRangeException("Argument out of range");
  return {FContourTypes[0], FContourTypes[1], FContourTypes[2]};
}

std::int32_t TReportInformation::ScalarCount() const {
  RequireImage();
  const auto count = static_cast<std::int32_t>(FContourTypes.size());
  if (!FHasVector) return count;
  return count > kVectorSize ? count - kVectorSize : 0;
}

TContourType TReportInformation::GetScalarContour(std::int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= ScalarCount()) throw EArgumentOutOfRangeException("Argument out of range");
  return FContourTypes[static_cast<std::size_t>(AIndex + (FHasVector ? kVectorSize : 0))];
}

TContourType TReportInformation::GetLeadingContourType() const {
  RequireImage();
  const auto count = static_cast<std::int32_t>(FContourTypes.size());
  if (count == 0) return kNoLeadingContourType;
  if (FHasVector) {
    if (count > kVectorSize) return FContourTypes[kVectorSize];
    if (count < kVectorSize) return kNoLeadingContourType;
  }
  return FContourTypes[0];
}

bool TReportInformation::HasPlasticPoints() const {
  return !(FEnabledGeometryFlags & PlasticPointGeometryFlags()).Empty();
}

std::string TReportInformation::DescriptionWithUnits() const {
  if (FUnits.empty()) return FDescription;
  return FDescription + " " + FUnits;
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
