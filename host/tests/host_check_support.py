"""What the checks that run the host on files and read its saves with a
standard DXF reader share: the host run on a script, a work folder made
empty, and failures gathered and told at the end."""

import argparse
import os
import subprocess

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run_host(zchost, lines, work, language=None):
    """`language`, where given, is the session's (ZCHOST_LANGUAGE)."""
    script = "\n".join(lines) + "\n"
    env = None if language is None else dict(os.environ, ZCHOST_LANGUAGE=language)
    run = subprocess.run([zchost, "-"], input=script.encode(), capture_output=True, timeout=120, cwd=work, env=env)
    return run.stdout.decode(errors="replace") + run.stderr.decode(errors="replace")


def arguments():
    """--zchost, --work (made empty), --data and the fuzz seeds' --corpus."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--zchost", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--corpus")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    for name in os.listdir(args.work):
        os.remove(os.path.join(args.work, name))
    return args


def told():
    """Each failure on a line, their count; the exit status."""
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(failures)} failures")
    return 1 if failures else 0
