// The metafile and SVG pictures of chart elements, and their geometry.

#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "document/ChartDocument.h"
#include "output/BitmapExport.h"
#include "output/EmfExport.h"
#include "output/Exporter.h"
#include "output/SvgExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sylvoran {
namespace {

using testing::MakeBox;
using testing::MakeLine;
using testing::MakeText;
using testing::ScriptedMessageService;
using testing::ScriptedProgress;

struct EmfRecord {
  uint32_t Type;
  QByteArray Data; // the whole record
  uint32_t u32(int offset) const { return qFromLittleEndian<uint32_t>(Data.constData() + offset); }
  int32_t i32(int offset) const { return static_cast<int32_t>(u32(offset)); }
};

// Splits a metafile into records, checking the framing every reader relies on.
std::vector<EmfRecord> ParseEmf(const QByteArray& file) {
  std::vector<EmfRecord> records;
  qsizetype at = 0;
  while (at + 8 <= file.size()) {
    const auto type = qFromLittleEndian<uint32_t>(file.constData() + at);
    const auto size = qFromLittleEndian<uint32_t>(file.constData() + at + 4);
    EXPECT_GE(size, 8u);
    EXPECT_EQ(size % 4, 0u) << "record " << records.size();
    if (size < 8 || at + size > file.size()) {
      ADD_FAILURE() << "record past the end";
      break;
    }
    records.push_back({type, file.mid(at, size)});
    at += size;
  }
  EXPECT_EQ(at, file.size());
  return records;
}

QString Utf16At(const EmfRecord& r, int offset, int chars) {
  QString s;
  for (int i = 0; i < chars; ++i) {
    s.append(QChar(qFromLittleEndian<uint16_t>(r.Data.constData() + offset + 2 * i)));
  }
  return s;
}

TEST(MetafileGeometry, MarginIsAtLeastSixAndGrowsWithPensInsideGroups) {
  ElementList owned;
  owned.push_back(MakeBox(1, 10, 20, 40, 30));
  owned.back()->Pen.Width = 1;
  std::vector<const TChartElement*> one{owned[0].get()};
  MetafileGeometry g = ComputeMetafileGeometry(one);
  EXPECT_EQ(g.Margin, 6);
  EXPECT_EQ(g.Box, (ChartRect{10, 20, 50, 50}));
  EXPECT_EQ(g.Width, 52);
  EXPECT_EQ(g.Height, 42);
  // round(25.4 / 96 x 52 x 100) + 2 = round(1375.83) + 2
  EXPECT_EQ(g.PhysicalWidth, 1378);
  EXPECT_EQ(g.PhysicalHeight, RoundHalfAway(25.4 / 96 * 42 * 100) + 2);

  auto group = std::make_unique<TChartGroup>(2);
  group->Pen.Width = 60; // the group's own pen does not count
  group->AddChild(MakeBox(3, 100, 0, 10, 10));
  group->Children.back()->Pen.Width = 30; // a member's does
  group->CalcGroupBounds();
  owned.push_back(std::move(group));
  g = ComputeMetafileGeometry({owned[0].get(), owned[1].get()});
  EXPECT_EQ(g.Margin, 15);
  EXPECT_EQ(g.Box, (ChartRect{10, 0, 110, 50}));
  EXPECT_EQ(g.Width, 100 + 30);
}

// Every SVG the export writes is well-formed XML, as xmllint reads it.
void ExpectWellFormedXml(const QString& file) {
  const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
  if (xmllint.isEmpty()) {
    ADD_FAILURE() << "xmllint (libxml2-utils) is not installed";
    return;
  }
  QProcess p;
  p.start(xmllint, {QStringLiteral("--noout"), file});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().left(2000).toStdString();
}

class PictureExportTest : public ::testing::Test {
protected:
  // A filled box, a diagonal line, an ellipse, a text turned by 90 degrees and a picture.
  void MakeChart(bool withText = true) {
    auto box = MakeBox(-1, 0, 0, 60, 40);
    box->Fill.Style = fpSolid;
    box->Fill.Colour = 0x0000FF; // red
    box->FillColour = 0x0000FF;
    box->Pen.Width = 3;
    doc_.AddElement(std::move(box));
    auto ellipse = MakeBox(-1, 80, 10, 50, 30);
    ellipse->ShapeKind = skEllipse;
    ellipse->Fill.Style = fpSolid;
    ellipse->Fill.Colour = 0xFF0000; // blue
    ellipse->FillColour = 0xFF0000;
    doc_.AddElement(std::move(ellipse));
    doc_.AddElement(MakeLine(-1, 0, 60, 130, 90));
    if (withText) {
      auto text = MakeText(-1, QStringLiteral("Ann Ŝmith"), 150, 0);
      text->Rotation = 900;
      text->CalcLayout();
      doc_.AddElement(std::move(text));
      doc_.AddElement(MakeText(-1, QStringLiteral("Plain"), 150, 80));
    }
    auto image = std::make_unique<TChartImage>(-1);
    image->Picture = TPicture::FromBmp(testing::TinyBmp(8, 0, 200, 0));
    image->Left = 0;
    image->Top = 100;
    image->Width = 16;
    image->Height = 4;
    doc_.AddElement(std::move(image));
    for (const auto& e : doc_.Elements()) {
      e->UpdateBounds(EditContext{});
      elements_.push_back(e.get());
    }
  }

  ChartDocument doc_;
  std::vector<const TChartElement*> elements_;
  QTemporaryDir dir_;
  ScriptedMessageService messages_;
  ScriptedProgress progress_;
};

TEST_F(PictureExportTest, MetafileKeepsTextAsTextWithFontAndRotation) {
  MakeChart();
  const QByteArray file = RenderElementsEmf(elements_);
  ASSERT_FALSE(file.isEmpty());
  const std::vector<EmfRecord> records = ParseEmf(file);
  ASSERT_GE(records.size(), 3u);

  const EmfRecord& header = records.front();
  ASSERT_EQ(header.Type, 1u);
  EXPECT_EQ(header.u32(40), 0x464D4520u) << "signature";
  EXPECT_EQ(header.u32(48), static_cast<uint32_t>(file.size())) << "bytes";
  EXPECT_EQ(header.u32(52), static_cast<uint32_t>(records.size())) << "records";
  const MetafileGeometry g = ComputeMetafileGeometry(elements_);
  EXPECT_EQ(header.i32(16), g.Width - 1) << "bounds right, inclusive";
  EXPECT_EQ(header.i32(20), g.Height - 1);
  EXPECT_EQ(header.i32(32), g.PhysicalWidth) << "frame in hundredths of a millimetre";
  EXPECT_EQ(header.i32(36), g.PhysicalHeight);
  EXPECT_EQ(records.back().Type, 14u) << "the end record comes last";

  std::map<QString, int32_t> escapementOf; // text -> escapement of the font it was drawn in
  int32_t escapement = 0;
  int pictures = 0;
  int paths = 0;
  for (const EmfRecord& r : records) {
    switch (r.Type) {
    case 82: // font
      escapement = r.i32(20);
      EXPECT_FALSE(Utf16At(r, 40, 32).section(QChar(0), 0, 0).isEmpty()) << "face name";
      EXPECT_LT(r.i32(12), 0) << "character height";
      break;
    case 84: { // text
      const int chars = r.i32(44);
      const int off = r.i32(48);
      escapementOf[Utf16At(r, off, chars)] = escapement;
      break;
    }
    case 81:
      ++pictures;
      EXPECT_EQ(r.i32(40), 8) << "source width";
      break;
    case 3:  // polygon
    case 4:  // polyline
    case 59: // path
      ++paths;
      break;
    default:
      break;
    }
  }
  ASSERT_EQ(escapementOf.count(QStringLiteral("Ann Ŝmith")), 1u) << "text became paths";
  EXPECT_EQ(escapementOf[QStringLiteral("Ann Ŝmith")], 900);
  EXPECT_EQ(escapementOf[QStringLiteral("Plain")], 0);
  EXPECT_EQ(pictures, 1);
  EXPECT_GE(paths, 3); // box, ellipse, line
}

// The whole chart through the registry, as the command line writes it.
TEST_F(PictureExportTest, WholeChartExportsByExtension) {
  MakeChart();
  for (const char* name : {"chart.emf", "chart.svg", "CHART.SVG"}) {
    SCOPED_TRACE(name);
    const QString out = dir_.filePath(QString::fromLatin1(name));
    ASSERT_EQ(WriteExport(out, doc_, messages_), 0);
    EXPECT_TRUE(messages_.Log.empty());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    if (QString::fromLatin1(name).endsWith(QLatin1String("emf"))) {
      EXPECT_EQ(qFromLittleEndian<uint32_t>(bytes.constData() + 48), bytes.size());
    } else {
      EXPECT_TRUE(bytes.contains("<svg"));
      ExpectWellFormedXml(out);
      EXPECT_TRUE(bytes.contains("Plain")) << "SVG text is text";
      EXPECT_TRUE(bytes.contains("<image")) << "pictures are embedded";
    }
  }
  // An empty chart has nothing to draw: a message, no file.
  ChartDocument empty;
  const QString out = dir_.filePath(QStringLiteral("empty.svg"));
  EXPECT_EQ(WriteExport(out, empty, messages_), 1);
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_EQ(messages_.Log.size(), 1u);
}

// Pixels where the two pictures differ by more than anti-aliasing explains. Renderers place
// edges differently by up to a pixel and blend them, so only pixels away from every edge in
// both pictures (all 3 x 3 neighbours of one colour) are compared, and they must agree.
int PixelsOutsideAntialiasing(const QImage& a, const QImage& b) {
  auto close = [](QRgb p, QRgb q) {
    return std::abs(qRed(p) - qRed(q)) <= 24 && std::abs(qGreen(p) - qGreen(q)) <= 24 &&
           std::abs(qBlue(p) - qBlue(q)) <= 24;
  };
  auto uniform = [&](const QImage& img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = std::clamp(x + dx, 0, img.width() - 1);
        const int ny = std::clamp(y + dy, 0, img.height() - 1);
        if (!close(img.pixel(nx, ny), c)) {
          return false;
        }
      }
    }
    return true;
  };
  int bad = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (uniform(a, x, y) && uniform(b, x, y) && !close(a.pixel(x, y), b.pixel(x, y))) {
        ++bad;
      }
    }
  }
  return bad;
}

TEST_F(PictureExportTest, SvgRendersLikeThePngExport) {
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (rsvg.isEmpty()) {
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  }
  MakeChart(false); // fonts differ between renderers; shapes, lines and pictures do not
  const QString svg = dir_.filePath(QStringLiteral("c.svg"));
  const QString png = dir_.filePath(QStringLiteral("c.png"));
  const QString rendered = dir_.filePath(QStringLiteral("r.png"));
  ASSERT_EQ(WriteExport(svg, doc_, messages_), 0);
  ASSERT_EQ(WriteExport(png, doc_, messages_), 0);
  ExpectWellFormedXml(svg);
  QProcess p;
  p.start(rsvg, {QStringLiteral("-o"), rendered, svg});
  ASSERT_TRUE(p.waitForFinished(30000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QImage a = QImage(rendered).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(a.size(), b.size());
  if (qEnvironmentVariableIsSet("SYLVORAN_KEEP_PICTURES")) {
    a.save(qEnvironmentVariable("SYLVORAN_KEEP_PICTURES") + QStringLiteral("/svg-rsvg.png"));
    b.save(qEnvironmentVariable("SYLVORAN_KEEP_PICTURES") + QStringLiteral("/svg-png.png"));
  }
  EXPECT_EQ(PixelsOutsideAntialiasing(a, b), 0);
  // And the comparison does see a real difference: the picture six pixels to the right.
  QImage moved(b.size(), QImage::Format_RGB32);
  moved.fill(Qt::white);
  QPainter(&moved).drawImage(6, 0, b);
  EXPECT_GT(PixelsOutsideAntialiasing(moved, b), 20);
}

} // namespace
} // namespace sylvoran

namespace sylvoran {
namespace {

// Large pictures are drawn and written a strip at a time; the result is the same picture.
TEST_F(PictureExportTest, BandsGiveTheSamePictureAsOneImage) {
  MakeChart();
  const QImage whole = RenderElementsImage(elements_).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(whole.isNull());
  for (BitmapFormat format : {BitmapFormat::Png, BitmapFormat::Bmp}) {
    for (int rows : {1, 7, 0}) {
      SCOPED_TRACE(::testing::Message()
                   << (format == BitmapFormat::Png ? "png" : "bmp") << " rows " << rows);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QString error;
      ASSERT_TRUE(WriteBitmapInBands(elements_, format, buffer, &error, nullptr, rows))
          << error.toStdString();
      const QImage read = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(read.size(), whole.size());
      // Thin slanted lines cut at a strip's edge may take their steps, and end, one pixel off
      // (the painter starts the clipped line afresh); nothing else may differ.
      int differ = 0;
      for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
          const QRgb p = read.pixel(x, y);
          if (p == whole.pixel(x, y)) {
            continue;
          }
          bool stepMoved = false;
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              const QPoint n(x + dx, y + dy);
              stepMoved = stepMoved || (whole.valid(n) && whole.pixel(n) == p);
            }
          }
          if (!stepMoved && ++differ < 4) {
            ADD_FAILURE() << "pixel " << x << "," << y << " " << std::hex << p << " instead of "
                          << whole.pixel(x, y);
          }
        }
      }
      EXPECT_EQ(differ, 0);

      // Without slanted lines the strips give exactly the same picture.
      std::vector<const TChartElement*> upright;
      for (const TChartElement* e : elements_) {
        if (e->Kind != ekLine) {
          upright.push_back(e);
        }
      }
      QByteArray uprightBytes;
      QBuffer uprightBuffer(&uprightBytes);
      uprightBuffer.open(QIODevice::WriteOnly);
      ASSERT_TRUE(WriteBitmapInBands(upright, format, uprightBuffer, &error, nullptr, rows));
      EXPECT_EQ(QImage::fromData(uprightBytes).convertToFormat(QImage::Format_RGB32),
                RenderElementsImage(upright).convertToFormat(QImage::Format_RGB32));
    }
  }
}

TEST_F(PictureExportTest, BitmapsBeyondTheFormatsLimitsAreRefusedBeforeDrawing) {
  // 40,000 units square: a 4.8 GB bitmap file, beyond the 4 GB it can hold.
  doc_.AddElement(MakeBox(-1, 0, 0, 40000, 40000));
  const QString bmp = dir_.filePath(QStringLiteral("huge.bmp"));
  EXPECT_EQ(WriteExport(bmp, doc_, messages_), 1);
  EXPECT_FALSE(QFile::exists(bmp));
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Message, QStringLiteral("Could not export the bitmap."));
  EXPECT_TRUE(messages_.Log[0].Info.contains(QStringLiteral("4 GB")));

  EXPECT_FALSE(BitmapSizeRefusal(kMaxBitmapSide + 1, 10, BitmapFormat::Png).isEmpty());
  EXPECT_TRUE(BitmapSizeRefusal(kMaxBitmapSide, 10, BitmapFormat::Png).isEmpty());
  EXPECT_TRUE(BitmapSizeRefusal(30000, 30000, BitmapFormat::Bmp).isEmpty());
  EXPECT_FALSE(BitmapSizeRefusal(40006, 40006, BitmapFormat::Bmp).isEmpty());
}

TEST(XmlSafeUtf8, DropsOrReplacesWhatXmlCannotHold) {
  struct Case {
    QByteArray In;
    QByteArray Out;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r"},
      {QByteArray("a\0b", 3), "ab"},
      {"a\x01\x08\x0b\x0c\x0e\x1b\x1fz", "az"},
      {"\xef\xbf\xbe|\xef\xbf\xbf", "\xef\xbf\xbd|\xef\xbf\xbd"}, // U+FFFE, U+FFFF
      {"\xed\xa0\x80x", "\xef\xbf\xbdx"},                         // a lone surrogate
      {"\xef\xbf\xbd \xc3\xa9 \xe2\x82\xac", "\xef\xbf\xbd \xc3\xa9 \xe2\x82\xac"},
      {"end\xef\xbf", "end\xef\xbf"}, // too short to be either
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XmlSafeUtf8(c.In), c.Out) << c.In.toHex().toStdString();
  }
}

// Text with characters XML cannot hold still gives an SVG file that XML readers take.
TEST_F(PictureExportTest, SvgOfTextWithControlCharactersIsWellFormed) {
  QString text = QStringLiteral("A");
  for (char16_t c : {u'\x01', u'\x08', u'\x0b', u'\x0c', u'\x1b', u'\x1f', u'\xfffe', u'\xffff'}) {
    text += QChar(c) + QStringLiteral("B");
  }
  text += QChar(0xD800); // a lone surrogate
  text += QStringLiteral("C");
  doc_.AddElement(MakeText(-1, text, 0, 0));
  doc_.AddElement(MakeText(-1, QStringLiteral("Z\x02"), 0, 40));
  const QString out = dir_.filePath(QStringLiteral("control.svg"));
  ASSERT_EQ(WriteExport(out, doc_, messages_), 0);
  ExpectWellFormedXml(out);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.contains("AB")) << "the text around a dropped character stays";
  EXPECT_FALSE(bytes.contains('\x1b'));
}

// A chart drawn in many pieces is one picture: well-formed, and the same as the PNG export.
TEST_F(PictureExportTest, LargeSvgIsStreamedInPiecesThatMakeOnePicture) {
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  for (int i = 0; i < 1500; ++i) {
    auto box = MakeBox(-1, (i % 50) * 12, (i / 50) * 12, 8, 8);
    box->Fill.Style = fpSolid;
    box->FillColour = box->Fill.Colour = static_cast<TColour>(0x10 * (i % 16) + 0x4000 * (i % 7));
    box->UpdateBounds(EditContext{});
    doc_.AddElement(std::move(box));
  }
  const QString svg = dir_.filePath(QStringLiteral("many.svg"));
  const QString png = dir_.filePath(QStringLiteral("many.png"));
  ASSERT_EQ(WriteExport(svg, doc_, messages_), 0);
  ASSERT_EQ(WriteExport(png, doc_, messages_), 0);
  ExpectWellFormedXml(svg);
  if (rsvg.isEmpty()) {
    GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
  }
  const QString rendered = dir_.filePath(QStringLiteral("many-r.png"));
  QProcess p;
  p.start(rsvg, {QStringLiteral("-o"), rendered, svg});
  ASSERT_TRUE(p.waitForFinished(60000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QImage a = QImage(rendered).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(PixelsOutsideAntialiasing(a, b), 0);
}

// A metafile larger than the writer's blocks is framed right: the header, rewritten at the end,
// gives the file's size and record count.
TEST_F(PictureExportTest, LargeMetafileIsStreamedWithACompleteHeader) {
  for (int i = 0; i < 6000; ++i) {
    doc_.AddElement(
        MakeText(-1, QStringLiteral("Person %1\nborn 1850").arg(i), (i % 60) * 90, (i / 60) * 40));
  }
  const QString out = dir_.filePath(QStringLiteral("many.emf"));
  ASSERT_EQ(WriteExport(out, doc_, messages_), 0);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  ASSERT_GT(bytes.size(), 1 << 20); // more than one block
  const std::vector<EmfRecord> records = ParseEmf(bytes);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().Type, 1u);
  EXPECT_EQ(records.front().u32(48), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(records.front().u32(52), static_cast<uint32_t>(records.size()));
  EXPECT_EQ(records.back().Type, 14u); // EOF
  // The in-memory picture (the clipboard's) is the same file.
  std::vector<const TChartElement*> all;
  for (const auto& e : doc_.Elements()) {
    all.push_back(e.get());
  }
  EXPECT_TRUE(RenderElementsEmf(all) == bytes);
}

// Aborting an SVG or metafile export leaves an existing file as it was, and says nothing.
TEST_F(PictureExportTest, AbortLeavesTheOldFile) {
  MakeChart();
  for (const char* name : {"old.svg", "old.emf"}) {
    SCOPED_TRACE(name);
    const QString out = dir_.filePath(QString::fromLatin1(name));
    {
      QFile f(out);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    const Exporter* exporter = ExporterRegistry::Instance().ForFile(out);
    ASSERT_NE(exporter, nullptr);
    ExportRequest request;
    request.FileName = out;
    request.Document = &doc_;
    ScriptedProgress progress;
    progress.AbortAtStep = 2;
    EXPECT_FALSE(exporter->Write(request, messages_, progress));
    EXPECT_TRUE(progress.Abortable);
    EXPECT_TRUE(messages_.Log.empty());
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    for (const QString& left : QDir(dir_.path()).entryList(QDir::Files)) {
      EXPECT_TRUE(left == QLatin1String("old.svg") || left == QLatin1String("old.emf"))
          << left.toStdString() << " left behind";
    }
  }
}

// The streamed outputs replace only regular files: a pipe in the output's place is refused and
// stays a pipe; a symbolic link is followed, and its target, not the link, is replaced.
TEST_F(PictureExportTest, StreamedOutputsReplaceOnlyRegularFiles) {
  MakeChart();
  ExportRequest request;
  request.AllPagesWhenNoneSelected = true;
  for (const char* extension : {"svg", "emf", "pdf"}) {
    SCOPED_TRACE(extension);
    const QString pipe = dir_.filePath(QStringLiteral("pipe.") + QLatin1String(extension));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(WriteExport(pipe, doc_, messages_, request), 1);
    ASSERT_EQ(messages_.Log.size(), 1u);
    messages_.Log.clear();
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    const QString target = dir_.filePath(QStringLiteral("target.") + QLatin1String(extension));
    const QString link = dir_.filePath(QStringLiteral("link.") + QLatin1String(extension));
    {
      QFile f(target);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_EQ(WriteExport(link, doc_, messages_, request), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_GT(QFileInfo(target).size(), 3);
  }
}

} // namespace
} // namespace sylvoran
