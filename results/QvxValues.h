// Series of numbers as model objects: a TQvxValues holds an ordered list of
// doubles (the values of a curve point at every step, say), so that it takes
// part in the object model and undo like any other object. The values objects
// of one object manager live in its one list "Results", made and freed with
// the project manager that owns the object manager.
//
// Indexes may count from the end: -1 is the last element. A slice runs from
// its begin up to but excluding its end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TQvxObjectManager;

class TQvxValues : public TQvxObservableObject {
  QVX_METACLASS(TQvxValues, TQvxObservableObject)

public:
  // "Values" (the text of ToString) and "Count", published and read-only, so
  // that scripts and the command language read the numbers.
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // A values object of the manager with a copy of the values, in order.
  static QvxPtr<TQvxValues> CreateWithValues(TQvxObjectManager* AObjectManager, std::span<const double> AValues);

  const std::vector<double>& Values() const { return FValues; }
  void SetValues(std::span<const double> AValues) { FValues.assign(AValues.begin(), AValues.end()); }
  std::int32_t Count() const { return static_cast<std::int32_t>(FValues.size()); }

  // -Count <= AIndex < Count.
  bool IsValidIndex(std::int32_t AIndex) const;
  // -Count <= AIndex <= Count.
  bool IsValidSliceIndex(std::int32_t AIndex) const;
  // The normalised end is not before the normalised begin.
  bool IsValidSlice(std::int32_t ABegin, std::int32_t AEnd) const;
  // EArgumentOutOfRangeException "Argument out of range" for an invalid index.
  double GetElement(std::int32_t AIndex) const;
  // The elements from ABegin up to but excluding AEnd; EArgumentOutOfRangeException
  // "Argument out of range" when either index or the pair is invalid.
  std::vector<double> Slice(std::int32_t ABegin, std::int32_t AEnd) const;
  // "[1.5, 2]": the values in invariant format, separated by ", ".
  std::string ToString() const override;

protected:
  // Undo backups carry the values.
  void DoAssign(TQvxObject* ASource) override;

private:
  std::int32_t Normalized(std::int32_t AIndex) const { return AIndex < 0 ? AIndex + Count() : AIndex; }

  std::vector<double> FValues;
};

class TQvxValuesList : public TQvxObservableObjectList {
  QVX_METACLASS(TQvxValuesList, TQvxObservableObjectList)

public:
  // Makes the manager's list (owning its items, named "Results"); a second
  // call for the same manager keeps the list it has.
  static void InitializeInstance(TQvxObjectManager* AObjectManager);
  // Frees the manager's list and its values; nothing without one.
  static void UninitializeInstance(TQvxObjectManager* AObjectManager);
  // The manager's list; Exception "Instance does not exist. Use
  // InitializeInstance before GetInstance." without one.
  static TQvxValuesList* GetInstance(TQvxObjectManager* AObjectManager);

  TQvxValues* GetItem(int AIndex) { return static_cast<TQvxValues*>(TQvxObservableObjectList::GetItem(AIndex)); }
  void SetItem(int AIndex, TQvxValues* AValues) { TQvxObservableObjectList::SetItem(AIndex, AValues); }

  // A new object of AClass (TQvxValues or a descendant) in the list's
  // manager with the values, added to the list, in one undo snapshot (closed
  // also when making it fails).
  TQvxValues* CreateValues(const TQvxObjectClass& AClass, std::span<const double> AValues);
  // Removes the object from the list (which frees it), in one undo snapshot.
  void DestroyValues(TQvxValues* AValues);
};

}  // namespace qvx
