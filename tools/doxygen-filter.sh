#!/bin/sh
# doxygen-filter.sh FILE - the header as Doxygen reads it: the kit's plain
# C comments become documentation comments (a comment after a declaration
# on its line documents that declaration, a comment on lines of its own
# the declaration that follows).  Used by docs/Doxyfile.
exec sed -e 's|^\([ \t]*\)/\*\([^*]\)|\1/**\2|' \
         -e 's|^\([ \t]*[^ \t/*].*[;,{]\)[ \t]*/\*\([^*]\)|\1 /**<\2|' "$1"
