// The help pages: every topic the program uses has a page in every language, and the pages
// link only to pages that exist.

#include "helpdocs/HelpLibrary.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

namespace sylvoran {
namespace {

// Both macros come from the build, pointing at the installed data and at the program's sources to
// scan.
const QString kDataDir = QStringLiteral(SYLVORAN_DATA_DIR);
const QString kSourceDir = QStringLiteral(SYLVORAN_SOURCE_DIR) + QStringLiteral("/src");

// Help topic numbers written in the program's source, with where each is used first.
std::map<int, QString> TopicsInSource() {
  // kHelpTopic = 6; HelpTopic = 13; SetHelpTopic(this, 8); ConnectHelpButton(box, 25);
  // OpenHelp(24)
  static const QRegularExpression patterns[] = {
      QRegularExpression(QStringLiteral("\\b(?:k?HelpTopic|HelpContext)\\s*=\\s*(\\d+)\\s*;")),
      QRegularExpression(
          QStringLiteral("\\b(?:SetHelpTopic|ConnectHelpButton)\\s*\\([^,;()]+,\\s*(\\d+)\\s*\\)")),
      QRegularExpression(QStringLiteral("\\bOpenHelp\\s*\\(\\s*(\\d+)\\s*\\)")),
  };
  // std::map keeps topics sorted, and emplace keeps the first place found for a number, so later
  // uses of the same topic do not overwrite it.
  std::map<int, QString> found;
  QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    // A source file that cannot be opened is skipped rather than failing the scan.
    if (!f.open(QIODevice::ReadOnly)) {
      continue;
    }
    const QString text = QString::fromUtf8(f.readAll());
    for (const QRegularExpression& re : patterns) {
      for (auto m = re.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        // The line is the count of newlines before the match plus one, so a match on the first
        // line reports 1.
        const int line = static_cast<int>(text.left(match.capturedStart()).count(u'\n')) + 1;
        // The location is stored relative to src, so messages read like "dialogs/Print.cpp:42".
        found.emplace(
            match.captured(1).toInt(),
            QStringLiteral("%1:%2").arg(QDir(kSourceDir).relativeFilePath(path)).arg(line));
      }
    }
  }
  return found;
}

TEST(HelpPagesTest, EveryTopicOfTheProgramHasAPageInEveryLanguage) {
  std::map<int, QString> topics = TopicsInSource();
  ASSERT_FALSE(topics.empty()) << "no help topic found in " << kSourceDir.toStdString();
  // Topics the library itself declares are added with the header as their place; emplace leaves a
  // topic already found in the source at its source location.
  for (int topic : KnownHelpTopics()) {
    topics.emplace(topic, QStringLiteral("helpdocs/HelpLibrary.h"));
  }
  // Languages 1 and 2 cover both folders, since HelpFolder maps every language other than 2 to the
  // English one.
  for (int language : {1, 2}) {
    const HelpLibrary library = HelpLibrary::Load(HelpFolder(kDataDir, language));
    ASSERT_NE(library.Page(HelpTopic::Contents), nullptr) << library.Folder().toStdString();
    for (const auto& [topic, where] : topics) {
      // The contents page was asserted just above, so it is skipped here.
      if (topic == HelpTopic::Contents) {
        continue;
      }
      const HelpPage* page = library.Page(topic);
      EXPECT_NE(page, nullptr) << "help topic " << topic << " (used in " << where.toStdString()
                               << ") has no page " << library.Folder().toStdString()
                               << HelpFileName(topic).toStdString()
                               << ": copy data/help/template.html";
      if (page) {
        // A page with no keywords adds no entry to the library's Index.
        EXPECT_FALSE(page->Title.isEmpty()) << page->File.toStdString();
        EXPECT_FALSE(page->Keywords.isEmpty()) << page->File.toStdString();
      }
    }
  }
}

TEST(HelpPagesTest, PagesLinkOnlyToPagesThatExistAndTheContentsListsEveryPage) {
  for (int language : {1, 2}) {
    const HelpLibrary library = HelpLibrary::Load(HelpFolder(kDataDir, language));
    const HelpPage* contents = library.Page(HelpTopic::Contents);
    ASSERT_NE(contents, nullptr);
    for (const HelpPage& page : library.Pages()) {
      for (const QString& link : page.Links) {
        // Links are names relative to the page folder, so joining them to Folder() gives the path
        // to check.
        EXPECT_TRUE(QFileInfo::exists(library.Folder() + link))
            << page.File.toStdString() << " links to the missing page " << link.toStdString();
      }
      // Pictures: beside the pages, readable, described for those who cannot see them, and
      // small enough for the repository and the installed program.
      for (const HelpImage& image : page.Images) {
        const std::string where =
            page.File.toStdString() + ": <img src=\"" + image.Source.toStdString() + "\">";
        const QFileInfo file(library.Folder() + image.Source);
        EXPECT_TRUE(file.isFile()) << where << " shows a missing picture";
        // A colon marks a drive or URL scheme and a leading slash an absolute path; only relative
        // paths pass.
        EXPECT_FALSE(image.Source.contains(u':') || image.Source.startsWith(u'/'))
            << where << " is not a path relative to the page";
        EXPECT_FALSE(image.Alt.trimmed().isEmpty()) << where << " has no alt text";
        // The limit is 100 × 1024 = 102400 bytes.
        EXPECT_LE(file.size(), 100 * 1024) << where << " is larger than 100 KB";
        // QImageReader returns a null image when it cannot decode the file.
        EXPECT_FALSE(QImageReader(file.filePath()).read().isNull())
            << where << " is not a readable picture";
      }
      if (page.Topic != HelpTopic::Contents) {
        // Contents links hold bare file names with fragments removed, so HelpFileName of the topic
        // must appear among them.
        EXPECT_TRUE(contents->Links.contains(HelpFileName(page.Topic)))
            << "the contents page does not list " << page.File.toStdString();
      }
    }
  }
}

TEST(HelpPagesTest, EveryPageHasItsTwinInTheOtherLanguage) {
  const HelpLibrary english = HelpLibrary::Load(HelpFolder(kDataDir, 1));
  const HelpLibrary german = HelpLibrary::Load(HelpFolder(kDataDir, 2));
  // Equal page counts plus a twin for each English page pair the two libraries one to one.
  ASSERT_EQ(english.Pages().size(), german.Pages().size());
  for (const HelpPage& page : english.Pages()) {
    const HelpPage* twin = german.Page(page.Topic);
    ASSERT_NE(twin, nullptr) << "no German page for " << page.File.toStdString();
    // A title identical in both languages is taken as a page left untranslated.
    EXPECT_NE(twin->Title, page.Title) << twin->File.toStdString() << " is not translated";
    // The same pictures, each taken of the program in the page's language.
    QStringList sources, twinSources;
    for (const HelpImage& image : page.Images) {
      sources << image.Source;
    }
    for (const HelpImage& image : twin->Images) {
      twinSources << image.Source;
    }
    // The lists are compared in order, so the German page must show the same file names in the
    // same sequence, each resolved in its own language folder.
    EXPECT_EQ(twinSources, sources) << twin->File.toStdString();
  }
}

} // namespace
} // namespace sylvoran
