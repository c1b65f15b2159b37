# Copies SOURCE to COPY with one comment line above its first line, so that every line of the
# copy stands one lower than in the original.
file(READ "${SOURCE}" text)
file(WRITE "${COPY}" "// One line more above the original's first line.\n${text}")
