#!/usr/bin/env bash
# Installs the Debian packages a task needs, if any are missing.
# Usage: scripts/deps.sh build|test|web|page   (page: just what builds the web page)
# As root it runs apt-get; otherwise it uses sudo when it can, or prints the line to run.
set -euo pipefail

build=(cmake g++ make pkg-config libsdl2-dev libstb-dev fonts-dosis fonts-lato
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev ca-certificates)
test=(clang-format-14 libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev libcairo2-dev xvfb xauth xdotool python3 postgresql sqlite3)
page=(emscripten nodejs)
web=("${page[@]}" npm chromium)

wanted=("${build[@]}")
for group in "$@"; do
  case "$group" in
    build) ;;
    test) wanted+=("${test[@]}" "${web[@]}") ;;
    web) wanted+=("${web[@]}") ;;
    page) wanted+=("${page[@]}") ;;
    *) echo "deps.sh: unknown group '$group' (build, test, web or page)" >&2; exit 2 ;;
  esac
done

missing=()
# Node.js, npm and Python may come from elsewhere than Debian (one package that holds
# both conflicts with Debian's npm): a working command counts as installed.
provided_by_command() {
  case "$1" in
    nodejs) command -v node >/dev/null 2>&1 ;;
    npm) command -v npm >/dev/null 2>&1 ;;
    python3) command -v python3 >/dev/null 2>&1 ;;
    *) return 1 ;;
  esac
}
for package in "${wanted[@]}"; do
  provided_by_command "$package" && continue
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $line
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  echo "Installing with sudo: ${missing[*]}"
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive $line
else
  echo "Missing Debian packages. Run this once, then try again:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
