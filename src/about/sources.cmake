# Filled as the subsystem is built.
