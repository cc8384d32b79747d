#!/usr/bin/env python3
"""Runs a command and prints, on one line, its wall time in ms, the CPU time of
it and all its descendants in ms, and their peak total PSS in kB:
    ms=N cpu_ms=N pss_kb=N
CPU is the larger of what the kernel reports for the reaped children and the
sum of each process's last sampled time (descendants that are never reaped by
their parents would otherwise be missed); processes are sampled every 10 ms.
Usage: measure.py COMMAND [ARGS...]   (its output goes to /dev/null)"""
import os
import subprocess
import sys
import time


def processes():
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    parents[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    return parents


def tree(root):
    parents = processes()
    found, todo = {root}, [root]
    while todo:
        p = todo.pop()
        for child, parent in parents.items():
            if parent == p and child not in found:
                found.add(child)
                todo.append(child)
    return found


def cpu_ns(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except OSError:
        pass
    return total


def pss_kb(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


start = time.monotonic()
child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
last_cpu, peak = {}, 0
while True:
    pid, status, usage = os.wait4(child.pid, os.WNOHANG)
    if pid:
        break
    members = tree(child.pid)
    peak = max(peak, sum(pss_kb(p) for p in members))
    for p in members:
        last_cpu[p] = max(last_cpu.get(p, 0), cpu_ns(p))
    time.sleep(0.01)
wall = (time.monotonic() - start) * 1000
reaped = (usage.ru_utime + usage.ru_stime) * 1000
sampled = sum(last_cpu.values()) / 1e6
print(f"ms={wall:.0f} cpu_ms={max(reaped, sampled):.0f} pss_kb={peak} status={os.waitstatus_to_exitcode(status)}")
