#pragma once

#include "family/FamilySource.h"

#include <QString>
#include <QStringList>

namespace sylvoran {

struct FamilyExportResult {
  bool Ok = false;
  QString Error;
  int People = 0;
  int Families = 0;
  int ChildLinks = 0;
  int Events = 0;
  int Places = 0;
  // Values that had to be shortened to fit a column of the family file.
  QStringList Warnings;
};

// Writes the people, families, child links, events (with their types) and places of a family
// source to a new Jet family file of the source's version. Every field the family file has a
// column for is copied under its name; record numbers stay the same, so that a tree drawn
// from the file matches the one drawn from the source.
FamilyExportResult WriteFamilyFile(const FamilySource& source, const QString& path);

} // namespace sylvoran
