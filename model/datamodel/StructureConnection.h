// Structure connections: a beam joined to a plate, or two plates joined, at one
// or more pairs of nodes. In each pair the reference node belongs to the
// reference part (the structure the connection is defined on) and the custom
// node to the custom part (the structure connected to it); the two are distinct
// nodes at the same place. Per pair and per axis the connection has a
// translational and a rotational freedom with stiffness and moment limits, and
// per step the rotations of both sides and the bending moment in it.
//
// Connections live in the structure list as elements of type fsHingePoint
// (element number -1), so that they are shown, picked and listed like others.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/Lists.h"
#include "model/datamodel/Structure.h"

namespace qvx {

// One value per axis X, Y, Z (index 0, 1, 2), 0 at construction; other
// indexes raise EArgumentOutOfRangeException.
template <class T>
class TAxesValues {
public:
  static constexpr std::int32_t Count() { return 3; }
  const T& Items(std::int32_t AIndex) const { return FValues[index(AIndex)]; }
  const T& operator[](std::int32_t AIndex) const { return Items(AIndex); }
  void SetItem(std::int32_t AIndex, const T& AValue) { FValues[index(AIndex)] = AValue; }

private:
  static std::size_t index(std::int32_t AIndex) {
    if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseArgumentOutOfRange();
    return static_cast<std::size_t>(AIndex);
  }

  std::array<T, 3> FValues{};
};

// How a connection behaves in one direction; the project data gives the
// values (the builder derives stiffness and limits from them), 0 by default.
using TConnectionFreedom = std::uint8_t;

// One pair of joined nodes. Nodes and parts belong to the model.
class TConnectionNodePair {
public:
  TConnectionNodePair(const TNode& AReferenceNode, const TNode& ACustomNode)
      : ReferenceNode(AReferenceNode), CustomNode(ACustomNode) {}

  TNode ReferenceNode;
  TNode CustomNode;
  TStructure* ReferencePart = nullptr;
  TStructure* CustomPart = nullptr;
  TAxesValues<TConnectionFreedom> TranslationFreedom;
  TAxesValues<double> TranslationStiffness;
  TAxesValues<double> TranslationMinimalMoment;
  TAxesValues<double> TranslationMaximalMoment;
  TAxesValues<TConnectionFreedom> RotationFreedom;
  TAxesValues<double> RotationStiffness;
  TAxesValues<double> RotationMinimalMoment;
  TAxesValues<double> RotationMaximalMoment;
  // Step results.
  TAxesValues<double> CustomTotalRotation;
  TAxesValues<double> CustomPhaseRotation;
  TAxesValues<double> CustomIncrementalRotation;
  TAxesValues<double> ReferenceTotalRotation;
  TAxesValues<double> ReferencePhaseRotation;
  TAxesValues<double> ReferenceIncrementalRotation;
  TAxesValues<double> ActualBendingMoment;
};

using TConnectionNodePairList = TObjectList<TConnectionNodePair>;

class TStructureConnection : public TStructure {
public:
  // AConnectionType: 1 beam-plate, 2 plate-plate.
  explicit TStructureConnection(std::uint8_t AConnectionType)
      : TStructure(-1, TStructureType::fsHingePoint), FConnectionType(AConnectionType) {}
  std::string ClassName() const override { return "TStructureConnection"; }

  std::uint8_t ConnectionType() const { return FConnectionType; }
  TConnectionNodePairList& ConnectionNodePairs() { return FConnectionNodePairs; }
  const TConnectionNodePairList& ConnectionNodePairs() const { return FConnectionNodePairs; }
  // Of the first pair (EArgumentOutOfRangeException without pairs).
  TConnectionNodePair& ConnectionNodePair() const { return *FConnectionNodePairs.Items(0); }
  TStructure* ReferencePart() const { return ConnectionNodePair().ReferencePart; }
  TStructure* CustomPart() const { return ConnectionNodePair().CustomPart; }
  TNode ReferenceNode() const { return ConnectionNodePair().ReferenceNode; }
  TNode CustomNode() const { return ConnectionNodePair().CustomNode; }

  // True when P lies within 1e-10 of the first pair's reference node; the factors are 0.
  bool GetPointFactors(const TQvxPointRec& P, double& Xi, double& Eta, double& Zeta) const override;
  bool GetDeformedPointFactors(std::span<const TQvxPointRec> ADeformPositions, const TQvxPointRec& P, double& Xi,
                               double& Eta, double& Zeta) const override;
  TShapeArray GetShapeArray(double, double) const override { return GetSingleNodeShapeArray(); }

protected:
  // Location at the first reference node, the axes of the reference part.
  void SetAxesOfReferencePart();
  // The reference part (EArgumentNilException when it is not set).
  const TStructure& referencePart() const;

private:
  std::uint8_t FConnectionType;
  TConnectionNodePairList FConnectionNodePairs{true};
};

class TStructureConnection2D : public TStructureConnection {
public:
  using TStructureConnection::TStructureConnection;
  std::string ClassName() const override { return "TStructureConnection2D"; }
};

class TStructureConnection3D : public TStructureConnection {
public:
  using TStructureConnection::TStructureConnection;
  std::string ClassName() const override { return "TStructureConnection3D"; }

  // Both parts of the first pair are enabled (a part not set counts as disabled).
  bool GetEnabled() const override;
};

class TStructureConnectionBeamPlate : public TStructureConnection3D {
public:
  TStructureConnectionBeamPlate() : TStructureConnection3D(1) {}
  std::string ClassName() const override { return "TStructureConnectionBeamPlate"; }
  void InitializeLocalAxes() override { SetAxesOfReferencePart(); }
};

class TStructureConnectionPlatePlate : public TStructureConnection3D {
public:
  TStructureConnectionPlatePlate() : TStructureConnection3D(2) {}
  std::string ClassName() const override { return "TStructureConnectionPlatePlate"; }
  // Location at the first reference node, axis 1 towards the second pair's
  // reference node, axis 3 that of the reference plate, axis 2 = 3 × 1 (two pairs needed).
  void InitializeLocalAxes() override;
};

class TStructureConnectionPlatePlate2D : public TStructureConnection2D {
public:
  TStructureConnectionPlatePlate2D() : TStructureConnection2D(2) {}
  std::string ClassName() const override { return "TStructureConnectionPlatePlate2D"; }
  void InitializeLocalAxes() override { SetAxesOfReferencePart(); }
};

}  // namespace qvx
