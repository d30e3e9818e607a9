// Reads a written .vtu back with VTK's own XML reader (tests/export/read_vtu.py,
// run by the system's python3, where python3-paraview's vtk modules live) and
// returns what it printed: points, cell blocks, point and cell data, units.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace qvx::test {

inline nlohmann::json ReadVtuWithVtk(const std::string& AScript, const std::string& AFile) {
  const std::string command = "/usr/bin/python3 '" + AScript + "' '" + AFile + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[65536];
  std::size_t read;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  const int status = ::pclose(pipe);
  if (status != 0) throw std::runtime_error("VTK could not read " + AFile + ":\n" + output);
  return nlohmann::json::parse(output);
}

}  // namespace qvx::test
