/*
 * Keeps one slot per subsystem interface behind a single mutex and hands out shared ownership of
 * what is registered there. The setters go through Exchange and the getters through Read, so the
 * lock is taken in just those two helpers. The getters differ in what they make of an empty slot:
 * NDMDataLoaders raises, TessikTools and DataProviderRegistry fall back to a default object, and
 * ClassicMaterials and MaterialXLists pass the null on to the caller. The ITessikTools bodies
 * defined here are what that fallback object runs.
 */
#include "loaders/resultfiles/DataLoaderServices.h"

#include <mutex>
#include <utility>

#include "runtime/Exceptions.h"
#include "model/PhaseData.h"
#include "model/datamodel/MshGeometry.h"

namespace qvx {

namespace data_loader_services {

struct TServices {
  std::mutex Lock;
  std::shared_ptr<INDMDataLoaders> NDMDataLoaders;
  std::shared_ptr<ITessikTools> TessikTools;
  std::shared_ptr<IDataProviderRegistry> DataProviderRegistry;
  std::shared_ptr<IClassicMaterials> ClassicMaterials;
  std::shared_ptr<IMaterialXLists> MaterialXLists;
};

// Constructed on the first call, so a registration made during the static initialisation of
// another source file already finds the slots and the mutex ready.
TServices& Services() {
  static TServices services;
  return services;
}

// The old pointer moves into the return value while the lock is held, and the caller lets go of it
// afterwards. The destructor of a withdrawn implementation therefore does not run under Lock,
// which is not recursive, and may itself use these services.
template <class T>
std::shared_ptr<T> Exchange(std::shared_ptr<T>& ASlot, std::shared_ptr<T> AValue) {
  std::lock_guard lock(Services().Lock);
  return std::exchange(ASlot, std::move(AValue));
}

// Copies the pointer under the lock. The caller's copy keeps the implementation alive when another
// thread replaces the registration in the meantime.
template <class T>
std::shared_ptr<T> Read(const std::shared_ptr<T>& ASlot) {
  std::lock_guard lock(Services().Lock);
  return ASlot;
}

}  // namespace data_loader_services

using namespace data_loader_services;

// --- default new-kernel tools: the route switched off ----------------------------------

bool ITessikTools::ConstructTessikMeshInterface(TProjectDir&, TCallType, const std::string&,
                                                std::shared_ptr<IMesh>& AMesh, std::string& AFileName, bool) {
  // The outputs are emptied along with the false, so that a mesh or file name the caller still
  // holds from an earlier call is not taken for the result of this one.
  AMesh.reset();
  AFileName.clear();
  return false;
}

bool ITessikTools::ConstructTessikResultsInterface(const std::string&, const std::string&, TCallType, std::int32_t,
                                                   std::shared_ptr<IResults>& AResults, bool) {
  AResults.reset();
  return false;
}

void ITessikTools::ApplyResultsToDataModel(const std::shared_ptr<IResults>&, TDataModel&) {}

void ITessikTools::LoadCalculationInfoTessik(TDataModel&, std::int32_t, TCalcInfo&, TReached&) {}

std::string ITessikTools::TessikPhaseName(std::int32_t APhaseNr, TProjectDir&, TDataModel& ADataModel) {
  const TPhaseData* phase = ADataModel.GetPhaseData(APhaseNr);
  return phase ? phase->Name() : std::string();
}

// --- the registrations -------------------------------------------------------------------

std::shared_ptr<INDMDataLoaders> TDataLoaderServices::SetNDMDataLoaders(std::shared_ptr<INDMDataLoaders> AValue) {
  return Exchange(Services().NDMDataLoaders, std::move(AValue));
}

std::shared_ptr<INDMDataLoaders> TDataLoaderServices::NDMDataLoaders() {
  auto loaders = Read(Services().NDMDataLoaders);
  if (!loaders) throw Exception("No project database loaders are registered");
  return loaders;
}

std::shared_ptr<ITessikTools> TDataLoaderServices::SetTessikTools(std::shared_ptr<ITessikTools> AValue) {
  return Exchange(Services().TessikTools, std::move(AValue));
}

std::shared_ptr<ITessikTools> TDataLoaderServices::TessikTools() {
  // The default object stays outside the slot: after a lookup that fell back to it, SetTessikTools
  // still answers null as the previous registration.
  if (auto tools = Read(Services().TessikTools)) return tools;
  static const auto defaults = std::make_shared<ITessikTools>();
  return defaults;
}

std::shared_ptr<IDataProviderRegistry> TDataLoaderServices::SetDataProviderRegistry(
    std::shared_ptr<IDataProviderRegistry> AValue) {
  return Exchange(Services().DataProviderRegistry, std::move(AValue));
}

std::shared_ptr<IDataProviderRegistry> TDataLoaderServices::DataProviderRegistry() {
  if (auto registry = Read(Services().DataProviderRegistry)) return registry;
  static const auto defaults = std::make_shared<IDataProviderRegistry>();
  return defaults;
}

std::shared_ptr<IClassicMaterials> TDataLoaderServices::SetClassicMaterials(std::shared_ptr<IClassicMaterials> AValue) {
  return Exchange(Services().ClassicMaterials, std::move(AValue));
}

std::shared_ptr<IClassicMaterials> TDataLoaderServices::ClassicMaterials() { return Read(Services().ClassicMaterials); }

std::shared_ptr<IMaterialXLists> TDataLoaderServices::SetMaterialXLists(std::shared_ptr<IMaterialXLists> AValue) {
  return Exchange(Services().MaterialXLists, std::move(AValue));
}

std::shared_ptr<IMaterialXLists> TDataLoaderServices::MaterialXLists() { return Read(Services().MaterialXLists); }

}  // namespace qvx
