#!/usr/bin/python3
"""ParaView exports in pieces read as ParaView's parallel server reads them, against their single files: every
.pvtu file under each PIECES folder and the .vtu file of the same name under its SINGLE folder go through
measure_pieces_mpi.py under `mpiexec -n 2 pvbatch` (one run for all of them). The two must give the same points and
cells without ghosts, global ids that number each point and cell of the single file once, the same surface
triangles and slice, the same integrals and probed values, and a data set in several pieces must be spread over
both processes. Any message of VTK or ParaView, or anything on the processes' standard error, is a fault.

  check_pieces_mpi.py SINGLE PIECES [SINGLE PIECES ...]
  check_pieces_mpi.py --program WRITE-SAMPLE-PROJECT RESULTVIEWER3D WORKFOLDER
      writes the sample box and strip (with structures) and exports each with the program's --paraview, once in
      single files and once in three pieces (--paraview-pieces=3), then checks the pairs as above

Exits 1 with the faults found on stderr."""
import glob
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
PROCESSES = 2


def environment():
    env = dict(os.environ, OMPI_ALLOW_RUN_AS_ROOT="1", OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1",
               OMPI_MCA_rmaps_base_oversubscribe="1",
               # Waiting processes give their core away: the tests run beside others.
               OMPI_MCA_mpi_yield_when_idle="1",
               # hwloc's display probe would ask an X server for its GPUs, and print the answer.
               HWLOC_COMPONENTS="-gl")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def program_exports(writer, program, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    subprocess.run([writer, "--box=3", "--structures", os.path.join(work, "sample")], check=True,
                   stdout=subprocess.DEVNULL)
    pairs = []
    for project, name in (("box.q3d", "box"), ("strip.q2dx", "strip")):
        folders = []
        for pieces in (1, 3):
            target = os.path.join(work, "%s_%d" % (name, pieces))
            subprocess.run([program, os.path.join(work, "sample", project), "--paraview=" + target,
                            "--paraview-pieces=%d" % pieces], check=True, stdout=subprocess.DEVNULL, env=environment())
            folders.append(os.path.join(target, name + " - ParaViewExport"))
        pairs.append(tuple(folders))
    return pairs


def same(a, b):
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, float) or isinstance(b, float):
        if a is None or b is None:
            return a is b
        if math.isnan(a) or math.isnan(b):
            return math.isnan(a) and math.isnan(b)
        return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))
    return a == b


def main():
    if sys.argv[1] == "--program":
        pairs = program_exports(*sys.argv[2:5])
    else:
        pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
    faults = []
    files = []
    for single, pieces in pairs:
        found = sorted(glob.glob(os.path.join(pieces, "**", "*.pvtu"), recursive=True))
        if not found:
            faults.append("no partitioned files in " + pieces)
        for path in found:
            counterpart = os.path.join(single, os.path.relpath(path, pieces))[:-len(".pvtu")] + ".vtu"
            files.append((path, counterpart))
    with tempfile.TemporaryDirectory() as scratch:
        listing = os.path.join(scratch, "files.json")
        measured = os.path.join(scratch, "measured.json")
        json.dump([f for pair in files for f in pair], open(listing, "w"))
        run = subprocess.run(["mpiexec", "-n", str(PROCESSES), "pvbatch", os.path.join(HERE, "measure_pieces_mpi.py"),
                              listing, measured], env=environment(), capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            faults.append("pvbatch under mpiexec failed (%d):\n%s" % (run.returncode, run.stderr))
            result = {}
        else:
            result = json.load(open(measured))
        if run.stderr.strip():
            faults.append("the processes said:\n" + run.stderr.strip())
    if result.get("messages", "").strip():
        faults.append("VTK said:\n" + result["messages"].strip())
    # No piece holds an array without a value (NaN at every point or cell): readers cannot give it a range, and
    # ParaView warns when such a piece moves between processes.
    sys.path.insert(0, HERE)
    import read_vtu  # noqa: E402
    for path, _ in files:
        for source in re.findall(rb'<Piece Source="([^"]+)"', open(path, "rb").read()):
            piece = os.path.join(os.path.dirname(path), source.decode("utf-8"))
            mesh = read_vtu.read(piece)
            for name, values in list(mesh.point_data.items()) + [(n, np.concatenate(b)) for n, b in mesh.cell_data.items() if b]:
                if values.dtype.kind == "f" and len(values) and all(v != v for v in values.reshape(len(values), -1)[:, 0]):
                    faults.append("%s: \"%s\" has no value" % (os.path.basename(piece), name))
    for path, counterpart in files if result else []:
        split, whole = result[path], result[counterpart]
        name = os.path.relpath(path, os.path.dirname(os.path.dirname(path)))
        for key in ("points", "cells", "triangles", "slice_cells", "integrals", "probe"):
            if not same(split[key], whole[key]):
                faults.append("%s: %s %s in pieces, %s in the single file" % (name, key, split[key], whole[key]))
        for key, count in (("point_ids", whole["points"]), ("cell_ids", whole["cells"])):
            if split[key] != list(range(count)):
                faults.append("%s: the %s of the pieces do not number the single file's %d once each" %
                              (name, key, count))
        sources = open(path, "rb").read().count(b"<Piece ")
        if sources > 1 and len(split["processes"]) != PROCESSES:
            faults.append("%s: %d pieces owned by processes %s" % (name, sources, split["processes"]))
    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        sys.exit(1)
    print("%d partitioned files read by %d processes like their single files" % (len(files), PROCESSES))


if __name__ == "__main__":
    main()
