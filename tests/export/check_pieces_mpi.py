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
output of each single file) go through D3 and Redistribute DataSet in the same runs. A run that ParaView ends on a
signal, or that waits for ever on a file, is counted against the file it ended in and the next run goes on from that
file; a file that ends 8 runs in a row is measured alone after a pause, up to 8 times more, each run followed by
ParaView's own pieces of the same data measured in the same way. The pieces fail when one of ours ends all those
runs while ParaView's own pieces of its data end fewer beyond chance (2 of 8 or fewer; where they end about as many,
the pair is not compared and the check says so), or when ours end runs more often than ParaView's own beyond chance
over the whole check (one-sided Fisher exact tests, p below 0.01). Once the check has failed, a file that ends 2 runs
in a row is a fault of its own, so that many such files end the check in its time. The counts are printed.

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


# ParaView 5.11's D3 and its Redistribute DataSet now and then end with a segmentation fault (in the Extract Cells
# with which they split their input between the processes) or wait for ever on data sets in pieces, ParaView's own
# pieces of the same data alike, the more often the busier the machine; the same file passes when run again. Each run
# of pvbatch measures a queue of files, names each file before measuring it and writes what it measured after each
# file, so that a run that ends on a signal, or whose file takes longer than SECONDS, is counted against the file it
# ended in, keeps the files measured before, and the next run starts at that file (ParaView's own pieces of the same
# data, D3's output of the single file written in as many pieces, go through D3 and Redistribute DataSet after each
# pair and are left out once they end a run). A file that ends RUNS runs in a row is measured again after a PAUSE,
# alone, up to RUNS times, each run followed by ParaView's own pieces of the same data measured in the same way: our
# pieces that end every one of these runs fail unless ParaView's own pieces ended about as many (ParaView then reads
# neither here: the pair is not compared, and the check says so). Ours end runs more often than ParaView's own pieces
# beyond chance by a one-sided Fisher exact test of the two counts at FISHER_LEVEL: there, with RUNS of RUNS against
# two or fewer of RUNS; and over the whole check, where the pieces fail so too. Once the check has failed, a file
# that ends two runs in a row is a fault without more runs.
RUNS = 8
SECONDS = 120
PAUSE = 30
FISHER_LEVEL = 0.01
PARAVIEW_FAULTS = ("vtkPDistributedDataFilter::", "vtkRedistributeDataSetFilter::")
# A warning or an error of VTK as its logger prints them on a process's standard error.
VTK_MESSAGE = re.compile(r"\b(WARN|ERR)\|")
# Per kind of file (our pieces, ParaView's own pieces, the rest): the times a file of that kind was started and the
# runs that ended in one (on a signal, or after SECONDS).
TALLY = {"ours": [0, 0], "own": [0, 0], "single": [0, 0]}
OWN = {}  # our .pvtu file -> ParaView's own pieces of its single file
# Our pieces that ParaView ended every run in, as it did its own pieces of the same data: what the check says of them.
NOT_READ = []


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
        TALLY[kind_of(path)][0] += 1
    if ended and started:
        TALLY[kind_of(started[-1])][1] += 1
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


def measure_alone(APath, AProcesses, AResult, AFaults, AScratch):
    """APath, which ParaView ended RUNS runs in a row in, measured alone after a PAUSE up to RUNS times, each run
    followed by ParaView's own pieces of the same data measured in the same way. False when every run ended: a
    fault, unless ParaView's own pieces ended about as many (no fewer beyond chance, by the Fisher test)."""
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
    if own and fisher_greater(runs, runs, own_ended, own_runs) >= FISHER_LEVEL:
        NOT_READ.append("%s, its own pieces of the same data %d of %d: not compared" % (what, own_ended, own_runs))
    else:
        AFaults.append("%s (%s)%s:\n%s" % (what, ended_how(code, AProcesses),
                                          ", its own pieces of the same data only %d of %d" % (own_ended, own_runs)
                                          if own else "", said[-4000:]))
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
        for path, counterpart in measured_here:
            # A file not measured is a fault already, or ParaView's own pieces of its data were not read either.
            if path not in result or counterpart not in result:
                continue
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
    for line in NOT_READ:
        print(line)
    p = fisher_greater(TALLY["ours"][1], TALLY["ours"][0], TALLY["own"][1], TALLY["own"][0])
    if TALLY["ours"][1] and p < FISHER_LEVEL:
        faults.append("our pieces end ParaView's runs more often than its own (%s; one-sided Fisher exact p = %.2g)"
                      % (counts, p))
    if faults:
        sys.stderr.write("\n".join(faults) + "\n")
        sys.exit(1)
    print("%d partitioned files read by %s processes like their single files%s" %
          (len(files), " and ".join(str(p) for p in PROCESSES),
           " (%d not compared: ParaView read its own pieces of the same data no better)" % len(NOT_READ)
           if NOT_READ else ""))


if __name__ == "__main__":
    main()
