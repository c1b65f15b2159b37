# For the test that fault addresses do not depend on where code stands in a file (a place must
# print the same address whatever is edited above it): copies SOURCE to COPY with one comment
# line above its first line, so that every line of the copy stands one lower than in the
# original.
file(READ "${SOURCE}" text)
file(WRITE "${COPY}" "// One line more above the original's first line.\n${text}")
