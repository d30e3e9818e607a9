#!/usr/bin/python3
"""ParaView exports in pieces read as ParaView's parallel server reads them, against their single files: every
.pvtu file under each PIECES folder and the .vtu file of the same name under its SINGLE folder. First the files
themselves, through VTK's reader: every point and cell of every piece, owned or ghost, is the point or cell of the
single file that its global id names (a point at the same place with the same values; a cell of the same type whose
points are the single file's cell's, one by one, at the same places, with the same values and, where the pieces
number their points, the same ids), each is owned by one piece once, and no file, single or piece, holds NaN in a
floating-point array (a value where the data set has none). Then both go through measure_pieces_mpi.py under
`mpiexec -n 2 pvbatch` and `mpiexec -n 4 pvbatch` (one run each for all of them; the ranks keep the processor mask
the check runs under). The two must give the same points and cells without ghosts, global ids that number each
cell of the single file once (and each point, where the data set's cells share points; where every cell has points
of its own there are no point ids), the same surface triangles and slice, the same integrals and probed values, the
same after D3 (where the pieces have no ghost layers: D3 keeps them as cells of its own) and Redistribute DataSet
(surface triangles, integrals) and after a Clip (surface triangles, integrals), and a data set in several pieces
must be spread over as many processes as it has pieces (pieces are compared on at least as many processes as they
are; where every cell has points of its own the surfaces of the Clip and of Redistribute DataSet are left out: they
merge the points of their cells within one data set, so that the faces between pieces stay). No integral is NaN.
Any message of VTK or ParaView, or anything on the processes' standard error, is a fault. ParaView's own pieces of
the same data (D3's output of each single file) go through D3 and Redistribute DataSet in the same runs. A run that
ParaView ends on a signal, or that waits for ever on a file, is counted against the file it ended in and the next
run goes on from that file; a file that ends 8 runs in a row is measured alone after a pause, up to 8 times more,
each run followed by ParaView's own pieces of the same data measured in the same way. One of our pieces that ends
all those runs fails when ParaView's own pieces of its data end fewer beyond chance (2 of 8 or fewer); where they
end about as many they give no comparison, and the single file of the same data, measured alone 8 times on as many
processes, is the ground: ours fail when it ends fewer beyond chance. Where it ends about as many too, ours are
compared on the other number of processes, and fail when they were read on none. The pieces fail too when ours end
runs more often than ParaView's own beyond chance over the whole check (one-sided Fisher exact tests, p below 0.01).
Once the check has failed, a file that ends 2 runs in a row is a fault of its own, so that many such files end the
check in its time. The counts are printed, with the files that ended runs.

  check_pieces_mpi.py [--files] SINGLE PIECES [SINGLE PIECES ...]
  check_pieces_mpi.py [--files] --program WRITE-SAMPLE-PROJECT RESULTVIEWER3D WORKFOLDER
      writes the sample box and strip (with structures) and exports each with the program's --paraview, once in
      single files and once in two pieces (--paraview-pieces=2), then checks the pairs as above
  --files: the checks of the files themselves alone, without ParaView's processes

Exits 1 with the faults found on stderr."""
import glob
import json
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import read_vtu  # noqa: E402
PROCESSES = (2, 4)


def environment():
    env = dict(os.environ, OMPI_ALLOW_RUN_AS_ROOT="1", OMPI_ALLOW_RUN_AS_ROOT_CONFIRM="1",
               OMPI_MCA_rmaps_base_oversubscribe="1",
               # Waiting processes give their core away: the tests run beside others.
               OMPI_MCA_mpi_yield_when_idle="1",
               # The ranks keep the processors the check was started on (its affinity mask, which they inherit).
               # Otherwise mpiexec binds each to a core of its own choosing (processors 0 and 1 for two), hwloc's
               # x86 probe binds each rank to every processor in turn to read its CPUID, and the Omni-Path
               # libraries that Open MPI's default message layer loads bind it to processor 0 while they start
               # (its ob1 layer over shared memory loads none).
               OMPI_MCA_hwloc_base_binding_policy="none", OMPI_MCA_pml="ob1",
               # hwloc's display probe would ask an X server for its GPUs, and print the answer.
               HWLOC_COMPONENTS="-gl,-x86")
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
        for pieces in (1, 2):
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


# ParaView 5.11's D3 and its Redistribute DataSet now and then end with a segmentation fault (in the Extract Cells
# with which they split their input between the processes) or wait for ever on data sets in pieces, ParaView's own
# pieces of the same data alike, the more often the busier the machine; the same file passes when run again. Each run
# of pvbatch measures a queue of files, names each file before measuring it and writes what it measured after each
# file, so that a run that ends on a signal, or whose file takes longer than SECONDS, is counted against the file it
# ended in, keeps the files measured before, and the next run starts at that file (ParaView's own pieces of the same
# data, D3's output of the single file written in as many pieces, go through D3 and Redistribute DataSet after each
# pair and are left out once they end a run). A file that ends RUNS runs in a row is measured again after a PAUSE,
# alone, up to RUNS times, each run followed by ParaView's own pieces of the same data measured in the same way: our
# pieces that end every one of these runs fail when ParaView's own pieces end fewer; where those end about as many
# (ParaView's own separate-node pieces do on some numbers of processes) D3 and Redistribute DataSet, in which they
# end, give no comparison: ours are measured without those two up to RUNS times and compared with the single file
# as every file is. Where they end runs without them too, the single file of the same data on as many processes is
# the ground (measured alone RUNS times): ours fail when it ends fewer.
# Where it ends about as many too, ParaView reads none of the data there: ours are compared on the other number of
# processes, and fail when they were read on none. Fewer or more beyond chance is a one-sided Fisher exact test of
# the two counts at FISHER_LEVEL (RUNS of RUNS against two or fewer of RUNS); ours fail too when they end runs more
# often than ParaView's own pieces over the whole check. Once the check has failed, a file that ends two runs in a
# row is a fault without more runs.
RUNS = 8
SECONDS = 120
PAUSE = 30
FISHER_LEVEL = 0.01
PARAVIEW_FAULTS = ("vtkPDistributedDataFilter::", "vtkRedistributeDataSetFilter::")
# A warning or an error of VTK as its logger prints them on a process's standard error.
VTK_MESSAGE = re.compile(r"\b(WARN|ERR)\|")
# Per file and number of processes: the times the file was started and the runs that ended in it (on a signal, or
# after SECONDS).
TALLY = {}
OWN = {}  # our .pvtu file -> ParaView's own pieces of its single file
SINGLE = {}  # our .pvtu file -> its single file
# Our pieces that ParaView ended every run in on a number of processes, as it did its own pieces and the single file
# of the same data there: (file, processes, what was measured). A file read on another number of processes is
# compared there; one read on none is a fault.
UNREAD = []
# Our pieces that ParaView ended every run in on a number of processes in D3 or Redistribute DataSet alone, as it
# ended its own pieces of the same data there: (file, processes, what was measured). The rest of the file was
# measured and is compared with the single file; those two filters give no comparison there.
APART = []
# The numbers of processes each file was measured on.
MEASURED = {}


def said_faults(AFaults):
    """The faults as the check ends with them: each begins with FAILED, which the test run's summary keeps, so that
    a failure seen in a log cut to its summary still says what failed."""
    return "".join("FAILED: %s\n" % fault for fault in AFaults)


def kind_of(APath):
    if APath in OWN.values():
        return "own"
    return "ours" if APath.endswith(".pvtu") and APath in OWN else "single"


def named(APath):
    """A file as the printed counts name it: its export's folder and its path there, ParaView's own pieces by ours."""
    ours = [path for path, own in OWN.items() if own == APath]
    return "ParaView's own pieces of " + named(ours[0]) if ours else os.path.join(*APath.split(os.sep)[-4:])


def tally(AKind):
    """The runs started in files of a kind (our pieces, ParaView's own pieces, the rest) and those that ended in one."""
    counts = [0, 0]
    for (path, _), (started, ended) in TALLY.items():
        if kind_of(path) == AKind:
            counts[0] += started
            counts[1] += ended
    return counts


def fisher_greater(AFailures, ATries, AOtherFailures, AOtherTries):
    """The one-sided p value of Fisher's exact test that the first count's rate exceeds the second's: the chance,
    with both rates equal, of AFailures or more of the AFailures + AOtherFailures among the first ATries."""
    total, failures = ATries + AOtherTries, AFailures + AOtherFailures
    denominator = math.comb(total, ATries)
    return sum(math.comb(failures, k) * math.comb(total - failures, ATries - k)
               for k in range(AFailures, min(failures, ATries) + 1)) / denominator


def write_own_pieces(APairs, ASources, ASharesPoints, AScratch, AFaults):
    """ParaView's own pieces (D3's output of the single file, on as many processes as ours has pieces, with a ghost
    layer where the cells share points) of each pair in pieces, as OWN keeps them."""
    by_count = {}
    for index, (path, counterpart) in enumerate(APairs):
        if ASources[path] > 1:
            target = os.path.join(AScratch, "own_%d.pvtu" % index)
            by_count.setdefault(ASources[path], []).append((path, [counterpart, target,
                                                                   1 if ASharesPoints[counterpart] else 0]))
    for count, entries in sorted(by_count.items()):
        listing = os.path.join(AScratch, "own_%d.json" % count)
        json.dump([entry for _, entry in entries], open(listing, "w"))
        for _ in range(RUNS):
            code, said = run_processes(["mpiexec", "-n", str(count), "pvbatch",
                                        os.path.join(HERE, "own_pieces_mpi.py"), listing])
            if code == 0:
                break
            time.sleep(2)
        if code != 0:
            AFaults.append("ParaView did not write its own pieces on %d processes (%s):\n%s" %
                           (count, code, said[-4000:]))
            continue
        for path, (_, target, _) in entries:
            OWN[path] = target


def run_processes(AArguments, AProgress=None):
    """The processes' exit code and standard error. The code is None when they took longer than SECONDS (with
    AProgress: for one file, since the file last named in AProgress): they are then ended."""
    with tempfile.TemporaryFile("w+") as said, \
            subprocess.Popen(AArguments, env=environment(), stdout=subprocess.DEVNULL, stderr=said, text=True,
                             start_new_session=True) as run:
        code, since, size = None, time.monotonic(), -1
        while time.monotonic() - since <= SECONDS:
            try:
                code = run.wait(timeout=1)
                break
            except subprocess.TimeoutExpired:
                pass
            if AProgress and os.path.getsize(AProgress) != size:
                since, size = time.monotonic(), os.path.getsize(AProgress)
        else:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
        said.seek(0)
        return code, said.read()


def run_once(AEntries, AProcesses, AResult, AScratch):
    """One run of measure_pieces_mpi.py over AEntries on AProcesses processes; the files it measured go to AResult.
    Gives its exit code (None after SECONDS), whether ParaView ended it (on a signal, after SECONDS, or failing in
    its own faults), the files it started (the last one is the one an ended run ended in) and its standard error."""
    listing, measured, progress = (os.path.join(AScratch, name) for name in ("files.json", "measured.json",
                                                                             "progress.txt"))
    json.dump(AEntries, open(listing, "w"))
    open(progress, "w").close()
    if os.path.exists(measured):
        os.remove(measured)
    code, said = run_processes(["mpiexec", "-n", str(AProcesses), "pvbatch",
                                os.path.join(HERE, "measure_pieces_mpi.py"), listing, measured, progress], progress)
    started = open(progress).read().split("\n")[:-1]
    if os.path.exists(measured):
        AResult.update(json.load(open(measured)))
    # mpiexec gives 128 and more for a process that ended on a signal, as 139 for a segmentation fault.
    ended = code is None or code >= 128 or code < 0 or (code != 0 and any(f in said for f in PARAVIEW_FAULTS))
    for path in started:
        TALLY.setdefault((path, AProcesses), [0, 0])[0] += 1
    if ended and started:
        TALLY[(started[-1], AProcesses)][1] += 1
    return code, ended, started, said


def check_said(ACode, AEnded, ASaid, AProcesses, AFaults):
    """Anything on the processes' standard error is a fault; of a run that ParaView ended, VTK's warnings and errors
    other than those of the filters that end so (the rest is its report of the signal)."""
    if ACode == 0 and ASaid.strip():
        AFaults.append("the %d processes said:\n%s" % (AProcesses, ASaid.strip()[-4000:]))
    elif AEnded:
        said = [line for line in ASaid.split("\n")
                if VTK_MESSAGE.search(line) and not any(f in line for f in PARAVIEW_FAULTS)]
        if said:
            AFaults.append("the %d processes said:\n%s" % (AProcesses, "\n".join(said)[-4000:]))


def ended_how(ACode, AProcesses):
    return "took longer than %d s" % SECONDS if ACode is None else \
        "pvbatch under mpiexec -n %d ended (%d)" % (AProcesses, ACode)


def runs_ending(APath, AProcesses, AScratch):
    """The runs of RUNS that ParaView ends in APath measured alone, in full."""
    ended = 0
    for _ in range(RUNS):
        ended += 1 if run_once([{"path": APath, "full": True}], AProcesses, {}, AScratch)[1] else 0
        time.sleep(2)
    return ended


def measure_alone(APath, AProcesses, AResult, AFaults, AScratch):
    """APath, which ParaView ended RUNS runs in a row in, measured alone after a PAUSE up to RUNS times, each run
    followed by ParaView's own pieces of the same data measured in the same way. False when every run ended. Our
    pieces are then a fault when ParaView's own end fewer runs beyond chance (the Fisher test); where those end about
    as many, they give no comparison, and the single file of the same data, measured alone RUNS times on as many
    processes, is the ground: our pieces are a fault when it ends fewer beyond chance. Where it ends about as many
    too, ParaView reads none of this data on these processes: our pieces are judged at the end by the other numbers
    of processes (UNREAD)."""
    time.sleep(PAUSE)
    own = OWN.get(APath) if kind_of(APath) == "ours" else None
    runs, own_runs, own_ended = 0, 0, 0
    for _ in range(RUNS):
        code, ended, _, said = run_once([{"path": APath, "full": True}], AProcesses, AResult, AScratch)
        check_said(code, ended, said, AProcesses, AFaults)
        if APath in AResult:
            return True
        runs += 1
        if not ended:
            AFaults.append("pvbatch under mpiexec -n %d failed (%d) on %s:\n%s" %
                           (AProcesses, code, os.path.basename(APath), said[-4000:]))
            return False
        if own:
            own_runs += 1
            own_ended += 1 if run_once([{"path": own, "full": True}], AProcesses, {}, AScratch)[1] else 0
        time.sleep(2)
    what = "%s on %d processes: ParaView ended %d runs in a row and then %d of %d" % (
        os.path.basename(APath), AProcesses, RUNS, runs, runs)
    fault = "%s (%s)" % (what, ended_how(code, AProcesses))
    if own:
        fault += ", its own pieces of the same data %d of %d" % (own_ended, own_runs)
        if fisher_greater(runs, runs, own_ended, own_runs) < FISHER_LEVEL:
            AFaults.append("%s:\n%s" % (fault, said[-4000:]))
            return False
        # ParaView ends its own pieces of this data about as often: where its runs end, in D3 and Redistribute
        # DataSet, they give no comparison. The rest of the file is read as every other file is and compared with
        # the single file; a file that ends runs without those two filters too is judged by the single file below.
        for _ in range(RUNS):
            code, ended, _, said = run_once([{"path": APath, "full": "apart"}], AProcesses, AResult, AScratch)
            check_said(code, ended, said, AProcesses, AFaults)
            if APath in AResult:
                APART.append((APath, AProcesses, fault))
                return True
            if not ended:
                AFaults.append("pvbatch under mpiexec -n %d failed (%d) on %s without D3 and Redistribute DataSet:\n%s"
                               % (AProcesses, code, os.path.basename(APath), said[-4000:]))
                return False
            time.sleep(2)
        fault += ", and %d of %d without D3 and Redistribute DataSet" % (RUNS, RUNS)
    single = SINGLE.get(APath) if kind_of(APath) == "ours" else None
    if single:
        single_ended = runs_ending(single, AProcesses, AScratch)
        fault += ", the single file of the same data %d of %d" % (single_ended, RUNS)
        if fisher_greater(runs, runs, single_ended, RUNS) >= FISHER_LEVEL:
            UNREAD.append((APath, AProcesses, fault))
            return False
    AFaults.append("%s:\n%s" % (fault, said[-4000:]))
    return False


def measure_files(AEntries, AProcesses, AFaults):
    """What measure_pieces_mpi.py finds in the files of AEntries on AProcesses processes, by path, over as many
    runs as ParaView's own faults take; a file that cannot be measured is missing."""
    result = {}
    queue = list(AEntries)
    ended_runs = {}  # the runs in a row each file ended; "" before any file
    with tempfile.TemporaryDirectory() as scratch:
        while queue:
            code, ended, started, said = run_once(queue, AProcesses, result, scratch)
            check_said(code, ended, said, AProcesses, AFaults)
            queue = [entry for entry in queue if entry["path"] not in result]
            if not queue:
                break
            if not ended:
                AFaults.append("pvbatch under mpiexec -n %d %s on %s:\n%s" %
                               (AProcesses, "failed (%d)" % code if code else "left files out",
                                os.path.basename(queue[0]["path"]), said[-4000:]))
                break
            if started and started[-1] != queue[0]["path"]:
                # Ended after the last file it started was measured: the next run goes on.
                ended_runs.pop("", None)
                continue
            last = started[-1] if started else ""
            if last and kind_of(last) == "own":
                queue.pop(0)
                continue
            if started:
                ended_runs.pop("", None)
            ended_runs[last] = ended_runs.get(last, 0) + 1
            # Once the check has failed, two runs: so that many files ParaView cannot read end it in its time.
            runs = RUNS if not AFaults else 2
            if ended_runs[last] < runs:
                # A moment for what kept the machine busy to pass.
                time.sleep(2)
            elif not last:
                AFaults.append("%s before it measured a file, %d times:\n%s" %
                               (ended_how(code, AProcesses), runs, said[-4000:]))
                break
            elif runs < RUNS:
                AFaults.append("%s on %d processes: ParaView ended %d runs in a row (%s):\n%s" %
                               (os.path.basename(last), AProcesses, runs, ended_how(code, AProcesses), said[-4000:]))
                queue.pop(0)
            elif not measure_alone(last, AProcesses, result, AFaults, scratch):
                queue.pop(0)
    for path, measured_file in result.items():
        if kind_of(path) != "own" and measured_file["messages"].strip():
            AFaults.append("VTK said on %d processes of %s:\n%s" % (AProcesses, os.path.basename(path),
                                                                     measured_file["messages"].strip()))
    return result


def piece_files(APath):
    """The piece files a .pvtu file names, in its order."""
    return [os.path.join(os.path.dirname(APath), source.decode("utf-8"))
            for source in re.findall(rb'<Piece Source="([^"]+)"', open(APath, "rb").read())]


def cells_of(AMesh):
    """The cells of a mesh read by read_vtu: the type of each, and its points as a row of a table as wide as the
    largest cell, the rest of a row -1."""
    types = np.array([kind for kind, block in AMesh.cells for _ in range(len(block))], dtype=object)
    width = max([block.shape[1] for _, block in AMesh.cells if len(block)], default=0)
    rows = [np.pad(block, ((0, 0), (0, width - block.shape[1])), constant_values=-1)
            for _, block in AMesh.cells if len(block)]
    return types, np.concatenate(rows) if rows else np.zeros((0, width), dtype=np.int64)


def rows_differ(A, B):
    """Per row of two arrays of the same shape, whether the rows differ (NaN equals NaN)."""
    if A.dtype == object or B.dtype == object:
        differ = A != B
    elif A.dtype.kind == "f" or B.dtype.kind == "f":
        differ = (A != B) & ~(np.isnan(A) & np.isnan(B))
    else:
        differ = A != B
    return differ.reshape(len(differ), -1).any(axis=1)


def check_places(APath, ACounterpart, AFaults):
    """Every point and cell of every piece of APath, owned or ghost, is the point or cell of the single file
    ACounterpart that its global id names: a point at the same place with the same values; a cell of the same
    type whose points are, one by one, the single file's cell's points (their places, their values and, where the
    pieces number the points, their ids), with the same values. Each point and cell is owned by one piece, once;
    no piece holds one twice."""
    name = os.path.basename(APath)
    whole = read_vtu.read(ACounterpart)
    whole_types, whole_cells = cells_of(whole)
    whole_cell_data = {key: np.concatenate(blocks) for key, blocks in whole.cell_data.items() if blocks}
    owned = {"points": [], "cells": []}
    numbered = []
    for index, piece in enumerate(piece_files(APath)):
        mesh = read_vtu.read(piece)
        where = "%s, piece %d" % (name, index)
        types, cells = cells_of(mesh)
        cell_data = {key: np.concatenate(blocks) for key, blocks in mesh.cell_data.items() if blocks}
        point_ids, cell_ids = mesh.point_data.get("GlobalPointIds"), cell_data.get("GlobalCellIds")
        numbered.append(point_ids is not None)
        wrong = []  # what is not the single file's, as "point 12 (ghost)"
        if cell_ids is None:
            AFaults.append("%s: no GlobalCellIds" % where)
            continue
        cell_ids = cell_ids.ravel().astype(np.int64)
        if point_ids is not None:
            point_ids = point_ids.ravel().astype(np.int64)
        point_ghosts = mesh.point_ghosts if mesh.point_ghosts is not None else np.zeros(len(mesh.points))
        cell_ghosts = mesh.cell_ghosts if mesh.cell_ghosts is not None else np.zeros(len(cells))
        in_range = True
        for kind, ids, count in (("points", point_ids, len(whole.points)), ("cells", cell_ids, len(whole_cells))):
            if ids is not None and np.any((ids < 0) | (ids >= count)):
                AFaults.append("%s: global ids of %s outside the single file's %d" % (where, kind, count))
                in_range = False
            elif ids is not None and len(np.unique(ids)) != len(ids):
                AFaults.append("%s: a global id of its %s twice" % (where, kind))
        if in_range:
            if point_ids is not None:
                bad = np.any(mesh.points != whole.points[point_ids], axis=1)
                for key, values in mesh.point_data.items():
                    if key in whole.point_data:
                        bad |= rows_differ(values, whole.point_data[key][point_ids])
                wrong += ["point %d (%s)" % (i, "ghost" if point_ghosts[i] else "owned")
                          for i in np.nonzero(bad)[0]]
                owned["points"].extend(point_ids[point_ghosts == 0])
            # The cells, point by point: the same places, values and ids as the single file's cell's points.
            its = whole_cells[cell_ids]
            if its.shape != cells.shape:
                bad = np.ones(len(cells), dtype=bool)
            else:
                used = cells >= 0
                bad = (types != whole_types[cell_ids]) | np.any(used != (its >= 0), axis=1)
                mine, theirs = np.where(used, cells, 0), np.where(used, its, 0)
                bad |= np.any(used[:, :, None] & (mesh.points[mine] != whole.points[theirs]), axis=(1, 2))
                if point_ids is not None:
                    bad |= np.any(used & (point_ids[mine] != theirs), axis=1)
                for key, values in mesh.point_data.items():
                    if key in whole.point_data:
                        differ = rows_differ(values[mine.ravel()], whole.point_data[key][theirs.ravel()])
                        bad |= np.any(used & differ.reshape(used.shape), axis=1)
                for key, values in cell_data.items():
                    if key in whole_cell_data:
                        bad |= rows_differ(values, whole_cell_data[key][cell_ids])
            wrong += ["cell %d (%s)" % (c, "ghost" if cell_ghosts[c] else "owned") for c in np.nonzero(bad)[0]]
            owned["cells"].extend(cell_ids[cell_ghosts == 0])
        if wrong:
            AFaults.append("%s: %d points and cells are not those of the single file that their global ids name: %s"
                           % (where, len(wrong), ", ".join(wrong[:12]) + (", ..." if len(wrong) > 12 else "")))
    counts = {"cells": len(whole_cells), "points": len(whole.points) if numbered and all(numbered) else None}
    for kind, count in counts.items():
        if count is not None and sorted(owned[kind]) != list(range(count)):
            AFaults.append("%s: its pieces do not own each of the single file's %d %s once" % (name, count, kind))


def main():
    arguments = sys.argv[1:]
    files_only = arguments[:1] == ["--files"]
    if files_only:
        arguments = arguments[1:]
    if arguments[0] == "--program":
        pairs = program_exports(*arguments[1:4])
    else:
        pairs = list(zip(arguments[::2], arguments[1::2]))
    faults = []
    files = []
    for single, pieces in pairs:
        found = sorted(glob.glob(os.path.join(pieces, "**", "*.pvtu"), recursive=True))
        if not found:
            faults.append("no partitioned files in " + pieces)
        # The first step of each phase: the steps of a phase share the geometry and its cut.
        firsts = {}
        for path in found:
            key = re.sub(r"_step_[0-9]+", "_step_", path)
            step = int(re.search(r"_step_([0-9]+)", path).group(1)) if "_step_" in path else 0
            if key not in firsts or step < firsts[key][0]:
                firsts[key] = (step, path)
        for path in sorted(path for _, path in firsts.values()):
            counterpart = os.path.join(single, os.path.relpath(path, pieces))[:-len(".pvtu")] + ".vtu"
            files.append((path, counterpart))
            SINGLE[path] = counterpart
    # No file holds NaN in a number array: a value where its data set has none, which ParaView's filters carry into
    # their results (an integral of NaN) and its parallel server into its messages about the arrays' ranges.
    shares_points = {}
    for path, counterpart in files:
        pieces = [os.path.join(os.path.dirname(path), source.decode("utf-8"))
                  for source in re.findall(rb'<Piece Source="([^"]+)"', open(path, "rb").read())]
        for file in [counterpart] + pieces:
            mesh = read_vtu.read(file)
            if file == counterpart:
                used = np.concatenate([np.asarray(c).ravel() for _, c in mesh.cells]) if mesh.cells else np.zeros(0)
                shares_points[counterpart] = len(np.unique(used)) < len(used)
            arrays = list(mesh.point_data.items()) + [(n, np.concatenate(b)) for n, b in mesh.cell_data.items() if b]
            for name, values in arrays:
                if values.dtype.kind == "f" and len(values):
                    nan = int(np.isnan(values.reshape(len(values), -1)).any(axis=1).sum())
                    if nan:
                        faults.append("%s: \"%s\" is NaN at %d of %d" % (os.path.basename(file), name, nan, len(values)))
    for path, counterpart in files:
        check_places(path, counterpart, faults)
    if files_only:
        if faults:
            sys.stderr.write(said_faults(faults))
            sys.exit(1)
        print("%d partitioned files hold the points and cells of their single files that their ids name" % len(files))
        return
    sources = {path: open(path, "rb").read().count(b"<Piece ") for path, _ in files}
    scratch = tempfile.mkdtemp()
    write_own_pieces(files, sources, shares_points, scratch, faults)
    for processes in PROCESSES:
        # Pieces are for as many processes as pieces (or more): one process that reads several pieces holds the
        # cells of their ghost layers twice.
        measured_here = [(path, counterpart) for path, counterpart in files if sources[path] <= processes]
        # Each pair, then ParaView's own pieces of its data (D3 and Redistribute DataSet alone).
        entries = []
        for pair in measured_here:
            entries.extend({"path": f, "full": True} for f in pair)
            if pair[0] in OWN:
                entries.append({"path": OWN[pair[0]], "full": False})
        result = measure_files(entries, processes, faults)
        for path in result:
            MEASURED.setdefault(path, set()).add(processes)
        for path, counterpart in measured_here:
            # A file not measured is a fault already, or ParaView's own pieces of its data were not read either.
            if path not in result or counterpart not in result:
                continue
            split, whole = result[path], result[counterpart]
            name = "%s on %d processes" % (os.path.relpath(path, os.path.dirname(os.path.dirname(path))), processes)
            for key in ("points", "cells", "triangles", "slice_cells", "integrals", "probe", "d3", "redistribute",
                        "clip"):
                # Measured apart from D3 and Redistribute DataSet (APART): those two are not compared.
                if split.get("apart") and key in ("d3", "redistribute"):
                    continue
                split_value, whole_value = split[key], whole[key]
                # D3 keeps the ghost cells of its input as cells of its own (ParaView's own ghosted pieces alike):
                # pieces with ghost layers go through Redistribute DataSet.
                if key == "d3" and shares_points[counterpart] and sources[path] > 1:
                    continue
                # Where every cell has points of its own, the Clip and Redistribute DataSet merge the points of the
                # cells they keep within a data set: the faces between cells of other pieces stay in their surface,
                # those within the single file do not.
                if key in ("clip", "redistribute") and not shares_points[counterpart] and split_value and \
                        whole_value:
                    split_value, whole_value = [{k: v for k, v in x.items() if k != "triangles"}
                                                for x in (split_value, whole_value)]
                if not same(split_value, whole_value):
                    faults.append("%s: %s %s in pieces, %s in the single file" % (name, key, split[key], whole[key]))
            for key in ("integrals",):
                for source in (whole, whole["d3"], whole["redistribute"], whole["clip"], split, split.get("d3"),
                               split.get("redistribute"), split["clip"]):
                    if source and any(v != v for values in source[key].values() for v in values):
                        faults.append("%s: an integral is NaN: %s" % (name, source[key]))
                        break
            point_ids = list(range(whole["points"])) if shares_points[counterpart] else None
            for key, ids in (("point_ids", point_ids), ("cell_ids", list(range(whole["cells"])))):
                if split[key] != ids:
                    faults.append("%s: the %s of the pieces are %s, not %s" %
                                  (name, key, "none" if split[key] is None else "another numbering",
                                   "none" if ids is None else "the single file's %d once each" % len(ids)))
            if sources[path] > 1 and len(split["processes"]) != sources[path]:
                faults.append("%s: %d pieces owned by processes %s" % (name, sources[path], split["processes"]))
    shutil.rmtree(scratch, ignore_errors=True)
    ours, own, single = tally("ours"), tally("own"), tally("single")
    counts = "our pieces ended %d of %d runs, ParaView's own %d of %d, the single files and one-piece files %d of %d" % (
        ours[1], ours[0], own[1], own[0], single[1], single[0])
    print(counts)
    for (path, processes), (started, ended) in sorted(TALLY.items(), key=lambda item: (named(item[0][0]), item[0][1])):
        if ended:
            print("  %s on %d processes: %d of %d" % (named(path), processes, ended, started))
    # Ours that ParaView read on no number of processes, as it read neither its own pieces nor the single file of
    # the same data where it ended theirs: not checked, a fault; those read on another number of processes were
    # compared there.
    for path, processes, what in APART:
        print("%s: D3 and Redistribute DataSet not compared, the rest read like the single file" % what)
    for path, processes, what in UNREAD:
        elsewhere = sorted(MEASURED.get(path, set()) - {processes})
        if elsewhere:
            print("%s: not compared, read on %s processes" % (what, " and ".join(str(n) for n in elsewhere)))
        else:
            faults.append("%s: read on no number of processes" % what)
    p = fisher_greater(ours[1], ours[0], own[1], own[0])
    if ours[1] and p < FISHER_LEVEL:
        faults.append("our pieces end ParaView's runs more often than its own (%s; one-sided Fisher exact p = %.2g)"
                      % (counts, p))
    if faults:
        sys.stderr.write(said_faults(faults))
        sys.exit(1)
    print("%d partitioned files read by %s processes like their single files%s" %
          (len(files), " and ".join(str(p) for p in PROCESSES),
           " (%d not compared on one number of processes: ParaView read its own pieces and the single file of the "
           "same data no better there)" % len(UNREAD) if UNREAD else ""))


if __name__ == "__main__":
    main()
