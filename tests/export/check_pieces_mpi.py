#!/usr/bin/python3
"""The ParaView export in pieces read as parallel readers read it: writes the sample box, exports it once in
single files and once in three pieces (--paraview-pieces=3), checks both folders (check_export.py: every entry,
VTK's reader without a warning, the sample's values), then reads every partitioned nodal file under
mpiexec -np 3 pvbatch --symmetric (read_pieces_mpi.py): each process must get a piece of its own, and the
pieces together the single file's points and values.

  check_pieces_mpi.py WRITE-SAMPLE-PROJECT RESULTVIEWER3D WORKFOLDER"""
import glob
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
writer, program, work = sys.argv[1:4]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
environment = dict(os.environ)
environment.pop("DISPLAY", None)
environment.pop("WAYLAND_DISPLAY", None)
subprocess.run([writer, "--box=3", "--only=box", os.path.join(work, "sample")], check=True, stdout=subprocess.DEVNULL)
project = os.path.join(work, "sample", "box.q3d")
folders = {}
for pieces in (1, 3):
    target = os.path.join(work, "pieces_%d" % pieces)
    subprocess.run([program, project, "--paraview=" + target, "--paraview-pieces=%d" % pieces], check=True,
                   stdout=subprocess.DEVNULL, env=environment)
    folders[pieces] = os.path.join(target, "box - ParaViewExport")
    subprocess.run(["/usr/bin/python3", os.path.join(HERE, "check_export.py"), folders[pieces], "--sample", "box"],
                   check=True, stdout=subprocess.DEVNULL)

faults = []
mpi = dict(os.environ, OMPI_ALLOW_RUN_AS_ROOT="1", OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1", OMPI_MCA_rmaps_base_oversubscribe="1")
files = sorted(glob.glob(os.path.join(folders[3], "*_data_nodal", "*.pvtu")))
if not files:
    faults.append("no partitioned nodal files in " + folders[3])
for path in files:
    ranks = os.path.join(work, "ranks")
    shutil.rmtree(ranks, ignore_errors=True)
    os.makedirs(ranks)
    subprocess.run(["mpiexec", "-np", "3", "pvbatch", "--symmetric", os.path.join(HERE, "read_pieces_mpi.py"), path,
                    ranks], check=True, env=mpi, stdout=subprocess.DEVNULL, timeout=120)
    read = [json.load(open(os.path.join(ranks, "rank_%d.json" % r))) for r in range(3)]
    single = os.path.join(folders[1], os.path.relpath(path, folders[3]))[:-len(".pvtu")] + ".vtu"
    from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridReader
    reader = vtkXMLUnstructuredGridReader()
    reader.SetFileName(single)
    reader.Update()
    whole = reader.GetOutput()
    name = os.path.basename(path)
    if [r["size"] for r in read] != [3, 3, 3]:
        faults.append("%s: not read by three processes: %s" % (name, read))
    if sum(r["points"] for r in read) != whole.GetNumberOfPoints():
        faults.append("%s: the processes read %s points, the single file holds %d" %
                      (name, [r["points"] for r in read], whole.GetNumberOfPoints()))
    if sum(r["cells"] for r in read) != whole.GetNumberOfCells() or any(r["cells"] == 0 for r in read):
        faults.append("%s: cells per process %s of %d" % (name, [r["cells"] for r in read], whole.GetNumberOfCells()))
    data = whole.GetPointData()
    for i in range(data.GetNumberOfArrays()):
        array = data.GetArray(i)
        if array is None:
            continue
        expected = [sum(array.GetComponent(t, c) for t in range(array.GetNumberOfTuples()))
                    for c in range(array.GetNumberOfComponents())]
        got = [sum(r["sums"].get(array.GetName(), [0.0] * len(expected))[c] for r in read) for c in range(len(expected))]
        if any(abs(g - e) > 1e-9 * max(1.0, abs(e)) for g, e in zip(got, expected)):
            faults.append("%s: %s sums to %s in pieces, %s in the single file" % (name, array.GetName(), got, expected))
if faults:
    sys.stderr.write("\n".join(faults) + "\n")
    sys.exit(1)
print("%d partitioned files read by 3 processes like their single files" % len(files))
