# What ./run and ./test share. They source this from the project's root. All messages go to standard error.

JOBS=${JOBS:-$(nproc)}

say() { echo "== $*" >&2; }

# Installs those of the Debian packages that are missing.
need() {
  local package missing=() as_root=()
  for package in "$@"; do
    [ "$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  say "Installing ${missing[*]}"
  [ "$(id -u)" = 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq >&2 </dev/null
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --no-install-recommends "${missing[@]}" >&2 </dev/null
}

# Shows a command's output only when it fails.
quietly() {
  local output
  output=$("$@" 2>&1 </dev/null) || { echo "$output" >&2; return 1; }
}

# configure PRESET. Warnings are errors in CI.
configure() {
  need g++ cmake ninja-build default-jdk-headless pocketsphinx-en-us wamerican
  quietly cmake --preset "$1" -DZO_WERROR="${CI:-OFF}"
}

# build PRESET [TARGET...]
build() {
  configure "$1"
  ninja -C "build/$1" -j "$JOBS" -k 8 "${@:2}" </dev/null | show_progress "$1"
}

# Keeps what the compiler and the tools say, and turns the build's own chatter into a counter.
show_progress() {
  local line announced=
  while IFS= read -r line; do
    case $line in
      "ninja: Entering"* | "ninja: no work"* | *"Re-checking globbed"* | "-- Clean class files"*) ;;
      \[[0-9]*/[0-9]*\]*)
        [ -n "$announced" ] || say "Building $1"
        announced=yes
        [ ! -t 2 ] || printf '%s\r' "${line%% *}" >&2
        ;;
      *) echo "$line" >&2 ;;
    esac
  done
}
