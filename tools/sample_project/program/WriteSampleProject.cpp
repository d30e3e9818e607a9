// write-sample-project: writes the bundled sample projects (SampleProject.h)
// into a folder, in both stored forms or in one alone. --help (or -h) prints
// the options (HelpText) to standard output and ends with 0; a wrong
// argument prints the usage to standard error and ends with 2.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "materials/classic/ClassicMaterialsInit.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/structural/StructuralGroupsInit.h"
#include "tools/sample_project/SampleProject.h"

namespace write_sample_project {

using namespace qvx::sample;

// Run prints this text as it stands, while Usage holds a shorter list of its own. A new option
// therefore has to be entered in three places: the chain of comparisons in Run, this text and
// Usage.
constexpr const char* HelpText =
    "usage: write-sample-project [options] FOLDER\n"
    "\n"
    "Writes the bundled sample projects into FOLDER (made when missing), replacing\n"
    "files of the same names, and prints the project file of each sample written.\n"
    "The box (box.q3d) is a 3D project of 10-node tetrahedra, the strip\n"
    "(strip.q2dx) a plane-strain project of 6-node triangles; both hold three\n"
    "calculated phases of six steps in all. Each holds its soils twice: in the\n"
    "classic material file and as materials of the material-model framework.\n"
    "\n"
    "  --box=N | --box=NX,NY,NZ   the box's cells along x, y and z (default 4). A\n"
    "                             cell is a cube of 1 m holding six tetrahedra:\n"
    "                             --box=N is a box of N x N x N m with 6 N^3\n"
    "                             elements and (2N + 1)^3 nodes\n"
    "  --pile=IX,IY,W             a pile in the box: the W x W cells from cell\n"
    "                             IX, IY (from 0) through its height, cluster 2\n"
    "                             with the soil \"Pile\"; its vertical stress\n"
    "                             grows linearly with the height, from compression\n"
    "                             at the foot to tension at the head (0 halfway)\n"
    "  --materials=M              the box's soil as M clusters of consecutive\n"
    "                             elements (M at most the element count), each\n"
    "                             with a soil and material of its own, the soils'\n"
    "                             models in turn linear elastic, Mohr-Coulomb,\n"
    "                             Hardening Soil, HS small and Soft Soil (not\n"
    "                             with --pile)\n"
    "  --structures               structures with their forces at every step:\n"
    "                             in the box a plate wall across its middle, a\n"
    "                             geogrid behind it, a node-to-node and a\n"
    "                             fixed-end anchor and an embedded beam; in the\n"
    "                             strip a plate along its top and an anchor,\n"
    "                             each with an elastic material (held in both\n"
    "                             material files; the anchor's spacing 2 m)\n"
    "                             (with --pile only where the pile keeps off the\n"
    "                             box's back corner cells, the beam's)\n"
    "  --prescribed-displacements prescribed displacements on the corners of the\n"
    "                             box's top face, pushed down at every step, with\n"
    "                             their reaction forces (the box's block files\n"
    "                             only: not with --form=database)\n"
    "  --strip=T                  the strip's triangles, a multiple of 4 (default\n"
    "                             16), two per cell of 1 m x 1 m: a strip of\n"
    "                             T/2 m x 1 m\n"
    "  --unfrozen-water           the strip's Clay freezes: phase change on and a\n"
    "                             user-defined unfrozen water table\n"
    "  --only=box | --only=strip  one sample alone (default both)\n"
    "  --form=both | database | files\n"
    "                             the stored forms: the project database, the\n"
    "                             legacy block files, or both (default)\n"
    "  --phases=1..3              the first phases only (default 3)\n"
    "  --name=NAME                the project's name for a sample written alone\n"
    "                             (default \"box\" and \"strip\")\n"
    "  -h, --help                 this text\n";

// Ends the process through std::exit, so callers carry on as if it never returned and main's catch
// is not reached. Run calls it only while reading and checking arguments, before the material sets
// are initialized, so no finalize call is left out.
[[noreturn]] void Usage(const std::string& AProblem) {
  std::fprintf(stderr,
               "write-sample-project: %s\n"
               "usage: write-sample-project [--box=N|NX,NY,NZ] [--pile=IX,IY,W] [--materials=M] [--structures]\n"
               "                            [--prescribed-displacements]\n"
               "                            [--strip=T] [--only=box|strip] [--unfrozen-water]\n"
               "                            [--form=both|database|files] [--phases=1..3] [--name=NAME] FOLDER\n"
               "       write-sample-project --help   for what the options mean\n",
               AProblem.c_str());
  std::exit(2);
}

// Takes a whole decimal text from 1 to 16777216 (1 << 24). "12x" is refused because strtol stops
// at the x and *end is not the terminator; a number too large for long comes back as the largest
// long and fails the upper limit.
std::int32_t PositiveNumber(const std::string& AText, const std::string& AOption) {
  char* end = nullptr;
  const long value = std::strtol(AText.c_str(), &end, 10);
  if (AText.empty() || *end != '\0' || value < 1 || value > 1 << 24) Usage("bad value for " + AOption + ": " + AText);
  return static_cast<std::int32_t>(value);
}

// A cell's number, from 0.
std::int32_t CellNumber(const std::string& AText, const std::string& AOption) {
  char* end = nullptr;
  const long value = std::strtol(AText.c_str(), &end, 10);
  // Zero is valid here, so the test for empty text matters: strtol gives 0 for "" and leaves end
  // on the terminator, just as for a real "0". It is what refuses the missing middle number in
  // --pile=1,,2.
  if (AText.empty() || *end != '\0' || value < 0 || value > 1 << 24) Usage("bad value for " + AOption + ": " + AText);
  return static_cast<std::int32_t>(value);
}

// Gives one part more than there are separators and keeps empty parts: "4,,2" becomes "4", "" and
// "2", and "" becomes one empty part. Callers can therefore check the count first and leave empty
// parts to the number readers.
std::vector<std::string> Split(const std::string& AText, char ASeparator) {
  std::vector<std::string> parts(1);
  for (const char c : AText)
    if (c == ASeparator) parts.emplace_back();
    else parts.back() += c;
  return parts;
}

// Reads the arguments into two specifications, checks the options against each other, then writes.
// When an option is repeated the later one wins, and the checks between options stand behind the
// loop so that their order on the command line does not matter.
int Run(int argc, char** argv) {
  TSampleProjectSpec box, strip;
  box.Kind = TSampleKind::skBox;
  box.Box = {4, 4, 4};
  strip.Kind = TSampleKind::skStrip;
  strip.Triangles = 16;
  bool writeBox = true, writeStrip = true;
  std::string folder, name;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto eq = argument.find('=');
    // Splits at the first "=", so a value may itself hold one. Without "=", substr(0, npos) takes
    // the whole argument as key and the value is empty: a bare --box is then refused by
    // PositiveNumber, and a bare --name leaves the default names.
    const std::string key = argument.substr(0, eq), value = eq == std::string::npos ? "" : argument.substr(eq + 1);
    if (key == "--box") {
      const std::vector<std::string> cells = Split(value, ',');
      // One number serves all three directions: --box=3 gives 3, 3, 3.
      if (cells.size() == 1) box.Box.NX = box.Box.NY = box.Box.NZ = PositiveNumber(cells[0], key);
      else if (cells.size() == 3)
        box.Box = {PositiveNumber(cells[0], key), PositiveNumber(cells[1], key), PositiveNumber(cells[2], key)};
      else Usage("--box takes N or NX,NY,NZ");
    } else if (key == "--pile") {
      const std::vector<std::string> cells = Split(value, ',');
      if (cells.size() != 3) Usage("--pile takes IX,IY,W");
      // The first two numbers are cell positions and may be 0; the width must be at least 1. They
      // are only read here, as a --box further on can still change the box's size.
      box.Pile = {CellNumber(cells[0], key), CellNumber(cells[1], key), PositiveNumber(cells[2], key)};
    } else if (key == "--materials") {
      box.Materials = PositiveNumber(value, key);
    } else if (argument == "--prescribed-displacements") {
      // The flags compare the whole argument and not the key, so --structures=1 matches none of
      // them and ends as an unknown option.
      box.PrescribedDisplacements = true;
    } else if (argument == "--structures") {
      // Set in both specifications, whichever sample is written in the end.
      box.Structures = strip.Structures = true;
    } else if (argument == "--unfrozen-water") {
      strip.UnfrozenWater = true;
    } else if (key == "--strip") {
      strip.Triangles = PositiveNumber(value, key);
    } else if (key == "--only") {
      if (value != "box" && value != "strip") Usage("--only takes box or strip");
      // One of the two stays true whatever the value, so there is always a sample to write.
      writeBox = value == "box";
      writeStrip = value == "strip";
    } else if (key == "--form") {
      if (value != "both" && value != "database" && value != "files") Usage("--form takes both, database or files");
      // Each flag is switched off by the name of the other form: "database" gives Database true
      // and Files false, "files" the reverse, and "both" leaves both true. At least one form
      // therefore remains.
      for (TSampleProjectSpec* spec : {&box, &strip}) {
        spec->Database = value != "files";
        spec->Files = value != "database";
      }
    } else if (key == "--phases") {
      box.Phases = strip.Phases = PositiveNumber(value, key);
    } else if (key == "--name") {
      name = value;
    } else if (argument == "--help" || argument == "-h") {
      // Takes effect when it is reached: a wrong argument in front of it still ends in Usage, and
      // arguments behind it are not read.
      std::fputs(HelpText, stdout);
      return 0;
    } else if (argument.rfind("--", 0) == 0) {
      // rfind from position 0 can match only at the very start, which makes the test a prefix
      // test. It has to follow the known options, or it would catch them too.
      Usage("unknown option " + argument);
    } else if (folder.empty()) {
      folder = argument;
    } else {
      Usage("one folder only");
    }
  }
  if (folder.empty()) Usage("no folder given");
  // The one name would otherwise go to both projects in the same folder.
  if (!name.empty() && writeBox && writeStrip) Usage("--name names a sample written alone (--only)");
  // Asks for writeBox as well, so --only=strip with --form=database passes even when the
  // displacements are requested; they concern the box alone.
  if (box.PrescribedDisplacements && !box.Files && writeBox)
    Usage("--prescribed-displacements are written to the block files only (not with --form=database)");
  // The classic material file's soils are built by the classic material sets,
  // the framework's by its factory over the groups the program's start registers.
  qvx::initializeClassicMaterials();
  qvx::initializeMaterialFramework();
  qvx::initializeStructuralGroups();
  // The box is written first; if that raises an exception, the strip is not written. The returned
  // text goes through "%s", so a percent sign in a path is printed as it is.
  if (writeBox) std::printf("%s\n", WriteSampleProject(folder, name.empty() ? "box" : name, box).c_str());
  if (writeStrip) std::printf("%s\n", WriteSampleProject(folder, name.empty() ? "strip" : name, strip).c_str());
  // Taken down in the reverse order of the start.
  qvx::finalizeStructuralGroups();
  qvx::finalizeMaterialFramework();
  qvx::finalizeClassicMaterials();
  return 0;
}

}  // namespace write_sample_project

// Turns an exception into exit code 1 with its message on standard error, apart from the 2 that
// Usage gives for wrong arguments and the 0 of a finished run or --help.
int main(int argc, char** argv) {
  try {
    return write_sample_project::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "write-sample-project: %s\n", e.what());
    return 1;
  }
}
