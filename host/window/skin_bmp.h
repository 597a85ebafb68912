// The skin pictures' common case read directly: an uncompressed 24-bit Windows bitmap,
// straight into an image of three bytes a pixel, without Qt's image readers (which ask
// every image-format plugin about the file) and without a 32-bit copy on the way.
#pragma once

#include <QByteArray>
#include <QImage>

// The bytes a header check needs (the file header and the smallest information header).
inline constexpr int k_skinBmpHeaderBytes = 54;

// True when `head` (the file's first bytes) starts an uncompressed 24-bit bitmap that
// SkinDecodePlainBmp reads.
bool SkinIsPlainBmp(const QByteArray& head);
// The picture of a whole file when it is such a bitmap, complete, with its pixels where its
// header says; a null image otherwise (the caller then goes through Qt's readers).
QImage SkinDecodePlainBmp(const char* file, qsizetype size);
QImage SkinDecodePlainBmp(const QByteArray& file);
