#!/usr/bin/python3
"""Reads a .vtu file with VTK's own XML reader (python3-paraview's vtk modules) and prints what it holds as JSON:
points, cell blocks (consecutive cells of one type, under meshio's names of the types), point and cell data (values
and numpy type; the cell data split as the blocks are) and the units of the arrays as VTK's reader gives them (its
UNITS_LABEL information keys). Any message of the reader is a fault: the script then exits 1.

As a module, read(path) gives the same as a TRead: points (an N x 3 array), cells (a list of (type, connectivity)
blocks), point_data (name to array), cell_data (name to a list of block arrays), units, and the ghost types of
points and cells (None without them)."""
import json
import sys

import numpy as np
from vtkmodules.util.numpy_support import vtk_to_numpy
from vtkmodules.vtkCommonCore import vtkDataArray, vtkLogger, vtkOutputWindow, vtkStringArray, vtkStringOutputWindow
from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridReader

MESSAGES = vtkStringOutputWindow()
vtkOutputWindow.SetInstance(MESSAGES)
vtkLogger.SetStderrVerbosity(vtkLogger.VERBOSITY_OFF)

# VTK's cell types by meshio's names for them.
CELL_TYPES = {1: "vertex", 3: "line", 4: "polyline", 5: "triangle", 7: "polygon", 9: "quad", 10: "tetra",
              12: "hexahedron", 13: "wedge", 14: "pyramid", 21: "line3", 22: "triangle6", 23: "quad8", 24: "tetra10",
              25: "hexahedron20", 26: "wedge15", 27: "pyramid13", 28: "quad9", 29: "hexahedron27"}


class TRead:
    pass


def array_values(array):
    if isinstance(array, vtkStringArray):
        return np.array([array.GetValue(i) for i in range(array.GetNumberOfValues())], dtype=object)
    values = vtk_to_numpy(array)
    return values.reshape(-1, array.GetNumberOfComponents()) if array.GetNumberOfComponents() > 1 else values


def read(path):
    """The file through VTK's reader; raises RuntimeError with what the reader said when it said anything."""
    before = MESSAGES.GetOutput()
    reader = vtkXMLUnstructuredGridReader()
    reader.SetFileName(path)
    reader.Update()
    said = MESSAGES.GetOutput()[len(before):].strip()
    if said or reader.GetErrorCode():
        raise RuntimeError("%s: VTK's reader says: %s" % (path, said or reader.GetErrorCode()))
    grid = reader.GetOutput()
    out = TRead()
    out.points = vtk_to_numpy(grid.GetPoints().GetData()).reshape(-1, 3) if grid.GetPoints() else np.zeros((0, 3))
    types = [grid.GetCellType(c) for c in range(grid.GetNumberOfCells())]
    blocks = []  # (type, first cell, last cell)
    for c, kind in enumerate(types):
        if blocks and blocks[-1][0] == kind:
            blocks[-1][2] = c + 1
        else:
            blocks.append([kind, c, c + 1])
    out.cells = []
    for kind, first, last in blocks:
        rows = []
        for c in range(first, last):
            ids = grid.GetCell(c).GetPointIds()
            rows.append([ids.GetId(i) for i in range(ids.GetNumberOfIds())])
        out.cells.append((CELL_TYPES.get(kind, str(kind)), np.array(rows, dtype=np.int64)))
    out.units = {}
    out.point_data, out.cell_data = {}, {}
    out.point_ghosts = out.cell_ghosts = None
    for data, target, blocked in ((grid.GetPointData(), out.point_data, False), (grid.GetCellData(), out.cell_data, True)):
        for i in range(data.GetNumberOfArrays()):
            array = data.GetAbstractArray(i)
            name = array.GetName()
            values = array_values(array)
            if name == "vtkGhostType":
                if blocked:
                    out.cell_ghosts = values
                else:
                    out.point_ghosts = values
                continue
            info = array.GetInformation()
            if info.Has(vtkDataArray.UNITS_LABEL()):
                out.units[name] = info.Get(vtkDataArray.UNITS_LABEL())
            target[name] = [values[first:last] for _, first, last in blocks] if blocked else values
    return out


def values(array):
    if array.dtype == object:
        return [str(v) for v in array.ravel()]
    return [None if (isinstance(v, float) and v != v) else v for v in array.ravel().tolist()]


def main():
    try:
        mesh = read(sys.argv[1])
    except RuntimeError as error:
        sys.stderr.write(str(error) + "\n")
        sys.exit(1)
    out = {
        "points": values(mesh.points),
        "cells": [{"type": kind, "data": values(data)} for kind, data in mesh.cells],
        "point_data": {k: {"dtype": str(v.dtype), "shape": list(v.shape), "values": values(v)}
                       for k, v in mesh.point_data.items()},
        "cell_data": {k: [{"dtype": str(b.dtype), "shape": list(b.shape), "values": values(b)} for b in v]
                      for k, v in mesh.cell_data.items()},
        "units": mesh.units,
    }
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main()
