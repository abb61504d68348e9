#pragma once

// The encoding a text file's bytes are read in: the one rule behind FileLoadText (Files.h states
// it) and every other reader of a text file whose encoding its content shows. Plain functions,
// safe from any thread.

#include <QByteArrayView>

// The encodings FileLoadText tells apart, for files that are rewritten in the encoding they
// were read in.
enum TkqTextEncoding { teUtf8, teUtf8Bom, teUtf16Le, teUtf16LeBom, teUtf16BeBom, teCodePage };

// The encoding FileLoadText reads ABytes in. False when none fits (FileLoadText's fallback
// case); empty bytes are teUtf8. Behind a UTF-8 signature the bytes may be no UTF-8 (they are
// then decoded in the code page). Linear in the bytes, without allocating.
bool TextEncodingOfBytes(QByteArrayView ABytes, TkqTextEncoding& AEncoding);
