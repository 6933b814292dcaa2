// Replays the seeds of the picture fuzz target and the inputs that once found a fault in the
// picture reader (tests/fuzz/findings/picture), through the same run as the fuzz target.

#include "../fuzz/PictureFuzzOne.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace sylvoran {
namespace {

TEST(PictureFuzzReplay, SeedsAndFindings) {
  fuzz::PictureFuzzer fuzzer;
  for (const char* folder : {"seeds/pictures", "findings/picture"}) {
    const QDir dir(QStringLiteral(SYLVORAN_SOURCE_DIR "/tests/fuzz/") + QLatin1String(folder));
    for (const QString& name : dir.entryList(QDir::Files)) {
      SCOPED_TRACE(name.toStdString());
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_TRUE(fuzzer.Run(f.readAll()));
    }
  }
}

} // namespace
} // namespace sylvoran
