"""nginx serving a copy of a folder with the project's own configuration (web/site/nginx.conf), for
the site's tests and the page's benchmark. Its configuration, logs and temporary files go into a
folder of the build tree; the copy, into a temporary folder."""
import getpass
import pathlib
import re
import shutil
import socket
import subprocess
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parents[2]
NGINX = shutil.which("nginx") or "/usr/sbin/nginx"
CONFIG = ROOT / "web" / "site" / "nginx.conf"
ServedPolicy = re.search(r'add_header Content-Security-Policy "([^"]+)"', CONFIG.read_text(encoding="utf-8")).group(1)


def freePort():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Nginx:
    """nginx serving a copy of the folder, on a port that stays the same across a stop and a start,
    so that the browser sees the same site (the same origin) again. The policy, when given, is
    sent instead of the configuration's."""

    def __init__(self, folder, stateFolder, policy=None):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="doppler-site-"))
        self.site = self.folder / "site"
        shutil.copytree(folder, self.site)
        self.port = freePort()
        self.state = pathlib.Path(stateFolder) / str(self.port)
        self.state.mkdir(parents=True, exist_ok=True)
        config = CONFIG.read_text(encoding="utf-8")
        if policy:
            config = config.replace(ServedPolicy, policy)
        # As root nginx's workers would run as nobody, who cannot read the temporary folder.
        for name, value in (("user", getpass.getuser()), ("state", self.state), ("port", self.port), ("site", self.site)):
            config = config.replace("{{%s}}" % name, str(value))
        (self.state / "nginx.conf").write_text(config, encoding="utf-8")
        self.process = None
        self.address = f"http://127.0.0.1:{self.port}/"

    def start(self):
        self.process = subprocess.Popen([NGINX, "-p", str(self.state), "-c", str(self.state / "nginx.conf"),
                                         "-e", str(self.state / "error.log"), "-g", "daemon off;"])
        deadline = time.monotonic() + 20
        while True:
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    return self
            except OSError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    self.stop()
                    raise RuntimeError("nginx did not start: " + (self.state / "error.log").read_text(errors="replace"))
                time.sleep(0.05)

    def stop(self):
        if self.process:
            if self.process.poll() is None:
                self.process.terminate()
            self.process.wait(timeout=20)
            self.process = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)
        shutil.rmtree(self.state, ignore_errors=True)
