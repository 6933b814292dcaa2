#pragma once

// One run of the picture reader over arbitrary bytes, shared by the libFuzzer target and by the
// test that replays the inputs that ever found a fault. The bytes are written as a file (the
// image library reads files by name) whose name gives the format only when the content does
// not: the header checks, the library's decoder and the conversion to an ordinary image all
// run. A crash, a sanitizer report or a false result is a finding: a refused picture must say
// why, an accepted one must be an RGB32 image within the size limits that makes a picture
// element.

#include "chart/ChartImage.h"
#include "treeimport/PictureFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <iterator>

namespace sylvoran::fuzz {

class PictureFuzzer {
public:
  bool Run(const QByteArray& bytes) {
    // Formats the library knows only by name (no signature of their own), picked by the size.
    static const char* const kNames[] = {"picture", "picture.tga", "picture.wbmp", "picture.cut",
                                         "picture.pict"};
    const QString path =
        dir_.filePath(QString::fromLatin1(kNames[size_t(bytes.size()) % std::size(kNames)]));
    {
      QFile f(path);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return true; // no run: nothing to judge
    }
    const bool readable = IsReadablePictureFile(path);
    const QSize header = PictureFileSize(path);
    const PictureReadResult r = ReadPictureFile(path);
    QFile::remove(path);
    if (!r.Ok())
      return !r.Error.isEmpty();
    const QSize size = r.Image.size();
    if (!readable || r.Image.format() != QImage::Format_RGB32 || size.isEmpty() ||
        size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
        int64_t(size.width()) * size.height() > kMaxPicturePixels)
      return false;
    (void)header; // the header's size is a bound checked before reading, not always the size
    int32_t nextId = 1;
    const std::unique_ptr<TChartImage> element = MakePictureElement(r.Image, &nextId);
    return element && element->Width == size.width() && element->Height == size.height();
  }

private:
  QTemporaryDir dir_;
};

} // namespace sylvoran::fuzz
