// (clay, silt) points with their soil classes in the two texture triangles,
// including corners and edges that several regions share (the region tested
// first wins there). Shared by the triangle tests and the groundwater group's
// tests of fractions written to a material.
#pragma once

#include <string_view>

namespace qvx::test {

// Holds a compile-time table that pairs a point in one of two triangles with the identifier
// expected for it. The triangle is part of each row's key, because the same point may be listed
// for both: (0, 0) is mxsgstCoarse in Standard and mxsgstSand in USDA.
enum class TTextureTriangle { Standard, USDA };

struct TSoilTexturePoint {
  // The rows fill these fields by position, so their order matters. Swapping Clay and Silt would
  // still compile, yet turn the USDA silt corner (0, 100) into the clay corner (100, 0).
  TTextureTriangle Triangle;
  double Clay;
  double Silt;
  // A view that owns no text; the rows point it at string literals, which live as long as the
  // program.
  std::string_view SoilClass;  // the class's value identifier
  std::string_view Why;
};

// Clay and silt are percentages with a sum of at most 100, and sand is the rest: (30, 60) leaves
// 10. Rows marked "inside" don't depend on the order in which regions are tested, but shared
// corners and edges do: (35, 50) expects mxsgstFine although medium and medium fine meet there
// too. Fractions such as 17.5 and 37.5 are exact in binary, so these points carry no rounding
// error. The array takes its size from the rows.
inline constexpr TSoilTexturePoint kSoilTexturePoints[] = {
    {TTextureTriangle::Standard, 0, 0, "mxsgstCoarse", "sand corner"},
    {TTextureTriangle::Standard, 5, 5, "mxsgstCoarse", "inside"},
    {TTextureTriangle::Standard, 10, 50, "mxsgstMedium", "inside"},
    {TTextureTriangle::Standard, 20, 70, "mxsgstMediumFine", "inside"},
    {TTextureTriangle::Standard, 0, 90, "mxsgstMediumFine", "on the triangle's clay-0 edge"},
    {TTextureTriangle::Standard, 45, 20, "mxsgstFine", "inside"},
    {TTextureTriangle::Standard, 80, 10, "mxsgstVeryFine", "inside"},
    {TTextureTriangle::Standard, 100, 0, "mxsgstVeryFine", "clay corner"},
    {TTextureTriangle::Standard, 60, 0, "mxsgstFine", "corner of fine and very fine"},
    {TTextureTriangle::Standard, 60, 20, "mxsgstFine", "edge of fine and very fine"},
    {TTextureTriangle::Standard, 35, 50, "mxsgstFine", "corner of medium, medium fine and fine"},
    {TTextureTriangle::Standard, 35, 0, "mxsgstFine", "corner of medium and fine"},
    {TTextureTriangle::Standard, 17.5, 17.5, "mxsgstCoarse", "corner of coarse and medium"},
    {TTextureTriangle::Standard, 0, 37.5, "mxsgstCoarse", "corner of coarse and medium"},
    {TTextureTriangle::Standard, 0, 85, "mxsgstMedium", "corner of medium and medium fine"},
    {TTextureTriangle::USDA, 0, 0, "mxsgstSand", "sand corner"},
    {TTextureTriangle::USDA, 5, 5, "mxsgstSand", "inside"},
    {TTextureTriangle::USDA, 5, 15, "mxsgstLoamySand", "inside"},
    {TTextureTriangle::USDA, 5, 90, "mxsgstSilt", "inside"},
    {TTextureTriangle::USDA, 0, 100, "mxsgstSilt", "silt corner"},
    {TTextureTriangle::USDA, 3, 60, "mxsgstSiltLoam", "inside"},
    {TTextureTriangle::USDA, 10, 40, "mxsgstLoam", "inside"},
    {TTextureTriangle::USDA, 30, 10, "mxsgstSandyClayLoam", "inside"},
    {TTextureTriangle::USDA, 30, 40, "mxsgstClayLoam", "inside"},
    {TTextureTriangle::USDA, 30, 60, "mxsgstSiltyClayLoam", "inside"},
    {TTextureTriangle::USDA, 50, 45, "mxsgstSiltyClay", "inside"},
    {TTextureTriangle::USDA, 45, 30, "mxsgstClay", "inside"},
    {TTextureTriangle::USDA, 100, 0, "mxsgstClay", "clay corner"},
    {TTextureTriangle::USDA, 50, 0, "mxsgstSandyClay", "on the triangle's silt-0 edge"},
    {TTextureTriangle::USDA, 27.5, 27.5, "mxsgstLoam", "corner of loam, sandy clay loam and clay loam"},
    {TTextureTriangle::USDA, 7.5, 50, "mxsgstSiltLoam", "corner of sandy loam and loam on the silt loam edge"},
    {TTextureTriangle::USDA, 40, 40, "mxsgstClayLoam", "corner of four regions"},
    {TTextureTriangle::USDA, 15, 0, "mxsgstSandyLoam", "corner of loamy sand and sandy loam"},
    {TTextureTriangle::USDA, 10, 0, "mxsgstSand", "corner of sand and loamy sand"},
    {TTextureTriangle::USDA, 5, 20, "mxsgstSandyLoam", "edge of loamy sand and sandy loam"},
};

}  // namespace qvx::test
