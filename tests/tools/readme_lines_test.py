#!/usr/bin/env python3
"""Every ./run line of the README, in a code block or in the text, runs on a
fresh default world, in the README's order, and answers as the README says:
exit code 0 (or the one its comment names, "exit N"), and each text its
comment quotes in double quotes appears in what the line printed. The
tools/test-image lines of the code blocks run in their place too, so that
the flash line after one finds the image it wrote.

Usage: readme_lines_test.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import subprocess
import sys
import tempfile

CODE = re.compile(r"^    ((?:[A-Z_]+=\S+ )*(?:\./run|tools/test-image)(?: [^#]*)?)(?:#(.*))?$")
SPAN = re.compile(r"`((?:[A-Z_]+=\S+ )*\./run [^`]+)`")
QUOTE = re.compile(r'"([^"]+)"')
EXIT = re.compile(r"\bexit (\d+)\b")


def readme_lines(text):
    """(line, expected exit code, quoted texts) of every line to run, in order."""
    lines = []
    for row in text.splitlines():
        m = CODE.match(row)
        if m:
            note = m.group(2) or ""
            code = EXIT.search(note)
            lines.append((m.group(1).strip(), int(code.group(1)) if code else 0, QUOTE.findall(note)))
            continue
        for span in SPAN.findall(row):
            lines.append((span.strip(), 0, []))
    return lines


def main(source, build):
    with open(os.path.join(source, "README.md"), encoding="utf-8") as readme:
        lines = readme_lines(readme.read())
    if len(lines) < 12:
        print(f"only {len(lines)} ./run lines found in README.md")
        return 1
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        os.symlink(build, os.path.join(root, "native"))
        env = dict(os.environ, KELVANE_BUILD_ROOT=root)
        for env_name in ("KELVANE_SIM_WORLD", "KELVANE_SIM_JOURNAL"):
            env.pop(env_name, None)
        for line, code, quotes in lines:
            run = subprocess.run(["bash", "-o", "pipefail", "-c", line], cwd=source, env=env, capture_output=True, text=True)
            missing = [q for q in quotes if q not in run.stdout]
            if run.returncode != code or missing:
                failed = 1
                print(f"FAIL: {line}: exit {run.returncode} (README: {code})"
                      + "".join(f'\n  "{q}" not in the answer' for q in missing))
                print(run.stdout[-2000:] + run.stderr[-2000:])
    if not failed:
        print(f"ok: {len(lines)} lines")
    return failed


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
