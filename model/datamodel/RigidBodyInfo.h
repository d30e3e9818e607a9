// Rigid bodies: parts of the model (a volume of soil elements and the
// structures inside it) that the calculation moves as one rigid object with a
// reference point, translation and rotation conditions and loads.
//
// TRigidBodyInfo holds, for the loaded step, the configuration of every body
// (what is prescribed), its results, and which nodes, soil elements and
// structures are rigid. The loaders fill it from flat lists of doubles:
// - configurations, 21 values each: the reference position, then per axis X,
//   Y, Z the translation condition, force, displacement, rotation condition,
//   moment and rotation;
// - results, 48 values each: coordinate, updated coordinate, total
//   displacement, total rotation, incremental displacement, incremental
//   rotation, phase displacement, phase rotation, reaction force, reaction
//   moment, input force, input moment, active force, active moment, prescribed
//   displacement, prescribed rotation;
// - dynamic results (optional), 12 values each: velocity, rotational
//   velocity, acceleration, rotational acceleration;
// - previous results (optional), 9 values each: three skipped values, the
//   previous force and the previous moment.
// Rotations of the results arrive in radians and are kept in degrees. A list
// that ends inside a record raises EArgumentOutOfRangeException naming the
// list and its length, after the records before it were taken.
//
// TStructureRigidBody stands for one body in the structure list and answers
// the contour types of rigid-body results.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>

#include "core/QvxPoint.h"
#include "runtime/Lists.h"
#include "model/Nodes.h"
#include "model/datamodel/Structure.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TSoilElem;
class TSoilElemList;

#define QVX_TRANSLATION_CONDITION(X) X(tcForce) X(tcDisplacement)
QVX_ENUM(TTranslationCondition, std::uint8_t, QVX_TRANSLATION_CONDITION)
#undef QVX_TRANSLATION_CONDITION

#define QVX_ROTATION_CONDITION(X) X(rcMoment) X(rcRotation)
QVX_ENUM(TRotationCondition, std::uint8_t, QVX_ROTATION_CONDITION)
#undef QVX_ROTATION_CONDITION

// What is prescribed for one rigid body.
class TRigidBodyConfiguration {
public:
  // All vectors zero, the conditions force and moment.
  TRigidBodyConfiguration() = default;
  // The 21 values at AOffset (advanced past them); conditions are the value's
  // nearest integer, 1 for displacement or rotation and anything else for
  // force or moment. EArgumentOutOfRangeException when the data ends earlier.
  TRigidBodyConfiguration(std::span<const double> AData, std::int32_t& AOffset);

  const TQvxPointRec& ReferencePosition() const { return FReferencePosition; }
  TTranslationCondition TranslationConditionX() const { return FTranslationCondition[0]; }
  TTranslationCondition TranslationConditionY() const { return FTranslationCondition[1]; }
  TTranslationCondition TranslationConditionZ() const { return FTranslationCondition[2]; }
  const TQvxPointRec& Force() const { return FForce; }
  const TQvxPointRec& Displacement() const { return FDisplacement; }
  TRotationCondition RotationConditionX() const { return FRotationCondition[0]; }
  TRotationCondition RotationConditionY() const { return FRotationCondition[1]; }
  TRotationCondition RotationConditionZ() const { return FRotationCondition[2]; }
  const TQvxPointRec& Moment() const { return FMoment; }
  const TQvxPointRec& Rotation() const { return FRotation; }

  // Every value equal (vectors within 1e-10 per component).
  bool IsEqual(const TRigidBodyConfiguration& AOther) const;

private:
  TQvxPointRec FReferencePosition;
  std::array<TTranslationCondition, 3> FTranslationCondition{};
  TQvxPointRec FForce;
  TQvxPointRec FDisplacement;
  std::array<TRotationCondition, 3> FRotationCondition{};
  TQvxPointRec FMoment;
  TQvxPointRec FRotation;
};

// The results of one rigid body in the loaded step (rotations in degrees).
class TRigidBodyResult {
public:
  explicit TRigidBodyResult(std::int32_t AID) : FID(AID) {}

  // The number of the body, from 1 in loading order.
  std::int32_t ID() const { return FID; }
  // A copy without the previous force and moment (they stay zero).
  std::unique_ptr<TRigidBodyResult> Clone() const;

  TQvxPointRec Coordinate;
  TQvxPointRec UpdatedCoordinate;
  TQvxPointRec TotalDisplacement;
  TQvxPointRec PhaseDisplacement;
  TQvxPointRec IncrementalDisplacement;
  TQvxPointRec TotalRotation;
  TQvxPointRec PhaseRotation;
  TQvxPointRec IncrementalRotation;
  TQvxPointRec VelocityDisplacement;
  TQvxPointRec VelocityRotation;
  TQvxPointRec AccelerationDisplacement;
  // The acceleration divided by the gravity acceleration (NaN for a gravity of 0).
  TQvxPointRec AccelerationInG;
  TQvxPointRec AccelerationRotation;
  TQvxPointRec ReactionForce;
  TQvxPointRec ReactionMoment;
  TQvxPointRec InputForce;
  TQvxPointRec InputMoment;
  TQvxPointRec ActiveForce;
  TQvxPointRec ActiveMoment;
  TQvxPointRec PreviousForce;
  TQvxPointRec PreviousMoment;
  TQvxPointRec PrescribedDisplacement;
  TQvxPointRec PrescribedRotation;

private:
  std::int32_t FID;
};

using TRigidBodyConfigurationList = TObjectList<TRigidBodyConfiguration>;
using TRigidBodyResultList = TObjectList<TRigidBodyResult>;

class TRigidBodyInfo {
public:
  TRigidBodyInfo() = default;
  TRigidBodyInfo(const TRigidBodyInfo&) = delete;
  TRigidBodyInfo& operator=(const TRigidBodyInfo&) = delete;

  const TRigidBodyConfigurationList& Configurations() const { return FConfigurations; }
  const TRigidBodyResultList& RigidBodyResults() const { return FRigidBodyResults; }

  // The rigid nodes are those of ANodes with the numbers in ARigidNodes
  // (numbers without a node are passed over); then the soil elements and the
  // structures all of whose nodes are rigid (an element without nodes too).
  void Rebuild(std::span<const std::int32_t> ARigidNodes, const TNodeList& ANodes, const TSoilElemList& ASoilElems,
               const TStructureList& AStructures);
  // The configurations of the data, 21 values each.
  void RebuildRigidBodyConfigurations(std::span<const double> ARigidBodyConfigurationsData);
  // The results of the data, 48 values each; with the previous results (9 per
  // body) and the dynamic results (12 per body) when those lists are given.
  void RebuildRigidBodyResults(std::span<const double> ARigidBodyResults,
                               std::optional<std::span<const double>> ARigidBodyPreviousResults,
                               std::optional<std::span<const double>> ARigidBodyResultsDynamics, double AGravity);

  bool IsRigid(const TNode& ANode) const { return FRigidNodes.contains(ANode); }
  bool IsRigid(const TSoilElem* ASoilElem) const { return FRigidSoilElems.contains(ASoilElem); }
  bool IsRigid(const TStructure* AStructure) const { return FRigidStructures.contains(AStructure); }

private:
  TRigidBodyConfigurationList FConfigurations{true};
  TRigidBodyResultList FRigidBodyResults{true};
  std::unordered_set<TNode, TNodeHandleHash> FRigidNodes;
  std::unordered_set<const TSoilElem*> FRigidSoilElems;
  std::unordered_set<const TStructure*> FRigidStructures;
};

// One rigid body in the structure list: no nodes, its position that of its
// result's reference point. The result and configuration belong to the
// model's TRigidBodyInfo and stay valid until those lists are rebuilt.
class TStructureRigidBody : public TStructure {
public:
  TStructureRigidBody(std::int32_t AId, TRigidBodyResult* ARigidBodyResult,
                      TRigidBodyConfiguration* ARigidBodyConfiguration)
      : TStructure(AId, TStructureType::fsRigidBody),
        FRigidBodyResultRef(ARigidBodyResult),
        FRigidBodyConfigRef(ARigidBodyConfiguration) {}
  std::string ClassName() const override { return "TStructureRigidBody"; }

  TRigidBodyResult* RigidBodyResult() const { return FRigidBodyResultRef; }
  TRigidBodyConfiguration* Configuration() const { return FRigidBodyConfigRef; }

  // The result's reference point in the updated or the initial geometry.
  TQvxPointRec GetPosition(bool IsUpdatedMesh) const;
  // The whole result vector of a rigid-body contour type (a component type of
  // rotations gives the whole rotation); Exception "No vector data for this
  // rigid body contourtype: %s" for the others.
  TQvxPointRec GetVectorData(TContourType AContourType) const;

  // No shape data: no point lies on a rigid body.
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TShapeArray GetShapeArray(double, double) const override { return GetSingleNodeShapeArray(); }

private:
  const TRigidBodyResult& result() const;

  TRigidBodyResult* FRigidBodyResultRef;
  TRigidBodyConfiguration* FRigidBodyConfigRef;
};

}  // namespace qvx
