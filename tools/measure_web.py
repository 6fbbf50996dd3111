#!/usr/bin/env python3
"""Measures the web page in headless Chromium and prints the figures, each
beside a baseline measured in the same run:

- the page's size, and gzipped;
- load to the first map frame (five loads from file://), against a bare page
  with one canvas on the same path drawing its first frame;
- one present (the frame into the canvas, enlarged, smoothed and drawn, until
  the canvas has its pixels), against putting the same bytes into a canvas of
  the mode's size; and the host's own conversion of the picture into those
  bytes before it, as the host timed it;
- CPU of the page's renderer process, and the browser's own busy time, while
  the game waits at the map for 10 s, against a bare page on the same path;
  and the wake-ups in that time: frames shown, waits begun, timers and
  animation frames asked for and run.

    tools/measure_web.py [BUILD_DIR] [WEB_BUILD_DIR]   (default: build build-web)

Run with Debian's python3 (it has Debian's Selenium)."""
import gzip
import os
import statistics
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "web"))
import browser_test  # noqa: E402  (the page driver of the browser tests)

LOADS = 5
IDLE_SECONDS = 10
PRESENTS = 60

BARE_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>bare</title>
<link rel="icon" href="data:,"></head><body style="margin:0;background:#000">
<canvas id="screen"></canvas><script>
const c = document.getElementById("screen");
c.width = 640; c.height = 350;
c.getContext("2d").fillRect(0, 0, 640, 350);
window.duskKeepers = {firstFrameAt: performance.now(), presents: 1, waitingForKey: true,
                      ended: false, exitCode: null, frame: c};
</script></body></html>
"""

# Times every present of the page: from the frame's putImageData to the last
# drawImage into the visible canvas, with a one-pixel read of it that makes
# the browser finish drawing; the baseline puts the same bytes into a canvas
# of the frame's size, read back the same way.
PRESENT_TIMER = """
(() => {
  const proto = CanvasRenderingContext2D.prototype;
  const put = proto.putImageData, draw = proto.drawImage;
  window.presentTimes = []; window.baselineTimes = []; window.conversionTimes = [];
  let started = null, lastImage = null;
  proto.putImageData = function (image, ...rest) {
    if (this.canvas.id !== "screen") {
      started = performance.now(); lastImage = image;
      window.conversionTimes.push(window.duskKeepers.lastConversionMs || 0);
    }
    return put.call(this, image, ...rest);
  };
  proto.drawImage = function (...args) {
    const result = draw.apply(this, args);
    if (this.canvas.id === "screen" && started !== null) {
      this.getImageData(0, 0, 1, 1);
      window.presentTimes.push(performance.now() - started);
      started = null;
      const plain = document.createElement("canvas");
      plain.width = lastImage.width; plain.height = lastImage.height;
      const context = plain.getContext("2d");
      const t = performance.now();
      put.call(context, lastImage, 0, 0);
      context.getImageData(0, 0, 1, 1);
      window.baselineTimes.push(performance.now() - t);
    }
    return result;
  };
})();
"""


def renderer_cpu_seconds(driver_pid):
    """User and system CPU of the renderer processes under the driver."""
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(name))
        except OSError:
            continue
    total, stack, seen = 0.0, [driver_pid], set()
    while stack:
        pid = stack.pop()
        if pid in seen:
            continue
        seen.add(pid)
        stack.extend(children.get(pid, []))
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"--type=renderer" not in f.read():
                    continue
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            continue
    return total


def task_seconds(driver):
    metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def first_frame_ms(url, frames, work):
    page = browser_test.Page(url, frames, work)
    try:
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            at = page.driver.execute_script(
                "return window.duskKeepers && window.duskKeepers.firstFrameAt")
            if at is not None:
                width = page.driver.execute_script("return window.duskKeepers.frame.width")
                return at, width
            time.sleep(0.01)
        raise SystemExit(f"no frame from {url} within 30 s")
    finally:
        page.close()


def idle(url, frames, work):
    page = browser_test.Page(url, frames, work)
    try:
        page.await_start_up()
        page.settle()
        page.driver.execute_cdp_cmd("Performance.enable", {})
        pid = page.driver.service.process.pid
        cpu0, task0, wall0 = renderer_cpu_seconds(pid), task_seconds(page.driver), time.monotonic()
        count = ("const c = window.duskCallbacks; return [window.duskKeepers.presents, "
                 "window.duskKeepers.sleeps || 0, c.scheduled, c.ran]")
        counts0 = page.driver.execute_script(count)
        time.sleep(IDLE_SECONDS)
        cpu1, task1, wall1 = renderer_cpu_seconds(pid), task_seconds(page.driver), time.monotonic()
        counts1 = page.driver.execute_script(count)
        return ((cpu1 - cpu0) / (wall1 - wall0), (task1 - task0) / (wall1 - wall0),
                [b - a for a, b in zip(counts0, counts1)])
    finally:
        page.close()


def presents(url, frames, work):
    page = browser_test.Page(url, frames, work, before_load=PRESENT_TIMER)
    try:
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 1280, "height": 1024, "deviceScaleFactor": 1,
                                     "mobile": False})
        page.settle()
        page.driver.execute_script("window.presentTimes.length = window.baselineTimes.length = "
                                   "window.conversionTimes.length = 0")
        # Keys that move nothing redraw the map; each is one present.
        for _ in range(PRESENTS):
            page.press("ArrowUp")
            page.settle()
            if browser_test.battle_waits(page.text()):
                page.press("ArrowDown")
                page.settle()
        times = page.driver.execute_script(
            "return [window.presentTimes, window.baselineTimes, window.conversionTimes]")
        return times
    finally:
        page.close()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build"))
    web_build = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "build-web"))
    frames = os.path.join(build, "tests", "web", "dusk-web-frames")
    page_path = os.path.join(web_build, "dusk-keepers.html")
    work = tempfile.mkdtemp(prefix="dusk-web-measure-")
    bare_path = os.path.join(work, "bare.html")
    with open(bare_path, "w") as f:
        f.write(BARE_PAGE)
    url, bare = "file://" + page_path, "file://" + bare_path

    with open(page_path, "rb") as f:
        data = f.read()
    print(f"page size: {len(data)} bytes ({len(data) / 1024:.0f} KiB), "
          f"gzipped {len(gzip.compress(data, 9))} bytes ({len(gzip.compress(data, 9)) / 1024:.0f} KiB)")

    loads = [first_frame_ms(url, frames, work) for _ in range(LOADS)]
    widths = {w for _, w in loads}
    bares = [first_frame_ms(bare, frames, work)[0] for _ in range(LOADS)]
    game_ms = statistics.median(t for t, _ in loads)
    bare_ms = statistics.median(bares)
    print(f"load to the first frame (median of {LOADS}, frame widths {sorted(widths)}): "
          f"{game_ms:.0f} ms (from {min(t for t, _ in loads):.0f} to {max(t for t, _ in loads):.0f}); "
          f"bare page {bare_ms:.0f} ms; ratio {game_ms / bare_ms:.1f} x")

    times, baseline, conversions = presents(url, frames, work)
    p, b, c = statistics.median(times), statistics.median(baseline), statistics.median(conversions)
    print(f"one present of the map into a 1280 x 1024 view (median of {len(times)}): {p:.2f} ms; "
          f"putImageData of the same frame {b:.2f} ms; ratio {p / b:.1f} x; before it the "
          f"host's conversion into the canvas's bytes {c:.2f} ms ({c / b:.1f} x)")

    cpu, task, (shown, sleeps, asked, ran) = idle(url, frames, work)
    bare_cpu, bare_task, (_, _, bare_asked, bare_ran) = idle(bare, frames, work)
    print(f"idle at the map for {IDLE_SECONDS} s: renderer CPU {cpu * 100:.2f} % of a core, "
          f"busy main thread {task * 100:.2f} %; wake-ups: {shown} presents, {sleeps} waits "
          f"begun, {asked} timers or animation frames asked for, {ran} run; "
          f"bare page {bare_cpu * 100:.2f} % and {bare_task * 100:.2f} %, {bare_asked} asked "
          f"for, {bare_ran} run")


if __name__ == "__main__":
    main()
