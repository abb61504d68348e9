// The FTP transfer mode of an extension and the extension and viewer pattern of a web address.

#include "controls/model/UriHelpers.h"

#include <QStringList>

#include "foundation/CommonTypes.h"
#include "foundation/StringPrimitives.h"

namespace {

const QStringList kFtpAsciiExts =
    QStringLiteral(
        "bat,log,ini,txt,inc,xml,xhtml,dtd,htm,html,shtml,sht,css,js,php3,php,asp,aspx,pl,sh,cgi,"
        "c,cpp,pas,dpr,java")
        .split(u',');

// AText cut before the first occurrence of AStop.
QString CutBefore(const QString& AText, QChar AStop) {
  const qsizetype at = AText.indexOf(AStop);
  return at < 0 ? AText : AText.left(at);
}

// The length of an "http://" or "https://" scheme at the start of AUrl, any case; 0 when none.
qsizetype HttpSchemeLength(const QString& AUrl) {
  if (!AUrl.startsWith(QStringLiteral("http"), Qt::CaseInsensitive)) return 0;
  qsizetype at = 4;
  if (AUrl.mid(at, 1).compare(QStringLiteral("s"), Qt::CaseInsensitive) == 0) ++at;
  return AUrl.mid(at, 3) == QStringLiteral("://") ? at + 3 : 0;
}

}  // namespace

QString FtpTransferModeForExt(const QString& AExt) {
  return kFtpAsciiExts.contains(XpalLowerCase(AExt)) ? QStringLiteral("ascii")
                                                     : QStringLiteral("binary");
}

QString UrlPathExtension(const QString& AUrl) {
  QString rest = AUrl.mid(HttpSchemeLength(AUrl));
  const qsizetype hostEnd = rest.indexOf(u'/');
  if (hostEnd < 0) return QString();
  rest = CutBefore(CutBefore(CutBefore(rest.mid(hostEnd + 1), u'?'), u'#'), u'@');
  const qsizetype dot = rest.lastIndexOf(u'.');
  return dot > rest.lastIndexOf(u'/') ? rest.mid(dot) : QString();
}

QString UrlViewerPattern(const QString& AUrl) {
  const QString ext = UrlPathExtension(AUrl);
  return ext.isEmpty() ? kqPatternAllDirectories : u'*' + ext;
}
