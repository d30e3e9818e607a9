#!/usr/bin/env python3
"""The first picture of the sample box by ResultViewer3D (files and database route) and by ParaView, in turns.

    bench/apps/first_picture_side_by_side.py --program build/apps/ResultViewer3D --project DIR/box.q3d \\
        --box 50 50 67 [--rounds 5] [--cpus 0-7] [--work /tmp/side-by-side]

Each round runs the three one after the other, each pinned to the same processors (taskset), and takes its wall
time and its own peak resident memory (wait4's ru_maxrss: the program alone, not the processes around it); the
medians of the rounds and the ratios of ours to ParaView's are printed last, with the load average before and
after. ParaView (pvpython 5.11) draws the same box from its own mesh (bench/apps/paraview_first_picture.py writes
it once as a .vtu into --work) on an X server of its own that stays up for all rounds, as its offscreen rendering
needs one; ResultViewer3D draws without a display. --project names a box that write-sample-project wrote with
--form=both (the files route opens it, --ENABLE_NDM the database route).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PARAVIEW_SCRIPT = os.path.join(HERE, "paraview_first_picture.py")


def run(command, env, cpus):
    """Wall time in seconds and peak resident memory in MB of one run of command (which must succeed)."""
    if cpus:
        command = ["taskset", "-c", cpus] + command
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s failed:\n%s" % (" ".join(command), output.decode(errors="replace")))
    return seconds, usage.ru_maxrss / 1024.0


def start_x_server():
    """An Xvfb of its own (it picks a free display): the process and its display name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1280x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb gave no display")
    return server, ":" + number


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--project", required=True)
    parser.add_argument("--box", nargs=3, type=int, required=True, metavar=("NX", "NY", "NZ"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpus", default="", help="processors for taskset, e.g. 0-7 (none: all)")
    parser.add_argument("--work", default="", help="folder for the .vtu and the pictures (default: a new one)")
    parser.add_argument("--pvpython", default=shutil.which("pvpython") or "pvpython")
    args = parser.parse_args()

    work = args.work or tempfile.mkdtemp(prefix="side-by-side.")
    os.makedirs(work, exist_ok=True)
    mesh = os.path.join(work, "box-%d-%d-%d.vtu" % tuple(args.box))
    if not os.path.exists(mesh):
        subprocess.run([args.pvpython, PARAVIEW_SCRIPT, "write"] + [str(n) for n in args.box] + [mesh], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ours = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        ours.pop(name, None)
    server, display = start_x_server()
    theirs = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1", DISPLAY=display)
    theirs.pop("XAUTHORITY", None)
    cases = {
        "files": ([args.program, "--picture=" + os.path.join(work, "files.png"), args.project], ours),
        "database": ([args.program, "--picture=" + os.path.join(work, "database.png"), args.project, "--ENABLE_NDM"],
                     ours),
        "paraview": ([args.pvpython, "--force-offscreen-rendering", PARAVIEW_SCRIPT, "picture", mesh,
                      os.path.join(work, "paraview.png")], theirs),
    }
    results = {name: [] for name in cases}
    load_before = os.getloadavg()
    try:
        for round_number in range(args.rounds):
            for name, (command, env) in cases.items():
                # ParaView ends now and then with SIGABRT while it starts on a busy machine: once more then.
                for attempt in range(3):
                    try:
                        seconds, peak = run(command, env, args.cpus)
                        break
                    except RuntimeError:
                        if name != "paraview" or attempt == 2:
                            raise
                results[name].append((seconds, peak))
                print("round %d %-8s %6.2f s %7.1f MB" % (round_number + 1, name, seconds, peak), flush=True)
    finally:
        server.kill()
        server.wait()
    load_after = os.getloadavg()

    medians = {name: (statistics.median(s for s, _ in runs), statistics.median(m for _, m in runs))
               for name, runs in results.items()}
    pv_seconds, pv_peak = medians["paraview"]
    print("\nmedians of %d rounds (processors %s; load average %.1f before, %.1f after):" %
          (args.rounds, args.cpus or "all", load_before[0], load_after[0]))
    for name, (seconds, peak) in medians.items():
        print("  %-8s %6.2f s %7.1f MB   %.2f of ParaView's time, %.2f of its peak memory" %
              (name, seconds, peak, seconds / pv_seconds, peak / pv_peak))
    print("goals: 0.2 of ParaView's time and 0.5 of its peak memory on both routes (%.1f MB)" % (0.5 * pv_peak))
    return 0


if __name__ == "__main__":
    sys.exit(main())
