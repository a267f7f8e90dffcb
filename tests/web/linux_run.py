#!/usr/bin/env python3
"""The Linux build's run that a browser run is compared with: the program in a pseudo-terminal
of 80 x 25 as its controlling terminal, standard output and error apart, keys typed as xterm
sends them once the list is up.

    linux_run.py PROGRAM DIR [KEY...] [-- ARG...]   prints {"status", "stdout", "stderr"} as
                                                    JSON (the streams as Latin-1 text, so that
                                                    every byte survives)
"""
import fcntl
import json
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

KEYS = {
    'ArrowUp': b'\x1b[A', 'ArrowDown': b'\x1b[B', 'PageUp': b'\x1b[5~', 'PageDown': b'\x1b[6~',
    'Home': b'\x1b[H', 'End': b'\x1b[F', 'Enter': b'\r', 'Escape': b'\x1b', 'Ctrl-C': b'\x03',
}
BAR = '\u2502'.encode()  # the list's side bar as the UTF-8 locale shows it
WAIT = 10.0  # seconds: a run that takes longer has hung


def main():
    program, directory, *rest = sys.argv[1:]
    program = os.path.abspath(program)
    args = rest[rest.index('--') + 1:] if '--' in rest else []
    keys = rest[:rest.index('--')] if '--' in rest else rest
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 80, 0, 0))
    env = {'PATH': os.environ.get('PATH', '/usr/bin:/bin'), 'TERM': 'xterm-256color',
           'LANG': 'C.UTF-8', 'HOME': directory}
    child = subprocess.Popen(
        [program, *args], cwd=directory, stdin=slave, stdout=subprocess.PIPE,
        stderr=subprocess.PIPE, env=env, start_new_session=True,
        preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    os.close(slave)
    deadline = time.monotonic() + WAIT
    seen = b''
    # The keys go once the list is drawn (or not at all, when the program ends before it).
    while BAR not in seen and child.poll() is None and time.monotonic() < deadline:
        if select.select([master], [], [], 0.05)[0]:
            try:
                seen += os.read(master, 65536)
            except OSError:
                break
    for key in keys:
        if child.poll() is not None:
            break
        os.write(master, KEYS.get(key, key.encode()))
        # Escape alone is told from a sequence by the pause after it.
        time.sleep(0.15 if key == 'Escape' else 0.03)
        while select.select([master], [], [], 0)[0]:
            try:
                os.read(master, 65536)
            except OSError:
                break
    try:
        out, err = child.communicate(timeout=max(0.1, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        child.kill()
        out, err = child.communicate()
    os.close(master)
    json.dump({'status': child.returncode, 'stdout': out.decode('latin-1'),
               'stderr': err.decode('latin-1')}, sys.stdout)


if __name__ == '__main__':
    main()
