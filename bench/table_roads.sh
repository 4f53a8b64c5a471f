#!/usr/bin/env bash
# Times the two roads of tnm-table on the lab's 1200-interface device: the
# seed road (one binding per request: GETNEXT read ahead, second passes
# streamed) and the bulk road (tnm-table --bulk, GETBULK), against net-snmp
# reading the same seven columns one after another: seven snmpwalks and
# seven snmpbulkwalks with 10 repetitions, all over SNMPv2c. Each run
# measures all four on plain loopback and behind a relay that delays every
# datagram by 1 ms each way and counts the requests; it prints each time,
# its ratio to the seven snmpwalks of the same run, the share of the time
# the agent was computing (its processor time over the elapsed time) and
# the request counts.
# The last lines give min/median/max over the runs and the machine's load.
# TNM_LAB_AGENT=light runs the agents in snmpsim's lightweight v1/v2c mode
# without per-request logs (see tests/lab/lab.py), nearer the speed of a
# device's agent; the default lab agent costs about twice the time per
# request, which the roads that keep it busy feel most.
#
# The lab's addresses are shared: every run holds the lab lock
# (/tmp/tnm-lab.lock, or $TNM_LAB_LOCK) while it starts the lab, measures
# and stops it again. Run by hand after a build:
#   bash bench/table_roads.sh [build-dir] [runs]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" = "--one-run" ]; then
    # One locked run: lab up, both targets measured, lab down.
    build=$2 result=$3
    tool=$build/bin/tnm-table
    device=127.0.0.18
    relay_addr=127.0.0.60
    work=$(mktemp -d)
    relay_pid=
    cleanup() {
        [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null || true
        python3 "$top/tests/lab/lab.py" stop >/dev/null || true
        rm -rf "$work"
    }
    trap cleanup EXIT
    python3 "$top/tests/lab/lab.py" start >/dev/null
    # The columns the fillers read: ifName, ifOperStatus, ifAlias, ifSpeed,
    # dot3StatsDuplexStatus, ipAdEntAddr, dot1qPvid.
    columns="1.3.6.1.2.1.31.1.1.1.1 1.3.6.1.2.1.2.2.1.8 1.3.6.1.2.1.31.1.1.1.18 1.3.6.1.2.1.2.2.1.5
1.3.6.1.2.1.10.7.2.1.19 1.3.6.1.2.1.4.20.1.1 1.3.6.1.2.1.17.7.1.4.5.1.1"
    programs="seed bulk snmpwalk snmpbulkwalk"
    # The agent's processor time (user and system, in clock ticks): a road
    # that keeps the agent busy all along has reached what the agent can
    # serve, whatever the client does.
    agent_pid=$(cat "$TNM_LAB_RUN/big/pid")
    agent_cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$agent_pid/stat"; }
    run_program() { # program target
        case $1 in
        seed) "$tool" -v2c -c public "$2" >"$work/seed-$target_name.json" ;;
        bulk) "$tool" -v2c --bulk -c public "$2" >"$work/bulk-$target_name.json" ;;
        snmpwalk) for c in $columns; do snmpwalk -v2c -c public -On -r3 -t1 "$2" "$c" >/dev/null; done ;;
        snmpbulkwalk) for c in $columns; do snmpbulkwalk -v2c -c public -On -Cr10 -r3 -t1 "$2" "$c" >/dev/null; done ;;
        esac
    }
    for target_name in loopback relay; do
        for program in $programs; do
            target=$device
            if [ "$target_name" = relay ]; then
                python3 "$top/bench/udp_count_relay.py" --listen "$relay_addr:161" --agent "$device:161" \
                    --delay-ms 1 --seconds 600 --stats "$work/counts-$program.json" &
                relay_pid=$!
                # Up once it forwards a GET.
                for _ in $(seq 50); do
                    snmpget -v2c -c public -r0 -t0.2 "$relay_addr" 1.3.6.1.2.1.1.5.0 >/dev/null 2>&1 && break
                done
                target=$relay_addr
            fi
            c0=$(agent_cpu_ticks)
            t0=$EPOCHREALTIME
            run_program "$program" "$target"
            t1=$EPOCHREALTIME
            c1=$(agent_cpu_ticks)
            echo "$target_name $program $t0 $t1 $((c1 - c0))" >>"$work/times"
            if [ -n "$relay_pid" ]; then
                kill "$relay_pid"
                wait "$relay_pid" || true
                relay_pid=
            fi
        done
    done
    python3 - "$work" "$result" "$(uptime)" "$(getconf CLK_TCK)" <<'PY'
import json, os, sys
work, result, load, ticks = sys.argv[1:5]
out = {"uptime": load.strip(), "agent": os.environ.get("TNM_LAB_AGENT") or "default"}
for line in open(os.path.join(work, "times")):
    target, program, t0, t1, busy = line.split()
    entry = out.setdefault(target, {}).setdefault(program, {"seconds": float(t1) - float(t0)})
    entry["agentBusy"] = int(busy) / float(ticks) / entry["seconds"]
    counts = os.path.join(work, "counts-%s.json" % program)
    if target == "relay" and os.path.exists(counts):
        # The relay's counts stand for the program's requests, less the one
        # GET that checked the relay was up.
        c = json.load(open(counts))
        entry["requests"] = c["requests"] - 1
        entry["getbulk"] = c["byType"].get("getbulk", 0)
    table = os.path.join(work, "%s-%s.json" % (program, target))
    if os.path.exists(table):
        t = json.load(open(table))
        entry["rows"] = len(t["rows"])
        entry["tnmRequests"] = t.get("requests")
        entry["table"] = t["rows"]
for target in ("loopback", "relay"):
    r = out[target]
    r["tablesEqual"] = r["seed"].pop("table", None) == r["bulk"].pop("table", None)
json.dump(out, open(result, "w"))
PY
    exit 0
fi

build=${1:-$top/build}
runs=${2:-3}
lock=${TNM_LAB_LOCK:-/tmp/tnm-lab.lock}
export TNM_LAB_RUN=${TNM_LAB_RUN:-/tmp/tnm-bench-lab}
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for run in $(seq "$runs"); do
    flock "$lock" bash "$0" --one-run "$build" "$results/run$run.json"
    python3 - "$results/run$run.json" "$run" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
print("run %s, %s lab agent (%s)" % (sys.argv[2], r["agent"], r["uptime"]))
for target, label in (("loopback", "loopback"), ("relay", "1 ms each way")):
    t = r[target]
    walks = t["snmpwalk"]["seconds"]
    for program, name in (("seed", "tnm-table seed road"), ("bulk", "tnm-table bulk road"),
                          ("snmpwalk", "7 snmpwalks"), ("snmpbulkwalk", "7 snmpbulkwalks -Cr10")):
        e = t[program]
        requests = e.get("requests", e.get("tnmRequests"))
        print("  %-14s %-22s %7.2f s  ratio %.3f  agent busy %3.0f%%  requests %s%s" % (
            label, name, e["seconds"], e["seconds"] / walks, 100 * e["agentBusy"],
            requests if requests is not None else "-",
            "  (%d rows)" % e["rows"] if "rows" in e else ""))
    print("  %-14s seed and bulk tables %s" % (label, "equal" if t["tablesEqual"] else "DIFFER"))
PY
done
python3 - "$results" "$runs" <<'PY'
import json, os, statistics, sys
results, runs = sys.argv[1], int(sys.argv[2])
rs = [json.load(open(os.path.join(results, "run%d.json" % i))) for i in range(1, runs + 1)]
def mmm(values):
    return "%.3f / %.3f / %.3f" % (min(values), statistics.median(values), max(values))
print("over %d runs, min / median / max:" % runs)
for target, label in (("loopback", "loopback"), ("relay", "1 ms each way")):
    for program in ("seed", "bulk", "snmpwalk", "snmpbulkwalk"):
        secs = [r[target][program]["seconds"] for r in rs]
        ratios = [r[target][program]["seconds"] / r[target]["snmpwalk"]["seconds"] for r in rs]
        counts = [r[target][program].get("requests", r[target][program].get("tnmRequests")) for r in rs]
        counts = [c for c in counts if c is not None]
        busy = [r[target][program]["agentBusy"] for r in rs]
        print("  %-14s %-13s seconds %s   ratio %s   agent busy %s   requests %s" % (
            label, program, mmm(secs), mmm(ratios), mmm(busy),
            "%d..%d" % (min(counts), max(counts)) if counts else "-"))
for i, r in enumerate(rs, 1):
    print("  load during run %d: %s" % (i, r["uptime"]))
PY
