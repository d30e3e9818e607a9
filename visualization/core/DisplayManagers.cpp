/*
 * Chooses, for each kind of view, which result picture is shown and which plot types go with it.
 * Construct settles the display type, mostly by walking a request's chain of alternatives until
 * one fits the view; the force views take the request as it is. SetPlotTypes then looks up the
 * picture's leading contour type in the range tables below and hands a plot set with a preferred
 * type to SetAllowedPlotTypes. The lookups are if/else chains, so the first matching table
 * decides. The steps share FDisplayType, FPlotTypeSet, FPlotType and FFlagManager, which is why
 * derived classes adjust them after calling the base Construct.
 */
#include "visualization/core/DisplayManagers.h"

#include <functional>

#include <pugixml.hpp>
#include <span>

#include "core/HiddenSettings.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/FlagManager.h"
#include "visualization/core/ViewSettingsXml.h"

namespace qvx {

namespace display_managers {

using enum TContourType;
using enum TPlotType;
using enum TCallType;

// Contour types from First to Last (both included).
struct TContourRange {
  // First must not come after Last in the declaration order of TContourType, or the range matches
  // nothing. A single contour type is written with the same value twice, as in {ctGWHead,
  // ctGWHead}.
  TContourType First;
  TContourType Last;
};

// Compares by the numeric order of the enumerators. Inserting or moving a value in TContourType
// therefore silently changes what a range such as {ctUx, ctAtot} covers, and the tables have to be
// checked again after such a change. An empty span gives false.
bool InRanges(TContourType AContourType, std::span<const TContourRange> ARanges) {
  for (const TContourRange& range : ARanges)
    if (AContourType >= range.First && AContourType <= range.Last) return true;
  return false;
}

// The rows of the plot-type tables: the contour types of each row.
constexpr TContourRange kModelDisplacements[] = {{ctUx, ctAtot}, {ctAgx, ctAgtot}, {ctSPUx, ctSPUtot}};
// Tested after kModelDisplacements and before the principal components, so a type that falls in
// two tables gets the plots of the earlier one. Keep this in mind when a range is widened.
constexpr TContourRange kModelScalars[] = {{ctEpsxx, ctPGamzx},
                                           {ctPhaseVolumetricStrain, ctPhaseVolumetricStrain},
                                           {ctPhaseDeviatoricStrain, ctPhaseDeviatoricStrain},
                                           {ctIncrementalDeviatoricStrain, ctIncrementalDeviatoricStrain},
                                           {ctIncrementalVolumetricStrain, ctIncrementalVolumetricStrain},
                                           {ctTotalDeviatoricStrain, ctTotalDeviatoricStrain},
                                           {ctTotalVolumetricStrain, ctDeviatoricStress},
                                           {ctGWHead, ctGWHead},
                                           {ctTemperature, ctTemperature},
                                           {ctSaturation, ctSaturation},
                                           {ctIsotropicOCR, ctIsotropicOCR},
                                           {ctMobilizedShearStrength, ctMobilizedShearStrength},
                                           {ctEquivalentIsotropicStress, ctPhi},
                                           {ctSigmaTSum2, ctSigmaESum2},
                                           {ctEpsSum2, ctMinRelStiff},
                                           {ctRelPermeability, ctRelPermeability},
                                           {ctSuction, ctSuction},
                                           {ctEffSaturationAsPercentage, ctEffSaturationAsPercentage},
                                           {ctEur, ctEur},
                                           {ctTotalShearStrength, ctTotalShearStrength},
                                           {ctASSGammaP, ctASSGammaP},
                                           {ctASSRKappa, ctASSRKappa},
                                           {ctCalcParameter, ctCalcParameter},
                                           {ctActualPermeabilityX, ctActualPermeabilityZ},
                                           {ctEffSuction, ctEffSuction},
                                           {ctEffSaturationAsRatio, ctEffSaturationAsRatio},
                                           {ctIceSaturationAsRatio, ctIceSaturationAsRatio},
                                           {ctIceSaturationAsPercentage, ctIceSaturationAsPercentage},
                                           {ctDeltaT, ctOCR1}};
// The entries from ctPExcess on share this table with the strain and stress components, so they
// too are offered the principal direction plots next to the contour plots.
constexpr TContourRange kModelPrincipalComponents[] = {{ctEps1, ctPEps3},
                                                       {ctSigmaTotal1, ctSigmaTotal3},
                                                       {ctSigmaEffective1, ctSigmaEffective3},
                                                       {ctPExcess, ctPExcess},
                                                       {ctPActive, ctPActive},
                                                       {ctPSteady, ctPSteady},
                                                       {ctPSteadyWithSuction, ctPSteadyWithSuction},
                                                       {ctPExcessTotalMin, ctPExcessTotalMin},
                                                       {ctPExcessTotalMax, ctPExcessTotalMax},
                                                       {ctPExcessPhaseMin, ctPExcessPhaseMin},
                                                       {ctPExcessPhaseMax, ctPExcessPhaseMax},
                                                       {ctPActivePhase, ctPActivePhase},
                                                       {ctPWater, ctPWater},
                                                       {ctPorePressureRatio, ctPorePressureRatio}};
// Unlike the components above, these types get direction plots and no contour plots.
constexpr TContourRange kModelPrincipalTensors[] = {{ctPhasePrincipalStrain, ctPhasePrincipalStrain},
                                                    {ctPrincipalTotalStress, ctPrincipalTotalStress},
                                                    {ctTotPrincipalStrain, ctPrincipalEffectiveStress}};
constexpr TContourRange kModelFlow[] = {{ctFlowField, ctQz},
                                        {ctQtx, ctQtTot},
                                        {ctQEPP, ctQEPPz},
                                        {ctVapourFluxX, ctVapourFluxTot},
                                        {ctHydraulicGradientTot, ctHydraulicGradientz}};
// Shared by the model, structure and cross-section views. A type that gets as far as this test is
// given an empty plot set and ptNone.
constexpr TContourRange kWithoutPlots[] = {{ctCUx, ctCUtot}, {ctNone, ctNone}};
// Kept apart from kModelElementMeasures because these types are drawn with ptFilterShading and set
// the iso value of the legend, while the element measures get plain ptShadings.
constexpr TContourRange kModelQuality[] = {
    {ctQualityLength, ctQualitySpheres}, {ctQualityMesh, ctQualityMesh}, {ctQualitySICN, ctQualitySICN}};
constexpr TContourRange kModelElementMeasures[] = {{ctVolume, ctVolume},
                                                   {ctArea, ctArea},
                                                   {ctIsCurved, ctIsCurved},
                                                   {ctCurvatureFactor, ctCurvatureFactor},
                                                   {ctLength, ctLength}};
constexpr TContourRange kModelExtremes[] = {{ctHeight, ctHeight}, {ctUxMin, ctAgtotMax}, {ctPUxMin, ctPAgtotMax}};
// Differs from the next table in one effect: types found here are also offered the envelope plots.
constexpr TContourRange kStructureDisplacements[] = {
    {ctUx, ctUtot}, {ctPUy, ctAtot}, {ctAgx, ctAgtot}, {ctSPUx, ctSPUtot}};
constexpr TContourRange kStructureOtherDisplacements[] = {
    {ctdUx, ctdUtot}, {ctUrel1, ctIRelPUtot}, {ctU1, ctPU3}, {ctPhi1, ctPhi1}};
constexpr TContourRange kStructureLineForces[] = {{ctLinearStructureN, ctLinearStructureTlat2},
                                                  {ctLinearStructureN_EnvelopeMin, ctLinearStructureT3_EnvelopeMax},
                                                  {ctLinearStructureM1, ctLinearStructureM1_EnvelopeMax},
                                                  {ctTSBond, ctTSBond},
                                                  {ctTNBond, ctTNBond},
                                                  {ctEmbeddedStructureT1, ctEmbeddedStructureT1},
                                                  {ctEmbeddedStructureT2, ctEmbeddedStructureT2},
                                                  {ctTNBond2, ctTNBond2}};
// For these types the plot set is replaced only when the view has a surface component; the
// preferred type is ptDistributionPlane in either case.
constexpr TContourRange kStructurePlaneForces[] = {{ctPlaneStructureN11, ctPlaneStructureM12},
                                                   {ctPlaneStructureN11_EnvelopeMin, ctPlaneStructureM12_EnvelopeMax},
                                                   {ctPlateRot2D, ctIncPlateRotZ}};
constexpr TContourRange kStructure2DForces[] = {{ct2DNx, ct2DM}, {ct2DEmbeddedStructureNx, ct2DEmbeddedPileRowM}};
constexpr TContourRange kStructureQuality[] = {{ctQualityLength, ctQualityLength},
                                               {ctQualityAngle, ctQualityAngle},
                                               {ctQualityCircles, ctQualityCircles},
                                               {ctArea, ctArea},
                                               {ctIsCurved, ctIsCurved},
                                               {ctQualityLinLength, ctQualityLinLength},
                                               {ctLength, ctLength},
                                               {ctQualityMesh, ctQualityMesh},
                                               {ctQualitySICN, ctQualitySICN}};
// Used by two branches of the structure views: line structures get distribution plots for these
// types, surface structures get the surface result plots.
constexpr TContourRange kStructureExtremes[] = {{ctUxMin, ctAgtotMax}, {ctPUxMin, ctPAgtotMax}};
constexpr TContourRange kStructureSurfaceResults[] = {
    {ctInterfaceEffectiveNormalStress, ctInterfaceRelativeShearStress},
    {ctPExcess, ctPSteady},
    {ctSuction, ctSuction},
    {ctEffSaturationAsPercentage, ctEffSaturationAsPercentage},
    {ctPSteadyWithSuction, ctPSteadyWithSuction},
    {ctInterfaceTauMax, ctInterfaceTauMax},
    {ctTskinMax, ctPWater},
    {ctEffSuction, ctEffSuction},
    {ctEffSaturationAsRatio, ctEffSaturationAsRatio},
    {ctPorePressureRatio, ctPorePressureRatio},
    {ctDiscontinuityEffectiveNormalStress, ctDiscontinuityTauMax},
    {ctTSBondRel, ctTSBondRel},
    {ctTSBondMax, ctTSBondMax}};
constexpr TContourRange kStructureTotalDischarge[] = {{ctQtTot, ctQtTot}};
constexpr TContourRange kStructureFlux[] = {{ctQn, ctQ2}};
constexpr TContourRange kStructureTunnelFactors[] = {{ctCtunnel, ctCtunnel}, {ctCplanar, ctCplanar}};
constexpr TContourRange kSectionStructureDisplacements[] = {{ctUx, ctUtot}, {ctVx, ctAtot}, {ctAgx, ctAgtot}};
constexpr TContourRange kSectionStructureOtherDisplacements[] = {
    {ctdUx, ctPUtot}, {ctUrel1, ctIRelPUtot}, {ctSPUx, ctSPUtot}};
// The first range runs from ctLinearStructureN to ct2DM, so each enumerator declared between those
// two counts as a force in a section.
constexpr TContourRange kSectionStructureForces[] = {
    {ctLinearStructureN, ct2DM}, {ctLinearStructureM1, ctLinearStructureM1},    {ctTSBond, ctTSBond},
    {ctTNBond, ctTNBond},        {ctEmbeddedStructureT1, ct2DEmbeddedPileRowM}, {ctTNBond2, ctTNBond2}};
constexpr TContourRange kSectionStructureSurfaceResults[] = {
    {ctInterfaceEffectiveNormalStress, ctInterfaceRelativeShearStress},
    {ctPExcess, ctPSteady},
    {ctSuction, ctSuction},
    {ctEffSaturationAsPercentage, ctEffSaturationAsPercentage},
    {ctPSteadyWithSuction, ctPSteadyWithSuction},
    {ctInterfaceTauMax, ctInterfaceTauMax},
    {ctPWater, ctPWater},
    {ctEffSuction, ctEffSuction},
    {ctEffSaturationAsRatio, ctEffSaturationAsRatio},
    {ctPorePressureRatio, ctPorePressureRatio},
    {ctDiscontinuityEffectiveNormalStress, ctDiscontinuityTauMax}};
constexpr TContourRange kSectionStructureFlux[] = {{ctQn, ctQ2}};
constexpr TContourRange kSectionDisplacements[] = {
    {ctUx, ctUtot}, {ctPUy, ctAtot}, {ctAgx, ctAgtot}, {ctSPUx, ctSPUtot}};
constexpr TContourRange kSectionIncrementalDisplacements[] = {{ctdUx, ctdUtot}};
constexpr TContourRange kSectionPrincipalComponents[] = {
    {ctEps1, ctPEps3}, {ctSigmaTotal1, ctSigmaTotal3}, {ctSigmaEffective1, ctSigmaEffective3}};
constexpr TContourRange kSectionPrincipalTensors[] = {{ctPhasePrincipalStrain, ctPhasePrincipalStrain},
                                                      {ctPrincipalTotalStress, ctPrincipalTotalStress},
                                                      {ctTotPrincipalStrain, ctPrincipalEffectiveStress}};
constexpr TContourRange kSectionExcessPressures[] = {{ctPExcess, ctPExcess},
                                                     {ctPorePressureRatio, ctPorePressureRatio}};
constexpr TContourRange kSectionFlow[] = {{ctFlowField, ctQz},
                                          {ctQtx, ctQtTot},
                                          {ctQEPP, ctQEPPz},
                                          {ctVapourFluxX, ctVapourFluxTot},
                                          {ctHydraulicGradientTot, ctHydraulicGradientz}};
// Quality types and element measures share one table here, as a cross section gives both plain
// ptShadings. The model views keep them in two tables.
constexpr TContourRange kSectionElementMeasures[] = {{ctQualityLength, ctQualitySpheres},
                                                     {ctVolume, ctVolume},
                                                     {ctArea, ctArea},
                                                     {ctIsCurved, ctIsCurved},
                                                     {ctCurvatureFactor, ctCurvatureFactor},
                                                     {ctQualityMesh, ctQualityMesh},
                                                     {ctQualitySICN, ctQualitySICN}};

// Base set of the contour-like results in model views. ptIsoAreas is taken out again for 2D
// projects, because kVolumePlotTypes holds it too.
constexpr TPlotTypes kContourPlots{ptContourLines, ptShadings, ptIsoAreas};
// Candidates only. The views that add them pass their set through FilterEnvelopePlotTypes at the
// end, and the structure view also drops them for interfaces and geogrids in projects that are not
// 2D.
constexpr TPlotTypes kEnvelopes{ptDistributionEnvelope, ptDistributionEnvelopeOpen};
// What 2D structure views and line cross sections offer at most.
constexpr TPlotTypes kLinePlotTypes{ptNodeArrows,
                                    ptPrincipalDirectionsNoColour,
                                    ptDeformation,
                                    ptDistribution,
                                    ptDistributionOpen,
                                    ptGridPrincipalBoxes,
                                    ptCenterPrincipalDirectionsNoColour,
                                    ptNodeLabels,
                                    ptStressPointArrows,
                                    ptPrincipalDirections,
                                    ptCenterPrincipalDirections,
                                    ptGridPrincipalBoxesNoColour,
                                    ptDistributionEnvelope,
                                    ptDistributionEnvelopeOpen,
                                    ptDistributionColor};
// The shrink and iso-surface plots 2D model views never offer.
constexpr TPlotTypes kVolumePlotTypes{ptIsoAreas, ptShrinkShading, ptShrinkContourLines, ptShrinkColorContourLines,
                                      ptSingleIsoArea};
// The surface structures of a structure view.
constexpr TModelComponentSet kSurfaceComponents{
    TModelComponentType::esPlate,           TModelComponentType::esInterface, TModelComponentType::esGeoGrid,
    TModelComponentType::esEmbeddedPileRow, TModelComponentType::esAddedMass, TModelComponentType::esDiscontinuity3D};
// The cross sections that show soil results.
constexpr TCrossSectionSet kSectionModes{TCrossSectionType::cstHorizontal, TCrossSectionType::cstVertical,
                                         TCrossSectionType::cstFree, TCrossSectionType::cst2D};
// Geometry flags by number.
constexpr int kCrossSectionContourFlag = geometry_flags::kCrossSectionContour;
// The cross-section Construct takes these flags off after the base class has set up the view.
constexpr int kNumberFlags[] = {20, 21, 23, 24, 26, 81, 82};
// Handled apart from the other plastic point flags: it is the one flag shown while mesh points are
// selected, and the one left out when results are shown.
constexpr int kElasticPointFlag = geometry_flags::kElasticPoint;
// If this flag or the next one is already set, the forces view does not add kDefaultForceFlags.
constexpr int kForcesAsLoadsFlag = geometry_flags::kForcesAsLoads;
constexpr int kForcesAsEquivalentForcesFlag = geometry_flags::kForcesAsEquivalentForces;
// Added in this order when neither force presentation is chosen.
constexpr int kDefaultForceFlags[] = {52, 45, 48, 46, 47, 50, 49};

// The pointer serves as an identity in some places (ResolveDisplayType compares addresses) and
// goes through IsEqual in others.
const TReportInformation* Named(TNamedReportItem AItem) { return ReportInfoManager().NamedItem(AItem); }

// Narrower than the grouping in ApplyCallTypeFlags, where cltProjectFile is handled like these two
// call types.
bool IsCalculationResults(TCallType ACallType) {
  return ACallType == cltCalculationResults || ACallType == cltPreviewIntermediateResults;
}

// The leading contour type of a request; ctNone for an item that is no image.
TContourType RequestedContourType(const TReportInformation& AItem) {
  // The ctNone returned here is what makes ResolveDisplayType replace an item that is no image by
  // the deformed mesh.
  return AItem.IsImage() ? AItem.GetLeadingContourType() : ctNone;
}

// The three conditions must hold together. An item meant for soil is still refused if it does not
// list the current call type or the current cross section type.
bool IsShownInModelViews(const TReportInformation& AItem, const TDisplayManProjectData& AProjectData) {
  return AItem.FStructureTypeSet.Contains(TStructureType::fsSoil) &&
         AItem.FCallTypeSet.Contains(AProjectData.CallType) &&
         AItem.FCrossSectionModeSet.Contains(AProjectData.CrossSectionType);
}

// Plane plots become line plots: the set, its default and the current plot type.
void PlaneToLinePlots(TPlotTypes& ASet, TPlotType& ADefault, TPlotType& ACurrent) {
  // Has to run before a set is masked with kLinePlotTypes. That mask holds no plane types, so
  // masking first would drop them without leaving their line counterparts.
  if (ASet.Contains(ptDeformationsPlane)) ASet.Exclude(ptDeformationsPlane).Include(ptDeformation);
  // One plane distribution becomes two line plots, and the open variant is added even if the set
  // did not have it. Thus {ptShadings, ptDistributionPlane} turns into {ptShadings,
  // ptDistribution, ptDistributionOpen}.
  if (ASet.Contains(ptDistributionPlane))
    ASet.Exclude(ptDistributionPlane).Include(ptDistribution).Include(ptDistributionOpen);
  // The default and the current type follow the same mapping as the set, so a plane type that was
  // a member of the old set has its line type in the new one. Other types stay as they are.
  for (TPlotType* type : {&ADefault, &ACurrent}) {
    if (*type == ptDeformationsPlane) *type = ptDeformation;
    if (*type == ptDistributionPlane) *type = ptDistribution;
  }
}

// Whether the results hold a picture's leading result (true for an item that is no picture, and without results).
using THeld = std::function<bool(const TReportInformation&)>;

// The item or its first alternative for the view's structures (an alternative
// also by project type, call type and image when AStrict, and of a result the
// step holds when AHeld is given), else AFallback.
const TReportInformation* SelectForStructures(const TReportInformation* ARequest, TStructureTypeSet AStructures,
                                              bool AStrict, TProjectType AProjectType, TCallType ACallType,
                                              const TReportInformation* AFallback, const THeld& AHeld = {}) {
  // Without a request there is no chain to walk, so the fallback is taken at once.
  if (!ARequest) return AFallback;
  // The request itself needs only one structure type in common with the view. Neither the strict
  // conditions nor AHeld are asked for it; they apply to alternatives.
  if (!(ARequest->FStructureTypeSet & AStructures).Empty()) return ARequest;
  // The alternatives form a linked list ending in null. They are tried in list order and the first
  // one that passes wins, so the order of the chain is its priority.
  for (const TReportInformation* item = ARequest->FAlternativeReportInformation; item;
       item = item->FAlternativeReportInformation) {
    if ((item->FStructureTypeSet & AStructures).Empty()) continue;
    // An empty AHeld converts to false, which skips this test and accepts alternatives whether or
    // not the step holds their result.
    if (AHeld && !AHeld(*item)) continue;
    if (AStrict &&
        !(item->FProjectTypeSet.Contains(AProjectType) && item->FCallTypeSet.Contains(ACallType) && item->IsImage()))
      continue;
    return item;
  }
  // The fallback is returned without testing it against the structures or the results.
  return AFallback;
}

}  // namespace display_managers

using namespace display_managers;

// --- Model views ------------------------------------------------------------------

std::unique_ptr<TFlagManager> TDisplayManagerModel::CreateFlagManager(TCallType ACallType, bool AIs3D) const {
  return std::make_unique<TFlagManagerModel>(ACallType, AIs3D);
}

TScaleGroupArray TDisplayManagerModel::GetDefaultScaleGroups() const {
  using enum TScaleGroup;
  return {sgLoadPoint,      sgLoadLine,       sgLoadArea,         sgWaterLoad, sgBendingMomentX,
          sgBendingMomentY, sgBendingMomentZ, sgConnectivityPlot, sgLocalAxes};
}

// Works in two stages: first the request may be exchanged for another starting item, then the
// chain from that item is searched for one that model views can show. The forces and structural
// forces classes override this and skip both stages.
const TReportInformation* TDisplayManagerModel::ResolveDisplayType(const TReportInformation* ARequest,
                                                                   const TDisplayManProjectData& AProjectData) const {
  const TReportInformation* candidate = ARequest;
  // Tested before the contour type checks, since an item that is no image counts as ctNone there
  // and would be sent to the deformed mesh instead of the quality picture.
  if (Is2DProjectType(AProjectData.ProjectType) && ARequest && ARequest == Named(TNamedReportItem::nriTableOfQuality)) {
    candidate = Named(TNamedReportItem::nriQuality);
  } else {
    // A null request also gives ctNone, and so starts from the deformed mesh.
    const TContourType leading = ARequest ? RequestedContourType(*ARequest) : ctNone;
    // These four types need one of two material model groups in the project. For example, a
    // request with leading type ctIsotropicOCR is kept if UsesCamClayModel or UsesSofteningModel
    // is true, and starts from the deformed mesh if both are false.
    const bool needsCamClayOrSoftening = leading == ctIsotropicOCR || leading == ctEquivalentIsotropicStress ||
                                         leading == ctIsotropicPreconsolidationStress || leading == ctHardParam;
    // The ctUndefined and ctNone tests stand outside the model checks, so such requests are
    // replaced whatever material models the project uses.
    if ((needsCamClayOrSoftening && !AProjectData.UsesCamClayModel && !AProjectData.UsesSofteningModel) ||
        (leading == ctStateParameter && !AProjectData.UsesUserDefinedModel) || leading == ctUndefined ||
        leading == ctNone)
      candidate = Named(TNamedReportItem::nriDeformedMesh);
  }
  // The search begins with the candidate itself, so a request that already fits is returned
  // unchanged.
  for (const TReportInformation* item = candidate; item; item = item->FAlternativeReportInformation)
    if (IsShownInModelViews(*item, AProjectData)) return item;
  // Last resort when the whole chain fails; it is not checked with IsShownInModelViews. Construct
  // recognises this pointer to tell that the search fell through.
  return Named(TNamedReportItem::nriConnectivityPlot);
}

// A previous manager takes precedence over ADisplayType, so a new view continues with the picture
// the user was looking at. ADisplayType counts when there is no previous manager, or when the
// previous picture cannot be shown here.
void TDisplayManagerModel::Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                                     const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) {
  const TReportInformation* connectivity = Named(TNamedReportItem::nriConnectivityPlot);
  const TReportInformation* displayType = nullptr;
  if (ADisplayManager) {
    displayType = ResolveDisplayType(&ADisplayManager->DisplayType(), AProjectData);
    // The connectivity plot can mean two things: the previous view really showed it, or the search
    // fell back to it. IsEqual on the previous display type separates them, and only the fallback
    // gives ADisplayType a chance.
    if (displayType == connectivity && !ADisplayManager->DisplayType().IsEqual(connectivity) && ADisplayType)
      displayType = ResolveDisplayType(ADisplayType, AProjectData);
  } else {
    // With neither a manager nor a display type, the connectivity plot is used directly, without
    // going through ResolveDisplayType.
    displayType = ADisplayType ? ResolveDisplayType(ADisplayType, AProjectData) : connectivity;
  }
  // The display type has to be settled before this call, and the flag changes have to follow it,
  // because they work on FFlagManager and the call and project type members.
  TDisplayManager::Construct(displayType, ADisplayManager, AProjectData, AStructureTypes);
  ApplyCallTypeFlags();
  // Rulers stay available in 2D projects only.
  if (!Is2DProjectType(FProjectType)) FFlagManager->RemoveViewFlag(TViewFlag::vfRulers);
}

// Replaces the plastic point flags as one group according to the call type. Geometry flags outside
// that group keep their state.
void TDisplayManagerModel::ApplyCallTypeFlags() {
  const TGeometryFlagSet plasticPoints = PlasticPointGeometryFlags();
  TGeometryFlagSet shown;
  // The first group of cases leaves the shown set empty, which switches off the whole plastic
  // point group.
  switch (FCallType) {
    case cltGeneratedMesh:
    case cltWaterPreview:
    case cltPreview:
    case cltCurveResults:
    case cltGeneratedMeshUnnamed: break;
    case cltMeshPointSelection: shown.Include(kElasticPointFlag); break;
    case cltCalculationResults:
    case cltProjectFile:
    // Results show the plastic points of each kind except the elastic one, which would otherwise
    // come along as a member of the group.
    case cltPreviewIntermediateResults: shown = plasticPoints - TGeometryFlagSet{kElasticPointFlag}; break;
    // A call type without a case ends in an exception, so a new TCallType value that reaches model
    // views must be added to this switch.
    default: throw Exception(Format("Unexpected CallType: %d", {static_cast<int>(FCallType)}));
  }
  // Removes the whole group first and then adds the wanted part. With plastic flags {a, b, e}, e
  // being the elastic one, current flags {x, e} become {x, a, b} for calculation results and {x,
  // e} for mesh point selection.
  FFlagManager->SetGeometryFlags((FFlagManager->GeometryFlags() - plasticPoints) | shown);
}

void TDisplayManagerModel::SetPlotTypes() {
  // Items that are no image, such as tables, have nothing to plot. Leaving here also keeps the
  // legend untouched.
  if (!FDisplayType->IsImage()) {
    SetAllowedPlotTypes({}, ptNone);
    return;
  }
  // Starting from the present values means that a leading type found in none of the tables keeps
  // the plot set and plot type the view already had.
  TPlotTypes set = FPlotTypeSet;
  TPlotType preferred = FPlotType;
  const bool experimental = GetHiddenSetting(kExperimentalPlotsToggle);
  // Plastic points and vectors are settled by the item itself, before the leading contour type is
  // looked at.
  if (FDisplayType->HasPlasticPoints()) {
    set = {ptPlasticPoints};
    preferred = ptPlasticPoints;
  } else if (FDisplayType->HasVector()) {
    set = {};
    preferred = ptNone;
  } else {
    const TContourType leading = LeadingContourType();
    if (InRanges(leading, kModelDisplacements)) {
      set = kContourPlots | TPlotTypes{ptNodeArrows, ptNodeLabels};
      // The grid plots are added only while the hidden setting is on; the same setting controls
      // ptGridPrincipalBoxes and the flow arrows below.
      if (experimental) set.Include(ptGridArrows);
      preferred = ptShadings;
    } else if (InRanges(leading, kModelScalars)) {
      set = kContourPlots | TPlotTypes{ptStressPointLabels};
      preferred = ptShadings;
    } else if (InRanges(leading, kModelPrincipalComponents)) {
      set = kContourPlots | TPlotTypes{ptPrincipalDirectionsNoColour, ptCenterPrincipalDirectionsNoColour,
                                       ptStressPointLabels, ptPrincipalDirections, ptCenterPrincipalDirections};
      if (experimental) set.Include(ptGridPrincipalBoxes);
      preferred = ptShadings;
    } else if (InRanges(leading, kModelPrincipalTensors)) {
      set = {ptPrincipalDirectionsNoColour, ptCenterPrincipalDirectionsNoColour, ptPrincipalDirections,
             ptCenterPrincipalDirections};
      if (experimental) set.Include(ptGridPrincipalBoxes);
      // There are no shadings in this set, so the preferred type has to be one of the direction
      // plots.
      preferred = ptCenterPrincipalDirectionsNoColour;
    } else if (InRanges(leading, kModelFlow)) {
      set = kContourPlots | TPlotTypes{ptStressPointLabels, ptStressPointArrows};
      if (experimental) set.Include(ptGridArrows);
      preferred = ptShadings;
    } else if (InRanges(leading, kWithoutPlots)) {
      set = {};
      preferred = ptNone;
    } else if (InRanges(leading, kModelQuality)) {
      set = {ptFilterShading};
      // A side effect on the legend: each time the plot types are set for a quality result, the
      // iso value goes back to 0.1 and an earlier value is lost.
      FLegendData->SetIsoValue(0.1);
      preferred = ptFilterShading;
    } else if (InRanges(leading, kModelElementMeasures)) {
      set = {ptShadings};
      preferred = ptShadings;
    } else if (InRanges(leading, kModelExtremes)) {
      set = kContourPlots | TPlotTypes{ptNodeLabels};
      preferred = ptShadings;
    }
  }
  // Called with the full set first, so that FPlotType is settled before the 2D restriction below
  // passes it on as the preferred type.
  SetAllowedPlotTypes(set, preferred);
  // For a 2D displacement picture this leaves ptContourLines, ptShadings, ptNodeArrows and
  // ptNodeLabels, with ptIsoAreas removed.
  if (Is2DProjectType(FProjectType)) SetAllowedPlotTypes(set - kVolumePlotTypes, FPlotType);
}

// --- Forces view ------------------------------------------------------------------

std::unique_ptr<TFlagManager> TDisplayManagerForces::CreateFlagManager(TCallType ACallType, bool AIs3D) const {
  return std::make_unique<TFlagManagerForces>(ACallType, AIs3D);
}

// Hands the request back unchecked, null included, so the substitutions and the fallback search of
// the model views do not apply to forces.
const TReportInformation* TDisplayManagerForces::ResolveDisplayType(const TReportInformation* ARequest,
                                                                    const TDisplayManProjectData&) const {
  return ARequest;
}

void TDisplayManagerForces::Construct(const TReportInformation* ADisplayType, const TDisplayManager* ADisplayManager,
                                      const TDisplayManProjectData& AProjectData, TModelComponentSet AStructureTypes) {
  TDisplayManagerModel::Construct(ADisplayType, ADisplayManager, AProjectData, AStructureTypes);
  // The default flags are added when neither way of presenting forces is chosen. If one of the two
  // flags is set, the geometry flags stay as the model Construct left them.
  if (!FFlagManager->IsGeometryFlagSet(kForcesAsLoadsFlag) &&
      !FFlagManager->IsGeometryFlagSet(kForcesAsEquivalentForcesFlag))
    for (const int flag : kDefaultForceFlags) FFlagManager->AddGeometryFlag(flag);
}

// Whatever the display type, this view offers no plot types; what it shows is governed by the
// geometry flags.
void TDisplayManagerForces::SetPlotTypes() { SetAllowedPlotTypes({}, ptNone); }

// --- Structural forces ------------------------------------------------------------

const TReportInformation* TDisplayManagerStructuralForcesBase::ResolveDisplayType(const TReportInformation* ARequest,
                                                                                  const TDisplayManProjectData&) const {
  // As in the forces view, the request passes through unchecked and null stays null.
  return ARequest;
}

void TDisplayManagerStructuralForcesBase::Construct(const TReportInformation* ADisplayType,
                                                    const TDisplayManager* ADisplayManager,
                                                    const TDisplayManProjectData& AProjectData,
                                                    TModelComponentSet AStructureTypes) {
  TDisplayManagerModel::Construct(ADisplayType, ADisplayManager, AProjectData, AStructureTypes);
  // Assigned directly instead of through SetContourType, so listeners are not notified while the
  // view is being constructed.
  FContourType = GetDefaultContourType();
}

// The two plot types are fixed. The force on show is chosen through FContourType, not through the
// display type.
void TDisplayManagerStructuralForcesBase::SetPlotTypes() {
  SetAllowedPlotTypes({ptDistribution, ptDistributionOpen}, ptDistribution);
}

void TDisplayManagerStructuralForcesBase::SetContourType(TContourType AValue) {
  // Setting the present value again is ignored, so FContourTypeChangeEvent signals real changes
  // only.
  if (AValue == FContourType) return;
  // Stored before the notification, so a listener that asks this object for its contour type
  // already gets the new value.
  FContourType = AValue;
  FContourTypeChangeEvent.Notify(AValue);
}

// Maps the current force to a normal force, shear force or bending moment scale, which lets forces
// of one kind share a scale. The family from GetContourScaleGroup decides which list of types is
// valid.
TScaleGroup TDisplayManagerStructuralForcesBase::GetScaleGroup() const {
  using enum TScaleGroup;
  const std::int32_t family = GetContourScaleGroup();
  TScaleGroup group = sgUndefined;
  if (family == kForces2DScaleFamily) {
    // ct2DM gives the bending moment group in this family. In the structure family the same type
    // is not listed, and the model's own scale group is used.
    switch (FContourType) {
      case ct2DNx: group = sgStructuralForcesNormalForce; break;
      case ct2DQ: group = sgStructuralForcesShearForce; break;
      case ct2DM: group = sgStructuralForcesBendingMoment; break;
      default: break;
    }
  } else if (family == kStructureForcesScaleFamily) {
    // The first index pairs N11 and N22 count as normal forces, the Q types as shear forces, and
    // the M types of lines and planes together as bending moments.
    switch (FContourType) {
      case ctLinearStructureN:
      case ctPlaneStructureN11:
      case ctPlaneStructureN22: group = sgStructuralForcesNormalForce; break;
      case ctPlaneStructureQ12:
      case ctPlaneStructureQ23:
      case ctPlaneStructureQ13: group = sgStructuralForcesShearForce; break;
      case ctLinearStructureM2:
      case ctLinearStructureM3:
      case ctPlaneStructureM11:
      case ctPlaneStructureM22:
      case ctPlaneStructureM12:
      case ctLinearStructureM1: group = sgStructuralForcesBendingMoment; break;
      default: break;
    }
  } else {
    // An unknown family is an error and not a case for the fallback below, so a new family needs
    // its own branch here.
    throw Exception(Format("Fatal error: unknown contour scale group %d", {family}));
  }
  // sgUndefined marks a contour type that its family does not list; the choice is then left to the
  // model view.
  return group != sgUndefined ? group : TDisplayManagerModel::GetScaleGroup();
}

void TDisplayManagerStructuralForcesBase::SaveAdditionalToXML(pugi::xml_node& ANode) const {
  // The number of the enumerator is written, so files saved earlier would load as another force if
  // the values of TContourType were renumbered.
  WriteXmlInteger(ANode, "ForceType", static_cast<std::int64_t>(FContourType));
}

// Validates without changing the object. A missing element is accepted, because loading has a
// default for it.
void TDisplayManagerStructuralForcesBase::CheckAdditionalXML(const pugi::xml_node& ANode) const {
  const std::optional<std::int32_t> force = ReadXmlInteger(ANode, "ForceType");
  // Valid numbers run from 0 to ContourTypeCount - 1; both -1 and ContourTypeCount itself are
  // refused.
  if (force && (*force < 0 || *force >= static_cast<std::int32_t>(ContourTypeCount)))
    throw EConvertError(Format("'%d' is not a valid contour type (element ForceType)", {*force}));
}

void TDisplayManagerStructuralForcesBase::LoadAdditionalFromXML(const pugi::xml_node& ANode) {
  // Checked first so that an invalid number throws before FContourType is changed or a listener is
  // notified.
  CheckAdditionalXML(ANode);
  const std::optional<std::int32_t> force = ReadXmlInteger(ANode, "ForceType");
  // A missing element resets the force to ctNone instead of keeping the present one. Going through
  // SetContourType tells the listeners if the value differs.
  SetContourType(force ? static_cast<TContourType>(*force) : ctNone);
}

// --- Structure views --------------------------------------------------------------

std::unique_ptr<TFlagManager> TDisplayManagerStructures::CreateFlagManager(TCallType ACallType, bool AIs3D) const {
  return std::make_unique<TFlagManagerStructures>(ACallType, AIs3D);
}

TScaleGroupArray TDisplayManagerStructures::GetDefaultScaleGroups() const {
  return {TScaleGroup::sgLocalAxes, TScaleGroup::sgConnectivityPlot};
}

// Reads FStructureTypes, which must be assigned before the call. The strict search is used, so an
// alternative must also suit the project type and call type and be an image.
void TDisplayManagerStructures::SelectDisplayType(const TReportInformation* ARequest) {
  const TStructureTypeSet structures = ModelComponentsToStructureTypes(Is3DProjectType(FProjectType), FStructureTypes);
  // The kind's own picture it opens on (a plate's bending moment, a beam's axial force) where the step holds it,
  // else the displacements.
  SetDisplayType(SelectForStructures(ARequest, structures, true, FProjectType, FCallType,
                                     Named(TNamedReportItem::nriTotalDisplacements),
                                     [this](const TReportInformation& AItem) { return HoldsLeadingResult(AItem); }));
}

void TDisplayManagerStructures::Construct(const TReportInformation* /*ADisplayType*/,
                                          const TDisplayManager* ADisplayManager,
                                          const TDisplayManProjectData& AProjectData,
                                          TModelComponentSet AStructureTypes) {
  // The requested display type is ignored and null is passed on, which leaves the starting picture
  // to the previous manager and the base class.
  TDisplayManager::Construct(nullptr, ADisplayManager, AProjectData, AStructureTypes);
  // Has to come before SelectDisplayType and SetPlotTypes, as both derive their choice from the
  // structure types of this view.
  FStructureTypes = AStructureTypes;
  // The deformed mesh is not kept as a picture of structures: total displacements are requested
  // when there are results, the connectivity plot otherwise. Any other picture is matched to the
  // structures as it is.
  if (DisplayTypeIs(Named(TNamedReportItem::nriDeformedMesh)))
    SelectDisplayType(Named(IsCalculationResults(FCallType) ? TNamedReportItem::nriTotalDisplacements
                                                            : TNamedReportItem::nriConnectivityPlot));
  else SelectDisplayType(FDisplayType.get());
  // The plot types depend on whether FStructureTypes contains surfaces, so they are set once that
  // member and the display type are both final.
  SetPlotTypes();
}

void TDisplayManagerStructures::SetPlotTypes() {
  if (!FDisplayType->IsImage()) {
    SetAllowedPlotTypes({}, ptNone);
    return;
  }
  // One surface component is enough: a selection of a plate together with line structures is
  // treated as a surface view.
  const bool surfaces = !(FStructureTypes & kSurfaceComponents).Empty();
  TPlotTypes set = FPlotTypeSet;
  TPlotType preferred = FPlotType;
  const TPlotTypes lineDisplacements{ptDeformation, ptDistribution, ptDistributionOpen, ptNodeLabels};
  const TPlotTypes surfaceDisplacements{ptContourLines,      ptShadings,         ptDeformationsPlane,
                                        ptDistributionPlane, ptDistributionOpen, ptNodeLabels};
  const TPlotTypes surfaceResults{ptContourLines, ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels};
  if (FDisplayType->HasPlasticPoints()) {
    set = {ptPlasticPoints};
    preferred = ptPlasticPoints;
  } else {
    const TContourType leading = LeadingContourType();
    if (InRanges(leading, kStructureDisplacements) || InRanges(leading, kStructureOtherDisplacements)) {
      set = surfaces ? surfaceDisplacements : lineDisplacements;
      // Added for the main displacement table only; the types in kStructureOtherDisplacements
      // share the other plots but get no envelopes.
      if (InRanges(leading, kStructureDisplacements)) set |= kEnvelopes;
      preferred = surfaces ? ptDeformationsPlane : ptDeformation;
    } else if (InRanges(leading, kStructureLineForces)) {
      set = TPlotTypes{ptDistribution, ptDistributionOpen, ptNodeLabels} | kEnvelopes;
      preferred = ptDistribution;
    } else if (InRanges(leading, kStructurePlaneForces)) {
      if (surfaces) set = surfaceResults | TPlotTypes{ptDistributionEnvelope};
      preferred = ptDistributionPlane;
    } else if (InRanges(leading, kStructure2DForces)) {
      set = TPlotTypes{ptDistributionPlane, ptDistributionOpen, ptNodeLabels} | kEnvelopes;
      preferred = ptDistributionPlane;
    } else if (InRanges(leading, kWithoutPlots)) {
      set = {};
      preferred = ptNone;
    } else if (InRanges(leading, kStructureQuality)) {
      set = {ptShadings};
      preferred = ptShadings;
    } else if (InRanges(leading, kStructureExtremes) && !surfaces) {
      // Line structures end here; with surfaces the same types fail this test and are taken by the
      // next branch.
      set = {ptDistribution, ptDistributionOpen, ptNodeLabels};
      preferred = ptDistribution;
    } else if (InRanges(leading, kStructureExtremes) || InRanges(leading, kStructureSurfaceResults)) {
      set = surfaceResults;
      preferred = ptDistributionPlane;
    } else if (InRanges(leading, kStructureTotalDischarge)) {
      set = {ptDistribution, ptDistributionOpen, ptNodeLabels};
      preferred = ptDistribution;
    } else if (InRanges(leading, kStructureFlux)) {
      set = surfaceResults | TPlotTypes{ptNodeArrows};
      preferred = ptDistributionPlane;
    } else if (InRanges(leading, kStructureTunnelFactors)) {
      set = {ptShadings, ptDistributionPlane, ptDistributionOpen, ptNodeLabels};
      preferred = ptDistributionPlane;
    } else {
      // Unlike the model views, a type found in no table gets this default set and does not keep
      // the earlier one.
      set = {ptDistributionPlane, ptDistributionOpen, ptNodeLabels};
      preferred = ptDistributionPlane;
    }
  }
  // None of the sets built above holds ptStressPointColoring, so it can only have come in with the
  // earlier FPlotTypeSet.
  if (FProjectType != ptQuelto3DComplete) set.Exclude(ptStressPointColoring);
  if (Is2DProjectType(FProjectType)) {
    // Converts first and masks second. For a plate's displacements, ptDeformationsPlane becomes
    // ptDeformation and ptDistributionPlane becomes ptDistribution; the mask then drops
    // ptContourLines and ptShadings and leaves the line plots, node labels and envelopes.
    // FPlotType is passed by reference and converted in place.
    PlaneToLinePlots(set, preferred, FPlotType);
    set &= kLinePlotTypes;
  } else {
    // One interface or geogrid in the selection removes the envelopes for the whole view, even if
    // other structures are shown with it.
    if (FStructureTypes.Contains(TModelComponentType::esInterface) ||
        FStructureTypes.Contains(TModelComponentType::esGeoGrid))
      set -= kEnvelopes;
    // Surfaces lose the open distribution here although the branches above put it in their sets;
    // line structures keep it.
    if (set.Contains(ptDistributionOpen) && surfaces) {
      set.Exclude(ptDistributionOpen);
      if (FPlotType == ptDistributionOpen) FPlotType = ptDistribution;
      if (preferred == ptDistributionOpen) preferred = ptDistribution;
    }
  }
  // The envelope filter comes last so that it sees the set after the conversions and exclusions
  // above.
  SetAllowedPlotTypes(FilterEnvelopePlotTypes(set), preferred);
}

// --- Structures in a cross section ------------------------------------------------

std::unique_ptr<TFlagManager> TDisplayManagerCSStructures::CreateFlagManager(TCallType ACallType, bool AIs3D) const {
  return std::make_unique<TFlagManagerStructures>(ACallType, AIs3D);
}

bool TDisplayManagerCSStructures::IsDisplacement() const { return IsAnyDisplacementContourType(LeadingContourType()); }

void TDisplayManagerCSStructures::SelectDisplayType(const TReportInformation* ARequest) {
  // Needs FStructureTypes to be set. The search is not strict: an alternative must share a
  // structure type and have its result in the step, but its project type, call type and image
  // state are not asked.
  const TStructureTypeSet structures = ModelComponentsToStructureTypes(Is3DProjectType(FProjectType), FStructureTypes);
  SetDisplayType(SelectForStructures(ARequest, structures, false, FProjectType, FCallType,
                                     Named(TNamedReportItem::nriDeformedMesh),
                                     [this](const TReportInformation& AItem) { return HoldsLeadingResult(AItem); }));
}

void TDisplayManagerCSStructures::Construct(const TReportInformation* /*ADisplayType*/,
                                            const TDisplayManager* ADisplayManager,
                                            const TDisplayManProjectData& AProjectData,
                                            TModelComponentSet AStructureTypes) {
  // Null is passed for the display type, so ADisplayType has no influence on the picture a section
  // of structures opens with.
  TDisplayManager::Construct(nullptr, ADisplayManager, AProjectData, AStructureTypes);
  FStructureTypes = AStructureTypes;
  // With results the deformed mesh gives way to total displacements. Without results the deformed
  // mesh is requested again, where the structure view would ask for the connectivity plot.
  if (DisplayTypeIs(Named(TNamedReportItem::nriDeformedMesh)))
    SelectDisplayType(Named(IsCalculationResults(FCallType) ? TNamedReportItem::nriTotalDisplacements
                                                            : TNamedReportItem::nriDeformedMesh));
  else SelectDisplayType(FDisplayType.get());
}

void TDisplayManagerCSStructures::SetPlotTypes() {
  if (!FDisplayType->IsImage()) {
    SetAllowedPlotTypes({}, ptNone);
    return;
  }
  // There is no final else below, so a leading type outside the section tables keeps the present
  // set and plot type.
  TPlotTypes set = FPlotTypeSet;
  TPlotType preferred = FPlotType;
  if (FDisplayType->HasPlasticPoints()) {
    set = {ptPlasticPoints};
    preferred = ptPlasticPoints;
  } else {
    const TContourType leading = LeadingContourType();
    // The branches name the line variants ptDeformation and ptDistribution directly, so no
    // conversion from plane plots is needed before the set is applied.
    if (InRanges(leading, kSectionStructureDisplacements)) {
      set = TPlotTypes{ptDeformation, ptDistribution, ptDistributionOpen} | kEnvelopes;
      preferred = ptDeformation;
    } else if (InRanges(leading, kSectionStructureOtherDisplacements)) {
      set = {ptDeformation, ptDistribution, ptDistributionOpen};
      preferred = ptDeformation;
    } else if (InRanges(leading, kSectionStructureForces)) {
      set = TPlotTypes{ptDistribution, ptDistributionOpen, ptNodeLabels} | kEnvelopes;
      preferred = ptDistribution;
    } else if (InRanges(leading, kSectionStructureSurfaceResults)) {
      // Surface results are reduced to distributions along the cut, without the shadings that the
      // structure view offers for them.
      set = {ptDistribution, ptDistributionOpen};
      preferred = ptDistribution;
    } else if (InRanges(leading, kWithoutPlots)) {
      set = {};
      preferred = ptNone;
    } else if (InRanges(leading, kSectionStructureFlux)) {
      set = {ptNodeArrows, ptDistribution, ptDistributionOpen};
      preferred = ptDistribution;
    }
  }
  SetAllowedPlotTypes(FilterEnvelopePlotTypes(set), preferred);
}

// --- Cross sections ---------------------------------------------------------------

std::unique_ptr<TFlagManager> TDisplayManagerCrossSection::CreateFlagManager(TCallType ACallType, bool AIs3D) const {
  return std::make_unique<TFlagManagerCrossSection>(ACallType, AIs3D);
}

// Overrides the base setter so that a picture a section cannot show is exchanged before it is
// stored. A null value is ignored and the present display type stays.
void TDisplayManagerCrossSection::SetDisplayType(const TReportInformation* AValue) {
  if (!AValue) return;
  const TReportInformation* shown = nullptr;
  // One section mode in common is enough for the requested item, and its call type is not checked.
  // Alternatives in the loop below must pass both tests.
  if (!(AValue->FCrossSectionModeSet & kSectionModes).Empty()) {
    shown = AValue;
  } else {
    // The search stops at the first suitable alternative, because a filled shown ends the loop.
    for (const TReportInformation* item = AValue->FAlternativeReportInformation; item && !shown;
         item = item->FAlternativeReportInformation)
      if (!(item->FCrossSectionModeSet & kSectionModes).Empty() && item->FCallTypeSet.Contains(FCallType)) shown = item;
    if (!shown)
      shown = Named(IsCalculationResults(FCallType) ? TNamedReportItem::nriDeformedMesh
                                                    : TNamedReportItem::nriConnectivityPlot);
  }
  // The base setter is named explicitly; an unqualified call would enter this override again.
  TDisplayManager::SetDisplayType(shown);
}

void TDisplayManagerCrossSection::Construct(const TReportInformation* ADisplayType,
                                            const TDisplayManager* ADisplayManager,
                                            const TDisplayManProjectData& AProjectData,
                                            TModelComponentSet AStructureTypes) {
  TDisplayManager::Construct(ADisplayType, ADisplayManager, AProjectData, AStructureTypes);
  FCrossectionType = AProjectData.CrossSectionType;
  // The cast gives null for another kind of view and also when there is no previous manager. In
  // both cases the section starts with FMinMaxLocked on; otherwise this line leaves it alone.
  if (!dynamic_cast<const TDisplayManagerCrossSection*>(ADisplayManager)) FMinMaxLocked = true;
  const TReportInformation* deformedMesh = Named(TNamedReportItem::nriDeformedMesh);
  // An explicit ADisplayType decides alone whether the deformed mesh was asked for. The previous
  // view is consulted only when none was given.
  const bool deformed = ADisplayType ? ADisplayType->IsEqual(deformedMesh)
                                     : ADisplayManager && ADisplayManager->DisplayType().IsEqual(deformedMesh);
  // Goes through the override above, so the total displacements are also checked against the
  // section modes.
  if (deformed && IsCalculationResults(FCallType)) SetDisplayType(Named(TNamedReportItem::nriTotalDisplacements));
  // Done after the display type has been exchanged, so the reset applies to the picture that is
  // really shown.
  ResetMinMaxValues();
  // Flags are changed last, on top of what the base Construct set up.
  for (const int flag : kNumberFlags) FFlagManager->RemoveGeometryFlag(flag);
  FFlagManager->AddGeometryFlag(kCrossSectionContourFlag);
}

void TDisplayManagerCrossSection::SetPlotTypes() {
  if (!FDisplayType->IsImage()) {
    SetAllowedPlotTypes({}, ptNone);
    return;
  }
  // Starts empty, and each branch below assigns a set, so the outcome does not depend on the plot
  // types of the previous picture as it can in the other views.
  TPlotTypes set;
  // Shadings are preferred unless a branch says otherwise, which is why most of the branches
  // assign only the set.
  TPlotType preferred = ptShadings;
  const TPlotTypes contours{ptContourLines, ptShadings, ptDistributionPlane};
  if (FDisplayType->HasPlasticPoints()) {
    set = {ptPlasticPoints};
    preferred = ptPlasticPoints;
  } else {
    const TContourType leading = LeadingContourType();
    if (InRanges(leading, kSectionDisplacements)) set = contours | TPlotTypes{ptNodeArrows} | kEnvelopes;
    else if (InRanges(leading, kSectionIncrementalDisplacements)) set = contours | TPlotTypes{ptNodeArrows};
    else if (InRanges(leading, kSectionPrincipalComponents))
      set = contours | TPlotTypes{ptPrincipalDirectionsNoColour, ptPrincipalDirections};
    else if (InRanges(leading, kSectionPrincipalTensors)) {
      set = {ptPrincipalDirectionsNoColour, ptPrincipalDirections};
      // This set has no shadings, so the general preference has to be replaced.
      preferred = ptPrincipalDirectionsNoColour;
    } else if (InRanges(leading, kSectionExcessPressures)) set = contours | kEnvelopes;
    else if (InRanges(leading, kSectionFlow)) set = contours | TPlotTypes{ptStressPointArrows};
    else if (InRanges(leading, kWithoutPlots)) {
      set = {};
      preferred = ptNone;
    } else if (InRanges(leading, kSectionElementMeasures)) set = {ptShadings};
    else set = contours;
  }
  // Settles FPlotType against the complete set. The steps below pass FPlotType on instead of the
  // preferred type, so the choice made here carries through them.
  SetAllowedPlotTypes(set, preferred);
  if (FCrossectionType == TCrossSectionType::cst2D || FCrossectionType == TCrossSectionType::cst3DLine) {
    // A local copy is converted and then stored back, so that a plane type settled by the call
    // above becomes its line type.
    TPlotType current = FPlotType;
    PlaneToLinePlots(set, preferred, current);
    FPlotType = current;
    // For displacements the set holds contour lines, shadings, the plane distribution, node arrows
    // and envelopes. After the conversion and this mask, ptNodeArrows, ptDistribution,
    // ptDistributionOpen and the two envelope types are left.
    set &= kLinePlotTypes - TPlotTypes{ptCenterPrincipalDirectionsNoColour, ptNodeLabels, ptCenterPrincipalDirections};
    SetAllowedPlotTypes(set, FPlotType);
  }
  // Runs for plane and line sections alike. For a line section the set has already been narrowed,
  // so the filter works on the line plots.
  SetAllowedPlotTypes(FilterEnvelopePlotTypes(set), FPlotType);
}

}  // namespace qvx
