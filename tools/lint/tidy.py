#!/usr/bin/env python3
"""tidy.py BUILD_FOLDER: runs clang-tidy over src/, skipping the files that have passed with the same code before."""
import hashlib
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PASSED = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "lumex-build" / "tidy"


def stamp_of(source):
    """A file that exists once this source has passed with its own header and the present checks."""
    digest = hashlib.sha1()
    for path in (ROOT / ".clang-tidy", source, source.with_suffix(".h")):
        if path.exists():
            digest.update(path.read_bytes())
    return PASSED / digest.hexdigest()


def check(build, source):
    stamp = stamp_of(source)
    if stamp.exists():
        return True

    run = subprocess.run(["clang-tidy-19", "--quiet", "-p", build, source], capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout or run.stderr, flush=True)
        return False
    stamp.touch()
    return True


def workers():
    """As many checks at once as there are processors, but no more than memory holds: one takes over a gigabyte."""
    if "JOBS" in os.environ:
        return int(os.environ["JOBS"])
    count = os.cpu_count() or 1
    try:
        with open("/proc/meminfo") as meminfo:
            available = next(int(line.split()[1]) for line in meminfo if line.startswith("MemAvailable:"))
        count = min(count, available // (1536 * 1024))
    except (OSError, StopIteration, ValueError):
        pass
    return max(1, count)


def main(build):
    commands = json.loads((build / "compile_commands.json").read_text())
    sources = sorted({Path(command["file"]) for command in commands})
    sources = [source for source in sources if source.resolve().is_relative_to(ROOT / "src")]

    PASSED.mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(workers()) as pool:
        results = list(pool.map(lambda source: check(build, source), sources))
    if not all(results):
        sys.exit(f"clang-tidy found faults in {results.count(False)} files")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(Path(sys.argv[1]))
