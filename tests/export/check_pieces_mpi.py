#!/usr/bin/python3
"""ParaView exports in pieces read as ParaView's parallel server reads them, against their single files: every
.pvtu file under each PIECES folder and the .vtu file of the same name under its SINGLE folder go through
measure_pieces_mpi.py under `mpiexec -n 2 pvbatch` and `mpiexec -n 4 pvbatch` (one run each for all of them). The
two must give the same points and cells without ghosts, global ids that number each cell of the single file once
(and each point, where the data set's cells share points; where every cell has points of its own there are no
point ids), the same surface triangles and slice, the same integrals and probed values, the same after D3 (where the
pieces have no ghost layers: D3 keeps them as cells of its own) and Redistribute DataSet (surface triangles,
integrals) and after a Clip (surface triangles, integrals), and a data set in several pieces
must be spread over as many processes as it has pieces (pieces are compared on at least as many processes as they
are; where every cell has points of its own the surfaces of the Clip and of Redistribute DataSet are left out: they
merge the points of their cells within one data set, so that the faces between pieces stay). No file, single or piece, holds NaN in
a floating-point array (a value where the data set has none), and no integral is NaN. Any message of VTK or
ParaView, or anything on the processes' standard error, is a fault. ParaView's own pieces of the same data (D3's
output of each single file) go through D3 and Redistribute DataSet in the same runs: a run that ParaView ends on a
signal is counted against the file it ended in, and the pieces fail when ours end runs more often than ParaView's own
beyond chance (one-sided Fisher exact test, p below 0.01) or a batch ends so on every try. The counts are printed.

  check_pieces_mpi.py SINGLE PIECES [SINGLE PIECES ...]
  check_pieces_mpi.py --program WRITE-SAMPLE-PROJECT RESULTVIEWER3D WORKFOLDER
      writes the sample box and strip (with structures) and exports each with the program's --paraview, once in
      single files and once in two pieces (--paraview-pieces=2), then checks the pairs as above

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
PROCESSES = (2, 4)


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


# Pairs of files a run of pvbatch measures, and the runs a batch is given. ParaView 5.11's D3 and its Redistribute
# DataSet now and then end with a segmentation fault in their redistribution or their exchange of ghost cells on
# data sets in pieces, or wait for ever: a batch that ends so, or takes longer than SECONDS, is measured again (up to
# RUNS times, then pair by pair). ParaView's own pieces of the same data (D3's output of the single file, written in
# as many pieces) go through D3 and Redistribute DataSet in the same runs, each after the pair it belongs to: each
# run names the file it is measuring, so that a run that ends so is counted against the file it ended in. The
# pieces fail when a batch ends so on every try, or when ours end ParaView's runs more often than its own pieces
# beyond chance: a one-sided Fisher exact test of the two counts over the whole check, at FISHER_LEVEL.
BATCH = 4
RUNS = 8
SECONDS = 120
FISHER_LEVEL = 0.01
PARAVIEW_FAULTS = ("vtkPDistributedDataFilter::", "vtkRedistributeDataSetFilter::")
# Per kind of file (our pieces, ParaView's own pieces, the rest): the times a file of that kind was started and the
# runs that ended in one (on a signal, or after SECONDS).
TALLY = {"ours": [0, 0], "own": [0, 0], "single": [0, 0]}
OWN = {}  # our .pvtu file -> ParaView's own pieces of its single file


def kind_of(APath):
    if APath in OWN.values():
        return "own"
    return "ours" if APath.endswith(".pvtu") and APath in OWN else "single"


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


def run_processes(AArguments):
    """The processes' exit code and standard error (None, "" when they took longer than SECONDS: then ended)."""
    with subprocess.Popen(AArguments, env=environment(), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                          start_new_session=True) as run:
        try:
            _, said = run.communicate(timeout=SECONDS)
            return run.returncode, said
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.communicate()
            return None, ""


def run_measure(APairs, AProcesses, AFaults):
    """What measure_pieces_mpi.py finds in the files of the pairs on AProcesses processes; None after a fault.

    A batch of several pairs that ParaView ends on a signal every time (its faults come far more often on a busy
    machine, and each pair of a batch is another chance of one) is measured again pair by pair."""
    if len(APairs) > 1:
        crashes = []
        measured = run_measure_once(APairs, AProcesses, crashes)
        if measured is not None or not crashes or not all(c.startswith(CRASHED % AProcesses) for c in crashes):
            AFaults.extend(crashes)
            return measured
        result = {}
        for pair in APairs:
            measured = run_measure_once([pair], AProcesses, AFaults)
            if measured is None:
                return None
            result.update(measured)
        return result
    return run_measure_once(APairs, AProcesses, AFaults)


CRASHED = "pvbatch under mpiexec -n %d ended on a signal"


def run_measure_once(APairs, AProcesses, AFaults):
    """run_measure over one batch, measured again (up to RUNS times) when ParaView ends in its own fault."""
    with tempfile.TemporaryDirectory() as scratch:
        listing = os.path.join(scratch, "files.json")
        measured = os.path.join(scratch, "measured.json")
        progress = os.path.join(scratch, "progress.txt")
        # Each pair, then ParaView's own pieces of its data (D3 and Redistribute DataSet alone).
        entries = []
        for pair in APairs:
            entries.extend({"path": f, "full": True} for f in pair)
            if pair[0] in OWN:
                entries.append({"path": OWN[pair[0]], "full": False})
        for _ in range(RUNS):
            json.dump(entries, open(listing, "w"))
            open(progress, "w").close()
            code, said = run_processes(["mpiexec", "-n", str(AProcesses), "pvbatch",
                                        os.path.join(HERE, "measure_pieces_mpi.py"), listing, measured, progress])
            # A run that ends on a signal (mpiexec gives 128 and more, as 139 for a segmentation fault) or takes too
            # long is counted against the file it ended in; a fault of our files repeats every time.
            crashed = code is not None and (code >= 128 or code < 0)
            started = open(progress).read().split("\n")[:-1]
            for path in started:
                TALLY[kind_of(path)][0] += 1
            if started and (crashed or code is None):
                TALLY[kind_of(started[-1])][1] += 1
                # ParaView's own pieces that ended a run are left out of the batch's later runs.
                if kind_of(started[-1]) == "own":
                    entries = [entry for entry in entries if entry["path"] != started[-1]]
            if code == 0 or (code is not None and not crashed and not any(f in said for f in PARAVIEW_FAULTS)):
                break
            # A moment for what kept the machine busy to pass.
            time.sleep(2)
        if code is None:
            AFaults.append("pvbatch under mpiexec -n %d took longer than %d s, %d times" % (AProcesses, SECONDS, RUNS))
            return None
        if code != 0:
            what = (CRASHED % AProcesses + " (%d), %d times" % (code, RUNS)) if crashed else \
                "pvbatch under mpiexec -n %d failed (%d)" % (AProcesses, code)
            AFaults.append("%s on %s:\n%s" % (what, [os.path.basename(pair[0]) for pair in APairs], said[-4000:]))
            return None
        if said.strip():
            AFaults.append("the %d processes said:\n%s" % (AProcesses, said.strip()[-4000:]))
        result = json.load(open(measured))
    for path, measured_file in result.items():
        if kind_of(path) != "own" and measured_file["messages"].strip():
            AFaults.append("VTK said on %d processes of %s:\n%s" % (AProcesses, os.path.basename(path),
                                                                     measured_file["messages"].strip()))
    return result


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
    # No file holds NaN in a number array: a value where its data set has none, which ParaView's filters carry into
    # their results (an integral of NaN) and its parallel server into its messages about the arrays' ranges.
    sys.path.insert(0, HERE)
    import read_vtu  # noqa: E402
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
    sources = {path: open(path, "rb").read().count(b"<Piece ") for path, _ in files}
    scratch = tempfile.mkdtemp()
    write_own_pieces(files, sources, shares_points, scratch, faults)
    for processes in PROCESSES:
        result = {}
        # Pieces are for as many processes as pieces (or more): one process that reads several pieces holds the
        # cells of their ghost layers twice.
        measured_here = [(path, counterpart) for path, counterpart in files if sources[path] <= processes]
        for batch in range(0, len(measured_here), BATCH):
            measured = run_measure(measured_here[batch:batch + BATCH], processes, faults)
            if measured is None:
                result = {}
                break
            result.update(measured)
        for path, counterpart in measured_here if result else []:
            split, whole = result[path], result[counterpart]
            name = "%s on %d processes" % (os.path.relpath(path, os.path.dirname(os.path.dirname(path))), processes)
            for key in ("points", "cells", "triangles", "slice_cells", "integrals", "probe", "d3", "redistribute",
                        "clip"):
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
                for source in (whole, whole["d3"], whole["redistribute"], whole["clip"], split, split["d3"],
                               split["redistribute"], split["clip"]):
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
    counts = "our pieces ended %d of %d runs, ParaView's own %d of %d, the single files and one-piece files %d of %d" % (
        TALLY["ours"][1], TALLY["ours"][0], TALLY["own"][1], TALLY["own"][0], TALLY["single"][1], TALLY["single"][0])
    print(counts)
    p = fisher_greater(TALLY["ours"][1], TALLY["ours"][0], TALLY["own"][1], TALLY["own"][0])
    if TALLY["ours"][1] and p < FISHER_LEVEL:
        faults.append("our pieces end ParaView's runs more often than its own (%s; one-sided Fisher exact p = %.2g)"
                      % (counts, p))
    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        sys.exit(1)
    print("%d partitioned files read by %s processes like their single files" %
          (len(files), " and ".join(str(p) for p in PROCESSES)))


if __name__ == "__main__":
    main()
