#!/usr/bin/env bash
# The one environment every Windows process of the project runs in: a Wine
# prefix per build directory, the Chinese locale (code page 936), quiet Wine,
# Wine-drawn window frames, an X display and a PulseAudio server.
#
#   winenv.sh start BUILD_DIR        start what is missing, keep it running
#   winenv.sh stop  BUILD_DIR        stop what `start` started, nothing else
#   winenv.sh run   BUILD_DIR CMD..  run CMD inside; a .exe runs under wine.
#                                    Starts (and afterwards stops) the parts
#                                    only when `start` has not been called.
#   winenv.sh shell BUILD_DIR        print the variables, for `eval`
#   winenv.sh status BUILD_DIR       exit 0 when `start` has started it
#
# SOUNDBOARD_ISOLATED=1 (set by the tests) always uses a private Xvfb and a
# private PulseAudio with a null sink, whose monitor the tests record.
#
# SOUNDBOARD_LOCALE (e.g. en_US.UTF-8) runs the command of `run` under that
# locale instead of the Chinese one: under Wine the system's code page
# follows the locale (en_US gives 1252, a locale without a code page of its
# own such as hi_IN gives 65001), so a test sees the program as a user of a
# system in another language does.
# Otherwise the caller's DISPLAY and PulseAudio are used when they answer.
#
# SOUNDBOARD_PREFIX names another Wine prefix in BUILD_DIR (default
# "wineprefix", the one `make run` uses). The end-to-end tests run in a prefix
# of their own, so that the user files they write and delete (music.ini in
# the prefix user's application-data folder) are never the ones of `make run`.
# Prefixes of one BUILD_DIR share its display and sound server.
set -eEuo pipefail
# A step that fails ends the script; say which, since most steps are quiet.
trap 'echo "winenv: line $LINENO failed (exit $?): $BASH_COMMAND" >&2' ERR

cmd=${1:?usage: winenv.sh start|stop|run|shell BUILD_DIR [CMD...]}
build=${2:?build directory missing}
shift 2
mkdir -p "$build"
build=$(cd "$build" && pwd)
state="$build/winenv"
mkdir -p "$state"
here=$(cd "$(dirname "$0")" && pwd)

prefix_name=${SOUNDBOARD_PREFIX:-wineprefix}
export WINEPREFIX="$build/$prefix_name"
server_marker="$state/wineserver.$prefix_name.started"
keeper_pid="$state/desktop_keeper.$prefix_name.pid"
export WINEARCH=win64
export WINEDEBUG=-all
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export NULL_SINK=soundboard_null

alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

display_works() { [ -n "${1:-}" ] && timeout 5 xdpyinfo -display "$1" >/dev/null 2>&1; }
pulse_works() { timeout 5 pactl info >/dev/null 2>&1; }

# What this call started, so that `run` stops just that.
started=()

start_display() {
  if alive "$state/xvfb.pid"; then export DISPLAY=$(cat "$state/display"); return; fi
  if [ "${SOUNDBOARD_ISOLATED:-0}" != 1 ] && display_works "${DISPLAY:-}"; then return; fi
  local fifo="$state/displayfd"
  rm -f "$fifo"; mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  started+=(display)
  local n; read -r n <"$fifo"; rm -f "$fifo"
  echo ":$n" >"$state/display"
  export DISPLAY=":$n"
  for _ in $(seq 50); do display_works "$DISPLAY" && return; sleep 0.1; done
  echo "winenv: Xvfb did not start" >&2; exit 1
}

start_pulse() {
  if alive "$state/pulse.pid"; then export PULSE_SERVER=$(cat "$state/pulse.server"); return; fi
  if [ "${SOUNDBOARD_ISOLATED:-0}" != 1 ] && pulse_works; then return; fi
  # A short runtime folder: socket paths are limited to about 100 bytes.
  local run; run=$(mktemp -d /tmp/soundboard-pulse.XXXXXX)
  echo "$run" >"$state/pulse.dir"
  PULSE_RUNTIME_PATH="$run" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --disallow-exit --use-pid-file=no --log-target=file:"$state/pulse.log" \
    -L "module-native-protocol-unix socket=$run/native auth-anonymous=1" \
    -L "module-null-sink sink_name=$NULL_SINK rate=48000 channels=2" \
    >/dev/null 2>&1 &
  echo $! >"$state/pulse.pid"
  started+=(pulse)
  echo "unix:$run/native" >"$state/pulse.server"
  export PULSE_SERVER="unix:$run/native"
  for _ in $(seq 100); do pulse_works && break; sleep 0.05; done
  pulse_works || { echo "winenv: PulseAudio did not start" >&2; exit 1; }
  pactl set-default-sink "$NULL_SINK"
}

ensure_prefix() {
  [ -f "$WINEPREFIX/.soundboard-ready" ] && return
  # No Mono or Gecko: the program needs neither, and their installers would ask.
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.soundboard-ready"
}

# Every Windows, whatever its language, links its user-interface fonts
# (Tahoma, Microsoft Sans Serif ...) to East Asian fonts for the characters
# they lack, SimSun (simsun.ttc) among them: on an English Windows a Chinese
# caption in the default GUI font still shows. A Wine prefix lists the same
# links (FontLink\SystemLink) but has no SimSun, so outside a Chinese locale
# such a caption is a row of boxes. The CJK font installed for the prefix,
# under that file name, and SimSun standing for its family, make the links
# hold as on Windows.
ensure_cjk_font_links() {
  local marker="$WINEPREFIX/.soundboard-cjk-links" font family
  [ -f "$marker" ] && return
  font=$(dpkg -L fonts-wqy-microhei 2>/dev/null | grep '\.ttc$' | head -n1)
  [ -n "$font" ] || return 0
  family=$(fc-query -i 0 -f '%{family[0]}' "$font" 2>/dev/null || true)
  [ -n "$family" ] || family="WenQuanYi Micro Hei"
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/simsun.ttc"
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v SimSun /d "$family" /f \
    >/dev/null 2>&1
  normal_caption_font
  touch "$marker"
}

# Wine draws a linked font in no other weight than its own (Windows makes
# it bold where the font it stands in for is bold): Chinese in a bold
# caption font is a row of boxes outside a Chinese locale. The caption font
# gets the normal weight, as Windows 10 and 11 give it (LOGFONTW's lfWeight,
# bytes 16 to 19, 400 in place of 700).
normal_caption_font() {
  local key='HKCU\Control Panel\Desktop\WindowMetrics' font
  font=$(wine reg query "$key" /v CaptionFont 2>/dev/null | tr -d '\r' | awk '$1 == "CaptionFont" {print $3}')
  [ ${#font} -ge 40 ] || return 0
  wine reg add "$key" /v CaptionFont /t REG_BINARY /d "${font:0:32}90010000${font:40}" /f >/dev/null 2>&1
}

# Wine's own TrueType fonts (Marlett draws the caption buttons, Tahoma the
# default dialog font) are not always placed into a new prefix; copy any that
# are missing from the folder the fonts-wine package installed.
ensure_wine_fonts() {
  local marlett dir
  marlett=$(dpkg -L fonts-wine 2>/dev/null | grep '/marlett\.ttf$' | head -n1)
  [ -n "$marlett" ] || return 0
  dir=$(dirname "$marlett")
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  cp -n "$dir"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
}

# A private Xvfb has no window manager, and Wine waits two seconds for one
# whenever a managed window is hidden or closed. There Wine's windows are
# left unmanaged; on the caller's display the window manager manages them.
ensure_window_management() {
  local managed=Y marker="$WINEPREFIX/.soundboard-managed"
  alive "$state/xvfb.pid" && managed=N
  [ "$(cat "$marker" 2>/dev/null)" = "$managed" ] && return
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed" /f >/dev/null 2>&1
  echo "$managed" >"$marker"
}

# The end-to-end tests' prefix wears the visual style that Wine puts in every
# prefix, switched on as a Windows with visual styles has it: the skin must
# keep its own look over the style's (tests/e2e/test_skin.py checks that it is
# on). Wine 8 switches it on in a prefix it makes; this does not depend on
# that. Colour and size stay the style's own.
ensure_visual_style() {
  local marker="$WINEPREFIX/.soundboard-visual-style"
  local key='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
  [ "$prefix_name" = wineprefix-e2e ] || return 0
  [ -f "$marker" ] && return
  wine reg add "$key" /v DllName /d 'C:\windows\resources\themes\light\light.msstyles' /f >/dev/null 2>&1
  wine reg add "$key" /v ThemeActive /d 1 /f >/dev/null 2>&1
  touch "$marker"
}

# Wine closes its desktop one second after the last program with a window
# ends; the next program starts a new one and waits for it, and gets no
# window at all when that start fails (see desktop_keeper.c). A hidden window
# of a keeper holds the desktop open while the prefix's server runs. Without
# a keeper (it did not build or start) everything still runs, as before.
start_desktop_keeper() {
  local exe="$state/desktop_keeper.exe" fifo="$state/desktop_keeper.$prefix_name.$$.fifo" line pid
  if [ ! -f "$exe" ] || [ "$here/desktop_keeper.c" -nt "$exe" ]; then
    x86_64-w64-mingw32-gcc-posix -O2 -mwindows -o "$exe" "$here/desktop_keeper.c" ||
      { echo "winenv: the desktop keeper did not build" >&2; return 0; }
  fi
  for _ in 1 2 3; do
    rm -f "$fifo"; mkfifo "$fifo"
    # Its output is the pipe that says it is ready; Wine's explorer, which it
    # may start, inherits that and no caller's pipe.
    wine "$exe" <"/dev/null" >"$fifo" 2>/dev/null &
    pid=$!
    if read -r -t 60 line <"$fifo" && [ "$line" = ready ]; then
      echo "$pid" >"$keeper_pid"
      rm -f "$fifo"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -f "$fifo"
  echo "winenv: no keeper holds Wine's desktop open" >&2
}

start_all() {
  start_display
  start_pulse
  [ -f "$server_marker" ] && return
  ensure_prefix
  ensure_wine_fonts
  # A persistent wineserver makes each later Wine process start quickly.
  wineserver -p
  ensure_window_management
  ensure_visual_style
  ensure_cjk_font_links
  # The first Wine process also starts Wine's own services (explorer,
  # services, device drivers), which inherit its output and outlive it. Start
  # them here, on /dev/null, so that no caller waits on a pipe they hold.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  start_desktop_keeper
  touch "$server_marker"
  started+=(wineserver)
}

stop_pid() {
  local f=$1
  if alive "$f"; then
    local pid; pid=$(cat "$f")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$f"
}

stop_wineserver() {  # MARKER: ends the wineserver of the prefix it names
  local marker=$1 name
  name=${marker#"$state/wineserver."}
  name=${name%.started}
  [ -f "$state/display" ] && export DISPLAY=$(cat "$state/display")
  WINEPREFIX="$build/$name" wineserver -k 2>/dev/null || true  # the desktop keeper too
  rm -f "$marker" "$state/desktop_keeper.$name.pid"
}

stop_pulse() {
  stop_pid "$state/pulse.pid"
  if [ -f "$state/pulse.dir" ]; then rm -rf "$(cat "$state/pulse.dir")" "$state/pulse.dir"; fi
  rm -f "$state/pulse.server"
}

stop_display() {
  stop_pid "$state/xvfb.pid"
  rm -f "$state/display"
}

# Everything that `start` started in BUILD_DIR, for every prefix.
stop_all() {
  local marker
  for marker in "$state"/wineserver.*.started; do
    [ -e "$marker" ] && stop_wineserver "$marker"
  done
  stop_pulse
  stop_display
}

# Only what this call started.
stop_started() {
  local what
  for what in "${started[@]}"; do
    [ "$what" = wineserver ] && stop_wineserver "$server_marker"
  done
  for what in "${started[@]}"; do
    case "$what" in
      pulse) stop_pulse ;;
      display) stop_display ;;
    esac
  done
}

print_env() {
  printf 'export WINEPREFIX=%q WINEARCH=win64 WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 NULL_SINK=%q\n' "$WINEPREFIX" "$NULL_SINK"
  [ -n "${DISPLAY:-}" ] && printf 'export DISPLAY=%q\n' "$DISPLAY"
  [ -n "${PULSE_SERVER:-}" ] && printf 'export PULSE_SERVER=%q\n' "$PULSE_SERVER"
  return 0
}

case "$cmd" in
  start) start_all ;;
  stop) stop_all ;;
  status) [ -f "$server_marker" ] || exit 1 ;;
  shell)
    alive "$state/xvfb.pid" && export DISPLAY=$(cat "$state/display")
    alive "$state/pulse.pid" && export PULSE_SERVER=$(cat "$state/pulse.server")
    print_env ;;
  run)
    [ $# -gt 0 ] || { echo "winenv: nothing to run" >&2; exit 2; }
    if [ -f "$server_marker" ]; then
      alive "$state/xvfb.pid" && export DISPLAY=$(cat "$state/display")
      alive "$state/pulse.pid" && export PULSE_SERVER=$(cat "$state/pulse.server")
      # The persistent server again, should it have ended since the start
      # (a Wine server started by a program ends soon after its last client,
      # which a benchmark timing the server while idle would see go). It
      # returns at once when the server runs.
      wineserver -p 2>/dev/null || true
      alive "$keeper_pid" || start_desktop_keeper
    else
      trap stop_started EXIT
      start_all
    fi
    if [ -n "${SOUNDBOARD_LOCALE:-}" ]; then
      export LANG=$SOUNDBOARD_LOCALE LC_ALL=$SOUNDBOARD_LOCALE
    fi
    case "$1" in
      *.exe|*.EXE) set -- wine "$@" ;;
    esac
    rc=0
    "$@" || rc=$?
    exit $rc ;;
  *) echo "winenv: unknown command $cmd" >&2; exit 2 ;;
esac
