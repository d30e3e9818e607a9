// Plot records of structure connections: the node symbols on both parts of a
// joint, and, when the view shows hinges, an arrow per translation and an arc
// per rotation in the colour of its axis when it is free (grey when fixed), plus
// pipes along the joined edge of two plates in 3D. A factory picks the builder
// by the connection's class; builders are short-lived, one per connection and
// scene fill.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CanvasRestorer.h"
#include "core/QvxPoint.h"
#include "runtime/Exceptions.h"
#include "runtime/Object.h"

namespace qvx {

class TConnectionNodePair;
class TDataModel;
class TDeformationHelper;
class TNode;
class TPlotData;
class TStateManager;
class TStructure;
class TStructureConnectionBeamPlate;
class TStructureConnectionPlatePlate;
class TStructureConnectionPlatePlate2D;
class TVisualizationBase;

QVX_DECLARE_EXCEPTION(EPlotDataBuilderException, EArgumentException);
QVX_DECLARE_EXCEPTION(EPlotDataBuilderNotFound, EPlotDataBuilderException);

// Sizes of the connection symbols.
namespace connection_symbols {
inline constexpr double kFreedomSymbolLength = 0.25;  // arrow length and arc radius (symbol-size units)
inline constexpr double kFreedomLineWidth = 2.6;
inline constexpr double kArcStart = 3.14159265358979323846 / 8;
inline constexpr double kArcStop = 3 * 3.14159265358979323846 / 8;
inline constexpr double kReferenceNodeSize3D = 1.1;
inline constexpr double kCustomNodeSize3D = 1.05;
inline constexpr double kNodeSize2D = 1.2;
inline constexpr double kReferenceEdgeWidth = 2.55;
inline constexpr double kCustomEdgeWidth = 2.525;
// Axis length as a part of the mesh diagonal.
inline constexpr double kAxisLength = 0.25;
// Distances at most this are taken as zero between joined nodes.
inline constexpr double kCoincidenceTolerance = 1e-12;
}  // namespace connection_symbols

class TPlotDataBuilder : public TObject {
public:
  explicit TPlotDataBuilder(TVisualizationBase& AVisualization) : FVisualization(AVisualization) {}
  std::string ClassName() const override { return "TPlotDataBuilder"; }
  virtual void AddPlotData() = 0;

protected:
  TDataModel& GetDataModel() const;
  TPlotData& GetPlotData() const;
  TStateManager* GetVisibilityManager() const;
  TVisualizationBase& FVisualization;
};

class TConnectionBuilder : public TPlotDataBuilder {
public:
  explicit TConnectionBuilder(TVisualizationBase& AVisualization);
  ~TConnectionBuilder() override;
  std::string ClassName() const override { return "TConnectionBuilder"; }

  // The reference and custom node symbols, then (with hinges shown) the
  // freedom symbols at the reference node; the axes give the directions.
  void DrawNodePair(const TConnectionNodePair& ANodePair, const TQvxPointRec& AAxis1, const TQvxPointRec& AAxis2,
                    const TQvxPointRec& AAxis3);
  void DrawTranslationArrow(const TQvxPointRec& AStart, const TQvxPointRec& ADirection, TColor AColor);
  void DrawRotationArc(const TQvxPointRec& AStart, const TQvxPointRec& AArcAxis1, const TQvxPointRec& AArcAxis2,
                       const TQvxPointRec& AArcAxis3, TColor AColor);
  TDeformationHelper& DeformationHelper() const { return *FDeformationHelper; }

protected:
  virtual void AddNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition, TColor AColor,
                             const TQvxPointRec& ANormal, double ASize);
  virtual double GetFreedomSymbolOffset(const TConnectionNodePair&, const TQvxPointRec&, const TQvxPointRec&) const {
    return 0;
  }
  virtual bool HideFixedTranslations() const { return false; }
  virtual bool HideFixedRotations() const { return false; }
  // The drawn position of ANode on APart, with the connectivity offset.
  TQvxPointRec NodePosition(TStructure* APart, const TNode& ANode) const;
  bool IsVisible(const TStructure& AConnection) const;
  TColor Color(int AIndex) const;
  bool IsGeometryFlagSet(int AFlag) const;

private:
  std::unique_ptr<TDeformationHelper> FDeformationHelper;
};

class TConnectionBuilder2D : public TConnectionBuilder {
public:
  using TConnectionBuilder::TConnectionBuilder;
  std::string ClassName() const override { return "TConnectionBuilder2D"; }
};

class TConnectionPlatePlateBuilder2D : public TConnectionBuilder2D {
public:
  TConnectionPlatePlateBuilder2D(TVisualizationBase& AVisualization, TStructureConnectionPlatePlate2D& AStructure)
      : TConnectionBuilder2D(AVisualization), FStructure(AStructure) {}
  std::string ClassName() const override { return "TConnectionPlatePlateBuilder2D"; }
  void AddPlotData() override;

protected:
  void AddNodeSymbol(const TNode& ANode, const TQvxPointRec& APosition, TColor AColor, const TQvxPointRec& ANormal,
                     double ASize) override;

private:
  TStructureConnectionPlatePlate2D& FStructure;
};

class TConnectionBuilder3D : public TConnectionBuilder {
public:
  using TConnectionBuilder::TConnectionBuilder;
  std::string ClassName() const override { return "TConnectionBuilder3D"; }
};

class TConnectionBeamPlateBuilder : public TConnectionBuilder3D {
public:
  TConnectionBeamPlateBuilder(TVisualizationBase& AVisualization, TStructureConnectionBeamPlate& AStructure)
      : TConnectionBuilder3D(AVisualization), FStructure(AStructure) {}
  std::string ClassName() const override { return "TConnectionBeamPlateBuilder"; }
  void AddPlotData() override;

private:
  TStructureConnectionBeamPlate& FStructure;
};

class TConnectionPlatePlateBuilder : public TConnectionBuilder3D {
public:
  TConnectionPlatePlateBuilder(TVisualizationBase& AVisualization, TStructureConnectionPlatePlate& AStructure)
      : TConnectionBuilder3D(AVisualization), FStructure(AStructure) {}
  std::string ClassName() const override { return "TConnectionPlatePlateBuilder"; }
  void AddPlotData() override;

  // The node pairs per plate (by reference part, plus the pairs whose
  // reference node the plate also uses), ordered along the plate's edge;
  // plates with a single pair are left out. Pairs belong to the connection.
  using TPairsByPlate = std::vector<std::pair<TStructure*, std::vector<TConnectionNodePair*>>>;
  TPairsByPlate GroupConnectionNodePairsByPlate() const;

protected:
  bool HideFixedTranslations() const override { return true; }
  bool HideFixedRotations() const override { return true; }

private:
  TStructureConnectionPlatePlate& FStructure;
};

class TPlotDataBuilderConnectionsFactory : public TObject {
public:
  explicit TPlotDataBuilderConnectionsFactory(TVisualizationBase& AVisualization) : FVisualization(AVisualization) {}
  std::string ClassName() const override { return "TPlotDataBuilderConnectionsFactory"; }
  // A new builder for the connection; EPlotDataBuilderNotFound for a class without one.
  std::unique_ptr<TPlotDataBuilder> GetBuilder(TStructure& AStructure) const;

private:
  TVisualizationBase& FVisualization;
};

}  // namespace qvx
