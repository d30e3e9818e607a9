// An observable test class with a property of every text kind, a BLOB and an image.
#pragma once

#include <gtest/gtest.h>

#include "core/UniqueID.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPTexts.h"
#include "objects/QvxObjectManager.h"
#include "objects/QvxObservableObject.h"
#include "tests/objects/ObservableTestClasses.h"
#include "tests/support/ObjectFactories.h"

namespace qvx::text_blob_test {

// Builds an object whose text, BLOB and image properties are declared by name and reached through
// typed accessors that look up the same name. A declaration and its accessor must therefore agree
// on both the name string and the property type. The fixture creates one such object in a manager
// for each test and attaches a counter only afterwards, so notifications sent during creation
// never reach that counter.
class TTextsAndBlobs : public TQvxObservableObject {
  QVX_METACLASS(TTextsAndBlobs, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    list->Add("Title", &TIPText::StaticClassType(), {}, "");
    list->Add("Notes", &TIPLargeText::StaticClassType(), {}, "");
    list->Add("Raw", &TIPFreeText::StaticClassType(), {}, "");
    list->Add("Identification", &TIPIdentification::StaticClassType(), {}, "");
    list->Add("Secret", &TIPPassword::StaticClassType(), {}, "");
    list->Add("Data", &TIPBlob::StaticClassType(), {}, "");
    list->Add("Picture", &TIPImage::StaticClassType(), {}, "");
    return list;
  }

  TIPText* Title() { return Property<TIPText>("Title"); }
  TIPLargeText* Notes() { return Property<TIPLargeText>("Notes"); }
  TIPFreeText* Raw() { return Property<TIPFreeText>("Raw"); }
  TIPPassword* Secret() { return Property<TIPPassword>("Secret"); }
  // "Name" is not declared in this class, so the lookup relies on the inherited declarations that
  // start the list.
  TIPText* NameProperty() { return Property<TIPText>("Name"); }
  TIPBlob* Data() { return Property<TIPBlob>("Data"); }
  TIPImage* Picture() { return Property<TIPImage>("Picture"); }
};

// An object with texts, a BLOB and a picture in a manager, watched by a counter.
struct TextsAndBlobsFixture : ::testing::Test {
  // Declared before the manager, which keeps its address, so that the register is destroyed after
  // the manager.
  TUniqueIDRegister ids;
  TQvxObjectManager manager{&ids};
  observable_test::NotificationCounter counter;
  QvxPtr<TTextsAndBlobs> o;

  void SetUp() override {
    o = test::CreateOutsideUndo<TTextsAndBlobs>(manager, "Sheet");
    o->AttachObserver(&counter.Observer);
  }
  void TearDown() override {
    // Must come before the reset, which leaves o null.
    o->DetachObserver(&counter.Observer);
    o.reset();
  }
};

}  // namespace qvx::text_blob_test
