#include "treeimport/PictureFile.h"

#include "chart/ChartImage.h"

#include <FreeImage.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace sylvoran {

namespace {

thread_local QString lastLibraryMessage;

void OnLibraryMessage(FREE_IMAGE_FORMAT, const char* message) {
  lastLibraryMessage = QString::fromUtf8(message ? message : "");
}

void InstallMessageHandler() {
  static std::once_flag once;
  std::call_once(once, [] { FreeImage_SetOutputMessage(OnLibraryMessage); });
}

struct BitmapDeleter {
  void operator()(FIBITMAP* b) const {
    if (b)
      FreeImage_Unload(b);
  }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

FREE_IMAGE_FORMAT FormatOf(const QByteArray& path) {
  FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.constData(), 0);
  if (fif == FIF_UNKNOWN)
    fif = FreeImage_GetFIFFromFilename(path.constData());
  // Two of the library's readers are unsafe on damaged files: the PICT reader never returns
  // (it reads on past the end of a file cut short, for ever) and the Dr. Halo CUT reader writes
  // past its pixels (33 bytes that claim a wide picture are enough). Neither kind is read.
  if (fif == FIF_UNKNOWN || fif == FIF_PICT || fif == FIF_CUT || !FreeImage_FIFSupportsReading(fif))
    return FIF_UNKNOWN;
  return fif;
}

uint16_t Le16(const QByteArray& b, int at) {
  return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}

// The library reads a GIF without looking at its header first: the logical screen and the
// first frame give the size it will allocate.
QSize GifHeaderSize(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QSize(0, 0);
  const QByteArray head = f.read(13);
  if (head.size() < 13 || !head.startsWith("GIF"))
    return QSize(0, 0);
  int w = Le16(head, 6), h = Le16(head, 8);
  qint64 pos = 13;
  if (uint8_t(head[10]) & 0x80)
    pos += 3 * (qint64(1) << ((uint8_t(head[10]) & 7) + 1));
  // Walk to the first image descriptor, skipping extensions.
  for (int guard = 0; guard < 4096; ++guard) {
    if (!f.seek(pos))
      break;
    const QByteArray tag = f.read(1);
    if (tag.isEmpty())
      break;
    if (uint8_t(tag[0]) == 0x2C) {
      const QByteArray d = f.read(9);
      if (d.size() == 9) {
        w = std::max<int>(w, Le16(d, 0) + Le16(d, 4));
        h = std::max<int>(h, Le16(d, 2) + Le16(d, 6));
      }
      break;
    }
    if (uint8_t(tag[0]) != 0x21)
      break;
    pos += 2; // introducer and label
    for (;;) {
      if (!f.seek(pos))
        return QSize(w, h);
      const QByteArray len = f.read(1);
      if (len.isEmpty())
        return QSize(w, h);
      pos += 1 + uint8_t(len[0]);
      if (uint8_t(len[0]) == 0)
        break;
    }
  }
  return QSize(w, h);
}

// A wireless bitmap has no header the library checks: it allocates what the header claims and
// reads on past the end of the file byte by byte (22 bytes kept it busy for minutes). Its
// pixels are stored uncompressed, one bit each, so the file must hold them all. 0 by 0 when the
// header cannot be read or claims more than the file holds (an invalid size means "unknown").
QSize WbmpHeaderSize(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QSize(0, 0);
  const QByteArray head = f.read(64);
  qsizetype at = 0;
  bool ok = true;
  // A multi-byte number: 7 bits a byte, high bit set on every byte but the last.
  const auto number = [&]() -> int64_t {
    int64_t v = 0;
    for (;;) {
      if (at >= head.size()) {
        ok = false;
        return 0;
      }
      const auto b = uint8_t(head[at++]);
      v = std::min<int64_t>((v << 7) | (b & 0x7F), int64_t(1) << 40);
      if (!(b & 0x80))
        return v;
    }
  };
  const int64_t type = number();
  if (!ok || type != 0 || at >= head.size())
    return QSize(0, 0);
  if (uint8_t(head[at++]) & 0x80)
    return QSize(0, 0); // extension headers: not in any picture of this kind met in practice
  const int64_t width = number();
  const int64_t height = number();
  if (!ok || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
    return QSize(0, 0);
  if (f.size() - at < height * ((width + 7) / 8))
    return QSize(0, 0);
  return QSize(int(width), int(height));
}

// A Targa file's 18-byte header is followed by the image's name and its colour table; the
// library takes their lengths from the header without looking at the file's size, and one that
// claims more than the file holds made it ask for a negative amount of memory. False for such a
// file.
bool TgaPartsFit(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return false;
  const QByteArray h = f.read(18);
  if (h.size() < 18)
    return false;
  const int64_t name = uint8_t(h[0]);
  const int64_t colours = uint8_t(h[1]) != 0 ? int64_t(Le16(h, 5)) * ((uint8_t(h[7]) + 7) / 8) : 0;
  return 18 + name + colours <= f.size();
}

QSize HeaderSize(FREE_IMAGE_FORMAT fif, const QByteArray& path, const QString& qpath) {
  if (fif == FIF_TARGA && !TgaPartsFit(qpath))
    return QSize(0, 0);
  if (fif == FIF_GIF)
    return GifHeaderSize(qpath);
  if (fif == FIF_WBMP)
    return WbmpHeaderSize(qpath);
  if (!FreeImage_FIFSupportsNoPixels(fif))
    return QSize(-1, -1); // unknown until read; the library's own checks apply
  Bitmap header(FreeImage_Load(fif, path.constData(), FIF_LOAD_NOPIXELS));
  if (!header)
    return QSize(0, 0); // not QSize(): that is the invalid size, read as "unknown"

  return QSize(int(std::min<unsigned>(FreeImage_GetWidth(header.get()), INT32_MAX)),
               int(std::min<unsigned>(FreeImage_GetHeight(header.get()), INT32_MAX)));
}

bool TooBig(QSize s) {
  return s.width() > kMaxPictureSide || s.height() > kMaxPictureSide ||
         int64_t(s.width()) * s.height() > kMaxPicturePixels;
}

// CMYK pixels: the library keeps C, M, Y and K in this order in memory.
QRgb CmykPixel(const BYTE* p) {
  const int c = p[0], m = p[1], y = p[2], k = p[3];
  return qRgb((255 - c) * (255 - k) / 255, (255 - m) * (255 - k) / 255,
              (255 - y) * (255 - k) / 255);
}

} // namespace

QImage ConvertLibraryBitmap(void* fibitmap) {
  FIBITMAP* src = static_cast<FIBITMAP*>(fibitmap);
  if (!src || !FreeImage_HasPixels(src))
    return {};
  const bool cmyk = FreeImage_GetColorType(src) == FIC_CMYK;
  Bitmap standard;
  FIBITMAP* dib = src;
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(src);
  if (type == FIT_RGBF || type == FIT_RGBAF) {
    standard.reset(FreeImage_ToneMapping(src, FITMO_DRAGO03));
    dib = standard.get();
  } else if (type == FIT_RGB16 || type == FIT_RGBA16) {
    standard.reset(FreeImage_ConvertToType(src, FIT_BITMAP, TRUE));
    dib = standard.get();
  } else if (type != FIT_BITMAP) {
    standard.reset(FreeImage_ConvertToStandardType(src, TRUE));
    dib = standard.get();
  }
  if (!dib)
    return {};
  const bool alpha = !cmyk && FreeImage_IsTransparent(dib);
  Bitmap rgba(FreeImage_ConvertTo32Bits(dib));
  if (!rgba)
    return {};
  const int w = int(FreeImage_GetWidth(rgba.get()));
  const int h = int(FreeImage_GetHeight(rgba.get()));
  QImage img(w, h, QImage::Format_ARGB32);
  if (img.isNull())
    return {};
  for (int y = 0; y < h; ++y) {
    // The library's rows run bottom-up, its pixels are B, G, R, A in memory like ARGB32 here.
    const BYTE* line = FreeImage_GetScanLine(rgba.get(), h - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const BYTE* p = line + 4 * x;
      out[x] = cmyk ? CmykPixel(p)
                    : qRgba(p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE],
                            alpha ? p[FI_RGBA_ALPHA] : 255);
    }
  }
  if (!alpha)
    return img.convertToFormat(QImage::Format_RGB32);
  // Transparent parts are laid over white.
  QImage flat(w, h, QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, img);
  p.end();
  return flat;
}

PictureReadResult ReadPictureFile(const QString& path) {
  InstallMessageHandler();
  PictureReadResult r;
  if (!QFileInfo(path).isFile()) {
    r.Error = QStringLiteral("the file does not exist");
    return r;
  }
  const QByteArray local = QFile::encodeName(path);
  const FREE_IMAGE_FORMAT fif = FormatOf(local);
  if (fif == FIF_UNKNOWN) {
    r.Error = QStringLiteral("the file is not a picture of a known kind");
    return r;
  }
  const QSize size = HeaderSize(fif, local, path);
  if (size.isEmpty() && size != QSize(-1, -1)) {
    r.Error = QStringLiteral("the picture's header cannot be read");
    return r;
  }
  if (TooBig(size)) {
    r.Error = QStringLiteral("the picture claims %1 by %2 pixels, more than can be read")
                  .arg(size.width())
                  .arg(size.height());
    return r;
  }
  lastLibraryMessage.clear();
  Bitmap dib(FreeImage_Load(fif, local.constData(), 0));
  if (!dib) {
    r.Error = lastLibraryMessage.isEmpty() ? QStringLiteral("the picture cannot be read")
                                           : lastLibraryMessage;
    return r;
  }
  if (TooBig(QSize(int(std::min<unsigned>(FreeImage_GetWidth(dib.get()), INT32_MAX)),
                   int(std::min<unsigned>(FreeImage_GetHeight(dib.get()), INT32_MAX))))) {
    r.Error = QStringLiteral("the picture is too big");
    return r;
  }
  r.Image = ConvertLibraryBitmap(dib.get());
  if (r.Image.isNull())
    r.Error = QStringLiteral("the picture's pixels cannot be converted");
  return r;
}

QSize PictureFileSize(const QString& path) {
  InstallMessageHandler();
  const QByteArray local = QFile::encodeName(path);
  const FREE_IMAGE_FORMAT fif = FormatOf(local);
  if (fif == FIF_UNKNOWN)
    return {};
  const QSize s = HeaderSize(fif, local, path);
  return s == QSize(-1, -1) ? QSize() : s;
}

bool IsReadablePictureFile(const QString& path) {
  InstallMessageHandler();
  return QFileInfo(path).isFile() && FormatOf(QFile::encodeName(path)) != FIF_UNKNOWN;
}

QImage LoadFullSizePicture(const QString& path) {
  return ReadPictureFile(path).Image;
}

std::unique_ptr<TChartImage> MakePictureElement(const QImage& image, int32_t* nextElementId) {
  if (image.isNull())
    return nullptr;
  auto e = std::make_unique<TChartImage>(0, nextElementId);
  e->Picture = TPicture::FromImage(image);
  if (!e->Picture || e->Picture->IsNull())
    return nullptr;
  e->Left = 0;
  e->Top = 0;
  e->Width = e->Picture->Width();
  e->Height = e->Picture->Height();
  return e;
}

QSize PreviewSize(QSize picture, QSize area) {
  if (picture.isEmpty() || area.isEmpty())
    return {};
  if (picture.width() <= area.width() && picture.height() <= area.height())
    return picture;
  const double s =
      std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
  return QSize(std::max(1, int(std::llround(picture.width() * s))),
               std::max(1, int(std::llround(picture.height() * s))));
}

} // namespace sylvoran
