// Helpers shared by the storage tests: the back ends as test parameters, and
// checks of raised messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "storage/HierarchicStorage.h"
#include "storage/QvxBinaryXML.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/TestChecks.h"

namespace qvx::storage_test {

// A back end under test; binary XML in layout 2 needs the version toggle on for
// writing and reading.
struct TBackEnd {
  std::string Label;
  TStorageClass Class;
  int BinaryVersion = 0;  // 0: not binary XML
  std::string Extension() const { return Class->DefaultExtension(); }
};

inline std::vector<TBackEnd> AllBackEnds() {
  return {{"Xml", &THSNativeXML::StaticClassType()},
          {"Json", &THSJSON::StaticClassType()},
          {"BinaryV1", &THSQvxBinaryXML::StaticClassType(), 1},
          {"BinaryV2", &THSQvxBinaryXML::StaticClassType(), 2}};
}

inline std::string BackEndName(const testing::TestParamInfo<TBackEnd>& info) { return info.param.Label; }

// Switches binary XML to the back end's layout for the life of the guard.
class ScopedLayout {
public:
  explicit ScopedLayout(const TBackEnd& backEnd) {
    if (backEnd.BinaryVersion == 2) FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  }

private:
  test::ScopedToggles FToggles;
};

using test::RaisedMessage;

inline std::vector<std::uint8_t> PatternBytes(std::size_t count, unsigned seed = 1) {
  std::vector<std::uint8_t> bytes(count);
  unsigned state = seed;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

}  // namespace qvx::storage_test
