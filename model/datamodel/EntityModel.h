// The entity model of one open project: builds the entity hierarchy of the data
// model's current phase and step when its root is asked for, and anew whenever
// the data model has moved to another phase or step since. It combines the
// entity description of the phase, the internal entities of every soil
// element, node, stress point and structure of the loaded mesh, and the groups
// it adds itself (fixities, prescribed displacements, water loads, reaction
// forces, nodes, stress points, materials, material points); it resolves the
// description's references, so that an entity can stand at several places, and
// tells its listeners when a new hierarchy exists. The build is guarded: readers
// of several threads asking for an out-of-date model wait for one build.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/MulticastEvent.h"
#include "model/datamodel/EntityDescription.h"

namespace qvx {

class IProjectDirFileNames;
class TEntityRegistry;

QVX_DECLARE_EXCEPTION(EModelException, Exception);

// A description nested deeper than this is refused (real ones nest a few levels).
inline constexpr std::int32_t kMaxEntityDescriptionDepth = 256;

// The description of a phase: the file's document (UTF-8, or UTF-16 after its
// byte-order mark), or the null description when there is no such file.
// EModelException "Could not read an EXX file %s" when the file is no JSON or
// nests deeper than kMaxEntityDescriptionDepth.
TEntityJson ReadEntityDescription(const std::string& APath);
// The same over the bytes of a file.
TEntityJson ParseEntityDescription(std::string_view ABytes, const std::string& APath);

class TModel : public TObject {
public:
  // ADataModel and AProjectDir are not owned.
  TModel(TDataModel* ADataModel, const IProjectDirFileNames* AProjectDir);
  TModel(const TModel&) = delete;
  TModel& operator=(const TModel&) = delete;
  ~TModel() override;

  std::string ClassName() const override { return "TModel"; }

  // The root of the current hierarchy, built first when the model is out of
  // date (then OnModelChanged is raised). A failed build leaves it out of date.
  TEntity* Root();
  // The name of the current phase's root; reads only the description's root
  // object when the model is out of date (and frees the current hierarchy).
  std::string RootName();
  // Through Root (so reading it may rebuild the hierarchy).
  TEntityRegistry& EntityRegistry();
  // The registry's current content, without a rebuild (0 before the first build).
  std::int32_t EntityCount() const;
  TSharedEntityData& SharedEntityData() const { return *FSharedEntityData; }

  TEntity* WaterloadsGroupEntity() const { return FWaterloadsGroupEntity; }
  TEntity* ReactionForces() const { return FReactionForces; }
  TEntity* NodesEntity() const { return FNodesEntity; }
  TEntity* StressPointsEntity() const { return FStressPointsEntity; }
  TEntity* MaterialsEntity() const { return FMaterialsEntity; }
  TEntity* MaterialPointsEntity() const { return FMaterialPointsEntity; }
  std::int32_t PhaseNr() const { return FPhaseNr; }
  std::int32_t StepNr() const { return FStepNr; }
  bool IsUpToDate() const;

  TMulticastEvent<TModel*>& OnModelChanged() { return FOnModelChanged; }
  // Raised by the project's curve points, never by the model itself.
  TMulticastEventNoArgs& OnCurvePointsChanged() { return FOnCurvePointsChanged; }

private:
  void build();
  void createInternalEntities();
  void registerHierarchy();
  void resolveReferences();
  TEntityJson readPhaseDescription() const;
  void forgetHierarchy();

  const IProjectDirFileNames* FProjectDir;
  // Held while the hierarchy is checked, built or freed; recursive, so that a
  // listener of OnModelChanged may read the model again.
  mutable std::recursive_mutex FBuildLock;
  std::int32_t FPhaseNr = -1;
  std::int32_t FStepNr = -1;
  TEntity* FRoot = nullptr;
  // A hierarchy was built before (the next build carries states over).
  bool FHasBuilt = false;
  TMulticastEvent<TModel*> FOnModelChanged{this};
  TMulticastEventNoArgs FOnCurvePointsChanged{this};
  TEntity* FWaterloadsGroupEntity = nullptr;
  TEntity* FReactionForces = nullptr;
  TEntity* FNodesEntity = nullptr;
  TEntity* FStressPointsEntity = nullptr;
  TEntity* FMaterialsEntity = nullptr;
  TEntity* FMaterialPointsEntity = nullptr;
  std::unique_ptr<TSharedEntityData> FSharedEntityData;
};

}  // namespace qvx
