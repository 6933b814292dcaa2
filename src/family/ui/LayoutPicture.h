#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <vector>

namespace sylvoran {

// The small picture of the root-selection dialog that shows the chosen layout. Pictures 0 to 7
// are trees: + 2 when generations extend horizontally, + 1 when the tree is centred, + 4 for an
// ancestral tree; picture 8 is a wheel chart.
//
// A descendant tree shows a root with three children of which the first has two children and
// the last one; an ancestral tree a root with its parents and four grandparents. Vertical
// descendant trees grow downward, vertical ancestral trees upward, horizontal trees to the
// right. A parent stands over the middle of the people it connects when centred, otherwise
// beside the first of them (at its left, or at its top when generations extend horizontally).

// The boxes of a tree picture in a picture of `size`, the root first and then generation by
// generation; empty for the wheel and for numbers outside 0 to 8.
std::vector<QRectF> LayoutPictureBoxes(int picture, QSize size);

// The picture itself: boxes, connecting lines, or the rings of a wheel chart.
QImage DrawLayoutPicture(int picture, QSize size);

} // namespace sylvoran
