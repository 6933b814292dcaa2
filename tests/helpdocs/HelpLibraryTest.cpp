/*
 * Builds a temporary help folder holding a contents page, two topic pages, and two files whose
 * names do not fit the topic pattern. It loads that folder with HelpLibrary::Load and checks what
 * is read from each page. It then checks the keyword index and the search built from those pages.
 * It also checks the folder and file names derived from a language and a topic number.
 */
#include "helpdocs/HelpLibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

// Writes raw bytes to `name` inside the temporary folder, replacing any earlier content.
void Write(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QFile f(dir.filePath(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

class HelpLibraryTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Write(dir, "index.html",
          "<html><head><title>Contents</title></head><body>"
          "<a href=\"topic8.html\">Page setup</a> <a href=\"topic24.html#top\">PDF</a>"
          "</body></html>");
    // The head holds a style block whose word must never be found, and the body mixes named,
    // decimal and hex character references, which the test expects decoded to "&", a space, "A"
    // and "B".
    Write(dir, "topic8.html",
          "<html><head><title>Page setup</title>"
          "<meta name=\"keywords\" content=\"margins, paper size\">"
          "<style>hidden-word</style></head>"
          "<body><h1>Page setup</h1><p>Margins &amp; footer, 10&nbsp;mm, &#x41;&#66;</p>"
          "</body></html>");
    Write(dir, "topic24.html",
          "<html><head><title>Export PDF &amp; more</title>"
          "<meta name=\"keywords\" content=\"PDF, paper size\"></head>"
          "<body><p>Größe der Seiten, <a href=\"https://example.org/x.html\">web</a></p>"
          "</body></html>");
    // notes.html and topic9.txt do not match the topic<N>.html naming, so Load passes over them
    // and exactly three pages result.
    Write(dir, "notes.html", "<html><head><title>Not a topic</title></head></html>");
    Write(dir, "topic9.txt", "not a page");
    // The folder is given with a trailing slash, as page links are later joined to Folder() by
    // plain concatenation.
    library = HelpLibrary::Load(dir.path() + '/');
  }
  QTemporaryDir dir;
  HelpLibrary library;
};

TEST_F(HelpLibraryTest, ReadsTopicPagesWithTitleKeywordsTextAndLocalLinks) {
  ASSERT_EQ(library.Pages().size(), 3u) << "index.html and topic<N>.html only";
  EXPECT_EQ(library.Pages().front().Topic, HelpTopic::Contents);
  const HelpPage* setup = library.Page(8);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->Title, "Page setup");
  EXPECT_EQ(setup->Keywords, (QStringList{"margins", "paper size"}));
  EXPECT_TRUE(setup->Text.contains("Margins & footer, 10 mm, AB")) << setup->Text.toStdString();
  EXPECT_FALSE(setup->Text.contains("hidden-word")) << "the head is not searched";
  EXPECT_EQ(library.Page(24)->Title, "Export PDF & more");
  // Links keep only local page names: the "#top" fragment of topic24.html is dropped, and the web
  // link on topic 24 is left out entirely.
  EXPECT_EQ(library.Page(0)->Links, (QStringList{"topic8.html", "topic24.html"}));
  EXPECT_TRUE(library.Page(24)->Links.isEmpty()) << "links to the web are not pages";
  // No page exists for topic 9 because its only file is text, so Page gives null and FileOf an
  // empty name.
  EXPECT_EQ(library.Page(9), nullptr);
  EXPECT_TRUE(library.FileOf(9).isEmpty());
}

TEST_F(HelpLibraryTest, IndexAndSearch) {
  const auto index = library.Index();
  ASSERT_TRUE(index.count("paper size"));
  // Index maps each keyword to the sorted topic numbers of the pages listing it; "paper size"
  // stays one key because keywords split at commas, not at spaces.
  EXPECT_EQ(index.at("paper size"), (std::vector<int>{8, 24}));
  struct Case {
    const char* Query;
    std::vector<int> Topics;
  };
  const Case cases[] = {
      {"margins", {8}},    {"MARGINS footer", {8}}, // case ignored, every word needed
      {"margins pdf", {}},                          // no page has both
      {"größe", {24}},                              // non-ASCII text
      {"export", {24}},                             // the title counts
      {"   ", {}},
  };
  // "MARGINS footer" finds 8 because case is ignored and both words occur on that page, while
  // "margins pdf" finds nothing because no single page has both; a blank query returns an empty
  // list.
  for (const Case& c : cases) {
    EXPECT_EQ(library.Search(QString::fromUtf8(c.Query)), c.Topics) << c.Query;
  }
}

// The base folder is accepted with or without its trailing slash, and only language 2 maps to its
// own folder.
TEST(HelpFolderTest, GermanHasItsOwnFolderEveryOtherLanguageTheEnglishOne) {
  EXPECT_EQ(HelpFolder("/d", 2), "/d/help/de/");
  for (int language : {1, 3, 4, 5, 0}) {
    EXPECT_EQ(HelpFolder("/d/", language), "/d/help/en/") << language;
  }
  EXPECT_EQ(HelpFileName(0), "index.html");
  EXPECT_EQ(HelpFileName(24), "topic24.html");
}

} // namespace
} // namespace sylvoran
