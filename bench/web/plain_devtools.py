#!/usr/bin/env python3
"""The plain DevTools reference of bench_web: one Runtime.evaluate per document.

Starts its own Chromium (the binary and command line bench_web hands over, so
the same browser with the same pipe transport), loads the page, finds the
documents of its frames (the top page, same-site frames in the same session,
cross-site frames in sessions of their own), then answers commands on stdin:

  read   every form element of every document read back (type, name, value,
         checked state, selected index), one Runtime.evaluate per document
  fill   every element of every document written (values with input/change
         events, check boxes clicked, selections set), one evaluate each
  quit

Each answer is one line: the seconds the operation took and the number of
elements it handled.

Usage: plain_devtools.py URL BINARY [ARGUMENT...]
"""

import json
import os
import subprocess
import sys
import time

READ = r"""(() => {
  const out = [];
  for (const el of document.querySelectorAll('input, select, textarea')) {
    const r = { t: el.tagName, y: el.type, n: el.name, v: el.value, c: el.checked ? 1 : 0 };
    if (el.tagName === 'SELECT') { r.x = el.selectedIndex; r.o = Array.from(el.options, (o) => [o.text, o.value]); }
    out.push(r);
  }
  return { url: document.URL, title: document.title, els: out };
})()"""

FILL = r"""(() => {
  let n = 0;
  const fire = (el) => { el.dispatchEvent(new Event('input', { bubbles: true }));
                         el.dispatchEvent(new Event('change', { bubbles: true })); };
  for (const el of document.querySelectorAll('input, select, textarea')) {
    if (el.type === 'checkbox') { if (!el.checked) el.click(); }
    else if (el.tagName === 'SELECT') { el.selectedIndex = 2; fire(el); }
    else { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, 'value-' + el.name); fire(el); }
    n++;
  }
  return n;
})()"""


class Pipe:
    def __init__(self, write_fd, read_fd):
        self.write_fd, self.read_fd = write_fd, read_fd
        self.buffer = b""
        self.next_id = 1
        self.events = []

    def send(self, method, params=None, session=None):
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.next_id += 1
        data = json.dumps(message).encode() + b"\0"
        while data:
            data = data[os.write(self.write_fd, data):]
        return message["id"]

    def message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.read_fd, 1 << 20)
            if not chunk:
                raise SystemExit("the browser closed the pipe")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, params=None, session=None):
        wanted = self.send(method, params, session)
        while True:
            m = self.message()
            if m.get("id") == wanted:
                if "error" in m:
                    raise RuntimeError(f"{method}: {m['error']}")
                return m.get("result", {})
            if "method" in m:
                self.events.append(m)

    def wait_event(self, test, timeout=30):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for i, e in enumerate(self.events):
                if test(e):
                    return self.events.pop(i)
            self.events.append(self.message())
        raise SystemExit("timed out waiting for the browser")


def main():
    url, binary, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    to_browser_r, to_browser_w = os.pipe()
    from_browser_r, from_browser_w = os.pipe()

    def descriptors():
        os.dup2(to_browser_r, 3)
        os.dup2(from_browser_w, 4)

    browser = subprocess.Popen([binary] + arguments, pass_fds=(3, 4), preexec_fn=descriptors,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(to_browser_r)
    os.close(from_browser_w)
    pipe = Pipe(to_browser_w, from_browser_r)
    try:
        run(pipe, url)
    finally:
        try:
            pipe.send("Browser.close")
        except OSError:
            pass
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()


def run(pipe, url):
    targets = pipe.call("Target.getTargets")["targetInfos"]
    page = next(t for t in targets if t["type"] == "page")
    top = pipe.call("Target.attachToTarget", {"targetId": page["targetId"], "flatten": True})["sessionId"]
    pipe.call("Page.enable", session=top)
    pipe.call("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": False, "flatten": True},
              session=top)
    pipe.call("Page.navigate", {"url": url}, session=top)
    # The page's own load (not the blank page's, which may come late).
    pipe.wait_event(lambda e: e.get("method") == "Page.frameNavigated" and e.get("sessionId") == top
                    and "parentId" not in e["params"]["frame"] and e["params"]["frame"]["url"] == url)
    pipe.wait_event(lambda e: e.get("method") == "Page.loadEventFired" and e.get("sessionId") == top)
    pipe.events = [e for e in pipe.events if e.get("method") == "Target.attachedToTarget"]
    # Enabled once the page is there: the contexts announced are those of its documents.
    pipe.call("Runtime.enable", session=top)

    # The frames of the top session, and the sessions of cross-site frames.
    tree = pipe.call("Page.getFrameTree", session=top)["frameTree"]
    frames = []
    stack = [tree]
    while stack:
        node = stack.pop()
        frames.append(node["frame"]["id"])
        stack.extend(node.get("childFrames", []))
    sessions = [e["params"]["sessionId"] for e in pipe.events if e.get("method") == "Target.attachedToTarget"]
    for s in sessions:
        pipe.call("Runtime.enable", session=s)
    # The default context of every document, from the contexts announced.
    documents = []
    for e in pipe.events:
        if e.get("method") != "Runtime.executionContextCreated":
            continue
        ctx = e["params"]["context"]
        aux = ctx.get("auxData", {})
        if aux.get("isDefault") and (e.get("sessionId") in sessions or aux.get("frameId") in frames):
            documents.append((e.get("sessionId"), ctx["id"]))
    pipe.events.clear()

    def evaluate(expression):
        n = 0
        for session, context in documents:
            r = pipe.call("Runtime.evaluate", {"expression": expression, "contextId": context, "returnByValue": True},
                          session=session)
            if "exceptionDetails" in r:
                raise SystemExit(str(r["exceptionDetails"]))
            value = r["result"]["value"]
            n += len(value["els"]) if isinstance(value, dict) else int(value)
        return n

    print(f"ready {len(documents)}", flush=True)
    for line in sys.stdin:
        command = line.strip()
        if command == "quit":
            break
        start = time.perf_counter()
        n = evaluate(READ if command == "read" else FILL)
        print(f"{time.perf_counter() - start:.6f} {n}", flush=True)


if __name__ == "__main__":
    main()
