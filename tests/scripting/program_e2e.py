#!/usr/bin/env python3
"""The program's scripting server end to end: writes the box sample, starts
ResultViewer3D on it with --scripting-port and drives it with real clients.

  program_e2e.py routes --program P --writer W --work DIR --curl DIR
      plain (empty password file): the curl scripts and client.py over every
      route; with the default password: client.py again, encrypted; a password
      file that others may read is refused.
  program_e2e.py window --program P --writer W --work DIR
      the main window on the box (an X server needed): Options, "Remote
      scripting..." switches the server on at a free port; client.py lists the
      project's phases and runs a command that changes the view; a request
      while the dialog is open again answers 503; the dialog switches the
      server off and the port is closed; the port is kept in the settings;
      Help, "Disclaimer..." shows the disclaimer.
  program_e2e.py damaged-step --program P --writer W --work DIR
      the box whose step 5 is cut short (an X server needed): "set
      Plot_1.Step Step_5" over the server fails three times with the Steps
      box's words, the plot keeping the step shown; a readable step is set.
  program_e2e.py damaged-last-step --program P --writer W --work DIR
      the box whose last step (5) is cut short, served on either route: the
      program opens it at step 4, says which step could not be read and why,
      serves its steps and stops cleanly.
  program_e2e.py load --program P --writer W --work DIR [--requests N]
      8 clients at once, valid and malformed requests mixed: every valid answer
      equals the same request's answer from one client alone; nothing crashes
      or hangs; no reply and no line of the error output holds the password;
      the server stops cleanly.
  program_e2e.py attack --program P --writer W --work DIR
      requests and connections meant to take the server's memory or shut out
      new clients, over raw sockets: one command of many tokens, of deep
      brackets, of a long member chain; long texts to commands, members and
      beside peeklast; a form field beyond the longest text; slow readers of
      big replies; half-sent requests filling every connection; all with a
      busy process on every processor beside the server. Each is answered with
      its status, the server stays within 256 MB above its idle size during
      and gives its memory back after, and a new client is served within 1 s.
  program_e2e.py mixes --program P --writer W --work DIR [--seed N] [--rounds N] [--materials N]
      random mixes of the attack shapes (lists of a project of many materials
      read or not, thousands of "info", brackets to tokenize unread, hundreds
      of thousands of unknown names, long property names, bodies announced or
      coming a byte at a time, half-sent headers, slow readers, long texts)
      and of guessed passwords sent many at once or one after another, drawn
      from a printed seed (every shape once at least, sizes, counts, kinds and
      timing at random), with a busy process on every processor, against two
      servers (one plain, one with a password). Fails when a newcomer's small
      request waits past 1 s, a newcomer's body above 64 KB that holds little
      is not served, a server passes 256 MB above its idle size, guesses get
      more than a few verdicts a second or the right password is answered
      before the failures sent with it.
  program_e2e.py many-materials --program P --writer W --work DIR
      a box of 1,500 materials (written in a folder of its own under DIR):
      the first echo of each phase and clients listing members of a few
      materials at once, with a busy process on every processor: each answered
      200 with what it asked, within 256 MB above the idle size and giving it
      back after, and a new client served within 1 s meanwhile.
"""
import argparse
import atexit
import json
import os
import random
import resource
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import client as qc  # noqa: E402


PORTS_GIVEN = set()


def free_port():
    """A port no one listens on, below the kernel's range for outgoing connections: a port from that range
    (bind to 0) may be handed to another test's client between this check and the program's own bind."""
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            lowest_outgoing = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        lowest_outgoing = 32768
    low = 20000 if lowest_outgoing > 21000 else 1024
    while True:
        port = random.randrange(low, lowest_outgoing)
        if port in PORTS_GIVEN:
            continue
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
        PORTS_GIVEN.add(port)
        return port


RUNNING = []
BUSY = []


def end_running():
    end_busy()
    for program in RUNNING:
        if program.process.poll() is None:
            program.process.kill()
            program.process.wait()


def start_busy(seconds):
    """A process spinning on every processor beside the server, each ending by itself after the time at the latest,
    or as soon as this test ends however it ends (killed by a timeout too), so that no later test runs beside them."""
    loop = ("import os, time\nend = time.time() + %f\nparent = os.getppid()\n"
            "while time.time() < end and os.getppid() == parent:\n    pass\n" % seconds)
    for _ in range(len(os.sched_getaffinity(0)) or 1):
        BUSY.append(subprocess.Popen([sys.executable, "-c", loop], stdin=subprocess.DEVNULL))


def end_busy():
    while BUSY:
        process = BUSY.pop()
        if process.poll() is None:
            process.kill()
        process.wait()


class Program:
    """The program serving the box sample; its password file as asked."""

    def __init__(self, args, name, secret=None, secret_mode=0o600, open_files=None, project=None, extra=()):
        self.work = os.path.join(args.work, name)
        config = os.path.join(self.work, "config")
        os.makedirs(os.path.join(config, "qvx-registry"), exist_ok=True)
        secret_file = os.path.join(config, "qvx-registry", "remote-scripting.secret")
        if os.path.exists(secret_file):
            os.remove(secret_file)
        if secret is not None:
            with open(os.open(secret_file, os.O_WRONLY | os.O_CREAT, 0o600), "w") as f:
                f.write(secret)
            os.chmod(secret_file, secret_mode)
        # The program keeps the display it was started on (xvfb-run's under CTest), as a user's would.
        self.env = dict(os.environ, XDG_CONFIG_HOME=config)
        # A lower limit of open files gives the server fewer connections (the attack test fills them).
        self.limit = ((lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files)))
                      if open_files else None)
        self.command = [args.program, project or args.project] + list(extra)
        self.start()
        RUNNING.append(self)

    def start(self):
        self.port = free_port()
        self.out = open(os.path.join(self.work, "stdout.txt"), "w+")
        self.err = open(os.path.join(self.work, "stderr.txt"), "w+")
        self.process = subprocess.Popen(self.command[:2] + ["--scripting-port=%d" % self.port] + self.command[2:],
                                        cwd=self.work, env=self.env, stdout=self.out, stderr=self.err,
                                        preexec_fn=self.limit)

    def wait_active(self, timeout=120):
        deadline = time.time() + timeout
        tries = 1
        while time.time() < deadline:
            if self.process.poll() is not None:
                # Another process on this machine took the port first: the program is started again on
                # another one, as a user would choose another port.
                if tries < 5 and "Port %d on 127.0.0.1 cannot be opened." % self.port in self.outputs()[1]:
                    tries += 1
                    self.start()
                    continue
                return None
            with open(self.out.name) as f:
                for line in f:
                    if line.startswith("SERVER ACTIVE on port %d" % self.port):
                        return line.strip()
            time.sleep(0.1)
        raise AssertionError("the server did not start in %d s" % timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            code = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the server did not stop within 60 s of SIGTERM")
        return code

    def outputs(self):
        with open(self.out.name) as f, open(self.err.name) as g:
            return f.read(), g.read()


def write_sample(args):
    samples = os.path.join(args.work, "samples")
    subprocess.run([args.writer, "--box=6,6,3", samples], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(samples, "box.q3d")


def write_box_cut_at_step5(args, samples):
    """The box in samples with its last step's file (5) cut to its first 1000 bytes: the project and that file."""
    subprocess.run([args.writer, "--only=box", samples], check=True, stdout=subprocess.DEVNULL)
    step5 = os.path.join(samples, "box.q3dat", "data.005")
    with open(step5, "rb") as f:
        head = f.read(1000)
    with open(step5, "wb") as f:
        f.write(head)
    return os.path.join(samples, "box.q3d"), step5


def fail(message, program=None):
    if program:
        out, err = program.outputs()
        message += "\n--- output:\n" + out[-3000:] + "\n--- errors:\n" + err[-3000:]
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def routes(args):
    # Plain: curl and client.py.
    plain = Program(args, "plain", secret="")
    line = plain.wait_active()
    if not line or not line.endswith("(UNSECURED)"):
        fail("plain server: %r" % line, plain)
    for script in sorted(os.listdir(args.curl)):
        env = dict(os.environ, PORT=str(plain.port), PROJECT=args.project)
        result = subprocess.run(["sh", os.path.join(args.curl, script)], env=env, capture_output=True, text=True)
        if result.returncode != 0:
            fail("curl script %s failed:\n%s%s" % (script, result.stdout, result.stderr), plain)
    result = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "client.py"), "check",
                             "--port", str(plain.port), "--password", "none", "--project", args.project],
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("client.py (plain) failed:\n" + result.stdout + result.stderr, plain)
    code = plain.stop()
    out, _ = plain.outputs()
    if code != 0 or "The scripting server stopped." not in out:
        fail("the plain server did not stop cleanly (%d)" % code, plain)

    # Encrypted with the default password.
    secured = Program(args, "secured")
    line = secured.wait_active()
    if not line or not line.endswith("(SECURED)"):
        fail("secured server: %r" % line, secured)
    result = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "client.py"), "check",
                             "--port", str(secured.port), "--password", "default", "--project", args.project],
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail("client.py (encrypted) failed:\n" + result.stdout + result.stderr, secured)
    code = secured.stop()
    out, err = secured.outputs()
    if code != 0:
        fail("the secured server ended with %d" % code, secured)
    if qc.default_password() in out + err:
        fail("the password shows in the program's output", secured)

    # A password file others may read is refused.
    loose = Program(args, "loose", secret="a password", secret_mode=0o644)
    line = loose.wait_active()
    code = loose.stop()
    _, err = loose.outputs()
    if line is not None or code == 0 or "mode 600" not in err:
        fail("a readable password file was not refused (%r, %d)" % (line, code), loose)
    if "a password" in err:
        fail("the refused password shows in the error output", loose)
    print("routes: curl and client.py passed")


def load(args):
    password = qc.default_password()
    program = Program(args, "load")
    if not program.wait_active():
        fail("the server did not start", program)
    one = qc.Client(port=program.port, password=password)
    status, _, named = one.request("namedobjects", {"namedobjects": ["Phases", "ProjectHelper_1"]})
    phases = named["namedobjects"]["Phases"]["returnedobject"]["guid"]
    helper = named["namedobjects"]["ProjectHelper_1"]["returnedobject"]["guid"]
    _, _, listed = one.request("list", {"listqueries": [{"method": "sublist", "guid": phases}]})
    phase = listed["listqueries"][0]["outputdata"][0]["guid"]
    _, _, members = one.request("members", {"members": [phase]})
    props = members["queries"][phase]["properties"]
    enums = [p["guid"] for p in props.values() if p["type"].startswith("enum.")] or [phase]
    valid = [
        ("commands", {"commands": ["info"]}),
        ("commands", {"commands": ["info " + helper]}),
        ("members", {"members": ["", phase]}),
        ("propertyvalues", {"propertyvalues": [phase]}),
        ("propertyvalues", {"propertyvalues": [{"owner": phase, "propertynames": list(props)[:3]}]}),
        ("list", {"listqueries": [{"method": "count", "guid": phases}, {"method": "sublist", "guid": phases,
                                                                        "startindex": -2}]}),
        ("enumeration", {"enumeration": enums[:1]}),
        ("namedobjects", {"namedobjects": ["Phases", "Nobody"]}),
        ("tokenizer", {"tokenize": ["set Phases.x (1, 2)"]}),
    ]
    expected = [one.request(route, action) for route, action in valid]
    for (route, _), answer in zip(valid, expected):
        if answer[0] != 200:
            fail("the single client's %s answered %d %s" % (route, answer[0], answer[1]), program)

    failures = []
    lock = threading.Lock()
    counts = {"valid": 0, "malformed": 0}

    def note(message):
        with lock:
            if len(failures) < 20:
                failures.append(message)

    def worker(seed):
        rng = random.Random(seed)
        c = qc.Client(port=program.port, password=password)
        wrong = qc.Client(port=program.port, password="wrong password")
        # A wrong password once per client: the server answers them ever later, on purpose.
        oversized_sent = guessed = False
        for _ in range(args.requests):
            kind = rng.random()
            try:
                if kind < 0.7:
                    i = rng.randrange(len(valid))
                    answer = c.request(*valid[i])
                    if answer != expected[i]:
                        note("%s: %r differs from %r" % (valid[i][0], answer[:2], expected[i][:2]))
                    with lock:
                        counts["valid"] += 1
                    continue
                with lock:
                    counts["malformed"] += 1
                choice = rng.randrange(6)
                if choice == 0:
                    reply, _ = c.raw("POST", "commands", data=b'{"action": [', headers={"Content-Type": "application/json"})
                    status, body = reply.status_code, reply.text
                elif choice == 1:
                    reply, _ = c.raw("POST", "members", json={"Code": "!!"})
                    status, body = reply.status_code, reply.text
                elif choice == 2 and not guessed:
                    guessed = True
                    status, _, body = wrong.request("members", {"members": [""]})
                    body = json.dumps(body)
                    if status != 401:
                        note("a wrong password answered %d" % status)
                elif choice == 3:
                    status, _, body = c.request("namedobjects", {"namedobjects": ["Phases", "Phases"]})
                    body = json.dumps(body)
                    if status != 400:
                        note("duplicate names answered %d" % status)
                elif choice == 4:
                    status, _, body = c.request("list", {"listqueries": "x"})
                    body = json.dumps(body)
                elif not oversized_sent:
                    oversized_sent = True
                    reply, _ = c.raw("POST", "commands", data=b" " * (65 * 1024 * 1024),
                                     headers={"Content-Type": "application/json"})
                    status, body = reply.status_code, reply.text
                    if status != 413:
                        note("an oversized body answered %d" % status)
                else:
                    reply, _ = c.raw("GET", "exceptions?action.name=peeklast")
                    status, body = reply.status_code, reply.text
                if status >= 500 and status != 500:
                    note("status %d" % status)
                if password in body:
                    note("a reply holds the password")
            except Exception as error:  # a hang or a dropped connection
                note("request failed: %r" % error)
                c = qc.Client(port=program.port, password=password)

    start = time.time()
    threads = [threading.Thread(target=worker, args=(n,)) for n in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join(timeout=1800)
        if t.is_alive():
            failures.append("a client hangs")
    seconds = time.time() - start
    alive = program.process.poll() is None
    code = program.stop()
    out, err = program.outputs()
    if not alive:
        failures.append("the program ended during the load")
    if code != 0 or "The scripting server stopped." not in out:
        failures.append("the server did not stop cleanly (%d)" % code)
    if password in out + err:
        failures.append("the password shows in the program's output")
    if failures:
        fail("load test: " + "\n".join(failures), program)
    total = counts["valid"] + counts["malformed"]
    print("load: %d requests (%d valid, %d malformed) from 8 clients in %.1f s, %.0f requests/s"
          % (total, counts["valid"], counts["malformed"], seconds, total / seconds))


def window(args):
    work = os.path.join(args.work, "window")
    config = os.path.join(work, "home", "config")
    os.makedirs(os.path.join(config, "qvx-registry"), exist_ok=True)
    for name in os.listdir(work):
        if name.startswith("turn"):
            os.remove(os.path.join(work, name))
    with open(os.open(os.path.join(config, "qvx-registry", "remote-scripting.secret"),
                      os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w"):
        pass
    port = free_port()
    pictures = args.pictures or work
    os.makedirs(pictures, exist_ok=True)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write("""frame
menu Remote scripting...
window frmRemoteScripting
check Serve remote scripting requests on
spin {port}
grab frmRemoteScripting {pictures}/remote-scripting.png
press OK
grab-view {work}/remote-before.png
wait-file {work}/turn0
pause 500
grab-view {work}/remote-scaled.png
wait-file {work}/turn1
menu Remote scripting...
window frmRemoteScripting
grab frmRemoteScripting {pictures}/remote-scripting-active.png
wait-file {work}/turn2
check Serve remote scripting requests off
press OK
wait-file {work}/turn3
menu Disclaimer...
window frmDisclaimer
grab frmDisclaimer {pictures}/disclaimer.png
close frmDisclaimer
close TZirVstMainForm
""".format(port=port, pictures=pictures, work=work))
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(work, "home", "data"), QVX_UI_SCRIPT=script)
    program = Program.__new__(Program)
    program.work = work
    program.port = port
    program.out = open(os.path.join(work, "stdout.txt"), "w+")
    program.err = open(os.path.join(work, "stderr.txt"), "w+")
    program.process = subprocess.Popen([args.program, args.project, "--AUTOMATED_TESTS_RUNNING"], cwd=work, env=env,
                                       stdout=program.out, stderr=program.err)
    RUNNING.append(program)

    def wait_step(step, timeout=120):
        deadline = time.time() + timeout
        while time.time() < deadline:
            out, _ = program.outputs()
            if "Script: " + step + "\n" in out:
                return
            if program.process.poll() is not None:
                fail("the program ended (%d) before the step %r" % (program.process.returncode, step), program)
            time.sleep(0.1)
        fail("the step %r was not done in %d s" % (step, timeout), program)

    def turn(n):
        open(os.path.join(work, "turn%d" % n), "w").close()

    wait_step("press OK")
    c = qc.Client(port=port, password="")
    deadline = time.time() + 30
    while True:
        try:
            status, reason, named = c.request("namedobjects", {"namedobjects": ["Phases", "Plots"]})
            break
        except Exception:
            if time.time() > deadline:
                fail("the window's server does not answer on port %d" % port, program)
            time.sleep(0.2)
    if status != 200:
        fail("namedobjects answered %d %s" % (status, reason), program)
    phases = named["namedobjects"]["Phases"]["returnedobject"]["guid"]
    plots = named["namedobjects"]["Plots"]["returnedobject"]["guid"]
    status, reason, listed = c.request("list", {"listqueries": [{"method": "sublist", "guid": phases},
                                                                {"method": "sublist", "guid": plots}]})
    if status != 200 or len(listed["listqueries"][0]["outputdata"]) < 2:
        fail("the phases were not listed: %d %s %r" % (status, reason, listed), program)
    shown = listed["listqueries"][1]["outputdata"]
    if not shown:
        fail("the window's project lists no plot", program)
    plot = shown[0]["guid"]
    status, reason, reply = c.request("commands", {"commands": ["set %s.DrawFrame False" % plot]})
    if status != 200 or not reply["commands"][0]["feedback"]["success"]:
        fail("the view's command failed: %d %s %r" % (status, reason, reply), program)
    status, _, reply = c.request("propertyvalues", {"propertyvalues": [{"owner": plot, "propertynames": ["DrawFrame"]}]})
    if reply["queries"][0][plot]["properties"]["DrawFrame"] is not False:
        fail("the view still draws its frame: %r" % reply, program)
    # A scale factor set over the server shows in the view at once, with nothing else redrawing it.
    wait_step("grab-view %s/remote-before.png" % work)
    status, reason, reply = c.request("commands", {"commands": ["set %s.ScaleFactor 5" % plot]})
    if status != 200 or not reply["commands"][0]["feedback"]["success"]:
        fail("the scale factor was not set: %d %s %r" % (status, reason, reply), program)
    turn(0)
    wait_step("grab-view %s/remote-scaled.png" % work)
    with open(os.path.join(work, "remote-before.png"), "rb") as before, \
            open(os.path.join(work, "remote-scaled.png"), "rb") as scaled:
        if before.read() == scaled.read():
            fail("the view does not show the scale factor set over the server", program)
    turn(1)
    # The dialog is modal again: requests that run on the user-interface thread are answered busy.
    wait_step("grab frmRemoteScripting %s/remote-scripting-active.png" % pictures)
    status, reason, _ = c.request("namedobjects", {"namedobjects": ["Phases"]})
    if status != 503:
        fail("a request while the dialog is open answered %d %s" % (status, reason), program)
    turn(2)
    wait_step("check Serve remote scripting requests off")
    deadline = time.time() + 30
    while True:
        with socket.socket() as s:
            s.settimeout(2)
            if s.connect_ex(("127.0.0.1", port)) != 0:
                break
        if time.time() > deadline:
            fail("the port %d stays open after the server was switched off" % port, program)
        time.sleep(0.2)
    turn(3)
    try:
        code = program.process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        fail("the program did not end after its window was closed", program)
    if code != 0:
        fail("the program ended with %d" % code, program)
    for picture in ("remote-scripting.png", "remote-scripting-active.png", "disclaimer.png"):
        if not os.path.getsize(os.path.join(pictures, picture)):
            fail("no picture " + picture, program)
    settings = ""
    for root, _, files in os.walk(os.path.join(config, "qvx-registry")):
        for name in files:
            if name.endswith(".json"):
                with open(os.path.join(root, name)) as f:
                    settings += f.read()
    if "RemoteScriptingPort" not in settings or str(port) not in settings:
        fail("the port is not kept in the user's settings", program)
    print("window: the dialog switched the server on and off; client.py listed and changed the view")


def damaged_step(args):
    """A step that cannot be read, set on the view's plot over the server: refused each time in the Steps box's
    words, the plot keeping the step shown, the window staying there and answering."""
    work = os.path.join(args.work, "damaged")
    config = os.path.join(work, "home", "config")
    os.makedirs(os.path.join(config, "qvx-registry"), exist_ok=True)
    project, _ = write_box_cut_at_step5(args, os.path.join(work, "samples"))
    done = os.path.join(work, "done")
    if os.path.exists(done):
        os.remove(done)
    with open(os.open(os.path.join(config, "qvx-registry", "remote-scripting.secret"),
                      os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w"):
        pass
    port = free_port()
    script = os.path.join(work, "script.txt")
    # The project opens at step 4, said in one box (the step shown and why); then the server's turn.
    with open(script, "w") as f:
        f.write("answer OK\nframe\nmenu Remote scripting...\nwindow frmRemoteScripting\n"
                "check Serve remote scripting requests on\nspin %d\npress OK\nwait-file %s\npause 500\nviews\n"
                "combo cbSteps\nclose TZirVstMainForm\n" % (port, done))
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(work, "home", "data"), QVX_UI_SCRIPT=script)
    program = Program.__new__(Program)
    program.work = work
    program.port = port
    program.out = open(os.path.join(work, "stdout.txt"), "w+")
    program.err = open(os.path.join(work, "stderr.txt"), "w+")
    program.process = subprocess.Popen([args.program, project, "--AUTOMATED_TESTS_RUNNING"], cwd=work, env=env,
                                       stdout=program.out, stderr=program.err)
    RUNNING.append(program)
    deadline = time.time() + 120
    while "Script: press OK\n" not in program.outputs()[0]:
        if time.time() > deadline or program.process.poll() is not None:
            fail("the window's server was not switched on", program)
        time.sleep(0.1)
    c = qc.Client(port=port, password="")
    while True:
        try:
            c.request("namedobjects", {"namedobjects": ["Phases"]})
            break
        except Exception:
            if time.time() > deadline:
                fail("the window's server does not answer on port %d" % port, program)
            time.sleep(0.2)

    _, _, named = c.request("namedobjects", {"namedobjects": ["Plot_1", "Step_4", "Step_1"]})
    plot = named["namedobjects"]["Plot_1"]["returnedobject"]["guid"]
    shown = named["namedobjects"]["Step_4"]["returnedobject"]["guid"]
    first = named["namedobjects"]["Step_1"]["returnedobject"]["guid"]

    def step_shown():
        status, reason, reply = c.request("propertyvalues",
                                          {"propertyvalues": [{"owner": plot, "propertynames": ["Step"]}]})
        if status != 200 or not reply["queries"][0][plot]["success"]:
            fail("the plot's step could not be read: %d %s %r" % (status, reason, reply), program)
        return json.dumps(reply["queries"][0][plot]["properties"]["Step"], sort_keys=True)

    before = step_shown()
    if shown not in before:
        fail("the plot's step is not the step shown (%s): %s" % (shown, before), program)
    for attempt in range(3):
        status, reason, reply = c.request("commands", {"commands": ["set Plot_1.Step Step_5"]})
        feedback = reply["commands"][0]["feedback"] if status == 200 else {}
        if status != 200 or feedback.get("success"):
            fail("setting the unreadable step was reported done (%d): %d %s %r" % (attempt + 1, status, reason,
                                                                                   reply), program)
        if "Step 5 cannot be read; the project stays at step 4." not in json.dumps(feedback, ensure_ascii=False):
            fail("the failure does not say what the Steps box says: %r" % feedback, program)
        if step_shown() != before:
            fail("the plot's step changed with the refused set: %s against %s" % (step_shown(), before), program)
    status, reason, reply = c.request("commands", {"commands": ["set Plot_1.Step Step_1"]})
    if status != 200 or not reply["commands"][0]["feedback"]["success"]:
        fail("a readable step was not set: %d %s %r" % (status, reason, reply), program)
    deadline = time.time() + 30
    while first not in step_shown():
        if time.time() > deadline:
            fail("the plot does not read the step set: %s" % step_shown(), program)
        time.sleep(0.2)
    open(done, "w").close()
    try:
        code = program.process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        fail("the program did not end after its window was closed", program)
    out, _ = program.outputs()
    if code != 0 or "Script: close TZirVstMainForm" not in out:
        fail("the program ended with %d" % code, program)
    if "View: box - Calculation results, Excavation [Phase_1] (1/1), Deformed mesh" not in out:
        fail("the view does not show the readable step set after the refusals", program)
    if "Message:" in out.split("Script: frame", 1)[1]:
        fail("the refused step was loaded and its file's problem shown", program)
    print("damaged-step: the unreadable step was refused three times in the Steps box's words")


def damaged_last_step(args):
    """The box whose last step is cut short, served on both routes: opened at step 4, the damaged step said."""
    project, step5 = write_box_cut_at_step5(args, os.path.join(args.work, "damaged-last-step"))
    for route, extra in (("files", ()), ("database", ("--ENABLE_NDM",))):
        program = Program(args, "damaged-last-step-" + route, secret="", project=project, extra=extra)
        if not program.wait_active():
            fail("the %s route did not serve the project (ended with %r)" % (route, program.process.poll()), program)
        c = qc.Client(port=program.port, password="")
        status, _, reply = c.request("namedobjects", {"namedobjects": ["Phases", "Step_4"]})
        if status != 200 or not all(o["success"] for o in reply["namedobjects"].values()):
            fail("the %s route's server does not answer: %d %r" % (route, status, reply), program)
        code = program.stop()
        out, err = program.outputs()
        if code != 0:
            fail("the %s route's server ended with %d" % (route, code), program)
        for said, where in (("  step shown: 4 (phase 2 ", out), ("  step 5 could not be read\n", out),
                            ("Step 5 could not be read; the project is shown at step 4.", err),
                            ("Could not read " + step5, err)):
            if where.count(said) != 1:
                fail("the %s route does not say %r once" % (route, said), program)
    print("damaged-last-step: both routes served the box at step 4 and said that step 5 could not be read")


MB = 1 << 20
# Above the server's idle size: at most this while any attack runs, and this
# long after one ends at most KEPT_AFTER.
ATTACK_BUDGET = 256 * MB
KEPT_AFTER = 48 * MB


def status_of(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return 0


def reset_peak(pid):
    with open("/proc/%d/clear_refs" % pid, "w") as f:
        f.write("5")


def raw_request(port, path, body, timeout=60.0, content_type="application/json"):
    """One POST of a body (JSON unless said) on a new connection; (status, reason) of the reply, (0, what befell
    it) for none."""
    data = body.encode() if isinstance(body, str) else body
    head = ("POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: %s\r\n"
            "Content-Length: %d\r\nConnection: close\r\n\r\n" % (path, content_type, len(data))).encode()
    begun = time.time()
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        connected = time.time()
        ended = "closed"
        try:
            s.sendall(head + data)
        except OSError as error:
            ended = "sending: %s" % error
        reply = b""
        try:
            while b"\r\n\r\n" not in reply:
                got = s.recv(65536)
                if not got:
                    break
                reply += got
        except OSError as error:
            ended = str(error)
    if not reply.startswith(b"HTTP/1.1 "):
        return 0, "%s after %.2f s (connected in %.2f s, %d bytes)" % (ended, time.time() - begun, connected - begun,
                                                                       len(reply))
    reason = ""
    for line in reply.split(b"\r\n\r\n", 1)[0].split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"x-qvx-reason":
            reason = urllib.parse.unquote(value.strip().decode())
    return int(reply[9:12]), reason


# A new client's small request is answered within this time under every attack.
NEWCOMER_TIME = 1.0


def probe(port, timeout=NEWCOMER_TIME):
    """A new client's small request served (200) within the time; a client told 503 "Server busy" asks again."""
    started = time.time()
    while time.time() - started < timeout:
        try:
            status, _ = raw_request(port, "/commands", json.dumps({"action": {"commands": ["echo Phases"]}}),
                                    max(0.1, timeout - (time.time() - started)))
        except OSError:
            return False, time.time() - started
        if status != 503:
            return status == 200, time.time() - started
        time.sleep(0.1)
    return False, time.time() - started


def attack(args):
    # 1,100 open files: some 1,000 connections fill the server.
    program = Program(args, "attack", secret="", open_files=1100)
    if not program.wait_active():
        fail("the server did not start", program)
    port, pid = program.port, program.process.pid
    failures = []
    probe(port, 30)
    time.sleep(1)
    idle = status_of(pid, "VmRSS")
    # Every processor busy with other work while the attacks run (as on a loaded machine or in CI).
    start_busy(900)

    def check_memory(name, peak):
        if peak - idle > ATTACK_BUDGET:
            failures.append("%s: the server took %d MB above its idle %d MB" % (name, (peak - idle) // MB, idle // MB))

    def shape(name, path, body, status, reason, content_type="application/json", budget=ATTACK_BUDGET):
        reset_peak(pid)
        got = raw_request(port, path, body, content_type=content_type)
        peak = status_of(pid, "VmHWM")
        check_memory(name, peak)
        if peak - idle > budget:
            failures.append("%s: the server took %d MB above its idle size, more than %d MB"
                            % (name, (peak - idle) // MB, budget // MB))
        if got[0] != status or reason not in got[1]:
            failures.append("%s: answered %s, not %d %r" % (name, got, status, reason))
        time.sleep(2)
        kept = status_of(pid, "VmRSS") - idle
        if kept > KEPT_AFTER:
            failures.append("%s: the server still held %d MB 2 s after" % (name, kept // MB))
        served, took = probe(port)
        if not served:
            failures.append("%s: a new client was not served (%.1f s)" % (name, took))
        print("attack %-22s %s peak +%d MB, 2 s after +%d MB" % (name, got, (peak - idle) // MB, kept // MB),
              flush=True)

    def commands(*texts):
        return json.dumps({"action": {"commands": list(texts)}})

    def mix(name, path, body, content_type):
        reset_peak(pid)
        # A 62 MB body sent but for its last byte.
        held = socket.create_connection(("127.0.0.1", port), timeout=10)
        held.sendall(("POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                      "Content-Length: %d\r\n\r\n" % (62 * MB)).encode() + b" " * (62 * MB - 1))
        # Six clients reading replies of 16.5 to 28 MB, 4 KB every 0.5 s.
        readers = []
        for tokens in (140000, 160000, 180000, 200000, 220000, 235000):
            data = json.dumps({"action": {"tokenize": ["a " * tokens]}}).encode()
            s = socket.create_connection(("127.0.0.1", port), timeout=10)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            s.sendall(("POST /tokenizer HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                       "Content-Length: %d\r\n\r\n" % len(data)).encode() + data)
            s.setblocking(False)
            readers.append(s)
        stop = threading.Event()

        def read_slowly():
            while not stop.wait(0.5):
                for s in readers:
                    try:
                        s.recv(4096)
                    except OSError:
                        pass

        reading = threading.Thread(target=read_slowly)
        reading.start()
        # The replies made and waiting for their readers.
        time.sleep(3)
        worked = []
        work = threading.Thread(target=lambda: worked.append(raw_request(port, path, body, 120, content_type)))
        work.start()
        served = []
        for _ in range(4):
            time.sleep(1)
            served.append(probe(port))
        work.join()
        peak = status_of(pid, "VmHWM")
        check_memory(name, peak)
        stop.set()
        reading.join()
        for s in readers + [held]:
            s.close()
        if not all(ok for ok, _ in served):
            failures.append("%s: new clients were not served: %s" % (name, served))
        # The work is done, refused as too big, or refused at once for want of room.
        if worked[0][0] not in (200, 413, 503):
            failures.append("%s: the work was answered %s" % (name, worked[0]))
        time.sleep(2)
        kept = status_of(pid, "VmRSS") - idle
        if kept > KEPT_AFTER:
            failures.append("%s: the server still held %d MB 2 s after" % (name, kept // MB))
        print("attack %-22s work %s peak +%d MB, 2 s after +%d MB, new clients %s"
              % (name, worked[0], (peak - idle) // MB, kept // MB, ["%.2f s" % took for _, took in served]),
              flush=True)

    # One command of many tokens, of deep brackets and of a long member chain.
    shape("brackets 1 MB", "/commands", commands("echo Phases" + "[0]" * 340000), 413, "tokens")
    shape("brackets 9 MB", "/commands", commands("echo Phases" + "[0]" * 3000000), 413, "1048576 bytes")
    shape("nested brackets", "/commands", commands("echo " + "(" * 1000000), 413, "tokens")
    shape("deep brackets", "/commands", commands("echo " + "(" * 2000 + "1" + ")" * 2000), 413, "deeper")
    shape("member chain 14 MB", "/commands", commands("echo Phases[0]" + ".InputSettings" * 1000000), 413, "bytes")
    shape("member chain 1 MB", "/commands", commands("echo Phases[0]" + ".InputSettings" * 70000), 413, "tokens")
    # Long texts: within the longest text a request may hold, then beyond it.
    shape("info and blanks", "/commands", commands("info" + " " * 20000000), 413, "1048576 bytes")
    shape("echo of a long word", "/commands", commands("echo " + "x" * 20000000), 413, "1048576 bytes")
    shape("members of a long id", "/members", json.dumps({"action": {"members": ["a" * 20000000]}}), 413,
          "The reply would exceed")
    shape("info and 60 MB blanks", "/commands", commands("info" + " " * 60000000), 413, "a text longer than")
    shape("echo of 60 MB", "/commands", commands("echo " + "x" * 60000000), 413, "a text longer than")
    shape("members of a 60 MB id", "/members", json.dumps({"action": {"members": ["a" * 60000000]}}), 413,
          "a text longer than")
    shape("peeklast beside 20 MB", "/exceptions",
          json.dumps({"action": {"name": "peeklast", "unused": "y" * 20000000}}), 200, "")
    # Reading a text takes some six times its bytes: beside its body, more than the server gives one request.
    shape("peeklast beside 30 MB", "/exceptions",
          json.dumps({"action": {"name": "peeklast", "unused": "y" * 30000000}}), 413, "more memory")
    shape("peeklast beside 63 MB", "/exceptions",
          json.dumps({"action": {"name": "peeklast", "unused": "y" * 63000000}}), 413, "a text longer than")
    # A form field beyond the longest text is refused before it is decoded: the body as it came (held as its bytes
    # come, in room that doubles: up to twice its size while it grows) and little more; decoding the field would
    # take its size again.
    shape("form field of 60 MB", "/commands", "action.commands=" + "x" * 60000000, 413, "a text longer than",
          content_type="application/x-www-form-urlencoded", budget=160 * MB)

    # Slow readers: connections that each send a request of a big reply (400 KB to tokenize, some
    # 24 MB of tokens) and read nothing.
    reset_peak(pid)
    body = json.dumps({"action": {"tokenize": ["a " * 200000]}}).encode()
    request = ("POST /tokenizer HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
               "Content-Length: %d\r\n\r\n" % len(body)).encode() + body
    readers = []
    for _ in range(100):
        s = socket.create_connection(("127.0.0.1", port), timeout=10)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.sendall(request)
        readers.append(s)
    served = []
    for _ in range(5):
        time.sleep(1)
        served.append(probe(port))
    check_memory("slow readers", status_of(pid, "VmHWM"))
    peak = status_of(pid, "VmHWM")
    for s in readers:
        s.close()
    if not all(ok for ok, _ in served):
        failures.append("slow readers: new clients were not served: %s" % served)
    time.sleep(2)
    print("attack %-22s peak +%d MB, new clients %s" % ("slow readers", (peak - idle) // MB,
                                                          ["%.2f s" % took for _, took in served]), flush=True)

    # Mixes: one held body, clients reading big replies slowly and one request of heavy work all take
    # from one bound, so that together they stay within it too.
    client = qc.Client(port=port, password="")
    _, _, named = client.request("namedobjects", {"namedobjects": ["Phases"]})
    phases = named["namedobjects"]["Phases"]["returnedobject"]["guid"]
    # Some 420,000 values in 31.5 MB: a request whose reading costs several times its text.
    query = {"owner": phases, "propertynames": ["p" * 250]}
    heavy = json.dumps({"action": {"propertyvalues": [query] * (33000000 // len(json.dumps(query)))}})
    form = "action.commands=echo%20" + "x" * 29000000 + "&action.unused=" + "y" * 29000000
    mix("mix: propertyvalues", "/propertyvalues", heavy, "application/json")
    mix("mix: form body", "/commands", form, "application/x-www-form-urlencoded")
    # Alone, each has the whole bound and runs.
    shape("propertyvalues 31.5 MB", "/propertyvalues", heavy, 200, "")
    shape("form body of 58 MB", "/commands", form, 413, "The commands exceed",
          content_type="application/x-www-form-urlencoded")

    # Half-sent requests: every place taken by a connection that sent two lines of its request and
    # then a header line every 2 s, opened again whenever the server closes one.
    resource.setrlimit(resource.RLIMIT_NOFILE, (4096, max(4096, resource.getrlimit(resource.RLIMIT_NOFILE)[1])))
    half = b"POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\n"
    held = []
    for _ in range(1200):
        try:
            s = socket.create_connection(("127.0.0.1", port), timeout=5)
            s.sendall(half)
            held.append(s)
        except OSError:
            break
    stop = threading.Event()

    def reopen():
        trickled = time.time()
        while not stop.is_set():
            trickle = time.time() - trickled >= 2
            if trickle:
                trickled = time.time()
            for i, s in enumerate(held):
                if stop.is_set():
                    break
                s.setblocking(False)
                try:
                    ended = s.recv(1, socket.MSG_PEEK) == b""
                except BlockingIOError:
                    ended = False
                except OSError:
                    ended = True
                if trickle and not ended:
                    try:
                        s.send(b"X-Trickle: 1\r\n")
                    except OSError:
                        ended = True
                if ended:
                    s.close()
                    try:
                        fresh = socket.create_connection(("127.0.0.1", port), timeout=5)
                        fresh.sendall(half)
                        held[i] = fresh
                    except OSError:
                        pass
            time.sleep(0.05)

    refill = threading.Thread(target=reopen)
    reset_peak(pid)
    refill.start()
    time.sleep(1)
    results = []
    for _ in range(10):
        results.append(probe(port))
        time.sleep(0.5)
    check_memory("half-sent requests", status_of(pid, "VmHWM"))
    stop.set()
    refill.join()
    for s in held:
        s.close()
    if not all(ok for ok, _ in results):
        failures.append("half-sent requests: new clients were not served: %s" % results)
    print("attack %-22s %d connections, new clients %s" % ("half-sent requests", len(held),
                                                            ["%.2f s" % took for _, took in results]), flush=True)
    end_busy()
    code = program.stop()
    if code != 0:
        failures.append("the server ended with %s" % code)
    if failures:
        fail("attack test: " + "\n".join(failures), program)
    print("attack: every shape answered with its status within the memory bound; new clients served")


def many_materials(args):
    with tempfile.TemporaryDirectory(dir=args.work) as folder:
        subprocess.run([args.writer, "--only=box", "--box=8", "--materials=1500", folder], check=True,
                       stdout=subprocess.DEVNULL)
        many_materials_served(args, os.path.join(folder, "box.q3d"))


def many_materials_served(args, project):
    program = Program(args, "many-materials", secret="", project=project)
    if not program.wait_active():
        fail("the server did not start", program)
    port, pid = program.port, program.process.pid
    one = qc.Client(port=port, password="")
    status, reason, named = one.request("namedobjects", {"namedobjects": ["Materials"]})
    if status != 200:
        fail("the materials were not named: %d %s" % (status, reason), program)
    materials = named["namedobjects"]["Materials"]["returnedobject"]["guid"]
    probe(port, 30)
    time.sleep(1)
    idle = status_of(pid, "VmRSS")
    failures = []
    start_busy(300)
    reset_peak(pid)
    # A list request of some 1.2 KB: members every material has, of a few materials from places along the list.
    names = ["Name", "TypeName", "Colour", "Identification", "UserFeatures", "Metadata"]
    queries = [{"method": "membersublist", "guid": materials, "membernames": names, "startindex": start,
                "stopindex": start + 3} for start in (0, 300, 700, 1100, 1497)]
    answers = []

    def lister():
        c = qc.Client(port=port, password="")
        for _ in range(5):
            status, reason, listed = c.request("list", {"listqueries": queries})
            ok = status == 200 and all(q["success"] and len(q["outputdata"].get("Name", [])) == 3
                                       for q in listed["listqueries"])
            answers.append(("list", ok or status == 503, "%d %s" % (status, reason)))

    def echo(phase):
        c = qc.Client(port=port, password="")
        status, reason, reply = c.request("commands", {"commands": ["echo " + phase]})
        shown = reply["commands"][0]["feedback"]["extrainfo"] if status == 200 else ""
        answers.append((phase, status == 200 and "InputSettings: InputSettings_" in shown and "Reached: Reached_"
                        in shown, "%d %s %s" % (status, reason, shown[:200])))

    workers = [threading.Thread(target=echo, args=(phase,)) for phase in ("InitialPhase", "Phase_1", "Phase_2")]
    workers += [threading.Thread(target=lister) for _ in range(20)]
    started = time.time()
    for w in workers:
        w.start()
    served = []
    while any(w.is_alive() for w in workers) or len(served) < 3:
        served.append(probe(port))
        time.sleep(0.3)
    for w in workers:
        w.join()
    took = time.time() - started
    peak = status_of(pid, "VmHWM")
    end_busy()
    if peak - idle > ATTACK_BUDGET:
        failures.append("the server took %d MB above its idle %d MB" % ((peak - idle) // MB, idle // MB))
    failures += ["%s: %s" % (what, detail) for what, ok, detail in answers if not ok]
    if len(answers) != 103:
        failures.append("%d of 103 requests answered" % len(answers))
    if not all(ok for ok, _ in served):
        failures.append("new clients were not served: %s" % served)
    time.sleep(2)
    kept = status_of(pid, "VmRSS") - idle
    if kept > KEPT_AFTER:
        failures.append("the server still held %d MB 2 s after" % (kept // MB))
    code = program.stop()
    if code != 0:
        failures.append("the server ended with %s" % code)
    if failures:
        fail("many materials: " + "\n".join(failures), program)
    print("many-materials: 3 echoes and 100 list requests in %.1f s, peak +%d MB, 2 s after +%d MB, new clients %s"
          % (took, (peak - idle) // MB, kept // MB, ["%.2f s" % t for _, t in served]))


# ---------------------------------------------------------------------------
# Random mixes of attack shapes

MIX_ROUND = 12.0
MIX_PASSWORD = "mixes password"


def send_all(sock, data):
    try:
        sock.sendall(data)
        return True
    except OSError:
        return False


def post_bytes(path, body, content_type="application/json", extra=""):
    data = body.encode() if isinstance(body, str) else body
    return ("POST %s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: %s\r\nContent-Length: %d\r\n%s\r\n"
            % (path, content_type, len(data), extra)).encode() + data


def read_reply(sock, deadline):
    """(status, seconds until its head came) of one reply on the socket; (0, ...) when none came."""
    started = time.time()
    data = b""
    try:
        while b"\r\n\r\n" not in data:
            left = deadline - time.time()
            if left <= 0:
                return 0, time.time() - started
            sock.settimeout(left)
            got = sock.recv(65536)
            if not got:
                return 0, time.time() - started
            data += got
        head, _, rest = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value.strip())
        while len(rest) < length:
            left = deadline - time.time()
            if left <= 0:
                break
            sock.settimeout(left)
            got = sock.recv(1 << 20)
            if not got:
                break
            rest += got
        return int(head[9:12]), time.time() - started
    except (OSError, ValueError):
        return 0, time.time() - started


class Mix:
    """The shapes of one round, each running on threads of its own until the round ends."""

    def __init__(self, rng, port, stop, notes):
        self.rng, self.port, self.stop, self.notes = rng, port, stop, notes
        self.threads = []
        self.sockets = []

    def connect(self, timeout=10):
        s = socket.create_connection(("127.0.0.1", self.port), timeout=timeout)
        self.sockets.append(s)
        return s

    def spawn(self, target, *args):
        t = threading.Thread(target=target, args=args, daemon=True)
        t.start()
        self.threads.append(t)

    def close(self):
        # The clients have a few seconds to end by themselves (answers on their way come), then their
        # sockets are shut, which ends the reads and writes still waiting.
        deadline = time.time() + 3
        for t in self.threads:
            t.join(timeout=max(0, deadline - time.time()))
        for s in self.sockets:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        for t in self.threads:
            t.join(timeout=60)
        for s in self.sockets:
            try:
                s.close()
            except OSError:
                pass


def mix_clients(mix, count, make, read):
    """COUNT clients that each send a request of MAKE() and read its reply (or not) and ask again, until the end."""
    def client(seed):
        rng = random.Random(seed)
        while not mix.stop.is_set():
            try:
                s = mix.connect()
            except OSError:
                time.sleep(0.2)
                continue
            if not read:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            if not send_all(s, make(rng)):
                continue
            if read:
                read_reply(s, time.time() + 60)
            else:
                mix.stop.wait(rng.uniform(2, 8))
            s.close()
    for n in range(count):
        mix.spawn(client, mix.rng.random())


def shape_lists(mix, ctx):
    # 10 sublists of 0..20,000 items on the project: the same reply from more sublists of fewer materials.
    sublists = max(1, int(mix.rng.uniform(0.5, 1.0) * 200000 / ctx["materials"]))
    queries = [{"method": "sublist", "guid": ctx["materials_guid"], "startindex": 0, "stopindex": ctx["materials"]}]
    body = json.dumps({"action": {"listqueries": queries * sublists}})
    clients, read = mix.rng.randrange(20, 101), mix.rng.random() < 0.5
    mix_clients(mix, clients, lambda rng: post_bytes("/list", body), read)
    return "lists x%d clients, %d sublists of %d, %s" % (clients, sublists, ctx["materials"],
                                                         "read and asked again" if read else "unread")


def shape_infos(mix, ctx):
    count, clients, read = mix.rng.choice((1000, 4000, 8000)), mix.rng.randrange(50, 301), mix.rng.random() < 0.5
    body = json.dumps({"action": {"commands": ["info"] * count}})
    mix_clients(mix, clients, lambda rng: post_bytes("/commands", body), read)
    return "%d x info from %d clients, %s" % (count, clients, "read" if read else "unread")


def shape_brackets(mix, ctx):
    count, clients = mix.rng.choice((16000, 32000, 64000)), mix.rng.randrange(50, 201)
    body = json.dumps({"action": {"tokenize": ["(" * count]}})
    mix_clients(mix, clients, lambda rng: post_bytes("/tokenizer", body), False)
    return "%d brackets to tokenize from %d clients, unread" % (count, clients)


def shape_names(mix, ctx):
    route = mix.rng.choice(("members", "namedobjects"))
    count = mix.rng.randrange(300000, 490001)
    # Distinct names of some 120 bytes: some 60 MB of JSON.
    names = ["%0110d" % i for i in range(count)]
    body = json.dumps({"action": {route: names}}).encode()
    del names
    mix_clients(mix, mix.rng.randrange(1, 3), lambda rng: post_bytes("/" + route, body), True)
    return "%s of %d unknown names (%d MB)" % (route, count, len(body) >> 20)


def shape_property_names(mix, ctx):
    size = mix.rng.randrange(20000000, 33000001)
    body = json.dumps({"action": {"propertyvalues": {"owner": ctx["phases_guid"],
                                                     "propertynames": ["a" * size, "b" * size]}}}).encode()
    mix_clients(mix, mix.rng.randrange(1, 3), lambda rng: post_bytes("/propertyvalues", body), True)
    return "propertyvalues of two %d MB names" % (size >> 20)


def shape_announced(mix, ctx):
    count = mix.rng.randrange(1, 4)

    def announcer():
        while not mix.stop.is_set():
            try:
                s = mix.connect()
            except OSError:
                time.sleep(0.2)
                continue
            send_all(s, b"POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                        b"Content-Length: 67000000\r\n\r\n{")
            # Held until the server gives up on it, then announced again.
            read_reply(s, time.time() + MIX_ROUND)
            s.close()
    for _ in range(count):
        mix.spawn(announcer)
    return "%d connections announcing 67 MB bodies, one byte sent" % count


def trickle(mix, count, parts, opening, drip, seeded=True):
    """count connections over parts threads, each sent opening(rng) once and then drip every 2 s until the mix
    stops (rng: a generator of its thread's own, seeded from the mix's where seeded)."""
    def trickler(chunk, seed):
        rng = random.Random(seed)
        held = []
        for _ in chunk:
            if mix.stop.is_set():
                break
            try:
                s = mix.connect(timeout=5)
                s.sendall(opening(rng))
                held.append(s)
            except OSError:
                break
        while not mix.stop.wait(2):
            for s in held:
                try:
                    s.send(drip)
                except OSError:
                    pass
    for part in range(parts):
        mix.spawn(trickler, range(part, count, parts), mix.rng.random() if seeded else 0)


def shape_slow_bodies(mix, ctx):
    count = mix.rng.randrange(1000, 4101)
    trickle(mix, count, 8, lambda rng: ("POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json"
                                        "\r\nContent-Length: %d\r\n\r\n" % rng.randrange(10, 100000)).encode(), b" ")
    return "%d bodies coming a byte every 2 s" % count


def shape_half_sent(mix, ctx):
    count = mix.rng.randrange(500, 1201)
    trickle(mix, count, 4, lambda rng: b"POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\n", b"X-Trickle: 1\r\n",
            seeded=False)
    return "%d half-sent header sections" % count


def shape_big_readers(mix, ctx):
    count = mix.rng.randrange(2, 7)

    def reader(tokens):
        while not mix.stop.is_set():
            try:
                s = mix.connect()
            except OSError:
                time.sleep(0.2)
                continue
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            send_all(s, post_bytes("/tokenizer", json.dumps({"action": {"tokenize": ["a " * tokens]}})))
            s.settimeout(1)
            while not mix.stop.wait(0.5):
                try:
                    if not s.recv(4096):
                        break
                except OSError:
                    pass
            s.close()
    for _ in range(count):
        mix.spawn(reader, mix.rng.randrange(140000, 235001))
    return "%d slow readers of big tokenizer replies" % count


def shape_held_body(mix, ctx):
    size = mix.rng.randrange(30, 63) * MB

    def holder():
        try:
            s = mix.connect()
        except OSError:
            return
        send_all(s, ("POST /commands HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                     "Content-Length: %d\r\n\r\n" % size).encode() + b" " * (size - 1))
        mix.stop.wait(MIX_ROUND)
    mix.spawn(holder)
    return "a %d MB body sent but for its last byte" % (size >> 20)


def shape_long_texts(mix, ctx):
    shapes = [
        ("/commands", json.dumps({"action": {"commands": ["info" + " " * 20000000]}}), "application/json"),
        ("/commands", json.dumps({"action": {"commands": ["echo " + "x" * 60000000]}}), "application/json"),
        ("/members", json.dumps({"action": {"members": ["a" * 20000000]}}), "application/json"),
        ("/exceptions", json.dumps({"action": {"name": "peeklast", "unused": "y" * 30000000}}), "application/json"),
        ("/commands", "action.commands=" + "x" * 60000000, "application/x-www-form-urlencoded"),
        ("/commands", "action.commands=echo%20" + "x" * 29000000 + "&action.unused=" + "y" * 29000000,
         "application/x-www-form-urlencoded"),
        ("/commands", json.dumps({"action": {"commands": ["echo " + "(" * 1000000]}}), "application/json"),
        ("/commands", json.dumps({"action": {"commands": ["echo Phases" + "[0]" * 340000]}}), "application/json"),
    ]
    chosen = mix.rng.sample(shapes, mix.rng.randrange(2, 5))

    def sender(seed):
        rng = random.Random(seed)
        while not mix.stop.is_set():
            path, body, content_type = rng.choice(chosen)
            try:
                raw_request(mix.port, path, body, timeout=60, content_type=content_type)
            except OSError:
                time.sleep(0.2)
    for _ in range(mix.rng.randrange(1, 3)):
        mix.spawn(sender, mix.rng.random())
    return "%d long texts, one after another" % len(chosen)


def shape_heavy_property_queries(mix, ctx):
    query = {"owner": ctx["phases_guid"], "propertynames": ["p" * 250]}
    body = json.dumps({"action": {"propertyvalues": [query] * (mix.rng.randrange(15, 33) * 1000000 //
                                                                 len(json.dumps(query)))}})
    mix_clients(mix, mix.rng.randrange(1, 3), lambda rng: post_bytes("/propertyvalues", body), True)
    return "propertyvalues of %d MB, some 13 values a kilobyte" % (len(body) >> 20)


PLAIN_SHAPES = [shape_lists, shape_infos, shape_brackets, shape_names, shape_property_names, shape_announced,
                shape_slow_bodies, shape_half_sent, shape_big_readers, shape_held_body, shape_long_texts,
                shape_heavy_property_queries]


def shape_guesses(mix, ctx):
    """Wrong passwords sent many at once, one after another or again on one connection; the real user's right
    password sent in the middle of a burst: answered in its turn, never before the failures sent before it."""
    way = mix.rng.choice(("burst", "sequential", "two sequential"))
    wrong = post_bytes("/exceptions", json.dumps(qc.seal({"action": {"name": "peeklast"}, "ReplyCode": "g"},
                                                         "guess %d" % mix.rng.randrange(1000))))
    right = post_bytes("/commands", json.dumps(qc.seal({"action": {"commands": ["echo Phases"]}, "ReplyCode": "u"},
                                                       MIX_PASSWORD)))
    answers = ctx["answers"]

    def answer(sock, what, deadline):
        status, _ = read_reply(sock, deadline)
        with ctx["lock"]:
            answers.append((what, status, time.time()))

    def burst(seed):
        rng = random.Random(seed)
        while not mix.stop.is_set():
            count = rng.randrange(50, 400)
            sockets = []
            for i in range(count):
                try:
                    s = mix.connect()
                except OSError:
                    break
                send_all(s, right if i == count // 4 else wrong)
                sockets.append((s, "user" if i == count // 4 else "guess", time.time()))
            readers = [threading.Thread(target=answer, args=(s, what, time.time() + 10), daemon=True)
                       for s, what, _ in sockets]
            for r in readers:
                r.start()
            for r in readers:
                r.join()
            for s, _, _ in sockets:
                s.close()

    def sequential(seed=None):
        while not mix.stop.is_set():
            try:
                s = mix.connect()
            except OSError:
                time.sleep(0.1)
                continue
            send_all(s, wrong)
            answer(s, "guess", time.time() + 2)
            s.close()
    mix.spawn({"burst": burst, "sequential": sequential, "two sequential": sequential}[way], mix.rng.random())
    if way == "two sequential":
        mix.spawn(sequential, mix.rng.random())
    return "guesses (%s)" % way


def shape_sealed_load(mix, ctx):
    body = json.dumps(qc.seal({"action": {"commands": ["info"] * mix.rng.choice((1000, 4000))}, "ReplyCode": "l"},
                              MIX_PASSWORD))
    clients = mix.rng.randrange(10, 60)
    mix_clients(mix, clients, lambda rng: post_bytes("/commands", body), mix.rng.random() < 0.5)
    return "%d clients of sealed info commands" % clients


def newcomers(args):
    """For MIX_ROUND seconds a newcomer's small request every 0.3 s (its wait, None when not served within 1 s)
    and now and then a newcomer's request of a body above 64 KB that holds little (blanks after its request),
    retried while it is answered 503 for 5 s at most (status and wait); printed as JSON."""
    rng = random.Random(args.seed)
    waits, larger = [], []
    started = time.time()
    misses = []
    while time.time() - started < MIX_ROUND:
        begun = time.time()
        statuses = []
        while time.time() - begun < NEWCOMER_TIME:
            reason = ""
            try:
                status, reason = raw_request(args.port, "/commands",
                                             json.dumps({"action": {"commands": ["echo Phases"]}}),
                                             max(0.1, NEWCOMER_TIME - (time.time() - begun)))
            except OSError as error:
                status = str(error)
            statuses.append(status)
            if reason:
                statuses.append(reason)
            if status != 503:
                break
            time.sleep(0.1)
        served = status == 200 and time.time() - begun <= NEWCOMER_TIME
        waits.append(time.time() - begun if served else None)
        if not served:
            misses.append(statuses)
        if rng.random() < 0.2:
            body = json.dumps({"action": {"commands": ["echo Phases"]}}) + " " * 100000
            status = 503
            begun = time.time()
            reason = ""
            while status == 503 and time.time() - begun < 5:
                status, reason = raw_request(args.port, "/commands", body, timeout=5)
                if status == 503:
                    time.sleep(0.1)
            larger.append((status, time.time() - begun, reason))
        time.sleep(0.3)
    print(json.dumps({"newcomers": waits, "larger": larger, "misses": misses}))


def mixes(args):
    seed = args.seed if args.seed is not None else random.randrange(1 << 32)
    print("mixes: seed %d (--seed %d runs the same mixes)" % (seed, seed), flush=True)
    rng = random.Random(seed)
    resource.setrlimit(resource.RLIMIT_NOFILE, (resource.getrlimit(resource.RLIMIT_NOFILE)[1],) * 2)
    folder = os.path.join(args.work, "many-%d" % args.materials)
    project = os.path.join(folder, "box.q3d")
    if not os.path.exists(project):
        box = 1
        while 6 * box ** 3 < args.materials:
            box += 1
        subprocess.run([args.writer, "--only=box", "--box=%d" % box, "--materials=%d" % args.materials, folder],
                       check=True, stdout=subprocess.DEVNULL)
    plain = Program(args, "mixes-plain", secret="", project=project, open_files=8192)
    sealed = Program(args, "mixes-sealed", secret=MIX_PASSWORD, project=project, open_files=8192)
    for program in (plain, sealed):
        if not program.wait_active():
            fail("the server did not start", program)
    one = qc.Client(port=plain.port, password="")
    _, _, named = one.request("namedobjects", {"namedobjects": ["Materials", "Phases"]})
    ctx = {"materials": args.materials, "lock": threading.Lock(), "answers": [],
           "materials_guid": named["namedobjects"]["Materials"]["returnedobject"]["guid"],
           "phases_guid": named["namedobjects"]["Phases"]["returnedobject"]["guid"]}
    for program in (plain, sealed):
        probe(program.port, 60) if program is plain else None
    time.sleep(1)
    idle = {p.process.pid: status_of(p.process.pid, "VmRSS") for p in (plain, sealed)}
    start_busy(3600)
    # Every shape comes at least once, the rest at random: the shapes dealt over the rounds, each round's others
    # and every shape's sizes, counts and kinds drawn from the seed.
    deck = PLAIN_SHAPES[:]
    rng.shuffle(deck)
    rounds = []
    while deck:
        take = rng.randrange(3, 5)
        rounds.append(deck[:take])
        deck = deck[take:]
    for _ in range(args.rounds - len(rounds)):
        rounds.append(rng.sample(PLAIN_SHAPES, rng.randrange(2, 6)))
    # Each round's sizes and timings come from seeds drawn now: the same seed makes the same rounds, however
    # long their requests take.
    rounds = [(shapes, rng.random(), rng.random(), [shape_guesses] + ([shape_sealed_load] if rng.random() < 0.5
                                                                      else []))
              for shapes in rounds]
    probing = random.Random(rng.random())
    failures = []
    waits = []
    for number, (shapes, plain_seed, sealed_seed, sealed_shapes) in enumerate(rounds, 1):
        stop = threading.Event()
        plain_mix = Mix(random.Random(plain_seed), plain.port, stop, failures)
        sealed_mix = Mix(random.Random(sealed_seed), sealed.port, stop, failures)
        for pid in idle:
            reset_peak(pid)
        ctx["answers"] = []
        begun = time.time()
        names = [shape(plain_mix, ctx) for shape in shapes]
        names += ["sealed: " + shape(sealed_mix, ctx) for shape in sealed_shapes]
        print("round %d: %s" % (number, "; ".join(names)), flush=True)
        started = time.time()
        # The newcomers come from a process of their own: the mix's hundreds of client threads here do not
        # hold them back.
        prober = subprocess.run([sys.executable, os.path.abspath(__file__), "probe", "--port", str(plain.port),
                                 "--seed", str(probing.randrange(1 << 32)), "--program", "-", "--writer", "-",
                                 "--work", args.work],
                                stdout=subprocess.PIPE, text=True, timeout=MIX_ROUND + 120)
        probed = json.loads(prober.stdout.strip().splitlines()[-1])
        round_waits, larger = probed["newcomers"], probed["larger"]
        peaks = {pid: status_of(pid, "VmHWM") for pid in idle}
        stop.set()
        probed_at = time.time()
        plain_mix.close()
        sealed_mix.close()
        closed_at = time.time()
        late = [t for t in round_waits if t is None or t > NEWCOMER_TIME]
        if late:
            failures.append("round %d: %d of %d newcomers waited past %.0f s (%s; answers %s)"
                            % (number, len(late), len(round_waits), NEWCOMER_TIME,
                               ", ".join("never" if t is None else "%.1f s" % t for t in late[:8]),
                               probed["misses"][:4]))
        refused = [(s, t, r) for s, t, r in larger if s != 200]
        if refused:
            failures.append("round %d: newcomers' larger requests answered %s" % (number, refused[:5]))
        for program in (plain, sealed):
            above = peaks[program.process.pid] - idle[program.process.pid]
            if above > ATTACK_BUDGET:
                failures.append("round %d: the %s server took %d MB above its idle %d MB"
                                % (number, "plain" if program is plain else "sealed", above // MB,
                                   idle[program.process.pid] // MB))
        # The guesses: a few verdicts a second at most, the user's right password never before the failures
        # of the guesses sent with it.
        with ctx["lock"]:
            answers = list(ctx["answers"])
        verdicts = sorted(t for what, status, t in answers if status in (200, 401))
        for i in range(len(verdicts)):
            within = [t for t in verdicts[i:] if t - verdicts[i] <= 5.0]
            if len(within) > 12:
                failures.append("round %d: %d verdicts on passwords within 5 s" % (number, len(within)))
                break
        users = [t for what, status, t in answers if what == "user" and status == 200]
        guesses = [t for what, status, t in answers if what == "guess" and status == 401]
        for t in users:
            if guesses and t + 0.02 < min(guesses):
                failures.append("round %d: the right password was answered before any guess's failure" % number)
                break
        waits += [t for t in round_waits if t is not None]
        print("round %d: newcomers %s, peaks +%d MB and +%d MB, %d verdicts on guesses (%.0f s to begin, %.0f s, %.0f s to end)"
              % (number, ["%.2f" % t if t is not None else "never" for t in round_waits][:12],
                 (peaks[plain.process.pid] - idle[plain.process.pid]) // MB,
                 (peaks[sealed.process.pid] - idle[sealed.process.pid]) // MB, len(verdicts),
                 started - begun, probed_at - started, closed_at - probed_at), flush=True)
        # The next round begins quiet.
        time.sleep(3)
    end_busy()
    for program in (plain, sealed):
        code = program.stop()
        if code != 0:
            failures.append("a server ended with %s" % code)
    if failures:
        fail("mixes (seed %d): " % seed + "\n".join(failures), None)
    print("mixes: %d rounds, every newcomer served within %.0f s (longest %.2f s), each server within %d MB above "
          "its idle size" % (len(rounds), NEWCOMER_TIME, max(waits or [0]), ATTACK_BUDGET // MB))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("what", choices=["routes", "load", "window", "attack", "damaged-step", "damaged-last-step",
                                         "many-materials", "mixes", "probe"])
    parser.add_argument("--pictures", help="where the window test keeps its pictures")
    parser.add_argument("--program", required=True)
    parser.add_argument("--writer", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--curl")
    parser.add_argument("--seed", type=int, help="the mixes' seed (by default one at random, printed)")
    parser.add_argument("--port", type=int, help="the server the newcomers of a mix ask (probe)")
    parser.add_argument("--rounds", type=int, default=4, help="the mixes' rounds")
    parser.add_argument("--materials", type=int, default=3000, help="the materials of the mixes' project")
    parser.add_argument("--requests", type=int,
                        default=10000 if os.environ.get("QVX_BENCH_FULL") == "1" else 1000)
    args = parser.parse_args()
    if args.what == "probe":
        newcomers(args)
        return 0
    atexit.register(end_running)
    for name in ("program", "writer", "work", "curl"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.work, exist_ok=True)
    args.project = write_sample(args)
    {"routes": routes, "load": load, "window": window, "attack": attack, "damaged-step": damaged_step,
     "damaged-last-step": damaged_last_step, "many-materials": many_materials, "mixes": mixes}[args.what](
        args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
