#pragma once

// The web helpers the program uses: the FTP transfer mode of a file extension, and the extension
// and document-viewer pattern of a web address. Plain functions, safe from any thread.

#include <QString>

// "ascii" when AExt (an extension without its dot), lower-cased, is one of the text types
// (bat, log, ini, txt, inc, xml, xhtml, dtd, htm, html, shtml, sht, css, js, php3, php, asp, aspx,
// pl, sh, cgi, c, cpp, pas, dpr, java); "binary" otherwise.
QString FtpTransferModeForExt(const QString& AExt);

// The extension, with its dot, of the path of the web address AUrl: an "http://" or "https://"
// scheme (any case) and the host part up to the first "/" are dropped, the rest is cut before
// the first "?", then "#", then "@", and its extension is the text from a last "." that lies
// behind the last "/". Empty when there is none or when no "/" follows the host.
QString UrlPathExtension(const QString& AUrl);

// "*" + UrlPathExtension(AUrl), or "/" (kqPatternAllDirectories) when that is empty: the key of the
// document viewer registered for such addresses.
QString UrlViewerPattern(const QString& AUrl);
