// The phreatic surface of a 3D model, computed from the pore pressures of the
// loaded step; built on first use and freed whenever another step is loaded.
#pragma once

namespace qvx {

class TDataModel;

class TPhreaticSurface {
public:
  explicit TPhreaticSurface(TDataModel* ADataModel) : FDataModel(ADataModel) {}
  TPhreaticSurface(const TPhreaticSurface&) = delete;
  TPhreaticSurface& operator=(const TPhreaticSurface&) = delete;

  TDataModel* DataModel() const { return FDataModel; }

private:
  TDataModel* FDataModel;
};

}  // namespace qvx
