// The per-phase feature data loaders of the project database: each copies the
// phase values of the staged features of one structure type (wells, drains,
// anchors, soils, ...) from the database into the structures and the phase
// data of the data model. A loader is made for one structure type of one phase
// load, runs Load once and is freed with the phase load.
//
// Every loader class has a class reference (TNDMFeatureDataLoaderClass) that
// answers which structure types the class loads and constructs an instance;
// the loader registry keeps these references. A class declares its reference
// with QVX_FEATURE_LOADER_CLASS and answers the class-level DoSupports.
//
// Loaders raise Exception with a fixed English message; the first failure ends
// the phase load and what was written before it stays.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "core/QvxIntegerList.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"
#include "platform/os/Guid.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TFMOStagedUserFeature;
class TFMOStagedUserFeaturePhaseState;
class TNDMFeatureDataLoader;
class TPhaseParameterReader;
class TProjectDBFacade_Abstract;
class TStructure;
class TStructureList;
class TSUFPhaseParameterReader;
struct TPhaseLoaderData;

// The order in which the phase data loader walks the structure table of the
// phase loader data: the feature loaders are made, and run, in this order (the
// point-support anchors before the fixed anchors, the soils before the wells,
// the point loads before the line and distributed loads, ...).
inline constexpr std::array<TStructureType, 35> NDMStructureTableOrder = {
    TStructureType::fsNodeFixity,
    TStructureType::fsWall,
    TStructureType::fsDiscontinuity3D,
    TStructureType::fsNodeToNodeAnchor,
    TStructureType::fsBeam,
    TStructureType::fsDiscontinuity2D,
    TStructureType::fsPointSupport,
    TStructureType::fsSoil,
    TStructureType::fsEmbeddedPileRow,
    TStructureType::fsHeatpipe,
    TStructureType::fsWell,
    TStructureType::fsPlate2D,
    TStructureType::fsSurfaceDrain,
    TStructureType::fsGeoGrid2D,
    TStructureType::fsPrediscDispl,
    TStructureType::fsAddedMass,
    TStructureType::fsPointLoad,
    TStructureType::fsNone,
    TStructureType::fsFixedAnchor,
    TStructureType::fsLineLoad,
    TStructureType::fsCable3D,
    TStructureType::fsGeoGrid,
    TStructureType::fsHingePoint,
    TStructureType::fsFloor,
    TStructureType::fsWDistLoad,
    TStructureType::fsNodeRotationFixity,
    TStructureType::fsCable2D,
    TStructureType::fsAnchorGroutBody,
    TStructureType::fsPlate,
    TStructureType::fsVolumePile,
    TStructureType::fsDistLoad,
    TStructureType::fsInterface,
    TStructureType::fsRigidBody,
    TStructureType::fsEmbeddedPile,
    TStructureType::fsDrain,
};

// The class reference of a feature data loader class.
class TNDMFeatureDataLoaderClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  // Whether the class loads the structure type (its DoSupports).
  virtual bool Supports(TStructureType AStructureType) const = 0;
  // A new loader of exactly this class; EAbstractError for an abstract class.
  virtual std::unique_ptr<TNDMFeatureDataLoader> Create(TPhaseLoaderData& APhaseData,
                                                        TProjectDBFacade_Abstract* AFacade,
                                                        TPhaseParameterReader* APhaseParameterReader,
                                                        TStructureType AStructureType) const = 0;
};
using TNDMFeatureDataLoaderClassRef = const TNDMFeatureDataLoaderClass*;

template <class C>
class TNDMFeatureDataLoaderClassOf : public TNDMFeatureDataLoaderClass {
public:
  using TNDMFeatureDataLoaderClass::TNDMFeatureDataLoaderClass;
  bool Supports(TStructureType AStructureType) const override { return C::DoSupports(AStructureType); }
  std::unique_ptr<TNDMFeatureDataLoader> Create(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade,
                                                TPhaseParameterReader* APhaseParameterReader,
                                                TStructureType AStructureType) const override {
    if constexpr (std::is_abstract_v<C>) {
      throw EAbstractError("Abstract Error");
    } else {
      return std::make_unique<C>(APhaseData, AFacade, APhaseParameterReader, AStructureType);
    }
  }
};

// Declares the class reference of a loader class at the head of its body.
#define QVX_FEATURE_LOADER_CLASS(Class, Parent)                                                                     \
public:                                                                                                             \
  using inherited = Parent;                                                                                         \
  static const ::qvx::TNDMFeatureDataLoaderClass& StaticClassType() {                                               \
    static_assert(std::is_base_of_v<Parent, Class>, #Class " must derive from " #Parent);                           \
    static const ::qvx::TNDMFeatureDataLoaderClassOf<Class> meta(#Class, &Parent::StaticClassType());               \
    return meta;                                                                                                    \
  }                                                                                                                 \
  static bool Supports(::qvx::TStructureType AStructureType) { return StaticClassType().Supports(AStructureType); } \
  const ::qvx::TNDMFeatureDataLoaderClass& ClassType() const override { return StaticClassType(); }                 \
  std::string ClassName() const override { return #Class; }                                                         \
  using Parent::Parent;                                                                                             \
                                                                                                                    \
private:

class TNDMFeatureDataLoader : public TObject {
public:
  // Keeps the four references; none is owned. The phase data, facade and
  // reader must outlive the loader.
  TNDMFeatureDataLoader(TPhaseLoaderData& APhaseData, TProjectDBFacade_Abstract* AFacade,
                        TPhaseParameterReader* APhaseParameterReader, TStructureType AStructureType);
  ~TNDMFeatureDataLoader() override;

  static const TNDMFeatureDataLoaderClass& StaticClassType();
  static bool Supports(TStructureType AStructureType) { return StaticClassType().Supports(AStructureType); }
  // The abstract base loads nothing.
  static bool DoSupports(TStructureType) { return false; }
  virtual const TNDMFeatureDataLoaderClass& ClassType() const { return StaticClassType(); }
  std::string ClassName() const override { return "TNDMFeatureDataLoader"; }

  // DoBeforeLoad, DoLoad, DoAfterLoad.
  void Load();

  TStructureType StructureType() const { return FStructureType; }

  // The node numbers of the feature's mesh entity, in stored order, each taken
  // as a 32-bit integer. The caller owns the list.
  static std::unique_ptr<TQvxIntegerList> GetNodes(TFMOStagedUserFeature* ASUF, TProjectDBFacade_Abstract& AFacade);

protected:
  virtual void DoBeforeLoad() {}
  virtual void DoLoad() = 0;
  virtual void DoAfterLoad() {}

  // The structure list of a type in the phase data; null when it has none.
  TStructureList* StructuresOfType(TStructureType AStructureType) const;
  // A reader of the phase values of the feature with that identification in the phase.
  std::unique_ptr<TSUFPhaseParameterReader> OpenReader(const TGUID& AGUID) const;

  TPhaseLoaderData& FPhaseData;
  TProjectDBFacade_Abstract* FFacade = nullptr;
  TStructureType FStructureType = TStructureType::fsNone;
  TPhaseParameterReader* FPhaseParameterReader = nullptr;
};

// The loaders that walk the structures of their type chain by chain: the
// first structure of each run of equal chain numbers is read from the
// database, the others take its values.
class TStructureWithChainDataLoader : public TNDMFeatureDataLoader {
  QVX_FEATURE_LOADER_CLASS(TStructureWithChainDataLoader, TNDMFeatureDataLoader)

protected:
  void DoLoad() override;
  virtual void LoadStructure(TStructure& AStructure) = 0;
  virtual void AssignFromChainHead(TStructure& AStructure, TStructure& AChainHead) = 0;
};

// Room in the list for AMore structures after its own, growing it at least to
// twice its room, so that lists filled feature by feature are not copied anew
// for every feature.
void ReserveRoomFor(TStructureList& AList, std::int32_t AMore);

// Makes the structures of C the data model's structures of type T: the list of
// T in the phase data gets C's structures, every structure of T is taken out of
// (and freed by) the all-structures list, and C's structures are appended to it,
// which owns them from then on. C must not own its structures.
void ReplaceStructures(TStructureType AStructureType, const TStructureList& ACollection, TPhaseLoaderData& APhaseData);

}  // namespace qvx
