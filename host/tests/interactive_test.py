"""zchost typed at a terminal (a pseudo-terminal): Escape and Ctrl-C cancel
what is asked, and OPEN, QUIT and Ctrl-D ask before unsaved changes are lost
(the input ending at the question, or a signal ending the session, Ctrl-\\
too, also while the terminal is paused, keeps them in a recovery file); the
self-test, which leaves the drawing as it found it, leaves none."""
import argparse
import os
import pty
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20.0


class Session:
    def __init__(self, program, folder, modules=False):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.environ["HOME"] = folder  # the history file goes there
            os.environ["TERM"] = "dumb"
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT dumps none
            os.execv(program, [program] if modules else [program, "--no-modules"])
        self.seen = ""

    def expect(self, text):
        deadline = time.monotonic() + TIMEOUT
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.fd], [], [], left)[0]:
                raise AssertionError("waited for %r; the terminal shows:\n%s" % (text, self.seen))
            try:
                chunk = os.read(self.fd, 4096)
            except OSError:
                chunk = b""
            if not chunk:
                raise AssertionError("zchost ended before %r:\n%s" % (text, self.seen))
            self.seen += chunk.decode("utf-8", "replace")
        # The next expectation looks at what comes after this one; what
        # came before it is returned.
        at = self.seen.index(text)
        before, self.seen = self.seen[:at], self.seen[at + len(text):]
        return before

    def send(self, keys):
        time.sleep(0.05)  # Escape alone is told from a key's sequence by a pause
        os.write(self.fd, keys.encode())

    def answer(self, prompt, keys):
        self.expect(prompt)
        self.send(keys)

    def status_unread(self):
        """The status, the terminal not read meanwhile (as one paused does
        not take output)."""
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.05)
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        return None

    def status(self):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            try:
                if select.select([self.fd], [], [], 0.1)[0]:
                    os.read(self.fd, 4096)
            except (OSError, ValueError):
                time.sleep(0.1)  # the terminal is closed
        os.kill(self.pid, 9)
        raise AssertionError("zchost did not end")


QUESTION = "The drawing has unsaved changes. Discard them? [Yes/No] <No>: "


def quits_at_once(session, when):
    """QUIT leaves without asking: there is nothing to lose."""
    session.answer("Command: ", "QUIT\r")
    status = session.status()
    if status != 0:
        raise AssertionError("zchost ended with %d %s" % (status, when))
    if QUESTION in session.seen:
        raise AssertionError("asked %s:\n%s" % (when, session.seen))


def erasing_session(program, folder):
    """A session that opened the sample and erased an entity of it: a change
    no file holds."""
    session = Session(os.path.abspath(program), folder)
    session.answer("Command: ", "OPEN\r")
    session.answer("Drawing to open", "sample.dxf\r")
    session.answer("Command: ", "ERASE\r")
    session.answer("Select entity (handle or Last): ", "8\r")
    return session


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zchost", required=True)
    parser.add_argument("--sample-program", required=True)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="zchost-tty-")
    try:
        subprocess.run([args.sample_program, folder], check=True, stdout=subprocess.DEVNULL)
        s = Session(os.path.abspath(args.zchost), folder)
        s.answer("Command: ", "OPEN\r")
        s.answer("Drawing to open", "sample.dxf\r")
        s.expect("Opened sample.dxf")
        # Escape cancels at any prompt; nothing is changed yet, so QUIT
        # would not ask.
        s.answer("Command: ", "LIST\r")
        s.answer("Select entity (handle or Last): ", "\x1b")
        s.expect("*Cancel*")
        # So does Ctrl-C, and the session goes on.
        s.answer("Command: ", "LIST\r")
        s.answer("Select entity (handle or Last): ", "\x03")
        s.expect("*Cancel*")
        # A mistyped command, typed, is said; the session goes on.
        s.answer("Command: ", "SKRIT\r")
        s.expect('Unknown command "SKRIT".')
        s.answer("Command: ", "ERASE\r")
        s.answer("Select entity (handle or Last): ", "8\r")
        s.expect("Erased entity 8.")
        # Now each way of losing the change asks first; "No" keeps it.
        for keys in ("QUIT\r", "\x04"):
            s.answer("Command: ", keys)
            s.answer(QUESTION, "No\r")
            s.expect("The drawing is kept (SAVE saves it).")
        s.answer("Command: ", "OPEN\r")
        s.answer("Drawing to open", "sample.dxf\r")
        s.answer(QUESTION, "\r")  # the default is No
        s.expect("The drawing is kept")
        s.answer("Command: ", "OPEN\r")
        s.answer("Drawing to open", "sample.dxf\r")
        s.answer(QUESTION, "Yes\r")
        s.expect("Opened sample.dxf")
        # Opened afresh: nothing to lose, QUIT leaves at once.
        quits_at_once(s, "after opening afresh")

        # Ctrl-D at the question ends the input: the change is not lost but
        # written beside the drawing's file, and the status says so.
        s = erasing_session(args.zchost, folder)
        s.answer("Command: ", "\x04")
        s.answer(QUESTION, "\x04")
        recovered = os.path.join(folder, "sample.recovered-1.sdwg")
        before = s.expect("The input ended with unsaved changes: the drawing is saved as %s." % recovered)
        if "The drawing is kept" in before or not os.path.isfile(recovered):
            raise AssertionError("no recovery file, or a false word:\n%s" % before)
        status = s.status()
        if status != 3:
            raise AssertionError("zchost ended with %d at the end of input with unsaved changes" % status)

        # A terminal that closes ends the input too.
        s = erasing_session(args.zchost, folder)
        s.expect("Command: ")
        os.close(s.fd)
        status = s.status()
        recovered = os.path.join(folder, "sample.recovered-2.sdwg")
        if status != 3 or not os.path.isfile(recovered):
            raise AssertionError("zchost ended with %d when its terminal closed, %s" %
                                 (status, "a recovery file written" if os.path.isfile(recovered) else "nothing kept"))

        # A signal that ends the session keeps the change as well, and the
        # status is the signal's.
        s = erasing_session(args.zchost, folder)
        s.expect("Command: ")
        os.kill(s.pid, signal.SIGTERM)
        recovered = os.path.join(folder, "sample.recovered-3.sdwg")
        s.expect("The session ended on SIGTERM with unsaved changes: the drawing is saved as %s." % recovered)
        status = s.status()
        if status != -signal.SIGTERM or not os.path.isfile(recovered):
            raise AssertionError("zchost ended with %d on SIGTERM" % status)

        # Ctrl-\ (SIGQUIT) at the prompt too, by its own signal.
        s = erasing_session(args.zchost, folder)
        s.answer("Command: ", "\x1c")
        recovered = os.path.join(folder, "sample.recovered-4.sdwg")
        s.expect("The session ended on SIGQUIT with unsaved changes: the drawing is saved as %s." % recovered)
        status = s.status()
        if status != -signal.SIGQUIT or not os.path.isfile(recovered):
            raise AssertionError("zchost ended with %d on Ctrl-\\" % status)

        # A terminal paused with Ctrl-S, which takes no more output (here
        # the echo of what is typed), does not keep a signal waiting.
        s = erasing_session(args.zchost, folder)
        s.expect("Command: ")
        s.send("\x13")
        s.send("ENTITIES\r")
        os.kill(s.pid, signal.SIGTERM)
        status = s.status_unread()
        recovered = os.path.join(folder, "sample.recovered-5.sdwg")
        if status != -signal.SIGTERM or not os.path.isfile(recovered):
            raise AssertionError("zchost ended with %s on SIGTERM at a paused terminal" % status)

        # The self-test builds and erases its grids in the drawing, and
        # leaves it as it found it: nothing to lose.
        s = Session(os.path.abspath(args.zchost), folder, modules=True)
        s.answer("Command: ", "TKos\r")
        s.expect("T_Selvar complete")
        quits_at_once(s, "after the self-test")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("interactive session as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
