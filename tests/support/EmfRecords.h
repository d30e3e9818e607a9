// Enhanced-metafile bytes made record by record for the tests of the metafile
// reader and of the previews that draw it:
//
//   test::TEmfRecords emf(0, 0, 99, 99);   // the header with its bounds
//   emf.Record(39, {7, 0, 0x0000FF, 0});   // a red solid brush in slot 7
//   emf.Record(37, {7});                   // selected
//   emf.Record(43, {10, 10, 90, 90});      // a rectangle
//   emf.End();
//   const std::vector<std::uint8_t>& bytes = emf.Bytes();
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "tests/support/PictureBytes.h"

namespace qvx::test {

class TEmfRecords {
public:
  TEmfRecords(std::int32_t ALeft, std::int32_t ATop, std::int32_t ARight, std::int32_t ABottom)
      : FBytes(EmfBytes(ALeft, ATop, ARight, ABottom)) {}

  // A record of the type with 32-bit fields after its type and size.
  void Record(std::uint32_t AType, std::initializer_list<std::uint32_t> AFields) {
    Put(AType);
    Put(static_cast<std::uint32_t>(8 + 4 * AFields.size()));
    for (const std::uint32_t field : AFields) Put(field);
  }
  // A record with 16-bit points: bounds (4 fields), the count, then the points.
  void Points16(std::uint32_t AType, std::initializer_list<std::int16_t> ACoordinates) {
    const auto count = static_cast<std::uint32_t>(ACoordinates.size() / 2);
    Put(AType);
    Put(28 + 4 * count);
    for (int k = 0; k < 4; ++k) Put(0);
    Put(count);
    for (const std::int16_t c : ACoordinates) Put16(static_cast<std::uint16_t>(c));
  }
  void End() { Record(14, {0, 0, 20}); }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  std::vector<std::uint8_t>& Bytes() { return FBytes; }

private:
  void Put(std::uint32_t AValue) {
    for (int k = 0; k < 4; ++k) FBytes.push_back(static_cast<std::uint8_t>(AValue >> (8 * k)));
  }
  void Put16(std::uint16_t AValue) {
    FBytes.push_back(static_cast<std::uint8_t>(AValue));
    FBytes.push_back(static_cast<std::uint8_t>(AValue >> 8));
  }
  std::vector<std::uint8_t> FBytes;
};

}  // namespace qvx::test
