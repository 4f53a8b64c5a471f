#!/usr/bin/env python3
"""A routed path of network namespaces for the trace tests.

usage: tracelab.py up | down | status | variant NAME | ping-group LOW HIGH
       tracelab.py exec PROGRAM [ARGS...] | isolated PROGRAM [ARGS...]

  host -> r1 -> r2 -> l3sw -> dst, joined by veth pairs in 10.200.0.0/16 with
  fixed MAC addresses; r1, r2 and l3sw forward and answer ICMP without a rate
  limit. host's only route (10.200.0.0/16) leads into the chain and the chain
  has no link to the root namespace, so no probe can leave the machine.
  An snmpsimd agent runs inside r1, r2 and l3sw on their addresses, serving
  tests/lab/devices/tr-*: r1 and r2 Cisco routers (r2 answers only "s3cret"),
  l3sw an IOS layer-3 switch with VLAN 10 and 20 bridge tables.

  up       removes what an earlier run left, builds the chain, starts the agents
           and waits until each answers; prints "unavailable: REASON" and exits 0
           when namespaces cannot be made (the tests then skip)
  down     kills the agents by their recorded PIDs and removes the namespaces
  variant  base | huawei | routed | nomac | noagent | silent-r2: which agent serves
           l3sw (a Huawei switch, routed ports above ifIndex 4000, a bridge table
           without r2's MAC, none at all), or r2 sends no time-exceeded (a "*" hop)
  ping-group   sets net.ipv4.ping_group_range in host
  exec     runs PROGRAM inside host; exit 77 with a message when the chain is not up
  isolated runs PROGRAM alone in a new network namespace that ends with it (only
           loopback, down), with TNM_ICMP_ISOLATED=1; exit 77 when none can be made
The run folder (env TNM_TRACELAB_RUN, default /tmp/tnm-tracelab) holds each
agent's data, cache, pid and log.
"""
import contextlib, os, shutil, signal, socket, subprocess, sys, time

HERE = os.path.dirname(os.path.abspath(__file__))
LAB = os.path.join(HERE, "..", "lab")
sys.path.insert(0, LAB)
import lab  # noqa: E402  (recording checks and the sysName probe)

RUN = os.environ.get("TNM_TRACELAB_RUN", "/tmp/tnm-tracelab")
PREFIX = "tnmtr-"
SKIP = 77
NAMESPACES = ["host", "r1", "r2", "l3sw", "dst"]
ROUTERS = ["r1", "r2", "l3sw"]

# (namespace, interface, address/len, MAC) for each end of each link
LINKS = [
    (("host", "h0", "10.200.1.2/24", "02:54:00:01:00:02"), ("r1", "e0", "10.200.1.1/24", "02:54:00:01:00:01")),
    (("r1", "e1", "10.200.2.1/24", "02:54:00:02:00:01"), ("r2", "e0", "10.200.2.2/24", "02:54:00:02:00:02")),
    (("r2", "e1", "10.200.3.1/24", "02:54:00:03:00:01"), ("l3sw", "vlan10", "10.200.3.2/24", "02:54:00:03:00:02")),
    (("l3sw", "vlan20", "10.200.4.1/24", "02:54:00:04:00:01"), ("dst", "e0", "10.200.4.2/24", "02:54:00:04:00:02")),
]
ROUTES = {
    "host": [("10.200.0.0/16", "10.200.1.1")],
    "r1": [("10.200.3.0/24", "10.200.2.2"), ("10.200.4.0/24", "10.200.2.2")],
    "r2": [("10.200.1.0/24", "10.200.2.1"), ("10.200.4.0/24", "10.200.3.2")],
    "l3sw": [("10.200.1.0/24", "10.200.3.1"), ("10.200.2.0/24", "10.200.3.1")],
    "dst": [("10.200.0.0/16", "10.200.4.1")],
}
# agent name -> namespace, addresses, community answered, recording folder
AGENTS = {
    "r1": ("r1", ["10.200.1.1", "10.200.2.1"], "public", "tr-r1"),
    "r2": ("r2", ["10.200.2.2", "10.200.3.1"], "s3cret", "tr-r2"),
    "l3sw": ("l3sw", ["10.200.3.2", "10.200.4.1"], "public", "tr-l3sw"),
}
VARIANTS = {"base": "tr-l3sw", "huawei": "tr-l3sw-huawei", "routed": "tr-l3sw-routed",
            "nomac": "tr-l3sw-nomac", "noagent": None, "silent-r2": "tr-l3sw"}


class LabError(Exception):
    pass


def ns(name):
    return PREFIX + name


def run(*cmd, check=True):
    proc = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=30)
    if check and proc.returncode != 0:
        raise LabError("%s: %s" % (" ".join(cmd), (proc.stderr or proc.stdout).strip()))
    return proc


def in_ns(name, *cmd, check=True):
    return run("ip", "netns", "exec", ns(name), *cmd, check=check)


def sysctl(name, key, value):
    in_ns(name, "sysctl", "-q", "-w", "%s=%s" % (key, value))


def existing_namespaces():
    out = run("ip", "netns", "list", check=False).stdout
    return [line.split()[0] for line in out.splitlines() if line.startswith(PREFIX)]


def marker():
    return os.path.join(RUN, "unavailable")


# --- agents ----------------------------------------------------------------------

def agent_dir(agent, *sub):
    return os.path.join(RUN, agent, *sub)


def recorded_pid(agent):
    try:
        with open(agent_dir(agent, "pid")) as f:
            pid = int(f.read())
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            cmd = f.read().decode(errors="replace")
    except (OSError, ValueError):
        return None
    return pid if "snmpsimd" in cmd and agent_dir(agent, "data") in cmd else None


def stop_agent(agent):
    pid = recorded_pid(agent)
    if pid:
        for sig, grace in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 2.0)):
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, sig)
            deadline = time.monotonic() + grace
            while recorded_pid(agent) and time.monotonic() < deadline:
                time.sleep(0.05)
            if not recorded_pid(agent):
                break
        if recorded_pid(agent):
            raise LabError("agent %s (pid %d) survives SIGKILL" % (agent, pid))
    with contextlib.suppress(FileNotFoundError):
        os.remove(agent_dir(agent, "pid"))


def start_agent(agent, recording):
    name, addresses, _, _ = AGENTS[agent]
    shutil.rmtree(agent_dir(agent), ignore_errors=True)
    data, cache = agent_dir(agent, "data"), agent_dir(agent, "cache")
    os.makedirs(data)
    os.makedirs(cache)
    src = os.path.join(LAB, "devices", recording)
    for f in os.listdir(src):
        if f.endswith(".snmprec"):
            shutil.copyfile(os.path.join(src, f), os.path.join(data, f))
            lab._check_order(os.path.join(data, f))
            os.chmod(os.path.join(data, f), 0o644)
    for d in (RUN, agent_dir(agent), data, cache):
        os.chmod(d, 0o755)
    cmd = ["ip", "netns", "exec", ns(name), shutil.which("snmpsimd"), "--data-dir=" + data,
           "--cache-dir=" + cache, "--logging-method=file:" + agent_dir(agent, "log")]
    cmd += ["--agent-udpv4-endpoint=%s:161" % a for a in addresses]
    if os.geteuid() == 0:
        import grp, pwd
        os.chown(cache, pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid)
        cmd += ["--process-user=nobody", "--process-group=nogroup"]
    with open(agent_dir(agent, "log"), "ab") as out:
        # "ip netns exec" execs the daemon, so this PID is the daemon's.
        proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                start_new_session=True)
    with open(agent_dir(agent, "pid"), "w") as f:
        f.write("%d\n" % proc.pid)
    return proc


def probe_agents(agents, seconds):
    """From inside host: {agent: sysName} of those that answer a GET of sysName.0."""
    args = ["probe", str(seconds)] + agents
    out = in_ns("host", sys.executable, os.path.abspath(__file__), *args, check=False).stdout
    answers = {}
    for line in out.splitlines():
        name, _, sysname = line.partition(" ")
        answers[name] = sysname
    return answers


def probe_here(seconds, agents):
    """Runs inside host: asks each agent's first address and prints the answers."""
    asked = {(AGENTS[a][1][0], 0x5100 + i): a for i, a in enumerate(agents)}
    answers = {}
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        for (address, rid), agent in asked.items():
            s.sendto(lab._get_sysname(AGENTS[agent][2], rid), (address, 161))
        deadline = time.monotonic() + seconds
        while len(answers) < len(asked) and time.monotonic() < deadline:
            s.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                reply, (address, _) = s.recvfrom(65535)
            except OSError:
                continue
            rid, sysname = lab._sysname_from(reply)
            if (address, rid) in asked and sysname is not None:
                answers[asked[address, rid]] = sysname
    for agent, sysname in answers.items():
        print(agent, sysname)


def wait_for_agents(procs, seconds=30.0):
    pending, deadline = list(procs), time.monotonic() + seconds
    while pending:
        for a in pending:
            if procs[a].poll() is not None:
                raise LabError("agent %s exited with %s; see %s" % (a, procs[a].returncode, agent_dir(a, "log")))
        if time.monotonic() > deadline:
            raise LabError("no answer within %.0f s from: %s" % (seconds, ", ".join(pending)))
        answered = probe_agents(pending, 0.3)
        pending = [a for a in pending if a not in answered]


# --- the chain ----------------------------------------------------------------------

def stop_namespace_processes(name):
    """Whatever still runs inside one of our namespaces (an agent of a run
    folder other than this one, say) was started by this lab: it is stopped
    by PID before the namespace goes."""
    pids = [int(p) for p in run("ip", "netns", "pids", name, check=False).stdout.split() if p.isdigit()]
    for sig, grace in ((signal.SIGTERM, 3.0), (signal.SIGKILL, 2.0)):
        for pid in pids:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, sig)
        deadline = time.monotonic() + grace
        while any(os.path.exists("/proc/%d" % p) for p in pids) and time.monotonic() < deadline:
            time.sleep(0.05)


def teardown():
    for agent in AGENTS:
        stop_agent(agent)
    for name in existing_namespaces():
        stop_namespace_processes(name)
    for name in existing_namespaces():
        run("ip", "netns", "del", name, check=False)
    deadline = time.monotonic() + 5
    while existing_namespaces() and time.monotonic() < deadline:
        time.sleep(0.05)
    if existing_namespaces():
        raise LabError("namespaces left behind: " + ", ".join(existing_namespaces()))


def build():
    for name in NAMESPACES:
        run("ip", "netns", "add", ns(name))
        in_ns(name, "ip", "link", "set", "lo", "up")
        sysctl(name, "net.ipv4.icmp_ratelimit", 0)
        sysctl(name, "net.ipv4.icmp_errors_use_inbound_ifaddr", 1)
        sysctl(name, "net.ipv4.ip_forward", 1 if name in ROUTERS else 0)
    for (na, ia, aa, ma), (nb, ib, ab, mb) in LINKS:
        run("ip", "-n", ns(na), "link", "add", ia, "type", "veth", "peer", "name", ib, "netns", ns(nb))
        for name, ifname, address, mac in ((na, ia, aa, ma), (nb, ib, ab, mb)):
            in_ns(name, "ip", "link", "set", ifname, "address", mac)
            in_ns(name, "ip", "addr", "add", address, "dev", ifname)
            in_ns(name, "ip", "link", "set", ifname, "up")
    for name, routes in ROUTES.items():
        for prefix, via in routes:
            in_ns(name, "ip", "route", "add", prefix, "via", via)


def set_variant(variant):
    if variant not in VARIANTS:
        raise LabError("unknown variant %s (%s)" % (variant, ", ".join(VARIANTS)))
    # r2 sends no time-exceeded: its own packets toward host have no route,
    # while the traffic it forwards does.
    in_ns("r2", "ip", "rule", "del", "pref", "100", check=False)
    if variant == "silent-r2":
        in_ns("r2", "ip", "rule", "add", "pref", "100", "iif", "lo", "to", "10.200.1.0/24", "prohibit")
    stop_agent("l3sw")
    recording = VARIANTS[variant]
    if recording:
        wait_for_agents({"l3sw": start_agent("l3sw", recording)})
    with open(os.path.join(RUN, "variant"), "w") as f:
        f.write(variant + "\n")


def up():
    os.makedirs(RUN, exist_ok=True)
    with contextlib.suppress(FileNotFoundError):
        os.remove(marker())
    teardown()
    if not shutil.which("snmpsimd"):
        return unavailable("snmpsimd not found (Debian package snmpsim)")
    try:
        run("ip", "netns", "add", ns("probe"))
    except (LabError, OSError) as e:
        return unavailable("cannot make network namespaces: %s" % e)
    run("ip", "netns", "del", ns("probe"))
    t0 = time.monotonic()
    try:
        build()
        procs = {a: start_agent(a, AGENTS[a][3]) for a in AGENTS}
        wait_for_agents(procs)
        set_variant("base")
    except BaseException:
        teardown()
        raise
    print("tracelab: chain up, %d agents answer after %.1f s" % (len(AGENTS), time.monotonic() - t0))


def unavailable(reason):
    with open(marker(), "w") as f:
        f.write(reason + "\n")
    print("unavailable: " + reason)


def exec_in_host(argv):
    if os.path.exists(marker()):
        with open(marker()) as f:
            print("SKIP: namespaces unavailable: " + f.read().strip())
        return SKIP
    if ns("host") not in existing_namespaces():
        print("SKIP: the trace lab is not up (tracelab.py up)")
        return SKIP
    os.execvp("ip", ["ip", "netns", "exec", ns("host")] + argv)


def isolated(argv):
    proc = run("unshare", "--net", "true", check=False)
    if proc.returncode != 0:
        print("SKIP: cannot make a network namespace: " + (proc.stderr or proc.stdout).strip())
        return SKIP
    env = dict(os.environ, TNM_ICMP_ISOLATED="1")
    os.execvpe("unshare", ["unshare", "--net"] + argv, env)


def status():
    print("namespaces:", " ".join(existing_namespaces()) or "none")
    with contextlib.suppress(OSError), open(os.path.join(RUN, "variant")) as f:
        print("variant:", f.read().strip())
    answers = probe_agents(list(AGENTS), 1.0) if ns("host") in existing_namespaces() else {}
    for agent in AGENTS:
        print("%-5s pid %-7s %s" % (agent, recorded_pid(agent) or "-",
                                    "answers, sysName %r" % answers[agent] if agent in answers else "silent"))


def main(argv):
    try:
        if argv[1:] == ["up"]:
            up()
        elif argv[1:] == ["down"]:
            teardown()
            print("tracelab: down")
        elif argv[1:] == ["status"]:
            status()
        elif len(argv) == 3 and argv[1] == "variant":
            set_variant(argv[2])
        elif len(argv) == 4 and argv[1] == "ping-group":
            sysctl("host", "net.ipv4.ping_group_range", "%s %s" % (argv[2], argv[3]))
        elif len(argv) >= 3 and argv[1] == "exec":
            return exec_in_host(argv[2:])
        elif len(argv) >= 3 and argv[1] == "isolated":
            return isolated(argv[2:])
        elif len(argv) >= 3 and argv[1] == "probe":
            probe_here(float(argv[2]), argv[3:])
        else:
            sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
            return 2
    except (LabError, OSError, subprocess.TimeoutExpired) as e:
        sys.stderr.write("tracelab: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
