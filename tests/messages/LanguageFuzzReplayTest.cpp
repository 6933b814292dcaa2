// Replays the seeds of the language file fuzz target and the inputs that once found a fault in
// the reader (tests/fuzz/findings/language), through the same run as the fuzz target.

#include "../fuzz/LanguageFuzzOne.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(LanguageFuzzReplay, SeedsAndFindings) {
  for (const char* folder : {"seeds/language", "findings/language"}) {
    const QDir dir(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/") + QLatin1String(folder));
    for (const QString& name : dir.entryList(QDir::Files)) {
      SCOPED_TRACE(name.toStdString());
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(fuzz::RunLanguageFile(f.readAll()));
    }
  }
}

// The program's own files (the fuzz script's seeds too) must be read, not merely refused soundly.
TEST(LanguageFuzzReplay, TheProgramsLanguageFilesAreRead) {
  for (int language : {1, 2}) {
    QString error;
    EXPECT_TRUE(LanguageFile::Load(
        QStringLiteral(SYLVORAN_DATA_DIR "/") + LanguageFileName(language), &error))
        << error.toStdString();
  }
}

} // namespace
} // namespace sylvoran
