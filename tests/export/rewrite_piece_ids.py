#!/usr/bin/python3
"""Rewrites the global ids of a ParaView export's pieces as a faulty writer would write them, for the tests of the
checks that must find such a fault: every .pvtu file of several pieces under FOLDER gets the fault, the piece it
changes rewritten in place with VTK's own XML writer (arrays, types and ghost types kept).

  rewrite_piece_ids.py border-points FOLDER   the first two border points of the first piece (points it owns whose
                                              ids another piece holds too) take each other's GlobalPointIds
  rewrite_piece_ids.py ghost-points FOLDER    the first two ghost points of the last piece that only its ghost cells
                                              use take each other's GlobalPointIds
  rewrite_piece_ids.py cells FOLDER           the first and the last cell of the first piece take each other's
                                              GlobalCellIds

Prints how many ids it changed; exits 1 when it found nothing to change."""
import glob
import os
import re
import sys

import numpy as np
from vtkmodules.util.numpy_support import numpy_to_vtk, vtk_to_numpy
from vtkmodules.vtkCommonCore import VTK_ID_TYPE
from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridReader, vtkXMLUnstructuredGridWriter


def pieces_of(APath):
    return [os.path.join(os.path.dirname(APath), source.decode("utf-8"))
            for source in re.findall(rb'<Piece Source="([^"]+)"', open(APath, "rb").read())]


def read(APath):
    reader = vtkXMLUnstructuredGridReader()
    reader.SetFileName(APath)
    reader.Update()
    return reader.GetOutput()


def write(APath, AGrid):
    writer = vtkXMLUnstructuredGridWriter()
    writer.SetFileName(APath)
    writer.SetInputData(AGrid)
    writer.SetDataModeToAppended()
    writer.EncodeAppendedDataOff()
    writer.SetHeaderTypeToUInt64()
    writer.SetCompressorTypeToZLib()
    if not writer.Write():
        raise RuntimeError("VTK's writer could not write " + APath)


def set_ids(AAttributes, AName, AIds):
    """Replaces the id array AName of AAttributes by AIds, keeping its name and its place among the global ids."""
    array = numpy_to_vtk(AIds, deep=True, array_type=VTK_ID_TYPE)
    array.SetName(AName)
    AAttributes.RemoveArray(AName)
    AAttributes.SetGlobalIds(array)


def ids_of(AAttributes, AName):
    array = AAttributes.GetArray(AName)
    return None if array is None else vtk_to_numpy(array).astype(np.int64).copy()


def ghosts_of(AAttributes, ACount):
    array = AAttributes.GetArray("vtkGhostType")
    return np.zeros(ACount, dtype=np.uint8) if array is None else vtk_to_numpy(array)


def swap(AAttributes, AName, AChoose):
    """Swaps the two ids AChoose picks (from the ids and the ghost types; None: none) in the array AName."""
    ids = ids_of(AAttributes, AName)
    if ids is None:
        return False
    chosen = AChoose(ids, ghosts_of(AAttributes, len(ids)))
    if chosen is None:
        return False
    a, b = chosen
    ids[a], ids[b] = ids[b], ids[a]
    set_ids(AAttributes, AName, ids)
    return True


def rewrite(AMode, APvtu):
    """The ids changed in the pieces of APvtu: two swapped in one piece."""
    pieces = pieces_of(APvtu)
    if len(pieces) < 2:
        return 0
    grids = [read(piece) for piece in pieces]
    if AMode == "border-points":
        # Points the first piece owns whose ids another piece holds.
        others = [ids_of(grid.GetPointData(), "GlobalPointIds") for grid in grids[1:]]
        if any(ids is None for ids in others):
            return 0
        elsewhere = set(np.concatenate(others).tolist())
        index = 0

        def choose(AIds, AGhosts):
            border = [i for i in range(len(AIds)) if AGhosts[i] == 0 and AIds[i] in elsewhere]
            return (border[0], border[1]) if len(border) > 1 else None
        done = swap(grids[0].GetPointData(), "GlobalPointIds", choose)
    elif AMode == "ghost-points":
        # Ghost points that only the piece's ghost cells use: Redistribute DataSet, which drops ghost cells, never
        # sees them.
        index = len(grids) - 1
        grid = grids[index]
        cell_ghosts = ghosts_of(grid.GetCellData(), grid.GetNumberOfCells())
        own = set()
        for c in np.nonzero(cell_ghosts == 0)[0]:
            points = grid.GetCell(int(c)).GetPointIds()
            own.update(points.GetId(i) for i in range(points.GetNumberOfIds()))

        def choose(_, AGhosts):
            ghost = [i for i in np.nonzero(AGhosts)[0] if i not in own]
            return (ghost[0], ghost[1]) if len(ghost) > 1 else None
        done = swap(grid.GetPointData(), "GlobalPointIds", choose)
    else:
        index = 0
        done = swap(grids[0].GetCellData(), "GlobalCellIds",
                    lambda AIds, _: (0, len(AIds) - 1) if len(AIds) > 1 else None)
    if not done:
        return 0
    write(pieces[index], grids[index])
    return 2


def main():
    mode, folder = sys.argv[1:3]
    if mode not in ("border-points", "ghost-points", "cells"):
        sys.exit("unknown fault " + mode)
    changed = sum(rewrite(mode, path) for path in sorted(glob.glob(os.path.join(folder, "**", "*.pvtu"),
                                                                 recursive=True)))
    print("%d ids changed" % changed)
    sys.exit(0 if changed else 1)


if __name__ == "__main__":
    main()
