// The processor time of processes, for the browser's benchmarks
// (bench/web_load.mjs, bench/web_cycling.mjs): a process's own, and that
// of the processes below one, by kind.
import { readFileSync, readdirSync } from "node:fs";

// The parent of a process from a /proc/PID/stat text.
function parentOf(stat) {
  return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
}

// Processor time of every thread of process `pid` in nanoseconds, from the
// scheduler's own count (the clock ticks of /proc/PID/stat, 10 ms each,
// would leave a few ticks for a stretch of a process that uses 1% of a core).
export function cpuOf(pid) {
  let sum = 0;
  try {
    for (const task of readdirSync(`/proc/${pid}/task`)) {
      try {
        sum += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
      } catch {
        // a thread that ended meanwhile
      }
    }
  } catch {
    // gone
  }
  return sum;
}

// Every process below `pid` (not itself) with its processor time.
export function descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      const parent = parentOf(readFileSync(`/proc/${entry}/stat`, "utf8"));
      if (!children.has(parent))
        children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const below = new Map();
  const todo = [...(children.get(pid) || [])];
  while (todo.length > 0) {
    const p = todo.pop();
    below.set(p, cpuOf(p));
    todo.push(...(children.get(p) || []));
  }
  return below;
}

// The processor time of every process below `pid`, summed.
export function treeCpu(pid) {
  let sum = 0;
  for (const time of descendants(pid).values())
    sum += time;
  return sum;
}

// The processor time of each renderer process below `pid`.
export function cpuOfRenderers(pid) {
  const result = new Map();
  for (const [p, time] of descendants(pid)) {
    try {
      if (readFileSync(`/proc/${p}/cmdline`, "utf8").includes("--type=renderer"))
        result.set(p, time);
    } catch {
      // gone meanwhile
    }
  }
  return result;
}

// The first process below `pid` whose command line holds `text`, or null.
export function processBelow(pid, text) {
  for (const p of descendants(pid).keys()) {
    try {
      if (readFileSync(`/proc/${p}/cmdline`, "utf8").includes(text))
        return p;
    } catch {
      // gone meanwhile
    }
  }
  return null;
}
