// jetwriter: writes a synthetic family file (a Jet 4 database) for benchmarks and checks.
//   jetwriter [--people N] [--version V] OUTPUT
#include "SyntheticFamily.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Drops the program name so that only user arguments are parsed.
  QStringList args = app.arguments().mid(1);
  int people = 1000;
  int version = 8;
  QString out;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    bool ok = true;
    // A trailing "--people" or "--version" with no value falls through to the final else and
    // counts as a usage error.
    if (a == QLatin1String("--people") && i + 1 < args.size())
      people = args[++i].toInt(&ok);
    else if (a == QLatin1String("--version") && i + 1 < args.size())
      version = args[++i].toInt(&ok);
    else if (!a.startsWith(QLatin1String("--")) && out.isEmpty())
      out = a;
    else
      ok = false;
    // Checked after every argument, so a non-numeric or negative value stops parsing at once with
    // exit code 2.
    if (!ok || people < 0 || version < 0) {
      std::fprintf(stderr, "usage: jetwriter [--people N] [--version V] OUTPUT\n");
      return 2;
    }
  }
  if (out.isEmpty()) {
    std::fprintf(stderr, "usage: jetwriter [--people N] [--version V] OUTPUT\n");
    return 2;
  }
  QString error;
  // Exit code 1 means the write failed; the message comes from the writer.
  if (!sylvoran::WriteSyntheticFamilyFile(out, people, version, &error)) {
    std::fprintf(stderr, "jetwriter: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
