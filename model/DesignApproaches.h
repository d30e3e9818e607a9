// Design approaches: named sets of partial factors, one factor table for load
// factor labels and one for material factor labels. A phase may name one
// approach; the null approach stands for none (every factor 1.0).
#pragma once

#include <string>

#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TIPFactorTable;
class TLoadFactorLabel;
class TMaterialFactorLabel;

class TDesignApproach : public TQvxObservableObject {
  QVX_METACLASS(TDesignApproach, TQvxObservableObject)

public:
  // The inherited declarations, then "Identification", "LoadFactorTable" and "MaterialFactorTable".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  std::string Identification() const;
  void SetIdentification(const std::string& AValue);
  // The identification when it equals the name, else "<identification> [<name>]".
  std::string IdentificationAndName() const;
  TIPFactorTable* LoadFactorTable();
  TIPFactorTable* MaterialFactorTable();

  virtual bool IsNull() const { return false; }
  // The table's factor of the label: 1.0 without a row, -1 for a row not set.
  virtual double GetLoadFactor(const TLoadFactorLabel* ALoadFactorLabel);
  virtual bool HasLoadFactor(const TLoadFactorLabel* ALoadFactorLabel);
  virtual double GetMaterialFactor(const TMaterialFactorLabel* AMaterialFactorLabel);

  // The identification.
  std::string GetCaption() const override;

protected:
  // Inherited, then the identification is the object's name.
  void _InitializeIntrinsicPropsWithoutRevert() override;
};

// No design approach: object name "NoDesignApproach", every factor 1.0.
class TNullDesignApproach : public TDesignApproach {
  QVX_METACLASS(TNullDesignApproach, TDesignApproach)

public:
  bool IsNull() const override { return true; }
  double GetLoadFactor(const TLoadFactorLabel*) override { return 1.0; }
  bool HasLoadFactor(const TLoadFactorLabel*) override { return false; }
  double GetMaterialFactor(const TMaterialFactorLabel*) override { return 1.0; }
  // The translated "(None)".
  std::string GetDescriptiveCaption() const override;
};

class TDesignApproaches;

// Enumerates the approaches of a list in order, starting before the first
// (EInvalidCast for an item of another kind).
class TDesignApproachesEnumerator : public TQvxObjectListEnumerator<TDesignApproach> {
public:
  using TQvxObjectListEnumerator<TDesignApproach>::TQvxObjectListEnumerator;
};

// The owning list of the design approaches (object name "DesignApproaches"),
// with its null approach, which is not one of its items.
class TDesignApproaches : public TQvxObservableObjectList {
  QVX_METACLASS(TDesignApproaches, TQvxObservableObjectList)

public:
  // Item AIndex (EInvalidCast for another kind of item).
  TDesignApproach* GetDesignApproach(int AIndex);
  TDesignApproachesEnumerator GetEnumerator() { return TDesignApproachesEnumerator(this); }
  // None for the undo copies of a list.
  TNullDesignApproach* NullDesignApproach() const { return FNullDesignApproach.get(); }

  // The list and its null approach.
  void MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) override;

protected:
  // Names the list and makes its null approach (not for undo copies).
  void AfterConstruction() override;
  // The list goes first, then its null approach.
  void _Destroy() override;

  QvxPtr<TNullDesignApproach> FNullDesignApproach;
};

// The process-wide switch under which phases publish and edit their design
// approach; on once the calculation model has started.
bool DesignApproachesEnabled();
void SetDesignApproachesEnabled(bool AValue);

}  // namespace qvx
