/*
 * Ties a data block to its owner object: the strategy is owned and destroyed here, the owner is
 * merely referenced.
 */
#include "projectdb/FacadeManagedData.h"

namespace qvx {

TDBFacadeManagedData::TDBFacadeManagedData() {
  throw EDBFacadeManagedData("This class should not be instantiated directly");
}

TDBFacadeManagedData::TDBFacadeManagedData(TDBFacadeManagedObject* AAssociatedOwner,
                                           std::unique_ptr<TDataOwningStrategy> ADataOwningStrategy)
    : FAssociatedOwner(AAssociatedOwner), FDataOwningStrategy(std::move(ADataOwningStrategy)) {}

TDBFacadeManagedData::~TDBFacadeManagedData() {
  // The strategy goes first (a lent block is handed back), then the object.
  std::unique_ptr<TDataOwningStrategy> strategy = std::move(FDataOwningStrategy);
  // The member is already null at this point, so IsEmpty would answer true during the release.
  strategy.reset();
}

bool TDBFacadeManagedData::IsEmpty() const {
  // The null test comes first because the other two dereference the strategy.
  return !FDataOwningStrategy || FDataOwningStrategy->Size() == 0 || !FDataOwningStrategy->Data();
}

}  // namespace qvx
