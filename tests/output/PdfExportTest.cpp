// PDF export read back with qpdf and pdftotext: pages, paper, document information, page mode,
// encryption and permissions, and the names on the pages.

#include "../document/ChartBytes.h"
#include "../support/TestServices.h"
#include "document/ChartDocument.h"
#include "output/Exporter.h"
#include "output/PdfOutput.h"
#include "output/Printing.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace sylvoran {
namespace {

using testing::ScriptedMessageService;

class PdfExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Two names one page apart (A4 portrait pages are 602 chart units wide), and a box.
    doc_.AddElement(testing::MakeText(-1, QStringLiteral("Victoria Hanover"), 20, 40));
    // At x = 650 the second name starts past the first page's 602 units, so it falls in page
    // column 1; the tests below check with pdftotext that it shows only on the second page.
    doc_.AddElement(testing::MakeText(-1, QStringLiteral("Albert Saxe-Coburg"), 650, 40));
    doc_.AddElement(testing::MakeBox(-1, 10, 30, 200, 60));
  }
  // Each test writes into its own temporary directory, which QTemporaryDir removes again when the
  // fixture is destroyed.
  QString Path(const QString& name) const { return dir_.filePath(name); }

  // A file that will not open is recorded with EXPECT rather than ASSERT, because ASSERT cannot be
  // used in a function that returns a value; the test then goes on with an empty array.
  QByteArray Read(const QString& file) {
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }

  // The default request selects no pages, which NoPagesSelected relies on. The result is
  // WriteExport's code, which these tests read as 0 for a written file and 1 for a refused export.
  int Export(const QString& file, ExportRequest request = {}) {
    return WriteExport(file, doc_, messages_, std::move(request));
  }

  QTemporaryDir dir_;
  ChartDocument doc_;
  // Keeps each message in Log instead of showing it, so tests can check that nothing was said or
  // that exactly one message came.
  ScriptedMessageService messages_;
};

TEST_F(PdfExportTest, PagesPaperInformationAndPageMode) {
  ExportRequest request;
  // The rectangle runs from page column 0, row 0 to column 1, row 0: two pages side by side, one
  // for each name.
  request.Pages = {0, 0, 1, 0};
  request.DateText = QStringLiteral("13/12/2026");
  request.Pdf.Title = QStringLiteral("Descendants of Victoria");
  request.Pdf.Author = QStringLiteral("Jürgen Ödmann");
  request.Pdf.Subject = QStringLiteral("Royal family");
  request.Pdf.Keywords = QStringLiteral("royal, tree");
  // Page mode 2 is the one read back below as /UseThumbs.
  request.Pdf.PageMode = 2;
  request.Pdf.Thumbnails = true;
  const QString file = Path(QStringLiteral("tree.pdf"));
  // ASSERT, so the later reads never parse a file that was not written.
  ASSERT_EQ(Export(file, request), 0);
  EXPECT_TRUE(messages_.Log.empty());

  const QByteArray bytes = Read(file);
  QPDF pdf;
  // qpdf parses the bytes in memory and throws on a damaged file, which fails the test.
  pdf.processMemoryFile("tree.pdf", bytes.constData(), bytes.size());
  const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(pages.size(), 2u);
  // A4 of the paper list: 210.1 x 296.9 mm = 595.6 x 841.6 points.
  QPDFObjectHandle page0 = pages[0].getObjectHandle();
  QPDFObjectHandle box = page0.getKey("/MediaBox");
  ASSERT_TRUE(box.isArray());
  // MediaBox is [x0 y0 x1 y1], so the differences are the page size in points: 2101 / 254 x 72 =
  // 595.6 and 2969 / 254 x 72 = 841.6, with one point of slack for the writer's rounding.
  EXPECT_NEAR(box.getArrayItem(2).getNumericValue() - box.getArrayItem(0).getNumericValue(),
              2101 / 254.0 * 72, 1.0);
  EXPECT_NEAR(box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue(),
              2969 / 254.0 * 72, 1.0);
  QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
  EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Descendants of Victoria");
  EXPECT_EQ(info.getKey("/Author").getUTF8Value(), "Jürgen Ödmann");
  EXPECT_EQ(info.getKey("/Subject").getUTF8Value(), "Royal family");
  EXPECT_EQ(info.getKey("/Keywords").getUTF8Value(), "royal, tree");
  // Only the "D:" prefix is checked, because the time depends on when the test runs; PdfDate.Form
  // checks the full form.
  EXPECT_EQ(info.getKey("/CreationDate").getUTF8Value().substr(0, 2), "D:");
  EXPECT_EQ(pdf.getRoot().getKey("/PageMode").getName(), "/UseThumbs");
  // Thumbnails: a small picture of each page, A4 at 12 dots per inch.
  for (const QPDFPageObjectHelper& page : pages) {
    QPDFObjectHandle handle = page.getObjectHandle();
    QPDFObjectHandle thumb = handle.getKey("/Thumb");
    ASSERT_TRUE(thumb.isStream());
    QPDFObjectHandle dict = thumb.getDict();
    // 210.1 mm / 25.4 x 12 = 99.3 dots, giving 99; 296.9 mm / 25.4 x 12 = 140.3, giving 140.
    EXPECT_EQ(dict.getKey("/Width").getIntValue(), 99);
    EXPECT_EQ(dict.getKey("/Height").getIntValue(), 140);
    // Decoded, each thumbnail holds three bytes per pixel: 99 x 140 x 3 = 41580.
    EXPECT_EQ(thumb.getStreamData(qpdf_dl_all)->getSize(), 99u * 140u * 3u);
  }
  EXPECT_FALSE(pdf.isEncrypted());

  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed to read the pages";
  QProcess p;
  // "-layout" keeps the text in its place on the page, and "-" sends the text to standard output.
  p.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // pdftotext ends each page with a form feed, so the split gives one piece per page and an empty
  // piece after the last page, hence GE rather than EQ.
  const QStringList pageTexts = text.split(QLatin1Char('\f'));
  ASSERT_GE(pageTexts.size(), 2);
  EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("Victoria Hanover")));
  // The first page must not show any part of the second name, even though the element belongs to
  // the same chart.
  EXPECT_FALSE(pageTexts[0].contains(QStringLiteral("Albert")));
  EXPECT_TRUE(pageTexts[1].contains(QStringLiteral("Albert Saxe-Coburg")));
  // The footers: page numbers of a one-row range, and the revision with the date.
  EXPECT_TRUE(pageTexts[0].contains(QStringLiteral("Page 1")));
  EXPECT_TRUE(pageTexts[1].contains(QStringLiteral("Page 2")));
  EXPECT_TRUE(pageTexts[1].contains(QStringLiteral("Rev: 13/12/2026")));
}

// "Image quality" stores pictures as JPEG; "No compression" leaves them lossless.
TEST_F(PdfExportTest, PictureQuality) {
  QImage picture(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // The channels stay within 0..255 (x * 4 reaches 252, y * 5 reaches 235), so the picture is
      // not one flat colour.
      picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    }
  }
  auto image = std::make_unique<TChartImage>(-1);
  image->Left = 300;
  image->Top = 300;
  image->Width = 64;
  image->Height = 48;
  image->Picture = TPicture::FromImage(picture);
  doc_.AddElement(std::move(image));
  // Writes the same chart at a given quality and returns the filter name of each image stream that
  // has no /SMask entry; a missing filter or an array of filters counts as "none".
  auto filters = [&](int quality) {
    ExportRequest request;
    request.Pages = {0, 0, 0, 0};
    request.Pdf.JpegQuality = quality;
    const QString file = Path(QStringLiteral("pictures.pdf"));
    EXPECT_EQ(Export(file, request), 0);
    const QByteArray bytes = Read(file);
    QPDF pdf;
    pdf.processMemoryFile("pictures.pdf", bytes.constData(), bytes.size());
    std::vector<std::string> out;
    for (QPDFObjectHandle obj : pdf.getAllObjects()) {
      if (obj.isStream() && obj.getDict().getKey("/Subtype").isNameAndEquals("/Image") &&
          !obj.getDict().hasKey("/SMask")) {
        QPDFObjectHandle filter = obj.getDict().getKey("/Filter");
        out.push_back(filter.isName() ? filter.getName() : std::string("none"));
      }
    }
    return out;
  };
  // Quality 3 must give JPEG; quality 0 stands for "No compression".
  const std::vector<std::string> jpeg = filters(3);
  // Asserting a non-empty result makes the loop below check at least one picture.
  ASSERT_FALSE(jpeg.empty());
  for (const std::string& f : jpeg) {
    EXPECT_EQ(f, "/DCTDecode");
  }
  // With quality 0 the list may be empty; only the absence of JPEG is checked.
  for (const std::string& f : filters(0)) {
    EXPECT_NE(f, "/DCTDecode");
  }
}

// A picture wider (or taller) than the PDF writer takes is scaled down to what it takes, in a
// PDF file and in a printout alike: the export failed with a message about disk space, and the
// printout left the picture out without a word.
TEST_F(PdfExportTest, PicturesLargerThanThePdfWriterTakesAreScaledDown) {
  const struct {
    const char* Name;
    int Width;
    int Height;
  } pictures[] = {{"wide", kMaxOutputPictureSide + 1, 3}, {"tall", 2, 70000}};
  for (const auto& c : pictures) {
    QImage picture(c.Width, c.Height, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    auto image = std::make_unique<TChartImage>(-1);
    image->Left = 300;
    image->Top = 300;
    // The element keeps a fixed 200 x 100 units on the page, so only the stored picture has to
    // shrink.
    image->Width = 200;
    image->Height = 100;
    image->Picture = TPicture::FromImage(picture);
    doc_.AddElement(std::move(image));
    // Each oversized picture goes through both the export path and the print path.
    for (const bool print : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (print ? " printed" : " exported"));
      const QString file = Path(QStringLiteral("picture.pdf"));
      // Removing the file first keeps a result from the previous round from passing these checks.
      QFile::remove(file);
      ExportRequest request;
      request.Pages = {0, 0, 0, 0};
      if (print) {
        // A high-resolution printer writing a PDF file lets the printout be read back with the
        // same qpdf checks.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        testing::ScriptedProgress progress;
        EXPECT_TRUE(PrintChart(printer, doc_, request, 1, false, messages_, progress));
      } else {
        EXPECT_EQ(Export(file, request), 0);
      }
      // gtest evaluates the text after << only when the check fails, that is when Log has an
      // entry, so front() is never called on an empty log.
      EXPECT_TRUE(messages_.Log.empty()) << messages_.Log.front().Message.toStdString();
      messages_.Log.clear();
      const QByteArray bytes = Read(file);
      ASSERT_FALSE(bytes.isEmpty());
      QPDF pdf;
      pdf.processMemoryFile("picture.pdf", bytes.constData(), bytes.size());
      // Takes the longest side over every image stream in the file.
      long long longest = 0;
      for (QPDFObjectHandle obj : pdf.getAllObjects()) {
        if (obj.isStream() && obj.getDict().getKey("/Subtype").isNameAndEquals("/Image")) {
          longest = std::max({longest, obj.getDict().getKey("/Width").getIntValue(),
                              obj.getDict().getKey("/Height").getIntValue()});
        }
      }
      // More than 1000 pixels shows the picture was scaled, not dropped.
      EXPECT_GT(longest, 1000) << "the picture is on the page";
      EXPECT_LE(longest, kMaxOutputPictureSide);
    }
    // Removes this round's picture, so the next case has only its own oversized picture on the
    // page.
    doc_.TakeElement(doc_.Elements().back().get());
  }
}

// "Compression" and "Encode binary" act on every stream of the file: the filters say what was
// done, the stream data is in those letters, and every combination decodes to the same pages.
TEST_F(PdfExportTest, CompressionAndEncoding) {
  QImage picture(32, 24, QImage::Format_RGB32);
  picture.fill(qRgb(40, 120, 200));
  auto image = std::make_unique<TChartImage>(-1);
  image->Left = 300;
  image->Top = 300;
  image->Width = 32;
  image->Height = 24;
  image->Picture = TPicture::FromImage(picture);
  doc_.AddElement(std::move(image));

  struct Result {
    std::vector<std::string> ContentFilters; // of the first page's content stream
    std::string ContentRaw;
    std::string ContentDecoded;
    std::vector<std::string> PictureFilters; // of the JPEG picture
    QString Text;                            // what a viewer reads
  };
  // A /Filter entry is either a single name or an array of names; any other value gives an empty
  // list.
  auto names = [](QPDFObjectHandle filter) {
    std::vector<std::string> out;
    if (filter.isName()) {
      out.push_back(filter.getName());
    } else if (filter.isArray()) {
      for (int i = 0; i < filter.getArrayNItems(); ++i) {
        out.push_back(filter.getArrayItem(i).getName());
      }
    }
    return out;
  };
  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext (poppler-utils) is needed to read the pages";
  auto write = [&](int compression, int encode) {
    ExportRequest request;
    request.Pages = {0, 0, 0, 0};
    request.Pdf.Compression = compression;
    request.Pdf.Encode = encode;
    // Quality 2 stores the picture as JPEG, so its DCTDecode can be checked under each encoding.
    request.Pdf.JpegQuality = 2;
    const QString file = Path(QStringLiteral("streams.pdf"));
    EXPECT_EQ(Export(file, request), 0);
    const QByteArray bytes = Read(file);
    QPDF pdf;
    pdf.processMemoryFile("streams.pdf", bytes.constData(), bytes.size());
    Result r;
    // /Contents may be a single stream or an array of them; the first stream is used.
    QPDFObjectHandle contents =
        QPDFPageDocumentHelper(pdf).getAllPages()[0].getObjectHandle().getKey("/Contents");
    if (contents.isArray()) {
      contents = contents.getArrayItem(0);
    }
    r.ContentFilters = names(contents.getDict().getKey("/Filter"));
    // Raw data is the bytes as stored, with every filter still applied; the decoded data below has
    // all filters undone.
    const auto raw = contents.getRawStreamData();
    r.ContentRaw.assign(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
    const auto decoded = contents.getStreamData(qpdf_dl_all);
    r.ContentDecoded.assign(reinterpret_cast<const char*>(decoded->getBuffer()),
                            decoded->getSize());
    for (QPDFObjectHandle obj : pdf.getAllObjects()) {
      if (obj.isStream() && obj.getDict().getKey("/Subtype").isNameAndEquals("/Image") &&
          !obj.getDict().hasKey("/SMask")) {
        r.PictureFilters = names(obj.getDict().getKey("/Filter"));
      }
    }
    if (compression == 2) { // a viewer reads run length in every encoding
      QProcess p;
      p.start(pdftotext, {file, QStringLiteral("-")});
      EXPECT_TRUE(p.waitForFinished(30000));
      r.Text = QString::fromUtf8(p.readAllStandardOutput());
    }
    return r;
  };

  // Both tables are indexed by the setting's value. Index 0 is not used and 1 means nothing is
  // applied; compression 2 is run length and compressions 3 and 4 are Flate.
  const char* const compressions[] = {nullptr, nullptr, "/RunLengthDecode", "/FlateDecode",
                                      "/FlateDecode"};
  const char* const encodings[] = {nullptr, nullptr, "/ASCII85Decode", "/ASCIIHexDecode"};
  // Compression 1 with encoding 1 is the baseline: no filters, so the stored bytes are the content
  // itself.
  const Result plain = write(1, 1);
  EXPECT_TRUE(plain.ContentFilters.empty());
  EXPECT_EQ(plain.ContentRaw, plain.ContentDecoded);
  for (int compression = 1; compression <= 4; ++compression) {
    for (int encode = 1; encode <= 3; ++encode) {
      SCOPED_TRACE(::testing::Message() << "compression " << compression << ", encode " << encode);
      const Result r = write(compression, encode);
      std::vector<std::string> expected;
      // A reader undoes filters in array order, so the ASCII layer, applied last, comes first: for
      // example compression 3 with encode 2 expects [/ASCII85Decode, /FlateDecode].
      if (encodings[encode]) {
        expected.push_back(encodings[encode]);
      }
      if (compressions[compression]) {
        expected.push_back(compressions[compression]);
      }
      EXPECT_EQ(r.ContentFilters, expected);
      // Every one of the 12 combinations must decode to the baseline's content.
      EXPECT_EQ(r.ContentDecoded, plain.ContentDecoded);
      // The JPEG picture keeps its compression, in the letters asked for.
      std::vector<std::string> picture;
      if (encodings[encode]) {
        picture.push_back(encodings[encode]);
      }
      picture.push_back("/DCTDecode");
      EXPECT_EQ(r.PictureFilters, picture);
      if (encode == 2) {
        // ASCII85 data uses '!' to 'u', 'z' for a group of four zero bytes, and line breaks; the
        // final two characters are the "~>" end marker, which is checked separately.
        EXPECT_TRUE(std::all_of(r.ContentRaw.begin(), r.ContentRaw.end() - 2, [](char c) {
          return (c >= '!' && c <= 'u') || c == 'z' || c == '\n';
        }));
        EXPECT_EQ(r.ContentRaw.substr(r.ContentRaw.size() - 2), "~>");
      } else if (encode == 3) {
        // In hex data the only character that is not a hex digit or a line break must be the last
        // one, the closing '>'.
        EXPECT_EQ(r.ContentRaw.find_first_not_of("0123456789ABCDEF\n"), r.ContentRaw.size() - 1);
        EXPECT_EQ(r.ContentRaw.back(), '>');
      }
      if (compression >= 3 && encode == 1) {
        // Flate on its own must at least halve the content stream.
        EXPECT_LT(r.ContentRaw.size(), plain.ContentRaw.size() / 2);
      }
      if (compression == 2) {
        EXPECT_TRUE(r.Text.contains(QStringLiteral("Victoria Hanover")));
      }
    }
  }
}

// The encoders of "Encode binary" against known encodings, group ends and zero runs included.
TEST(PdfEncoding, Ascii85AndHex) {
  const struct {
    std::string Data;
    std::string Ascii85;
    std::string Hex;
  } cases[] = {
      {"", "~>", ">"},
      {"A", "5l~>", "41>"},
      {"Man ", "9jqo^~>", "4D616E20>"},
      {"Man is", "9jqo^Bla~>", "4D616E206973>"},
      {std::string(4, '\0'), "z~>", "00000000>"},
      {std::string(5, '\0'), "z!!~>", "0000000000>"},
      {"\xff\xff\xff\xff", "s8W-!~>", "FFFFFFFF>"},
  };
  // Every case is run through both encoders. A partial ASCII85 group of n bytes gives n + 1
  // characters: "A" becomes "5l", and the fifth zero byte becomes "!!" after the 'z' for the full
  // group.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Hex);
    EXPECT_EQ(EncodeAscii85(c.Data), c.Ascii85);
    EXPECT_EQ(EncodeHex(c.Data), c.Hex);
  }
  // Long data is broken into lines.
  const std::string longer(200, 'x');
  // 200 bytes become 250 ASCII85 characters or 400 hex digits, which is enough to need a line
  // break.
  EXPECT_NE(EncodeAscii85(longer).find('\n'), std::string::npos);
  EXPECT_NE(EncodeHex(longer).find('\n'), std::string::npos);
}

TEST_F(PdfExportTest, EncryptionAndPermissions) {
  struct Case {
    const char* Name;
    bool High;
    bool Print, Copy, Change;
    int R; // security handler revision
  } const cases[] = {
      {"AES-256 printing only", true, true, false, false, 6},
      {"AES-256 copy and change", true, false, true, true, 6},
      {"AES-128 all", false, true, true, true, 4},
      {"AES-128 nothing", false, false, false, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExportRequest request;
    request.Pages = {0, 0, 0, 0};
    request.Pdf.Encrypt = true;
    request.Pdf.HighSecurity = c.High;
    request.Pdf.AllowPrinting = c.Print;
    request.Pdf.AllowCopying = c.Copy;
    request.Pdf.AllowChanges = c.Change;
    request.Pdf.OwnerPassword = QStringLiteral("owner-secret");
    request.Pdf.UserPassword = QStringLiteral("user-secret");
    const QString file = Path(QStringLiteral("locked.pdf"));
    ASSERT_EQ(Export(file, request), 0);
    const QByteArray bytes = Read(file);
    // Neither password may appear in the file as plain bytes.
    EXPECT_FALSE(bytes.contains("user-secret"));
    EXPECT_FALSE(bytes.contains("owner-secret"));

    QPDF locked;
    // Without a password the file cannot be opened, because a user password was set.
    EXPECT_ANY_THROW(locked.processMemoryFile("locked.pdf", bytes.constData(), bytes.size()));

    QPDF pdf;
    // The user password opens the file, so its encryption details and permissions can be read.
    pdf.processMemoryFile("locked.pdf", bytes.constData(), bytes.size(), "user-secret");
    ASSERT_TRUE(pdf.isEncrypted());
    int R = 0, P = 0, V = 0;
    QPDF::encryption_method_e stream{}, string{}, file_{};
    ASSERT_TRUE(pdf.isEncrypted(R, P, V, stream, string, file_));
    EXPECT_EQ(R, c.R);
    // HighSecurity gives AES-256 (aesv3, revision 6); otherwise AES-128 (revision 4).
    EXPECT_EQ(stream, c.High ? QPDF::e_aesv3 : QPDF::e_aes);
    EXPECT_EQ(pdf.allowPrintHighRes(), c.Print);
    EXPECT_EQ(pdf.allowExtractAll(), c.Copy);
    EXPECT_EQ(pdf.allowModifyOther(), c.Change);
    // Encryption leaves the content intact: the one page of range {0,0,0,0} is still there.
    EXPECT_EQ(QPDFPageDocumentHelper(pdf).getAllPages().size(), 1u);
  }
}

// Nothing to print writes no file and says so; a file already there stays as it was.
TEST_F(PdfExportTest, NothingToExportLeavesTheOldFile) {
  const QString file = Path(QStringLiteral("old.pdf"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the old file");
  }
  ExportRequest request;
  // Columns 5 to 6 and rows 5 to 6 lie far from the chart, which fills only columns 0 and 1 of row
  // 0, so every selected page is empty.
  request.Pages = {5, 5, 6, 6};
  EXPECT_EQ(Export(file, request), 1);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Message, QStringLiteral("There is nothing to export."));
  EXPECT_EQ(Read(file), QByteArray("the old file"));
  // Only the old file is in the directory, so no temporary file was left behind either.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(PdfExportTest, NoPagesSelected) {
  // The default request names no pages and the document selects none, so the export is refused
  // before any file is made.
  EXPECT_EQ(Export(Path(QStringLiteral("none.pdf"))), 1);
  ASSERT_EQ(messages_.Log.size(), 1u);
  EXPECT_EQ(messages_.Log[0].Message,
            QStringLiteral("You must first select the pages you want to export."));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("none.pdf"))));
  // The command line takes every page that holds something instead.
  messages_.Log.clear();
  ExportRequest request;
  request.AllPagesWhenNoneSelected = true;
  ASSERT_EQ(Export(Path(QStringLiteral("all.pdf")), request), 0);
  const QByteArray bytes = Read(Path(QStringLiteral("all.pdf")));
  QPDF pdf;
  pdf.processMemoryFile("all.pdf", bytes.constData(), bytes.size());
  // The two pages that hold something are exported; a page holding nothing is not.
  EXPECT_EQ(QPDFPageDocumentHelper(pdf).getAllPages().size(), 2u);
}

TEST_F(PdfExportTest, SelectedPagesOfTheChart) {
  // A request without its own page range falls back to the document's selected pages.
  doc_.Settings.SelPageLeft = 1;
  doc_.Settings.SelPageTop = 0;
  doc_.Settings.SelPageRight = 1;
  doc_.Settings.SelPageBottom = 0;
  // PrintBlankPages keeps the selected page although it is empty, so exactly one page comes out.
  doc_.Settings.Portrait = false; // pages 930 units across: page 1 holds nothing now
  ExportRequest request;
  request.PrintBlankPages = true;
  ASSERT_EQ(Export(Path(QStringLiteral("sel.pdf")), request), 0);
  const QByteArray bytes = Read(Path(QStringLiteral("sel.pdf")));
  QPDF pdf;
  pdf.processMemoryFile("sel.pdf", bytes.constData(), bytes.size());
  const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
  ASSERT_EQ(pages.size(), 1u);
  QPDFObjectHandle page0 = pages[0].getObjectHandle();
  QPDFObjectHandle box = page0.getKey("/MediaBox");
  // Landscape: the MediaBox is wider than it is tall.
  EXPECT_GT(box.getArrayItem(2).getNumericValue(), box.getArrayItem(3).getNumericValue());
}

TEST(PdfFileName, ExtensionAndRefusals) {
  struct Case {
    const char* Typed;
    bool PdfFilter;
    const char* Result; // null: refused
  } const cases[] = {
      {"family", true, "family.pdf"},
      {"family.", true, "family.pdf"},
      {"family.x", true, "family.x"},
      {"family.pd", true, "family.pd"},
      {"  tree.pdf ", true, "tree.pdf"},
      {"family", false, "family"},
      {"dir.v2/family", true, "dir.v2/family.pdf"},
      {"", true, nullptr},
      {"   ", true, nullptr},
      {"fam*ly.pdf", true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Returns no value for a refused name. ".pdf" is added only when the PDF filter is chosen and
    // the name has no extension or ends in a dot; spaces are trimmed, a dot in a directory name
    // does not count, and '*' is refused.
    const auto got = CompletePdfFileName(QString::fromUtf8(c.Typed), c.PdfFilter);
    if (c.Result) {
      ASSERT_TRUE(got);
      EXPECT_EQ(*got, QString::fromUtf8(c.Result));
    } else {
      EXPECT_FALSE(got);
    }
  }
}

TEST(PdfDate, Form) {
  const QDateTime t(QDate(2026, 12, 13), QTime(9, 5, 7), QTimeZone(3600 * 5 + 1800));
  // The offset of 5 x 3600 + 1800 seconds is written as +05'30', after year, month, day, hour,
  // minute and second.
  EXPECT_EQ(PdfDate(t), QStringLiteral("D:20261213090507+05'30'"));
  const QDateTime w(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone(-3600 * 8));
  // A negative offset of 8 hours becomes -08'00'.
  EXPECT_EQ(PdfDate(w), QStringLiteral("D:20260102030405-08'00'"));
}

} // namespace
} // namespace sylvoran
