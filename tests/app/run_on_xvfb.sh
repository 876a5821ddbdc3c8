#!/bin/sh
# Runs one test on a virtual X display of its own. The search for a free display number starts at
# a number taken from this process's id, so that tests started together do not race for one.
exec xvfb-run -a -n $(($$ % 20000 + 100)) -s "-screen 0 1280x1024x24" "$@"
