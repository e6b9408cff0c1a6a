"""Headless Chromium driven through its DevTools protocol on a pipe (no
other library): pages opened as targets, each a session whose events are
kept, and the page served from a folder on localhost."""
import contextlib
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time


class Browser:
    """One Chromium with a fresh profile, spoken to over --remote-debugging-pipe."""

    def __init__(self, profile=None, extra=()):
        self.profile = profile or tempfile.mkdtemp(prefix="zr-profile-")
        self.own_profile = profile is None
        read_ours, write_theirs = os.pipe()
        read_theirs, write_ours = os.pipe()
        command = ["chromium", "--headless=new", "--remote-debugging-pipe", "--no-first-run",
                   "--no-default-browser-check", "--disable-gpu", "--disable-extensions",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--user-data-dir=" + self.profile] + list(extra)
        # Chromium's sandbox cannot start as root; anyone else keeps it.
        if os.geteuid() == 0:
            command.append("--no-sandbox")
        command.append("about:blank")
        # The browser reads commands on its descriptor 3 and writes on 4.
        self.process = subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=functools.partial(_pipes, read_theirs, write_theirs))
        os.close(read_theirs)
        os.close(write_theirs)
        self.to_browser = os.fdopen(write_ours, "wb", buffering=0)
        self.from_browser = os.fdopen(read_ours, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []  # (sessionId, method, params)

    def _message(self, timeout):
        import select
        deadline = time.monotonic() + timeout
        while b"\0" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no message from the browser")
            ready, _, _ = select.select([self.from_browser], [], [], left)
            if ready:
                chunk = os.read(self.from_browser.fileno(), 1 << 20)
                if not chunk:
                    raise EOFError("the browser closed its pipe")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.to_browser.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self._message(timeout)
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append((reply.get("sessionId"), reply["method"], reply["params"]))

    def pump(self, seconds=0.05):
        """Takes in the events that came meanwhile."""
        try:
            while True:
                reply = self._message(seconds)
                if "method" in reply:
                    self.events.append((reply.get("sessionId"), reply["method"], reply["params"]))
        except TimeoutError:
            pass

    def open(self, url, width=1000, height=900, context=None, before_load=None):
        """A new tab (in `context`, a browser context of its own, when given);
        `before_load` is a script run in each of its documents before theirs."""
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        target = self.send("Target.createTarget", params)["targetId"]
        session = self.send("Target.attachToTarget",
                            {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.send(domain + ".enable", session=session)
        page.size(width, height)
        if before_load:
            page.send("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        if url:
            page.go(url)
        return page

    def close(self):
        with contextlib.suppress(Exception):
            self.send("Browser.close", timeout=5)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.to_browser.close()
        self.from_browser.close()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


def _pipes(read_theirs, write_theirs):
    os.dup2(read_theirs, 3)
    os.dup2(write_theirs, 4)


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, self.session, timeout)

    def size(self, width, height):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def go(self, url):
        self.send("Page.navigate", {"url": url})
        self.wait("document.readyState === 'complete'")

    def reload(self):
        self.send("Page.reload", {"ignoreCache": False})
        time.sleep(0.2)
        self.wait("document.readyState === 'complete'")

    def eval(self, expression, awaited=True):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": awaited,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait(self, expression, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            if self.eval(expression):
                return
            if time.monotonic() > deadline:
                raise TimeoutError("still not true: " + expression)
            time.sleep(0.05)

    def events(self):
        self.browser.pump(0.01)
        return [(method, params) for session, method, params in self.browser.events
                if session == self.session]

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})


class Server:
    """The folder served on 127.0.0.1 only (a secure context, reached by no other machine)."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def origin(self):
        return "http://localhost:%d" % self.port

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def log_message(self, *args):
        pass

    def handle(self):
        # A tab closed or a context dropped in the middle of a response.
        try:
            super().handle()
        except (BrokenPipeError, ConnectionResetError):
            pass

    def end_headers(self):
        # Cold loads are cold: nothing kept by the HTTP cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()
