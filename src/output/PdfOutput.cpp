/*
 * Produces chart PDFs in two stages. PdfTarget is the page loop's drawing target: Begin opens a
 * QPdfWriter on an in-memory buffer at the chart resolution, NewPage adds pages, and End or
 * Abandon closes it, leaving either the document bytes or nothing. FinishPdf then reloads those
 * bytes with qpdf and adds document information, page mode and optional thumbnails. It
 * recompresses pictures as JPEG, re-encodes every stream by the dialog's compression and encoding
 * choices, and writes the result, encrypted if asked. The ASCII85, hex, run length and deflate
 * helpers do the byte work of the stream pass.
 */
#include "output/PdfOutput.h"

#include "output/PageSetup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_DCT.hh>
#include <qpdf/Pl_RunLength.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <zlib.h>

namespace sylvoran {

PdfTarget::PdfTarget(int64_t paperWidth, int64_t paperHeight, const QString& title)
    : paperWidth_(paperWidth), paperHeight_(paperHeight), title_(title) {}

PdfTarget::~PdfTarget() {
  // A painter that is still active means neither End nor Abandon ran; it is ended here while the
  // writer still exists.
  if (painter_.isActive()) {
    painter_.end();
  }
}

double PdfTarget::DpiX() const {
  // Matches the resolution Begin gives the writer, so the page loop's chart units are the writer's
  // device units.
  return kChartDpi;
}

double PdfTarget::DpiY() const {
  return kChartDpi;
}

bool PdfTarget::Begin(QString* error) {
  // Each Begin starts from an empty byte array; the buffer writes into it, so the finished
  // document is found there after End.
  bytes_.clear();
  buffer_.setBuffer(&bytes_);
  if (!buffer_.open(QIODevice::WriteOnly)) {
    if (error) {
      *error = buffer_.errorString();
    }
    return false;
  }
  writer_ = std::make_unique<QPdfWriter>(&buffer_);
  writer_->setResolution(kChartDpi);
  writer_->setCreator(QStringLiteral("Sylvoran"));
  writer_->setTitle(title_);
  // Tenths of a millimetre become millimetres, so a width of 2101 becomes 210.1 mm. ExactMatch
  // keeps that size rather than snapping to a nearby standard paper.
  const QPageSize size(QSizeF(paperWidth_ / 10.0, paperHeight_ / 10.0), QPageSize::Millimeter,
                       QString(), QPageSize::ExactMatch);
  // Zero margins put the painter's origin at the paper's corner, so drawing covers the whole
  // sheet.
  writer_->setPageLayout(
      QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
  const bool begun = painter_.begin(writer_.get());
  // Pictures go in losslessly; the export compresses them afterwards as the dialog asks.
  painter_.setRenderHint(QPainter::LosslessImageRendering);
  if (!begun) {
    if (error) {
      *error = QStringLiteral("The PDF document could not be started.");
    }
    writer_.reset();
    return false;
  }
  // Beginning the painter already opens the first page, so the count starts at 1 and NewPage adds
  // to it.
  pages_ = 1;
  return true;
}

bool PdfTarget::NewPage(QString* error) {
  if (!writer_->newPage()) {
    if (error) {
      *error = QStringLiteral("A new PDF page could not be started.");
    }
    return false;
  }
  ++pages_;
  return true;
}

bool PdfTarget::End(QString* error) {
  // The order matters: the painter ends first while its device still exists, then the writer goes,
  // and then the buffer it wrote to is closed.
  const bool ok = painter_.end();
  writer_.reset();
  buffer_.close();
  // An end that wrote no bytes also counts as failure, and the partial bytes are cleared.
  if (!ok || bytes_.isEmpty()) {
    bytes_.clear();
    if (error) {
      *error = QStringLiteral("The PDF document could not be completed.");
    }
    return false;
  }
  return true;
}

void PdfTarget::Abandon() {
  // Unlike End, Abandon reports nothing and leaves no bytes and a page count of 0.
  if (painter_.isActive()) {
    painter_.end();
  }
  writer_.reset();
  buffer_.close();
  bytes_.clear();
  pages_ = 0;
}

std::optional<QString> CompletePdfFileName(const QString& name, bool pdfFilter) {
  QString n = name.trimmed();
  if (n.isEmpty() || n.contains(QLatin1Char('*'))) {
    return std::nullopt;
  }
  if (pdfFilter) {
    // The extension's dot must follow the last slash of either kind: "out.d/chart" has its only
    // dot in a folder name and becomes "out.d/chart.pdf".
    const qsizetype slash =
        std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash) {
      n += QStringLiteral(".pdf");
    } else if (dot == n.size() - 1) {
      n = n.left(dot) + QStringLiteral(".pdf");
    }
  }
  return n;
}

QString PdfDate(const QDateTime& time) {
  // offsetFromUtc is in seconds: +19800 gives 330 minutes, written "+05'30'", and UTC gives
  // "+00'00'".
  const int offset = time.offsetFromUtc();
  const int minutes = std::abs(offset) / 60;
  return QStringLiteral("D:%1%2%3'%4'")
      .arg(time.toString(QStringLiteral("yyyyMMddHHmmss")))
      .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
      .arg(minutes / 60, 2, 10, QLatin1Char('0'))
      .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

namespace {

const char* PageModeName(int mode) {
  // Turns the dialog's page mode item into the catalog's /PageMode name; any value other than 1 to
  // 3 gives /UseNone.
  switch (mode) {
  case 1:
    return "/UseOutlines";
  case 2:
    return "/UseThumbs";
  case 3:
    return "/FullScreen";
  default:
    return "/UseNone";
  }
}

// The dialog's "Image quality" item as a JPEG quality; 0 for "No compression".
int JpegQualityOf(int item) {
  // Item 1 is quality 100 and item 5 is quality 10. Item 0 and anything outside 1 to 5 give 0,
  // which FinishPdf takes as no JPEG recompression.
  static const int kQuality[] = {0, 100, 75, 50, 25, 10};
  return item >= 1 && item <= 5 ? kQuality[item] : 0;
}

class JpegQuality final : public Pl_DCT::CompressConfig {
public:
  explicit JpegQuality(int quality) : quality_(quality) {}
  // TRUE limits the quantisation tables to values that baseline JPEG readers accept.
  void apply(jpeg_compress_struct* config) override { jpeg_set_quality(config, quality_, TRUE); }

private:
  int quality_;
};

// Pictures of 8-bit grey or RGB without transparency are stored as JPEG of that quality.
void CompressPictures(QPDF& pdf, int quality) {
  JpegQuality config(quality);
  for (QPDFObjectHandle obj : pdf.getAllObjects()) {
    if (!obj.isStream()) {
      continue;
    }
    QPDFObjectHandle dict = obj.getDict();
    // Only opaque 8-bit pictures that are not yet JPEG are taken; masked or soft-masked pictures
    // and image masks are left as they are.
    if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || dict.hasKey("/SMask") ||
        dict.hasKey("/Mask") ||
        (dict.getKey("/ImageMask").isBool() && dict.getKey("/ImageMask").getBoolValue()) ||
        !dict.getKey("/BitsPerComponent").isInteger() ||
        dict.getKey("/BitsPerComponent").getIntValue() != 8 ||
        dict.getKey("/Filter").isNameAndEquals("/DCTDecode")) {
      continue;
    }
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    // Any other colour space, such as indexed or ICC-based, gives 0 components, and the picture is
    // skipped.
    const int components = space.isNameAndEquals("/DeviceRGB")    ? 3
                           : space.isNameAndEquals("/DeviceGray") ? 1
                                                                  : 0;
    QPDFObjectHandle wh = dict.getKey("/Width");
    QPDFObjectHandle hh = dict.getKey("/Height");
    if (components == 0 || !wh.isInteger() || !hh.isInteger()) {
      continue;
    }
    const long long width = wh.getIntValue();
    const long long height = hh.getIntValue();
    std::shared_ptr<Buffer> pixels = obj.getStreamData(qpdf_dl_all);
    // The decoded data must hold exactly one byte per sample: a 100 x 50 RGB picture needs 15000
    // bytes, and any other length leaves the picture untouched.
    if (width <= 0 || height <= 0 ||
        pixels->getSize() != static_cast<size_t>(width * height * components)) {
      continue;
    }
    Pl_Buffer jpeg("jpeg");
    Pl_DCT dct("dct", &jpeg, static_cast<JDIMENSION>(width), static_cast<JDIMENSION>(height),
               components, components == 3 ? JCS_RGB : JCS_GRAYSCALE, &config);
    dct.write(pixels->getBuffer(), pixels->getSize());
    dct.finish();
    // The JPEG replaces the pixels with /DCTDecode as the only filter, and the null parameters
    // clear any /DecodeParms of the old filters.
    obj.replaceStreamData(jpeg.getBufferSharedPointer(), QPDFObjectHandle::newName("/DCTDecode"),
                          QPDFObjectHandle::newNull());
  }
}

std::string Deflate(const std::string& data, int level) {
  // compressBound gives the largest output deflate can produce for this input, so compress2 has
  // room. It then sets size to the bytes it wrote, and the string is cut to that length.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                level) != Z_OK) {
    // The exception ends FinishPdf, which reports this text as the error.
    throw std::runtime_error("The PDF streams could not be compressed.");
  }
  out.resize(size);
  return out;
}

std::string RunLength(const std::string& data) {
  Pl_Buffer buffer("run length");
  Pl_RunLength encoder("run length", &buffer, Pl_RunLength::a_encode);
  encoder.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  // finish flushes the last pending run into the buffer before it is read.
  encoder.finish();
  std::shared_ptr<Buffer> out = buffer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

// Lines of encoded data stay short, as text files like them.
constexpr size_t kEncodedLine = 76;

} // namespace

std::string EncodeAscii85(const std::string& data) {
  std::string out;
  // Reserves about 5 letters per 4 bytes plus line breaks and the end mark; the string may still
  // grow past this.
  out.reserve(data.size() * 5 / 4 + data.size() / kEncodedLine + 8);
  size_t column = 0;
  auto put = [&](char c) {
    out += c;
    if (++column == kEncodedLine) {
      out += '\n';
      column = 0;
    }
  };
  for (size_t i = 0; i < data.size(); i += 4) {
    const size_t n = std::min<size_t>(4, data.size() - i);
    uint32_t group = 0;
    // Bytes fill the 32-bit group high byte first, and a short last group is padded with zero
    // bytes.
    for (size_t k = 0; k < 4; ++k) {
      group = (group << 8) | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
    }
    // Only a full group of four zero bytes becomes 'z'. A short zero group is written as digits,
    // so the decoder can tell how many bytes it held.
    if (n == 4 && group == 0) {
      put('z');
      continue;
    }
    char digits[5];
    // Base-85 digits are filled from the least significant up, each offset from '!'. The bytes 00
    // 00 00 01 give group 1 and the letters !!!!".
    for (int k = 4; k >= 0; --k) {
      digits[k] = static_cast<char>('!' + group % 85);
      group /= 85;
    }
    // A group of n bytes is written as n + 1 letters, so 2 trailing bytes give 3 letters.
    for (size_t k = 0; k < n + 1; ++k) {
      put(digits[k]);
    }
  }
  out += "~>";
  return out;
}

std::string EncodeHex(const std::string& data) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 2 + data.size() / (kEncodedLine / 2) + 2);
  for (size_t i = 0; i < data.size(); ++i) {
    const auto b = static_cast<unsigned char>(data[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    // A break follows every 38 bytes, so each line holds 76 hex digits; 76 bytes of data end with
    // a break before the '>'.
    if ((i + 1) % (kEncodedLine / 2) == 0) {
      out += '\n';
    }
  }
  out += '>';
  return out;
}

namespace {

// Every stream as the dialog asks: compressed with "Run length", "Deflate text" (the best
// compression) or "Fast deflate text" (the fastest), or not at all; then with "ASCII85" or
// "Hex" written in those letters. Pictures stored as JPEG keep their compression; the
// document's metadata stays readable.
void EncodeStreams(QPDF& pdf, int compression, int encode) {
  for (QPDFObjectHandle obj : pdf.getAllObjects()) {
    if (!obj.isStream()) {
      continue;
    }
    QPDFObjectHandle dict = obj.getDict();
    if (dict.getKey("/Type").isNameAndEquals("/Metadata")) {
      continue;
    }
    std::vector<QPDFObjectHandle> filters;
    std::vector<QPDFObjectHandle> parms;
    std::string data;
    QPDFObjectHandle filter = dict.getKey("/Filter");
    // A one-item filter array is treated like a single name, so a JPEG stored either way is found.
    if (filter.isArray() && filter.getArrayNItems() == 1) {
      filter = filter.getArrayItem(0);
    }
    if (filter.isNameAndEquals("/DCTDecode")) {
      // A JPEG picture: its own compression, encoded as asked.
      const std::shared_ptr<Buffer> raw = obj.getRawStreamData();
      if (raw->getSize() > 0) {
        data.assign(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
      }
      filters.push_back(QPDFObjectHandle::newName("/DCTDecode"));
      QPDFObjectHandle p = dict.getKey("/DecodeParms");
      // The JPEG keeps its own parameters beside /DCTDecode: the one item of an array, a
      // dictionary as it is, or null otherwise.
      parms.push_back(p.isArray() && p.getArrayNItems() == 1 ? p.getArrayItem(0)
                      : p.isDictionary()                     ? p
                                                             : QPDFObjectHandle::newNull());
    } else {
      std::shared_ptr<Buffer> plain;
      try {
        // Undoes the stream's current filters to get plain bytes, which are compressed afresh
        // below; the old filters are dropped with them.
        plain = obj.getStreamData(qpdf_dl_specialized);
      } catch (const std::exception&) {
        continue; // a filter we do not undo: the stream stays as it is
      }
      if (plain->getSize() > 0) {
        data.assign(reinterpret_cast<const char*>(plain->getBuffer()), plain->getSize());
      }
      // 2 picks run length, 3 the best deflate and 4 the fastest deflate. Any other value leaves
      // the data plain and without a filter, so any earlier compression is removed.
      switch (compression) {
      case 2:
        data = RunLength(data);
        filters.push_back(QPDFObjectHandle::newName("/RunLengthDecode"));
        parms.push_back(QPDFObjectHandle::newNull());
        break;
      case 3:
      case 4:
        data = Deflate(data, compression == 3 ? Z_BEST_COMPRESSION : Z_BEST_SPEED);
        filters.push_back(QPDFObjectHandle::newName("/FlateDecode"));
        parms.push_back(QPDFObjectHandle::newNull());
        break;
      default:
        break;
      }
    }
    if (encode == 2 || encode == 3) {
      data = encode == 2 ? EncodeAscii85(data) : EncodeHex(data);
      // The ASCII filter goes first because readers apply filters in array order and this encoding
      // was applied last: hex over deflate is listed as [/ASCIIHexDecode /FlateDecode].
      filters.insert(filters.begin(),
                     QPDFObjectHandle::newName(encode == 2 ? "/ASCII85Decode" : "/ASCIIHexDecode"));
      parms.insert(parms.begin(), QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle filterObj = QPDFObjectHandle::newNull();
    QPDFObjectHandle parmsObj = QPDFObjectHandle::newNull();
    // One filter is written as a bare name and several as an array; with none, /Filter stays null
    // and the stream is plain.
    if (filters.size() == 1) {
      filterObj = filters.front();
      parmsObj = parms.front();
    } else if (filters.size() > 1) {
      filterObj = QPDFObjectHandle::newArray(filters);
      // A /DecodeParms array is written only when some filter has parameters, which only a JPEG's
      // can; otherwise it stays null.
      if (std::any_of(parms.begin(), parms.end(), [](QPDFObjectHandle p) { return !p.isNull(); })) {
        parmsObj = QPDFObjectHandle::newArray(parms);
      }
    }
    obj.replaceStreamData(data, filterObj, parmsObj);
  }
}

std::string RandomPassword() {
  static const char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
  std::string s;
  // Each of the 32 characters is drawn from kChars by the system generator; the bound leaves out
  // the string's closing zero.
  for (int i = 0; i < 32; ++i) {
    s += kChars[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kChars - 1))];
  }
  return s;
}

} // namespace

bool FinishPdf(const QByteArray& raw, const PdfSettings& settings, const QDateTime& created,
               QByteArray& out, QString* error, const std::vector<QImage>* thumbnails) {
  try {
    QPDF pdf;
    // Parses the bytes PdfTarget left in memory; the name only labels qpdf's messages.
    pdf.processMemoryFile("chart.pdf", raw.constData(), static_cast<size_t>(raw.size()));
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    // Empty fields are left out of /Info rather than written as empty strings.
    auto text = [&](const char* key, const QString& value) {
      if (!value.isEmpty()) {
        info.replaceKey(key, QPDFObjectHandle::newUnicodeString(value.toStdString()));
      }
    };
    text("/Title", settings.Title);
    text("/Subject", settings.Subject);
    text("/Keywords", settings.Keywords);
    text("/Author", settings.Author);
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Sylvoran"));
    info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString("Sylvoran"));
    info.replaceKey("/CreationDate", QPDFObjectHandle::newString(PdfDate(created).toStdString()));
    // The dictionary becomes a new indirect object and replaces whatever /Info the trailer had.
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
    pdf.getRoot().replaceKey("/PageMode",
                             QPDFObjectHandle::newName(PageModeName(settings.PageMode)));

    if (thumbnails) {
      std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
      // Only as many pages get a thumbnail as there are both pages and pictures: with 3 pages and
      // 2 pictures, the last page gets none.
      for (size_t i = 0; i < pages.size() && i < thumbnails->size(); ++i) {
        // RGB888 uses 3 bytes per pixel. Scan lines are copied one at a time because Qt pads each
        // to a multiple of 4 bytes, so a 101-pixel line holds 303 bytes of pixels in 304.
        const QImage rgb = (*thumbnails)[i].convertToFormat(QImage::Format_RGB888);
        std::string data;
        data.reserve(static_cast<size_t>(rgb.width()) * rgb.height() * 3);
        for (int y = 0; y < rgb.height(); ++y) {
          data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                      static_cast<size_t>(rgb.width()) * 3);
        }
        // The thumbnail stream is added before EncodeStreams, so it is compressed and encoded like
        // the page streams.
        QPDFObjectHandle thumb = QPDFObjectHandle::newStream(&pdf, data);
        QPDFObjectHandle dict = thumb.getDict();
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(rgb.width()));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(rgb.height()));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        QPDFObjectHandle page = pages[i].getObjectHandle();
        page.replaceKey("/Thumb", thumb);
      }
    }

    // JPEG recompression runs before EncodeStreams, so the new JPEG streams keep their compression
    // there and only get the ASCII encoding.
    if (const int quality = JpegQualityOf(settings.JpegQuality)) {
      CompressPictures(pdf, quality);
    }

    EncodeStreams(pdf, settings.Compression, settings.Encode);

    // The streams are written as they were just made.
    QPDFWriter w(pdf);
    w.setOutputMemory();
    // The writer must neither compress nor decode streams, since either would undo the filters
    // EncodeStreams just set.
    w.setCompressStreams(false);
    w.setDecodeLevel(qpdf_dl_none);
    if (settings.Encrypt) {
      const std::string user = settings.UserPassword.toStdString();
      std::string owner = settings.OwnerPassword.toStdString();
      if (owner.empty()) {
        owner = RandomPassword();
      }
      // AllowChanges grants or refuses all four change rights at once: assembly, annotation and
      // forms, form filling, and other changes.
      const bool change = settings.AllowChanges;
      if (settings.HighSecurity) {
        // R6 is AES-256 and takes the UTF-8 passwords as they are; accessibility extraction is
        // always allowed and the metadata is encrypted.
        w.setR6EncryptionParameters(user.c_str(), owner.c_str(), true, settings.AllowCopying,
                                    change, change, change, change,
                                    settings.AllowPrinting ? qpdf_r3p_full : qpdf_r3p_none, true);
      } else {
        std::string userDoc;
        std::string ownerDoc;
        // R4 passwords must be in PDFDocEncoding. A character outside it makes the conversion
        // fail, and the export stops with advice to use the higher security.
        if (!QUtil::utf8_to_pdf_doc(user, userDoc) || !QUtil::utf8_to_pdf_doc(owner, ownerDoc)) {
          if (error) {
            *error = QStringLiteral("A password holds characters that only the higher "
                                    "security can keep: choose \"Use 128 bit security\".");
          }
          return false;
        }
        // The last argument turns on AES-128 rather than RC4.
        w.setR4EncryptionParametersInsecure(
            userDoc.c_str(), ownerDoc.c_str(), true, settings.AllowCopying, change, change, change,
            change, settings.AllowPrinting ? qpdf_r3p_full : qpdf_r3p_none, true, true);
      }
    }
    w.write();
    std::shared_ptr<Buffer> buffer = w.getBufferSharedPointer();
    // out is set only here, on success, as a copy of qpdf's output buffer.
    out = QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()),
                     static_cast<qsizetype>(buffer->getSize()));
    return true;
  } catch (const std::exception& e) {
    if (error) {
      *error = QString::fromLocal8Bit(e.what());
    }
    return false;
  }
}

} // namespace sylvoran
