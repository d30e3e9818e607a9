// The material factory: the only way a material is built or its structure
// changes. It creates a material of a class under a root parameter group,
// switches a material to another root group keeping every value that still
// fits, and makes copies: a full copy, a copy with frozen derived values and a
// detached copy of one derived collection. A material read from storage is
// made empty by the storage layer and receives its stored collections instead.
#pragma once

#include <string>
#include <unordered_map>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/MaterialXFactoryFunctions.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "materials/framework/core/QvxMaterialXPropertyCollection.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TQvxObjectManager;

QVX_DECLARE_EXCEPTION(EMaterialXFactory, Exception);

class TMaterialXFactory {
public:
  // A new material of the class under AObjectManager (may be null), with the
  // unique ID of ASpecificGUID when given, the query function, the tree of
  // ARootAPGClass, the object name and "Identification" from AName when not
  // empty, configured; one undo step "Create %s based on APG %s".
  static QvxPtr<TQvxMaterialX> CreateMaterialXOfClass(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                      const TQvxMaterialXClass* AQvxMaterialXClass,
                                                      const TMXAssociatedParameterGroupClass* ARootAPGClass,
                                                      TPropertyQueryFunc APropertyQueryFunc,
                                                      const std::string& ASpecificGUID = {});
  static QvxPtr<TQvxMaterialX> CreateSoilMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                   const TMXAssociatedParameterGroupClass* ARootAPG,
                                                   TPropertyQueryFunc APropertyQueryFunc = nullptr);
  // A new soil with AModel chosen, as a soil made without model and then given
  // AModel: the same tree, values, name and undo. Within an open undo step of
  // the manager (which frees the soil whole on undo) it is built under the
  // model's root group at once; elsewhere it is made without model and the
  // model's change rebuilds it (a step of its own).
  static QvxPtr<TQvxMaterialX> CreateSoilMaterialXOfModel(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                          TMXSoil_MaterialModel AModel,
                                                          TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreateAnchorMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                     const TMXAssociatedParameterGroupClass* ARootAPG,
                                                     TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreateBeamMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                   const TMXAssociatedParameterGroupClass* ARootAPG,
                                                   TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreateEmbeddedBeamMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                           const TMXAssociatedParameterGroupClass* ARootAPG,
                                                           TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreateCableMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                    const TMXAssociatedParameterGroupClass* ARootAPG,
                                                    TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreateGeogridMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                      const TMXAssociatedParameterGroupClass* ARootAPG,
                                                      TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreatePlateMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                    const TMXAssociatedParameterGroupClass* ARootAPG,
                                                    TPropertyQueryFunc APropertyQueryFunc = nullptr);
  static QvxPtr<TQvxMaterialX> CreateDiscontinuityMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                            const TMXAssociatedParameterGroupClass* ARootAPG,
                                                            TPropertyQueryFunc APropertyQueryFunc = nullptr);

  // Rebuilds the material's tree for the root group: a fresh material is
  // built; an existing one keeps every persistent value whose declaration is
  // identical in both groups (collections of unchanged structure stay, the
  // others are rebuilt in place, derived ones always) and takes defaults
  // elsewhere. Ignored while the material is under construction; one undo step
  // "Switch root APG from %s to %s". Errors of the registries propagate after
  // the material has left construction.
  static void ApplyRootAPGTo(TQvxMaterialX* ASourceMaterialX, const TMXAssociatedParameterGroupClass* ARootAPGClass);
  // A new material of the reference's class and root group with default values.
  static QvxPtr<TQvxMaterialX> CreateTemplateMaterialX(TQvxObjectManager* AObjectManager, const std::string& AName,
                                                       TQvxMaterialX* AReference);
  // A new material equal to the reference (class, root group, values).
  static QvxPtr<TQvxMaterialX> CreateCopy(TQvxObjectManager* AObjectManager, TQvxMaterialX* AReference);
  // A copy whose derived properties hold what the reference showed (tables stay live).
  static QvxPtr<TQvxMaterialX> CreateStaticCopy(TQvxObjectManager* AObjectManager, TQvxMaterialX* AReference);
  // A frozen copy of the derived collection AReference (sub-collections
  // recursively, empty ones skipped when asked) added to AReceivingParent at
  // AInsertIndex (-1: appended); null for a persistent collection. A parent
  // that has a collection of that class already keeps it and gets the
  // reference's properties and sub-collections it lacks (by name) added to it.
  // EMaterialXFactory "Cannot make a copy of unassigned reference collection!"
  // and "Cannot add a collection copy to unassigned parent!".
  static TMXPropertyCollection* MergeDerivedCollectionCopy(TQvxObservableObject* AReceivingParent,
                                                           TMXPropertyCollection* AReference,
                                                           bool ASkipEmptyUserFeatures, int AInsertIndex = -1);

  // ---- helpers of the factory's algorithms
  // Every collection of the material's tree under its class.
  static void IndexMaterialXHierarchy(TQvxMaterialX* AMaterialX,
                                      std::unordered_map<const TMXPropertyCollectionClass*, TMXPropertyCollection*>& A);
  // Every non-derived property of the tree under its name, the first in walk order winning.
  static void GetUniquePersistentIPsFromMaterialX(TQvxMaterialX* AMaterialX,
                                                  std::unordered_map<std::string, TQvxIntrinsicProperty*>& A);
  // The first constructor of that type of the material (dependency order) that supports the name; null when none.
  static TMXParametersConstructor* FindParametersConstructorFor(TQvxMaterialX* AMaterialX,
                                                                TMXParameterConstructorType AType,
                                                                const std::string& APropertyName);
  static TMaterialXFactoryFunctionsClass GetFactoryFunctionsFor(TQvxMaterialX* AMaterialX);
  static bool HasUserFeatures(TQvxMaterialX* AMaterialX);
};

}  // namespace qvx
