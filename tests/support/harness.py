# SPDX-License-Identifier: GPL-3.0-or-later
"""What every harness of the running game needs: its outcomes (Failure, Skip, the exit status
77 that CTest counts as skipped, and reruns.EnvironmentFault), waits with a deadline, and the
processes of a desktop of its own, Xvfb and D-Bus among them.

Every process a harness keeps running goes through Processes.start, in a process group of its
own, and is ended with that group: when the run leaves the `with` block, when the interpreter
exits, and when CTest ends a test that runs too long with SIGTERM. A desktop that fails half-way
through its start leaves nothing running. A tool that answers and ends runs with a time limit
(run_tool).
"""

import atexit
import contextlib
import os
import select
import signal
import socket
import subprocess
import sys
import time

from reruns import (LEAK_CHECKER_CRASHED, EnvironmentFault, raise_environment_fault_in,
                    report_environment_fault, run_with_reruns)

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for every harness

POLL_SECONDS = 0.08
# Generous: the machine is shared and the sanitized build is several times slower.
TIMEOUT_SECONDS = 20.0
TOOL_TIMEOUT_SECONDS = 30.0
INSTALL_HINT = "scripts/install-deps.sh installs it"


class Failure(Exception):
    """The game did not do what a person expects of it."""


class Skip(Exception):
    """The check cannot run here (a tool or a service is missing)."""


def exit_status(check, inside=False):
    """Runs check() and says how it went, as the exit status CTest reads: 0 passed, 1 failed,
    SKIPPED. Inside a desktop of its own (run_in_own_desktop), a fault of that desktop is told
    to the harness outside, which reruns the check."""
    try:
        check()
    except Skip as skip:
        print(f"SKIPPED: {skip}", flush=True)
        return SKIPPED
    except EnvironmentFault as fault:
        if inside:
            return report_environment_fault(fault)
        print(f"FAILED: {fault}", flush=True)
        return 1
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}", flush=True)
        return 1
    print("PASSED", flush=True)
    return 0


def expect_ended_well(game, errors):
    """Fails unless the game, which has ended, ended with status 0, showing its standard error,
    `errors`; a crash of the leak checker itself as the game ended is a fault of the environment
    (reruns.py)."""
    if game.returncode == 0:
        return
    if LEAK_CHECKER_CRASHED in errors:
        raise EnvironmentFault(f"the game ended with status {game.returncode}: "
                               f"{LEAK_CHECKER_CRASHED}")
    raise Failure(f"the game ended with status {game.returncode}, not 0; its standard error:\n"
                  f"{errors}")


def log(message):
    print(f"[{time.monotonic():10.3f}] {message}", flush=True)


def wait_until(condition, what, timeout=TIMEOUT_SECONDS, process=None, last_words=None,
               fault=Failure, transient=(), poll=POLL_SECONDS):
    """Polls condition() until it returns something truthy, and returns that. Raises `fault`
    after timeout seconds, or at once when `process` (the one that should bring the condition
    about) has ended; with the last line it wrote where last_words() tells it. Exceptions of the
    types in `transient` count as "not yet", and the last one is told on a timeout."""
    said = (lambda: f" ({last_words()})") if last_words else (lambda: "")
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = condition()
        except transient as error:
            result, last_error = None, error
        if result:
            return result
        if process is not None and process.poll() is not None:
            raise fault(f"{what}: it ended with status {process.returncode}{said()}")
        if time.monotonic() > deadline:
            raise fault(f"timed out after {timeout:.0f} s waiting for {what}{said()}"
                        + (f"; last error: {last_error}" if last_error else ""))
        time.sleep(poll)


def run_tool(command, env=None, check=True):
    """Runs a short-lived tool to its end, TOOL_TIMEOUT_SECONDS at most, and returns its output
    (bytes). A tool that fails fails the run with what it said, unless check is False."""
    result = subprocess.run(command, env=env, capture_output=True, timeout=TOOL_TIMEOUT_SECONDS)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed: {result.stderr.decode().strip()}")
    return result.stdout


def read_line(fd, timeout=TIMEOUT_SECONDS):
    """The first line written to fd, stripped; what came when the writer closed the pipe or the
    timeout passed before its newline."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(fd, 64) if ready else b""
        if not chunk:
            break
        data += chunk
    return data.decode().strip()


# --- Processes ----------------------------------------------------------------------------

_RUNNING = []  # every Processes not yet stopped, for the way out


class Processes:
    """The processes one run started, ended in the reverse order of their start."""

    def __init__(self):
        self.started = []
        _RUNNING.append(self)

    def __enter__(self):
        return self

    def __exit__(self, *_exc):
        self.stop_all()
        return False

    def start(self, command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs):
        """Popen in a session and process group of its own; a program that is not installed
        fails the run."""
        try:
            process = subprocess.Popen(command, stdout=stdout, stderr=stderr,
                                       start_new_session=True, **kwargs)
        except FileNotFoundError:
            raise Failure(f"{command[0]} is not installed ({INSTALL_HINT})")
        self.started.append(process)
        return process

    def stop(self, process):
        if process in self.started:
            self.started.remove(process)
        stop(process)

    def stop_all(self):
        while self.started:
            stop(self.started.pop())
        if self in _RUNNING:
            _RUNNING.remove(self)

    def with_pipe(self, command, env=None):
        """Starts a program that writes one line, its display or address, to the file
        descriptor its command names as "{fd}"; the process and that line, empty when it ended
        or said nothing within the timeout."""
        read_end, write_end = os.pipe()
        try:
            process = self.start([part.format(fd=write_end) for part in command],
                                 pass_fds=(write_end,), env=env)
        finally:
            os.close(write_end)
        try:
            return process, read_line(read_end)
        finally:
            os.close(read_end)

    def xvfb(self, width, height):
        """An Xvfb on a display number nobody uses, in this file system or in the abstract
        socket namespace that other containers on the machine may share; its DISPLAY.
        -noreset: by default the server starts over whenever its last client leaves, which a
        short-lived client (xprop, the accessibility bus's launcher) can be while the window
        manager connects."""
        first = 100 + os.getpid() % 800
        for number in range(first, first + 50):
            if display_in_use(number):
                continue
            server, reported = self.with_pipe(
                ["Xvfb", f":{number}", "-displayfd", "{fd}", "-nolisten", "tcp", "-noreset",
                 "-screen", "0", f"{width}x{height}x24"])
            if reported == str(number):
                log(f"Xvfb on :{number}")
                return f":{number}"
            self.stop(server)
            log(f"display :{number} was taken meanwhile: trying the next")
        raise EnvironmentFault("found no free display for Xvfb")

    def bus(self, configuration, env):
        """A dbus-daemon with this configuration option (--session, --config-file=...); the
        address it listens at."""
        _process, address = self.with_pipe(
            ["dbus-daemon", configuration, "--nofork", "--nopidfile", "--print-address={fd}"],
            env)
        if not address:
            raise EnvironmentFault(f"the {configuration} bus did not start")
        return address


def display_in_use(number):
    if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
        return True
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(f"\0/tmp/.X11-unix/X{number}")
            return True
        except OSError:
            return False


def stop(process):
    """Ends a process started in a group of its own, with whatever still runs in that group (a
    bus's activated services, say), and returns once none runs: what they write on the way
    out, such as settings, is written before the caller removes their folders."""
    if process is None:
        return
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        if not group_runs(process.pid):
            break
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + grace
        while group_runs(process.pid) and time.monotonic() < deadline:
            time.sleep(0.02)
    process.poll()


def group_runs(group):
    """Whether a process of this process group still runs. An ended one that nobody reaped (a
    service whose parent was the bus, left to an init that may never reap it) does not."""
    for entry in os.scandir("/proc"):
        if not entry.name.isdigit():
            continue
        try:
            with open(os.path.join(entry.path, "stat")) as stat:
                # pid (command) state ppid pgrp ...; the command may hold spaces and brackets.
                state, _ppid, pgrp = stat.read().rpartition(")")[2].split()[:3]
        except (OSError, ValueError):
            continue  # ended while listed
        if int(pgrp) == group and state not in "ZX":
            return True
    return False


def _stop_everything():
    for processes in reversed(list(_RUNNING)):
        processes.stop_all()


atexit.register(_stop_everything)
# CTest ends a test that runs too long with SIGTERM: the way out, and atexit, run all the same.
signal.signal(signal.SIGTERM, lambda *_: sys.exit("terminated"))


# --- Desktop services ---------------------------------------------------------------------


def window_manager_manages(env=None):
    """Whether a window manager manages the X screen (DISPLAY in env): it names its check
    window on the root window."""
    return b"window id" in run_tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env,
                                    check=False)


def expect_accessibility_bus():
    """Skips the check unless the session's accessibility bus starts and answers."""
    from gi.repository import Gio, GLib
    try:
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                                15000, None)
        error = None if address.unpack()[0] else "it has no address"
    except GLib.Error as failed:
        error = failed.message
    if error:
        raise Skip("the accessibility bus does not start: " + error)


# --- A check on a desktop of its own, in a process of its own ------------------------------


@contextlib.contextmanager
def this_environment():
    yield dict(os.environ)


def run_in_own_desktop(script, arguments, inner, timeout, environment=this_environment):
    """Runs `script` again with these arguments inside an Xvfb and a session bus of its own
    (which brings the accessibility bus), with the variable `inner` set so that the script
    knows it is inside; on a fresh desktop, and in a fresh environment(), a context manager
    giving the environment, again after a fault of the desktop. Returns the exit status for the
    harness outside."""

    def attempt():
        with environment() as env, Processes() as processes:
            env = {**env, inner: "1", "DISPLAY": processes.xvfb(1280, 1024)}
            env.pop("AT_SPI_BUS_ADDRESS", None)
            env["DBUS_SESSION_BUS_ADDRESS"] = processes.bus("--session", env)
            check = processes.start([sys.executable, os.path.abspath(script), *arguments],
                                    env=env, stdout=subprocess.PIPE, stderr=None, text=True)
            try:
                output = check.communicate(timeout=timeout)[0]
            except subprocess.TimeoutExpired:
                print(f"FAILED: the run did not end within {timeout} s", flush=True)
                return 1
            sys.stdout.write(output)
            raise_environment_fault_in(check.returncode, output)
            return check.returncode

    try:
        return run_with_reruns(attempt)
    except EnvironmentFault as fault:
        print("FAILED: a fault of the environment, on every attempt:", fault, flush=True)
        return 1
