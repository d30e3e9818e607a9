// Settings files (".settings.xml" and the other storage back ends) read into
// settings objects by their persisters: the input's first byte chooses the
// back end (XML, JSON, binary XML), the rest is the file. The tree is read as a
// settings object reads its file, then filled into a settings object that
// already holds a setting of every kind under names the file may reuse for
// another kind, and into an empty one. Whatever the bytes, reading either
// succeeds or raises one of the program's exceptions; the object stays usable
// (its name, comments and every setting read), and the settings it then holds
// (all but its name and comments, which a settings file does not keep as
// settings) are written and read back into a new object as the same settings
// of the same kinds and values.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/ObjectFuzzing.h"
#include "objects/QvxIPBlob.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Streams.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "storage/HierarchicPersisters.h"
#include "storage/QvxBinaryXML.h"
#include "storage/QvxSettings.h"
#include "storage/StorageInit.h"

namespace settings_object_fuzz {

using namespace qvx;

struct TBackEnd {
  TStorageClass Class;
  const char* FileName;
};

const TBackEnd& BackEndOf(std::uint8_t AByte) {
  static const TBackEnd backEnds[] = {{&THSNativeXML::StaticClassType(), "fuzz.settings.xml"},
                                      {&THSJSON::StaticClassType(), "fuzz.settings.json"},
                                      {&THSQvxBinaryXML::StaticClassType(), "fuzz.settings.qvxml"}};
  return backEnds[AByte % 3];
}

// One setting as a text: its name, kind and value (a reference to an object
// by kind alone: a settings object of its own resolves no references).
std::string ValueText(TQvxIntrinsicProperty& AProperty) {
  std::string text = AProperty.Name() + "|" + AProperty.ClassName() + "|";
  if (auto* p = dynamic_cast<TIPText*>(&AProperty)) return text + p->Value();
  if (auto* p = dynamic_cast<TIPInteger*>(&AProperty)) return text + std::to_string(p->Value());
  if (auto* p = dynamic_cast<TIPBoolean*>(&AProperty)) return text + (p->Value() ? "1" : "0");
  if (auto* p = dynamic_cast<TIPDouble*>(&AProperty)) {
    const double value = p->Value();
    if (std::isnan(value)) return text + "nan";
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return text + std::to_string(bits);
  }
  if (auto* p = dynamic_cast<TIPEnumeration*>(&AProperty)) return text + std::to_string(p->IntValue());
  if (auto* p = dynamic_cast<TIPBlob*>(&AProperty)) {
    const TMemoryStream& content = p->Content();
    auto& stream = const_cast<TMemoryStream&>(content);
    return text + std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  }
  return text;
}

// What a settings file keeps of the object: every setting but the object's own
// name and comments (its name is its identity; comments are not stored) and
// derived ones, each by the 64-bit hash of its text (a changed setting passes
// unseen only where two texts share a hash), so that what is taken down stays
// small beside the objects compared. Reading the rest as its users do must not
// fail.
std::vector<std::size_t> Settings(TQvxSettings& ASettings) {
  std::vector<std::size_t> values;
  TQvxIntrinsicPropertyList* properties = ASettings.GetIntrinsicPropertyList();
  for (int i = 0; i < properties->Count(); ++i) {
    TQvxIntrinsicProperty& property = *properties->GetItem(i);
    const std::string name = property.Name();
    if (SameTextAscii(name, "Name") || SameTextAscii(name, "Comments") || property.IsDerived()) continue;
    values.push_back(std::hash<std::string>()(ValueText(property)));
  }
  try {
    (void)ASettings.Name();
    (void)ASettings.GetComments();
    (void)ASettings.GetMetadata();
  } catch (const Exception&) {  // the file replaced a text of the object by a setting of another kind
  }
  for (const char* name : {"Text", "Count", "Scale", "Flag", "Bytes", "Picture"}) {
    (void)ASettings.GetString(name, "-");
    (void)ASettings.GetInteger(name, -1);
    (void)ASettings.GetDouble(name, -1.0);
    (void)ASettings.GetBoolean(name, false);
    try {
      (void)ASettings.GetNewGraphic(name);
    } catch (const Exception&) {}
    if (TMemoryStream* blob = ASettings.GetNewBlob(name))
      if (blob->Position() != 0) __builtin_trap();
  }
  return values;
}

void Prefill(TQvxSettings& ASettings) {
  ASettings.SetString("Text", "Größe");
  ASettings.SetInteger("Count", 7);
  ASettings.SetDouble("Scale", 0.1);
  ASettings.SetBoolean("Flag", true);
  TBytesStream bytes(std::vector<std::uint8_t>{1, 2, 3});
  ASettings.SetBLOB("Bytes", &bytes);
}

// The file read into a new settings object of class T (filled first by AFill), which is then written into a file
// of the back end, as a settings object is saved, and read back into another new object of its class: the same
// settings. Each form lives only while the next is made from it (the tree read, the object, the tree written),
// and the object is given up once its settings are taken down, so that the check holds little more than one
// object and one tree at a time.
template <class T, class Fill>
void ReadWriteAndReadBack(const std::string& AFile, const TBackEnd& ABackEnd, Fill&& AFill) {
  const std::string written = fuzz::TemporaryFolder() + "written-" + ABackEnd.FileName;
  THPObject* persister = nullptr;
  std::vector<std::size_t> before;
  {
    QvxPtr<T> settings = T::Create(nullptr);
    AFill(*settings);
    persister = THierarchicPersisters::GetPersisterForObject(settings.get());
    if (!persister) __builtin_trap();
    {
      std::unique_ptr<THierarchicStorage> tree = ABackEnd.Class->Create("Settings");
      tree->LoadFromFile(AFile, true);
      THPReadErrorList errors;
      try {
        persister->LoadObjectDirectlyFromStorage(settings.get(), *tree, &errors);
      } catch (const Exception&) {}
    }
    before = Settings(*settings);
    TFileStream file(written, fmCreate);
    persister->BuildStorageFor(settings.get(), ABackEnd.Class)->SaveToStream(file);
  }
  QvxPtr<T> again = T::Create(nullptr);
  {
    std::unique_ptr<THierarchicStorage> tree = ABackEnd.Class->Create("Settings");
    tree->LoadFromFile(written, true);
    persister->LoadObjectDirectlyFromStorage(again.get(), *tree, nullptr);
  }
  if (Settings(*again) != before) __builtin_trap();
}

}  // namespace settings_object_fuzz

QVX_FUZZ_TARGET(SettingsObject, AData, ASize) {
  using namespace qvx;
  using namespace settings_object_fuzz;
  fuzz::InitializeOnce([] {
    initializeStorage();
    fuzz::AllocateIdentifierBlocks();
  });
  if (ASize < 1) return 0;
  const TBackEnd& backEnd = BackEndOf(AData[0]);
  const std::string file = fuzz::WriteTemporaryFile(backEnd.FileName, AData + 1, ASize - 1);
  // A file that does not load as a tree is refused before any object reads it; one that does loads again.
  try {
    std::unique_ptr<THierarchicStorage> tree = backEnd.Class->Create("Settings");
    tree->LoadFromFile(file, true);
  } catch (const Exception&) {
    return 0;
  }
  ReadWriteAndReadBack<TQvxSettingsWithDefault>(file, backEnd, Prefill);
  ReadWriteAndReadBack<TQvxSettings>(file, backEnd, [](TQvxSettings&) {});
  return 0;
}
