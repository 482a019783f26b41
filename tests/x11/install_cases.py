"""Cases of the installed display mode: added to the daemon's list by its command and run
under the real XScreenSaver daemon and listed by its settings program, installed by
cmake and from its Debian package (built, checked by lintian, installed into a fresh root
with dpkg and purged again), and its manual page.
"""
import glob
import gzip
import os
import pwd
import re
import subprocess
import time
import xml.etree.ElementTree as ElementTree

from x11_harness import Failure, check, log, poll, stop_process, symmetric_picture

VERSION = "1.0.0-1"


def daemon_user():
    """The daemon runs display modes for an ordinary user only; as root it would refuse.
    Root runs it as nobody; anyone else as themselves."""
    if os.geteuid() != 0:
        return None
    return pwd.getpwnam("nobody")


def processes_of(program):
    """Ids of the running processes whose executable is this file."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.path.realpath(f"/proc/{entry}/exe") == program:
                    found.append(int(entry))
            except OSError:
                pass
    return found


def environment_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return dict(item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item)
    except OSError:
        return {}


ADD_COMMAND = "prismora-add-to-xscreensaver"


def programs_entries(text):
    """The commands of the last programs list of a settings file, as the daemon splits them."""
    lines = text.split("\n")
    entries, i = [], 0
    while i < len(lines):
        first = i
        while lines[i].endswith("\\") and i + 1 < len(lines):
            i += 1
        found = re.match(r"\s*(?:XScreenSaver)?[*.]?programs\s*:(.*)", lines[first])
        if found:
            value = "".join(line[:-1] if line.endswith("\\") else line
                            for line in [found.group(1)] + lines[first + 1:i + 1])
            entries = [entry.strip() for entry in value.split("\\n") if entry.strip()]
        i += 1
    return entries


def add_to_list(run_as, env, command, settings, program):
    """Runs the command that adds prismora to the daemon's list, twice: the first run says
    what it changed and the number prismora has in the list, the second changes nothing, not
    even the file's time. Returns that number."""
    before = open(settings, "rb").read() if os.path.exists(settings) else None
    first = subprocess.run([*run_as, command], env=env, capture_output=True, text=True,
                           timeout=30)
    log(f"{os.path.basename(command)}: status {first.returncode}: {first.stdout.strip()}")
    check(first.returncode == 0 and not first.stderr, f"it failed: {first.stderr}")
    said = re.search(r"-select (\d+) runs it now\.$", first.stdout, re.M)
    check(said, f"it does not say how to run prismora:\n{first.stdout}")
    number = int(said.group(1))
    with open(settings, "rb") as f:
        after = f.read()
    if before is None:
        check(first.stdout.startswith(f"made {settings}"), "it does not say it made the file")
    else:
        check(after.startswith(before) and first.stdout.startswith("added a programs list"),
              "the file's lines were not kept as they were, with a list added after them")
    entries = programs_entries(after.decode())
    check(len(entries) >= number and entries[number - 1].split()[-2:] == [program, "--root"],
          f"entry {number} of the list is not prismora: {entries[number - 1:number]}")
    state = os.stat(settings)
    second = subprocess.run([*run_as, command], env=env, capture_output=True, text=True,
                            timeout=30)
    log(f"again: status {second.returncode}: {second.stdout.strip()}")
    check(second.returncode == 0 and "Nothing changed" in second.stdout
          and f"as number {number}," in second.stdout, f"the second run: {second.stdout}")
    again = os.stat(settings)
    check(open(settings, "rb").read() == after and
          (again.st_ino, again.st_mtime_ns) == (state.st_ino, state.st_mtime_ns),
          "the second run changed the file")
    return number


def listed_by_settings_program(run_as, env, program, work):
    """The daemon's settings program, started while the daemon runs prismora, selects it in
    its list of modes and previews it (its --debug log says so)."""
    log_path = os.path.join(work, "settings.log")
    with open(log_path, "w") as settings_log:
        settings = subprocess.Popen([*run_as, "xscreensaver-settings", "--debug"], env=env,
                                    stdout=settings_log, stderr=subprocess.STDOUT)
    try:
        def previewed():
            with open(log_path) as f:
                return re.findall(r'scheduling preview "([^"]*)"', f.read())
        shown = poll(previewed, 30, 0.2)
        check(shown, "the settings program previews nothing within 30 s")
        log(f"xscreensaver-settings previews {shown[0]!r}")
        check(shown[0] == f"{program} --root",
              f"the settings program previews {shown[0]!r}, not prismora")
    finally:
        stop_process(settings)


def run_under_daemon(session, program, work, settings_text=None, command=None,
                     while_running=None):
    """The real daemon with a home of its own in work/home, whose settings file (settings_text,
    or none at all) prismora-add-to-xscreensaver, installed beside program, adds prismora to:
    the daemon then runs it by its number in the list, on the daemon's window, the settings
    program lists it, and deactivating the screen saver ends the process. Given a command
    (which runs program), the settings file is settings_text with a programs list of that
    command alone, and activating the screen saver starts it. while_running(pid) is called
    once the picture is shown."""
    daemon = None
    user = daemon_user()
    home = os.path.join(work, "home")
    os.mkdir(home)
    settings = os.path.join(home, ".xscreensaver")
    if settings_text is not None or command:
        with open(settings, "w") as f:
            f.write(settings_text or "")
            if command:
                f.write(f"mode:\t\tone\nselected:\t0\nprograms:\tGL: {command}\t\\n\n")
    env = dict(session.env, HOME=home)
    run_as = []
    if user:
        for path in glob.glob(os.path.join(home, "*")) + [home, settings]:
            if os.path.exists(path):
                os.chown(path, user.pw_uid, user.pw_gid)
        run_as = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                  "--clear-groups"]
    program = os.path.realpath(program)
    number = None
    if not command:
        adding = os.path.join(os.path.dirname(program), "..", "..", "bin", ADD_COMMAND)
        number = add_to_list(run_as, env, os.path.normpath(adding), settings, program)
    log_path = os.path.join(work, "daemon.log")

    def command_daemon(*arguments):
        return subprocess.run([*run_as, "xscreensaver-command", *arguments], env=env,
                              capture_output=True, text=True, timeout=30)

    def daemon_output():
        with open(log_path) as f:
            return f.read()[-3000:]

    try:
        with open(log_path, "w") as daemon_log:
            daemon = subprocess.Popen([*run_as, "xscreensaver", "-no-splash", "-verbose"],
                                      env=env, stdout=daemon_log, stderr=subprocess.STDOUT)
        check(poll(lambda: command_daemon("-version").returncode == 0, 30, 0.2),
              f"the daemon does not answer within 30 s:\n{daemon_output()}")
        check(not processes_of(program), "prismora runs before the screen saver is active")
        if number is None:
            activated = command_daemon("-activate")
            check(activated.returncode == 0, f"-activate failed: {activated.stderr}")
        else:
            selected = command_daemon("-select", str(number))
            check(selected.returncode == 0, f"-select {number} failed: {selected.stderr}")
        running = poll(lambda: processes_of(program), 30, 0.1)
        check(running, f"the daemon started no prismora within 30 s:\n{daemon_output()}")
        pid = running[0]
        named = environment_of(pid).get(b"XSCREENSAVER_WINDOW")
        log(f"{f'-select {number}' if number else '-activate'}: {program} ({pid}) runs on the "
            f"daemon's window "
            f"{named.decode() if named else '?'}")
        check(named, "prismora was not given the daemon's window")
        shown = symmetric_picture(session, 30, points=session.points)
        session.save(shown, "x11_daemon.png")
        if number is not None:
            listed_by_settings_program(run_as, env, program, work)
        if while_running:
            while_running(pid)
        deactivated = command_daemon("-deactivate")
        check(deactivated.returncode == 0, f"-deactivate failed: {deactivated.stderr}")
        check(poll(lambda: pid not in processes_of(program), 10, 0.1),
              f"prismora still runs 10 s after -deactivate:\n{daemon_output()}")
        log("prismora ended after -deactivate")
        command_daemon("-exit")
        daemon.wait(15)
    finally:
        if daemon:
            stop_process(daemon)


# A settings file of the daemon's that lists no display modes: no lock, no fades.
QUICK_SETTINGS = ("timeout:\t1:00:00\n"
                  "lock:\t\tFalse\n"
                  "splash:\t\tFalse\n"
                  "fade:\t\tFalse\n"
                  "unfade:\t\tFalse\n")


def installed_program(session, work):
    """The display mode installed by cmake into a prefix in work: the program's path."""
    prefix = os.path.join(work, "prefix")
    installed = subprocess.run(["cmake", "--install", session.args.build, "--prefix", prefix],
                               capture_output=True, text=True, timeout=120)
    check(installed.returncode == 0, f"cmake --install failed: {installed.stderr}")
    program = os.path.join(prefix, "libexec", "xscreensaver", "prismora")
    check(os.access(program, os.X_OK), f"{program} is not installed")
    for installed_file in ("share/xscreensaver/config/prismora.xml",
                           "share/man/man6/prismora.6x", f"bin/{ADD_COMMAND}",
                           f"share/man/man1/{ADD_COMMAND}.1"):
        check(os.path.isfile(os.path.join(prefix, installed_file)),
              f"{installed_file} is not installed")
    return program


def case_daemon(session):
    # The display mode installed by cmake into a prefix of the case's own, under the daemon:
    # prismora-add-to-xscreensaver adds a programs list to a settings file that has none.
    work = session.temporary_folder("prismora-daemon-")
    os.chmod(work, 0o755)
    run_under_daemon(session, installed_program(session, work), work, QUICK_SETTINGS)


def case_daemon_no_cycle(session):
    # With "Cycle After" 0 the daemon starts its display mode again as soon as it ends: a
    # mode that ended on what it was given would be started again and again. Given a wrong
    # resource of the server's (as xrdb loads it) and a programs line of wrong options
    # besides those every GL mode takes, prismora is started once and keeps drawing: a
    # wrapper counts the starts over 5 s of drawing.
    work = session.temporary_folder("prismora-daemon-")
    os.chmod(work, 0o755)
    program = installed_program(session, work)
    starts = os.path.join(work, "starts")
    open(starts, "w").close()
    os.chmod(starts, 0o666)
    wrapper = os.path.join(work, "counted-prismora")
    with open(wrapper, "w") as f:
        f.write(f'#!/bin/sh\necho "$$" >> {starts}\nexec {program} "$@"\n')
    os.chmod(wrapper, 0o755)
    session.x.set_resources("prismora.visual: 0xdeadbeef\nprismora.delay: soon\n")

    def started():
        with open(starts) as f:
            return f.read().split()

    def watch(pid):
        # Watched for 5 s: the one start must be this process, and it must keep running.
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            seen = started()
            check(seen == [str(pid)], f"the daemon started prismora {len(seen)} times "
                                      f"({seen}; the one drawing is {pid})")
            check(pid in processes_of(program), f"prismora {pid} ended")
            time.sleep(0.1)
        log(f"started once ({pid}) in 5 s of drawing with cycle 0")

    try:
        run_under_daemon(session, program, work,
                         settings_text=QUICK_SETTINGS + "cycle:\t\t0:00:00\n",
                         command=f"{wrapper} -root -mono -pair -noinstall -no-fps -delay -1 "
                                 "-speed 3 -visual mono",
                         while_running=watch)
    finally:
        log(f"the daemon started prismora {len(started())} times in all")


# -- the Debian package -------------------------------------------------------------------

def run(command, what, timeout=600, **options):
    result = subprocess.run(command, capture_output=True, text=True, timeout=timeout, **options)
    check(result.returncode == 0, f"{what} failed ({result.returncode}):\n"
                                  f"{(result.stdout + result.stderr)[-4000:]}")
    return result.stdout


def packages_linked(program):
    """The shared libraries the program links, as the dynamic loader finds them on the host,
    and the packages of the host that hold them."""
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]",
                        run(["readelf", "-d", program], "readelf"))
    resolved = dict(re.findall(r"^\s*(\S+) => (/\S+)", run(["ldd", program], "ldd"), re.M))
    check(needed and set(needed) <= set(resolved),
          f"the loader does not find every library {program} links: {needed}, {resolved}")
    found = [(library, resolved[library]) for library in needed]
    owners = set()
    for library, path in found:
        candidates = [path, os.path.realpath(path)]
        candidates += [c[len("/usr"):] if c.startswith("/usr/") else "/usr" + c
                       for c in list(candidates)]
        for candidate in candidates:
            held = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
            if held.returncode == 0:
                owners.update(line.split(":")[0] for line in held.stdout.splitlines())
                break
        else:
            raise Failure(f"no package of the host holds {library} ({path})")
    return [library for library, _ in found], owners


def files_under(root, leave_out=()):
    listed = []
    for folder, folders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        folders[:] = [f for f in folders if os.path.join(relative, f) not in leave_out]
        listed += [os.path.normpath(os.path.join(relative, f)) for f in files + folders]
    return sorted(listed)


def check_package_fields(deb):
    fields = run(["dpkg-deb", "-f", deb], "dpkg-deb -f")
    depends = re.search(r"^Depends: (.*)$", fields, re.M)
    check(depends, f"the package has no Depends:\n{fields}")
    listed = {alternative.split()[0] for clause in depends.group(1).split(",")
              for alternative in clause.split("|")}
    check("xscreensaver" in listed, f"the package does not depend on the daemon: {listed}")
    return listed


def check_copyright(root):
    with open(os.path.join(root, "usr/share/doc/prismora/copyright")) as f:
        text = f.read()
    check(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                          "copyright-format/1.0/"),
          "the copyright file is not in Debian's machine-readable format")
    for field in ("Files: *", "Copyright: 2026 The Prismora authors", "License: Expat"):
        check(field in text, f"the copyright file lacks {field!r}")


def case_package(session):
    # One command builds prismora_1.0.0-1_amd64.deb; lintian finds no error or warning (the
    # one override has its reason beside it); it depends on the daemon and on the package of
    # every library the program links; installed with dpkg into a fresh root it puts the
    # program, the settings description, the manual page and a machine-readable copyright
    # file in place, prismora-add-to-xscreensaver makes the settings file of a user who has
    # none, the daemon runs the installed program and the settings program lists it, and
    # purging the package leaves nothing.
    work = session.temporary_folder("prismora-package-")
    os.chmod(work, 0o755)
    out = os.path.join(work, "deb")
    run(["bash", os.path.join(session.args.source, "packaging", "build_deb.sh"), out],
        "packaging/build_deb.sh")
    deb = os.path.join(out, f"prismora_{VERSION}_amd64.deb")
    check(os.path.isfile(deb), f"no {os.path.basename(deb)}: {os.listdir(out)}")
    # lintian's own temporary files (it leaves some behind) go into the case's folder.
    scratch = os.path.join(work, "tmp")
    os.mkdir(scratch)
    lintian = subprocess.run(["lintian", "--fail-on", "error,warning", "--pedantic",
                              *glob.glob(os.path.join(out, "*.changes"))],
                             capture_output=True, text=True, timeout=600,
                             env=dict(os.environ, TMPDIR=scratch))
    tags = [line for line in lintian.stdout.splitlines() if re.match(r"[EWPI]: ", line)]
    log(f"lintian: status {lintian.returncode}, {len(tags)} tags {tags}")
    check(lintian.returncode == 0 and not tags, f"lintian is not clean:\n{lintian.stdout}")
    depends = check_package_fields(deb)

    root = os.path.join(work, "root")
    admin = os.path.join(root, "var", "lib", "dpkg")
    os.makedirs(os.path.join(admin, "info"))
    os.makedirs(os.path.join(admin, "updates"))
    for name in ("status", "available"):
        open(os.path.join(admin, name), "w").close()
    dpkg = ["dpkg", f"--root={root}", "--force-depends"]
    if os.geteuid() != 0:
        dpkg.append("--force-not-root")
    run([*dpkg, "--install", deb], "dpkg --install")
    expected = ["usr/libexec/xscreensaver/prismora",
                "usr/share/xscreensaver/config/prismora.xml",
                "usr/share/man/man6/prismora.6x.gz",
                "usr/share/doc/prismora/copyright",
                f"usr/bin/{ADD_COMMAND}",
                f"usr/share/man/man1/{ADD_COMMAND}.1.gz"]
    for path in expected:
        check(os.path.isfile(os.path.join(root, path)), f"{path} is not installed")
    program = os.path.join(root, expected[0])
    needed, owners = packages_linked(program)
    owners = {owner.split(":")[0] for owner in owners}
    log(f"links {', '.join(needed)}; Depends names {', '.join(sorted(depends))}")
    check(owners <= depends, f"the package does not depend on {sorted(owners - depends)}")
    check_copyright(root)
    with gzip.open(os.path.join(root, expected[2]), "rt") as f:
        check(f.read().startswith(".TH PRISMORA 6x"), "the manual page is not prismora's")

    run_under_daemon(session, program, work)

    run([*dpkg, "--purge", "prismora"], "dpkg --purge")
    left = files_under(root, leave_out={"var/lib/dpkg"})
    kept = [f for f in files_under(admin) if "prismora" in f]
    with open(os.path.join(admin, "status")) as f:
        status = f.read()
    log(f"after the purge: {left or 'nothing'} outside dpkg's database")
    check(left == ["var", "var/lib"], f"the purge left {left}")
    check(not kept and "Package: prismora" not in status,
          f"dpkg's database still knows prismora: {kept}\n{status}")


# -- the manual page ----------------------------------------------------------------------

def formatted_page(session, name):
    """A manual page of x11/ as man formats it, without a warning, and its headings."""
    page = os.path.join(session.args.source, "x11", name)
    formatted = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page],
                               capture_output=True, text=True, timeout=60,
                               env=dict(session.env, MANWIDTH="80", LC_ALL="C.UTF-8"))
    check(formatted.returncode == 0 and not formatted.stderr.strip(),
          f"man warns on {name} ({formatted.returncode}):\n{formatted.stderr}")
    text = re.sub(r".\x08", "", formatted.stdout)
    headings = re.findall(r"^([A-Z][A-Z ]+)$", text, re.M)
    log(f"{name}: sections {', '.join(headings)}")
    for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT", "EXIT STATUS",
                    "SEE ALSO", "COPYRIGHT"):
        check(heading in headings, f"{name} has no {heading} section")
    return text


def case_manual_page(session):
    # prismora.6x, in the sections of a display mode's page, and the page of the command that
    # adds it to the daemon's list: man formats both without a warning, prismora's OPTIONS
    # describe every option -help lists, and it names the command.
    formatted_page(session, "prismora_add_to_xscreensaver.1")
    text = formatted_page(session, "prismora.6x")
    check(f"{ADD_COMMAND}(1)" in text.split("\nSEE ALSO\n", 1)[1],
          f"SEE ALSO does not name {ADD_COMMAND}(1)")

    options_text = text.split("\nOPTIONS\n", 1)[1].split("\nRESOURCES\n", 1)[0]
    environment = text.split("\nENVIRONMENT\n", 1)[1].split("\nEXIT STATUS\n", 1)[0]
    usage = subprocess.run([session.args.program, "-help"], capture_output=True, text=True,
                           timeout=30).stdout
    listed = sorted(set(re.findall(r"^  (-[a-z-]+)", usage, re.M)))
    missing = [o for o in listed if not re.search(rf"^ +{re.escape(o)}\b", options_text, re.M)]
    log(f"-help lists {len(listed)} options")
    check(len(listed) >= 13, f"-help lists only {listed}")
    check(not missing, f"OPTIONS does not describe {missing}")
    for variable in ("DISPLAY", "XENVIRONMENT", "XSCREENSAVER_WINDOW"):
        check(re.search(rf"^ +{variable}$", environment, re.M), f"ENVIRONMENT lacks {variable}")
    see_also = text.split("\nSEE ALSO\n", 1)[1]
    check("xscreensaver(1)" in see_also, "SEE ALSO does not name xscreensaver(1)")


# -- the settings description ------------------------------------------------------------

def case_settings(session):
    # prismora.xml follows the convention of the daemon's GL modes, which its settings
    # program reads: gl="yes", the "Frame rate" slider on --delay from 0 to 100000 turned
    # round (right is faster) with today's pause as its default, "Show frame rate" setting
    # --fps, and a description whose last line names the authors and the year. Every
    # argument the settings program may add is one prismora takes, without a warning.
    description = ElementTree.parse(os.path.join(session.args.source, "x11", "prismora.xml"))
    root = description.getroot()
    check(root.get("gl") == "yes", "the description does not say the mode draws with OpenGL")
    numbers = {n.get("id"): n.attrib for n in root.iter("number")}
    booleans = {b.get("id"): b.attrib for b in root.iter("boolean")}
    check(numbers.get("delay") == {
        "id": "delay", "type": "slider", "arg": "--delay %", "_label": "Frame rate",
        "_low-label": "Low", "_high-label": "High", "low": "0", "high": "100000",
        "default": "10000", "convert": "invert"}, f"the frame rate slider is {numbers}")
    check(booleans.get("showfps") == {"id": "showfps", "_label": "Show frame rate",
                                      "arg-set": "--fps"}, f"the frame rate box is {booleans}")
    last = root.find("_description").text.strip().splitlines()[-1]
    check(last == "Written by The Prismora authors; 2026.", f"the description ends {last!r}")
    arguments = [c.get("arg") for c in root.iter("command")]
    for number in numbers.values():
        arguments += number["arg"].replace("%", number["high"]).split()
    for boolean in booleans.values():
        arguments += [boolean[a] for a in ("arg-set", "arg-unset") if a in boolean]
    result = subprocess.run([session.args.program, *arguments, "--help"], capture_output=True,
                            text=True, timeout=30)
    log(f"prismora {' '.join(arguments)} --help: status {result.returncode}")
    check(result.returncode == 0 and not result.stderr,
          f"prismora warns of the settings' arguments:\n{result.stderr}")


CASES = {
    "settings": case_settings,
    "daemon": case_daemon,
    "daemon_no_cycle": case_daemon_no_cycle,
    "package": case_package,
    "manual_page": case_manual_page,
}
