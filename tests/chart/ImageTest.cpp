/*
 * Tests the picture element. They check that bitmap bytes survive a stream round trip exactly,
 * that malformed bitmap headers and strings make reading fail, and that an element with no picture
 * can still be written and read. They also cover stretched drawing, the on-screen placeholder when
 * pictures are hidden, the choice of a full-size file when printing, and sizes that are zero,
 * negative or extreme. Picture builds an element with id 1 from an in-memory image.
 */
#include "chart/ChartImage.h"
#include "chart/ChartStream.h"
#include "chart/ElementFactory.h"

#include "ChartTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

using testing::Canvas;

// Fills an RGB32 image with one solid colour.
QImage Filled(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

std::unique_ptr<TChartImage> Picture(const QImage& img, int32_t l, int32_t t, int32_t w,
                                     int32_t h) {
  auto p = std::make_unique<TChartImage>(1);
  p->Picture = TPicture::FromImage(img);
  p->Left = l;
  p->Top = t;
  p->Width = w;
  p->Height = h;
  return p;
}

TEST(Image, ForeignBitmapIsKeptByteForByte) {
  // Reads a shared bitmap from SYLVORAN_TESTDATA_DIR and skips the test if it is absent.
  QFile f(QStringLiteral(SYLVORAN_TESTDATA_DIR "/pictures/ImgFile.BMP"));
  if (!f.open(QIODevice::ReadOnly)) {
    GTEST_SKIP() << "shared test picture ImgFile.BMP not found";
  }
  const QByteArray bmp = f.readAll();
  // The length found from offset 0 must equal the file size, so the file is exactly one bitmap.
  ASSERT_EQ(BmpImageLength(bmp, 0), bmp.size());
  TChartImage img(3);
  img.Picture = TPicture::FromBmp(bmp);
  // The source path is only stored as text and compared after the round trip; it is never opened
  // here.
  img.SourceFile = QStringLiteral("C:\\Pictures\\ImgFile.BMP");
  EXPECT_EQ(img.Picture->Width(), 100);
  ChartWriter out;
  ASSERT_TRUE(img.WriteToStream(out));
  ChartReader in(out.Data());
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(in.Remaining(), 0);
  auto* back = static_cast<TChartImage*>(e.get());
  EXPECT_EQ(back->SourceFile, img.SourceFile);
  ASSERT_NE(back->Picture, nullptr);
  // Bmp() gives back the original bytes unchanged, and the decoded pixel at (50, 50) matches.
  EXPECT_EQ(back->Picture->Bmp(), bmp);
  EXPECT_EQ(back->Picture->Image().pixel(50, 50), img.Picture->Image().pixel(50, 50));

  auto c = back->Clone(nullptr);
  // Clone with no cross-reference list shares the same Picture object instead of copying it.
  EXPECT_EQ(static_cast<TChartImage*>(c.get())->Picture, back->Picture) << "clones share";
}

TEST(Image, BadBitmapHeadersFail) {
  TChartImage img(3);
  img.Picture = TPicture::FromImage(Filled(4, 4, Qt::red));
  ChartWriter out;
  ASSERT_TRUE(img.WriteToStream(out));
  const QByteArray good = out.Data();
  // The embedded bitmap is found by its "BM" signature, and the first three cases patch bytes
  // relative to it. In the bitmap file header the four bytes after the signature hold the file
  // length.
  const qsizetype bmpAt = good.indexOf("BM");
  ASSERT_GT(bmpAt, 0);
  struct Case {
    const char* Name;
    qsizetype Offset;
    QByteArray Bytes;
  } const cases[] = {
      {"not a bitmap", bmpAt, QByteArray("XM", 2)},
      {"length past the end", bmpAt + 2, QByteArray("\xFF\xFF\x00\x00", 4)},
      {"length below its headers", bmpAt + 2, QByteArray("\x10\x00\x00\x00", 4)},
      {"negative string length", 46, QByteArray("\xFF\xFF\xFF\xFF", 4)},
  };
  // Each case patches a fresh copy of the good record and must make reading return null;
  // SCOPED_TRACE names the failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QByteArray bad = good;
    bad.replace(c.Offset, c.Bytes.size(), c.Bytes);
    ChartReader in(bad);
    EXPECT_EQ(ReadElementRecord(in), nullptr);
  }
  // A record one byte short also fails.
  ChartReader cut(good.left(good.size() - 1));
  EXPECT_EQ(ReadElementRecord(cut), nullptr);

  // A picture that cannot be decoded is still kept and written back unchanged.
  QByteArray odd = good;
  // Byte 14 after the signature begins the info header's size field.
  odd[bmpAt + 14] = '\x0C'; // a core header size over other data
  ChartReader oddIn(odd);
  auto e = ReadElementRecord(oddIn);
  // Either outcome of reading is allowed here, but a record that is read must be written back byte
  // for byte.
  if (e) {
    ChartWriter again;
    e->WriteToStream(again);
    EXPECT_EQ(again.Data(), odd);
  }
}

TEST(Image, MissingPictureIsWrittenAsAReadableBitmap) {
  TChartImage img(3);
  ChartWriter out;
  // With no picture set, writing still succeeds, and the reader accepts the record and consumes
  // all of it.
  ASSERT_TRUE(img.WriteToStream(out));
  ChartReader in(out.Data());
  auto e = ReadElementRecord(in);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(in.Remaining(), 0);
}

TEST(Image, DrawsStretchedIntoItsRectangle) {
  Canvas c;
  auto p = Picture(Filled(10, 10, Qt::red), 20, 30, 100, 50);
  p->Draw(c.Context());
  // A 10 by 10 image stretched to 100 by 50 at (20, 30) reaches both the first and the last pixel
  // inside the rectangle, and nothing outside it.
  EXPECT_EQ(c.At(21, 31), QColor(Qt::red));
  EXPECT_EQ(c.At(119, 79), QColor(Qt::red));
  EXPECT_EQ(c.InkOutside(QRect(20, 30, 100, 50)), 0);
}

TEST(Image, PlaceholderWhenPicturesAreHidden) {
  Canvas c;
  c.Context().ShowPictures = false;
  auto p = Picture(Filled(10, 10, Qt::red), 20, 30, 120, 60);
  p->Draw(c.Context());
  EXPECT_EQ(c.InkOutside(QRect(20, 30, 120, 60)), 0);
  int blue = 0, red = 0;
  const QImage& img = c.Image();
  // Scans the 120 by 60 element rectangle for pure red and for strongly blue pixels.
  for (int y = 30; y < 90; ++y) {
    for (int x = 20; x < 140; ++x) {
      const QColor px(img.pixel(x, y));
      blue += px.blue() > 200 && px.red() < 100;
      red += px == QColor(Qt::red);
    }
  }
  EXPECT_EQ(red, 0) << "the picture itself is not shown";
  EXPECT_GT(blue, 100) << "a blue frame and label";
  EXPECT_GT(c.InkIn(QRect(23, 33, 50, 12)), 10) << "the label near the top-left";
  // Not on other targets: exports show the picture.
  Canvas out;
  out.Context().ShowPictures = false;
  out.Context().OnScreen = false;
  // OnScreen false makes the picture draw even though ShowPictures is off.
  p->Draw(out.Context());
  EXPECT_EQ(out.At(60, 60), QColor(Qt::red));
}

TEST(Image, PrintingUsesTheFullSizedFileWhenItExists) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString full = dir.filePath(QStringLiteral("portrait.png"));
  ASSERT_TRUE(Filled(40, 40, Qt::green).save(full));
  // The file on disk is green and the stored picture is red, so the colour at (60, 50) shows which
  // one was drawn.
  auto p = Picture(Filled(10, 10, Qt::red), 20, 30, 100, 50);
  struct Case {
    const char* Name;
    QString Source, Folder;
    QColor Expected;
  } const cases[] = {
      {"the source file", full, QString(), QColor(Qt::green)},
      {"moved away: the stored picture", dir.filePath(QStringLiteral("gone.png")), QString(),
       QColor(Qt::red)},
      {"the image folder and the file name", QStringLiteral("C:\\old\\place\\portrait.png"),
       dir.path(), QColor(Qt::green)},
      {"not in the image folder", full, QDir::tempPath() + QStringLiteral("/no-such-folder"),
       QColor(Qt::red)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    p->SourceFile = c.Source;
    Canvas canvas;
    canvas.Context().PrintMode = true;
    canvas.Context().FullSizePictures = true;
    canvas.Context().OnScreen = false;
    canvas.Context().ImageFolder = c.Folder;
    p->Draw(canvas.Context());
    EXPECT_EQ(canvas.At(60, 50), c.Expected);
  }
}

TEST(Image, DegenerateSizesNeverFail) {
  const struct {
    QSize Picture;
    QSize Element;
  } cases[] = {{{1, 4000}, {100, 1}}, {{4000, 1}, {1, 100}},  {{10, 10}, {0, 50}},
               {{10, 10}, {50, 0}},   {{10, 10}, {-20, -20}}, {{1, 1}, {2000000000, 2000000000}}};
  // Each size is drawn on screen and then again for print with full-size pictures, with no source
  // file set. Only zero or negative element sizes must leave the canvas blank; the other cases
  // must just draw without failing.
  for (const auto& c : cases) {
    Canvas canvas;
    auto p = Picture(Filled(c.Picture.width(), c.Picture.height(), Qt::red), 10, 10,
                     c.Element.width(), c.Element.height());
    p->Draw(canvas.Context());
    canvas.Context().PrintMode = true;
    canvas.Context().FullSizePictures = true;
    p->Draw(canvas.Context());
    if (c.Element.width() <= 0 || c.Element.height() <= 0) {
      EXPECT_EQ(canvas.InkIn(QRect(0, 0, 200, 200)), 0);
    }
  }
  // An element with a size but no picture draws nothing.
  TChartImage empty(1);
  empty.Width = 50;
  empty.Height = 50;
  Canvas canvas;
  empty.Draw(canvas.Context());
  EXPECT_EQ(canvas.InkIn(QRect(0, 0, 200, 200)), 0) << "no picture, nothing drawn";
}

} // namespace
} // namespace sylvoran
