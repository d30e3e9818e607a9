// Binary XML files put together byte by byte from the format's tables, for the
// tests and benchmarks of the reader and of the visits of its trees: the
// sections, records and header, and crafted trees (names that overlap in the
// names section, many records sharing one long name).
//
//   using namespace test::binary_xml_bytes;
//   const std::string file = HeaderText(1) + Section<std::int32_t>("Elements", Element<std::int32_t>(0, 0, 0)) + ...;
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qvx::test::binary_xml_bytes {

// Little-endian bytes put together by hand.
struct TBytes {
  std::string Data;
  template <class T>
  TBytes& Num(T value) {
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    Data.append(raw, sizeof(T));
    return *this;
  }
  TBytes& Raw(std::string_view text) {
    Data += text;
    return *this;
  }
};

template <class P>
std::string Counted(std::string_view text) {
  return TBytes().template Num<P>(static_cast<P>(text.size())).Raw(text).Data;
}

template <class P>
std::string Section(std::string_view name, const std::string& content) {
  return TBytes().Raw(Counted<P>(name)).template Num<P>(static_cast<P>(content.size())).Raw(content).Raw("\r\n").Data;
}

template <class P>
std::string Element(P namePos, std::uint8_t type, P value) {
  return TBytes().template Num<P>(namePos).template Num<std::uint8_t>(type).template Num<P>(value).Data;
}

template <class P>
std::string Hierarchy(P elementPos, std::int32_t childCount) {
  return TBytes().template Num<P>(elementPos).template Num<std::int32_t>(childCount).Data;
}

inline std::string HeaderText(int version) {
  return "*** QUELTO BINARY XML ***\r\nFileFormatVersion=" + std::to_string(version) +
         "\r\nMinimumReaderVersion=" + std::to_string(version) + "\r\n\x1A";
}

// A root named "root" with AChildren children whose names start one count apart in Names (after the root's), each
// count both a count and part of the texts before it: each child's name, read as written, reaches to the end of the
// section.
template <class P>
std::string OverlappingNamesFile(std::size_t AChildren) {
  constexpr P stride = sizeof(P);
  std::string names = Counted<P>("root");
  const P base = static_cast<P>(names.size());
  for (std::size_t i = 0; i < AChildren; ++i)
    names += TBytes().template Num<P>(static_cast<P>(stride * (AChildren - 1 - i))).Data;
  std::string elements = Element<P>(0, 0, 0);
  std::string hierarchy = Hierarchy<P>(0, static_cast<std::int32_t>(AChildren));
  std::string attributes = TBytes().template Num<P>(0).Data;
  for (std::size_t i = 0; i < AChildren; ++i) {
    elements += Element<P>(static_cast<P>(base + stride * i), 0, 0);
    hierarchy += Hierarchy<P>(static_cast<P>((2 * sizeof(P) + 1) * (i + 1)), 0);
    attributes += TBytes().template Num<P>(0).Data;
  }
  return HeaderText(sizeof(P) == 4 ? 1 : 2) + Section<P>("Elements", elements) + Section<P>("Names", names) +
         Section<P>("Attributes", attributes) + Section<P>("ElementsHierarchy", hierarchy);
}

// A root whose ACount named values, or ACount children, all name one text of ACount letters by its position (a
// writer puts each name once, so records may share one).
template <class P>
std::string SharedNameFile(std::size_t ACount, bool AChildren) {
  const std::string names = Counted<P>("root") + Counted<P>(std::string(ACount, 'n'));
  const auto shared = static_cast<P>(Counted<P>("root").size());
  std::string elements = Element<P>(0, 0, 0);
  std::string hierarchy = Hierarchy<P>(0, AChildren ? static_cast<std::int32_t>(ACount) : 0);
  TBytes attributes;
  attributes.template Num<P>(static_cast<P>(AChildren ? 0 : 2 * sizeof(P) * ACount));
  for (std::size_t i = 0; i < ACount; ++i) {
    if (!AChildren) {
      attributes.template Num<P>(shared).template Num<P>(0);
      continue;
    }
    elements += Element<P>(shared, 0, 0);
    hierarchy += Hierarchy<P>(static_cast<P>((2 * sizeof(P) + 1) * (i + 1)), 0);
    attributes.template Num<P>(0);
  }
  return HeaderText(sizeof(P) == 4 ? 1 : 2) + Section<P>("Elements", elements) + Section<P>("Names", names) +
         Section<P>("Attributes", attributes.Data) + Section<P>("ElementsHierarchy", hierarchy);
}

}  // namespace qvx::test::binary_xml_bytes
