#!/usr/bin/env python3
"""Where a process's memory went between two /proc/PID/smaps copies (as
bench/web-view.sh keeps them with BENCH_SMAPS=DIR): resident and anonymous kB
by kind of mapping, before, after and the difference, then the mappings that
changed most. Kinds: the main heap ([heap]), the malloc arenas of threads (the
64 MB-aligned anonymous reservations glibc makes for them), thread stacks (an
anonymous mapping right above a guard page), other anonymous mappings (large
allocations, textures and surfaces kept by SDL), file-backed code (r-x), file
data (the rest of a file's mappings), and the kernel's own ([vdso], [stack]...).

Usage: bench/smaps-diff.py BEFORE.smaps AFTER.smaps [TOP]"""
import collections
import re
import sys

HEADER = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S{4}) \S+ \S+ (\d+)\s*(.*)$")
ARENA = 64 << 20


def mappings(path):
    out = []
    for line in open(path):
        m = HEADER.match(line)
        if m:
            start, end = int(m.group(1), 16), int(m.group(2), 16)
            out.append({"start": start, "end": end, "perms": m.group(3), "inode": int(m.group(4)),
                        "name": m.group(5).strip(), "Rss": 0, "Anonymous": 0, "Pss": 0})
        elif out:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Anonymous", "Pss"):
                out[-1][key] = int(rest.split()[0])
    return out


def kinds(maps):
    """Each mapping's kind and a name that stays the same across runs of one binary."""
    arenas = set()
    # An arena is the 64 MB-aligned reservation: its used part and the rest
    # (---p) that follows, together up to 64 MB from an aligned start.
    for m in maps:
        if not m["name"] and m["inode"] == 0 and m["start"] % ARENA == 0 and m["end"] - m["start"] <= ARENA:
            arenas.add(m["start"])
    prev = None
    for m in maps:
        name, perms = m["name"], m["perms"]
        if name == "[heap]":
            kind = "heap"
        elif name.startswith("["):
            kind = "kernel " + name
        elif name:
            kind = "code" if "x" in perms else "file data"
        elif m["start"] - m["start"] % ARENA in arenas and m["end"] - (m["start"] - m["start"] % ARENA) <= ARENA:
            kind = "thread arena"
        elif prev is not None and prev["perms"].startswith("---") and prev["end"] == m["start"] and not prev["name"]:
            kind = "thread stack"
        else:
            kind = "other anonymous"
        m["kind"] = kind
        prev = m
    return maps


def by_kind(maps):
    sums = collections.defaultdict(lambda: [0, 0])
    for m in maps:
        sums[m["kind"]][0] += m["Rss"]
        sums[m["kind"]][1] += m["Anonymous"]
    return sums


def per_file(maps):
    sums = collections.Counter()
    for m in maps:
        if m["kind"] in ("code", "file data"):
            sums[(m["name"].rsplit("/", 1)[-1], m["kind"])] += m["Rss"]
    return sums


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    before, after = (kinds(mappings(p)) for p in sys.argv[1:3])
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 12
    b, a = by_kind(before), by_kind(after)
    print("%-20s %9s %9s %8s   %9s %9s %8s" % ("kB by kind", "RSS bef.", "after", "diff", "anon bef.", "after", "diff"))
    total = [0] * 6
    for k in sorted(set(b) | set(a), key=lambda k: -(a[k][0] - b[k][0])):
        row = (b[k][0], a[k][0], a[k][0] - b[k][0], b[k][1], a[k][1], a[k][1] - b[k][1])
        total = [t + r for t, r in zip(total, row)]
        print("%-20s %9d %9d %+8d   %9d %9d %+8d" % ((k,) + row))
    print("%-20s %9d %9d %+8d   %9d %9d %+8d" % (("total",) + tuple(total)))
    pb, pa = per_file(before), per_file(after)
    changed = sorted(((pa[k] - pb[k], k) for k in set(pb) | set(pa) if pa[k] != pb[k]), reverse=True)
    print("\nfiles whose resident pages changed (kB):")
    for d, (name, kind) in changed[:top]:
        print("  %+6d  %s (%s)" % (d, name, kind))
    rest = sum(d for d, _ in changed[top:])
    if rest:
        print("  %+6d  the %d others" % (rest, len(changed) - top))
    print("\nanonymous mappings after, largest resident (kB):")
    anon = sorted((m for m in after if m["kind"] not in ("code", "file data")), key=lambda m: -m["Rss"])
    for m in anon[:top]:
        print("  %7d  %-16s %x-%x (%d kB)" % (m["Rss"], m["kind"], m["start"], m["end"], (m["end"] - m["start"]) >> 10))


main()
