"""Reads a partitioned ParaView file (.pvtu) as a parallel reader does, one piece per process: run under
mpiexec with pvbatch --symmetric. Each process writes what it read to OUTDIR/rank_<r>.json: its rank, the
number of processes, its points and cells, and the sum of each component of every point array.

  mpiexec -np N pvbatch --symmetric read_pieces_mpi.py FILE.pvtu OUTDIR"""
import json
import os
import sys

from paraview import servermanager
from vtkmodules.vtkIOXML import vtkXMLPUnstructuredGridReader, vtkXMLPUnstructuredGridReader  # noqa: F401
from vtkmodules.vtkIOXML import vtkXMLPUnstructuredGridReader as PReader  # noqa: F811
from vtkmodules.vtkIOXML import vtkXMLPUnstructuredGridReader  # noqa: F811,F401

module = servermanager.vtkProcessModule.GetProcessModule()
rank = module.GetPartitionId()
size = module.GetNumberOfLocalPartitions()
reader = vtkXMLPUnstructuredGridReader()
reader.SetFileName(sys.argv[1])
reader.UpdatePiece(rank, size, 0)
grid = reader.GetOutput()
sums = {}
data = grid.GetPointData()
for i in range(data.GetNumberOfArrays()):
    array = data.GetArray(i)
    if array is None:
        continue
    sums[array.GetName()] = [sum(array.GetComponent(t, c) for t in range(array.GetNumberOfTuples()))
                             for c in range(array.GetNumberOfComponents())]
with open(os.path.join(sys.argv[2], "rank_%d.json" % rank), "w") as out:
    json.dump({"rank": rank, "size": size, "points": grid.GetNumberOfPoints(), "cells": grid.GetNumberOfCells(),
               "sums": sums}, out)
