// All node symbols or all stress-point symbols of a plot as one record each.
// A collection owns its member symbols and, when its renderer prepares it,
// turns them into flat vertex, normal, colour and index arrays drawn with one
// call per batch (nodes: small spheres, or textured squares in the point-sprite
// variant; stress points: octahedra, one batch per face). Each member gets its
// own picking colour, and picking gets the member itself as sub-item.
//
// Colours are RGB bytes per vertex from the member's Color; picking colours are
// 24-bit numbers written the same way. The pointer getters need a filled array:
// on an empty one they raise ERangeError.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Lists.h"
#include "visualization/core/PlotRec.h"
#include "visualization/core/PlotRecArrays.h"
#include "visualization/core/PlotRecSymbols.h"

namespace qvx {

class TPlotRecNodeCollection : public TPlotRec {
public:
  TPlotRecNodeCollection() : TPlotRec(nullptr) {}
  std::string ClassName() const override { return "TPlotRecNodeCollection"; }

  // Members are picked one by one.
  int GetNrSubItems() const override { return FNodeList.Count(); }
  // The member itself; EListError outside the members.
  TPlotRec* GetSubItem(int Index) override { return FNodeList[Index]; }

  // The collection owns the member from now on.
  void Add(std::unique_ptr<TPlotRecSymbolNode> APlotRecSymbolNode) { FNodeList.Add(std::move(APlotRecSymbolNode)); }
  // Room for AMore members (for a caller that knows how many it adds).
  void Reserve(std::int32_t AMore) { FNodeList.SetCapacity(FNodeList.Count() + AMore); }
  std::int32_t GetCount() const { return FNodeList.Count(); }
  std::int32_t Count() const { return GetCount(); }
  TPlotRecSymbolNode* GetSymbolNode(std::int32_t Index) const { return FNodeList[Index]; }

  // Empties the vertex, normal, colour and index arrays; the picking colours stay.
  virtual void UnPrepare();
  // A sphere of ASlots·(AStacks − 1) + 2 vertices and 6·ASlices·(AStacks − 1)
  // indices per member, of radius Size times its relative size (members stay
  // zero unless ASlices and AStacks are 2 or more and Size is not 0).
  // ERangeError for counts that give a negative size, EIntOverflow beyond 32 bits.
  virtual void Prepare(double Size, std::int32_t Slices, std::int32_t Stacks);
  // Member b gets StartColour + b on each of its vertices (nothing for an empty collection).
  virtual void PreparePickingColour(std::int32_t StartColour);

  // Vertices and indices of all members together, as prepared.
  std::int32_t NodeCount() const { return FNodeCount; }
  std::int32_t IndexCount() const { return FIndexCount; }

  const float* GetVectorPointer() const;
  const float* GetNormalPointer() const;
  const std::uint8_t* GetColourPointer() const;
  const std::uint8_t* GetPickingColourPointer() const;
  const std::uint32_t* GetIndexPointer() const;

  // The vertex and index counts of one member's sphere.
  static std::int32_t SphereVertexCount(std::int32_t Slices, std::int32_t Stacks);
  static std::int32_t SphereIndexCount(std::int32_t Slices, std::int32_t Stacks);

protected:
  // The position of every member.
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

  TObjectList<TPlotRecSymbolNode> FNodeList;
  std::int32_t FNodeCount = 0;
  std::int32_t FIndexCount = 0;
  plot_rec_arrays::TPodArray<std::uint32_t> FIndexArray;
  plot_rec_arrays::TPodArray<float> FVertexArray;
  plot_rec_arrays::TPodArray<float> FNormalArray;
  plot_rec_arrays::TPodArray<std::uint8_t> FColorArray;
  plot_rec_arrays::TPodArray<std::uint8_t> FPickingColorArray;

private:
  void BuildNodeSphere(std::int32_t n, double Size, std::int32_t Slices, std::int32_t Stacks);
};

// Nodes as textured squares in the XY plane, drawn transparent.
class TPlotRecNodeCollectionPointSprite : public TPlotRecNodeCollection {
public:
  TPlotRecNodeCollectionPointSprite() { SetIsTransparent(true); }
  std::string ClassName() const override { return "TPlotRecNodeCollectionPointSprite"; }

  void UnPrepare() override;
  // A square of half side Size about each member's (X, Y): vertices x, y and
  // texture coordinates s, t at its four corners; Slices and Stacks are not used.
  void Prepare(double Size, std::int32_t Slices, std::int32_t Stacks) override;

  const std::int16_t* GetTexCoordPointer() const;

private:
  void BuildNodeSprite(std::int32_t n, double s);
  plot_rec_arrays::TPodArray<std::int16_t> FTexCoordArray;
};

class TPlotRecStressPointCollection : public TPlotRec {
public:
  // The faces of an octahedron, each drawn as one batch under its normal.
  static constexpr std::int32_t kFaceCount = 8;

  TPlotRecStressPointCollection() : TPlotRec(nullptr) {}
  std::string ClassName() const override { return "TPlotRecStressPointCollection"; }

  int GetNrSubItems() const override { return FSPList.Count(); }
  TPlotRec* GetSubItem(int Index) override { return FSPList[Index]; }

  void Add(std::unique_ptr<TPlotRecSymbolStressPoint> APlotRecSymbolStressPoint) {
    FSPList.Add(std::move(APlotRecSymbolStressPoint));
  }
  // Room for AMore members (for a caller that knows how many it adds).
  void Reserve(std::int32_t AMore) { FSPList.SetCapacity(FSPList.Count() + AMore); }
  std::int32_t GetCount() const { return FSPList.Count(); }
  std::int32_t Count() const { return GetCount(); }
  TPlotRecSymbolStressPoint* GetStressPoint(std::int32_t Index) const { return FSPList[Index]; }

  // An octahedron of half diagonal Size about each member: six vertices, and
  // three indices in each of the eight face lists.
  void Prepare(double Size);
  // Member c gets StartColour + c on its six vertices.
  void PreparePickingColour(std::int32_t StartColour);

  // The unit normal of face Index (0 to 7): x, y, z.
  const float* GetNormal(std::int32_t Index) const;
  const float* GetVectorPointer() const;
  const std::uint8_t* GetColourPointer() const;
  const std::uint8_t* GetPickingColourPointer() const;
  // The index list of face Index.
  const std::uint32_t* GetIndexPointer(std::int32_t Index) const;

protected:
  void DoExpandBoundingBox(TBox& ABoundingBox) const override;

private:
  void BuildOctahedron(std::int32_t i, double s);

  TObjectList<TPlotRecSymbolStressPoint> FSPList;
  std::array<plot_rec_arrays::TPodArray<std::uint32_t>, kFaceCount> FIndexArray;
  plot_rec_arrays::TPodArray<float> FVertexArray;
  std::array<float, 3 * kFaceCount> FNormalArray{};
  plot_rec_arrays::TPodArray<std::uint8_t> FColorArray;
  plot_rec_arrays::TPodArray<std::uint8_t> FPickingColorArray;
};

}  // namespace qvx
