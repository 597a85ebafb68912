// Screenshot files: the picture format a chosen path names, and writing the picture in it.
#pragma once

#include <QString>

class QImage;

enum class TScreenshotFormat { Png, Bmp, Jpeg, Gif, Tiff };

// By the path's ending, without regard to case: "jpg"/"jpeg" JPEG, "gif" GIF, "tif"/"tiff"
// TIFF, "png" PNG, anything else BMP.
TScreenshotFormat ScreenshotFormatForPath(const QString& path);

// Writes the picture in the path's format through a temporary file that replaces the target
// only when the whole picture was written; false when encoding or writing failed.
bool ScreenshotSave(const QImage& image, const QString& path);
