// The JSON documents of the developer menu's "Export JSON":
// - TJSONExporter: a 2D model for web and scripting clients: its nodes, active
//   soil elements, structures and clusters (each cluster's outline as node
//   pairs and its area as closed polygons), and for the total displacement and
//   its two components the extremes and the legend's contour bands as closed
//   polygons. Saved indented, non-ASCII escaped, doubles with up to 15
//   significant digits and "E" exponents ("1E100").
// - TPolygonJoiner: many small closed polygons (element outlines, contour
//   triangles) merged along their shared edges into few large ones, the
//   vertices of straight runs removed. Vertices closer than 1e-5 are one.
// - WriteModelValuesJson: a 3D model's nodes, active elements and one
//   result's node values, compact.
//
//   TJSONExporter exporter(project);
//   exporter.Export("/data/strip.json");
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TDataModel;
class TResultFilter;
class TVisualizationProject_Abstract;

// A closed polygon as positions in its joiner's vertex table; the last vertex connects to the first.
class TJoinPoly {
public:
  std::vector<std::int32_t> Items;

  std::int32_t Count() const { return static_cast<std::int32_t>(Items.size()); }
  std::int32_t operator[](std::int32_t AIndex) const { return Items[static_cast<std::size_t>(AIndex)]; }
  // Removes repeated vertices (a vertex equal to its successor) and spikes (a vertex followed by a tip
  // and itself again), also across the start.
  void Cleanup();
  void Delete(std::int32_t AIndex) { Items.erase(Items.begin() + AIndex); }
};

class TPolygonJoiner {
public:
  // Without AMergeIntoRings every merge copies the polygons' lists (the slow way, kept to check the
  // fast one against).
  explicit TPolygonJoiner(bool AMergeIntoRings = true);
  ~TPolygonJoiner();

  // One closed polygon (the first point not repeated at the end); merged into every polygon of the set it
  // shares an edge with, or dropped when fewer than three distinct vertices remain. Exception "Unable to
  // merge polys" when a shared edge found cannot be merged along.
  void AddPolygon(const std::vector<TQvxPointRec>& APoints);
  // Removes the vertices where the outline goes straight on (a turn below 1e-4 radians).
  void FixAllStraightLines();
  // {"polygons": [{"points": [{"x": .., "y": ..}, ...]}, ...]}, in list order.
  nlohmann::ordered_json Encode() const;

  const std::vector<TQvxPointRec>& Points() const { return FPoints; }
  // The polygons in list order (a merged polygon moves to the end).
  std::vector<const TJoinPoly*> Polygons() const;

  // The first vertex of the table closer than 1e-5 to the point, else a new one.
  std::int32_t FindOrAddPoint(const TQvxPointRec& APoint);

private:
  static std::uint64_t EdgeKey(std::int32_t A, std::int32_t B);
  void RegisterEdges(std::uint32_t AId, const TJoinPoly& APoly);
  // The polygon an absorbed one went into (itself while it is in the set).
  std::uint32_t Current(std::uint32_t AId);
  static bool SharesEdge(const TJoinPoly& A, const TJoinPoly& B);
  // SharesEdge with a polygon of the set in either form.
  bool SharesEdgeWith(const TJoinPoly& A, std::uint32_t B);
  static bool MergeAlongSharedEdge(TJoinPoly& A, const TJoinPoly& B);
  void MergeIntoPolygons(std::unique_ptr<TJoinPoly> A);
  // Merges the polygons that share edges with A into it as MergeAlongSharedEdge and Cleanup would when
  // one of them is large and the others small, touching only the vertices near the large one's seams;
  // false (nothing merged) where that cannot be shown to give the same list.
  bool TryMergeIntoRing(std::uint32_t AId, const TJoinPoly& A, const std::map<std::uint64_t, std::uint32_t>& ASharing);
  void ToRing(std::uint32_t AId);
  void ToList(std::uint32_t AId) const;
  void ToListAll() const;
  std::uint32_t NewNode(std::int32_t AVertex, std::uint32_t AOwner);
  // The live nodes of a vertex in polygon APoly.
  template <typename F>
  void ForNodesOf(std::int32_t AVertex, std::uint32_t APoly, F AVisit);

  std::vector<TQvxPointRec> FPoints;
  // The vertices by their cell of the 1e-5 grid.
  std::unordered_map<std::uint64_t, std::vector<std::int32_t>> FGrid;
  // Every polygon ever added, by its number (null once absorbed), what it went into, and its place in
  // the list order.
  mutable std::vector<std::unique_ptr<TJoinPoly>> FStore;
  std::vector<std::uint32_t> FParent;
  std::vector<std::uint64_t> FSequence;
  // The set in list order: the polygons' numbers by the order they entered it.
  std::map<std::uint64_t, std::uint32_t> FPolygons;
  std::uint64_t FNextSequence = 0;
  // The polygons that had each edge (either orientation) when it was made; an absorbed polygon's edges
  // lead to the polygon it went into, and a candidate is checked before it is merged.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> FEdges;
  // A large polygon of the set is held as a ring of nodes instead of its list (FStore's entry then
  // empty), so that merging a triangle into it does not copy it: the list order runs from Head along
  // Link[1], or along Link[0] when Reversed. The lists come back when they are read.
  struct TRingNode {
    std::int32_t Vertex = 0;
    std::array<std::uint32_t, 2> Link{};
    std::uint32_t Owner = 0;
    bool Alive = true;
  };
  struct TRing {
    std::uint32_t Head = 0;
    std::int32_t Count = -1;  // -1: the polygon is held as its list
    bool Reversed = false;
  };
  mutable std::vector<TRing> FRings;
  mutable std::vector<TRingNode> FNodes;
  std::vector<std::vector<std::uint32_t>> FVertexNodes;
  std::size_t FRingMerges = 0;
  bool FMergeIntoRings = true;

public:
  // How many merges went the ring's way (the rest copied lists).
  std::size_t RingMerges() const { return FRingMerges; }
};

class TJSONExporter {
public:
  // The project's data model is taken now; neither is owned.
  explicit TJSONExporter(TVisualizationProject_Abstract& AProject);
  ~TJSONExporter();

  // Builds the whole document and saves it (replacing a file of that name); nothing is written when
  // building fails. EInOutError when the file cannot be made.
  void Export(const std::string& AFilename);
  // The document as Export saves it.
  nlohmann::ordered_json BuildDocument();

  // "#RRGGBB" of a colour value (red in the lowest byte).
  static std::string ColorText(std::int32_t AColor);
  // The document's text: two-blank indentation, non-ASCII escaped, doubles as "%.15G" without "+" and
  // leading zeros in the exponent ("1E100", "1.5E-5").
  static std::string Serialize(const nlohmann::ordered_json& ADocument);

private:
  nlohmann::ordered_json Nodes() const;
  nlohmann::ordered_json Soil() const;
  nlohmann::ordered_json Structures() const;
  nlohmann::ordered_json Clusters() const;
  nlohmann::ordered_json ResultAreas();
  std::int32_t StructureColor(const class TStructure& AStructure) const;

  TVisualizationProject_Abstract& FProject;
  TDataModel* FDataModel = nullptr;
  std::string FFilename;
  std::unique_ptr<TResultFilter> FResultFilter;
};

// The 3D dump: {"nodes": [{"x", "y", "z"}...], "elements": [{"nodeIds": [...], "clusterId": n}...],
// "results": {"<node number>": value, ...}} over the active elements, a shared node keeping the value of the
// last element visited; saved compact (replacing the file).
void WriteModelValuesJson(TDataModel& AModel, TContourType AContourType, const std::string& AFilename);

}  // namespace qvx
