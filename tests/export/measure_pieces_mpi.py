"""What ParaView's parallel filters make of ParaView files, run as `mpiexec -n N pvbatch measure_pieces_mpi.py LIST
OUT`: LIST is a JSON list of .vtu and .pvtu files; OUT gets, per file, the points and cells the processes hold
without ghosts (as the global ids count them), the triangles of its surface, the cells of a slice through its
middle, its integrals (size and each point array's integral) and the point arrays' values probed at its middle,
the processes that own cells, the cells the Information panel counts (ghost cells too), what VTK said meanwhile, and what D3 and Redistribute DataSet (the
triangles of their surfaces and their integrals) and a Clip through the middle (its cells, the triangles of its
surface and its integrals) make of it. An entry of LIST may be {"path": FILE, "full": false}: that file is measured only where ParaView ends on its own
faults (D3 and Redistribute DataSet); {"path": FILE, "full": "apart"}: everywhere but there. OUT is written anew after each file, so that it holds the files measured
before a run that ParaView ends on a signal. With a third argument PROGRESS each file's name is written to that file
before it is measured. The script runs on the first process; the pipeline on all of them."""
import json
import os
import sys

import paraview.simple as pv
from paraview import servermanager
from paraview.servermanager import Fetch
from vtkmodules.vtkCommonCore import vtkLogger, vtkOutputWindow, vtkStringOutputWindow

VERTEX = 1  # VTK_VERTEX
MESSAGES = vtkStringOutputWindow()
vtkOutputWindow.SetInstance(MESSAGES)
vtkLogger.SetStderrVerbosity(vtkLogger.VERBOSITY_WARNING)


def owned(data, kind):
    """The points or cells of the data that are no ghosts."""
    attributes = data.GetPointData() if kind == "points" else data.GetCellData()
    count = data.GetNumberOfPoints() if kind == "points" else data.GetNumberOfCells()
    ghosts = attributes.GetArray("vtkGhostType")
    if ghosts is None:
        return list(range(count))
    return [i for i in range(count) if int(ghosts.GetValue(i)) == 0]


def global_ids(data, kind, indices):
    attributes = data.GetPointData() if kind == "points" else data.GetCellData()
    ids = attributes.GetArray("GlobalPointIds" if kind == "points" else "GlobalCellIds")
    return None if ids is None else [int(ids.GetValue(i)) for i in indices]


def each_process(source):
    """The output of the source on each process, brought over one by one."""
    return [Fetch(source, rank) for rank in range(PROCESSES)]


def triangles_of(source):
    """The triangles of the source's surface that are no ghosts, over all processes."""
    surface = pv.Triangulate(Input=pv.ExtractSurface(Input=source))
    return sum(len(owned(data, "cells")) for data in each_process(surface))


def integrals_of(source):
    """Integrate Variables over the source: size and each array's integral."""
    integrals = Fetch(pv.IntegrateVariables(Input=source), 0)
    result = {}
    for attributes in (integrals.GetPointData(), integrals.GetCellData()):
        for i in range(attributes.GetNumberOfArrays()):
            array = attributes.GetArray(i)
            if array is None or array.GetName() in ("vtkGhostType", "GlobalPointIds", "GlobalCellIds", "ProcessId",
                                                    "vtkOriginalCellIds"):
                continue
            result[array.GetName()] = list(array.GetTuple(0))
    return result


def measure(path, full=True):
    """What the file gives; not full: only the parts where ParaView 5.11 ends on its own faults (D3 and Redistribute
    DataSet with their surfaces and integrals); full "apart": all but those parts (marked "apart")."""
    if path.endswith(".pvtu"):
        reader = pv.XMLPartitionedUnstructuredGridReader(FileName=[path])
    else:
        reader = pv.XMLUnstructuredGridReader(FileName=[path])
    reader.UpdatePipeline()
    result = {"points": 0, "cells": 0, "point_ids": [], "cell_ids": [], "processes": [], "triangles": 0,
              "slice_cells": 0}
    bounds = [1e300, -1e300] * 3
    vertices = True
    for rank, data in enumerate(each_process(reader)):
        if data.GetNumberOfCells() == 0 and data.GetNumberOfPoints() == 0:
            continue
        vertices = vertices and all(data.GetCellType(c) == VERTEX for c in range(data.GetNumberOfCells()))
        points, cells = owned(data, "points"), owned(data, "cells")
        result["points"] += len(points)
        result["cells"] += len(cells)
        for kind, indices in (("point_ids", points), ("cell_ids", cells)):
            ids = global_ids(data, kind[:-4] + "s", indices)
            result[kind] = None if ids is None or result[kind] is None else result[kind] + ids
        if cells:
            result["processes"].append(rank)
            b = data.GetBounds()
            bounds = [min(bounds[i], b[i]) if i % 2 == 0 else max(bounds[i], b[i]) for i in range(6)]
    for kind in ("point_ids", "cell_ids"):
        if result[kind] is not None:
            result[kind] = sorted(result[kind])
    if full:
        measure_reader(reader, result, bounds)
    if full == "apart":
        result["apart"] = True
    else:
        redistribute(reader, result, vertices)
    if full:
        measure_clip_and_probe(reader, result, bounds)
    return result


def middle_of(bounds):
    return [0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]), 0.5 * (bounds[4] + bounds[5])]


def measure_reader(reader, result, bounds):
    result["triangles"] = triangles_of(reader)
    middle = middle_of(bounds)
    flat = bounds[5] - bounds[4] < 1e-12
    cut = pv.Slice(Input=reader)
    cut.SliceType = "Plane"
    cut.SliceType.Origin = middle
    cut.SliceType.Normal = [1.0, 0.3, 0.0] if flat else [1.0, 0.3, 0.2]
    result["slice_cells"] = sum(len(owned(data, "cells")) for data in each_process(cut))
    result["integrals"] = integrals_of(reader)
    result["info_cells"] = reader.GetDataInformation().GetNumberOfCells()


def redistribute(reader, result, vertices):
    # D3 redistributes the cells over the processes by place (and makes ghost cells of its own).
    # Only over at least as many cells as processes, its surface only where the cells are not vertices alone:
    # ParaView 5.11's D3 waits for ever on fewer cells than processes (the strip's one anchor) in pieces, and ends
    # with a segmentation fault when a filter after it asks for ghost cells of them or of vertex cells (the stress
    # points), single file or pieces.
    result["d3"] = None
    if result["cells"] >= PROCESSES:
        d3 = pv.D3(Input=reader)
        result["d3"] = {"triangles": None if vertices else triangles_of(d3), "integrals": integrals_of(d3)}
    # Redistribute DataSet, which drops the ghost cells of its input (D3 keeps them as cells of its own), over the
    # same data sets as D3.
    result["redistribute"] = None
    if result["cells"] >= PROCESSES:
        redistributed = pv.RedistributeDataSet(Input=reader)
        result["redistribute"] = {"triangles": None if vertices else triangles_of(redistributed),
                                  "integrals": integrals_of(redistributed)}


def measure_clip_and_probe(reader, result, bounds):
    middle = middle_of(bounds)
    flat = bounds[5] - bounds[4] < 1e-12
    clip = pv.Clip(Input=reader)
    clip.ClipType = "Plane"
    clip.ClipType.Origin = middle
    clip.ClipType.Normal = [1.0, 0.3, 0.0] if flat else [1.0, 0.3, 0.2]
    result["clip"] = {"cells": sum(len(owned(data, "cells")) for data in each_process(clip)),
                      "triangles": triangles_of(clip), "integrals": integrals_of(clip)}
    # A point a little off the middle, inside a cell rather than on a face between cells.
    probe = pv.ProbeLocation(Input=reader, ProbeType="Fixed Radius Point Source")
    probe.ProbeType.Center = [middle[0] + 0.013, middle[1] + 0.021, middle[2] + (0.0 if flat else 0.017)]
    probed = Fetch(probe, 0)
    result["probe"] = {}
    data = probed.GetPointData()
    for i in range(data.GetNumberOfArrays()):
        array = data.GetArray(i)
        if array is None or array.GetName() in ("vtkGhostType", "GlobalPointIds", "GlobalCellIds", "vtkValidPointMask"):
            continue
        result["probe"][array.GetName()] = list(array.GetTuple(0)) if array.GetNumberOfTuples() else None


PROCESSES = servermanager.ActiveConnection.GetNumberOfDataPartitions()
files = json.load(open(sys.argv[1]))
def forget_pipeline():
    """Deletes every filter and reader made so far, the last made first."""
    for _, source in sorted(pv.GetSources().items(), key=lambda item: int(item[0][1]), reverse=True):
        pv.Delete(source)


# Which file is being measured, each named on a line of its own before its measuring starts, so that a run that
# ParaView ends on a signal tells which file it ended in.
progress = open(sys.argv[3], "a") if len(sys.argv) > 3 else None
out = {}
for entry in files:
    path, full = (entry, True) if isinstance(entry, str) else (entry["path"], entry["full"])
    if progress:
        progress.write(path + "\n")
        progress.flush()
        os.fsync(progress.fileno())
    said = len(MESSAGES.GetOutput())
    out[path] = measure(path, full)
    forget_pipeline()
    # What VTK said while the file was measured.
    out[path]["messages"] = MESSAGES.GetOutput()[said:]
    # OUT holds every file measured so far, replaced whole, so that a run that ParaView ends later keeps them.
    with open(sys.argv[2] + ".part", "w") as f:
        json.dump(out, f)
    os.replace(sys.argv[2] + ".part", sys.argv[2])
