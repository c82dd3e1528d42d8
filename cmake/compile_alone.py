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

A check that passed is remembered (in ~/.cache/zivuzo/compile_alone, or
$XDG_CACHE_HOME): under a key of the compiler, the flags (with the source and
build folders' paths taken out) and the file's text, with every file it
included and that file's text. While all of these stay the same, the check
is not run again: the compiler would answer as before. Another clone of the
tree shares what this one checked.

    compile_alone.py BUILD_DIR SOURCE_DIR FOLDER... [--jobs N]
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shlex
import shutil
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

    build_dir = os.path.realpath(a.build_dir)
    cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "zivuzo", "compile_alone")
    os.makedirs(cache, exist_ok=True)
    hashes = {}

    def place(path):
        """A path as the cache names it: relative to the build or source folder where it lies there."""
        for root, mark in ((build_dir, "<build>"), (source_dir, "<source>")):
            if path == root or path.startswith(root + os.sep):
                return mark + path[len(root):]
        return path

    def content_hash(path):
        if path not in hashes:
            try:
                with open(path, "rb") as f:
                    hashes[path] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                hashes[path] = "missing"
        return hashes[path]

    def key_of(name, cmd, text):
        h = hashlib.sha256()
        compiler = os.path.realpath(shutil.which(cmd[0]) or cmd[0])
        st = os.stat(compiler)
        h.update(("%s %d %d\n" % (compiler, st.st_size, st.st_mtime_ns)).encode())
        for arg in cmd[1:]:
            h.update((arg.replace(build_dir, "<build>").replace(source_dir, "<source>") + "\0").encode())
        h.update(name.encode() + b"\0")
        h.update(content_hash(os.path.join(source_dir, name)).encode())
        return h.hexdigest()

    def passed_before(key):
        try:
            with open(os.path.join(cache, key)) as f:
                deps = json.load(f)
        except (OSError, ValueError):
            return False
        for where, digest in deps:
            path = where.replace("<build>", build_dir, 1).replace("<source>", source_dir, 1)
            if content_hash(path) != digest:
                return False
        return True

    def run(job):
        name, cmd, text, cwd = job
        key = key_of(name, cmd, text)
        if passed_before(key):
            return name, 0, ""
        r = subprocess.run(cmd + ["-H"], input=text, cwd=cwd, capture_output=True, text=True)
        if r.returncode != 0:
            return name, r.returncode, r.stderr
        # -H lists every file included, one a line, after dots for its depth.
        deps = []
        for line in r.stderr.splitlines():
            if line.startswith(".") and " " in line:
                path = os.path.realpath(os.path.join(cwd, line.split(" ", 1)[1]))
                deps.append([place(path), content_hash(path)])
        part = os.path.join(cache, "%s.%d" % (key, os.getpid()))
        with open(part, "w") as f:
            json.dump(deps, f)
        os.replace(part, os.path.join(cache, key))
        return name, 0, ""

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
