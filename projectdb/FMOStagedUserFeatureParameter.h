// Parameters of a staged user feature: global ones (for every phase) and those
// of one phase state. Their values are BLOB data.
#pragma once

#include <cstdint>

#include "projectdb/FacadeManagedObject.h"

namespace qvx {

class TFMOStagedUserFeature;
// A forward declaration is enough, as this header just stores and returns pointers to the phase
// state.
class TFMOStagedUserFeaturePhaseState;

// The columns both kinds share; TParent is the kind's own class.
template <class TParent>
class TFMOStagedUserFeatureParameterColumns {
public:
  // Copies the arguments as they are. Unlike TFMOMeshEntityResult, it keeps dlUniqueNodal and
  // diFloat, so readers of these columns must be ready to meet both.
  TFMOStagedUserFeatureParameterColumns(TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
                                        TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
                                        TProjectDB::TDataInterpretation ADataInterpretation, TParent* AParentParameter)
      : FParameterType(AParameterType),
        FCreator(ACreator),
        FDataLayout(ADataLayout),
        FComponentSize(AComponentSize),
        FDataInterpretation(ADataInterpretation),
        FParentParameter(AParentParameter) {}

  TProjectDB::TSUFParameterType ParameterType() const { return FParameterType; }
  TProjectDB::TCreator Creator() const { return FCreator; }
  TProjectDB::TDataLayout DataLayout() const { return FDataLayout; }
  std::uint64_t ComponentSize() const { return FComponentSize; }
  TProjectDB::TDataInterpretation DataInterpretation() const { return FDataInterpretation; }
  // Null for a top-level parameter.
  TParent* ParentParameter() const { return FParentParameter; }

private:
  TProjectDB::TSUFParameterType FParameterType{};
  TProjectDB::TCreator FCreator{};
  TProjectDB::TDataLayout FDataLayout{};
  std::uint64_t FComponentSize = 0;
  TProjectDB::TDataInterpretation FDataInterpretation{};
  // A pointer works although TParent is still incomplete when this template is instantiated as its
  // base; a member of type TParent would not compile. The parent is not deleted here.
  TParent* FParentParameter = nullptr;
};

// Passing itself as TParent makes ParentParameter return this same class, so a global parameter
// cannot have a phase parameter as parent. The columns base is a separate instantiation for each
// kind and is no TDBFacadeManagedObject, so there is no common column type through which both
// kinds could be handled at run time.
class TFMOStagedUserFeatureGlobalParameter
    : public TDBFacadeManagedObject,
      public TFMOStagedUserFeatureParameterColumns<TFMOStagedUserFeatureGlobalParameter> {
  // Names just the managed base; the columns class is left out of this declaration.
  QVX_FMO_CLASS(TFMOStagedUserFeatureGlobalParameter, TDBFacadeManagedObject)

public:
  // Bases are initialised in the order of the class declaration: the managed object with its
  // identifier, then the columns, then the feature pointer.
  TFMOStagedUserFeatureGlobalParameter(TDBId AID, TFMOStagedUserFeature* AStagedUserFeature,
                                       TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
                                       TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
                                       TProjectDB::TDataInterpretation ADataInterpretation,
                                       TFMOStagedUserFeatureGlobalParameter* AParentParameter)
      : TDBFacadeManagedObject(AID),
        TFMOStagedUserFeatureParameterColumns(AParameterType, ACreator, ADataLayout, AComponentSize,
                                              ADataInterpretation, AParentParameter),
        FStagedUserFeature(AStagedUserFeature) {}

  TFMOStagedUserFeature* StagedUserFeature() const { return FStagedUserFeature; }

private:
  // The feature is referenced, not owned by this class.
  TFMOStagedUserFeature* FStagedUserFeature = nullptr;
};

// Belongs to a phase state instead of a feature. The feature and the phase are reached through it,
// as SUFPhaseState()->StagedUserFeature() and SUFPhaseState()->Phase(), which needs the full
// header of the phase state.
class TFMOStagedUserFeaturePhaseParameter
    : public TDBFacadeManagedObject,
      public TFMOStagedUserFeatureParameterColumns<TFMOStagedUserFeaturePhaseParameter> {
  QVX_FMO_CLASS(TFMOStagedUserFeaturePhaseParameter, TDBFacadeManagedObject)

public:
  // Takes no feature argument, so the link to the feature cannot disagree with that of the phase
  // state.
  TFMOStagedUserFeaturePhaseParameter(TDBId AID, TFMOStagedUserFeaturePhaseState* ASUFPhaseState,
                                      TProjectDB::TSUFParameterType AParameterType, TProjectDB::TCreator ACreator,
                                      TProjectDB::TDataLayout ADataLayout, std::uint64_t AComponentSize,
                                      TProjectDB::TDataInterpretation ADataInterpretation,
                                      TFMOStagedUserFeaturePhaseParameter* AParentParameter)
      : TDBFacadeManagedObject(AID),
        TFMOStagedUserFeatureParameterColumns(AParameterType, ACreator, ADataLayout, AComponentSize,
                                              ADataInterpretation, AParentParameter),
        FSUFPhaseState(ASUFPhaseState) {}

  TFMOStagedUserFeaturePhaseState* SUFPhaseState() const { return FSUFPhaseState; }

private:
  // Not deleted by this class; the phase state must outlive its use here.
  TFMOStagedUserFeaturePhaseState* FSUFPhaseState = nullptr;
};

}  // namespace qvx
