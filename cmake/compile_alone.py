#!/usr/bin/env python3
"""Checks that every engine and game source compiles on its own.

A unity build compiles sources in batches, where one file can lean on the
includes of the file before it; a build without it (the sanitizer build) then
breaks. Run after the build, this runs the compiler with -fsyntax-only on each
.cpp of the given folders that the build compiled after another source of its
unity batch, with the batch's flags from compile_commands.json, and on each .h,
as the only include of an otherwise empty file, with the flags of the sources
of its own folder (or the nearest folder above that has some). It prints every
file that does not compile, with the compiler's messages, and fails when there
is one.

    compile_alone.py BUILD_DIR SOURCE_DIR FOLDER... [--jobs N]
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def flags_of(entry):
    """The compile command of an entry without its output, input and launcher."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c"):
            skip = a == "-o"
            continue
        if a == entry["file"] or a.endswith("ccache"):
            continue
        out.append(a)
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build_dir")
    p.add_argument("source_dir")
    p.add_argument("folders", nargs="+")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    a = p.parse_args()

    source_dir = os.path.realpath(a.source_dir)
    roots = [os.path.join(source_dir, f) + os.sep for f in a.folders]
    with open(os.path.join(a.build_dir, "compile_commands.json")) as f:
        entries = json.load(f)

    jobs = []  # (shown name, command, stdin text or None, working folder)
    folder_flags = {}  # folder -> (flags, working folder) of one of its sources
    for e in entries:
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        # A source the build compiles as its own translation unit needs no
        # check; a unity batch stands for the sources it includes, which share
        # its flags, and all but its first follow other sources' includes.
        sources = [path]
        batch = path.endswith(".cxx") and os.sep + "Unity" + os.sep in path
        if batch:
            with open(path) as f:
                sources = [line.split('"')[1] for line in f if line.startswith("#include \"")]
        flags = flags_of(e)
        for i, src in enumerate(sources):
            src = os.path.realpath(src)
            if not src.endswith(".cpp") or not any(src.startswith(r) for r in roots):
                continue
            folder_flags.setdefault(os.path.dirname(src), (flags, e["directory"]))
            if batch and i > 0:
                jobs.append((os.path.relpath(src, source_dir), flags + ["-fsyntax-only", src], None, e["directory"]))

    for root in roots:
        for folder, _, files in os.walk(root):
            for name in sorted(files):
                if not name.endswith(".h"):
                    continue
                path = os.path.join(folder, name)
                near = folder
                while near not in folder_flags and near.startswith(source_dir) and near != source_dir:
                    near = os.path.dirname(near)
                if near not in folder_flags:
                    continue  # a header of a folder nothing here builds
                flags, cwd = folder_flags[near]
                jobs.append((os.path.relpath(path, source_dir),
                             flags + ["-fsyntax-only", "-x", "c++", "-"], '#include "%s"\n' % path, cwd))

    def run(job):
        name, cmd, text, cwd = job
        r = subprocess.run(cmd, input=text, cwd=cwd, capture_output=True, text=True)
        return name, r.returncode, r.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        for done in concurrent.futures.as_completed([pool.submit(run, j) for j in jobs]):
            name, code, err = done.result()
            if code != 0:
                failed.append(name)
                print("does not compile alone: %s\n%s" % (name, err), flush=True)
    failed.sort()
    print("%d of %d sources and headers compile alone" % (len(jobs) - len(failed), len(jobs)))
    for name in failed:
        print("  fails alone: " + name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
