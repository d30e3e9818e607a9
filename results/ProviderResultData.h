// The result data the data model makes once the result data providers are
// started. Every value the data model asks of it comes through the provider
// chains of the registry (TDataProviderRegistry): each query fills a query
// context for its kind of location, takes that location's chain and lets it
// walk. Given APErrorStatus, a failed request sets the caller's flag and
// answers the NaN default; without it, it raises (EDataProviderResultNotAvailable
// or the error of the provider that failed, with the composed message).
//
// Besides: which contour types the step holds is the base's (the step's
// loader marks them on either route: the step files' blocks, or the variables
// the database stores); a missing material of a structure is reported as a
// data-provider error.
#pragma once

#include "model/datamodel/ResultData.h"
#include "model/datamodel/SmoothingStrategy.h"

namespace qvx {

class TRootDataProvider;

class TProviderResultData : public TResultData {
public:
  using TResultData::TResultData;

  // EDataProviderMaterialMissing when the structure's material is not in the list.
  double GetMaterialLSpacing(TStructure* AStructure) override;

  // --- soil elements, nodes and stress points ---
  // The element's value (its chain); where that chain does not answer, the
  // mean of the element's stress-point values, missing when one is.
  double GetSoilElementScalarData(TContourType AContourType, TSoilElem* ASoilElem, bool* APErrorStatus) override;
  double GetSoilNodeScalarData(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                               std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult, bool ASmoothed,
                               bool* APErrorStatus) override;
  double GetSoilNodeContourTypeScalar(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                      TStructure* AContextualStructure, std::int32_t AStateParameterIndex,
                                      double ANoStateParameterDefaultResult, bool ASmoothed,
                                      bool* APErrorStatus) override;
  // On the database route, the places of each result in one read of it (one per run of places in one mesh
  // entity) wherever the chain asks its database provider first: what that provider does not give there, and
  // every place on the other route, is asked on its own as by the base.
  void VisitSoilNodeScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                               std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult, bool ASmoothed,
                               const TSoilPlaceVisitor& AVisit) override;
  void VisitSoilStressPointScalarData(TContourType AContourType, std::span<TSoilElem* const> AElements,
                                      std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                      const TSoilPlaceVisitor& AVisit) override;
  // Inside the element: shape value × node value over its nodes (nodes of a
  // shape value below NegligibleShapeValue in magnitude not asked), then held
  // to the contour type's fixed range (a NaN sum to its minimum). 1E-100 and
  // nothing asked without an element.
  double GetSoilScalarDataAt(TContourType AContourType, TSoilElem* ASoilElem, double Xi, double Eta, double Zeta,
                             std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult, bool ASmoothed,
                             bool* APErrorStatus) override;
  TQvxPointRec GetSoilNodeContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                            TStructure* AContextualStructure, std::int32_t AStateParameterIndex,
                                            double ANoStateParameterDefaultResult, bool ASmoothed,
                                            bool* APErrorStatus) override;
  TStressRec GetSoilNodeContourTypeStressTensor(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                bool ASmoothed, bool* APErrorStatus) override;
  TStrainRec GetSoilNodeContourTypeStrainTensor(TContourType AContourType, TSoilElem* ASoilElem, const TNode& ANode,
                                                bool ASmoothed, bool* APErrorStatus) override;
  double GetScalarData(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                       std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                       bool* APErrorStatus) override;
  // A vector at a stress point. Made without ENABLE_NDM, the nine principal
  // strains (ctEps1 … ctPEps3) come straight from the strain buffers: the
  // asked principal value in its component (X for the first, Y the second, Z
  // the third), the others 0.
  TQvxPointRec GetSoilStressPointContourTypeVector(TContourType AContourType, TSoilElem* ASoilElem,
                                                   TStressPoint* AStressPoint, std::int32_t AStateParameterIndex,
                                                   double ANoStateParameterDefaultResult, bool* APErrorStatus);
  TQvxPointRec GetSoilStressPointVector(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                        bool* APErrorStatus) override;
  // The tensors at a stress point, asked at the point with the soil element
  // that made it (the database providers need it).
  TStressRec GetSoilStressPointStressTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                            bool* APErrorStatus) override;
  TStrainRec GetSoilStressPointStrainTensor(TContourType AContourType, TStressPoint* AStressPoint,
                                            bool* APErrorStatus) override;
  // The unit principal directions of the strain (ctEps, ctdEps, ctPEps) or
  // effective stress tensor (ctSig) that the principal contour type belongs
  // to; the unit axes with AHasTensor false for any other contour type
  // (nothing asked) and where the tensor is missing.
  TTensor GetSoilStressPointDirectionTensor(TContourType AContourType, TSoilElem* ASoilElem, TStressPoint* AStressPoint,
                                            std::int32_t AStateParameterIndex, double ANoStateParameterDefaultResult,
                                            bool& AHasTensor) override;

  // --- material points (no missing flag: a missing value is NaN) ---
  double GetSoilMaterialPointScalarData(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                        std::int32_t AStateParameterIndex,
                                        double ANoStateParameterDefaultResult) override;
  TQvxPointRec GetSoilMaterialPointVector(TContourType AContourType, const TMaterialPoint& AMaterialPoint,
                                          double ANoStateParameterDefaultResult) override;

  // --- structures ---
  // The structure's value; where its chain does not answer, the mean of its node values.
  double GetStructureElementScalarData(TContourType AContourType, TStructure* AStructure, bool* APErrorStatus) override;
  // At a structure node (the water-load chain for water distributed loads).
  double GetStructureNodeScalarData(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                    TSmoothingType ASmoothingType, bool* APErrorStatus);
  double GetStructureNodeContourTypeScalar(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                           bool ASmoothed, bool* APErrorStatus) override;
  TQvxPointRec GetStructureNodeContourTypeVector(TContourType AContourType, TStructure* AStructure, const TNode& ANode,
                                                 bool ASmoothed, bool* APErrorStatus) override;
  double GetStructureStressPointScalarData(TContourType AContourType, TStructure* AStructure,
                                           TStressPoint* AStressPoint, bool* APErrorStatus) override;
  // Inside a structural element: shape value × node value (nodes of a
  // negligible shape value not asked); 1E-100 without a structure for the
  // scalar, the zero vector for the vector.
  double GetStructureScalarDataAt(TContourType AContourType, TStructure* AStructure, double Xi, double Eta, double Zeta,
                                  TSmoothingType ASmoothingType, bool* APErrorStatus);
  TQvxPointRec GetStructureContourTypeVector(TContourType AContourType, TStructure* AStructure, double Xi, double Eta,
                                             double Zeta, bool ASmoothed, bool* APErrorStatus);

  // The chain asked for the radius of a structure location (the registry's
  // structure chain); null until the registry puts one in place.
  static TRootDataProvider* StructureRootDataProvider();
  static void SetStructureRootDataProvider(TRootDataProvider* ARoot);

protected:
  double StructureRadius(TStructure* AStructure) override;
};

}  // namespace qvx
