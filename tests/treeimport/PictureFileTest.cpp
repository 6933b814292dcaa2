// Picture files through the image library: every test picture at its size, formats found by
// content, the kinds of picture that need converting, damaged files and files that claim
// enormous sizes.

#include "treeimport/PictureFile.h"
#include "chart/ChartImage.h"

#include <FreeImage.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace sylvoran {
namespace {

QString PicturesDir() {
  return QStringLiteral(SYLVORAN_TESTDATA_DIR "/pictures");
}

// Mean difference per channel between two pictures of the same size.
double MeanDifference(const QImage& a, const QImage& b) {
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * a.width() * a.height());
}

TEST(PictureFile, EveryTestPictureArrivesAtItsSize) {
  const QDir dir(PicturesDir());
  if (!dir.exists())
    GTEST_SKIP() << "test pictures not found in " << qPrintable(dir.path());
  const QImage reference = ReadPictureFile(dir.filePath("ImgFile.BMP")).Image;
  ASSERT_FALSE(reference.isNull());
  struct Case {
    const char* File;
    int Width, Height;
    // The files of the set differ from each other by about 2 %; a picture upside down differs
    // by 15 %.
    double Tolerance;
  } cases[] = {
      {"ImgFile.BMP", 100, 100, 0},  {"ImgFile.GIF", 100, 100, 15}, {"ImgFile.JPG", 100, 100, 15},
      {"ImgFile.PCX", 100, 100, 15}, {"ImgFile.PNG", 100, 100, 15}, {"ImgFile.PSD", 100, 100, 15},
      {"ImgFile.TGA", 100, 100, 15}, {"ImgFile.TIF", 100, 100, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const PictureReadResult r = ReadPictureFile(dir.filePath(c.File));
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(r.Image.size(), QSize(c.Width, c.Height));
    EXPECT_EQ(PictureFileSize(dir.filePath(c.File)), QSize(c.Width, c.Height));
    // The same picture: rows and colour channels are the right way round.
    EXPECT_LE(MeanDifference(r.Image, reference), c.Tolerance);
    int32_t next = 7;
    auto element = MakePictureElement(r.Image, &next);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->Width, c.Width);
    EXPECT_EQ(element->Height, c.Height);
    EXPECT_EQ(element->Left, 0);
    EXPECT_EQ(element->Id, 7);
    EXPECT_TRUE(element->SourceFile.isEmpty());
  }
}

TEST(PictureFile, FormatComesFromTheContentBeforeTheName) {
  const QDir dir(PicturesDir());
  if (!dir.exists())
    GTEST_SKIP() << "test pictures not found";
  QTemporaryDir tmp;
  const QString misnamed = tmp.filePath("really-a-png.jpg");
  ASSERT_TRUE(QFile::copy(dir.filePath("ImgFile.PNG"), misnamed));
  const PictureReadResult r = ReadPictureFile(misnamed);
  ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
  EXPECT_EQ(r.Image.size(), QSize(100, 100));
  EXPECT_TRUE(IsReadablePictureFile(misnamed));
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray Le32(uint32_t v) {
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i)
    b[i] = char((v >> (8 * i)) & 0xFF);
  return b;
}

// A bitmap file header that claims a size but holds only a few bytes of pixels.
QByteArray ClaimingBmp(uint32_t w, uint32_t h) {
  QByteArray b = "BM" + Le32(54 + 16) + Le32(0) + Le32(54);
  b += Le32(40) + Le32(w) + Le32(h);
  b += QByteArray("\x01\x00\x18\x00", 4) + Le32(0) + Le32(0) + Le32(2835) + Le32(2835) + Le32(0) +
       Le32(0);
  b += QByteArray(16, '\x7f');
  return b;
}

QByteArray ClaimingGif(uint16_t w, uint16_t h) {
  QByteArray b = "GIF89a";
  b += char(w & 0xFF);
  b += char(w >> 8);
  b += char(h & 0xFF);
  b += char(h >> 8);
  b += QByteArray("\x80\x00\x00", 3); // global table of 2 colours
  b += QByteArray("\x00\x00\x00\xff\xff\xff", 6);
  b += QByteArray("\x2c\x00\x00\x00\x00", 5); // image at 0,0 of the full size
  b += char(w & 0xFF);
  b += char(w >> 8);
  b += char(h & 0xFF);
  b += char(h >> 8);
  b += QByteArray("\x00\x02\x02\x44\x01\x00\x3b", 7);
  return b;
}

TEST(PictureFile, DamagedAndEnormousPicturesAreRefused) {
  QTemporaryDir tmp;
  struct Case {
    const char* Name;
    QByteArray Bytes;
    const char* ErrorPart;
  } cases[] = {
      {"noise.png", QByteArray("this is not a picture at all, only words", 40), ""},
      {"cut.png", QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10), ""},
      {"huge.bmp", ClaimingBmp(100000, 100000), "claims 100000 by 100000"},
      {"wide.bmp", ClaimingBmp(65000, 1), "claims 65000 by 1"},
      {"huge.gif", ClaimingGif(65535, 65535), "claims 65535 by 65535"},
      // A wireless bitmap 16000 by 16000 in 12 bytes: the library would read on past the end.
      {"short.wbmp", QByteArray("\x00\x00\x81\xfd\x00\x81\xfd\x00\xff\xff\xff\xff", 12), "header"},
      {"extension.wbmp", QByteArray("\x00\x80\x00\x01\x01\x80", 6), "header"},
      // A Targa image name longer than the file: the library asked for a negative amount.
      {"name.tga",
       QByteArray("\xd0\x00\x0a\x00\x00\x00\x00\x00\x00\x00\x00\x00\x08\x00\x08\x00"
                  "\x18\x00\x07\xff\xff\xff",
                  22),
       "header"},
      // The library's readers of these kinds never return or write past their pixels.
      {"damaged.pict", QByteArray(600, '\x11'), "not a picture of a known kind"},
      {"damaged.cut", QByteArray("GI\x01\x00\x00\x00\x00\x00\x00\x0b\x00\x00", 12),
       "not a picture of a known kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = tmp.filePath(c.Name);
    WriteBytes(path, c.Bytes);
    const PictureReadResult r = ReadPictureFile(path);
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.ErrorPart))) << qPrintable(r.Error);
  }
  EXPECT_FALSE(ReadPictureFile(tmp.filePath("missing.png")).Ok());
  EXPECT_FALSE(MakePictureElement(QImage(), nullptr));
  // A whole wireless bitmap is read: 9 by 2 pixels, two bytes a row.
  WriteBytes(tmp.filePath("whole.wbmp"), QByteArray("\x00\x00\x09\x02\xff\x80\x00\x00", 8));
  const PictureReadResult whole = ReadPictureFile(tmp.filePath("whole.wbmp"));
  ASSERT_TRUE(whole.Ok()) << qPrintable(whole.Error);
  EXPECT_EQ(whole.Image.size(), QSize(9, 2));
}

struct Bitmap {
  FIBITMAP* Dib = nullptr;
  ~Bitmap() {
    if (Dib)
      FreeImage_Unload(Dib);
  }
};

TEST(PictureFile, UnusualKindsAreConvertedForDisplay) {
  QTemporaryDir tmp;
  struct Case {
    const char* Name;
    FREE_IMAGE_FORMAT Format;
    int SaveFlags;
    std::function<FIBITMAP*()> Make;
    QRgb Expected; // the pixel at the top left
  } cases[] = {
      {"rgb16.png", FIF_PNG, 0,
       [] {
         FIBITMAP* d = FreeImage_AllocateT(FIT_RGB16, 3, 2);
         for (unsigned y = 0; y < 2; ++y) {
           auto* p = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(d, y));
           for (int x = 0; x < 3; ++x)
             p[x] = y == 1 ? FIRGB16{65535, 0, 0} : FIRGB16{0, 0, 65535};
         }
         return d;
       },
       qRgb(255, 0, 0)},
      {"grey16.png", FIF_PNG, 0,
       [] {
         FIBITMAP* d = FreeImage_AllocateT(FIT_UINT16, 3, 2);
         for (unsigned y = 0; y < 2; ++y) {
           auto* p = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(d, y));
           for (int x = 0; x < 3; ++x)
             p[x] = y == 1 ? 65535 : 0;
         }
         return d;
       },
       qRgb(255, 255, 255)},
      {"palette.bmp", FIF_BMP, 0,
       [] {
         FIBITMAP* d = FreeImage_Allocate(3, 2, 8);
         RGBQUAD* pal = FreeImage_GetPalette(d);
         for (int i = 0; i < 256; ++i)
           pal[i] = RGBQUAD{0, 0, 0, 0};
         pal[1].rgbGreen = 200; // entry 1 is green
         for (unsigned y = 0; y < 2; ++y)
           std::memset(FreeImage_GetScanLine(d, y), y == 1 ? 1 : 0, 3);
         return d;
       },
       qRgb(0, 200, 0)},
      {"cmyk.tif", FIF_TIFF, TIFF_CMYK,
       [] {
         FIBITMAP* d = FreeImage_Allocate(3, 2, 32);
         for (unsigned y = 0; y < 2; ++y) {
           BYTE* p = FreeImage_GetScanLine(d, y);
           for (int x = 0; x < 3; ++x) {
             // C, M, Y and K in this order: magenta and yellow make red.
             p[4 * x + 0] = 0;
             p[4 * x + 1] = y == 1 ? 255 : 0;
             p[4 * x + 2] = y == 1 ? 255 : 0;
             p[4 * x + 3] = 0;
           }
         }
         return d;
       },
       qRgb(255, 0, 0)},
      {"clear.png", FIF_PNG, 0,
       [] {
         FIBITMAP* d = FreeImage_Allocate(3, 2, 32);
         for (unsigned y = 0; y < 2; ++y)
           std::memset(FreeImage_GetScanLine(d, y), 0, 12); // black, fully transparent
         return d;
       },
       qRgb(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = tmp.filePath(c.Name);
    {
      Bitmap b{c.Make()};
      ASSERT_TRUE(b.Dib);
      ASSERT_TRUE(
          FreeImage_Save(c.Format, b.Dib, QFile::encodeName(path).constData(), c.SaveFlags));
    }
    const PictureReadResult r = ReadPictureFile(path);
    ASSERT_TRUE(r.Ok()) << qPrintable(r.Error);
    EXPECT_EQ(r.Image.size(), QSize(3, 2));
    const QRgb p = r.Image.pixel(0, 0);
    EXPECT_NEAR(qRed(p), qRed(c.Expected), 2);
    EXPECT_NEAR(qGreen(p), qGreen(c.Expected), 2);
    EXPECT_NEAR(qBlue(p), qBlue(c.Expected), 2);
  }
}

TEST(PictureFile, PreviewKeepsProportions) {
  struct Case {
    QSize Picture, Area, Expected;
  } cases[] = {
      {{100, 100}, {188, 120}, {100, 100}}, // fits: shown as it is
      {{3000, 2000}, {188, 120}, {180, 120}}, {{1000, 3000}, {188, 120}, {40, 120}},
      {{400, 100}, {200, 120}, {200, 50}},    {{0, 10}, {200, 120}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewSize(c.Picture, c.Area), c.Expected);
}

} // namespace
} // namespace sylvoran
