#!/usr/bin/python3
"""Reads a ParaView export folder back and prints what it holds as JSON.

Every .pvd collection is read with xml.etree: its entries (time step, part,
file), each of which must exist; every .vtu an entry names (and every piece of
a .pvtu) is read with VTK's own XML reader (ParaView's, through read_vtu.py
beside this script), whose warnings and errors are faults: its cell counts per
type, its arrays with their shapes and units (ghost cells and points of a
piece not counted); and the entry's whole data set once more by VTK's serial or
parallel reader, giving its counts without ghosts and its active attributes
("active": {"point": {"Vectors": name, ...}, "cell": {...}}).

  check_export.py FOLDER                 the JSON of the folder
  check_export.py FOLDER --sample KIND   also checks the values of a sample
                                         project (box or strip): displacements
                                         equal SampleDisplacement and effective
                                         stresses SampleEffectiveStress of the
                                         entry's step, time steps 1..n per
                                         collection, parts 0, 1, ... per time

Exits 1 with the faults found on stderr."""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import read_vtu  # noqa: E402
from vtkmodules.util.numpy_support import vtk_to_numpy  # noqa: E402
from vtkmodules.vtkCommonCore import vtkDataArray  # noqa: E402
from vtkmodules.vtkIOXML import vtkXMLPUnstructuredGridReader, vtkXMLUnstructuredGridReader  # noqa: E402

# Every message of VTK's readers lands in read_vtu's window instead of the terminal (one window for both
# scripts: a second one set here would take the messages read_vtu.read looks for).
VTK_MESSAGES = read_vtu.MESSAGES


def non_ghosts(data, count):
    ghosts = data.GetArray("vtkGhostType")
    return count if ghosts is None else int((vtk_to_numpy(ghosts)[:count] == 0).sum())


def read_with_vtk(path, faults):
    """The active attributes VTK's reader gives the data set; any message it prints is a fault."""
    before = VTK_MESSAGES.GetOutput()
    reader = vtkXMLPUnstructuredGridReader() if path.endswith(".pvtu") else vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    reader.Update()
    said = VTK_MESSAGES.GetOutput()[len(before):].strip()
    if said or reader.GetErrorCode():
        faults.append("%s: VTK's reader says: %s" % (path, said or reader.GetErrorCode()))
    grid = reader.GetOutput()
    active = {}
    for kind, data in (("point", grid.GetPointData()), ("cell", grid.GetCellData())):
        active[kind] = {}
        for attribute in ("Scalars", "Vectors", "Normals", "Tensors"):
            array = getattr(data, "Get" + attribute)()
            if array is not None:
                active[kind][attribute] = array.GetName()
    # The units as the reader gives them (the parallel reader keeps those of the .pvtu file's declarations).
    units = {}
    for data in (grid.GetPointData(), grid.GetCellData()):
        for i in range(data.GetNumberOfArrays()):
            array = data.GetAbstractArray(i)
            if array.GetInformation().Has(vtkDataArray.UNITS_LABEL()):
                units[array.GetName()] = array.GetInformation().Get(vtkDataArray.UNITS_LABEL())
    return {"points": non_ghosts(grid.GetPointData(), grid.GetNumberOfPoints()),
            "cells": non_ghosts(grid.GetCellData(), grid.GetNumberOfCells()), "active": active, "units": units}


def sample_displacement(points, step, dimension):
    s = step + 1.0
    x, y, z = points[:, 0], points[:, 1], points[:, 2]
    if dimension == 2:
        return np.stack([s * (0.01 + 1e-3 * (x + 2 * y)), s * (-0.02 + 1e-3 * (-2 * x + y)), 0 * x], axis=1)
    return np.stack([s * (0.01 + 1e-3 * (x + 2 * y + 3 * z)), s * (-0.02 + 1e-3 * (-2 * x + y + 0.5 * z)),
                     s * (0.005 + 1e-3 * (0.5 * x - y + 2 * z))], axis=1)


def sample_stress(step):
    s = step + 1.0
    return np.array([-100.0 * s, -150.0 * s, -200.0 * s, 10.0 * s, 5.0 * s, -2.5 * s])


# The arrays every piece of a data set in pieces has beside the data set's own.
PIECE_ARRAYS = ("GlobalPointIds", "GlobalCellIds")


def read_piece(path, faults):
    """The file through VTK's reader and its summary: points, cells per type and arrays, ghosts left out."""
    try:
        mesh = read_vtu.read(path)
    except RuntimeError as error:
        faults.append(str(error))
        return None, {"points": 0, "cells": {}, "arrays": {}}
    point_mask = np.ones(len(mesh.points), dtype=bool) if mesh.point_ghosts is None else mesh.point_ghosts == 0
    cell_mask = None if mesh.cell_ghosts is None else mesh.cell_ghosts == 0
    cells = {}
    first = 0
    for kind, block in mesh.cells:
        kept = len(block) if cell_mask is None else int(cell_mask[first:first + len(block)].sum())
        cells[kind] = cells.get(kind, 0) + kept
        first += len(block)
    arrays = {}
    for name, values in mesh.point_data.items():
        if name not in PIECE_ARRAYS:
            arrays[name] = {"kind": "point", "shape": [int(point_mask.sum())] + list(values.shape[1:]),
                            "unit": mesh.units.get(name)}
    for name, blocks in mesh.cell_data.items():
        if name not in PIECE_ARRAYS:
            count = sum(len(b) for b in blocks) if cell_mask is None else int(cell_mask.sum())
            arrays[name] = {"kind": "cell", "shape": [count] + list(blocks[0].shape[1:]), "unit": mesh.units.get(name)}
    return mesh, {"points": int(point_mask.sum()), "cells": cells, "arrays": arrays}


def check_sample(kind, entry, mesh, faults):
    if mesh is None:
        return
    dimension = 3 if kind == "box" else 2
    match = re.search(r"_step_(\d+)", entry["file"])
    if not match:
        return
    step = int(match.group(1))
    if "Displacement" in mesh.point_data:
        expected = sample_displacement(mesh.points, step, dimension)
        got = mesh.point_data["Displacement"]
        if got.shape != expected.shape or not np.allclose(got, expected, rtol=1e-9, atol=1e-12):
            faults.append("%s: displacements differ from the sample's" % entry["file"])
    if "Effective Stress" in mesh.cell_data:
        expected = sample_stress(step)
        for block in mesh.cell_data["Effective Stress"]:
            if block.shape[1] != 6 or not np.allclose(block, expected[np.newaxis, :], rtol=1e-6):
                faults.append("%s: effective stresses differ from the sample's" % entry["file"])
                break


def main():
    folder = sys.argv[1]
    sample = sys.argv[sys.argv.index("--sample") + 1] if "--sample" in sys.argv else None
    faults = []
    out = {"collections": {}}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".pvd"):
            continue
        root = ET.parse(os.path.join(folder, name)).getroot()
        entries = []
        for item in root.iter("DataSet"):
            entry = {"timestep": float(item.get("timestep")), "part": int(item.get("part")), "file": item.get("file")}
            path = os.path.join(folder, *entry["file"].split("/"))
            entry["exists"] = os.path.isfile(path)
            if not entry["exists"]:
                faults.append("%s: %s does not exist" % (name, entry["file"]))
            elif path.endswith(".pvtu"):
                # A data set in pieces: each piece read as a .vtu, their counts added up.
                sources = [p.get("Source") for p in ET.parse(path).getroot().iter("Piece")]
                entry["pieces"] = len(sources)
                total = {"points": 0, "cells": {}, "arrays": {}}
                for source in sources:
                    mesh, piece = read_piece(os.path.join(os.path.dirname(path), source), faults)
                    total["points"] += piece["points"]
                    for kind, count in piece["cells"].items():
                        total["cells"][kind] = total["cells"].get(kind, 0) + count
                    for array_name, array in piece["arrays"].items():
                        known = total["arrays"].setdefault(array_name, dict(array, shape=[0] + array["shape"][1:]))
                        known["shape"][0] += array["shape"][0]
                    if sample:
                        check_sample(sample, entry, mesh, faults)
                entry["piece"] = total
                entry["vtk"] = read_with_vtk(path, faults)
                if entry["vtk"]["points"] != total["points"]:
                    faults.append("%s: VTK reads %d points, the pieces hold %d" % (entry["file"], entry["vtk"]["points"],
                                                                                 total["points"]))
            else:
                mesh, entry["piece"] = read_piece(path, faults)
                entry["vtk"] = read_with_vtk(path, faults)
                if entry["vtk"]["points"] != entry["piece"]["points"]:
                    faults.append("%s: VTK reads %d points, then %d" % (entry["file"], entry["vtk"]["points"],
                                                                         entry["piece"]["points"]))
                if sample:
                    check_sample(sample, entry, mesh, faults)
            entries.append(entry)
        out["collections"][name] = entries
        if sample and entries and entries[0]["file"].find("mesh_only") < 0:
            times = sorted({e["timestep"] for e in entries})
            if times != [float(t) for t in range(1, len(times) + 1)]:
                faults.append("%s: time steps %s are not 1..n" % (name, times))
            for t in times:
                parts = [e["part"] for e in entries if e["timestep"] == t]
                if parts != list(range(len(parts))):
                    faults.append("%s: parts %s at time %s" % (name, parts, t))
    json.dump(out, sys.stdout)
    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        sys.exit(1)


if __name__ == "__main__":
    main()
