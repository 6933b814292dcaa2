// Feeds arbitrary bytes to the chart file reader, as a file and as clipboard data. Any crash,
// sanitizer report or chart that breaks the rules (ids, parents, joins) is a finding.

#include "document/ChartFile.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace {

// Made once and never destroyed: libFuzzer leaves through exit(), after the statics that
// Qt's application object would still need in its destructor are gone.
QGuiApplication* app = nullptr;
int appArgc = 1;
char appName[] = "chart_reader_fuzz";
char* appArgv[] = {appName, nullptr};

void Check(sylvoran::ChartFileData& data) {
  sylvoran::TChartState state;
  state.Elements = std::move(data.Elements);
  state.NextElementId = sylvoran::RenumberElements(state.Elements);
  if (!sylvoran::CheckStateInvariants(state).isEmpty()) {
    std::abort();
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  app = new QGuiApplication(appArgc, appArgv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
  for (bool paste : {false, true}) {
    sylvoran::ChartFileData data;
    sylvoran::ChartReadOptions options;
    options.Paste = paste;
    options.PasteNextElementId = 1000;
    if (sylvoran::ReadChart(input, data, options).Code == sylvoran::rcSuccess) {
      Check(data);
    }
  }
  return 0;
}
