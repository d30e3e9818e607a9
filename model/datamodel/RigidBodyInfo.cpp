/*
 * Turns flat lists of doubles into rigid-body configurations and results, finds the nodes, soil
 * elements and structures that are wholly rigid, and answers contour types for a single body.
 * Small readers take a vector or a number and move an offset along the list, so the order of the
 * read statements is the layout of the record. Each rebuild method clears what it fills and can be
 * called without the others. TStructureRigidBody only points to a result and a configuration, so
 * it must not be used after the lists that own them are rebuilt.
 */
#include "model/datamodel/RigidBodyInfo.h"

#include <cmath>
#include <numbers>

#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "model/datamodel/SoilElements.h"

namespace qvx {

namespace rigid_body_info {

// A reference position of 3 values and 6 values for each of 3 axes: 3 + 3 * 6 = 21. The sizes must
// match what the readers below consume, or every record after the first is read shifted.
constexpr std::int32_t ConfigurationSize = 21;
// 16 vectors of 3 values.
constexpr std::int32_t ResultSize = 48;
// 4 vectors of 3 values.
constexpr std::int32_t DynamicResultSize = 12;
// 3 skipped values and 2 vectors of 3.
constexpr std::int32_t PreviousResultSize = 9;
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// Raises when the list ends inside the record that starts at AOffset.
void CheckRecord(std::string_view AListName, std::span<const double> AData, std::int32_t AOffset,
                 std::int32_t ARecordSize) {
  // The sum is formed in std::size_t, so it cannot overflow 32 bits near the end of a very long
  // list. AOffset must not be negative.
  if (static_cast<std::size_t>(AOffset) + static_cast<std::size_t>(ARecordSize) <= AData.size()) return;
  // Records are counted from 1 in the message: 50 values with a record size of 48 fail at offset
  // 48, which is 48 / 48 + 1 = record 2.
  throw EArgumentOutOfRangeException(Format(
      "The rigid-body %s list of %d values ends inside record %d (%d values each)",
      {std::string(AListName), static_cast<std::int64_t>(AData.size()), AOffset / ARecordSize + 1, ARecordSize}));
}

// The caller's offset is written only after the vector was read, so it keeps its value if reading
// raises.
TQvxPointRec Vector(std::span<const double> AData, std::int32_t& AOffset) {
  int offset = AOffset;
  const TQvxPointRec result = TQvxPointRec::Create(AData, offset);
  AOffset = offset;
  return result;
}

// Used for rotations and also for rotational velocities and accelerations, whose angle part
// converts by the same factor. The rotation of a configuration does not pass through here and
// keeps the unit it arrives in.
TQvxPointRec Degrees(std::span<const double> AData, std::int32_t& AOffset) {
  return DegreesPerRadian * Vector(AData, AOffset);
}

// The negative test comes first because the cast would turn a negative offset into a huge index.
double Value(std::span<const double> AData, std::int32_t& AOffset) {
  if (AOffset < 0 || static_cast<std::size_t>(AOffset) >= AData.size()) lists_detail::RaiseArgumentOutOfRange();
  return AData[static_cast<std::size_t>(AOffset++)];
}

// 1 when the value's nearest integer is 1, else 0 (NaN included).
bool IsOne(double AValue) { return std::fabs(AValue - 1.0) < 0.5; }

}  // namespace rigid_body_info

// --- TRigidBodyConfiguration ----------------------------------------------------------

TRigidBodyConfiguration::TRigidBodyConfiguration(std::span<const double> AData, std::int32_t& AOffset) {
  namespace rbi = rigid_body_info;
  // Reads with a local offset and hands it back at the end, so the caller's offset does not move
  // when the data ends too early.
  std::int32_t offset = AOffset;
  FReferencePosition = rbi::Vector(AData, offset);
  double force[3], displacement[3], moment[3], rotation[3];
  // The values are interleaved per axis: X takes the offsets 3 to 8 of the record, Y 9 to 14 and Z
  // 15 to 20. The arrays gather them until each vector has its three components.
  for (std::size_t axis = 0; axis < 3; ++axis) {
    // A value of 1.4 lies within 0.5 of 1 and means displacement; 0, 1.5, 2 and NaN mean force.
    FTranslationCondition[axis] =
        rbi::IsOne(rbi::Value(AData, offset)) ? TTranslationCondition::tcDisplacement : TTranslationCondition::tcForce;
    // Force and displacement are both read whatever the condition says, because both are in the
    // record and the offset has to pass them.
    force[axis] = rbi::Value(AData, offset);
    displacement[axis] = rbi::Value(AData, offset);
    FRotationCondition[axis] =
        rbi::IsOne(rbi::Value(AData, offset)) ? TRotationCondition::rcRotation : TRotationCondition::rcMoment;
    moment[axis] = rbi::Value(AData, offset);
    rotation[axis] = rbi::Value(AData, offset);
  }
  FForce = {force[0], force[1], force[2]};
  FDisplacement = {displacement[0], displacement[1], displacement[2]};
  FMoment = {moment[0], moment[1], moment[2]};
  FRotation = {rotation[0], rotation[1], rotation[2]};
  AOffset = offset;
}

// Values that the conditions leave unused count too: two bodies with prescribed displacements but
// different forces are not equal.
bool TRigidBodyConfiguration::IsEqual(const TRigidBodyConfiguration& AOther) const {
  return FReferencePosition == AOther.FReferencePosition && FTranslationCondition == AOther.FTranslationCondition &&
         FForce == AOther.FForce && FDisplacement == AOther.FDisplacement &&
         FRotationCondition == AOther.FRotationCondition && FMoment == AOther.FMoment && FRotation == AOther.FRotation;
}

// --- TRigidBodyResult -----------------------------------------------------------------

std::unique_ptr<TRigidBodyResult> TRigidBodyResult::Clone() const {
  // The copy constructor takes everything, the body's number included, so the previous values have
  // to be cleared afterwards. A plain copy of the object keeps them.
  auto copy = std::make_unique<TRigidBodyResult>(*this);
  copy->PreviousForce = {};
  copy->PreviousMoment = {};
  return copy;
}

// --- TRigidBodyInfo -------------------------------------------------------------------

void TRigidBodyInfo::Rebuild(std::span<const std::int32_t> ARigidNodes, const TNodeList& ANodes,
                             const TSoilElemList& ASoilElems, const TStructureList& AStructures) {
  // The nodes must be complete before the elements and structures are tested, because the test
  // looks them up in this set.
  FRigidNodes.clear();
  for (const std::int32_t id : ARigidNodes)
    if (const TNode node = ANodes.Get(id)) FRigidNodes.insert(node);
  // One node outside the set is enough to make an element not rigid. A range without nodes passes,
  // so a TStructureRigidBody in AStructures, which has no nodes, counts as rigid.
  auto allRigid = [this](const auto& ANodeRange) {
    for (const TNode& node : ANodeRange)
      if (!FRigidNodes.contains(node)) return false;
    return true;
  };
  // The sets hold plain pointers and own nothing, so they have to be rebuilt when the elements or
  // structures are replaced.
  FRigidSoilElems.clear();
  for (const TSoilElem* element : ASoilElems)
    if (element && allRigid(element->Nodes())) FRigidSoilElems.insert(element);
  FRigidStructures.clear();
  for (const TStructure* structure : AStructures)
    if (structure && allRigid(structure->Nodes())) FRigidStructures.insert(structure);
}

void TRigidBodyInfo::RebuildRigidBodyConfigurations(std::span<const double> ARigidBodyConfigurationsData) {
  namespace rbi = rigid_body_info;
  FConfigurations.Clear();
  std::int32_t offset = 0;
  // The constructor moves the offset by 21, which is what ends the loop. 42 values give two
  // configurations; 50 values give the same two and then raise at offset 42.
  while (static_cast<std::size_t>(offset) < ARigidBodyConfigurationsData.size()) {
    rbi::CheckRecord("configuration", ARigidBodyConfigurationsData, offset, rbi::ConfigurationSize);
    FConfigurations.Add(std::make_unique<TRigidBodyConfiguration>(ARigidBodyConfigurationsData, offset));
  }
}

void TRigidBodyInfo::RebuildRigidBodyResults(std::span<const double> ARigidBodyResults,
                                             std::optional<std::span<const double>> ARigidBodyPreviousResults,
                                             std::optional<std::span<const double>> ARigidBodyResultsDynamics,
                                             double AGravity) {
  namespace rbi = rigid_body_info;
  FRigidBodyResults.Clear();
  // Each list has its own offset because the record sizes differ: the second body starts at 48 in
  // the results, 9 in the previous results and 12 in the dynamic results.
  std::int32_t position = 0, previous = 0, dynamics = 0, counter = 0;
  const std::span<const double> data = ARigidBodyResults;
  // The result list alone decides the number of bodies; values left over in the optional lists are
  // not read.
  while (static_cast<std::size_t>(position) < data.size()) {
    rbi::CheckRecord("result", data, position, rbi::ResultSize);
    // A list that is given but empty is not the same as one left out: it raises at the first body.
    // All checks come before the result is made, so a body is added with all its data or not at
    // all.
    if (ARigidBodyResultsDynamics)
      rbi::CheckRecord("dynamic result", *ARigidBodyResultsDynamics, dynamics, rbi::DynamicResultSize);
    if (ARigidBodyPreviousResults)
      rbi::CheckRecord("previous result", *ARigidBodyPreviousResults, previous, rbi::PreviousResultSize);
    auto result = std::make_unique<TRigidBodyResult>(++counter);
    result->Coordinate = rbi::Vector(data, position);
    result->UpdatedCoordinate = rbi::Vector(data, position);
    result->TotalDisplacement = rbi::Vector(data, position);
    result->TotalRotation = rbi::Degrees(data, position);
    result->IncrementalDisplacement = rbi::Vector(data, position);
    result->IncrementalRotation = rbi::Degrees(data, position);
    result->PhaseDisplacement = rbi::Vector(data, position);
    result->PhaseRotation = rbi::Degrees(data, position);
    result->ReactionForce = rbi::Vector(data, position);
    result->ReactionMoment = rbi::Vector(data, position);
    result->InputForce = rbi::Vector(data, position);
    result->InputMoment = rbi::Vector(data, position);
    result->ActiveForce = rbi::Vector(data, position);
    result->ActiveMoment = rbi::Vector(data, position);
    result->PrescribedDisplacement = rbi::Vector(data, position);
    result->PrescribedRotation = rbi::Degrees(data, position);
    if (ARigidBodyResultsDynamics) {
      const std::span<const double> d = *ARigidBodyResultsDynamics;
      result->VelocityDisplacement = rbi::Vector(d, dynamics);
      result->VelocityRotation = rbi::Degrees(d, dynamics);
      result->AccelerationDisplacement = rbi::Vector(d, dynamics);
      result->AccelerationRotation = rbi::Degrees(d, dynamics);
      // Needs the acceleration read just above. With a gravity of 10, an acceleration of 5 becomes
      // 0.5. Without dynamic results this line is not reached and the vector stays zero instead of
      // NaN.
      result->AccelerationInG =
          AGravity == 0.0 ? TQvxPointRec::Create(NAN) : (1.0 / AGravity) * result->AccelerationDisplacement;
    }
    if (ARigidBodyPreviousResults) {
      const std::span<const double> p = *ARigidBodyPreviousResults;
      // Passes the three values that are not kept; the force then comes from offsets 3 to 5 of the
      // record and the moment from 6 to 8.
      previous += 3;
      result->PreviousForce = rbi::Vector(p, previous);
      result->PreviousMoment = rbi::Vector(p, previous);
    }
    FRigidBodyResults.Add(std::move(result));
  }
}

// --- TStructureRigidBody --------------------------------------------------------------

const TRigidBodyResult& TStructureRigidBody::result() const {
  // RigidBodyResult() hands out the pointer even when it is null; the methods that read values go
  // through here and raise with the body's number instead.
  if (!FRigidBodyResultRef) throw EArgumentNilException(Format("Rigid body %d has no result", {ID()}));
  return *FRigidBodyResultRef;
}

TQvxPointRec TStructureRigidBody::GetPosition(bool IsUpdatedMesh) const {
  return IsUpdatedMesh ? result().UpdatedCoordinate : result().Coordinate;
}

// The result is fetched before the type is looked at, so a body without one raises
// EArgumentNilException even for a type that has no vector.
TQvxPointRec TStructureRigidBody::GetVectorData(TContourType AContourType) const {
  using enum TContourType;
  const TRigidBodyResult& r = result();
  switch (AContourType) {
    case ctRBF: return r.ActiveForce;
    // Zero when the previous results were not given or the result is a clone, so a zero vector
    // here does not prove that there was no force.
    case ctRBFprev: return r.PreviousForce;
    case ctRBFtarget: return r.InputForce;
    case ctRBFreaction: return r.ReactionForce;
    case ctRBM: return r.ActiveMoment;
    case ctRBMprev: return r.PreviousMoment;
    case ctRBMtarget: return r.InputMoment;
    case ctRBMreaction: return r.ReactionMoment;
    case ctRBUtot: return r.TotalDisplacement;
    case ctRBdUtot: return r.IncrementalDisplacement;
    case ctRBPUtot: return r.PhaseDisplacement;
    // The three axis types return the same vector, so the caller has to pick the component that
    // belongs to its type.
    case ctRBphix:
    case ctRBphiy:
    case ctRBphiz: return r.TotalRotation;
    case ctRBdphix:
    case ctRBdphiy:
    case ctRBdphiz: return r.IncrementalRotation;
    case ctRBPphix:
    case ctRBPphiy:
    case ctRBPphiz: return r.PhaseRotation;
    case ctRBVtot: return r.VelocityDisplacement;
    case ctRBVrotx:
    case ctRBVroty:
    case ctRBVrotz: return r.VelocityRotation;
    case ctRBAtot: return r.AccelerationDisplacement;
    case ctRBArotx:
    case ctRBAroty:
    case ctRBArotz: return r.AccelerationRotation;
    case ctRBAgtot: return r.AccelerationInG;
    // The prescribed displacement and rotation are read into the result but have no contour type
    // here; they can be had only from the result itself.
    default:
      throw Exception(Format("No vector data for this rigid body contourtype: %s",
                             {std::string(ContourTypeIdentifiers()[AContourType])}));
  }
}

bool TStructureRigidBody::GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const {
  return CalculateTrianglePointFactors(P, Xi, Eta, Zeta);
}

bool TStructureRigidBody::GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P,
                                                  double& Xi, double& Eta, double& Zeta) const {
  return CalculateDeformedTrianglePointFactors(ADeformPositions, P, Xi, Eta, Zeta);
}

}  // namespace qvx
