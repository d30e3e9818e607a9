// The tree of result types of an opened project: one node per kind of model
// element that delivers results ("Soil", "Plate", "Interface", ... in the
// project's dimension), each with a property per result it can deliver, named
// by the clean code of its contour type ("Ux", "Nx2D", "N"), a "StateParameters"
// node of the user-defined state parameters and, for soil and the structures
// that carry loads, a "Loads" node; and the nodes "CenterLine" and
// "CrossSection". The project manager keeps the tree among its scripting root
// objects under the name "ResultTypes", so that text commands address a result
// type as a path (ResultTypes.Soil.Ux). Each leaf is a TIPResultTypeValue whose
// value for the generic property tools is its contour type's ordinal.
//
// Built once while the project is loaded; state-parameter nodes build
// themselves on first use. User-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objects/QvxUserFeatures.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TIPResultTypeValue;
class TQvxIntrinsicPropertyDeclaration;
class TQvxObjectManager;
class IVistarResultTypeMapper;

class TResultTypes : public TQvxUserFeature {
  QVX_METACLASS(TResultTypes, TQvxUserFeature)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "ResultTypes"; }
  // Only to another result-type node, never conflicting.
  static bool CanBeAppliedTo(const TQvxUserFeatureClass& Self, TQvxObservableObject* AObject,
                             TQvxUserFeature*& AConflictingFeature);
  // Old property names of result types mapped to the clean codes of today.
  static void RegisterLegacyIPNameMappings(const TQvxObservableObjectClass& Self);

  // The whole tree, named AName, in AObjectManager; the caller owns the root.
  // AResultTypeMapper may be null (then only the report catalogue's items count).
  static QvxPtr<TResultTypes> CreateHierarchy(const std::string& AName, TQvxObjectManager* AObjectManager,
                                              TDataModel* ADataModel, const IVistarResultTypeMapper* AResultTypeMapper,
                                              bool AIs3D);

  // A sub-node of AClass named "RT_" + ABaseName, appended to this node's
  // features, with a read-only property ABaseName here that returns it.
  TResultTypes* AddUFResultTypesWithCorrespondingIP(const std::string& ABaseName, const TQvxUserFeatureClass& AClass,
                                                    bool AIs3D);
  TQvxUserFeature* AddUFWithCorrespondingIP(const std::string& ABaseName, const TQvxUserFeatureClass& AClass);
  // A result property named by the clean code of the contour type, unless the
  // type is ignored here or a property of that name exists (the first wins).
  void AddContourType(TContourType AContourType, TStructureType AStructureType);
  void AddContourType(TContourType AContourType, TStructureType AStructureType, TStructureType AFilterStructureType);
  void AddContourTypes(std::span<const TContourType> AContourTypes, TStructureType AStructureType);
  // ctStateParameter, the applied-load quantities (664 to 735) and the types not
  // shown in the project's dimension.
  bool IsIgnoredContourType(TContourType AContourType) const;

  // "RT_" + the name, unless it holds "RT_" already.
  static std::string ResultTypeNameWithEnvelope(const std::string& AResultTypeName);
  // Every "RT_" removed, then trimmed.
  static std::string ResultTypeNameWithoutEnvelope(const std::string& AResultTypeName);
  // The identifier text without its "ct" (rigid-body types: without four
  // characters), a leading "2D" or "3D" moved to the end, and a leading
  // "LinearStructure" or "PlaneStructure" dropped: ctUx Ux, ct2DNx Nx2D,
  // ctLinearStructureN N, ctRBFx Fx.
  static std::string GetCleanContourCode(TContourType AContourType);
  // The identifier text without "fs" and a trailing "2D"; fsDrain in 2D "Drain".
  static std::string GetCleanStructureCode(TStructureType AStructureType, bool AIs3D);

  // The root's data model, for every node.
  TDataModel* GetDataModel() const;
  bool Is3D() const { return FIs3D; }
  // A sub-node whose name up to its first "_" is the identifier; else the
  // object model's lookup, also with "LinearStructure" and "PlaneStructure"
  // dropped; "QualityMesh" in 3D reads "QualitySpheres".
  TQvxObject* GetSubObjectByIdentifier(const std::string& ASubObjectIdentifier) override;

protected:
  void _Destroy() override;
  // Creates the property of the declaration here and keeps the declaration.
  TQvxIntrinsicProperty* addKeptProperty(std::unique_ptr<TQvxIntrinsicPropertyDeclaration> ADeclaration);
  // A read-only result property of that name.
  TIPResultTypeValue* addResultProperty(const std::string& AName);
  bool hasProperty(const std::string& AName);
  // The result properties of the node, in order.
  std::vector<TIPResultTypeValue*> resultProperties();

  TDataModel* FDataModel = nullptr;
  bool FIs3D = false;
  std::vector<std::unique_ptr<TQvxIntrinsicPropertyDeclaration>> FKeptDeclarations;
};

// The user-defined state parameters of one structure node, and each slice of
// them per container (a user-defined soil model or a material of it), reached
// through the property named by the container.
class TStateParameters : public TResultTypes {
  QVX_METACLASS(TStateParameters, TResultTypes)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "StateParameters"; }
  // Builds the properties once (a slice never builds itself).
  void EnsureHierarchyAndValuesExist();
  // The number of state-parameter properties (a name shared by two indices counts twice).
  std::int32_t GetCount();
  // The property of the global index; null outside 0 .. count - 1.
  TIPResultTypeValue* GetTypeResult(std::int32_t AStateIndex);
  // The slice of a container (lower-case name); null when none.
  TStateParameters* Slice(const std::string& AContainer) const;
  // The type of the structure node the parameters belong to.
  void SetOwnStructureType(TStructureType AValue) { FOwnStructureType = AValue; }

protected:
  void _Destroy() override;

private:
  void addStateParameter(const std::string& AShortName, std::int32_t AIndex);

  bool FBuilt = false;
  TStructureType FOwnStructureType = TStructureType::fsNone;
  std::vector<TIPResultTypeValue*> FStateParameterIPs;
  std::map<std::string, QvxPtr<TStateParameters>> FNamedSlices;
};

// The "Loads" node of a structure node: the load results of its kind.
class TLoads : public TResultTypes {
  QVX_METACLASS(TLoads, TResultTypes)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Loads"; }
  // The results the mapper registers for the load kind, shown for AStructureType.
  virtual void AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) {}

protected:
  void addLoadResults(TStructureType ALoadType, TStructureType AStructureType,
                      const IVistarResultTypeMapper* AResultTypeMapper);
};

class TPointLoads : public TLoads {
  QVX_METACLASS(TPointLoads, TLoads)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "PointLoads"; }
  void AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) override;
};

class TLineLoads : public TLoads {
  QVX_METACLASS(TLineLoads, TLoads)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "LineLoads"; }
  void AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) override;
};

class TSurfaceLoads : public TLoads {
  QVX_METACLASS(TSurfaceLoads, TLoads)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SurfaceLoads"; }
  void AddRelevantIPs(TStructureType AStructureType, const IVistarResultTypeMapper* AResultTypeMapper) override;
};

// Registers the node classes ("ResultTypes" for the command language) and the
// value getter of TIPResultTypeValue (the contour type's ordinal). Once.
void RegisterResultTypeClasses();
void UnregisterResultTypeClasses();

}  // namespace qvx
