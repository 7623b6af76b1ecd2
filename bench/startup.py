#!/usr/bin/env python3
"""Start-up to the first frame and peak memory of cvclient on the sample content, against
`lua5.4 -e ''` (a bare Lua interpreter starting and ending), each run in a fresh process.

The client runs one frame (--frames 1) and quits, so its time is start-up, the first frame
and teardown; the peak is the process's maximum resident set. Medians of the runs.

  bench/startup.py [--build build/release] [--runs 10]   (needs the cvclient and spawn_peak targets)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def run(spawn, argv):
    """Wall seconds and peak resident KiB of one run of argv, started by the small launcher:
    the kernel counts the starting process's resident pages into the peak of what it starts."""
    out = subprocess.run([spawn] + argv, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(out.stderr.strip() or f"{argv[0]} failed")
    seconds, kib = out.stdout.split()
    return float(seconds), int(kib)


def measure(spawn, argv, runs):
    samples = [run(spawn, argv) for _ in range(runs)]
    return statistics.median(s for s, _ in samples), statistics.median(k for _, k in samples)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()

    client = os.path.join(args.build, "app", "cvclient")
    spawn = os.path.join(args.build, "bench", "startup", "spawn_peak")
    content = os.path.join(args.build, "content")
    lua = shutil.which("lua5.4")
    if not os.access(client, os.X_OK):
        sys.exit(f"no {client}: build the cvclient target of that preset first")
    if not os.access(spawn, os.X_OK):
        sys.exit(f"no {spawn}: build the spawn_peak target of that preset first")
    if not lua:
        sys.exit("no lua5.4 on PATH: run scripts/setup.sh")

    data = tempfile.mkdtemp(prefix="cv_startup_")
    try:
        client_argv = [client, "--content", content, "--data", data, "--frames", "1", "--dt", "0.0166667"]
        run(spawn, client_argv)  # the first start lays out the data folder; later ones find it
        client_s, client_kib = measure(spawn, client_argv, args.runs)
        lua_s, lua_kib = measure(spawn, [lua, "-e", ""], args.runs)
    finally:
        shutil.rmtree(data, ignore_errors=True)

    print(f"{'':24}{'first frame ms':>16}{'peak RSS MiB':>16}")
    print(f"{'cvclient':24}{client_s * 1e3:16.1f}{client_kib / 1024:16.1f}")
    anchor = "lua5.4 -e ''"
    print(f"{anchor:24}{lua_s * 1e3:16.1f}{lua_kib / 1024:16.1f}")
    print(f"{'ratio':24}{client_s / lua_s:16.1f}{client_kib / lua_kib:16.1f}")


if __name__ == "__main__":
    main()
