// Factor labels name what a design approach scales: a load factor label a group
// of loads, a material factor label a group of material parameters. A label is
// an observable object with one property, its identification; a label list
// owns its labels and keeps their identifications distinct in the simplified
// form (letter case, blanks, dashes, braces and parentheses do not count). Each
// list has a null label of its own ("no label"), which is not one of its items.
#pragma once

#include <functional>
#include <string>

#include "objects/QvxObservableObjectList.h"

namespace qvx {

class TBaseFactorLabel;

// Whether another label of the list (not ASkipLoadFactorLabel) uses the identification.
using TIsIndentificationAlreadyUsedFunction =
    std::function<bool(const std::string& AIndentification, TBaseFactorLabel* ASkipLoadFactorLabel)>;

class TBaseFactorLabel : public TQvxObservableObject {
  QVX_METACLASS(TBaseFactorLabel, TQvxObservableObject)

public:
  // The inherited declarations, then "Identification".
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  std::string Identification() const;
  void SetIdentification(const std::string& AValue);
  // True unless another label of the same list uses the identification (in the
  // simplified form); a label in no list may always change it.
  bool CanChangeIndentification(const std::string& ANewIdentification) const;
  virtual bool IsNull() const { return false; }

  // Bound by the list that holds the label, cleared when the label leaves it.
  void SetIsIndentificationAlreadyUsedFunction(TIsIndentificationAlreadyUsedFunction AFunction) {
    FIsIndentificationAlreadyUsedFunction = std::move(AFunction);
  }

  // The identification.
  std::string GetCaption() const override;
  std::string GetCaptionForRenderer() const override { return GetCaption(); }

protected:
  // Inherited, then the identification is the object's name.
  void _InitializeIntrinsicPropsWithoutRevert() override;

private:
  TIsIndentificationAlreadyUsedFunction FIsIndentificationAlreadyUsedFunction;
};

class TBaseFactorLabels : public TQvxObservableObjectList {
  QVX_METACLASS(TBaseFactorLabels, TQvxObservableObjectList)

public:
  // Item AIndex as a label (EInvalidCast for another kind of item).
  TBaseFactorLabel* GetBaseFactorLabel(int AIndex);
  // Item AIndex as a label of kind T (EInvalidCast for another kind of item).
  template <class T>
  T* GetFactorLabelAs(int AIndex) {
    TBaseFactorLabel* label = GetBaseFactorLabel(AIndex);
    if (!label) return nullptr;
    auto* typed = dynamic_cast<T*>(label);
    if (!typed) RaiseInvalidCast();
    return typed;
  }
  // Compares the simplified forms of AIndentification and of every label's
  // identification but ASkipLoadFactorLabel's.
  bool IsIndentificationAlreadyUsed(const std::string& AIndentification, TBaseFactorLabel* ASkipLoadFactorLabel);
  // A new label of the list's label class in the list's manager, with that
  // identification, appended.
  virtual TBaseFactorLabel* AddFactorLabel(const std::string& AIndentification);
  // The list's null label (none for the undo copies of a list).
  TBaseFactorLabel* NullFactorLabel() const { return FNullFactorLabel.get(); }

  // The list and its null label.
  void MigrateToOtherManager(TQvxObjectManager* ANewManager, bool AAutoRename) override;

protected:
  [[noreturn]] static void RaiseInvalidCast();
  // What the concrete lists define (EAbstractError here).
  virtual const TQvxObservableObjectClass* LabelClass() const;
  virtual const TQvxObservableObjectClass* NullLabelClass() const;
  virtual std::string ListName() const;
  virtual std::string NullLabelName() const;

  // Names the list and makes its null label (not for undo copies).
  void AfterConstruction() override;
  // Binds the identification check (not in undo copies).
  void ItemAdded(TQvxObject* AObject) override;
  void ItemDeleted(TQvxObject* AObject) override;
  // The list goes first, then its null label.
  void _Destroy() override;

  QvxPtr<TBaseFactorLabel> FNullFactorLabel;
};

}  // namespace qvx
