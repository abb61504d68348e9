#pragma once

// Where the build put the plug-ins that the batch tests load: the C example plug-in, the probe
// plug-in steered by environment variables, and a copy of the probe for the tests of its own
// threads, which keep it in memory.

#include <QString>

inline const QString ExampleNoopPath = QStringLiteral(BRINDLE_EXAMPLE_NOOP_PATH);
inline const QString ProbePath = QStringLiteral(BRINDLE_PROBE_PATH);
inline const QString ProbeThreadsPath = QStringLiteral(BRINDLE_PROBE_THREADS_PATH);
