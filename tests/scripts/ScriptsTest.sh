#!/usr/bin/env bash
# The set-up scripts as a newcomer meets them, run against stand-ins: scripts/run and
# scripts/install-deps are copied into a scratch tree whose PATH holds only stub commands (cmake,
# apt-get, xvfb-run, dpkg-query...) and the few real tools the scripts use, so nothing is built or
# installed and the machine's own display and packages do not matter.
#   ScriptsTest.sh CASE SOURCE_DIR
set -euo pipefail
case_name=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A bin folder with links to the real tools named, so that anything else (xvfb-run, sudo) is missing
# unless a stub is written for it.
make_bin() {
  local bin=$1 tool
  shift
  mkdir -p "$bin"
  for tool in "$@"; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
  done
}

stub() {
  local path=$1 body=$2
  printf '#!/bin/bash\n%s\n' "$body" >"$path"
  chmod +x "$path"
}

# scripts/run: install-deps runs before anything else, and without a display the program starts under
# xvfb-run (which only install-deps provides on a fresh machine); with one, or for the offscreen
# screenshot, it starts directly.
run_case() {
  local label=$1 display=$2 with_xvfb=$3 args=$4 expected=$5 expected_status=${6:-0}
  local top="$scratch/$label/top" bin="$scratch/$label/bin" log="$scratch/$label/log" status=0
  mkdir -p "$top/scripts" "$top/build/release/app" "$top/build/release/media" "$top/tests/data/library/Scrapbooks"
  cp "$source_dir/scripts/run" "$top/scripts/run"
  make_bin "$bin" bash env dirname realpath mktemp mkdir cp rm
  : >"$log"
  stub "$top/scripts/install-deps" "echo install-deps >>'$log'"
  stub "$bin/cmake" "[[ \$* == *--build* ]] && echo \"build \${*: -1}\" >>'$log'; exit 0"
  if [[ $with_xvfb == yes ]]; then
    # As the real one does: options up to the program, then the program on a display of its own.
    stub "$bin/xvfb-run" "echo \"xvfb-run\" >>'$log'
while [[ \$1 == -* ]]; do [[ \$1 == -s ]] && shift; shift; done
DISPLAY=:99 exec \"\$@\""
  fi
  stub "$top/build/release/app/albumora" "echo \"albumora display=\${DISPLAY:-none} platform=\${QT_QPA_PLATFORM:-none} args=\$*\" >>'$log'"
  stub "$top/build/release/media/vlqtkit-host" "echo \"vlqtkit-host display=\${DISPLAY:-none} args=\$*\" >>'$log'"
  # shellcheck disable=SC2086  # the table's arguments are words
  env -i PATH="$bin" HOME="$scratch/$label" $display "$top/scripts/run" $args 2>"$scratch/$label/stderr" || status=$?
  local got
  got=$(tr '\n' '|' <"$log")
  if [[ $status -ne $expected_status || $got != "$expected" ]]; then
    fail "run, $label: status $status (wanted $expected_status), steps '$got', wanted '$expected'; stderr: $(cat "$scratch/$label/stderr")"
  fi
}

case_run() {
  #        label             display                 xvfb-run  arguments                  steps
  run_case no-display        ""                      yes       "--verbose"                "install-deps|build albumora|xvfb-run|albumora display=:99 platform=none args=--verbose|"
  run_case x11-display       "DISPLAY=:5"            yes       ""                         "install-deps|build albumora|albumora display=:5 platform=none args=|"
  run_case wayland-display   "WAYLAND_DISPLAY=w-0"   yes       ""                         "install-deps|build albumora|albumora display=none platform=none args=|"
  run_case platform-asked    "QT_QPA_PLATFORM=offscreen" yes   ""                         "install-deps|build albumora|albumora display=none platform=offscreen args=|"
  run_case screenshot        ""                      yes       "--screenshot $scratch/s.png" "install-deps|build albumora|albumora display=none platform=offscreen args=--screenshot $scratch/s.png|"
  run_case recorder          ""                      yes       "--recorder"               "install-deps|build vlqtkit-host|xvfb-run|vlqtkit-host display=:99 args=|"
  # Nothing is built when the program could not start at the end.
  run_case no-xvfb-run       ""                      no        ""                         "install-deps|" 1
  if ! grep -q 'no xvfb-run' "$scratch/no-xvfb-run/stderr"; then
    fail "run without xvfb-run does not say what is missing: $(cat "$scratch/no-xvfb-run/stderr")"
  fi
}

# scripts/install-deps: while another package run holds apt's lock it waits (apt's own lock timeout
# on every call, and the lists' lock of `apt-get update` tried again), then says what to do; other
# failures are passed on at once.
deps_case() {
  local label=$1 locked_calls=$2 wait=$3 expected_calls=$4 expected_status=$5 expected_message=$6
  local top="$scratch/$label/top" bin="$scratch/$label/bin" log="$scratch/$label/log" status=0
  mkdir -p "$top/scripts"
  cp "$source_dir/scripts/install-deps" "$top/scripts/install-deps"
  make_bin "$bin" bash grep mktemp cat rm sleep
  : >"$log"
  echo 0 >"$scratch/$label/count"
  stub "$bin/id" "echo 0"
  stub "$bin/locale" "echo de_DE.utf8"
  stub "$bin/dpkg-query" "[[ \${*: -1} == ccache ]] && exit 1; echo 'install ok installed'"
  # Refuses the first `locked_calls` calls with apt's lock message; "broken" refuses one otherwise.
  stub "$bin/apt-get" "n=\$(cat '$scratch/$label/count'); echo \$((n + 1)) >'$scratch/$label/count'
echo \"\$*\" >>'$log'
if [[ $locked_calls == broken ]]; then echo 'E: Unable to locate package ccache' >&2; exit 100; fi
if ((n < $locked_calls)); then
  echo 'E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)' >&2
  echo 'E: Unable to lock directory /var/lib/apt/lists/' >&2
  exit 100
fi"
  env -i PATH="$bin" ALBUMORA_APT_LOCK_WAIT="$wait" "$top/scripts/install-deps" >/dev/null 2>"$scratch/$label/stderr" || status=$?
  local got
  got=$(sed -E 's/^-o DPkg::Lock::Timeout=[0-9]+ //; s/ .*//' "$log" | tr '\n' ' ')
  if [[ $status -ne $expected_status || $got != "$expected_calls" ]]; then
    fail "install-deps, $label: status $status (wanted $expected_status), apt-get calls '$got', wanted '$expected_calls'; stderr: $(cat "$scratch/$label/stderr")"
  fi
  if grep -vq -- "^-o DPkg::Lock::Timeout=$wait " "$log"; then
    fail "install-deps, $label: an apt-get call without the lock timeout: $(cat "$log")"
  fi
  if [[ -n $expected_message ]] && ! grep -q -- "$expected_message" "$scratch/$label/stderr"; then
    fail "install-deps, $label: stderr does not say '$expected_message': $(cat "$scratch/$label/stderr")"
  fi
}

case_install_deps() {
  #         label         locked calls  wait  apt-get calls             status  message
  deps_case free          0             5     "update install "         0       ""
  deps_case lock-released 1             1     "update update install "  0       "waiting up to 1 s"
  deps_case lock-kept     1000          0     "update "                 100     "let it finish, then run scripts/install-deps again"
  deps_case broken        broken        5     "update "                 100     "Unable to locate package"
}

# The README's list of fuzz targets is the build's.
case_readme_fuzz_targets() {
  local built listed
  built=$(sed -n 's/^albumora_add_fuzzer(\(fuzz_[a-z_]*\) .*/\1/p' "$source_dir/fuzz/CMakeLists.txt" | sort -u)
  listed=$(grep -A12 '^The fuzz targets are' "$source_dir/README.md" | sed -n '1,/^$/p' | grep -o '`fuzz_[a-z_]*`' | tr -d '`' | sort -u)
  if [[ -z $built || $built != "$listed" ]]; then
    fail "README lists fuzz targets '$(echo $listed)', the build has '$(echo $built)'"
  fi
}

case "$case_name" in
  RunStartsInAVirtualDisplayWhenThereIsNone) case_run ;;
  InstallDepsWaitsForAptsLockThenSaysWhatToDo) case_install_deps ;;
  TheReadmeListsEveryFuzzTarget) case_readme_fuzz_targets ;;
  *) echo "unknown case $case_name" >&2; exit 2 ;;
esac
[[ $failures -eq 0 ]]
