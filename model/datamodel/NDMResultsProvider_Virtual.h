// How the result providers that read structural forces from the project
// database reach the structure-node values of the data model, which only its
// result data can give.
//
// Each data model opened with the project database registers two callbacks
// (a structure-node scalar and a structure-node vector of a contour type) and
// its dimension when it is made, and withdraws them when it is freed. Several
// projects may be open at once: a question about a node of a structural element
// goes to the data model that holds the node (nodes are handles into their
// model's node list), so each project's providers reach their own model, and no
// callback outlives the model it calls.
#pragma once

#include <cstdint>
#include <functional>

#include "core/QvxPoint.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx {

class TNode;
class TNodeList;
class TStructure;

// The value or vector of a contour type at a node of a structural element;
// ASmoothed asks for the smoothed value, *AHidden (when given) tells that the
// value is hidden or missing.
using TOnGetStructureResultScalar = std::function<double(TContourType AContourType, TStructure* AStructure,
                                                         const TNode& ANode, bool ASmoothed, bool* AHidden)>;
using TOnGetStructureResultVector = std::function<TQvxPointRec(TContourType AContourType, TStructure* AStructure,
                                                               const TNode& ANode, bool ASmoothed, bool* AHidden)>;
// Whether the registered model is three-dimensional, asked when needed (a
// model learns its dimension from the loaders, after it is made).
using TOnGetModelIs3D = std::function<bool()>;

// One model's registration: withdrawn when the handle is destroyed or reset.
class TNDMResultsRegistration {
public:
  TNDMResultsRegistration() = default;
  TNDMResultsRegistration(TNDMResultsRegistration&& AOther) noexcept;
  TNDMResultsRegistration& operator=(TNDMResultsRegistration&& AOther) noexcept;
  TNDMResultsRegistration(const TNDMResultsRegistration&) = delete;
  TNDMResultsRegistration& operator=(const TNDMResultsRegistration&) = delete;
  ~TNDMResultsRegistration() { Reset(); }

  // Withdraws the registration (nothing when there is none).
  void Reset() noexcept;
  explicit operator bool() const { return FSerial != 0; }

private:
  friend class TNDMResultsProvider_Virtual;
  explicit TNDMResultsRegistration(std::uint64_t ASerial) : FSerial(ASerial) {}

  // The registration's number (0: none); a later registration of the same
  // model has another, so an older handle cannot withdraw it.
  std::uint64_t FSerial = 0;
};

// The process-wide table of the registrations (no instances). Thread-safe.
class TNDMResultsProvider_Virtual {
public:
  TNDMResultsProvider_Virtual() = delete;

  // Registers the callbacks of the data model whose nodes are in ANodes,
  // replacing that model's earlier ones; the model keeps the handle as long as
  // the callbacks may be called (it withdraws them in its destructor).
  [[nodiscard]] static TNDMResultsRegistration HandleResultDataInitialized(
      const TNodeList* ANodes, TOnGetModelIs3D AIs3D, TOnGetStructureResultScalar AOnGetStructureResultScalar,
      TOnGetStructureResultVector AOnGetStructureResultVector);

  // The dimension (3 or 2) of the model that holds the node; of the model
  // registered last when the node is null; 2 when no model is registered.
  static std::int32_t GetModelDimension(const TNode& ANode);
  static std::int32_t GetModelDimension();

  // Forward to the callbacks of the model that holds ANode (or, for a null
  // node, the first node of AStructure). Raise Exception
  // "FOnGetStructureForceResultScalar is not defined!" or
  // "FOnGetStructureForceResultVector is not defined!" when no registered model holds it.
  static double GetStructureForceResultScalar(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                              bool ASmoothed, bool* AHidden);
  static TQvxPointRec GetStructureForceResultVector(TContourType AContourType, TStructure* AStructure,
                                                    const TNode& ANode, bool ASmoothed, bool* AHidden);

  // Whether a model is registered for those nodes.
  static bool IsRegistered(const TNodeList* ANodes);
  // Withdraws every registration (program end); handles still held withdraw nothing.
  static void Clear();

private:
  friend class TNDMResultsRegistration;
  static void withdraw(std::uint64_t ASerial) noexcept;
};

}  // namespace qvx
