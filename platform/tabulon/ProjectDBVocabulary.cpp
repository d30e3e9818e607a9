/*
 * Gives the sizes and display texts that belong to the values of the project database's enums.
 * Sizes and mesh structure names are compile-time tables spread from macro lists; the other two
 * sets of names are built on first use, by a rule applied to the enum identifiers and then a table
 * of exceptions written over it. The public getters turn the value into an index and test it
 * against the table's length, because the inner lookups do not. Value and index are the same
 * number throughout, so the enums must count up from 0 without gaps, in the order of their lists.
 */
#include "platform/tabulon/ProjectDBVocabulary.h"

#include <array>
#include <utility>

namespace qvx::TProjectDB {

namespace project_db_vocabulary {

// Plain ASCII ranges, independent of the locale and usable at compile time. The bytes of a
// non-ASCII UTF-8 character belong to none of these classes, so the naming rule puts no space
// beside them on their account.
constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLetter(char c) { return IsLower(c) || IsUpper(c); }

// Keeps the size of each list entry and drops its value. The entry's position becomes its index,
// so the order of the list has to match the enum.
#define TABULON_X_SIZE(v, size) size,
constexpr std::size_t DataInterpretationSizes[] = {TABULON_DATA_INTERPRETATION(TABULON_X_SIZE)};
#undef TABULON_X_SIZE

// Takes the text as the list has it; the naming rule is not applied to these names.
#define TABULON_X_TEXT(v, text) std::string_view{text},
constexpr std::string_view MeshStructureTypeNames[] = {TABULON_MESH_STRUCTURE_TYPE(TABULON_X_TEXT)};
#undef TABULON_X_TEXT

// Result variables whose text does not follow the rule.
constexpr std::pair<TResultVariable, std::string_view> ResultVariableExceptions[] = {
    {rvStateParametersNGI_ADP, "State Parameters for NGI ADP"},
    {rvMaximumBendingMoment1, "Max Bending Moment 1"},
    {rvMaximumBendingMoment2, "Max Bending Moment 2"},
    {rvMaximumBendingMoment3, "Max Bending Moment 3"},
    {rvMaximumHoopForce, "Max Hoop Force"},
    {rvMinimumBendingMoment1, "Min Bending Moment 1"},
    {rvMinimumBendingMoment2, "Min Bending Moment 2"},
    {rvMinimumBendingMoment3, "Min Bending Moment 3"},
    {rvMinimumHoopForce, "Min Hoop Force"},
    {rvPhi_C_Reduction, "Phi-C Reduction Value"},
    {rvArcLengthFactor, "Arc-Length Factor"},
    {rvPlasticShearStrain, "Plastic Shear Strain (Duncan-Chang)"},
    {rvYoungsModulus, "Young's Modulus"},
    {rvMaxSkinResistance, "Maximum Skin Resistance"},
    {rvTotalDisplacementReactionForce, "Total Reaction Force of Displacement"},
    {rvNumberIterations, "Number of Iterations"},
    {rvPlasticMCHistory, "Plastic MC History"},
    {rvNumberPlasticPoints, "Number of Plastic Points"},
    {rvNumberInaccuratePlasticPoints, "Number of Inaccurate Plastic Points"},
    {rvNumberNegativePlasticPoints, "Number of Negative Plastic Points"},
    {rvNumberSofteningPoints, "Number of Softening Points"},
    {rvNumberApexPoints, "Number of Apex Points"},
    {rvNumberInaccurateApexPoints, "Number of Inaccurate Apex Points"},
    {rvNumberTensionPoints, "Number of Tension Points"},
    {rvNumberInaccurateTensionPoints, "Number of Inaccurate Tension Points"},
    {rvNodeToNodeAnchorForce1, "Node to Node Anchor Force 1"},
    {rvNodeToNodeAnchorForce2, "Node to Node Anchor Force 2"},
    {rvRelativePortionActiveArea, "Relative Portion of Active Area"},
    {rvSumMStage, "SumMStage"},
    {rvSumMSF, "SumMSF"},
    {rvPreOverburdenPressure, "Pre-Overburden Pressure"},
    {rvInitialMaxEffectivePrincipalStress, "Max Stress 11 at Beginning of Phase"},
    {rvMaximumShearForce12, "Max Shear Force 12"},
    {rvMaximumShearForce13, "Max Shear Force 13"},
    {rvMaximumShearForce23, "Max Shear Force 23"},
    {rvMinimumShearForce12, "Min Shear Force 12"},
    {rvMinimumShearForce13, "Min Shear Force 13"},
    {rvMinimumShearForce23, "Min Shear Force 23"},
    {rvMaximumNormalForce1, "Max Normal Force 1"},
    {rvMaximumNormalForce2, "Max Normal Force 2"},
    {rvMinimumNormalForce1, "Min Normal Force 1"},
    {rvMinimumNormalForce2, "Min Normal Force 2"},
    {rvSumMStageIncrement, "SumMStage Increment"},
    {rvSumMSFIncrement, "SumMSF Increment"},
    {rvNumberTensionPointsInterface, "Number of Tension Points Interface"},
    {rvNumberHardeningPoints, "Number of Hardening Points"},
    {rvNumberCapPoints, "Number of Cap Points"},
    {rvSigmaTMin2, "Radius of Mohr-circle"},
    {rvSigmaAngle2D, "Principal Stress Direction"},
    {rvSigmaRotation, "Principal Stress Rotation"},
    {rvSigmaESum2, "Centre of Mohr-circle"},
    {rvNumberPlasticPointsInterface, "Number of Plastic Points Interface"},
    {rvStateParametersHS_Small, "State Parameters HS_Small"},
    {rvStateParametersSO_EVP, "State Parameters SO_EVP"},
    {rvStateParametersUBC3D_RUZ, "State Parameters UBC3D_RUZ"},
    {rvUDFMStateVariablesSize, "UDFM State Variables Size"},
    {rvUDFMStateVariables, "UDFM State Variables"},
    {rvUDFMNames, "UDFM Names"},
    {rvGWF_BC_ActiveState, "GWF_BC Active State"},
    {rvGWF_BC_Info, "GWF_BC Info"},
    {rvGWF_BC_Limits, "GWF_BC Limits"},
    {rvAnchorEquivalentLength, "Fixed-End Anchor Length"},
    {rvAnchorEquivalentDirection, "Fixed-End Anchor Direction"},
    {rvPrescribedStaticPointLoad, "Prescribed Point Load"},
    {rvEpsSum2, "(ε_1+ε_3)/2"},
    {rvEpsSum2Incremental, "(Δε_1+Δε_3)/2"},
    {rvEpsSum2Phase, "(Pε_1+Pε_3)/2"},
    {rvEpsMin2, "(ε_1-ε_3)/2"},
    {rvEpsMin2Incremental, "(Δε_1-Δε_3)/2"},
    {rvEpsMin2Phase, "(Pε_1-Pε_3)/2"},
    {rvStrainAngle, "Principal Strain Direction"},
    {rvIncrementalStrainAngle, "Principal Incremental Strain Direction"},
    {rvPhaseStrainAngle, "Principal Phase Strain Direction"},
    {rvStrainRotation, "Principal Strain Rotation"},
    {rvIncrementalStrainRotation, "Principal Incremental Strain Rotation"},
    {rvPhaseStrainRotation, "Principal Phase Strain Rotation"},
    {rvMobilizedPhi, "Mobilized φ"},
    {rvLocalDisplacement, "Displacement in local coordinates"},
    {rvLocalIncrementalDisplacement, "Incremental displacement in local coordinates"},
    {rvLocalPhaseDisplacement, "Phase displacement in local coordinates"},
    {rvLocalRotation, "Rotation in local coordinates"},
    {rvLocalRelativeDisplacement, "Relative displacement in local coordinates"},
    {rvPrincipalTotalStress, "Principal Total  Stress"},
    {rvSigmaTSum2, "Centre of Mohr-circle for total stress"},
    {rvQualityLinLength, "Element LinLength Quality"},
    {rvPrescribedStaticPlaneMoment, "Prescribed Static Moment Per Length"},
    {rvAnchorForcesMin, "Anchor Forces Minimum"},
    {rvAnchorForcesMax, "Anchor Forces Maximum"},
    {rvLocalScalarDisplacement, "Scalar displacement in local coordinates"},
    {rvLocalScalarIncrementalDisplacement, "Scalar incremental displacement in local coordinates"},
    {rvLocalScalarPhaseDisplacement, "Scalar phase displacement in local coordinates"},
    {rvLocalScalarRotation, "Scalar rotation in local coordinates"},
    {rvMaximumBendingMoment3PerLength, "Maximum Bending Moment3 Per Length"},
    {rvOCR1, "OCR1"},
    {rvSICN, "Signed Inverse Condition Number"},
};

// Staged-user-feature parameter types whose text does not follow the rule.
constexpr std::pair<TSUFParameterType, std::string_view> SUFParameterTypeExceptions[] = {
    {ptStressPoints, "StressPoints"},
    {ptHeatFluxFunction, "HeatFluxFunction"},
    {ptThermoTransferFunction, "ThermoTransfer Function"},
    {ptRigidBodyMultiplier, "RigidBody Multiplier"},
    {ptHeatFluxFunctionSignal, "HeatFlux Function Signal"},
    {ptThermoTransferFunctionSignal, "ThermoTransfer Function Signal"},
    {ptRigidBodyMultiplierSignal, "RigidBody Multiplier Signal"},
    {ptGWFBoundaryBehaviour, "GWF Boundary Behaviour"},
    {ptSeepageBoundary, "SeepageBoundary"},
    {ptThermoSyphonBoundary, "ThermoSyphon Boundary"},
    {ptIrrelevantPoint, "Irrelevant Position"},
};

// The texts of all values of E: the rule, then the exceptions over it.
template <class E, std::size_t N>
std::array<std::string, N> BuildDisplayNames(std::span<const std::pair<E, std::string_view>> exceptions) {
  // The result is indexed by enum value. The list of identifiers must have at least N entries, in
  // the order of the values.
  std::array<std::string, N> names;
  // The argument E{} selects the list by its type.
  const auto identifiers = IdentifiersOf(E{});
  for (std::size_t i = 0; i < N; ++i) names[i] = DisplayNameByRule(identifiers[i]);
  // Runs after the rule, so that the exception wins: the rule makes "OCR 1" of rvOCR1, and the
  // table puts "OCR1" back. If a value stood in the table twice, the later text would stay. Each
  // value must lie below N, as it indexes the array directly.
  for (const auto& [value, text] : exceptions) names[static_cast<std::size_t>(value)] = text;
  return names;
}

// The index must be below the number of values; GetResultVariableName checks that before it calls.
const std::string& ResultVariableDisplayName(std::size_t index) {
  // A local static is built once, on the first call, even when several threads arrive together,
  // and the returned reference stays good until the program ends. Both template arguments are
  // spelled out because they could not be deduced from a plain array passed as a span.
  static const auto names = BuildDisplayNames<TResultVariable, ValueCount<TResultVariable>()>(ResultVariableExceptions);
  return names[index];
}

// Works as ResultVariableDisplayName does, with a table of its own that is built only when a
// parameter type is first asked for. The caller checks the index.
const std::string& SUFParameterTypeDisplayName(std::size_t index) {
  static const auto names =
      BuildDisplayNames<TSUFParameterType, ValueCount<TSUFParameterType>()>(SUFParameterTypeExceptions);
  return names[index];
}

// The text for a value outside its table: "result" and 9999 give "Unknown result type: 9999".
std::string Unknown(std::string_view what, std::size_t value) {
  return "Unknown " + std::string(what) + " type: " + std::to_string(value);
}

}  // namespace project_db_vocabulary

// Answers 0 for a value outside the table instead of failing, so a caller that multiplies or
// allocates by the size has to expect 0.
std::size_t GetDataInterpretationSize(TDataInterpretation value) {
  // The cast to an unsigned type turns a negative value into a huge index, so the single
  // comparison below catches both ends of the range.
  const auto i = static_cast<std::size_t>(value);
  return i < std::size(project_db_vocabulary::DataInterpretationSizes)
             ? project_db_vocabulary::DataInterpretationSizes[i]
             : 0;
}

// Returns a copy, so the caller may change the text without touching the shared table. An unknown
// value gives a readable text and no exception.
std::string GetResultVariableName(TResultVariable value) {
  const auto i = static_cast<std::size_t>(value);
  if (i >= ValueCount<TResultVariable>()) return project_db_vocabulary::Unknown("result", i);
  return project_db_vocabulary::ResultVariableDisplayName(i);
}

std::string GetMeshStructureTypeName(TMeshStructureType value) {
  const auto i = static_cast<std::size_t>(value);
  if (i >= std::size(project_db_vocabulary::MeshStructureTypeNames)) return project_db_vocabulary::Unknown("result", i);
  // The table holds views, so a new string is made on each call.
  return std::string(project_db_vocabulary::MeshStructureTypeNames[i]);
}

std::string GetSUFParameterTypeName(TSUFParameterType value) {
  const auto i = static_cast<std::size_t>(value);
  // This check has to come first: the lookup after it indexes the array without one.
  if (i >= ValueCount<TSUFParameterType>()) return project_db_vocabulary::Unknown("parameter", i);
  return project_db_vocabulary::SUFParameterTypeDisplayName(i);
}

// Drops the two-letter prefix and puts spaces where words seem to begin: rvMaximumShearForce12
// gives "Maximum Shear Force 12". Runs of capitals stay whole, so rvPlasticMCHistory gives
// "Plastic MCHistory", which is why such names need an entry among the exceptions. Changing the
// rule changes every name without an entry there.
std::string DisplayNameByRule(std::string_view identifier) {
  using namespace project_db_vocabulary;
  // substr(2) would throw on an identifier shorter than two characters; such a one gives an empty
  // text, as does a bare prefix.
  const std::string_view s = identifier.size() >= 2 ? identifier.substr(2) : std::string_view{};
  std::string text;
  // Room for eight added spaces; a text with more of them simply grows.
  text.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // An underscore becomes the space itself. The character after it gets no second one, because
    // an underscore is neither letter nor digit and so matches none of the cases below.
    if (c == '_') {
      text += ' ';
      continue;
    }
    // The first character has no predecessor, and the text must not start with a space.
    if (i > 0) {
      const char prev = s[i - 1];
      // False at the end of the name. It tells a new word after a digit from a suffix: in
      // Moment3PerLength the P is followed by e and starts a word, while the D of 2D stays with
      // its digit.
      const bool nextIsLower = i + 1 < s.size() && IsLower(s[i + 1]);
      // A space goes between lower and upper case, between a letter and a digit, and between a
      // digit and a capitalised word. StateParametersUBC3D_RUZ thus becomes "State Parameters UBC
      // 3D RUZ": the 3 follows a letter, the D has no lower-case letter after it, and the
      // underscore turns into a space.
      if ((IsLower(prev) && IsUpper(c)) || (IsLetter(prev) && IsDigit(c)) ||
          (IsDigit(prev) && IsUpper(c) && nextIsLower))
        text += ' ';
    }
    text += c;
  }
  return text;
}

}  // namespace qvx::TProjectDB
