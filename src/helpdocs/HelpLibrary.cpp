/*
 * Loads a folder of HTML help pages into HelpPage records, where index.html becomes topic 0 and
 * topicN.html becomes topic N; all other files are ignored. ReadHelpPage pulls out each page's
 * title, keyword list, local .html links, images, and plain body text using regular expressions,
 * decoding HTML entities along the way. The library keeps its pages sorted by topic number: Page
 * looks a topic up, Index maps each keyword to the topics that list it, and Search returns the
 * topics that contain every word of a query.
 */
#include "helpdocs/HelpLibrary.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace sylvoran {

namespace {

// Numeric entities are decoded first and named ones after, with &amp; last, so that "&amp;lt;"
// becomes the text "&lt;" rather than "<".
QString DecodeEntities(QString text) {
  // Matches decimal entities such as "&#65;" (the letter "A") and hex entities of up to six digits
  // after "&#x".
  static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]{1,6});"));
  QString out;
  qsizetype last = 0;
  for (auto it = numeric.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    out += QStringView(text).mid(last, m.capturedStart() - last);
    bool ok = false;
    const uint code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
    // A code point of 0 or above 0x10FFFF is dropped: the entity is removed and nothing is added
    // in its place.
    if (ok && code > 0 && code <= 0x10FFFF) {
      out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
    }
    last = m.capturedEnd();
  }
  out += QStringView(text).mid(last);
  out.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
  out.replace(QLatin1String("&lt;"), QLatin1String("<"));
  out.replace(QLatin1String("&gt;"), QLatin1String(">"));
  out.replace(QLatin1String("&quot;"), QLatin1String("\""));
  out.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return out;
}

// "topic12.html" gives 12, while "topic12a.html" or a name with more than four digits gives -1;
// the match is case-sensitive.
int TopicOfFile(const QString& name) {
  static const QRegularExpression re(QStringLiteral("^topic([0-9]{1,4})\\.html$"));
  const auto m = re.match(name);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

const std::vector<int>& KnownHelpTopics() {
  // A function-local static, built once on the first call.
  static const std::vector<int> topics{HelpTopic::MainWindow,
                                       HelpTopic::GedcomChartKind,
                                       HelpTopic::GedcomImport,
                                       HelpTopic::LinkedDatabases,
                                       HelpTopic::PageSetup,
                                       HelpTopic::PrefsAppearance,
                                       HelpTopic::PrefsImportVisuals,
                                       HelpTopic::PrefsImportFields,
                                       HelpTopic::PrefsGedcom,
                                       HelpTopic::PrefsDates,
                                       HelpTopic::PrefsReplaceText,
                                       HelpTopic::PrefsFileSettings,
                                       HelpTopic::ScaleToFit,
                                       HelpTopic::DatabaseLink,
                                       HelpTopic::UpdateText,
                                       HelpTopic::CustomiseButtons,
                                       HelpTopic::PrepareToSend,
                                       HelpTopic::PrefsImportProfiles,
                                       HelpTopic::PdfExport,
                                       HelpTopic::LineStyle,
                                       HelpTopic::TextRotation,
                                       HelpTopic::CustomPaper,
                                       HelpTopic::PrefsGeneral,
                                       HelpTopic::GetStyles,
                                       HelpTopic::DrawingTools,
                                       HelpTopic::Printing,
                                       HelpTopic::UndoHistory,
                                       HelpTopic::Magnifier,
                                       HelpTopic::Rulers,
                                       HelpTopic::Zoom,
                                       HelpTopic::Clipboard};
  return topics;
}

// Language 2 selects the German folder and any other value selects English; "/opt/app" gives
// "/opt/app/help/en/", and an empty dataFolder gives the relative "help/en/".
QString HelpFolder(const QString& dataFolder, int language) {
  QString folder = dataFolder;
  if (!folder.isEmpty() && !folder.endsWith(u'/')) {
    folder += u'/';
  }
  return folder + (language == 2 ? QStringLiteral("help/de/") : QStringLiteral("help/en/"));
}

QString HelpFileName(int topic) {
  // Topic 0 gives "index.html" and topic 7 gives "topic7.html".
  return topic == 0 ? QStringLiteral("index.html") : QStringLiteral("topic%1.html").arg(topic);
}

bool ReadHelpPage(const QString& path, HelpPage& page) {
  QFile f(path);
  // If the file cannot be opened or is over the size limit, the function returns false and the
  // page is left unchanged.
  if (!f.open(QIODevice::ReadOnly) || f.size() > HelpLibrary::kMaxPageBytes) {
    return false;
  }
  // The file is always decoded as UTF-8.
  const QString html = QString::fromUtf8(f.readAll());
  // The match is non-greedy, so only the first title is taken; a page without a title gets an
  // empty one.
  static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression keywords(
      QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
      QRegularExpression::CaseInsensitiveOption);
  // Links that contain ':' or '#' before ".html" (for example those with a scheme) are not
  // collected, and any "#fragment" is dropped because only the first capture is kept.
  static const QRegularExpression links(QStringLiteral("href=\"([^\"#:]+\\.html)(#[^\"]*)?\""),
                                        QRegularExpression::CaseInsensitiveOption);
  // The match is greedy, so it removes everything from the first <head> to the last </head>.
  static const QRegularExpression head(QStringLiteral("<head>.*</head>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
  static const QRegularExpression space(QStringLiteral("\\s+"));
  page.File = path;
  page.Title = DecodeEntities(title.match(html).captured(1).simplified());
  page.Keywords.clear();
  // A missing meta tag yields one empty item, which is skipped along with any blank entries
  // between commas.
  for (const QString& k : DecodeEntities(keywords.match(html).captured(1)).split(u',')) {
    if (!k.trimmed().isEmpty()) {
      page.Keywords << k.trimmed();
    }
  }
  page.Links.clear();
  for (auto it = links.globalMatch(html); it.hasNext();) {
    page.Links << it.next().captured(1);
  }
  static const QRegularExpression images(QStringLiteral("<img\\s[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression source(QStringLiteral("\\bsrc=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression alt(QStringLiteral("\\balt=\"([^\"]*)\""),
                                      QRegularExpression::CaseInsensitiveOption);
  page.Images.clear();
  for (auto it = images.globalMatch(html); it.hasNext();) {
    // src is kept as written, while alt is entity-decoded; a missing attribute gives an empty
    // string.
    const QString tag = it.next().captured(0);
    page.Images.push_back(
        {source.match(tag).captured(1), DecodeEntities(alt.match(tag).captured(1))});
  }
  QString body = html;
  body.remove(head);
  // Tags are replaced with a space rather than removed, so "a<br>b" does not run together into
  // "ab" before the whitespace is collapsed.
  body.replace(tags, QStringLiteral(" "));
  // Entities are decoded only after the tags are stripped, so "&lt;b&gt;" stays in the text as
  // "<b>" instead of being removed as a tag.
  page.Text = DecodeEntities(body).replace(space, QStringLiteral(" ")).trimmed();
  return true;
}

HelpLibrary HelpLibrary::Load(const QString& folder) {
  HelpLibrary lib;
  lib.folder_ = folder;
  const QDir dir(folder);
  // Only the folder itself is listed; subfolders are not searched.
  const QStringList files = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
  for (const QString& name : files) {
    const int topic = name == QLatin1String("index.html") ? 0 : TopicOfFile(name);
    if (topic < 0) {
      continue;
    }
    HelpPage page;
    page.Topic = topic;
    // Pages that cannot be read are skipped without any error.
    if (ReadHelpPage(dir.filePath(name), page)) {
      lib.pages_.push_back(std::move(page));
    }
  }
  // Two file names can give the same number ("topic7.html" and "topic07.html"); Page then returns
  // whichever of them sorts first.
  std::sort(lib.pages_.begin(), lib.pages_.end(),
            [](const HelpPage& a, const HelpPage& b) { return a.Topic < b.Topic; });
  return lib;
}

// A linear scan; the returned pointer is valid only as long as the library is not changed.
const HelpPage* HelpLibrary::Page(int topic) const {
  for (const HelpPage& p : pages_) {
    if (p.Topic == topic) {
      return &p;
    }
  }
  return nullptr;
}

// An unknown topic gives an empty path.
QString HelpLibrary::FileOf(int topic) const {
  const HelpPage* p = Page(topic);
  return p ? p->File : QString();
}

// Keywords are keyed by exact, case-sensitive text; each topic list is in topic order because the
// pages are sorted, and a keyword listed twice on one page adds that topic twice.
std::map<QString, std::vector<int>> HelpLibrary::Index() const {
  std::map<QString, std::vector<int>> index;
  for (const HelpPage& p : pages_) {
    for (const QString& k : p.Keywords) {
      index[k].push_back(p.Topic);
    }
  }
  return index;
}

// A query that is empty or only spaces finds nothing; results come back in topic order.
std::vector<int> HelpLibrary::Search(const QString& query) const {
  const QStringList words = query.simplified().split(u' ', Qt::SkipEmptyParts);
  std::vector<int> found;
  if (words.isEmpty()) {
    return found;
  }
  for (const HelpPage& p : pages_) {
    // Each word only has to occur somewhere as a substring, ignoring case, so "print page" matches
    // a page that contains "Printing" and "pages".
    const bool all = std::all_of(words.begin(), words.end(), [&p](const QString& w) {
      return p.Text.contains(w, Qt::CaseInsensitive) || p.Title.contains(w, Qt::CaseInsensitive);
    });
    if (all) {
      found.push_back(p.Topic);
    }
  }
  return found;
}

} // namespace sylvoran
