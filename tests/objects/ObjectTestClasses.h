// Small model-object classes shared by the object-model tests.
#pragma once

#include <string>
#include <vector>

#include "objects/QvxBaseClasses.h"
#include "objects/QvxObjectList.h"
#include "objects/QvxObjectManager.h"

namespace qvx::objects_test {

// A model object with one value that takes part in undo.
class TTestObject : public TQvxObject {
  QVX_METACLASS(TTestObject, TQvxObject)

public:
  int Value() const { return FValue; }
  // Changes the value as one undo step named "Set value".
  void SetValue(int AValue) {
    BeginUndoSnapshot("Set value");
    FValue = AValue;
    EndUndoSnapshot();
  }

protected:
  void DoAssign(TQvxObject* ASource) override {
    if (auto* source = dynamic_cast<TTestObject*>(ASource)) FValue = source->FValue;
  }

private:
  int FValue = 0;
};

class TTestSubObject : public TTestObject {
  QVX_METACLASS(TTestSubObject, TTestObject)
};

// Records the virtual calls its construction chain reaches, and fails on request
// after the base construction (name, identifier and registry entry are made).
class TProbeObject : public TQvxObject {
  QVX_METACLASS(TProbeObject, TQvxObject)

public:
  static inline bool FailInConstruction = false;
  static inline bool FailInAfterConstruction = false;
  std::vector<std::string> Calls;

  // A type name of its own, through the class-level operation.
  static std::string GetObjectTypeName(const TQvxObjectClass& Self) { return "Probe"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override {
    inherited::ConstructCreate(AObjectManager);
    Calls.push_back("ConstructCreate");
    if (FailInConstruction) throw EQvxException("probe construction failed");
  }
  void AfterConstruction() override {
    Calls.push_back("AfterConstruction");
    if (FailInAfterConstruction) throw EQvxException("probe after construction failed");
  }
  void DoSetName(const std::string& AValue) override {
    Calls.push_back("SetName");
    inherited::DoSetName(AValue);
  }
};

// Makes objects of class T in a manager (or in none), owned by the fixture's lists
// of holders, so tests need not free them one by one.
template <class T = TTestObject>
T* NewObject(TQvxObjectManager* AManager, std::vector<QvxPtr<TQvxObject>>& AHolders) {
  QvxPtr<T> object = T::Create(AManager);
  T* result = object.get();
  AHolders.emplace_back(std::move(object));
  return result;
}

// Registers the test classes for the duration of a test.
struct ScopedTestClasses {
  ScopedTestClasses() {
    TQvxObjectClassRegistry::RegisterClass(&TTestObject::StaticClassType());
    TQvxObjectClassRegistry::RegisterClass(&TTestSubObject::StaticClassType());
  }
  ~ScopedTestClasses() {
    TQvxObjectClassRegistry::UnregisterClass(&TTestObject::StaticClassType());
    TQvxObjectClassRegistry::UnregisterClass(&TTestSubObject::StaticClassType());
  }
};

}  // namespace qvx::objects_test
