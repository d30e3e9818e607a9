/*
 * Writes the soil that a view shows as text files, read straight from the view's data model.
 * ExportVisibleContours first sorts out which soil elements are shown, then writes one file after
 * another, each through a stream of its own. The outer faces are worked out once and serve both
 * the face file and the contour file. Node and cluster numbers written here are one below the
 * model's, so they count from 0. AFolder is joined to the file names as it stands and must
 * therefore end with a separator. An exception ends the export and leaves the files written so far
 * in the folder.
 */
#include "features/forces/VisibleContoursExport.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "features/forces/CenterLineHelpers.h"
#include "features/forces/SoilElemUtils.h"
#include "model/ShapeData.h"
#include "model/datamodel/EntityStates.h"
#include "model/datamodel/MshGeometry.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "ui/views/DevelopMenuRules.h"
#include "visualization/core/VisibilityManager.h"
#include "visualization/core/VisualizationData.h"

namespace qvx {

namespace visible_contours_export {

// Binary mode keeps the "\r\n" of the writers as it is, where text mode on Windows would turn it
// into "\r\r\n". An existing file is emptied first.
std::ofstream Open(const std::string& AFileName) {
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EInOutError("Cannot create file \"" + AFileName + "\"");
  return out;
}

// 20 digits are more than the 17 a double needs to be read back unchanged: 0.1 comes out as
// 0.10000000000000000555. The longest result, with sign and exponent, stays far below 64
// characters.
std::string Number(double AValue) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.20g", AValue);
  return text;
}

// "-1", then the group's indices separated by blanks, per complete group.
void WriteGroups(const std::string& AFileName, const std::vector<std::int32_t>& AIndices, std::size_t AGroup) {
  std::ofstream out = Open(AFileName);
  // An incomplete group at the end is dropped: 7 indices in groups of 3 give groups at 0 and 3,
  // and index 6 is not written.
  for (std::size_t start = 0; start + AGroup <= AIndices.size(); start += AGroup) {
    out << "-1";
    for (std::size_t k = 0; k < AGroup; ++k) out << ' ' << AIndices[start + k];
    out << "\r\n";
  }
}

std::int32_t NodeIndex(const TSoilElem& AElement, int ANode) { return AElement.Node(ANode).ID() - 1; }

}  // namespace visible_contours_export

namespace vce = visible_contours_export;

void ExportVisibleContours(TVisualizationData& AView, const std::string& AFolder) {
  TDataModel* model = AView.DataModel();
  if (!model) return;
  const bool is3D = model->Is3D();
  std::vector<TSoilElem*> all, visible;
  TElementDictionary shown;
  for (TSoilElem* element : model->SoilElementList()) {
    all.push_back(element);
    if (AView.VisibilityManager().Visibilities().GetState(element)) {
      visible.push_back(element);
      shown.AddOrSetValue(element);
    }
  }
  {
    std::ofstream nodes = vce::Open(AFolder + "nodes.txt");
    for (const TQvxPointRec& point : TCenterLineHelper::CreatePoints(model->Nodes()))
      nodes << vce::Number(point.X) << ' ' << vce::Number(point.Y) << ' ' << vce::Number(point.Z) << "\r\n";
  }
  const TBoundaryFaceList faces = TCenterLineHelper::CreateSoilElementsContour(&model->SoilStructureLink(), all, shown);
  {
    std::ofstream out = vce::Open(AFolder + "faces.txt");
    for (const auto& [element, side] : faces) {
      const TShapeData* shape = element->GetSideShapeData(side);
      // A face without shape data gets no line here but stays in the list that the contour indices
      // are made from.
      if (!shape) continue;
      out << element->ClusterID() - 1 << ' ';
      if (!is3D) {
        for (int i = 0; i < shape->GetNrNodeIndices(); ++i)
          out << vce::NodeIndex(*element, shape->GetNodeIndices(i)) << ' ';
      } else {
        for (int f = 0; f < shape->GetNrFaces(); ++f) {
          // Checked while writing, so faces.txt keeps the lines before this face and the files
          // after it are not made.
          if (shape->GetNrFaceNodes(f) != 3) throw Exception("Expected 3 nodes per subface.");
          for (const int k : {2, 1, 0}) out << vce::NodeIndex(*element, shape->GetFaceNode(f, k)) << ' ';
        }
      }
      out << "\r\n";
    }
  }
  {
    // Grouped by cluster (in the order of their numbers here).
    std::map<std::int32_t, std::vector<const TSoilElem*>> clusters;
    // The map sorts by cluster and keeps the model's order within one: clusters 3, 1, 3 are
    // written as 0, 2, 2.
    for (const TSoilElem* element : visible) clusters[element->ClusterID()].push_back(element);
    std::ofstream out = vce::Open(AFolder + "elements.txt");
    for (const auto& [cluster, elements] : clusters)
      for (const TSoilElem* element : elements) {
        out << cluster - 1 << ' ';
        for (std::int32_t n = 0; n < element->NodeCount(); ++n) out << vce::NodeIndex(*element, n) << ' ';
        out << "\r\n";
      }
  }
  vce::WriteGroups(AFolder + "finitemesh.txt", TCenterLineHelper::CreateFiniteMeshIndices(visible, is3D), is3D ? 4 : 3);
  vce::WriteGroups(AFolder + "contour.txt", TCenterLineHelper::CreateContourIndices(faces, is3D), is3D ? 3 : 2);
}

void InstallVisibleContoursExport() { DevelopMenuHooks().ExportVisibleContours = ExportVisibleContours; }
void UninstallVisibleContoursExport() { DevelopMenuHooks().ExportVisibleContours = {}; }

}  // namespace qvx
