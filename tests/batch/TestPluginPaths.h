#pragma once

// Where the build put the plug-ins that the batch tests load: the C example plug-in and the probe
// plug-in steered by environment variables.

#include <QString>

inline const QString ExampleNoopPath = QStringLiteral(BRINDLE_EXAMPLE_NOOP_PATH);
inline const QString ProbePath = QStringLiteral(BRINDLE_PROBE_PATH);
