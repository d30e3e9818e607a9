#include "project/ProjectDataQuantityTypes.h"

namespace qvx {

namespace project_data_quantity_types {

constexpr TProjectDataQuantityTypes Build() {
  using Q = TQuantityType_DataModel;
  using P = TProjectDataType;
  TProjectDataQuantityTypes kinds{};  // all qtdmUndefined
  const auto set = [&kinds](P AType, Q AKind) { kinds[static_cast<std::size_t>(AType)] = AKind; };
  set(P::pdtContourResult, Q::qtdmNone);
  set(P::pdtStep, Q::qtdmNone);
  set(P::pdtTime, Q::qtdmTime);
  set(P::pdtDynamicTime, Q::qtdmDynamicTime);
  set(P::pdtForceX, Q::qtdmPointForce);
  set(P::pdtForceY, Q::qtdmPointForce);
  set(P::pdtForceZ, Q::qtdmPointForce);
  set(P::pdtSumMweight, Q::qtdmNone);
  set(P::pdtSumMarea, Q::qtdmNone);
  set(P::pdtSumMstage, Q::qtdmNone);
  set(P::pdtSumMsf, Q::qtdmNone);
  set(P::pdtMaxPorePressure, Q::qtdmStress);
  set(P::pdtCSP, Q::qtdmNone);
  set(P::pdtGlobalError, Q::qtdmNone);
  return kinds;
}

constexpr TProjectDataQuantityTypes Kinds = Build();

}  // namespace project_data_quantity_types

const TProjectDataQuantityTypes& ProjectDataQuantityTypes() { return project_data_quantity_types::Kinds; }

TQuantityType_DataModel ProjectDataQuantityType(std::uint32_t AProjectDataType) {
  return AProjectDataType < ProjectDataTypeCount ? project_data_quantity_types::Kinds[AProjectDataType]
                                                 : TQuantityType_DataModel::qtdmUndefined;
}

}  // namespace qvx
