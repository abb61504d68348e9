#pragma once

// The letters of a PDF file as they reach the paper, read back by Ghostscript's txtwrite device:
// each letter's page, its font size in points and where it stands, in points from the page's top
// left. Safe from any thread.

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstring>

struct TPdfLetter {
  int Page = 0;  // from 0
  QString Char;
  double Size = 0;  // points
  // Its advance along the baseline (txtwrite gives no height).
  double Left = 0, Right = 0, Baseline = 0;
};

// A letter's characters as txtwrite writes them, with XML's references.
inline QString PdfLetterChars(QString AText) {
  static const QRegularExpression kNumber(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
  for (auto match = kNumber.match(AText); match.hasMatch(); match = kNumber.match(AText))
    AText.replace(match.capturedStart(), match.capturedLength(),
                  QChar(match.captured(2).toUInt(nullptr, match.captured(1).isEmpty() ? 10 : 16)));
  return AText.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The letters of APdf in the order they were drawn, without white space.
// Empty when Ghostscript cannot read the file.
inline QList<TPdfLetter> PdfLetters(const QString& APdf) {
  QProcess gs;
  gs.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite",
                                  "-dTextFormat=0", "-sOutputFile=-", APdf});
  if (!gs.waitForFinished(60000) || gs.exitCode() != 0) return {};
  static const QRegularExpression kSpan(QStringLiteral(R"re(<span [^>]*size="([0-9.]+)")re"));
  static const QRegularExpression kChar(QStringLiteral(
      R"re(<char bbox="(-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+)" c="([^"]*)"/>)re"));
  QList<TPdfLetter> letters;
  int page = -1;
  double size = 0;
  for (const QString& line : QString::fromUtf8(gs.readAllStandardOutput()).split(u'\n')) {
    if (line.startsWith(QStringLiteral("<page"))) ++page;
    if (const auto span = kSpan.match(line); span.hasMatch()) size = span.captured(1).toDouble();
    if (const auto letter = kChar.match(line); letter.hasMatch()) {
      const QString c = PdfLetterChars(letter.captured(5));
      if (c.trimmed().isEmpty()) continue;
      letters.append({page, c, size, letter.captured(1).toDouble(), letter.captured(3).toDouble(),
                      letter.captured(2).toDouble()});
    }
  }
  return letters;
}

// Whether the letters of ALetters from AAt spell AWanted from AFrom on; AEnd is then the letter
// after them. Ghostscript 10.0 keeps only one byte of a character beyond ASCII that Qt's PDF
// maps, so such a character, or a ligature drawn as one letter, matches any one letter.
inline bool PdfLettersSpell(const QList<TPdfLetter>& ALetters, qsizetype AAt,
                            const QString& AWanted, qsizetype AFrom, qsizetype& AEnd) {
  if (AFrom == AWanted.size()) {
    AEnd = AAt;
    return true;
  }
  if (AAt == ALetters.size()) return false;
  const QStringView rest = QStringView(AWanted).sliced(AFrom);
  if (rest.front().unicode() > 0x7E || ALetters[AAt].Char == rest.first(1))
    if (PdfLettersSpell(ALetters, AAt + 1, AWanted, AFrom + 1, AEnd)) return true;
  for (const char* ligature : {"ffi", "ffl", "ff", "fi", "fl"})
    if (rest.startsWith(QLatin1String(ligature)) &&
        PdfLettersSpell(ALetters, AAt + 1, AWanted, AFrom + qsizetype(strlen(ligature)), AEnd))
      return true;
  return false;
}

// The letters of AText (without its white space) where they next follow each other in ALetters
// at or after AFrom, which moves past them; empty when they do not.
inline QList<TPdfLetter> PdfFindText(const QList<TPdfLetter>& ALetters, const QString& AText,
                                     qsizetype& AFrom) {
  QString wanted = AText;
  wanted.remove(QRegularExpression(QStringLiteral("\\s")));
  if (wanted.isEmpty()) return {};
  for (qsizetype start = AFrom, end = 0; start < ALetters.size(); ++start)
    if (PdfLettersSpell(ALetters, start, wanted, 0, end)) {
      AFrom = end;
      return ALetters.mid(start, end - start);
    }
  return {};
}
