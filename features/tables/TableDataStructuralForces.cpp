/*
 * Fills a table with the forces of centre-line segments by walking the segments once per force
 * type and merging the results into one polygon list. Initialize drives the work: it empties the
 * old table, has the project prepare its result data, runs the walks, then hands the list to a
 * table constructor that builds rows and columns. Because that constructor works on the list by
 * pointer, the table is reset before the list changes or goes away. The derived kinds differ in
 * their force types, title and clone, while the base class does the gathering, the caption and the
 * XML storage.
 */
#include "features/tables/TableDataStructuralForces.h"

#include "core/Translate.h"
#include "features/forces/ForceTypeLists.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/reports/VistarReportInfoManager.h"
#include "features/tables/CrossSectionSoilTable.h"
#include "features/tables/base/TableManager.h"
#include "model/datamodel/MshGeometry.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "visualization/core/ViewSettingsXml.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationProject.h"
#include "visualization/core/StringDrawingUtil.h"

namespace qvx {

namespace table_data_structural_forces {

// The index is tested while still signed, because a negative value cast to size_t would become a
// huge position. With N = 8, indices 0 to 7 pass, and -1 and 8 raise ERangeError.
template <std::size_t N>
TContourType EntryOf(const std::array<TContourType, N>& AList, int AIndex) {
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= N) throw ERangeError("Range check error");
  return AList[static_cast<std::size_t>(AIndex)];
}

}  // namespace table_data_structural_forces

using namespace table_data_structural_forces;

TTableDataStructuralForces::TTableDataStructuralForces(TVisualizationProject_Abstract* AProjectManager,
                                                       const TVisibilityManager* AVisibilityManager,
                                                       const TStructuralForcesCenterLines* ACenterLines,
                                                       bool AIs3DCrossSection)
    : TTableDataBase(AProjectManager),
      FVisibilityManager(std::make_unique<TVisibilityManager>()),
      FIs3DCrossSection(AIs3DCrossSection) {
  if (AVisibilityManager) FVisibilityManager->Assign(*AVisibilityManager);
  else FVisibilityManager->Initialize(AProjectManager ? AProjectManager->GetModel() : nullptr);
  // From here on FCenterLines is never null, which lets CenterLines() and the walks dereference it
  // without a test.
  FCenterLines = ACenterLines ? ACenterLines->Clone() : std::make_unique<TStructuralForcesCenterLines>(true);
  if (const auto* catalogue = dynamic_cast<const TVistarReportInfoManager*>(GetReportInfoManager()))
    if (const TReportInformation* item =
            catalogue->GlobalReference(TGlobalReportInformation::CalculatedResultsTableReportInformation))
      SetTableType(*item);
  SetDisplayType(TTableDataType::tdElementNodes);
  SetElementType(TModelComponentType::esSoil_Tr_Front);
}

TTableDataStructuralForces::~TTableDataStructuralForces() {
  // The columns refer to the rows, which refer to the gathered polygons: the table goes first.
  ResetTableConstructor();
}

// The visibility states and centre lines reach a clone through its constructor. The gathered
// polygons are not carried over, so a clone has none until its own Initialize runs.
void TTableDataStructuralForces::CopySettingsTo(TTableDataStructuralForces& AClone) const {
  AClone.SetSmoothed(Smoothed());
  AClone.SetDisplayType(DisplayType());
  AClone.SetElementType(ElementType());
}

// This sets the contour type and nothing more. A caller that wants new values must also invalidate
// the segment's evaluation, as CalcSingleForceType does.
void TTableDataStructuralForces::SelectForceType(TStructuralForcesSegment& ASegment, int AIndex) const {
  ASegment.SampleEvaluator().SetContourType(ForceType(AIndex));
}

// One pass over all segments for one force type. The position counter runs on across segments: if
// the first has 2 polygons and the second 3, they take positions 0 to 1 and 2 to 4. Each pass must
// therefore meet the same polygons, with the same points, in the same order, or values would land
// on the wrong ones.
void TTableDataStructuralForces::CalcSingleForceType(int AIndex) {
  int polygonIndex = 0;
  FCenterLines->WalkSegments([&](TStructuralForcesSegment& ASegment) {
    SelectForceType(ASegment, AIndex);
    // Must follow the selection of the force type and precede the read of the cross section,
    // otherwise the values of the previous force type could be copied into this slot.
    ASegment.Invalidate(TStructuralForcesSegmentInvalidationType::sfsitEvaluate);
    // Reading the cross section brings the evaluation of the new force type up to date.
    const TCrossSectionSoilElemList& polygons = ASegment.CrossSection()->CrossSectionSoilElemList();
    for (const TCrossSectionSoilElem* polygon : polygons) {
      // Pass 0 finds the list empty and adds a copy of each polygon; later passes find the copy at
      // its position and add a value to it. A copy is needed because the segment's own polygon has
      // its value 0 overwritten for the next force type.
      if (polygonIndex >= FCrossSectionSoilElems.Count()) FCrossSectionSoilElems.Add(polygon->Clone());
      TCrossSectionSoilElem& gathered = *FCrossSectionSoilElems.Items(polygonIndex);
      // The evaluator writes its result into value 0 of every sample point.
      for (int k = 0; k < polygon->NrPoints(); ++k)
        gathered.GetPoint(k)->SetValue(AIndex, polygon->GetPoint(k)->GetValue(0));
      ++polygonIndex;
    }
  });
}

void TTableDataStructuralForces::CalcAllForceTypes() {
  // Gathered afresh: copies matched by walk position would keep the cut of an earlier fill.
  FCrossSectionSoilElems.Clear();
  // A point's value slots grow one at a time: the force types in order.
  for (int i = 0; i < ForceTypeCount(); ++i) CalcSingleForceType(i);
}

// The order of steps matters: result data before the forces, forces before the constructor gets
// the list, and rows and columns before the column map and caption.
void TTableDataStructuralForces::Initialize(TTableManager* ATable, const TTableProgressEvent& AOnProgress) {
  // The old table's rows point into the gathered polygons about to be made anew: that table is emptied first.
  ResetTableConstructor();
  TTableManager* table = UseTable(ATable);
  TVisualizationProject_Abstract* project = ProjectManager();
  // Asked for first because the evaluators integrate results that the project has to have ready.
  if (project) project->PrepareResultData(TableType().GetContourTypes());
  CalcAllForceTypes();
  table->Reset();
  auto builder = std::make_unique<TTableConstructorSoilStructure>(project ? project->GetProjectManager() : nullptr,
                                                                  FIs3DCrossSection);
  builder->SetOnly2DColumns(project && Is2DProjectType(project->GetProjectType()));
  // The constructor receives the address of the member, not a copy, so the list must stay
  // unchanged for as long as this constructor is in use.
  builder->SetCrossSectionSoilElemList(&FCrossSectionSoilElems);
  builder->SetTableType(TableType().GetLeadingContourType());
  builder->SetStateParameterIndex(StateParameterIndex());
  builder->SetOnProgress(AOnProgress);
  // Taken before the move, since builder is null once SetTableConstructor has the ownership.
  TTableConstructorSoilStructure* raw = builder.get();
  SetTableConstructor(std::move(builder));
  raw->Construct(table, DataModel(), {});
  table->CreateColumnMap();
  table->SetCaption(GetTableCaption());
}

// Without a project the call type is empty and the text starts with the comma. An empty phase and
// step drops the last part together with its separator.
std::string TTableDataStructuralForces::GetTableCaption() const {
  TVisualizationProject_Abstract* project = ProjectManager();
  const std::string callType = project ? std::string(CallTypeNames()[project->GetCallType()]) : std::string();
  const std::string text = Format("%s, %s", {callType, GetForcesTitle()});
  const std::string phaseStep = EscapeFormatCodes(project ? project->GetPhaseStepDescription() : std::string());
  return phaseStep.empty() ? text : Format("%s, %s", {text, phaseStep});
}

// The item is stored by its identifier rather than its catalogue position, and LoadFromXML looks
// the position up again. Computed forces are not stored, so a loaded object needs Initialize to
// get a table.
void TTableDataStructuralForces::SaveToXML(pugi::xml_node& ARoot) const {
  WriteXmlInteger(ARoot, "TableType", TableType().FID);
  WriteXmlInteger(ARoot, "DisplayType", static_cast<int>(DisplayType()));
  FVisibilityManager->SaveToXML(ARoot);
  FCenterLines->SaveToXML(ARoot);
}

// A missing "TableType" or "DisplayType" leaves the present setting as it is.
void TTableDataStructuralForces::LoadFromXML(const pugi::xml_node& ARoot) {
  if (const std::optional<std::int32_t> id = ReadXmlInteger(ARoot, "TableType")) {
    const TReportInfoManager_Abstract& catalogue = ReportInfoManager();
    const std::int32_t index = catalogue.IndexOfID(*id);
    if (index < 0) throw Exception("Unable to find TableType");
    SetTableType(catalogue.Items(index));
  }
  if (const std::optional<std::int32_t> display = ReadXmlInteger(ARoot, "DisplayType")) {
    // Checked before the cast, so that a number outside the enumeration never becomes a display
    // type.
    if (*display < 0 || *display >= static_cast<int>(EnumCount<TTableDataType>()))
      throw Exception(Format("Unexpected display type: %d", {*display}));
    SetDisplayType(static_cast<TTableDataType>(*display));
  }
  FVisibilityManager->LoadFromXML(ARoot, DataModel());
  // A table's lines are no objects of the command language: they join no object manager.
  ResetTableConstructor();
  // Smoothing is not read from the XML here: the lines are loaded with the setting this object has
  // at the time of the call.
  FCenterLines->LoadFromXML(ARoot, static_cast<TQvxObjectManager*>(nullptr), ProjectManager(), Smoothed());
}

// --- the three kinds --------------------------------------------------------------------------------

std::unique_ptr<TVisualizationDataBase> TTableDataStructuralForces2D::Clone() const {
  // The constructor makes its own copies from these pointers, so original and clone can change
  // their lines and visibility separately.
  auto clone = std::make_unique<TTableDataStructuralForces2D>(ProjectManager(), &VisibilityManager(), &CenterLines());
  CopySettingsTo(*clone);
  return clone;
}

// The first two entries of the list are not shown in this table: indices 0, 1 and 2 read entries
// 2, 3 and 4. The index is also the value slot of the points, so a change of offset changes what
// each slot holds.
TContourType TTableDataStructuralForces2D::ForceType(int AIndex) const {
  return EntryOf(CenterLineForceTypes2D, AIndex + 2);
}

std::string TTableDataStructuralForces2D::GetForcesTitle() const {
  return TranslateText("Structural forces in volume plates");
}

std::unique_ptr<TVisualizationDataBase> TTableDataStructuralForces3D::Clone() const {
  auto clone = std::make_unique<TTableDataStructuralForces3D>(ProjectManager(), &VisibilityManager(), &CenterLines());
  CopySettingsTo(*clone);
  return clone;
}

// Here three leading entries are skipped, so indices 0 to 4 read entries 3 to 7.
TContourType TTableDataStructuralForces3D::ForceType(int AIndex) const {
  return EntryOf(CenterLineForceTypes3D, AIndex + 3);
}

std::string TTableDataStructuralForces3D::GetForcesTitle() const {
  return TranslateText("Structural forces in volume piles");
}

std::unique_ptr<TVisualizationDataBase> TTableDataStructuralForces3DCrossSection::Clone() const {
  auto clone = std::make_unique<TTableDataStructuralForces3DCrossSection>(ProjectManager(), &VisibilityManager(),
                                                                          &CenterLines());
  CopySettingsTo(*clone);
  return clone;
}

// No offset: indices 0 to 7 are the list positions themselves.
TContourType TTableDataStructuralForces3DCrossSection::ForceType(int AIndex) const {
  return EntryOf(PlaneStructureForceTypes, AIndex);
}

std::string TTableDataStructuralForces3DCrossSection::GetForcesTitle() const {
  return TranslateText("Structural forces in volume plates");
}

}  // namespace qvx
