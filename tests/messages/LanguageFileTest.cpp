/*
 * Checks the reader for translation files. Parse reads INI-like text made of named sections and
 * key=value lines, and returns no value with an error text for damaged input. Value looks up a key
 * by section and key without regard to case, and ListItems returns a section's values in file
 * order. Load reads a path, refusing anything that is not a regular file, and LanguageFileName
 * maps a language number to its file name.
 */
#include "messages/LanguageFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sylvoran {
namespace {

TEST(LanguageFileTest, ReadsSectionsKeysHintsAndLists) {
  // The text starts with a UTF-8 byte order mark, which is skipped. Both ";" and "#" start a
  // comment, and blanks around a key are dropped. A second "[mainform]" adds to the first section
  // and keeps its first spelling in Sections().
  const auto file = LanguageFile::Parse("\xEF\xBB\xBF; comment\r\n"
                                        "# another comment\n"
                                        "\n"
                                        "[MainForm]\n"
                                        "Form_Caption=Sylvoran\n"
                                        "  FileMenu = &Datei\n"
                                        "Undo1=Und&o \n"
                                        "Empty=\n"
                                        "Lines=one\\ntwo \\\\n\n"
                                        "Eq=a=b\n"
                                        "[MainForm_hints]\n"
                                        "New1=Neues Diagramm\n"
                                        "[DataTypeList]\n"
                                        "1=Person details\n"
                                        "2=Marriage details\n"
                                        "x=Events\n"
                                        "[mainform]\n"
                                        "Later=added to the first [MainForm]\n"
                                        "FileMenu=&File again\n");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->Sections(), (QStringList{"MainForm", "MainForm_hints", "DataTypeList"}));
  EXPECT_EQ(file->Value("MainForm", "Form_Caption"), "Sylvoran");
  EXPECT_EQ(file->Value("MAINFORM", "filemenu"), "&File again") << "the last value counts";
  EXPECT_EQ(file->Value("MainForm", "Undo1"), "Und&o ") << "trailing spaces are kept";
  EXPECT_EQ(file->Value("MainForm", "Empty"), "");
  // In a value "\n" becomes a line break and "\\" one backslash, so "\\\\n" ends as a backslash
  // followed by n.
  EXPECT_EQ(file->Value("MainForm", "Lines"), "one\ntwo \\n");
  // Only the first "=" splits key from value.
  EXPECT_EQ(file->Value("MainForm", "Eq"), "a=b");
  EXPECT_EQ(file->Value("MainForm", "Later"), "added to the first [MainForm]");
  EXPECT_EQ(file->Value("MainForm_hints", "New1"), "Neues Diagramm");
  EXPECT_EQ(file->Value("MainForm", "Missing"), std::nullopt);
  EXPECT_EQ(file->Value("NoSuchForm", "FileMenu"), std::nullopt);
  // List values come back in file order whatever their keys, even a key such as "x".
  EXPECT_EQ(file->ListItems("DataTypeList"),
            (QStringList{"Person details", "Marriage details", "Events"}));
  EXPECT_TRUE(file->ListItems("NoList").isEmpty());
}

TEST(LanguageFileTest, RefusesDamagedFilesWithTheLineAtFault) {
  struct Case {
    QByteArray Text;
    const char* Reason; // a part of the error text
  };
  // Structural faults name the line, encoding faults name UTF-8 or NUL, and a file over
  // kMaxFileBytes is refused as larger without reading any lines.
  const Case cases[] = {
      {"[A]\nno equals sign\n", "line 2"},
      {"Key=before any section\n", "line 1"},
      {"[A\nKey=x\n", "line 1"},
      {"[]\n", "line 1"},
      {"[A]\n=no key\n", "line 2"},
      {"[A]\nKey=\xC3\x28\n", "UTF-8"},
      {QByteArray("[A]\nKey=a\0b\n", 12), "NUL"},
      {"[A]\nKey=" + QByteArray(LanguageFile::kMaxLineLength, 'x') + "\n", "line 2"},
      {"[" + QByteArray(LanguageFile::kMaxNameLength + 1, 'S') + "]\n", "line 1"},
      {"[A]\n" + QByteArray(LanguageFile::kMaxNameLength + 1, 'k') + "=v\n", "line 2"},
      {QByteArray(LanguageFile::kMaxFileBytes + 1, ';'), "larger"},
  };
  for (const Case& c : cases) {
    QString error;
    EXPECT_FALSE(LanguageFile::Parse(c.Text, &error).has_value()) << c.Reason;
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.Reason))) << error.toStdString();
  }
}

// One section more than kMaxSections, and then one entry more than kMaxEntriesPerSection, is
// enough to refuse the file.
TEST(LanguageFileTest, CountsOfSectionsAndEntriesAreLimited) {
  QByteArray sections;
  for (int i = 0; i <= LanguageFile::kMaxSections; ++i) {
    sections += "[S" + QByteArray::number(i) + "]\n";
  }
  QString error;
  EXPECT_FALSE(LanguageFile::Parse(sections, &error).has_value());
  EXPECT_TRUE(error.contains("sections")) << error.toStdString();

  QByteArray entries = "[A]\n";
  for (int i = 0; i <= LanguageFile::kMaxEntriesPerSection; ++i) {
    entries += "K" + QByteArray::number(i) + "=v\n";
  }
  EXPECT_FALSE(LanguageFile::Parse(entries, &error).has_value());
  EXPECT_TRUE(error.contains("too many entries")) << error.toStdString();
}

// Only number 2 maps to German_L.lng; every other number, 0 and 99 among them, falls back to
// English_L.lng. That file is missing here, so Load fails with an error text.
TEST(LanguageFileTest, LoadsFilesAndNamesThemByLanguage) {
  QTemporaryDir dir;
  QFile f(dir.filePath("German_L.lng"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[LanguageForm]\nForm_Caption=Sprache\n");
  f.close();
  EXPECT_EQ(
      LanguageFile::Load(dir.filePath(LanguageFileName(2)))->Value("LanguageForm", "Form_Caption"),
      "Sprache");
  QString error;
  EXPECT_FALSE(LanguageFile::Load(dir.filePath("English_L.lng"), &error).has_value());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(LanguageFileName(2), "German_L.lng");
  for (int other : {1, 3, 4, 5, 0, 99}) {
    EXPECT_EQ(LanguageFileName(other), "English_L.lng") << other;
  }
}

// A pipe or a device in place of the file is refused at once: opening a pipe nobody writes to
// blocked the window at start, and /dev/zero never ends.
TEST(LanguageFileTest, RefusesPipesAndDevices) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(LanguageFileName(2));
  // mkfifo creates a named pipe that nobody writes to, under the name the German file would have.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(path.toStdString());
    QString error;
    EXPECT_FALSE(LanguageFile::Load(path, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("not a file"))) << error.toStdString();
  }
}

} // namespace
} // namespace sylvoran
