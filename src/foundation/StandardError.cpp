// The program's lines on standard error.

#include "foundation/StandardError.h"

#include <QRegularExpression>
#include <cstdio>

#include "foundation/Logging.h"
#include "foundation/StringHelpers.h"

void WriteStandardErrorLine(const QString& AText) {
  // Blanks around each break are taken too, so "a \r\n b" becomes "a b".
  static const QRegularExpression line_end(QStringLiteral(" *(\r\n|\r|\n) *"));
  QString line = AText;
  line.replace(line_end, QStringLiteral(" "));
  // The text is cut before escaping, so the cut cannot split an escape.
  line = StrEscapeControlChars(LogTextCapped(line));
  std::fprintf(stderr, "brindle: %s\n", line.toLocal8Bit().constData());
  std::fflush(stderr);
}
