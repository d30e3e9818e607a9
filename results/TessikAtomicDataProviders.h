// The providers of results of the new calculation kernel, read from the
// kernel's result store (IResults) of the result data: at soil nodes and soil
// stress points in place of the legacy buffers (values the kernel does not
// hold fall back to those), and at material points. The kernel result that
// holds a contour type is found by the result data's mapper, trying the data
// sizes of the value's kind in turn (scalars 1; vectors 2, 3; tensors 3, 4, 9).
#pragma once

#include "results/AtomicSoilNodeDataProvider.h"
#include "results/AtomicSoilStressPointDataProvider.h"

namespace qvx {

class TAtomicNodeDataProviderTessik : public TAtomicSoilNodeDataProvider {
public:
  using TAtomicSoilNodeDataProvider::TAtomicSoilNodeDataProvider;
  std::string_view UnitName() const override { return "Tessik.AtomicNodeDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicNodeDataProviderTessik"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;

private:
  template <class T>
  bool read(const TDataQueryContext& ADQC, T& AResult);
};

class TAtomicStressPointDataProviderTessik : public TAtomicSoilStressPointDataProvider {
public:
  using TAtomicSoilStressPointDataProvider::TAtomicSoilStressPointDataProvider;
  std::string_view UnitName() const override { return "Tessik.AtomicStressPointDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicStressPointDataProviderTessik"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;

private:
  template <class T>
  bool read(const TDataQueryContext& ADQC, T& AResult);
};

// Every request raises without kernel results ("This is not a Tessik project")
// and outside material-point mode ("MPM not supported in this version").
class TAtomicMaterialPointDataProviderTessik : public TAtomicDataProvider {
public:
  using TAtomicDataProvider::TAtomicDataProvider;
  std::string_view UnitName() const override { return "Tessik.AtomicMaterialPointDataProvider"; }
  std::string_view ClassName() const override { return "TAtomicMaterialPointDataProviderTessik"; }

protected:
  bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult) override;
  bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult) override;
  bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult) override;
  bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult) override;
};

}  // namespace qvx
