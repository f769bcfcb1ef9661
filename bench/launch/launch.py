#!/usr/bin/env python3
"""Launch time and peak memory of the player against the floor of a minimal SDL program.

Side by side, from process start: to the first drawn frame written as a picture (headless: the
player's --screenshot 0:FILE against launch_floor --png FILE) and to the first frame presented in a
window and read back (on an Xvfb server of its own, without a window manager: the player's --frames 1
--screenshot 0:FILE against launch_floor --window --png FILE); and against the floor that shows the
player's own first picture ("floor+first picture": launch_floor --picture, from the player's first
screenshot made before the rounds), which reads back and encodes the same pixels; with each process's
time to its end,
CPU time (all threads) and peak resident memory. Medians of --runs rounds, each of which runs every
case once (so that a busy moment of the machine touches all cases alike), the peak of the peaks.
--start-scene NAME adds the player started at a script; --before BUILD adds the player of another
build folder (the same program before a change), on each row of the player.

    python3 bench/launch/launch.py [--build build] [--runs 15] [--start-scene Game_First] [--before DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(command, env, picture):
    """(ms to the picture, ms to the end, CPU ms, peak MB) of one run."""
    if os.path.exists(picture):
        os.remove(picture)
    wall = time.time_ns()
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    total = (time.perf_counter() - start) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"launch.py: {' '.join(command)} failed ({os.waitstatus_to_exitcode(status)})")
    shown = (os.stat(picture).st_mtime_ns - wall) / 1e6
    return shown, total, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def start_xvfb():
    """(process, display) of an Xvfb of our own, or (None, None) when it is not installed."""
    program = shutil.which("Xvfb")
    if program is None:
        return None, None
    read, write = os.pipe()
    process = subprocess.Popen([program, "-displayfd", str(write), "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
                               pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as ready:
        number = ready.readline().strip()
    return process, ":" + number


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--start-scene")
    parser.add_argument("--before")
    args = parser.parse_args()
    player = os.path.join(args.build, "lanternfly")
    floor = os.path.join(args.build, "bench", "launch", "launch_floor")
    players = [("player", player)]
    if args.before:
        players.append(("before", os.path.join(args.before, "lanternfly")))
    for program in [floor] + [path for _, path in players]:
        if not os.access(program, os.X_OK):
            sys.exit(f"launch.py: {program} is not built (cmake --build {args.build})")

    work = tempfile.mkdtemp(prefix="lf-launch-")
    picture = os.path.join(work, "first.png")
    save = os.path.join(work, "save")
    base = dict(os.environ, SDL_AUDIODRIVER="dummy")
    headless = dict(base, SDL_VIDEODRIVER="offscreen")
    xvfb, display = start_xvfb()
    window = dict(base, SDL_VIDEODRIVER="x11", DISPLAY=display or "")

    # The player's first picture, as the raw rows the floor draws.
    first = os.path.join(work, "first.rgba")
    subprocess.run([player, "--headless", "--frames", "1", "--writable", save, "--screenshot", "0:" + picture],
                   env=headless, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run([floor, "--to-raw", picture, first], check=True)

    # (label, command, environment, the floors' labels to compare with: the bare one, the one that
    # shows the same picture)
    # "floor+texture": the floor that also draws one picture, what any first drawing costs llvmpipe.
    starts = [("", [])] + ([(" at " + args.start_scene, ["--start-scene", args.start_scene])] if args.start_scene else [])
    shot = ["--frames", "1", "--writable", save, "--screenshot", "0:" + picture]

    def players_of(kind, env, extra):
        return [(f"{name}{start}, {kind}", [path] + extra + shot + more, env,
                 (f"floor, {kind}", f"floor+first picture, {kind}"))
                for start, more in starts for name, path in players]

    def floors_of(kind, env, extra):
        return [
            (f"floor, {kind}", [floor] + extra + ["--png", picture], env, None),
            (f"floor+texture, {kind}", [floor] + extra + ["--texture", "--png", picture], env, (f"floor, {kind}",)),
            (f"floor+first picture, {kind}", [floor] + extra + ["--picture", first, "--png", picture], env,
             (f"floor, {kind}",)),
        ]

    cases = floors_of("picture", headless, []) + players_of("picture", headless, ["--headless"])
    if xvfb:
        cases += floors_of("window", window, ["--window"]) + players_of("window", window, [])
    runs = {label: [] for label, _, _, _ in cases}
    try:
        for label, command, env, _ in cases:
            run(command, env, picture)  # warm the file cache
        for _ in range(args.runs):
            for label, command, env, _ in cases:
                runs[label].append(run(command, env, picture))
        results = {label: [statistics.median(r[i] for r in rs) for i in range(3)] + [max(r[3] for r in rs)]
                   for label, rs in runs.items()}
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)

    print(f"{'case':<34}{'picture ms':>11}{'end ms':>9}{'CPU ms':>9}{'peak MB':>9}"
          f"{'picture x floor':>17}{'CPU x floor':>13}{'MB over floor':>15}{'x same picture':>16}")
    for label, _, _, against in cases:
        shown, total, cpu, peak = results[label]
        line = f"{label:<34}{shown:>11.1f}{total:>9.1f}{cpu:>9.1f}{peak:>9.1f}"
        if against:
            floor_shown, _, floor_cpu, floor_peak = results[against[0]]
            line += f"{shown / floor_shown:>17.2f}{cpu / floor_cpu:>13.2f}{peak - floor_peak:>15.1f}"
        if against and len(against) > 1:
            line += f"{shown / results[against[1]][0]:>16.2f}"
        print(line)
    if not xvfb:
        print("(no Xvfb: the window rows are left out; tools/install-deps.sh installs it)")


if __name__ == "__main__":
    main()
