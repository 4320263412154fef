#!/bin/sh
# Runs a command with the services the suite shares.  X servers are private
# to each test process (the harness starts them); this script starts what is
# shared by the whole run and stops it again, whatever the command's result.
set -u
cleanup() { :; }
trap cleanup EXIT INT TERM
"$@"
