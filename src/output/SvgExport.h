#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace sylvoran {

class ProgressService;
class TChartElement;

// The elements (top-level ones; groups draw their members) as an SVG picture with the bitmap
// export's geometry, so that it matches the PNG export pixel for pixel: text as text, pictures
// embedded. The picture is written to `out` as it is drawn, a few hundred elements at a time,
// so that a chart of any size needs little memory. Characters XML cannot hold (control
// characters, U+FFFE, U+FFFF, lone surrogates) are left out or replaced. With `progress`, each
// element is a step and the user may abort. False with the reason when it cannot be made or
// written, or was aborted (no reason then).
bool WriteElementsSvg(const std::vector<const TChartElement*>& elements, QIODevice& out,
                      QString* errorText = nullptr, ProgressService* progress = nullptr);

// The same picture in memory (the clipboard's). Empty with the reason when it cannot be made.
QByteArray RenderElementsSvg(const std::vector<const TChartElement*>& elements,
                             QString* errorText = nullptr);

// `utf8` with every character XML 1.0 cannot hold removed: C0 control characters other than
// tab, line feed and carriage return are dropped; U+FFFE, U+FFFF and encoded surrogates become
// U+FFFD.
QByteArray XmlSafeUtf8(QByteArray utf8);

} // namespace sylvoran

#include <memory>

namespace sylvoran {
class Exporter;
// The SVG exporter of the registry: the elements asked for, or the whole chart.
std::unique_ptr<Exporter> MakeSvgExporter();
} // namespace sylvoran
