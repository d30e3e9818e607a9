/*
 * Answers scalar and vector queries at a node of a structural element, drawing on the context's
 * structure forces, the structure itself and node values of the result data. Scalars are looked up
 * in the table of force rows first and in a switch of special types after that; vectors pass the
 * load types first and then a switch. Both methods start from a missing result, and a case that
 * does not suit the kind of structure either leaves it so and returns true or passes the query to
 * TAtomicNodeDataProvider. Types outside the two own sets go there at once.
 */
#include "results/AtomicStructureNodeDataProvider.h"

#include "model/Nodes.h"
#include "model/datamodel/RigidBodyInfo.h"
#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureAnchor.h"
#include "model/datamodel/StructureFootData.h"
#include "model/datamodel/StructureLoads.h"
#include "results/StructureForceRows.h"

namespace qvx {

namespace atomic_structure_node_data_provider {

using enum TContourType;
using enum TStructureForcesResultTypeVector;
using namespace atomic_providers;
using namespace structure_force_rows;

// The scalar contour types besides the force rows.
const TOwnContourTypes SpecialScalars = {ctSpringForce,
                                         ctPlaneStructureM11,
                                         ct2DM,
                                         ct2DFixedAnchorAngle,
                                         ct2DFixedAnchorLength,
                                         ctLinearStructureT2_EnvelopeMin,
                                         ctLinearStructureT2_EnvelopeMax,
                                         ctLinearStructureT3_EnvelopeMin,
                                         ctLinearStructureT3_EnvelopeMax,
                                         ctFootForce,
                                         ctPlateRot2D,
                                         ctIncPlateRot2D,
                                         ctPlateRotX,
                                         ctPlateRotY,
                                         ctPlateRotZ,
                                         ctIncPlateRotX,
                                         ctIncPlateRotY,
                                         ctIncPlateRotZ,
                                         ctMaterialIndex,
                                         ctSPUx,
                                         ctSPUy,
                                         ctSPUz,
                                         ctSPUtot,
                                         ctQn,
                                         ctQ1,
                                         ctQ2,
                                         ctBendingMoment2D,
                                         ctBendingMoment2DPrev,
                                         ctBendingMoment2DTarget,
                                         ctElementID,
                                         ctLocalNumber};

// Joins the special types with every type whose force row is in use, so a new row becomes
// available without an entry in SpecialScalars.
TOwnContourTypes BuildOwnScalars() {
  TOwnContourTypes own = SpecialScalars;
  const TForceRows& rows = NodeForceRows();
  // The index of a row is the ordinal of its contour type. The table and the enumeration must
  // therefore keep the same order.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Used) own.Include(static_cast<TContourType>(i));
  return own;
}

// Built on the first call and kept from then on. A plain constant at namespace scope would read
// the force rows during static initialization, where the order between source files is not fixed.
const TOwnContourTypes& OwnScalars() {
  static const TOwnContourTypes own = BuildOwnScalars();
  return own;
}

// Listing a type here takes it away from the base class, except where a case of DoGetVectorData
// passes it back. A listed type without a load kind or a case ends in the rigid-body branch.
const TOwnContourTypes OwnVectors = {ctIRelUtot,
                                     ctIReldUtot,
                                     ctIRelPUtot,
                                     ctCUtot,
                                     ctF,
                                     ctq,
                                     ctsig,
                                     ctFdyn,
                                     ctqdyn,
                                     ctsigdyn,
                                     ctFprev,
                                     ctqprev,
                                     ctsigprev,
                                     ctFtarget,
                                     ctqtarget,
                                     ctsigtarget,
                                     ctPrescribedDisplacement,
                                     ctPrescribedDisplacementDynamic,
                                     ctReactionForce,
                                     ctPrescribedDisplacementCondition,
                                     ctSPUx,
                                     ctSPUy,
                                     ctSPUz,
                                     ctSPUtot,
                                     ctXYZ,
                                     ctM,
                                     ctMdyn,
                                     ctMprev,
                                     ctMtarget,
                                     ctXYZoriginal,
                                     ctXYZstartoriginal,
                                     ctXYZendoriginal,
                                     ctXYZStart,
                                     ctXYZend,
                                     ctqstart,
                                     ctqend,
                                     ctRBF,
                                     ctRBFprev,
                                     ctRBFtarget,
                                     ctRBFreaction,
                                     ctRBM,
                                     ctRBMprev,
                                     ctRBMtarget,
                                     ctRBMreaction,
                                     ctRBUtot,
                                     ctRBdUtot,
                                     ctRBPUtot,
                                     ctRBVtot,
                                     ctRBAtot,
                                     ctRBAgtot,
                                     ctTorsionRotation};

// In these calls the load vector is read from rtvLoad, and the dynamic, previous and target loads
// show as zero.
constexpr TCallTypeSet InputPreviews{TCallType::cltGeneratedMesh, TCallType::cltWaterPreview, TCallType::cltPreview};
// Narrower than InputPreviews, as it leaves out cltGeneratedMesh. The moments go by this set and
// the load vectors by the other, so a change to one does not carry over to the other.
constexpr TCallTypeSet LoadPreviews{TCallType::cltWaterPreview, TCallType::cltPreview};

// The kind of load a load contour type belongs to: 0 point, 1 line, 2 area; -1 for others.
int LoadKind(TContourType AType) {
  switch (AType) {
    case ctF:
    case ctFdyn:
    case ctFprev:
    case ctFtarget: return 0;
    case ctq:
    case ctqdyn:
    case ctqprev:
    case ctqtarget: return 1;
    case ctsig:
    case ctsigdyn:
    case ctsigprev:
    case ctsigtarget: return 2;
    default: return -1;
  }
}

// Tests the class of the object against the number LoadKind gave; the two functions must agree on
// 0, 1 and 2. Classes derived from a load class match as well.
bool IsLoadOfKind(const TStructure& AStructure, int AKind) {
  switch (AKind) {
    case 0: return dynamic_cast<const TStructurePointLoad*>(&AStructure) != nullptr;
    case 1: return dynamic_cast<const TStructureLineLoad*>(&AStructure) != nullptr;
    case 2: return dynamic_cast<const TStructureDistLoad*>(&AStructure) != nullptr;
    default: return false;
  }
}

// The displacement field whose difference across an interface a relative
// displacement contour type shows.
TContourType RelativeSource(TContourType AType) {
  // Called only for the three relative displacement types, so the default stands for ctIRelPUtot.
  switch (AType) {
    case ctIRelUtot: return ctUtot;
    case ctIReldUtot: return ctdUtot;
    default: return ctPUtot;
  }
}

}  // namespace atomic_structure_node_data_provider

bool TAtomicStructureNodeDataProvider::DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) {
  using namespace atomic_structure_node_data_provider;
  const TContourType type = ADQC.FContourType;
  // Must come before the structure is read, since types passed to the base class need not have a
  // structure in the context.
  if (!OwnScalars().Contains(type)) return TAtomicNodeDataProvider::DoGetScalarData(ADQC, AResult);
  TResultData& data = *ADQC.GetResultData();
  const TStructure& structure = *ADQC.GetStructure();
  const TStructureType kind = structure.StructureType();
  const bool is3D = Is3D(data);
  AResult = MissingValue;

  // A row in use settles the query, so it takes precedence over any case for the same type in the
  // switch below. The table must reach as far as the ordinal of every own type, because it is
  // indexed before Used is known.
  if (const TForceRow& row = NodeForceRows()[static_cast<std::size_t>(type)]; row.Used) {
    // A kind outside the row's types keeps the missing value and the query still counts as
    // answered.
    if (row.Types.Contains(kind)) AResult = RowValue(row, ADQC.GetStructureForces(), kind, *this, ADQC);
    return true;
  }
  // A vector of the forces, one component of it.
  const auto component = [&](TStructureTypeSet ATypes, TStructureForcesResultTypeVector AVector, int AIndex) {
    // Leaving here keeps the missing value, and the forces are not asked for a vector the kind
    // does not have.
    if (!ATypes.Contains(kind)) return;
    const TQvxPointRec v = ADQC.GetStructureForces().GetResultVector(AVector);
    AResult = AIndex == 0 ? v.X : AIndex == 1 ? v.Y : v.Z;
  };
  switch (type) {
    case ctSpringForce:
      if (kind == fsPointSupport) AResult = structure.GetPSForce();
      break;
    case ctPlaneStructureM11:
    case ct2DM:
      // The same moment belongs to a different kind in each dimension: fsPlate in 3D, fsPlate2D in
      // 2D.
      if (kind == (is3D ? fsPlate : fsPlate2D))
        AResult = ADQC.GetStructureForces().GetResult(TStructureForcesResultType::rtMxx);
      break;
    case ct2DFixedAnchorAngle:
    case ct2DFixedAnchorLength:
      // The cast is tried for fsFixedAnchor alone; for another kind the pointer is null and both
      // values stay missing.
      if (const auto* anchor = kind == fsFixedAnchor ? dynamic_cast<const TStructureFixedAnchor*>(&structure) : nullptr)
        AResult = type == ct2DFixedAnchorAngle ? anchor->Angle() : anchor->Length();
      break;
    case ctLinearStructureT2_EnvelopeMin:
    case ctLinearStructureT2_EnvelopeMax:
    case ctLinearStructureT3_EnvelopeMin:
    // Zero for every kind of structure, which is not the same as missing: these types do show a
    // value.
    case ctLinearStructureT3_EnvelopeMax: AResult = 0.0; break;
    case ctFootForce:
      if (kind == fsEmbeddedPile || kind == fsEmbeddedPileRow) {
        const TStructureFootData* foot =
            data.EmbeddedPileFootDataList().GetStructureFootDataByChainNo(structure.ChainNo());
        // The foot is found by the chain number of the pile, but its force belongs to a single
        // node. At every other node of the pile the value stays missing, even though a foot was
        // found.
        if (foot && foot->NodeNo() == ADQC.GetNode().ID()) AResult = foot->FNValue();
      }
      break;
    // In 2D the rotation is component 0 of the same vector whose three components serve the X, Y
    // and Z rotations of the kinds in SetR3.
    case ctPlateRot2D: component(SetR2, rtvRot, 0); break;
    case ctIncPlateRot2D: component(SetR2, rtvdRot, 0); break;
    case ctPlateRotX: component(SetR3, rtvRot, 0); break;
    case ctPlateRotY: component(SetR3, rtvRot, 1); break;
    case ctPlateRotZ: component(SetR3, rtvRot, 2); break;
    case ctIncPlateRotX: component(SetR3, rtvdRot, 0); break;
    case ctIncPlateRotY: component(SetR3, rtvdRot, 1); break;
    case ctIncPlateRotZ: component(SetR3, rtvdRot, 2); break;
    // Component 0 is given for interfaces only, while components 1 and 2 follow the wider rule of
    // SetI.
    case ctQn: component(TStructureTypeSet{fsInterface}, rtvWaterFlow, 0); break;
    case ctQ1: component(SetI, rtvWaterFlow, 1); break;
    case ctQ2: component(SetI, rtvWaterFlow, 2); break;
    case ctMaterialIndex:
      if (SetM.Contains(kind)) AResult = StructureMaterialIndex(data, structure);
      break;
    case ctSPUx:
    case ctSPUy:
    case ctSPUtot: {
      // Kinds without phase displacements of their own are not left missing; the base class
      // answers for the node instead.
      if (!SetU.Contains(kind)) return TAtomicNodeDataProvider::DoGetScalarData(ADQC, AResult);
      const TQvxPointRec v = ADQC.GetStructureForces().GetResultVector(rtvSumPhaseDisplacements);
      // The total is the length of the vector, so (3, 4, 0) gives 3, 4 and 5 for the three types.
      AResult = type == ctSPUx ? v.X : type == ctSPUy ? v.Y : v.Length();
      break;
    }
    case ctSPUz:
      // Z has its own set of kinds, so a structure may answer X and Y here and still leave Z to
      // the base class.
      if (!SetU3.Contains(kind)) return TAtomicNodeDataProvider::DoGetScalarData(ADQC, AResult);
      AResult = ADQC.GetStructureForces().GetResultVector(rtvSumPhaseDisplacements).Z;
      break;
    case ctBendingMoment2D:
    case ctBendingMoment2DPrev:
    case ctBendingMoment2DTarget:
      // Only point loads in 2D models have these moments. The target type reads plain rtMoment,
      // the current one rtAppliedMoment.
      if (!is3D && kind == fsPointLoad)
        AResult = ADQC.GetStructureForces().GetResult(
            type == ctBendingMoment2D       ? TStructureForcesResultType::rtAppliedMoment
            : type == ctBendingMoment2DPrev ? TStructureForcesResultType::rtPrevMoment
                                            : TStructureForcesResultType::rtMoment);
      break;
    case ctElementID: AResult = structure.ID(); break;
    // Here the number is that of the node within the element and not that of the element. The
    // index counts from zero and is shown from one, so index 0 reads as 1.
    case ctLocalNumber: AResult = structure.GetLocalNodeIndex(ADQC.GetNode()) + 1.0; break;
    default: break;
  }
  return true;
}

bool TAtomicStructureNodeDataProvider::DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) {
  using namespace atomic_structure_node_data_provider;
  const TContourType type = ADQC.FContourType;
  if (!OwnVectors.Contains(type)) return TAtomicNodeDataProvider::DoGetVectorData(ADQC, AResult);
  TResultData& data = *ADQC.GetResultData();
  const TStructure& structure = *ADQC.GetStructure();
  const TStructureType kind = structure.StructureType();
  const bool is3D = Is3D(data);
  const TCallType callType = data.CallType();
  const bool inputPreview = InputPreviews.Contains(callType);
  // Hands the same query to the base class, which writes to the same AResult; used where this
  // class owns the type but not for this structure or node.
  const auto base = [&] { return TAtomicNodeDataProvider::DoGetVectorData(ADQC, AResult); };
  const auto forces = [&](TStructureForcesResultTypeVector AVector) {
    return ADQC.GetStructureForces().GetResultVector(AVector);
  };
  // The current load is rtvAppliedLoad in a calculated result, but rtvLoad in an input preview.
  // Outside the previews rtvLoad holds what the target types show.
  const auto loadVector = [&] { return forces(inputPreview ? rtvLoad : rtvAppliedLoad); };
  AResult = MissingVector();

  // Loads are settled before the switch, so their types need no case there and do not fall into
  // the rigid-body default.
  if (const int load = LoadKind(type); load >= 0) {
    // A structure of another load kind returns true with a missing vector: asking a line load for
    // ctF, for example, gives no value.
    if (!IsLoadOfKind(structure, load)) return true;
    // The order of these tests matters. The current load is shown in every call type, and only the
    // remaining types become zero in an input preview. After that, dynamic and previous loads are
    // picked out, and what is left is the target load.
    if (type == ctF || type == ctq || type == ctsig) AResult = loadVector();
    else if (inputPreview) AResult = {0.0, 0.0, 0.0};
    else if (type == ctFdyn || type == ctqdyn || type == ctsigdyn) AResult = forces(rtvDynamicLoad);
    else if (type == ctFprev || type == ctqprev || type == ctsigprev) AResult = forces(rtvPrevLoad);
    else AResult = forces(rtvLoad);
    return true;
  }
  switch (type) {
    case ctIRelUtot:
    case ctIReldUtot:
    case ctIRelPUtot: {
      const TNode& node = ADQC.GetNode();
      const TNode other = structure.GetNodeOtherSide(node);
      // Without a node on the other side there is no difference to form, so the base class is
      // asked.
      if (!other) return base();
      const TContourType source = RelativeSource(type);
      const std::optional<TQvxPointRec> here = ReadNodeVector(data, source, node);
      // The other side is read only if this side gave a value, and both are needed: a missing side
      // must not be taken as zero displacement.
      const std::optional<TQvxPointRec> there = here ? ReadNodeVector(data, source, other) : std::nullopt;
      if (!here || !there) return base();
      // This node minus its counterpart, so the sign depends on the side asked. With 0.03 here and
      // 0.01 there the result is 0.02, and from the other side it is -0.02.
      AResult = *here - *there;
      break;
    }
    case ctCUtot:
      // Uses the lookup meant for structures, which differs from the one that serves soil elements
      // for the same contour type.
      AResult = data.ConnectivityDisplacementData().GetConnectivityDisplacementStructure(ADQC.GetNode());
      break;
    case ctPrescribedDisplacement:
      if (kind == fsPrediscDispl) AResult = forces(rtvPrescribedDisplacement);
      break;
    case ctPrescribedDisplacementDynamic:
      // The dynamic part of a prescribed displacement is stored under the same vector as a dynamic
      // load; the kind test keeps the two apart.
      if (kind == fsPrediscDispl) AResult = forces(rtvDynamicLoad);
      break;
    case ctReactionForce:
      if (kind == fsPrediscDispl) AResult = forces(rtvReactionForce);
      break;
    case ctPrescribedDisplacementCondition:
      if (kind == fsPrediscDispl) AResult = forces(rtvPrescribedDisplacementCondition);
      break;
    case ctSPUx:
    case ctSPUy:
    case ctSPUtot: {
      if (!SetU.Contains(kind)) return base();
      const TQvxPointRec v = forces(rtvSumPhaseDisplacements);
      // The X and Y types remain vectors with the other components set to zero, so (3, 4, 0) gives
      // (3, 0, 0) and (0, 4, 0), while the total keeps the whole vector. The scalar query gives
      // single numbers for the same types.
      AResult = type == ctSPUx ? TQvxPointRec{v.X, 0.0, 0.0} : type == ctSPUy ? TQvxPointRec{0.0, v.Y, 0.0} : v;
      break;
    }
    case ctSPUz:
      if (!SetU3.Contains(kind)) return base();
      AResult = {0.0, 0.0, forces(rtvSumPhaseDisplacements).Z};
      break;
    case ctXYZ:
      // Only point and line loads in 3D have a moved coordinate here; every other node takes its
      // position from the base class.
      if (!is3D || (kind != fsLineLoad && kind != fsPointLoad)) return base();
      AResult = forces(rtvMovedCoordinate);
      break;
    case ctM:
      // Point loads show this moment in 3D only; in 2D the scalar bending moment types serve
      // instead.
      if (is3D && kind == fsPointLoad) AResult = forces(LoadPreviews.Contains(callType) ? rtvMoment : rtvAppliedMoment);
      break;
    case ctMdyn:
      if (kind == fsPointLoad) AResult = forces(rtvDynamicMoment);
      break;
    case ctMprev:
    case ctMtarget:
      // In the load previews the previous and target moments stay missing, whereas the previous
      // and target loads become zero there.
      if (kind == fsPointLoad && !LoadPreviews.Contains(callType))
        AResult = forces(type == ctMprev ? rtvPrevMoment : rtvMoment);
      break;
    case ctXYZoriginal:
      // The position of the node itself, in contrast to the moved coordinate that ctXYZ gives for
      // a point load in 3D.
      if (kind == fsPointLoad) AResult = PositionOf(ADQC.GetNode(), UpdatedMesh(data));
      break;
    case ctXYZstartoriginal:
    case ctXYZendoriginal:
      if (kind == fsLineLoad) AResult = PositionOf(ADQC.GetNode(), UpdatedMesh(data));
      break;
    case ctXYZStart:
    case ctXYZend:
      // Start and end share one reading, because the node in the context already says which point
      // of the line is meant.
      if (kind == fsLineLoad) AResult = forces(rtvMovedCoordinate);
      break;
    case ctqstart:
    case ctqend:
      // Follows the same choice between preview and applied load as ctq, so both show the same
      // vector at a node.
      if (kind == fsLineLoad) AResult = loadVector();
      break;
    case ctTorsionRotation:
      if (SetA.Contains(kind)) AResult = forces(rtvRot);
      break;
    default:  // the rigid-body vectors
      // Any own type without a case above ends here, so a new vector type that is not about rigid
      // bodies needs a case or it will read as missing for other structures. In 2D these vectors
      // stay missing.
      if (is3D && kind == fsRigidBody)
        if (const auto* body = dynamic_cast<const TStructureRigidBody*>(&structure))
          AResult = body->GetVectorData(type);
      break;
  }
  return true;
}

}  // namespace qvx
