#include "family/ui/LayoutPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace sylvoran {

namespace {

constexpr int kGenerations = 3;
constexpr int kSlots = 4;     // the leaves of the picture's tree, side by side
constexpr double kMargin = 4; // pixels around the tree

struct Person {
  int Generation;
  int Parent; // index of the person it hangs from; -1 for the root
  double Slot = 0;
};

// The people of the picture's tree, the root first and then generation by generation, with
// their places across the generations.
std::vector<Person> TreeOf(bool ancestral, bool centred) {
  std::vector<Person> people;
  if (ancestral) {
    people = {{0, -1}, {1, 0}, {1, 0}, {2, 1}, {2, 1}, {2, 2}, {2, 2}};
  } else {
    // Three children: the first with two children, the second with none, the last with one.
    people = {{0, -1}, {1, 0}, {1, 0}, {1, 0}, {2, 1}, {2, 1}, {2, 3}};
  }
  // Leaves take the next slot in the order a depth-first walk meets them; the others stand
  // over the middle of their first and last child, or with their first child.
  double next = 0;
  auto place = [&](auto&& self, int index) -> void {
    std::vector<int> children;
    for (int i = 0; i < static_cast<int>(people.size()); ++i) {
      if (people[i].Parent == index) {
        children.push_back(i);
      }
    }
    if (children.empty()) {
      people[index].Slot = next++;
      return;
    }
    for (int c : children) {
      self(self, c);
    }
    const double first = people[children.front()].Slot;
    const double last = people[children.back()].Slot;
    people[index].Slot = centred ? (first + last) / 2 : first;
  };
  place(place, 0);
  return people;
}

// Maps a point given along the generations (g, in rows from the root's) and across them (s, in
// places) to pixels.
struct Mapping {
  bool Horizontal;
  bool Upward; // vertical ancestral trees grow upward
  double CellAlong;
  double CellAcross;

  QPointF operator()(double g, double s) const {
    const double along = (Upward ? kGenerations - g : g) * CellAlong + kMargin;
    const double across = s * CellAcross + kMargin;
    return Horizontal ? QPointF(along, across) : QPointF(across, along);
  }
};

Mapping MappingOf(int picture, QSize size) {
  Mapping m{};
  m.Horizontal = (picture & 2) != 0;
  m.Upward = (picture & 4) != 0 && !m.Horizontal;
  const double along = (m.Horizontal ? size.width() : size.height()) - 2 * kMargin;
  const double across = (m.Horizontal ? size.height() : size.width()) - 2 * kMargin;
  m.CellAlong = along / kGenerations;
  m.CellAcross = across / kSlots;
  return m;
}

// A box fills the middle of its cell: half of it along the generations, 70 % across.
QRectF BoxOf(const Mapping& m, const Person& p) {
  return QRectF(m(p.Generation + 0.25, p.Slot + 0.15), m(p.Generation + 0.75, p.Slot + 0.85))
      .normalized();
}

void DrawWheel(QPainter& p, QSize size) {
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  const double outer = std::min(size.width(), size.height()) / 2.0 - kMargin;
  const double ring = outer / kGenerations;
  for (int g = 1; g <= kGenerations; ++g) {
    p.drawEllipse(centre, ring * g, ring * g);
  }
  // Each ring outward is split into twice as many parts as the one inside it.
  for (int g = 1; g < kGenerations; ++g) {
    const int parts = 2 << (g - 1);
    const double step = 360.0 / parts;
    for (int i = 0; i < parts; ++i) {
      const double q = (g == 1 ? 0 : step / 2) + i * step;
      const double rad = q * std::numbers::pi / 180;
      const QPointF dir(std::sin(rad), -std::cos(rad));
      p.drawLine(centre + dir * (ring * g), centre + dir * outer);
    }
  }
}

} // namespace

std::vector<QRectF> LayoutPictureBoxes(int picture, QSize size) {
  if (picture < 0 || picture > 7) {
    return {};
  }
  const Mapping m = MappingOf(picture, size);
  std::vector<QRectF> boxes;
  for (const Person& p : TreeOf((picture & 4) != 0, (picture & 1) != 0)) {
    boxes.push_back(BoxOf(m, p));
  }
  return boxes;
}

QImage DrawLayoutPicture(int picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
  if (picture == 8) {
    DrawWheel(p, size);
    return image;
  }
  if (picture < 0 || picture > 8) {
    return image;
  }
  const Mapping m = MappingOf(picture, size);
  const std::vector<Person> people = TreeOf((picture & 4) != 0, (picture & 1) != 0);
  // The lines: from a person to the bar midway to the next generation, along the bar over
  // everyone it connects, and on to each of them.
  for (int i = 0; i < static_cast<int>(people.size()); ++i) {
    std::vector<double> places;
    for (const Person& c : people) {
      if (c.Parent == i) {
        places.push_back(c.Slot + 0.5);
      }
    }
    if (places.empty()) {
      continue;
    }
    const double g = people[i].Generation;
    const double s = people[i].Slot + 0.5;
    p.drawLine(m(g + 0.75, s), m(g + 1, s));
    const auto [low, high] = std::minmax_element(places.begin(), places.end());
    p.drawLine(m(g + 1, std::min(*low, s)), m(g + 1, std::max(*high, s)));
    for (double c : places) {
      p.drawLine(m(g + 1, c), m(g + 1.25, c));
    }
  }
  // The root stands out from the others.
  for (const Person& person : people) {
    p.setBrush(person.Parent < 0 ? QColor(0xB8, 0xD4, 0xF8) : QColor(0xFF, 0xF4, 0xC8));
    p.drawRect(BoxOf(m, person));
  }
  return image;
}

} // namespace sylvoran
