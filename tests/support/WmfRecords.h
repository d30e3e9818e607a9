// Windows-metafile bytes made record by record for the tests of the metafile
// reader and of the pictures that draw it:
//
//   test::TWmfRecords wmf(test::TWmfRecords::Placeable(0, 0, 100, 50));
//   wmf.Record(0x02FC, {0, 0x00FF, 0x0000, 0});  // a red solid brush (colour in two words)
//   wmf.Record(0x012D, {0});                     // selected
//   wmf.Record(0x041B, {40, 90, 10, 10});        // a rectangle: bottom, right, top, left
//   wmf.End();
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace qvx::test {

class TWmfRecords {
public:
  struct TPlaceable {
    std::int16_t Left, Top, Right, Bottom;
  };
  static TPlaceable Placeable(std::int16_t ALeft, std::int16_t ATop, std::int16_t ARight, std::int16_t ABottom) {
    return {ALeft, ATop, ARight, ABottom};
  }

  // The standard header alone, or after the placeable header.
  explicit TWmfRecords(std::optional<TPlaceable> APlaceable = std::nullopt) {
    if (APlaceable) {
      Put32(0x9AC6CDD7u);
      Put16(0);
      for (std::int16_t v : {APlaceable->Left, APlaceable->Top, APlaceable->Right, APlaceable->Bottom})
        Put16(static_cast<std::uint16_t>(v));
      Put16(1440);  // units per inch
      Put32(0);
      Put16(0);  // checksum (not read)
    }
    // Type 1, header of 9 words, version 0x0300, size, objects, largest record, members.
    for (std::uint16_t word : {1, 9, 0x0300, 0, 0, 16, 0, 0, 0}) Put16(word);
  }

  // A record of the function with 16-bit parameters.
  void Record(std::uint16_t AFunction, std::initializer_list<std::uint16_t> AParams) {
    Put32(static_cast<std::uint32_t>(3 + AParams.size()));
    Put16(AFunction);
    for (const std::uint16_t p : AParams) Put16(p);
  }
  void End() { Record(0x0000, {}); }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  std::vector<std::uint8_t>& Bytes() { return FBytes; }

private:
  void Put16(std::uint16_t AValue) {
    FBytes.push_back(static_cast<std::uint8_t>(AValue));
    FBytes.push_back(static_cast<std::uint8_t>(AValue >> 8));
  }
  void Put32(std::uint32_t AValue) {
    Put16(static_cast<std::uint16_t>(AValue));
    Put16(static_cast<std::uint16_t>(AValue >> 16));
  }
  std::vector<std::uint8_t> FBytes;
};

}  // namespace qvx::test
