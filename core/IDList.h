// TIDList: an owning list of TID objects (an integer identifier, a selection flag
// and a reference to any object), searched by identifier: linearly, or by binary
// search between a ReIndex and the next change of the list.
#pragma once

#include <cstdint>

#include "runtime/Lists.h"
#include "runtime/Object.h"

namespace qvx {

class TID : public TObject {
public:
  explicit TID(std::int32_t AID) : FID(AID) {}
  std::string ClassName() const override { return "TID"; }

  std::int32_t ID() const { return FID; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value) { FSelected = Value; }
  TObject* ReferenceObject() const { return FReferenceObject; }
  void SetReferenceObject(TObject* Value) { FReferenceObject = Value; }

private:
  bool FSelected = false;
  std::int32_t FID = 0;
  TObject* FReferenceObject = nullptr;  // not owned
};

class TIDList : public TObjectList<TID> {
public:
  explicit TIDList(bool AOwnsObjects = true) : TObjectList<TID>(AOwnsObjects) {}

  TID* GetID(int Index) const { return Items(Index); }
  void SetID(int Index, TID* Value) { SetItem(Index, Value); }
  // A new TID with that identifier, appended; the list owns it.
  TID* AddID(std::int32_t AID);
  // The item with that identifier, or null: by binary search after ReIndex,
  // otherwise the first such item from the start.
  TID* FindByID(std::int32_t AID) const;
  // Sorts by identifier (equal identifiers by the items' addresses) and enables the binary search.
  void ReIndex();
  bool Sorted() const { return FSorted; }

protected:
  // Any change of the list ends the sorted state.
  void Notify(TID* const& Item, TCollectionNotification Action) override;

private:
  int BinarySearch(std::int32_t AID) const;
  bool FSorted = false;
};

}  // namespace qvx
