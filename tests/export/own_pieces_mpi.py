"""ParaView's own pieces of single files, run as `mpiexec -n N pvbatch own_pieces_mpi.py LIST`: LIST is a JSON list
of [SINGLE, TARGET, GHOSTLEVEL]; each single .vtu file goes through D3, whose output is written as the .pvtu file
TARGET with one piece per process and GHOSTLEVEL layers of ghost cells. The script runs on the first process; the
pipeline on all of them."""
import json
import sys

import paraview.simple as pv

for single, target, ghosts in json.load(open(sys.argv[1])):
    reader = pv.XMLUnstructuredGridReader(FileName=[single])
    d3 = pv.D3(Input=reader)
    pv.SaveData(target, proxy=d3, GhostLevel=ghosts)
    pv.Delete(d3)
    pv.Delete(reader)
