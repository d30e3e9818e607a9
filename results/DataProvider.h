// The data-provider framework: the query record that travels with every
// request for a result value, the base classes of all providers, and the
// exception family through which a failed query explains itself.
//
// A provider answers by overriding one of four getter slots (scalar, vector,
// stress tensor, strain tensor). A getter returns true when it has written the
// answer and false when the request is not its own; it never raises for "not
// mine". The public entries (GetScalarData, ...) report every try and outcome
// to the involvement tracker, post-process answered values, wrap foreign
// exceptions and record the query path as an exception leaves each provider.
// Providers always belong to exactly one root (TRootDataProvider), which owns
// them and asks them in chain order.
//
// Providers keep no per-query state: queries run concurrently from worker
// threads, and everything a query needs is in the context on the caller's stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/QvxPoint.h"
#include "model/MaterialPoints.h"
#include "model/Nodes.h"
#include "model/datamodel/Materials.h"
#include "model/datamodel/SmoothingStrategy.h"
#include "model/datamodel/SoilMaterialProperties.h"
#include "model/datamodel/StrainBuffer.h"
#include "project/GlobalDataModelDefinitions.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TCluster;
class TResultData;
class TRootDataProvider;
class TSoilElem;
class TStressPoint;
class TStructure;
class TStructureForces;

// Where a provider takes its values from: result buffers and legacy files, or
// the project database.
#define QVX_DATA_SOURCE(X) X(srcLegacy) X(srcSQLite)
QVX_ENUM(TDataSource, std::uint8_t, QVX_DATA_SOURCE)
#undef QVX_DATA_SOURCE
using enum TDataSource;

// What a root does when no provider answers or a data-provider exception arrives.
#define QVX_ERROR_REPORTING_MODE(X) X(ermRaiseException) X(ermReturnDefault) X(ermSetErrorStatus)
QVX_ENUM(TErrorReportingMode, std::uint8_t, QVX_ERROR_REPORTING_MODE)
#undef QVX_ERROR_REPORTING_MODE
using enum TErrorReportingMode;

// --- exceptions --------------------------------------------------------------------------

// Base of the family. The message the caller finally sees is composed by the
// root the exception leaves (TRootDataProvider); until then it carries extra
// context text and one query-path line per provider level it crossed,
// innermost first.
class EDataProvider : public Exception {
public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EDataProvider"; }

  const std::string& ContextInfo() const { return FContextInfo; }
  void SetContextInfo(std::string AValue) { FContextInfo = std::move(AValue); }
  const std::vector<std::string>& QueryPathStackTrace() const { return FQueryPathStackTrace; }
  void AddQueryPathLine(std::string ALine) { FQueryPathStackTrace.push_back(std::move(ALine)); }

private:
  std::string FContextInfo;
  std::vector<std::string> FQueryPathStackTrace;
};

QVX_DECLARE_EXCEPTION(EDataProviderExceptionWrapper, EDataProvider);
QVX_DECLARE_EXCEPTION(EDataProviderResultNotAvailable, EDataProvider);
// Stored values the project database refused (a damaged page or row, said as the step's damage): the place has no
// value, and no other store of the values answers for it.
QVX_DECLARE_EXCEPTION(EDataProviderResultRefused, EDataProviderResultNotAvailable);
QVX_DECLARE_EXCEPTION(EDataProviderMissingDependency, EDataProvider);
QVX_DECLARE_EXCEPTION(EDataProviderGetResultData, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetSoilElem, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetCluster, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetStructure, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetNode, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetStressPoint, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetForce, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderGetRootDataProvider, EDataProviderMissingDependency);
QVX_DECLARE_EXCEPTION(EDataProviderMaterialMissing, EDataProviderMissingDependency);

// --- the query record --------------------------------------------------------------------

// A plain value record, copied freely; which location fields are set decides
// which chain a caller asks.
struct TDataQueryContext {
  TResultData* FResultData = nullptr;
  TContourType FContourType = TContourType::ctUndefined;
  TSoilElem* FSoilElem = nullptr;
  TStructure* FStructure = nullptr;
  TNode FNode;
  TStressPoint* FStressPoint = nullptr;
  TStructure* FContextualStructure = nullptr;
  TMaterialPoint FMaterialPoint{};
  TErrorReportingMode FErrorReportingMode = ermRaiseException;
  bool* FErrorStatus = nullptr;
  bool FReturnDefaultOnAllExceptions = false;
  double FDefaultScalar = 0.0;
  TQvxPointRec FDefaultVector;
  TStressRec FDefaultStressTensor;
  TStrainRec FDefaultStrainTensor;
  std::int32_t FStateParameterIndex = 0;
  double FNoStateParameterDefaultResult = 0.0;
  TSmoothingType FSmoothingType = stNoSmoothing;

  // The base initialiser: everything cleared, mode ermRaiseException, the
  // default answers NaN, FReturnDefaultOnAllExceptions from the start-up toggle.
  void InitializeRecord(TResultData* AResultData);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, TSoilElem* ASoilElem,
                        TStructure* AContextualStructure);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                        TStructure* AContextualStructure);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, TSoilElem* ASoilElem,
                        TStressPoint* AStressPoint);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, TStructure* AStructure);
  void InitializeRecord(TResultData* AResultData, TStructure* AStructure);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, TStructure* AStructure,
                        const TNode& ANode);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, TStructure* AStructure,
                        TStressPoint* AStressPoint);
  void InitializeRecord(TResultData* AResultData, TContourType AContourType, const TMaterialPoint& AMaterialPoint);

  // Stores the pointer and at once sets the pointed flag to false.
  void SetErrorStatusPointer(bool* APErrorStatus);
  void SetErrorStatus(bool AValue) const;
  bool GetErrorStatus() const { return FErrorStatus && *FErrorStatus; }

  // An exact copy with another contour type (mode, status pointer, defaults,
  // smoothing and state-parameter settings included).
  TDataQueryContext CreateModifiedCopy(TContourType AContourType) const;

  // Getters that raise the matching missing-dependency exception when the field is empty.
  TResultData* GetResultData() const;
  TSoilElem* GetSoilElem() const;
  TStructure* GetStructure() const;
  const TNode& GetNode() const;
  TStressPoint* GetStressPoint() const;
  TCluster* GetCluster() const;
  TMaterialProperties GetMaterialProperties() const;
  TContourType GetContourType() const { return FContourType; }
  const TMaterialPoint& GetMaterialPoint() const { return FMaterialPoint; }

  bool HasSoilElem() const { return FSoilElem != nullptr; }
  bool HasStructure() const { return FStructure != nullptr; }
  bool HasNode() const { return static_cast<bool>(FNode); }
  bool HasStressPoint() const { return FStressPoint != nullptr; }
  bool UseDataSmoothing() const { return FSmoothingType != stNoSmoothing; }

  // The force record of the structure at the stress point, or at the node (in
  // the smoothed list the smoothing asks for, else the raw one); raises
  // EDataProviderGetForce when there is none.
  const TStructureForces& GetStructureForces() const;
  // One line naming the location, for messages.
  std::string GetLocationDescription() const;
  // Appends the context's description lines.
  void ToStrings(std::vector<std::string>& AStrings) const;
};

// Whether queries return their default instead of raising, as the start-up
// toggle VISTAR_GETDATA_RETURN_DEFAULT_ON_ERROR said when the result units
// were initialised.
bool ReturnDefaultOnAllExceptions();
void SetReturnDefaultOnAllExceptions(bool AValue);

// --- providers ---------------------------------------------------------------------------

class TDataProvider {
public:
  using TDataSource = qvx::TDataSource;

  // Providers are made through their root (TRootDataProvider::AddDataProvider),
  // whose chain owns them from then on.
  explicit TDataProvider(TRootDataProvider* ARootDataProvider);
  TDataProvider(const TDataProvider&) = delete;
  TDataProvider& operator=(const TDataProvider&) = delete;
  virtual ~TDataProvider() = default;

  // The names the query-path lines and messages print ("DataProvider", "TDataProvider").
  virtual std::string_view UnitName() const { return "DataProvider"; }
  virtual std::string_view ClassName() const { return "TDataProvider"; }

  TRootDataProvider* RootDataProvider() const;
  TDataSource DataSource() const { return GetDataSource(); }
  // Whether the provider reads stored values (of the block files or the
  // database); a derived provider stores nothing and only computes from what
  // its root answers.
  virtual bool ReadsStoredValues() const { return true; }

  // The entries through which a root asks: tracker try, getter slot,
  // post-processing of an answer, tracker outcome; foreign exceptions wrapped,
  // the query path recorded.
  bool GetScalarData(const TDataQueryContext& ADQC, double& AResult);
  bool GetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult);
  bool GetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult);
  bool GetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult);

  // What the provider's own root answers for the context (its default included).
  double GetRootScalarData(const TDataQueryContext& ADQC) const;

  // The out-of-plane spacing of the material of the context's structure;
  // EDataProviderMaterialMissing when the structure's material is not in the list.
  double GetMaterialLSpacing(const TDataQueryContext& ADQC) const;

protected:
  virtual bool DoGetScalarData(const TDataQueryContext& ADQC, double& AResult);
  virtual bool DoGetVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult);
  virtual bool DoGetStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult);
  virtual bool DoGetStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult);
  // Clamps into the contour type's fixed range; NaN stays NaN.
  virtual void PostProcessScalarData(const TDataQueryContext& ADQC, double& AResult);
  virtual void PostProcessVectorData(const TDataQueryContext& ADQC, TQvxPointRec& AResult);
  virtual void PostProcessStressTensorData(const TDataQueryContext& ADQC, TStressRec& AResult);
  virtual void PostProcessStrainTensorData(const TDataQueryContext& ADQC, TStrainRec& AResult);
  virtual TDataSource GetDataSource() const { return srcLegacy; }

private:
  friend class TRootDataProvider;
  // The try without its exception handling (the root handles exceptions of
  // the providers it asks itself, as getData does for other callers).
  template <class T>
  bool answer(const TDataQueryContext& ADQC, T& AResult);
  template <class T>
  bool getData(const TDataQueryContext& ADQC, T& AResult);
  // Appends this level's query-path line; makes the wrapper of a foreign error.
  void addQueryPathLine(EDataProvider& AException, std::string_view ADataTypeName, TContourType AContourType) const;
  EDataProviderExceptionWrapper wrap(const std::exception& AError, std::string_view ADataTypeName,
                                     TContourType AContourType) const;

  TRootDataProvider* FRootDataProvider = nullptr;
};

// Base of the providers that read stored values.
class TAtomicDataProvider : public TDataProvider {
public:
  using TDataProvider::TDataProvider;
  std::string_view ClassName() const override { return "TAtomicDataProvider"; }
};

// Base of the providers that compute from other contour types, which they ask
// of their own root with a modified copy of the context.
class TDerivedDataProvider : public TDataProvider {
public:
  using TDataProvider::TDataProvider;
  std::string_view ClassName() const override { return "TDerivedDataProvider"; }
  bool ReadsStoredValues() const override { return false; }

  TQvxPointRec GetRootVectorData(const TDataQueryContext& ADQC) const;
  TStressRec GetRootStressTensorData(const TDataQueryContext& ADQC) const;
  TStrainRec GetRootStrainTensorData(const TDataQueryContext& ADQC) const;

  // How many root requests of derived providers are open on the calling
  // thread. A request that would open more than MaxRootWalkDepth ends as
  // EDataProviderResultNotAvailable (by the context's error-reporting mode), so
  // that a cycle among derived providers is an error, not a stack overflow.
  static constexpr int MaxRootWalkDepth = 64;
  static int RootWalkDepth();
};

// The name of a value type in query-path lines ("Double", "TQvxPointRec", ...).
template <class T>
constexpr std::string_view DataTypeName();
template <>
constexpr std::string_view DataTypeName<double>() {
  return "Double";
}
template <>
constexpr std::string_view DataTypeName<TQvxPointRec>() {
  return "TQvxPointRec";
}
template <>
constexpr std::string_view DataTypeName<TStressRec>() {
  return "TStressRec";
}
template <>
constexpr std::string_view DataTypeName<TStrainRec>() {
  return "TStrainRec";
}

// The identifier of a contour type ("ctUtot"), or its ordinal when it has none.
std::string ContourTypeIdentifierText(TContourType AContourType);

}  // namespace qvx
