"""A terminal that does not help: a pseudo-terminal of 80 x 25 that never answers the program's
questions, and that can stop taking its output. It runs a command as the terminal's foreground
job, does what it is told at the program's own moments, and prints how the command ended and
the terminal's modes after it:
    hostile_pty.py [--stdin-pipe] [--stderr FILE] [--waits FILE] ACTION -- COMMAND...
ACTION:
    run                  reads everything written until the command ends
    asked:SIGNAL         once the questions to the terminal have been written, SIGNAL, sent
                         while the program waits for their answers
    stalled:SIGNAL       once the program waits for a key (--waits), the output stopped, a key
                         typed, and SIGNAL sent once the program is blocked writing its screen
    limited:N            once the program waits for a key (--waits), its limit of open
                         descriptors lowered to N, and a key typed
    break                once the program waits for a key (--waits), Ctrl-C typed
--stdin-pipe: stdin is a pipe that stays open and empty, the screen alone on the terminal.
Prints "exit N" or "signal N", then "echo 0|1" and "icanon 0|1" of the terminal's modes.
"""
import errno
import fcntl
import os
import platform
import resource
import select
import signal
import struct
import sys
import termios
import time

PATIENCE = 60  # seconds before a command that does not do what it is waited for fails
QUESTION = b"$p"  # every question for a mode's setting ends so
WRITE_CALL = {"x86_64": 1, "aarch64": 64}.get(platform.machine(), -1)


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def deadline_passed(start):
    return time.monotonic() - start > PATIENCE


def start(command, stdin_pipe, stderr_path):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    keep_open = None
    if stdin_pipe:
        read_end, keep_open = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.setsid()
        fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
        os.dup2(read_end if stdin_pipe else slave, 0)
        os.dup2(slave, 1)
        if stderr_path:
            os.dup2(os.open(stderr_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644), 2)
        else:
            os.dup2(slave, 2)
        # Only the terminal and the pipe: nothing the test's own runner left open.
        os.closerange(3, 65536)
        os.execvp(command[0], command)
    return pid, master, slave, keep_open


def read_some(master, timeout=0.05):
    ready, _, _ = select.select([master], [], [], timeout)
    if not ready:
        return b""
    try:
        return os.read(master, 65536)
    except OSError as error:
        if error.errno == errno.EIO:  # every slave closed: the command has gone
            return b""
        raise


def ended(pid):
    done, status = os.waitpid(pid, os.WNOHANG)
    return status if done else None


def wait_until(condition, pid, master, drain=True):
    began = time.monotonic()
    seen = b""
    while not condition(seen):
        status = ended(pid)
        if status is not None:
            fail(f"it ended first, with status {status:#x}")
        if deadline_passed(began):
            os.kill(pid, signal.SIGKILL)
            fail("the program never got there")
        if drain:
            seen += read_some(master)
        else:
            time.sleep(0.01)
    return seen


def wait_for_end(pid, master, drain=True):
    began = time.monotonic()
    while True:
        status = ended(pid)
        if status is not None:
            return status
        if deadline_passed(began):
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            fail("still running: it hangs")
        if drain:
            read_some(master)
        else:
            time.sleep(0.01)


def blocked_writing(pid):
    try:
        with open(f"/proc/{pid}/syscall") as call:
            return call.read().split()[0] == str(WRITE_CALL)
    except (OSError, IndexError):
        return False


def waiting_lines(path):
    try:
        with open(path) as waits:
            return waits.read().count("waiting\n")
    except OSError:
        return 0


def main():
    arguments = sys.argv[1:]
    stdin_pipe = False
    stderr_path = waits = None
    while arguments[0].startswith("--"):
        option = arguments.pop(0)
        if option == "--stdin-pipe":
            stdin_pipe = True
        elif option == "--stderr":
            stderr_path = arguments.pop(0)
        elif option == "--waits":
            waits = arguments.pop(0)
    action = arguments.pop(0)
    assert arguments.pop(0) == "--"
    pid, master, slave, _ = start(arguments, stdin_pipe, stderr_path)
    kind, _, signal_name = action.partition(":")
    if kind == "asked":
        wait_until(lambda seen: QUESTION in seen, pid, master)
        # Held still while the signal is sent, so that it lands inside the wait for answers.
        os.kill(pid, signal.SIGSTOP)
        os.kill(pid, getattr(signal, "SIG" + signal_name))
        os.kill(pid, signal.SIGCONT)
        status = wait_for_end(pid, master)
    elif kind == "stalled":
        wait_until(lambda _: waiting_lines(waits) >= 1, pid, master)
        termios.tcflow(slave, termios.TCOOFF)
        os.write(master, b"\r")
        wait_until(lambda _: blocked_writing(pid), pid, master, drain=False)
        os.kill(pid, getattr(signal, "SIG" + signal_name))
        status = wait_for_end(pid, master, drain=False)
        termios.tcflow(slave, termios.TCOON)
    elif kind == "break":
        wait_until(lambda _: waiting_lines(waits) >= 1, pid, master)
        os.write(master, b"\x03")
        status = wait_for_end(pid, master)
    elif kind == "limited":
        wait_until(lambda _: waiting_lines(waits) >= 1, pid, master)
        limit = int(signal_name)
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (limit, limit))
        os.write(master, b"\r")
        status = wait_for_end(pid, master)
    else:
        status = wait_for_end(pid, master)
    if os.WIFSIGNALED(status):
        print(f"signal {os.WTERMSIG(status)}")
    else:
        print(f"exit {os.WEXITSTATUS(status)}")
    lflag = termios.tcgetattr(slave)[3]
    print(f"echo {int(bool(lflag & termios.ECHO))}")
    print(f"icanon {int(bool(lflag & termios.ICANON))}")


main()
